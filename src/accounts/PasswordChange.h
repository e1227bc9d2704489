#pragma once

#include "crypto/SealKey.h"

#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}
namespace vrx::store {
class PasswordFile;
}

namespace vrx::accounts {

// Writes the new access password and hint into the open file's account record. A sealed
// file also gets a key of the new password under a fresh salt, derived first so that a
// failure leaves record and key as they were; from the next save on the old password opens
// nothing written. The caller saves.
void ChangeAccessPassword(crypto::RecordCipher& cipher, store::PasswordFile& file,
                          std::string_view userName, std::string_view password,
                          std::string_view hint, const crypto::KdfParams& sealParams);

} // namespace vrx::accounts
