// Start-up steps, opening and creating password files behind the log-in, the log-in
// bookkeeping shown in the window, the user list and the password change.
#include "gui/MainWindow.h"

#include "accounts/AccountForm.h"
#include "accounts/Login.h"
#include "accounts/LoginBook.h"
#include "accounts/PasswordChange.h"
#include "accounts/UserRecord.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealKey.h"
#include "gui/UserHistoryCombo.h"
#include "session/Settings.h"
#include "store/NameRules.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"
#include "store/WorkspaceParent.h"

#include <QLineEdit>

namespace vrx::app {

namespace fs = std::filesystem;

namespace {

// Converts to QString through QString::fromStdString, which reads the bytes as UTF-8; used for the
// user, login time and failed-login labels.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Runs one step and turns any std::exception it throws into an error box captioned with the
// application name, returning false; callers use that result to stop their own flow. Exceptions
// not derived from std::exception are not caught here.
bool MainWindow::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        questions_.tell(e.what(), kAppName, MessageIcon::Error);
        return false;
    }
}

// The shell (tray, hot keys, exit hooks) comes first, so a failure further down still leaves a
// window that can be restored and exited through the exit actions.
void MainWindow::initialise() {
    initShell();

    // The Workspace: a private directory of this user, in a parent checked as the
    // command-line tool checks it. When it cannot be had, the window still comes up and says
    // why; nothing can be opened then.
    state_.workspace = paths_.workspaceDir();
    // If the parent check or either constructor throws, both pointers are reset; methods here that
    // test file_ or workspace_ for null then do nothing.
    try {
        store::checkWorkspaceParent(paths_.workspaceParent);
        workspace_ = std::make_unique<store::Workspace>(paths_.workspaceParent);
        file_ = std::make_unique<store::PasswordFile>(*workspace_, *cipher_);
        state_.workspace = workspace_->root();
    } catch (const std::exception& e) {
        workspace_.reset();
        file_.reset();
        state_.workspace.clear(); // never delete what sits at a refused place at exit
        questions_.tell(e.what(), kAppName, MessageIcon::Error);
    }

    // A failure to create the profile directory is ignored through the error code; the history is
    // then loaded from whatever is there.
    std::error_code ec;
    fs::create_directories(paths_.profileDir, ec);
    userList_->LoadHistory(IniFile(paths_.profileFile()));

    // Default settings must exist before reopenLastFile reads them.
    Settings(paths_).createWithDefaultsIfMissing();
    reopenLastFile();
    // The window starts unlocked whether or not a file was reopened.
    state_.locked = false;
    // The disk watch starts last, after any reopened file is in place.
    watchFileOnDisk();
}

// Reopens only when the settings load, a last user name is recorded and a last file path is
// recorded; any of these being empty means nothing is opened. The file still goes through the
// log-in in openPasswordFile.
void MainWindow::reopenLastFile() {
    if (!Settings(paths_).loadFile())
        return;
    if (book_->lastUserName().empty())
        return;
    const auto path = book_->lastFilePath();
    if (path.empty())
        return;
    openPasswordFile(path);
}

std::filesystem::path MainWindow::currentFile() const {
    return file_ ? file_->currentPath() : std::filesystem::path();
}

// An empty name stands for nobody signed in; reauthenticate, changePassword and the tray restore
// all test for it.
std::string MainWindow::currentUser() const {
    return file_ ? file_->currentUser() : std::string();
}

// Only the seal bar is brought in line with the open file; without a file object there is nothing
// to show.
void MainWindow::syncState() {
    if (file_ == nullptr)
        return;
    updateSealOffer();
}

