/*
 * A dialog asking for a group name, prefilled from the request, whose OK label depends on the
 * request's rename flag. Accepting goes through request_.accept. The dialog closes only when that
 * callback exists and returns true; otherwise the name is selected again for another try.
 */
#include "gui/GroupDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::store {

GroupDialog::GroupDialog(const app::GroupRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName("groupDialog");
    setWindowTitle("Group");
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel("Please Input Group &Name:", this);
    name_ = new QLineEdit(QString::fromStdString(request.name), this);
    name_->setObjectName("nameField");
    // The buddy lets the &N mnemonic in the prompt move focus to the name field.
    prompt->setBuddy(name_);
    layout->addWidget(prompt);
    layout->addWidget(name_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(request.rename ? "Edit" : "Ok", QDialogButtonBox::AcceptRole);
    ok_->setObjectName("okButton");
    ok_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &GroupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GroupDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    name_->setFocus();
    name_->selectAll();
}

void GroupDialog::accept() {
    // A request without an accept callback refuses every name, so only Cancel can close the
    // dialog.
    if (request_.accept && request_.accept(name_->text().toStdString())) {
        QDialog::accept();
        return;
    }
    name_->setFocus();
    name_->selectAll();
}

} // namespace vrx::store
