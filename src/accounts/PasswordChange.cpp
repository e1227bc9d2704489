/*
 * Changes the access password of an open file, keeping a sealed file's key in step with its
 * record.
 */
#include "accounts/PasswordChange.h"

#include "accounts/UserRecord.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

namespace vrx::accounts {

void ChangeAccessPassword(crypto::RecordCipher& cipher, store::PasswordFile& file,
                          std::string_view userName, std::string_view password,
                          std::string_view hint, const crypto::KdfParams& sealParams) {
    // The key is derived before the record changes, so a throwing derivation leaves everything as
    // it was; a legacy file gets no key.
    auto key = file.isSealed() ? crypto::SealKey::fresh(password, sealParams) : nullptr;
    RewriteUserRecord(cipher, file.workspace().root(), userName, password, hint);
    // Resealing happens only after the record rewrite has succeeded.
    if (key)
        file.sealWith(std::move(key));
}

} // namespace vrx::accounts