// Wraps the check and hint callbacks in a LoginRequest. accept returns false both for a wrong
// password and for a check that threw, the latter already reported by guarded. An empty
// wrongMessage falls back to the standard wrong-password text. The lambdas capture the arguments
// by reference, so the request is only usable during this call.
bool MainWindow::runLogin(const std::string& userName,
                          const std::function<bool(const std::string&)>& check,
                          const std::function<std::string()>& hint, std::string_view wrongMessage) {
    LoginRequest request;
    request.userName = userName;
    request.accept = [&](const std::string& typed) {
        bool right = false;
        if (!guarded([&] { right = check(typed); }))
            return false;
        if (!right)
            questions_.tell(
                std::string(wrongMessage.empty() ? accounts::kWrongPasswordMessage : wrongMessage),
                std::string(accounts::kLoginCaption));
        return right;
    };
    // The hint is shown only when producing it did not throw; otherwise guarded has already shown
    // the error.
    request.hint = [&] {
        std::string text;
        if (guarded([&] { text = hint(); }))
            questions_.tell(text, std::string(accounts::kHintCaption));
    };
    return questions_.askLogin(request);
}

// Runs as the after-login callback of opening and creating a file. It records the login in the
// book, fills the user, last-login and failed-login labels, adds the user to the list and saves
// that list to the profile, then fills the tree.
void MainWindow::recordLogin() {
    syncState();
    const auto summary = accounts::RecordLogin(*cipher_, workspace_->root(), currentUser(),
                                               currentFile().string(), *book_);
    state_.locked = false;
    currentUser_->setText(qs(currentUser()));
    lastLogin_->setText(qs(summary.previousLoginTime));
    userList_->AddToHistory(currentUser());
    IniFile profile(paths_.profileFile());
    userList_->SaveHistory(profile);
    failedLogin_->setText(qs(summary.failedLogins));
    fillTree();
}

// Returns false when there is no file object, for example when the Workspace was refused at start.
// The staged-login callback checks the typed password against the staged data before the file
// becomes current. An exception is reported by guarded, while a failed result is reported here.
// syncState runs in every case, so the seal bar matches whatever file is open afterwards.
bool MainWindow::openPasswordFile(const fs::path& path) {
    if (file_ == nullptr)
        return false;
    store::Result result;
    const bool finished = guarded([&] {
        result = file_->OpenPasswordFile(
            path,
            [&](const store::StagedLogin& staged) {
                return runLogin(
                    staged.userName,
                    [&](const std::string& typed) {
                        return accounts::CheckLogin(staged, typed, *book_);
                    },
                    [&] { return accounts::PasswordHintText(staged); },
                    accounts::WrongPasswordMessage(staged));
            },
            [&] { recordLogin(); });
    });
    syncState();
    if (finished && !result.ok() && !result.message.empty())
        questions_.tell(result.message, kAppName, MessageIcon::Error);
    // On success a merge notice, if any, is shown after the tree is refilled.
    if (finished && result.ok())
        showSaveNotice(result);
    return finished && result.ok();
}

void MainWindow::openCommand() {
    FileRequest request;
    request.caption = "Open";
    // The dialog starts in the password folder from the settings; on cancel no path comes back and
    // nothing is opened.
    request.directory = Settings(paths_).passwordPath();
    if (auto path = questions_.askOpenFile(request))
        openPasswordFile(*path);
}

