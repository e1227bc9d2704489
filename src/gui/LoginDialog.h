#pragma once

#include "session/ModalQuestions.h"

#include <QDialog>

class QLineEdit;

namespace vrx::accounts {

// The log-in dialog: "Welcome," with the user name, the masked access password and the
// buttons OK, Cancel and " Hint". It stays above other windows. OK hands the typed password
// to the request's check; a wrong one empties the field and keeps the dialog open.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const app::LoginRequest& request, QWidget* parent = nullptr);

    QLineEdit* passwordField() const { return password_; }

    void accept() override;

private:
    const app::LoginRequest& request_;
    QLineEdit* password_;
};

} // namespace vrx::accounts
