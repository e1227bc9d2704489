/*
 * Runs the import and export dialogs over the transfer functions, asking every question through
 * ModalQuestions. ImportFlow picks a file and a format and plans the import under a progress
 * dialog. It shows the plan's counts with the changed names as details for confirmation, then
 * imports under a second progress dialog and reports what was done. ExportFlow picks an exportable
 * format, has the user confirm the export warning, asks for the target file and writes it. A
 * TransferError ends either flow with a message instead of an exception.
 */
#include "session/TransferFlow.h"

#include "transfer/Export.h"
#include "transfer/Import.h"
#include "transfer/TransferError.h"

#include <optional>

namespace vrx::app {

namespace fs = std::filesystem;

namespace {

// Two filters in the legacy form: both import extensions together, then all files.
constexpr const char* kImportFilter =
    "Exported passwords (*.xml *.csv) |*.xml *.csv|All Files (*.*) |*.*||";

std::string plural(std::size_t n, const char* word) {
    // 1 gives "1 item", while 0 and 3 give "0 items" and "3 items".
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string changeList(const transfer::ImportSummary& s) {
    // One change per line, each ending in a line break; no changes give an empty string.
    std::string list;
    for (const auto& c : s.changes)
        list += c + "\n";
    return list;
}

// Runs `step` under a progress dialog; its TransferError becomes a message (nullopt).
template <class Step>
std::optional<transfer::ImportSummary> withProgress(ModalQuestions& questions,
                                                    const std::string& text, Step step) {
    std::optional<transfer::ImportSummary> summary;
    try {
        // The lambda captures summary by reference and sets it from step; the raw report callback
        // is wrapped in ImportProgress for the transfer functions.
        questions.runWithProgress({kImportCaption, text, [&](const auto& report) {
                                       summary = step(transfer::ImportProgress(report));
                                   }});
    } catch (const transfer::TransferCancelled& e) {
        questions.tell(e.what(), kImportCaption, MessageIcon::Information);
        return std::nullopt;
    } catch (const transfer::TransferError& e) {
        questions.tell(std::string(e.what()) + "\n\nNothing was imported.", kImportCaption,
                       MessageIcon::Error);
        return std::nullopt;
    }
    return summary;
}

} // namespace

bool ImportFlow(ModalQuestions& questions, crypto::RecordCipher& cipher,
                const fs::path& workspaceRoot, const fs::path& targetGroup,
                const std::string& targetName) {
    FileRequest fileRequest;
    fileRequest.caption = "Import";
    fileRequest.filter = kImportFilter;
    // The filter lists two extensions, so no default suffix is set.
    fileRequest.defaultSuffix.clear();
    const auto source = questions.askOpenFile(fileRequest);
    if (!source)
        return false;

    ChoiceRequest choice;
    choice.caption = kImportCaption;
    choice.prompt = "Format of " + source->filename().string() + ":";
    const auto formats = transfer::allFormats();
    // The guessed format is preselected; when the guess matches no format, option 0 stays preset.
    const auto guess = transfer::guessFormat(*source);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        choice.options.emplace_back(transfer::formatTitle(formats[i]));
        if (guess == formats[i])
            choice.selected = i;
    }
    const auto chosen = questions.askChoice(choice);
    // Cancel, or an index outside the list, ends the flow without importing.
    if (!chosen || *chosen >= formats.size())
        return false;
    const auto format = formats[*chosen];

    const auto plan = withProgress(questions, "Reading " + source->filename().string() + "...",
                                   [&](const transfer::ImportProgress& report) {
                                       return transfer::planImport(*source, format, workspaceRoot,
                                                                   targetGroup, report);
                                   });
    if (!plan)
        return false;
    // An empty plan ends here with a notice, so the question below never offers to import nothing.
    if (plan->items == 0) {
        questions.tell("The file holds no entry to import.", kImportCaption,
                       MessageIcon::Information);
        return false;
    }
    MessageRequest summary;
    summary.caption = kImportCaption;
    summary.icon = MessageIcon::Question;
    summary.buttons = MessageButtons::OkCancel;
    // With 3 items, 1 new group, file a.csv, format title T and target G, this reads "Import 3
    // items and 1 new group from a.csv (T) into G?".
    summary.text = "Import " + plural(plan->items, "item") + " and " +
                   plural(plan->groups, "new group") + " from " + source->filename().string() +
                   " (" + std::string(transfer::formatTitle(format)) + ") into " + targetName + "?";
    if (!plan->changes.empty())
        summary.text += "\n\n" + plural(plan->changes.size(), "name or field") +
                        " will be changed on the way in; see the details.";
    summary.details = changeList(*plan);
    if (!questions.showMessage(summary))
        return false;

    // The source is read again, now with the cipher; the counts in the result come from this pass,
    // not from the plan.
    const auto done = withProgress(questions, "Importing " + source->filename().string() + "...",
                                   [&](const transfer::ImportProgress& report) {
                                       return transfer::importInto(*source, format, workspaceRoot,
                                                                   targetGroup, cipher, report);
                                   });
    if (!done)
        return false;
    MessageRequest result;
    result.caption = kImportCaption;
    result.icon = MessageIcon::Information;
    result.text =
        "Imported " + plural(done->items, "item") + " and " + plural(done->groups, "group") + ".";
    result.details = changeList(*done);
    questions.showMessage(result);
    // True only after an import has finished; every earlier exit returns false.
    return true;
}

void ExportFlow(ModalQuestions& questions, crypto::RecordCipher& cipher, const fs::path& root,
                const std::string& userName) {
    ChoiceRequest choice;
    choice.caption = kExportCaption;
    choice.prompt = "Export the whole password file as:";
    // formats is kept in step with choice.options, so the chosen index maps back to a format.
    std::vector<transfer::TransferFormat> formats;
    for (const auto f : transfer::allFormats())
        if (transfer::canExport(f)) {
            formats.push_back(f);
            choice.options.emplace_back(transfer::formatTitle(f));
        }
    const auto chosen = questions.askChoice(choice);
    if (!chosen || *chosen >= formats.size())
        return;
    const auto format = formats[*chosen];
    // Cancelling the warning ends the flow before any file dialog opens; the same warning is
    // repeated after a successful export.
    if (!questions.confirm(transfer::kExportWarning, kExportCaption))
        return;
    // The XML format gets the .xml filter, suffix and proposed name; every other exportable format
    // gets the CSV ones.
    const bool xml = format == transfer::TransferFormat::KeePassXml;
    FileRequest fileRequest;
    fileRequest.caption = kExportCaption;
    fileRequest.filter = xml ? "KeePass 2 XML (*.xml) |*.xml||" : "CSV (*.csv) |*.csv||";
    fileRequest.defaultSuffix = xml ? "xml" : "csv";
    fileRequest.proposedName = userName + (xml ? ".xml" : ".csv");
    const auto output = questions.askSaveFile(fileRequest);
    if (!output)
        return;
    try {
        transfer::exportToFile(cipher, root, format, *output);
    } catch (const transfer::TransferError& e) {
        questions.tell(std::string(e.what()) + "\n\nNothing was exported.", kExportCaption,
                       MessageIcon::Error);
        return;
    }
    questions.tell("Exported to " + output->string() + ". " + transfer::kExportWarning,
                   kExportCaption, MessageIcon::Information);
}

} // namespace vrx::app
