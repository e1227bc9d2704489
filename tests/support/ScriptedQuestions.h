#pragma once

#include "session/ModalQuestions.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vrx::app::testing {

// Test double of ModalQuestions: answers each question from a script of steps, in order,
// and records every message box and dialog request. A question whose next step is of another
// kind, or that finds the script empty, throws std::logic_error naming the question, so a
// test fails loudly instead of hanging on an unexpected dialog.
//
// OK-only message boxes need no step: they are recorded and answered OK. OK/Cancel boxes
// take a Confirm step. Dialogs with an `accept` callback take one step holding the tries the
// user makes in order; each try is passed to `accept`; the dialog ends with OK at the first
// try accepted, and with Cancel when the tries run out.
class ScriptedQuestions : public ModalQuestions {
public:
    struct Confirm {
        bool ok = true;
    };
    struct Login {
        std::vector<std::string> passwords;
        bool askHintFirst = false;
    };
    struct Account {
        std::vector<AccountFields> tries;
    };
    struct Group {
        std::vector<std::string> names;
    };
    struct Item {
        // Each try edits a copy of the editor's initial fields.
        std::vector<std::function<void(ItemFields&)>> edits;
    };
    struct Path {
        std::optional<std::filesystem::path> path; // nothing = Cancel
    };
    struct Hint {
        HintAnswer answer = HintAnswer::Close;
    };
    // The select dialog: an optional click on an item ("Group/Sub/Title", as below the
    // root), then presses of "Auto Complete", each with the box as it stands (nothing) or
    // after typing a new text into it; "Exit" when no press was accepted.
    struct SelectItem {
        std::optional<std::string> click;
        std::vector<std::optional<std::string>> submits;
    };
    struct Choice {
        std::optional<std::size_t> index; // nothing = Cancel
    };
    // Progress dialogs need no step; with cancelAt the user presses Cancel at the first
    // report that reaches that many done (of any progress dialog).
    std::optional<std::uint64_t> cancelAt;
    using Step = std::variant<Confirm, Login, Account, Group, Item, Path, Hint, SelectItem, Choice>;

    void add(Step step) { script_.push_back(std::move(step)); }
    bool scriptDone() const { return script_.empty(); }

    // What was asked, in order.
    std::vector<MessageRequest> messages;
    std::vector<std::string> loginUsers;
    std::vector<AccountRequest> accountRequests;
    std::vector<GroupRequest> groupRequests;
    std::vector<ItemRequest> itemRequests;
    std::vector<FileRequest> fileRequests;
    std::vector<FolderRequest> folderRequests;
    int hints = 0;
    std::vector<autocomplete::SelectItemRequest> selectRequests;
    std::vector<std::string> selectSequencesShown; // the box after the click
    std::vector<ChoiceRequest> choiceRequests;
    std::vector<std::string> progressTexts;

    // Texts of the messages shown so far, and a reset between phases of a test.
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : messages)
            t.push_back(m.text);
        return t;
    }
    void clearRecords() {
        messages.clear();
        loginUsers.clear();
        accountRequests.clear();
        groupRequests.clear();
        itemRequests.clear();
        fileRequests.clear();
        folderRequests.clear();
        hints = 0;
        selectRequests.clear();
        selectSequencesShown.clear();
        choiceRequests.clear();
        progressTexts.clear();
    }

    bool showMessage(const MessageRequest& request) override {
        messages.push_back(request);
        if (request.buttons == MessageButtons::Ok)
            return true;
        return take<Confirm>("OK/Cancel box \"" + request.text + "\"").ok;
    }

    bool askLogin(const LoginRequest& request) override {
        loginUsers.push_back(request.userName);
        auto step = take<Login>("log-in dialog for \"" + request.userName + "\"");
        if (step.askHintFirst && request.hint)
            request.hint();
        for (const auto& p : step.passwords)
            if (request.accept(p))
                return true;
        return false;
    }

    bool askAccount(const AccountRequest& request) override {
        accountRequests.push_back(request);
        auto step = take<Account>("account dialog");
        for (const auto& fields : step.tries)
            if (request.accept(fields))
                return true;
        return false;
    }

    bool askGroupName(const GroupRequest& request) override {
        groupRequests.push_back(request);
        auto step = take<Group>("group dialog");
        for (const auto& name : step.names)
            if (request.accept(name))
                return true;
        return false;
    }

    bool askItem(const ItemRequest& request) override {
        itemRequests.push_back(request);
        auto step = take<Item>("item editor");
        for (const auto& edit : step.edits) {
            ItemFields f = request.initial;
            edit(f);
            if (request.accept(f))
                return true;
        }
        return false;
    }

    std::optional<std::filesystem::path> askOpenFile(const FileRequest& request) override {
        fileRequests.push_back(request);
        return take<Path>("open-file dialog").path;
    }
    std::optional<std::filesystem::path> askSaveFile(const FileRequest& request) override {
        fileRequests.push_back(request);
        return take<Path>("save-file dialog").path;
    }
    std::optional<std::filesystem::path> askFolder(const FolderRequest& request) override {
        folderRequests.push_back(request);
        return take<Path>("folder dialog").path;
    }

    HintAnswer askHint() override {
        ++hints;
        return take<Hint>("hint dialog").answer;
    }

    bool askSelectItem(const autocomplete::SelectItemRequest& request) override {
        selectRequests.push_back(request);
        auto step = take<SelectItem>("select dialog");
        std::string shown;
        if (step.click) {
            const std::filesystem::path rel(*step.click);
            shown =
                request.load(request.workspace / (rel.string() + ".itm"), rel.filename().string());
        }
        selectSequencesShown.push_back(shown);
        for (const auto& submit : step.submits) {
            if (submit)
                shown = *submit;
            if (request.accept(shown))
                return true;
        }
        return false;
    }

    std::optional<std::size_t> askChoice(const ChoiceRequest& request) override {
        choiceRequests.push_back(request);
        return take<Choice>("choice \"" + request.prompt + "\"").index;
    }

    void runWithProgress(const ProgressRequest& request) override {
        progressTexts.push_back(request.text);
        request.work(
            [this](std::uint64_t done, std::uint64_t) { return !cancelAt || done < *cancelAt; });
    }

private:
    template <class T> T take(const std::string& what) {
        if (script_.empty())
            throw std::logic_error("unexpected " + what + ": the script is empty");
        auto* step = std::get_if<T>(&script_.front());
        if (step == nullptr)
            throw std::logic_error("unexpected " + what + ": the script expects another step");
        T value = std::move(*step);
        script_.pop_front();
        return value;
    }

    std::deque<Step> script_;
};

} // namespace vrx::app::testing
