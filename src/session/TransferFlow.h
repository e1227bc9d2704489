#pragma once

#include "session/ModalQuestions.h"

#include <filesystem>
#include <string>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::app {

inline constexpr const char* kImportCaption = "Import";
inline constexpr const char* kExportCaption = "Export";

// "Import...": the file chooser, the format (guessed from the content, the user may change
// it), a full read of the file under a progress dialog, the summary of what will be imported
// and every change of a name or field, and only after OK the import into `targetGroup`, a
// group of the Workspace at `workspaceRoot` (again under a progress dialog). Bad input, more
// than the password file can hold, a failed write or Cancel leave the Workspace as it was,
// with a message. True when items were imported: the caller refills the tree and saves the
// password file once.
bool ImportFlow(ModalQuestions& questions, crypto::RecordCipher& cipher,
                const std::filesystem::path& workspaceRoot,
                const std::filesystem::path& targetGroup, const std::string& targetName);

// "Export...": the format, the warning that the output is not encrypted, the save dialog,
// then the file (mode 0600, written atomically) and a message with the outcome.
void ExportFlow(ModalQuestions& questions, crypto::RecordCipher& cipher,
                const std::filesystem::path& workspaceRoot, const std::string& userName);

} // namespace vrx::app
