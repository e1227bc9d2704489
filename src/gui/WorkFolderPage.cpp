/*
 * Builds the "Work Folder" page: two path fields filled from Settings, a Browse button for each
 * and an Apply button. Browse asks chooseFolder_ for a folder, writes it into its field and
 * enables Apply; Apply writes both fields back to Settings and disables itself only when both were
 * stored.
 */
#include "gui/WorkFolderPage.h"

#include "gui/CFolderDialog.h"

#include "gui/OptionPageButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vrx::app {

WorkFolderPage::WorkFolderPage(Settings& settings, FolderChooser chooseFolder, QWidget* parent)
    : QWidget(parent), settings_(settings), chooseFolder_(std::move(chooseFolder)) {
    // Without an injected chooser the page runs a modal CFolderDialog parented to itself; any
    // result other than Ok counts as cancel.
    if (!chooseFolder_) {
        chooseFolder_ = [this](const std::string& title) -> std::optional<std::filesystem::path> {
            CFolderDialog dialog(QString::fromStdString(title), QString(), this);
            if (dialog.exec() != CFolderDialog::Result::Ok)
                return std::nullopt;
            return std::filesystem::path(dialog.folderPath().toStdString());
        };
    }

    auto* passwordLabel = new QLabel("Default password file directory:", this);
    passwordDir_ = new QLineEdit(QString::fromStdString(settings_.passwordPath()), this);
    passwordDir_->setObjectName("1007");
    auto* browsePassword = makeOptionPageButton(this, "Browse", 1070);
    auto* backupLabel = new QLabel("Default backup file directory:", this);
    backupDir_ = new QLineEdit(QString::fromStdString(settings_.backupPath()), this);
    backupDir_->setObjectName("1008");
    auto* browseBackup = makeOptionPageButton(this, "Browse", 1048);
    apply_ = makeOptionPageButton(this, "Apply", 1064);
    // Apply starts disabled because both fields still show the stored values.
    apply_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(passwordLabel, 0, 0, 1, 2);
    grid->addWidget(passwordDir_, 1, 0);
    grid->addWidget(browsePassword, 1, 1);
    grid->addWidget(backupLabel, 2, 0, 1, 2);
    grid->addWidget(backupDir_, 3, 0);
    grid->addWidget(browseBackup, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(apply_, 5, 1);

    connect(browsePassword, &QPushButton::clicked, this,
            [this] { browse(passwordDir_, kPasswordTitle); });
    connect(browseBackup, &QPushButton::clicked, this,
            [this] { browse(backupDir_, kBackupTitle); });
    connect(apply_, &QPushButton::clicked, this, &WorkFolderPage::apply);
}

void WorkFolderPage::browse(QLineEdit* field, const char* title) {
    const auto chosen = chooseFolder_(title);
    // On cancel the field and the Apply button stay as they were.
    if (!chosen)
        return;
    field->setText(QString::fromStdString(chosen->string()));
    apply_->setEnabled(true);
}

void WorkFolderPage::apply() {
    bool stored = settings_.setPasswordPath(passwordDir_->text().toStdString());
    // setBackupPath is evaluated before the &&, so it runs even when the password path failed; if
    // either fails Apply stays enabled for another try.
    stored = settings_.setBackupPath(backupDir_->text().toStdString()) && stored;
    if (stored)
        apply_->setEnabled(false);
}

} // namespace vrx::app
