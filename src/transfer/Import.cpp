/*
 * Joins an entry reader chosen by format to an Importer: each entry read is added, then the number
 * of recycle-bin entries that were left out is recorded and listed in the summary. A plan gives
 * the Importer no cipher, so it writes nothing. A real import gives it the cipher and rolls back
 * on any exception.
 */
#include "transfer/Import.h"

#include "store/ContentSize.h"
#include "transfer/CsvEntrySource.h"
#include "transfer/KeePassXmlSource.h"
#include "transfer/TransferError.h"

namespace vrx::transfer {

namespace fs = std::filesystem;

namespace {

ImportSummary run(const fs::path& file, TransferFormat format, Importer& importer,
                  ImportProgress progress) {
    auto source = openEntrySource(file, format, std::move(progress));
    ImportEntry entry;
    while (source->next(entry))
        importer.add(entry);
    // skipped() is read after next() has returned false, when the source has gone through the
    // whole file.
    importer.summary().skipped = source->skipped();
    if (const auto n = source->skipped(); n > 0)
        importer.summary().changes.push_back(std::to_string(n) +
                                             (n == 1 ? " entry of the recycle bin is left out"
                                                     : " entries of the recycle bin are left out"));
    return importer.summary();
}

} // namespace

std::unique_ptr<EntrySource> openEntrySource(const fs::path& file, TransferFormat format,
                                             ImportProgress progress) {
    if (format == TransferFormat::KeePassXml)
        return std::make_unique<KeePassXmlSource>(file, std::move(progress));
    // Every format other than KeePass XML goes to the CSV reader, which is given the format.
    return std::make_unique<CsvEntrySource>(file, format, std::move(progress));
}

ImportSummary planImport(const fs::path& file, TransferFormat format, const fs::path& workspaceRoot,
                         const fs::path& targetDir, ImportProgress progress) {
    Importer importer(targetDir, nullptr, store::workspaceRoom(workspaceRoot));
    return run(file, format, importer, std::move(progress));
}

ImportSummary importInto(const fs::path& file, TransferFormat format, const fs::path& workspaceRoot,
                         const fs::path& targetDir, crypto::RecordCipher& cipher,
                         ImportProgress progress) {
    Importer importer(targetDir, &cipher, store::workspaceRoom(workspaceRoot));
    try {
        return run(file, format, importer, std::move(progress));
    } catch (...) {
        // rollback removes the groups and items written so far, and whatever was thrown, a cancel
        // included, goes up unchanged.
        importer.rollback();
        throw;
    }
}

} // namespace vrx::transfer
