#include "session/AutoFillFlow.h"

#include "autocomplete/AutoCompleteSequence.h"
#include "store/CommentsText.h"
#include "store/StoreError.h"

namespace vrx::app {

namespace {

// Clears the running flag however the flow ends.
struct RunningGuard {
    bool& flag;
    explicit RunningGuard(bool& f) : flag(f) { flag = true; }
    ~RunningGuard() { flag = false; }
};

} // namespace

AutoFillFlow::AutoFillFlow(AutoFillHost& host, ModalQuestions& questions, OpenFileState& state,
                           TypingPlatformFactory typing)
    : host_(host), questions_(questions), state_(state), typing_(std::move(typing)) {}

autocomplete::SelectItemRequest AutoFillFlow::selectRequest(const std::string& targetTitle) {
    auto selection = std::make_shared<Selection>();
    autocomplete::SelectItemRequest request;
    request.workspace = state_.workspace;
    request.targetTitle = targetTitle;
    request.load = [this, selection](const std::filesystem::path& itemFile,
                                     const std::string& title) -> std::string {
        selection->title = title;
        store::ItemFields f;
        try {
            f = host_.readItem(itemFile);
        } catch (const std::exception& e) {
            // A damaged item loads nothing; its old values must not be typed under its title.
            *selection = Selection{title, {}, {}, {}};
            questions_.tell(e.what(), "Vaultrix");
            return {};
        }
        selection->userName = f.userName;
        selection->password = f.password.empty() ? "N/A" : f.password;
        // Typed as readers of the stored "Comments" key see it: a line break would press
        // Enter and submit the target's form part-way.
        selection->comments = store::flattenLineBreaks(f.comments);
        return f.autoFill;
    };
    request.accept = [this, selection](const std::string& sequence) {
        if (sequence.empty()) {
            questions_.tell(kEmptySequence, "Vaultrix");
            return false;
        }
        pending_ = autocomplete::ExpandAutoCompleteSequence(
            sequence, selection->title, selection->userName, selection->password,
            selection->comments);
        return true;
    };
    return request;
}

AutoFillFlow::Outcome AutoFillFlow::onHotKey() {
    // A press while a dialog of this flow is open would start a second flow inside it.
    if (running_)
        return Outcome::Busy;
    RunningGuard guard(running_);

    std::unique_ptr<TypingPlatform> typing;
    try {
        typing = typing_();
    } catch (const std::exception&) {
        return Outcome::Ignored; // no desktop to type into
    }
    if (!typing)
        return Outcome::Ignored;
    platform::WindowSystem& windows = typing->platform().windows;

    const platform::WindowHandle target = windows.foregroundWindow();
    if (target == platform::kNoWindow || target == host_.mainWindow())
        return Outcome::Ignored;
    const std::string targetTitle = windows.windowText(target).substr(0, 1023);
    host_.bringToFront();

    if (!host_.signedIn()) {
        questions_.tell(kNotSignedIn, kNotSignedInCaption);
        windows.setForegroundWindow(target);
        return Outcome::NotSignedIn;
    }

    const bool wasLocked = state_.locked;
    if (wasLocked) {
        host_.removeTrayIcon();
        if (!host_.reauthenticate()) {
            host_.lockToTray();
            windows.setForegroundWindow(target);
            return Outcome::UnlockRefused;
        }
    }

    if (!questions_.askSelectItem(selectRequest(targetTitle))) {
        // Unlocked but nothing chosen: the window is still hidden, so the icon goes back
        // as the way to it.
        if (wasLocked)
            host_.hideToTray();
        return Outcome::Exited;
    }

    windows.setForegroundWindow(target);
    {
        autocomplete::CKeyStrokeSender sender(autocomplete::BuildKeyText(pending_),
                                              typing->platform());
        sender.SetCheckTarget(true);
        sender.SetCaseSensitive(true);
        sender.SetExactTitle(true);
        sender.SetKeyDelay(true, 1);
        sender.SetRefocus(true, 1);
        sender.SetTargetClass("");
        sender.SetTargetTitle(targetTitle);
        sender.Play();
        host_.hideToTray();
        // The sender's end releases Ctrl, Alt and Shift.
    }
    return Outcome::Typed;
}

} // namespace vrx::app
