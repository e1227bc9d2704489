#pragma once

#include "autocomplete/SelectItemRequest.h"
#include "store/ItemFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vrx::app {

// Every modal question a flow asks goes through this interface: message boxes, the log-in
// and account dialogs, the group and item dialogs, and the file and folder choosers.
// Production uses QtModalQuestions (real dialogs); tests use ScriptedQuestions
// (tests/support/ScriptedQuestions.h), which answers from a script and records what was
// shown, so flows such as "open a file behind the log-in" run end to end without clicking.
//
// Dialogs that check their input and stay open on a refusal take an `accept` callback: the
// dialog calls it with what the user entered when the confirm button (or Enter) is pressed;
// true closes the dialog with OK, false keeps it open (the callback has shown its own message
// through this same interface). The ask...() call returns true for OK, false for Cancel
// (button, Escape or closing the window). Texts are UTF-8.
//
// Extending: add a pure virtual here, implement it in QtModalQuestions and in
// ScriptedQuestions (a new Step kind), in the same commit.

enum class MessageIcon { None, Exclamation, Error, Information, Question };
enum class MessageButtons { Ok, OkCancel };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::Ok;
    // For a question whose OK destroys something: Enter and a hasty click must not say OK.
    bool cancelIsDefault = false;
    std::string details = {}; // a long list behind a "Show Details..." button; may be empty
};

// One choice from a list ("Format of the file:"), `selected` preset.
struct ChoiceRequest {
    std::string caption;
    std::string prompt;
    std::vector<std::string> options;
    std::size_t selected = 0;
};

// Work that may take long, run under a progress dialog with a Cancel button. `work` gets a
// report callback (done, total) that returns false once the user cancelled.
struct ProgressRequest {
    std::string caption;
    std::string text;
    std::function<void(const std::function<bool(std::uint64_t done, std::uint64_t total)>&)> work;
};

// The log-in dialog (caption "Vaultrix", "Welcome," + user name). `accept` checks the typed
// password (and counts a failure); `hint` shows the password hint. The dialog is topmost.
struct LoginRequest {
    std::string userName;
    std::function<bool(const std::string& password)> accept;
    std::function<void()> hint;
};

struct AccountFields {
    std::string userName;
    std::string password;
    std::string retype;
    std::string hint;
    bool seal = true; // create mode: encrypt the new file with the access password
};

// The account dialog: create mode ("Add New User", "Create") or update mode ("Please Input
// New Password", "Update", user name read-only).
struct AccountRequest {
    bool update = false;
    AccountFields initial;
    std::function<bool(const AccountFields&)> accept;
};

// The group dialog ("Group", "Please Input Group Name:"): OK reads "Ok" when creating and
// "Edit" when renaming; the name starts selected.
struct GroupRequest {
    bool rename = false;
    std::string name;
    std::function<bool(const std::string& name)> accept;
};

// The item editor works on the store's item: `autoFill` (the AutoCompleteSequence) is
// read-only in the editor and set by "Edit"; `retypedPassword` is the second password field.
using ItemFields = store::ItemFields;

// The item editor ("Add New Password Item" / "Modify Password Item"). The three helpers are
// the editor's own buttons: the generator in paste mode (a password, or nothing when it was
// closed without pasting), the sequence editor (the new sequence, or nothing on Cancel),
// and the help topic. Any of them may be empty (the button is then disabled).
struct ItemRequest {
    bool modify = false;
    ItemFields initial;
    std::function<bool(const ItemFields&)> accept;
    std::function<std::optional<std::string>()> generatePassword;
    std::function<std::optional<std::string>(const std::string& sequence)> editSequence;
    std::function<void()> help;
};

// Open and save file dialogs. The filter is given in the platform's legacy form
// ("VRX Files (*.vrx) |*.vrx||"); implementations translate it.
struct FileRequest {
    std::string caption;
    std::string filter = "VRX Files (*.vrx) |*.vrx||";
    std::string defaultSuffix = "vrx";
    std::filesystem::path directory;
    std::string proposedName; // save dialog only
};

struct FolderRequest {
    std::string title;
    std::filesystem::path initial; // may be empty
};

// How the hint before going into the notification area ("Hint:") was left.
enum class HintAnswer {
    Dismissed,         // closed without "Close": nothing is written
    Close,             // "Close", "Don't show me this message again." not ticked
    CloseDontShowAgain // "Close" with the box ticked
};

class ModalQuestions {
public:
    virtual ~ModalQuestions() = default;

    // True for OK; an OK-only box always returns true once closed.
    virtual bool showMessage(const MessageRequest& request) = 0;
    virtual bool askLogin(const LoginRequest& request) = 0;
    virtual bool askAccount(const AccountRequest& request) = 0;
    virtual bool askGroupName(const GroupRequest& request) = 0;
    virtual bool askItem(const ItemRequest& request) = 0;
    virtual std::optional<std::filesystem::path> askOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> askSaveFile(const FileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> askFolder(const FolderRequest& request) = 0;
    virtual HintAnswer askHint() = 0;
    // "Select a Password Item": true when it ended with "Auto Complete".
    virtual bool askSelectItem(const autocomplete::SelectItemRequest& request) = 0;
    // The chosen option's index; nothing for Cancel.
    virtual std::optional<std::size_t> askChoice(const ChoiceRequest& request) = 0;
    // Runs request.work with a progress dialog shown; exceptions of the work go up.
    virtual void runWithProgress(const ProgressRequest& request) = 0;

    // Shorthands: an OK box, and an OK/Cancel box that returns true for OK.
    void tell(std::string text, std::string caption, MessageIcon icon = MessageIcon::Exclamation) {
        showMessage({std::move(text), std::move(caption), icon, MessageButtons::Ok, false, {}});
    }
    bool confirm(std::string text, std::string caption,
                 MessageIcon icon = MessageIcon::Exclamation) {
        return showMessage(
            {std::move(text), std::move(caption), icon, MessageButtons::OkCancel, false, {}});
    }
};

} // namespace vrx::app
