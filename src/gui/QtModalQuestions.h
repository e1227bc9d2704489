#pragma once

#include "session/ModalQuestions.h"

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

namespace vrx::app {

// ModalQuestions answered by the real dialogs, parented to `owner` (the main window once it
// exists; message boxes before that have no parent).
class QtModalQuestions : public ModalQuestions {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The tree of the open file that the select dialog copies (the main window's).
    void setItemTree(QTreeWidget* tree) { itemTree_ = tree; }

    bool showMessage(const MessageRequest& request) override;
    bool askLogin(const LoginRequest& request) override;
    bool askAccount(const AccountRequest& request) override;
    bool askGroupName(const GroupRequest& request) override;
    bool askItem(const ItemRequest& request) override;
    std::optional<std::filesystem::path> askOpenFile(const FileRequest& request) override;
    std::optional<std::filesystem::path> askSaveFile(const FileRequest& request) override;
    std::optional<std::filesystem::path> askFolder(const FolderRequest& request) override;
    HintAnswer askHint() override;
    bool askSelectItem(const autocomplete::SelectItemRequest& request) override;
    std::optional<std::size_t> askChoice(const ChoiceRequest& request) override;
    void runWithProgress(const ProgressRequest& request) override;

    // "VRX Files (*.vrx) |*.vrx||" -> "VRX Files (*.vrx)"; pairs separated by '|'.
    static QString qtFilter(const std::string& legacy);

private:
    QWidget* parentWidget() const;
    QPointer<QWidget> owner_;
    QPointer<QTreeWidget> itemTree_;
};

} // namespace vrx::app
