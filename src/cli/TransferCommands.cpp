// vaultrix-cli import and export: moving entries in from other password managers' files and
// out to them.
#include "cli/CliSession.h"

#include "cli/StorePaths.h"
#include "common/FileSystem.h"
#include "transfer/Export.h"
#include "transfer/Import.h"
#include "transfer/TransferError.h"

#include <ostream>

namespace vrx::cli {

namespace {

namespace fs = std::filesystem;

// Joins the format names with "|", keeping only exportable formats when exportOnly is true. The
// result appears in usage texts and error messages.
std::string formatList(bool exportOnly) {
    std::string list;
    for (const auto f : transfer::allFormats())
        if (!exportOnly || transfer::canExport(f))
            list += (list.empty() ? "" : "|") + std::string(transfer::formatName(f));
    return list;
}

// Returns nullopt both when --format is absent and when the name is unknown (after printing a
// message). Callers tell the two cases apart by checking o.value("format") again.
std::optional<transfer::TransferFormat> chosenFormat(CliContext& ctx, const CliOptions& o,
                                                     bool exporting) {
    const auto name = o.value("format");
    if (!name)
        return std::nullopt;
    const auto format = transfer::formatFromName(*name);
    if (!format || (exporting && !transfer::canExport(*format))) {
        ctx.err << "vaultrix-cli: unknown format '" << *name << "'; use one of "
                << formatList(exporting) << "\n";
        return std::nullopt;
    }
    return format;
}

// --- import --------------------------------------------------------------------------------

const std::string kImportUsage =
    "Usage: vaultrix-cli import FILE SOURCE [--format " + formatList(false) +
    "]\n"
    "                           [--into GROUP] [--dry-run] [--password-stdin]\n"
    "Imports the entries of SOURCE, a file exported by KeePass, KeePassXC, Bitwarden or a web\n"
    "browser, into FILE (into GROUP when given, which must exist). The format is guessed from\n"
    "the content unless given. Groups come along; names the store cannot take and duplicates\n"
    "are changed, and every change is listed. Bad input changes nothing. --dry-run reads\n"
    "SOURCE and tells what an import would do, writing nothing.\n";

int runImport(CliContext& ctx) {
    return runOnOpenFile(
        ctx, {kImportUsage, 2, {"dry-run"}, {"format", "into"}},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
            const fs::path source = pathFromUtf8(o.positionals()[1]);
            auto format = chosenFormat(ctx, o, false);
            // An unknown format name ends the command with status 2, like a usage error. An absent
            // --format falls through to guessing from the content.
            if (!format && o.value("format"))
                return 2;
            if (!format)
                format = transfer::guessFormat(source);
            if (!format) {
                ctx.err << "vaultrix-cli: " << source.string()
                        << ": cannot tell its format; give --format " << formatList(false) << "\n";
                return 1;
            }
            // The root is the default target. --into replaces it with the lookup result, which is
            // nullopt only on that branch, so dereferencing o.value("into") below always finds a
            // value.
            auto target = std::optional<fs::path>(s.root());
            if (const auto into = o.value("into"))
                target = findGroupDir(s.root(), splitStorePath(*into));
            if (!target) {
                ctx.err << "vaultrix-cli: no group " << *o.value("into") << "\n";
                return 1;
            }
            const bool dryRun = o.flag("dry-run");
            transfer::ImportSummary summary;
            // A dry run plans against the root and target without the cipher. A TransferError from
            // either call ends the command with status 1, and nothing is saved.
            try {
                summary =
                    dryRun ? transfer::planImport(source, *format, s.root(), *target)
                           : transfer::importInto(source, *format, s.root(), *target, s.cipher());
            } catch (const transfer::TransferError& e) {
                ctx.err << "vaultrix-cli: " << source.string() << ": " << e.what()
                        << "\nNothing was imported.\n";
                return 1;
            }
            // Only a real import is saved. If the save fails, status is 1 and no summary is
            // printed.
            if (!dryRun && !s.save())
                return 1;
            // Counts of 0 or 2 and more get a plural "s"; only exactly 1 stays singular.
            ctx.out << (dryRun ? "Would import " : "Imported ") << summary.items << " item"
                    << (summary.items == 1 ? "" : "s") << " and " << summary.groups << " group"
                    << (summary.groups == 1 ? "" : "s") << " from " << source.string() << " ("
                    << transfer::formatTitle(*format) << ").\n";
            if (!summary.changes.empty())
                ctx.out << "Changed on the way in:\n";
            for (const auto& change : summary.changes)
                ctx.out << "  " << change << "\n";
            return 0;
        });
}

// --- export --------------------------------------------------------------------------------

const std::string kExportUsage =
    "Usage: vaultrix-cli export FILE --format " + formatList(true) +
    " [--output OUT]\n"
    "                           [--password-stdin]\n"
    "Writes every group and item of FILE (titles, user names, passwords, comments) for\n"
    "KeePass or KeePassXC to import: to standard output, or to OUT (mode 0600, replaced\n"
    "atomically). The output is NOT encrypted.\n";

int runExport(CliContext& ctx) {
    return runOnOpenFile(
        ctx, {kExportUsage, 1, {}, {"format", "output"}, FileAccess::Read},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
            // Export has no format guessing, so a missing --format is a usage error with status 2.
            if (!o.value("format")) {
                ctx.err << "vaultrix-cli: give --format " << formatList(true) << "\n"
                        << kExportUsage;
                return 2;
            }
            const auto format = chosenFormat(ctx, o, true);
            if (!format)
                return 2;
            try {
                if (const auto output = o.value("output")) {
                    transfer::exportToFile(s.cipher(), s.content(), *format, *output);
                } else {
                    // The export text is written and flushed, and then wipe clears the plain copy
                    // held in `text`.
                    auto text = transfer::exportText(s.cipher(), s.content(), *format);
                    ctx.out << text << std::flush;
                    transfer::wipe(text);
                }
            } catch (const transfer::TransferError& e) {
                ctx.err << "vaultrix-cli: " << e.what() << "\n";
                return 1;
            }
            // The warning goes to stderr after a successful export, so it never mixes into export
            // data written to stdout.
            ctx.err << "Warning: " << transfer::kExportWarning << "\n";
            return 0;
        });
}

const CliRegistrar kImport{{"import",
                            "import entries from KeePass, KeePassXC, Bitwarden or a browser",
                            kImportUsage, runImport}};
const CliRegistrar kExport{{"export", "export every item for KeePass or KeePassXC (not encrypted)",
                            kExportUsage, runExport}};

} // namespace

} // namespace vrx::cli
