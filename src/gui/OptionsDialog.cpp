/*
 * Builds the "Setting Options" dialog: three pages in a tab control, Previous and Next buttons
 * that step through the tabs in a cycle, and a Close button that accepts the dialog. The buttons
 * and the tab control carry numeric object names so tests can find them. Each page gets references
 * to the dialog's own Settings object, and the System page also gets the platform autostart
 * object. Page changes all go through showPage.
 */
#include "gui/OptionsDialog.h"

#include "gui/ShellPlatform.h"
#include "gui/SystemPage.h"
#include "gui/UserListPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vrx::app {

namespace {

// setDefault(false) as well as setAutoDefault(false), so no button on the dialog takes the Enter
// key.
QPushButton* makeButton(QWidget* owner, const char* text, int id) {
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QString::number(id));
    // No default button: Enter is ignored on the pages.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

OptionsDialog::OptionsDialog(const AppPaths& paths, UserListControl& userList,
                             FolderChooser chooseFolder, QWidget* parent,
                             std::filesystem::path executable)
    : QDialog(parent), settings_(paths), autostart_(ShellPlatform::current().makeAutostart(paths)) {
    setWindowTitle("Setting Options");

    // Object names are numeric control ids, for example "1012" for Previous.
    auto* previous = makeButton(this, "Previous", 1012);
    auto* next = makeButton(this, "Next", 1048);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("1063");
    auto* close = makeButton(this, "Close", 1);

    // The executable path goes to the System page along with the autostart object.
    tabs_->addTab(new SystemPage(settings_, *autostart_, std::move(executable)), "System");
    tabs_->addTab(new WorkFolderPage(settings_, std::move(chooseFolder)), "Work Folder");
    tabs_->addTab(new UserListPage(settings_, userList), "User List");
    // The dialog always opens on the System page.
    tabs_->setCurrentIndex(kSystem);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(previous);
    top->addWidget(next);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    resize(420, 300);

    connect(previous, &QPushButton::clicked, this, &OptionsDialog::previousPage);
    connect(next, &QPushButton::clicked, this, &OptionsDialog::nextPage);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

int OptionsDialog::currentPage() const {
    return tabs_->currentIndex();
}

void OptionsDialog::showPage(int index) {
    tabs_->setCurrentIndex(index);
}

// Adding n before subtracting keeps the value non-negative: on page 0 of 3, (0 + 3 - 1) % 3 = 2,
// the last page.
void OptionsDialog::previousPage() {
    const int n = tabs_->count();
    showPage((currentPage() + n - 1) % n);
}

// Wraps around: from page 2 of 3, (2 + 1) % 3 = 0.
void OptionsDialog::nextPage() {
    showPage((currentPage() + 1) % tabs_->count());
}

} // namespace vrx::app
