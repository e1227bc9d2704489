/*
 * Ties one command to one password file. A session that reads opens the file read-only with no
 * Workspace. A session that changes the file works in a Workspace inside a private run directory,
 * and is the only kind that records logins. open asks for the access password through a callback,
 * and save writes the file back. runOnOpenFile strings these together: parse the arguments, lock
 * when changing, open, run the body, then save if the body did not. The destructor removes the
 * Workspace before the run directory goes.
 */
#include "cli/CliSession.h"

#include "accounts/Login.h"
#include "accounts/UserRecord.h"
#include "common/FileSystem.h"
#include "common/IniFile.h"
#include "crypto/RecordKeySetting.h"
#include "session/UserHistory.h"
#include "store/DeleteTree.h"
#include "store/PasswordFile.h"
#include "store/RunDirectory.h"
#include "store/StoreError.h"
#include "store/Workspace.h"
#include "store/WorkspaceParent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>

namespace vrx::cli {

namespace fs = std::filesystem;

namespace {

// A command waits this long for another writer of its file (the desktop program saves in
// moments; another command may be waiting for its user to type a password).
constexpr std::chrono::milliseconds kCommandLockWait{60'000};

// The same prefix is used to make run directories and to sweep them, so the sweep touches only
// directories this program created.
constexpr const char* kRunPrefix = "cli-";

// A fresh directory only this user can enter, below the per-user Workspace parent (which
// may lie in a shared temporary directory); directories of killed runs are swept first.
std::unique_ptr<store::RunDirectory> makeRunDirectory(const fs::path& parent) {
    store::checkWorkspaceParent(parent);
    return std::make_unique<store::RunDirectory>(parent, kRunPrefix);
}

} // namespace

CliSession::CliSession(std::ostream& err, FileAccess access)
    : err_(err), access_(access), paths_(AppPaths::resolve(currentExecutablePath())),
      book_(paths_.settingsFile()),
      cipher_(crypto::recordKeyFromSettings(IniFile(paths_.settingsFile()))) {
    // A reading session only sweeps, and ignores StoreError, so a problem with the Workspace
    // parent never stops a read.
    if (access_ == FileAccess::Read) {
        // Nothing of this run goes to disk; it still clears up after killed runs.
        try {
            store::checkWorkspaceParent(paths_.workspaceParent);
            store::RunDirectory::sweepAbandoned(paths_.workspaceParent, kRunPrefix);
        } catch (const store::StoreError&) {
        }
        file_ = std::make_unique<store::PasswordFile>(cipher_);
        return;
    }
    // A changing session's Workspace, named "Vrx", lives in the run directory, which the
    // destructor clears.
    run_ = makeRunDirectory(paths_.workspaceParent);
    privateDir_ = run_->path();
    workspace_ = std::make_unique<store::Workspace>(privateDir_, "Vrx");
    file_ = std::make_unique<store::PasswordFile>(*workspace_, cipher_);
}

CliSession::~CliSession() {
    // The file is released first because it was built on the Workspace, which is removed next.
    file_.reset();
    if (workspace_)
        workspace_->remove();
    workspace_.reset();
    // run_ removes the rest of the directory.
}

const fs::path& CliSession::root() const {
    // root is reached from recordLogin, so a reading session must never record a login.
    if (!workspace_)
        throw std::logic_error("a session that reads has no Workspace");
    return workspace_->root();
}

const store::ArchiveTree& CliSession::content() const {
    // Only a read-only PasswordFile hands out its content; a changing session reads from the
    // Workspace instead.
    if (file_->readContent() == nullptr)
        throw std::logic_error("a session that changes its file reads it from the Workspace");
    return *file_->readContent();
}

fs::path CliSession::scratchDir() {
    // The run directory is made only on first use, for a session that started without one; the
    // scratch directory is created on each call.
    if (!run_) {
        run_ = makeRunDirectory(paths_.workspaceParent);
        privateDir_ = run_->path();
    }
    const auto dir = privateDir_ / "scratch";
    fs::create_directories(dir);
    return dir;
}

bool CliSession::open(const fs::path& file, PasswordInput& passwords) {
    const auto path = fs::absolute(file).lexically_normal();
    std::string_view wrongPassword;
    // The callback returns false both when no password was typed and when it is wrong. A right
    // password is kept in SecretBytes, and the typed copy is wiped either way.
    const auto login = [&](const store::StagedLogin& staged) {
        auto typed = passwords.read("Access password for " + staged.userName + ": ");
        if (!typed)
            return false;
        const bool right = accounts::CheckLogin(staged, *typed, book_);
        if (right) {
            password_ = std::make_unique<crypto::SecretBytes>(typed->size());
            std::copy(typed->begin(), typed->end(), password_->data());
        } else {
            // A remembered wrong-password message takes precedence over the result's message
            // below.
            wrongPassword = accounts::WrongPasswordMessage(staged);
        }
        crypto::wipe(*typed);
        return right;
    };
    const auto afterLogin = [&] { recordLogin(file_->currentUser(), path); };
    // Only a changing open gets afterLogin, so read-only runs never record a login.
    const auto result =
        access_ == FileAccess::Read
            ? file_->OpenPasswordFile(path, login, {}, store::OpenMode::ReadOnly)
            : file_->OpenPasswordFile(path, login, afterLogin, store::OpenMode::CallerSaves);
    if (result.ok()) {
        if (!result.message.empty()) // open, but the save that ends an open failed
            err_ << result.message << "\n";
        if (!result.notice.empty())
            err_ << result.notice << "\n";
        return true;
    }
    // The most specific message is printed; a cancelled open prints nothing.
    if (!wrongPassword.empty())
        err_ << wrongPassword << "\n";
    else if (!result.message.empty())
        err_ << result.message << "\n";
    else if (result.status == store::Result::Status::NoFile)
        err_ << "vaultrix-cli: no password file at " << path.string() << "\n";
    else if (result.status == store::Result::Status::NotPasswordFile)
        err_ << "vaultrix-cli: " << path.string() << " is not a password file\n";
    else if (result.status != store::Result::Status::Cancelled)
        err_ << "vaultrix-cli: cannot open " << path.string() << "\n";
    return false;
}

// The view stays empty until a right password is typed, and it points into password_, so it lives
// as long as the session.
std::string_view CliSession::accessPassword() const {
    if (!password_)
        return {};
    return {reinterpret_cast<const char*>(password_->data()), password_->size()};
}

void CliSession::recordLogin(const std::string& userName, const fs::path& file) {
    accounts::RecordLogin(cipher_, root(), userName, file.string(), book_);
    std::error_code ec;
    // Errors while creating the profile directory are ignored here.
    fs::create_directories(paths_.profileDir, ec);
    IniFile profile(paths_.profileFile());
    app::UserHistory users;
    users.load(profile);
    users.add(userName);
    users.save(profile);
}

bool CliSession::save() {
    // The flag is set even when the save fails, so runOnOpenFile does not try a second time.
    saved_ = true;
    const auto result = file_->SavePasswordFile();
    if (!result.notice.empty())
        err_ << result.notice << "\n";
    if (!result.ok())
        err_ << (result.message.empty() ? "vaultrix-cli: the password file was not saved"
                                        : result.message)
             << "\n";
    return result.ok();
}

std::optional<CliOptions> parseCommandLine(CliContext& ctx, const std::string& usage,
                                           std::size_t positionals, std::set<std::string> flags,
                                           const std::set<std::string>& valued) {
    // Every command accepts --password-stdin without listing it.
    flags.insert("password-stdin");
    CliOptions opts(ctx.args, flags, valued);
    std::string problem = opts.error();
    // The positional count must be exact; one too many gives "expected 1 argument" followed by the
    // usage text.
    if (problem.empty() && opts.positionals().size() != positionals)
        problem =
            "expected " + std::to_string(positionals) + " argument" + (positionals == 1 ? "" : "s");
    if (!problem.empty()) {
        ctx.err << "vaultrix-cli: " << problem << "\n" << usage;
        return std::nullopt;
    }
    return opts;
}

int runOnOpenFile(CliContext& ctx, const FileCommandSpec& spec, const FileCommandBody& body) {
    const auto opts = parseCommandLine(ctx, spec.usage, spec.positionals, spec.flags, spec.valued);
    // Both parsing and option-check failures end with status 2.
    if (!opts || (spec.checkOptions && !spec.checkOptions(ctx, *opts)))
        return 2;
    PasswordInput passwords(ctx.in, ctx.err, opts->flag("password-stdin"));
    CliSession session(ctx.err, spec.access);
    const fs::path file = pathFromUtf8(opts->positionals().front());
    if (spec.access == FileAccess::Change) {
        // The lock is taken before the open, waiting up to 60 seconds for another writer; when it
        // fails, the command stops with status 1 before anything is read.
        const auto locked = session.file().holdLock(fs::absolute(file), kCommandLockWait);
        if (!locked.ok()) {
            ctx.err << locked.message << " Nothing was changed.\n";
            return 1;
        }
    }
    if (!session.open(file, passwords))
        return 1;
    const int rc = body(ctx, session, *opts, passwords);
    // A body that did not save is saved here, even when it failed. A failed save turns status 0
    // into 1, and keeps any other status.
    if (spec.access == FileAccess::Change && !session.saved() && !session.save())
        return rc == 0 ? 1 : rc;
    return rc;
}

} // namespace vrx::cli
