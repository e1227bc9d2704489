#include "crypto/RecordKeySetting.h"

#include "crypto/BlowfishCipher.h"
#include "crypto/RecordCipher.h"

namespace vrx::crypto {

std::string recordKeyFromSettings(const vrx::IniFile& settings) {
    std::string key =
        settings.getString("Setting", "RecordKey", kDefaultRecordKey, BlowfishCipher::kKeyLength);
    // An empty key would make every existing record unreadable; it is never meant.
    if (key.empty())
        key = kDefaultRecordKey;
    return key;
}

} // namespace vrx::crypto