// The accept callback returns false on any problem, so the account form's answer is refused; the
// checks run in order: field rules, then a usable file name, then confirmation before an existing
// file is replaced.
void MainWindow::addUser() {
    if (file_ == nullptr)
        return;
    AccountRequest request;
    request.update = false;
    request.accept = [&](const AccountFields& f) {
        const auto problem = accounts::CheckAccountFields(f.userName, f.password, f.retype);
        if (!problem.empty()) {
            questions_.tell(problem, kAppName);
            return false;
        }
        // The user name names the new file, so it must be a name a file can have.
        if (!store::isValidName(f.userName)) {
            questions_.tell("The User Name cannot be used as a file name!", kAppName);
            return false;
        }
        const fs::path dir = Settings(paths_).passwordPath();
        // For the user name "alice" the target is the password folder joined with "alice.vrx".
        const fs::path target = dir / (f.userName + ".vrx");
        std::error_code ec;
        if (fs::exists(target, ec)) {
            MessageRequest replace{"The password file " + target.string() +
                                       " exists already.\nReplace it with the new account's "
                                       "file? Everything in it will be lost.",
                                   kAppName, MessageIcon::Exclamation, MessageButtons::OkCancel};
            // Cancel is the default so that pressing Enter does not destroy the existing file.
            replace.cancelIsDefault = true;
            if (!questions_.showMessage(replace))
                return false;
        }
        store::Result result;
        const bool finished = guarded([&] {
            const auto record = accounts::MakeUserRecord(*cipher_, f.userName, f.password, f.hint);
            // A seal key is made only when the form asks for it; with null the file is created in
            // the older, unencrypted form, which the seal bar then offers to convert.
            auto key = f.seal ? crypto::SealKey::fresh(f.password, crypto::calibratedKdfParams())
                              : nullptr;
            result = file_->CreatePasswordFile(
                f.userName, record, dir, [&] { recordLogin(); }, std::move(key));
        });
        syncState();
        if (!finished)
            return false;
        if (!result.ok()) {
            // A result with no message of its own still gets a generic failure text.
            questions_.tell(result.message.empty() ? "The password file could not be created."
                                                   : result.message,
                            kAppName, MessageIcon::Error);
            return false;
        }
        return true;
    };
    questions_.askAccount(request);
}

// Fails when nobody is signed in or there is no Workspace. The typed password is checked against
// the user record in the Workspace. After a success, the failed-login label is set from the book's
// count for the user, and the tree is refilled only if a lock had emptied it.
bool MainWindow::reauthenticate() {
    if (currentUser().empty() || workspace_ == nullptr)
        return false;
    const auto user = currentUser();
    const auto dir = workspace_->root();
    const bool ok = runLogin(
        user,
        [&](const std::string& typed) {
            return accounts::CheckLogin(*cipher_, dir, user, typed, *book_);
        },
        [&] { return accounts::PasswordHintText(accounts::ReadUserRecord(*cipher_, dir)); });
    if (!ok)
        return false;
    failedLogin_->setText(qs(book_->takeFailedLogins(user)));
    // Lock emptied the window; show the file again.
    const bool wasLocked = state_.locked;
    state_.locked = false;
    if (wasLocked)
        fillTree();
    return true;
}

// The access password must be typed again first. The form is prefilled with the stored user name
// and hint, but the change is applied to record.userName whatever name is typed. The file is saved
// only when the form was accepted.
void MainWindow::changePassword() {
    if (currentUser().empty())
        return;
    if (!reauthenticate())
        return;
    accounts::UserRecord record;
    if (!guarded([&] { record = accounts::ReadUserRecord(*cipher_, workspace_->root()); }))
        return;
    AccountRequest request;
    request.update = true;
    request.initial.userName = record.userName;
    request.initial.hint = record.hint;
    request.accept = [&](const AccountFields& f) {
        const auto problem = accounts::CheckAccountFields(f.userName, f.password, f.retype);
        if (!problem.empty()) {
            questions_.tell(problem, kAppName);
            return false;
        }
        return guarded([&] {
            accounts::ChangeAccessPassword(*cipher_, *file_, record.userName, f.password, f.hint,
                                           crypto::calibratedKdfParams());
        });
    };
    if (questions_.askAccount(request))
        saveFile();
}

// Opens the file where the chosen user last signed in successfully; an empty path opens nothing.
void MainWindow::chooseUser(const std::string& name) {
    if (name == currentUser())
        return;
    const auto path = book_->successPath(name);
    if (!path.empty())
        openPasswordFile(path);
    // The list goes on showing who is signed in when the chosen user did not sign in.
    if (!currentUser().empty() && currentUser() != name)
        userList_->selectName(currentUser());
}

} // namespace vrx::app
