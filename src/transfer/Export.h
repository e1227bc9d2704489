#pragma once

#include "transfer/TransferFormat.h"

#include <filesystem>
#include <string>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::store {
class ArchiveTree;
}

namespace vrx::transfer {

inline constexpr const char* kExportWarning =
    "The exported file is not encrypted: anyone who can read it sees every password. Delete it "
    "once the other program has imported it.";

// The groups and items of the Workspace at `root` in `format` (KeePass 2 XML or KeePassXC
// CSV): group path, title, user name, password and comments. A comments text whose first line
// is "URL: ..." gives the entry's URL, the rest its notes. Texts of older files in
// Windows-1252 come out as UTF-8. Throws TransferError when an item cannot be read, or holds
// a control character XML cannot carry.
std::string exportText(crypto::RecordCipher& cipher, const std::filesystem::path& root,
                       TransferFormat format);

// exportText written to `output` atomically (a temporary file beside it, renamed over it) with
// mode 0600, so no other user can read it and a failure leaves no partial file.
void exportToFile(crypto::RecordCipher& cipher, const std::filesystem::path& root,
                  TransferFormat format, const std::filesystem::path& output);

// The same from a file's content read into memory.
std::string exportText(crypto::RecordCipher& cipher, const store::ArchiveTree& content,
                       TransferFormat format);
void exportToFile(crypto::RecordCipher& cipher, const store::ArchiveTree& content,
                  TransferFormat format, const std::filesystem::path& output);

// Overwrites a text that held secrets before it is freed.
void wipe(std::string& text);

} // namespace vrx::transfer
