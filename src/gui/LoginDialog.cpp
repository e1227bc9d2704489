/*
 * Asks for the access password of request.userName in a dialog kept above other windows. OK passes
 * the typed text to request.accept; the dialog closes only on true, and otherwise clears the field
 * and refocuses it for another try. The Hint button is live only when a hint callback exists and
 * returns focus to the password after it runs.
 */
#include "gui/LoginDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::accounts {

LoginDialog::LoginDialog(const app::LoginRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), request_(request) {
    setObjectName("loginDialog");
    setWindowTitle("Vaultrix");

    auto* layout = new QVBoxLayout(this);
    auto* welcome = new QLabel("Welcome,", this);
    auto* name = new QLabel(QString::fromStdString(request.userName), this);
    name->setObjectName("userNameLabel");
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    // Selectable but not editable, so the name can be copied.
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* prompt = new QLabel("please input your access password:", this);
    password_ = new QLineEdit(this);
    password_->setObjectName("passwordField");
    password_->setEchoMode(QLineEdit::Password);
    password_->setAlignment(Qt::AlignCenter);
    prompt->setBuddy(password_);
    layout->addWidget(welcome);
    layout->addWidget(name);
    layout->addSpacing(6);
    layout->addWidget(prompt);
    layout->addWidget(password_);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    auto* hint = buttons->addButton(" Hint", QDialogButtonBox::HelpRole);
    hint->setObjectName("hintButton");
    hint->setAutoDefault(false);
    hint->setEnabled(static_cast<bool>(request.hint));
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LoginDialog::reject);
    // Focus goes back so the user can type straight after reading the hint.
    connect(hint, &QPushButton::clicked, this, [this] {
        request_.hint();
        password_->setFocus();
    });
    layout->addWidget(buttons);

    setMinimumWidth(340);
    password_->clear();
    password_->setFocus();
}

// A missing accept callback counts as a refusal, so OK then only clears the field.
void LoginDialog::accept() {
    if (request_.accept && request_.accept(password_->text().toStdString())) {
        QDialog::accept();
        return;
    }
    password_->clear();
    password_->setFocus();
}

} // namespace vrx::accounts
