#pragma once

#include "autocomplete/KeyStrokeSender.h"
#include "platform/WindowSystem.h"
#include "session/ModalQuestions.h"
#include "session/OpenFileState.h"
#include "store/ItemFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrx::app {

// What the auto-fill flow needs of the main window.
class AutoFillHost {
public:
    virtual ~AutoFillHost() = default;
    // The main window, to recognise it in front.
    virtual platform::WindowHandle mainWindow() = 0;
    virtual void bringToFront() = 0;
    // Whether someone is signed in to an open password file.
    virtual bool signedIn() = 0;
    // Reauthenticate: the log-in dialog for the signed-in user; on OK the locked flag is clear.
    virtual bool reauthenticate() = 0;
    virtual void lockToTray() = 0;
    virtual void removeTrayIcon() = 0;
    // The end of an auto-complete: the tray icon with the tip "Vaultrix" (when there is
    // none yet) and the main window hidden.
    virtual void hideToTray() = 0;
    // ReadItem of the item file, with the readers' "N/A" for missing keys; throws
    // store::StoreError when the file cannot be read.
    virtual store::ItemFields readItem(const std::filesystem::path& itemFile) = 0;
};

// The keyboard, window system and pauses of one hot-key press, made anew for each.
class TypingPlatform {
public:
    virtual ~TypingPlatform() = default;
    virtual autocomplete::KeyStrokePlatform platform() = 0;
};
using TypingPlatformFactory = std::function<std::unique_ptr<TypingPlatform>()>;

// The hot-key handler: types a chosen item into the window that was in front.
class AutoFillFlow {
public:
    static constexpr const char* kNotSignedIn = "Please open Vaultrix and sign in!";
    static constexpr const char* kNotSignedInCaption = "No user logined";
    static constexpr const char* kEmptySequence = "Please input a valid auto complete sequence";

    enum class Outcome {
        Ignored,       // nothing in front, or the main window itself, or no desktop
        Busy,          // a press while the flow runs already
        NotSignedIn,   // nobody signed in: told so
        UnlockRefused, // locked and the log-in was not completed: locked again
        Exited,        // "Exit" in the select dialog
        Typed,         // the item was typed and the window went to the tray
    };

    AutoFillFlow(AutoFillHost& host, ModalQuestions& questions, OpenFileState& state,
                 TypingPlatformFactory typing);

    // Both hot keys come here; which one was pressed does not matter.
    Outcome onHotKey();

    // The segments the select dialog left behind with its last "Auto Complete".
    const std::vector<std::string>& pendingSegments() const { return pending_; }

    // The select dialog's part: the request with which the dialog loads a clicked item and
    // checks "Auto Complete". The fields of the item clicked last are used, also for a
    // sequence typed afterwards; they are empty when no item was clicked. `targetTitle` is
    // the window the sequence goes to.
    autocomplete::SelectItemRequest selectRequest(const std::string& targetTitle = {});

private:
    struct Selection {
        std::string title, userName, password, comments;
    };

    AutoFillHost& host_;
    ModalQuestions& questions_;
    OpenFileState& state_;
    TypingPlatformFactory typing_;
    std::vector<std::string> pending_;
    bool running_ = false;
};

} // namespace vrx::app
