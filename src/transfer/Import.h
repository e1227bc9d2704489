#pragma once

#include "transfer/ImportEntry.h"
#include "transfer/Importer.h"
#include "transfer/TransferFormat.h"

#include <filesystem>
#include <memory>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::transfer {

// The reader of `format` over `file`.
std::unique_ptr<EntrySource> openEntrySource(const std::filesystem::path& file,
                                             TransferFormat format, ImportProgress progress = {});

// Reads the whole file and works out what an import into `targetDir`, a group of the
// Workspace at `workspaceRoot`, would do, writing nothing. Bad input throws TransferError, as
// does an entry that would make the password file larger than it may be.
ImportSummary planImport(const std::filesystem::path& file, TransferFormat format,
                         const std::filesystem::path& workspaceRoot,
                         const std::filesystem::path& targetDir, ImportProgress progress = {});

// Imports the file into the Workspace group `targetDir`. On bad input, a failed write, a
// cancel or an entry the password file has no room for, everything it wrote is removed again
// before the TransferError goes up, so the Workspace is as it was. The caller saves the
// password file once afterwards.
ImportSummary importInto(const std::filesystem::path& file, TransferFormat format,
                         const std::filesystem::path& workspaceRoot,
                         const std::filesystem::path& targetDir, crypto::RecordCipher& cipher,
                         ImportProgress progress = {});

} // namespace vrx::transfer
