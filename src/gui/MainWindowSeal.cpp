// The message bar over the panels that offers to encrypt a password file of the older form,
// and the conversion it starts. It stands in the window rather than in a dialog, so the file
// is usable at once; it stays until the file is encrypted or the offer is dismissed for it.
#include "gui/MainWindow.h"

#include "accounts/Login.h"
#include "accounts/UserRecord.h"
#include "crypto/SealKey.h"
#include "session/SealOffer.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vrx::app {

QWidget* MainWindow::buildSealBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName("sealBar");
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setStyleSheet("#sealBar { background: #fff4ce; }");
    auto* text = new QLabel("This password file is not protected by the access password: anyone "
                            "with a copy of it can read every item.",
                            bar);
    text->setWordWrap(true);
    auto* encrypt = new QPushButton("&Encrypt now", bar);
    encrypt->setObjectName("sealNowButton");
    auto* dismiss = new QPushButton("Not for this file", bar);
    dismiss->setObjectName("sealDismissButton");
    connect(encrypt, &QPushButton::clicked, this, [this] { sealOpenFile(); });
    connect(dismiss, &QPushButton::clicked, this, [this] { dismissSealOffer(); });
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(text, 1);
    layout->addWidget(encrypt);
    layout->addWidget(dismiss);
    bar->hide();
    sealBar_ = bar;
    return bar;
}

void MainWindow::updateSealOffer() {
    if (sealBar_ == nullptr)
        return;
    const bool offer =
        file_ != nullptr && file_->isOpen() &&
        SealOffer(paths_.settingsFile()).shouldOffer(file_->currentPath(), file_->isSealed());
    sealBar_->setVisible(offer);
}

void MainWindow::sealOpenFile() {
    if (file_ == nullptr || !file_->isOpen() || file_->isSealed() || workspace_ == nullptr)
        return;
    // The key comes from the password itself, which is not kept; so it is asked again.
    const auto user = currentUser();
    const auto dir = workspace_->root();
    std::unique_ptr<crypto::SealKey> key;
    const bool ok = runLogin(
        user,
        [&](const std::string& typed) {
            if (!accounts::CheckLogin(*cipher_, dir, user, typed, *book_))
                return false;
            key = crypto::SealKey::fresh(typed, crypto::calibratedKdfParams());
            return true;
        },
        [&] { return accounts::PasswordHintText(accounts::ReadUserRecord(*cipher_, dir)); });
    if (!ok || key == nullptr)
        return;
    file_->sealWith(std::move(key));
    // The previous file stays until the encrypted one has replaced it; a failed save is
    // reported and the next save writes the encrypted form.
    saveFile();
    updateSealOffer();
}

void MainWindow::dismissSealOffer() {
    if (file_ != nullptr && file_->isOpen())
        SealOffer(paths_.settingsFile()).dismiss(file_->currentPath());
    updateSealOffer();
}

} // namespace vrx::app
