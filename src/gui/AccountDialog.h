#pragma once

#include "session/ModalQuestions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vrx::accounts {

// The account dialog. Create mode ("Add New User", "Create"): every field empty. Update mode
// ("Please Input New Password", "Update"): the user name is shown read-only. Create mode
// also has the box "Encrypt the file with the access password", ticked. The confirm
// button (or Enter) hands the fields to the request's check; a refusal keeps the dialog open
// with everything typed.
class AccountDialog : public QDialog {
    Q_OBJECT
public:
    AccountDialog(const app::AccountRequest& request, QWidget* parent = nullptr);

    app::AccountFields fields() const;
    QLineEdit* userNameField() const { return userName_; }
    QLineEdit* passwordField() const { return password_; }
    QLineEdit* retypeField() const { return retype_; }
    QLineEdit* hintField() const { return hint_; }
    QCheckBox* sealBox() const { return seal_; } // create mode only, else null
    QPushButton* confirmButton() const { return confirm_; }

    void accept() override;

private:
    const app::AccountRequest& request_;
    QLineEdit* userName_;
    QLineEdit* password_;
    QLineEdit* retype_;
    QLineEdit* hint_;
    QCheckBox* seal_ = nullptr;
    QPushButton* confirm_;
};

} // namespace vrx::accounts
