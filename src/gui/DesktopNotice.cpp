/*
 * Shows an auto-fill notice in a non-modal information box, echoes it to standard error, and adds
 * a Help menu action that opens the same box again.
 */
#include "gui/DesktopNotice.h"

#include <QMenu>
#include <QMessageBox>
#include <iostream>

namespace vrx::app {

namespace {

constexpr const char* kTitle = "Auto-Fill on This Desktop";

void showNotice(const QString& text, QWidget* window) {
    auto* box = new QMessageBox(QMessageBox::Information, kTitle, text, QMessageBox::Ok, window);
    box->setObjectName("autoFillNotice");
    // Each box deletes itself on closing, so every menu choice builds a fresh one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace

void announceAutoFillNotice(const std::string& notice, QWidget* window, QMenu* helpMenu) {
    if (notice.empty())
        return;
    std::cerr << "vaultrix: " << notice << std::endl;
    const auto text = QString::fromStdString(notice);
    if (helpMenu != nullptr)
        helpMenu->addAction(kTitle, window, [text, window] { showNotice(text, window); });
    showNotice(text, window);
}

} // namespace vrx::app
