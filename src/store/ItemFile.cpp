/*
 * Converts an item between its fields and an encrypted record. itemPlainText builds an INI "Item"
 * section with the password masked, the cipher encrypts that text, and WriteItem stores it as
 * {title}.itm. Reading decrypts the record and parses it back with a length cap per field.
 * itemRecordSize predicts the written size by building the same plain text with a current time
 * stamp.
 */
#include "store/ItemFile.h"

#include "common/EnglishTime.h"
#include "common/FileSystem.h"
#include "common/FileUtil.h"
#include "common/IniText.h"
#include "crypto/RecordCipher.h"
#include "store/CommentsText.h"
#include "store/MaskPassword.h"
#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/StoreError.h"

namespace vrx::store {

namespace {
// These caps equal the limits CheckItemForm enforces, so a value the editor accepted is read back
// whole.
constexpr std::size_t kTitleLength = 127;
constexpr std::size_t kUserNameLength = 127;
constexpr std::size_t kPasswordLength = 511;
constexpr std::size_t kCommentsLength = 999;
constexpr std::size_t kTimeLength = 99;
} // namespace

std::string itemPlainText(const ItemFields& f) {
    const auto masked = MaskPassword(f.password);
    // Multi-line comments are stored twice: flattened under "Comments" and escaped under
    // kCommentsTextKey. parseItemPlainText prefers the escaped copy, from which the line breaks
    // are restored.
    const bool multiLine = hasLineBreak(f.comments);
    const auto flat = multiLine ? flattenLineBreaks(f.comments) : std::string();
    const auto escaped = multiLine ? escapeLineBreaks(f.comments) : std::string();
    std::vector<IniText::KeyValue> keys{{"Item Title", f.title},
                                        {"User Name", f.userName},
                                        {"Password", masked},
                                        {"Auto Fill", f.autoFill},
                                        {"Comments", multiLine ? flat : f.comments},
                                        {"Time", f.time}};
    if (multiLine)
        keys.emplace_back(kCommentsTextKey, escaped);
    IniText ini;
    ini.appendSection(kItemSection, keys);
    return ini.text();
}

std::size_t itemRecordSize(const ItemFields& fields) {
    ItemFields f = fields;
    // A fresh time stamp is used, as WriteItem does, so the estimate counts a time of the same
    // length as the one actually written.
    f.time = englishTimeNow(kItemTimeFormat);
    return crypto::RecordCipher::recordSize(itemPlainText(f).size());
}

ItemFields parseItemPlainText(std::string_view plain, const ItemReadOptions& o) {
    const IniText ini(plain);
    ItemFields f;
    f.title = ini.getString(kItemSection, "Item Title", o.missing, kTitleLength);
    f.userName = ini.getString(kItemSection, "User Name", o.missing, kUserNameLength);
    // The stored value is cut before it is unmasked; a missing key gives the default as is.
    if (ini.hasKey(kItemSection, "PassWord"))
        f.password = MaskPassword(ini.getString(kItemSection, "PassWord", "", kPasswordLength));
    else
        f.password = o.missing.substr(0, kPasswordLength);
    f.autoFill = ini.getString(kItemSection, "Auto Fill", o.missing, o.autoFillLength);
    if (ini.hasKey(kItemSection, kCommentsTextKey))
        f.comments = unescapeLineBreaks(ini.getString(kItemSection, kCommentsTextKey, ""))
                         .substr(0, kCommentsLength);
    else
        f.comments = ini.getString(kItemSection, "Comments", o.missing, kCommentsLength);
    f.time = ini.getString(kItemSection, "Time", o.missing, kTimeLength);
    return f;
}

ItemFields ReadItem(crypto::RecordCipher& cipher, const std::filesystem::path& itemFile,
                    const ItemReadOptions& options) {
    std::string record;
    // A file that cannot be read becomes a StoreError, the same exception type that decryption
    // failures produce below.
    if (!readFileBytes(itemFile, record))
        throw StoreError("Cannot read the password item " + itemFile.string());
    return ReadItemRecord(cipher, record, itemFile.string(), options);
}

ItemFields ReadItemRecord(crypto::RecordCipher& cipher, std::string_view record,
                          std::string_view name, const ItemReadOptions& options) {
    std::string plain;
    try {
        plain = cipher.decrypt(record, name);
    } catch (const crypto::CryptError& e) {
        throw StoreError(e.what());
    }
    return parseItemPlainText(plain, options);
}

std::string WriteItem(crypto::RecordCipher& cipher, const std::filesystem::path& dir,
                      const ItemFields& fields, ItemWrite mode) {
    // The title is checked before anything is encrypted, so a title that is not a portable name
    // never reaches the file system, and the error carries the reason.
    if (const auto why = nameProblem(fields.title); !why.empty())
        throw StoreError("The item title \"" + fields.title + "\" cannot be used: " + why);
    ItemFields f = fields;
    // Any time in the caller's fields is replaced by now, and that value is returned.
    f.time = englishTimeNow(kItemTimeFormat);
    std::string record;
    try {
        record = cipher.encrypt(itemPlainText(f));
    } catch (const crypto::CryptError& e) {
        throw StoreError(e.what());
    }
    std::string error;
    // The Workspace is scratch; the durable copy is the password file, flushed on save.
    const auto file = dir / pathFromUtf8(f.title + kItemExtension);
    // With CreateNew an existing file makes the write fail instead of being replaced; either
    // failure's text becomes the StoreError.
    if (!(mode == ItemWrite::Replace ? replaceFile(file, record, &error)
                                     : writeNewFile(file, record, &error)))
        throw StoreError(error);
    return f.time;
}

} // namespace vrx::store
