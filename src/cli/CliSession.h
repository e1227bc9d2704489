#pragma once

#include "accounts/LoginBook.h"
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/PasswordInput.h"
#include "common/AppPaths.h"
#include "crypto/RecordCipher.h"
#include "store/PasswordFile.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vrx::store {
class Workspace;
} // namespace vrx::store

namespace vrx::cli {

// One command's hold on a password file: a Workspace of its own (unique and private, so
// several commands and the desktop application can run side by side), the record cipher, the
// open-file state and setting.set. The Workspace is removed when the session ends, also when
// the command fails.
class CliSession {
public:
    explicit CliSession(std::ostream& err);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Opens `file` behind the access password, as the desktop application does: the owner's
    // password is checked against the staged account record (a wrong one counts as a failed
    // attempt), then the log-in bookkeeping runs and the file is saved once. False (with the
    // reason on stderr) when the file is not opened.
    // With OpenMode::ReadOnly the file is not written at all.
    bool open(const std::filesystem::path& file, PasswordInput& passwords,
              store::OpenMode mode = store::OpenMode::Save);

    // The bookkeeping after a sign-in to `file` (or the creation of it), as the desktop
    // application keeps it: the account record's log-in stamp, setting.set and the user list.
    void recordLogin(const std::string& userName, const std::filesystem::path& file);

    // Saves the Workspace into the open file; false (with the reason on stderr) on failure.
    bool save();

    const AppPaths& paths() const { return paths_; }
    accounts::LoginBook& loginBook() { return book_; }
    crypto::RecordCipher& cipher() { return cipher_; }
    store::PasswordFile& file() { return *file_; }
    const std::filesystem::path& root() const;
    // A private scratch directory that goes away with the session.
    std::filesystem::path scratchDir() const { return privateDir_ / "scratch"; }

private:
    std::ostream& err_;
    AppPaths paths_;
    std::filesystem::path privateDir_;
    accounts::LoginBook book_;
    crypto::RecordCipher cipher_;
    std::unique_ptr<store::Workspace> workspace_;
    std::unique_ptr<store::PasswordFile> file_;
};

// The frame of every command on a password file: parses the arguments (--password-stdin is
// always allowed), checks that there are `positionals` of them (the file first), opens the
// file in a session of its own and runs `body`, which saves when it changes something.
// Usage errors exit with 2, other failures with 1.
//
// A command that changes the file holds the writers' lock from before it reads the file until
// it has saved, so two commands never work on the same version; one that only reads takes no
// lock and never writes the file.
enum class FileAccess { Change, Read };
struct FileCommandSpec {
    std::string usage;
    std::size_t positionals;
    std::set<std::string> flags;
    std::set<std::string> valued;
    FileAccess access = FileAccess::Change;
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
