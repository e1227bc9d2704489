/*
 * Builds one account form in create or update mode from the request, and on confirm hands the
 * typed fields to the request's check. The dialog closes only when that check agrees. The mode
 * picks the title, the confirm label, whether the user name can be edited, whether the encryption
 * box exists and where focus starts. fields() reads the widgets at the time of the call, so it
 * always reflects what is typed.
 */
#include "gui/AccountDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::accounts {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

AccountDialog::AccountDialog(const app::AccountRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName("accountDialog");
    setWindowTitle(request.update ? "Please Input New Password" : "Add New User");

    // The initial user name and hint come from the request, so update mode shows the existing name
    // and hint.
    userName_ = new QLineEdit(qs(request.initial.userName), this);
    userName_->setObjectName("userNameField");
    userName_->setReadOnly(request.update);
    password_ = new QLineEdit(this);
    password_->setObjectName("passwordField");
    password_->setEchoMode(QLineEdit::Password);
    retype_ = new QLineEdit(this);
    retype_->setObjectName("retypeField");
    retype_->setEchoMode(QLineEdit::Password);
    hint_ = new QLineEdit(qs(request.initial.hint), this);
    hint_->setObjectName("hintField");

    auto* form = new QFormLayout;
    form->addRow("&User Name:", userName_);
    form->addRow("&Password:", password_);
    form->addRow("&Retype Password:", retype_);
    form->addRow("Password &Hint:", hint_);

    auto* buttons = new QDialogButtonBox(this);
    confirm_ =
        buttons->addButton(request.update ? "Update" : "Create", QDialogButtonBox::AcceptRole);
    confirm_->setObjectName("confirmButton");
    // As the default button it is pressed by Enter in any field, which runs accept() below.
    confirm_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    // This goes to the overriding accept(), so the button box cannot close the dialog without the
    // check.
    connect(buttons, &QDialogButtonBox::accepted, this, &AccountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AccountDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (!request.update) {
        seal_ = new QCheckBox("&Encrypt the file with the access password", this);
        seal_->setObjectName("sealBox");
        seal_->setChecked(true);
        auto* why = new QLabel("Older versions of the format cannot open an encrypted file.", this);
        why->setObjectName("sealExplanation");
        why->setWordWrap(true);
        layout->addWidget(seal_);
        layout->addWidget(why);
    }
    layout->addWidget(buttons);
    setMinimumWidth(380);

    if (request.update) {
        setTabOrder(password_, retype_);
        setTabOrder(retype_, hint_);
        // Focus skips the read-only name, so typing starts in the password.
        password_->setFocus();
    } else {
        userName_->setFocus();
    }
}

app::AccountFields AccountDialog::fields() const {
    return {userName_->text().toStdString(), password_->text().toStdString(),
            retype_->text().toStdString(), hint_->text().toStdString(),
            seal_ != nullptr && seal_->isChecked()};
}

void AccountDialog::accept() {
    // Without a check function, or when the check returns false, the dialog stays open with
    // everything as typed.
    if (request_.accept && request_.accept(fields()))
        QDialog::accept();
}

} // namespace vrx::accounts
