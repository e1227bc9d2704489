#pragma once

#include "session/ModalQuestions.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vrx::store {

// The item editor: "Add New Password Item" or "Modify Password Item". Title, user name, the
// password twice (masked until "Show Password"), comments over several lines and the
// read-only auto-complete sequence, which "Edit" replaces. "Generate Random Password" puts a
// generated password into both password fields. OK hands the fields to the request's check;
// a refusal keeps the editor open with everything typed.
class ItemDialog : public QDialog {
    Q_OBJECT
public:
    ItemDialog(const app::ItemRequest& request, QWidget* parent = nullptr);

    app::ItemFields fields() const;
    QLineEdit* titleField() const { return title_; }
    QLineEdit* userNameField() const { return userName_; }
    QLineEdit* passwordField() const { return password_; }
    QLineEdit* retypeField() const { return retype_; }
    QPlainTextEdit* commentsField() const { return comments_; }
    QLineEdit* sequenceField() const { return sequence_; }
    QPushButton* showPasswordButton() const { return showPassword_; }

    void toggleShowPassword();
    void generatePassword();
    void editSequence();
    void accept() override;

private:
    const app::ItemRequest& request_;
    QLineEdit* title_;
    QLineEdit* userName_;
    QLineEdit* password_;
    QLineEdit* retype_;
    QPlainTextEdit* comments_;
    QLineEdit* sequence_;
    QPushButton* showPassword_;
};

} // namespace vrx::store
