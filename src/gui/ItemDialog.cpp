/*
 * Builds the item editor from an ItemRequest: every field starts from request.initial, and each
 * optional button is enabled only when the request supplies its callback. request_ is a reference,
 * so the request must outlive the dialog. Generate writes one result into both password fields,
 * Edit swaps the read-only sequence for what its callback returns, and OK closes the dialog only
 * when the accept callback approves fields(); otherwise everything typed stays in place.
 */
#include "gui/ItemDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::store {

namespace {
// Reads the std::string as UTF-8, the same form toStdString() gives back in fields().
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

ItemDialog::ItemDialog(const app::ItemRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName("itemDialog");
    setWindowTitle(request.modify ? "Modify Password Item" : "Add New Password Item");
    const auto& init = request.initial;

    title_ = new QLineEdit(qs(init.title), this);
    title_->setObjectName("titleField");
    userName_ = new QLineEdit(qs(init.userName), this);
    userName_->setObjectName("userNameField");
    password_ = new QLineEdit(qs(init.password), this);
    password_->setObjectName("passwordField");
    password_->setEchoMode(QLineEdit::Password);
    retype_ = new QLineEdit(qs(init.retypedPassword), this);
    retype_->setObjectName("retypeField");
    retype_->setEchoMode(QLineEdit::Password);
    for (auto* f : {password_, retype_})
        f->setStyleSheet("lineedit-password-character: 42;");
    comments_ = new QPlainTextEdit(qs(init.comments), this);
    comments_->setObjectName("commentsField");
    comments_->setTabChangesFocus(true);
    comments_->setMinimumHeight(70);
    sequence_ = new QLineEdit(qs(init.autoFill), this);
    sequence_->setObjectName("sequenceField");
    sequence_->setReadOnly(true);
    sequence_->setCursorPosition(0); // a long sequence shows its start

    showPassword_ = new QPushButton("Show Password", this);
    showPassword_->setObjectName("showPasswordButton");
    // Non-auto-default side buttons leave Enter in any field to the OK button, which is made the
    // default below.
    showPassword_->setAutoDefault(false);
    auto* generate = new QPushButton("Generate Random Password", this);
    generate->setObjectName("generateButton");
    generate->setAutoDefault(false);
    // An empty std::function converts to false, so a request without a generator leaves the button
    // greyed out.
    generate->setEnabled(static_cast<bool>(request.generatePassword));
    auto* edit = new QPushButton("Edit", this);
    edit->setObjectName("editSequenceButton");
    edit->setAutoDefault(false);
    edit->setEnabled(static_cast<bool>(request.editSequence));

    auto* form = new QFormLayout;
    form->addRow("Item &Title:", title_);
    form->addRow("&User Name:", userName_);
    form->addRow("&Password:", password_);
    form->addRow("&Retype Password:", retype_);
    auto* passwordButtons = new QHBoxLayout;
    passwordButtons->addWidget(showPassword_);
    passwordButtons->addWidget(generate);
    passwordButtons->addStretch(1);
    // An empty label puts the two buttons in the field column, under the password fields.
    form->addRow(QString(), passwordButtons);
    form->addRow("Item &Comments:", comments_);
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(sequence_, 1);
    sequenceRow->addWidget(edit);
    form->addRow("Auto Complete Sequence", sequenceRow);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    help->setEnabled(static_cast<bool>(request.help));
    connect(buttons, &QDialogButtonBox::accepted, this, &ItemDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ItemDialog::reject);
    // Calls help unchecked; the only way in is the button, which stays disabled when help is
    // empty.
    connect(help, &QPushButton::clicked, this, [this] { request_.help(); });
    connect(showPassword_, &QPushButton::clicked, this, &ItemDialog::toggleShowPassword);
    connect(generate, &QPushButton::clicked, this, &ItemDialog::generatePassword);
    connect(edit, &QPushButton::clicked, this, &ItemDialog::editSequence);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(440);

    // Chains neighbours pairwise, so the nine widgets need eight setTabOrder calls, and the
    // read-only sequence field is still reached by Tab.
    QWidget* order[] = {title_,   userName_, password_, retype_, showPassword_,
                        generate, comments_, sequence_, edit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    title_->setFocus();
}

// Designated initializers must follow ItemFields' declaration order, which is why retypedPassword
// comes last here even though its field sits second on screen.
app::ItemFields ItemDialog::fields() const {
    return {.title = title_->text().toStdString(),
            .userName = userName_->text().toStdString(),
            .password = password_->text().toStdString(),
            .autoFill = sequence_->text().toStdString(),
            .comments = comments_->toPlainText().toStdString(),
            .retypedPassword = retype_->text().toStdString()};
}

// Only password_ is read, and both fields are switched together, so they never disagree; the
// button text names the next action.
void ItemDialog::toggleShowPassword() {
    const bool masked = password_->echoMode() == QLineEdit::Password;
    for (auto* f : {password_, retype_})
        f->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    showPassword_->setText(masked ? "Hide Password" : "Show Password");
}

// Also guarded here because the method is public and can be called with the button disabled. An
// empty optional leaves both fields untouched; a value fills both, so retype always matches.
void ItemDialog::generatePassword() {
    if (!request_.generatePassword)
        return;
    if (auto p = request_.generatePassword()) {
        password_->setText(qs(*p));
        retype_->setText(qs(*p));
    }
}

// The callback gets the current sequence to start from; the cursor is reset so a long result shows
// its start, as in the constructor.
void ItemDialog::editSequence() {
    if (!request_.editSequence)
        return;
    if (auto s = request_.editSequence(sequence_->text().toStdString())) {
        sequence_->setText(qs(*s));
        sequence_->setCursorPosition(0);
    }
}

// With no accept callback, OK never closes the dialog and only Cancel leaves; a refusal changes no
// field.
void ItemDialog::accept() {
    if (request_.accept && request_.accept(fields()))
        QDialog::accept();
}

} // namespace vrx::store
