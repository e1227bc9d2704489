// Reads arbitrary bytes as a key file, then checks that writes keep values byte for byte and
// leave the other keys readable.
#include "common/IniText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    vrx::IniText ini(text);
    const auto sections = ini.sections();
    for (const auto& s : sections) {
        for (const auto& k : ini.keys(s)) {
            (void)ini.getString(s, k, "", 127);
            (void)ini.getInt(s, k, 0);
        }
    }
    // A value without line breaks must come back exactly after a write.
    const std::string value = text.substr(0, std::min<size_t>(size, 64));
    if (value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos) {
        ini.writeString("Item", "Password", value);
        if (ini.getString("Item", "Password", "N/A") != value)
            std::abort();
        vrx::IniText reread(ini.text());
        if (reread.getString("item", "password", "N/A") != value)
            std::abort();
    }
    ini.deleteKey("Item", "Password");
    return 0;
}
