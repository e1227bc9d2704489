#pragma once

#include "accounts/LoginBook.h"
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/PasswordInput.h"
#include "common/AppPaths.h"
#include "crypto/RecordCipher.h"
#include "crypto/SecretBytes.h"
#include "store/PasswordFile.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vrx::store {
class ArchiveTree;
class RunDirectory;
class Workspace;
} // namespace vrx::store

namespace vrx::cli {

// Whether a command changes its file or only reads it.
enum class FileAccess { Change, Read };

// One command's hold on a password file: the record cipher, the open-file state and
// setting.set; for a command that changes the file a Workspace of its own (unique and
// private, so several commands and the desktop application can run side by side), removed
// when the session ends, also when the command fails. A command that reads holds the content
// in memory only (content()) and writes nothing.
class CliSession {
public:
    explicit CliSession(std::ostream& err, FileAccess access = FileAccess::Change);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Opens `file` behind the access password, as the desktop application does: the owner's
    // password is checked against the staged account record (a wrong one counts as a failed
    // attempt), then the log-in bookkeeping runs and the file is saved once. False (with the
    // reason on stderr) when the file is not opened.
    // A session that reads writes nothing at all: no Workspace, no save, no bookkeeping
    // after the sign-in (a wrong password is still counted).
    bool open(const std::filesystem::path& file, PasswordInput& passwords);

    // The bookkeeping after a sign-in to `file` (or the creation of it), as the desktop
    // application keeps it: the account record's log-in stamp, setting.set and the user list.
    void recordLogin(const std::string& userName, const std::filesystem::path& file);

    // Saves the Workspace into the open file; false (with the reason on stderr) on failure.
    bool save();
    // Whether save() ran since the open.
    bool saved() const { return saved_; }

    // The access password the file was opened with (for sealing it), in guarded memory that
    // is wiped when the session ends; empty before an open.
    std::string_view accessPassword() const;

    const AppPaths& paths() const { return paths_; }
    accounts::LoginBook& loginBook() { return book_; }
    crypto::RecordCipher& cipher() { return cipher_; }
    store::PasswordFile& file() { return *file_; }
    // The Workspace (sessions that change the file).
    const std::filesystem::path& root() const;
    // The content read (sessions that read, after open).
    const store::ArchiveTree& content() const;
    // A private scratch directory that goes away with the session, made on first use.
    std::filesystem::path scratchDir();

private:
    std::ostream& err_;
    FileAccess access_;
    AppPaths paths_;
    std::unique_ptr<store::RunDirectory> run_;
    std::filesystem::path privateDir_;
    accounts::LoginBook book_;
    crypto::RecordCipher cipher_;
    std::unique_ptr<store::Workspace> workspace_;
    std::unique_ptr<store::PasswordFile> file_;
    bool saved_ = false;
    std::unique_ptr<crypto::SecretBytes> password_;
};

// The frame of every command on a password file: parses the arguments (--password-stdin is
// always allowed), checks that there are `positionals` of them (the file first), opens the
// file in a session of its own and runs `body`, which saves when it changes something. The
// log-in stamp goes with that save; when `body` did not save, the frame saves it alone.
// Usage errors exit with 2, other failures with 1.
//
// A command that changes the file holds the writers' lock from before it reads the file until
// it has saved, so two commands never work on the same version; one that only reads takes no
// lock and never writes the file.
struct FileCommandSpec {
    std::string usage;
    std::size_t positionals;
    std::set<std::string> flags;
    std::set<std::string> valued;
    FileAccess access = FileAccess::Change;
    // Checks of the options' values that need no file: a refusal (the reason on stderr) exits
    // with 2 before the file is opened, so nothing is written.
    std::function<bool(CliContext&, const CliOptions&)> checkOptions = {};
};
using FileCommandBody =
    std::function<int(CliContext&, CliSession&, const CliOptions&, PasswordInput&)>;
int runOnOpenFile(CliContext& ctx, const FileCommandSpec& spec, const FileCommandBody& body);

// Parses the arguments for a command; on a usage error prints it with the usage and returns
// nullopt.
std::optional<CliOptions> parseCommandLine(CliContext& ctx, const std::string& usage,
                                           std::size_t positionals, std::set<std::string> flags,
                                           const std::set<std::string>& valued);

} // namespace vrx::cli
