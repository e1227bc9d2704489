/*
 * Builds the "User List" options page: a length spin box and two buttons laid out in a grid. Apply
 * writes the spin value into the settings and then into the live list through UserListControl;
 * Clear only forwards to that control and leaves the stored length alone.
 */
#include "gui/UserListPage.h"

#include "gui/OptionPageButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace vrx::app {

namespace {

// The number can only be changed with the arrows, as the read-only buddy field of an
// up-down control.
class ArrowsOnlySpinBox : public QSpinBox {
public:
    explicit ArrowsOnlySpinBox(QWidget* parent) : QSpinBox(parent) {
        lineEdit()->setReadOnly(true);
        lineEdit()->setObjectName("1072");
    }
};

} // namespace

UserListPage::UserListPage(Settings& settings, UserListControl& userList, QWidget* parent)
    : QWidget(parent), settings_(settings), userList_(userList) {
    auto* line1 = new QLabel("Clear the user list of the application ", this);
    auto* line2 = new QLabel("but the password file  won't be deleted.", this);
    auto* clear = makeOptionPageButton(this, "Clear User History List", 1034);
    auto* lengthLabel = new QLabel("Set the length of UserList ", this);
    length_ = new ArrowsOnlySpinBox(this);
    length_->setObjectName("1071");
    // The range is set before the value so that setValue clamps a stored length outside 1..10,
    // e.g. 15 shows as 10 and 0 as 1.
    length_->setRange(kMinLength, kMaxLength);
    length_->setValue(settings_.userLength()); // clamped into the range
    auto* apply = makeOptionPageButton(this, "Apply", 1064);

    auto* grid = new QGridLayout(this);
    grid->addWidget(line1, 0, 0, 1, 2);
    grid->addWidget(line2, 1, 0, 1, 2);
    grid->addWidget(clear, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(lengthLabel, 3, 0);
    grid->addWidget(length_, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(apply, 5, 1, Qt::AlignRight);

    connect(clear, &QPushButton::clicked, this, &UserListPage::clearHistory);
    connect(apply, &QPushButton::clicked, this, &UserListPage::apply);
}

// The setting and the live list get the same n; lowering it, e.g. from 10 to 3, drops the names
// beyond the third right away.
void UserListPage::apply() {
    const int n = length_->value();
    settings_.setUserLength(n);
    userList_.SetMaxHistoryItems(n);
}

void UserListPage::clearHistory() {
    userList_.ClearHistory();
}

} // namespace vrx::app
