#include "gui/QtModalQuestions.h"

#include "gui/AccountDialog.h"
#include "gui/CSelectItemDlg.h"
#include "gui/GroupDialog.h"
#include "gui/HintDialog.h"
#include "gui/ItemDialog.h"
#include "gui/LoginDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

namespace vrx::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A box over a dialog that stays on top (the select dialog) must stay on top too, or it
// opens behind that dialog and blocks it unseen.
void keepAboveParent(QWidget& dialog) {
    const QWidget* parent = dialog.parentWidget();
    if (parent != nullptr && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// The window manager elides a caption wider than its box ("Your Password Hint:" over a short
// hint read "You... int:"): a box is made wide enough for its caption and title-bar buttons.
void fitCaption(QMessageBox& box) {
    constexpr int kTitleBarExtras = 160; // icon, buttons and margins of a title bar
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString QtModalQuestions::qtFilter(const std::string& legacy) {
    // The legacy form alternates description and pattern, ending with "||".
    const QStringList parts = qs(legacy).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (desc.isEmpty())
            continue;
        filters << (desc.contains('(') ? desc : desc + " (" + pattern + ")");
    }
    return filters.join(";;");
}

bool QtModalQuestions::showMessage(const MessageRequest& request) {
    QMessageBox box(qtIcon(request.icon), qs(request.caption), qs(request.text),
                    request.buttons == MessageButtons::Ok ? QMessageBox::Ok
                                                          : QMessageBox::Ok | QMessageBox::Cancel,
                    parentWidget());
    if (!request.details.empty())
        box.setDetailedText(qs(request.details));
    const bool okOnly = request.buttons == MessageButtons::Ok;
    box.setDefaultButton(okOnly || !request.cancelIsDefault ? QMessageBox::Ok
                                                            : QMessageBox::Cancel);
    box.setEscapeButton(okOnly ? QMessageBox::Ok : QMessageBox::Cancel);
    keepAboveParent(box);
    fitCaption(box);
    return box.exec() == QMessageBox::Ok;
}

QWidget* QtModalQuestions::parentWidget() const {
    // A box asked from inside a dialog belongs to that dialog, so that it shows above it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return owner_;
}

bool QtModalQuestions::askLogin(const LoginRequest& request) {
    accounts::LoginDialog dlg(request, parentWidget());
    return dlg.exec() == QDialog::Accepted;
}

bool QtModalQuestions::askAccount(const AccountRequest& request) {
    accounts::AccountDialog dlg(request, parentWidget());
    return dlg.exec() == QDialog::Accepted;
}

bool QtModalQuestions::askGroupName(const GroupRequest& request) {
    store::GroupDialog dlg(request, parentWidget());
    return dlg.exec() == QDialog::Accepted;
}

bool QtModalQuestions::askItem(const ItemRequest& request) {
    store::ItemDialog dlg(request, parentWidget());
    return dlg.exec() == QDialog::Accepted;
}

std::optional<std::filesystem::path> QtModalQuestions::askOpenFile(const FileRequest& request) {
    QFileDialog dlg(parentWidget(), qs(request.caption),
                    QString::fromStdString(request.directory.string()), qtFilter(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(qs(request.defaultSuffix));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dlg.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtModalQuestions::askSaveFile(const FileRequest& request) {
    QFileDialog dlg(parentWidget(), qs(request.caption),
                    QString::fromStdString(request.directory.string()), qtFilter(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(qs(request.defaultSuffix));
    if (!request.proposedName.empty())
        dlg.selectFile(qs(request.proposedName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dlg.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtModalQuestions::askFolder(const FolderRequest& request) {
    const QString dir = QFileDialog::getExistingDirectory(
        parentWidget(), qs(request.title), QString::fromStdString(request.initial.string()),
        QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return std::nullopt;
    return std::filesystem::path(dir.toStdString());
}

HintAnswer QtModalQuestions::askHint() {
    HintDialog hint(parentWidget());
    hint.exec();
    switch (hint.answer()) {
    case HintDialog::Answer::Close:
        return HintAnswer::Close;
    case HintDialog::Answer::CloseDontShowAgain:
        return HintAnswer::CloseDontShowAgain;
    case HintDialog::Answer::Dismissed:
        break;
    }
    return HintAnswer::Dismissed;
}

bool QtModalQuestions::askSelectItem(const autocomplete::SelectItemRequest& request) {
    autocomplete::CSelectItemDlg dlg(request, parentWidget(), itemTree_.data());
    // To the front once its modal loop runs. Shown before exec() it would never become
    // modal: its warnings then belonged to the main window and opened behind it.
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.raise();
        dlg.activateWindow();
    });
    return dlg.exec() == QDialog::Accepted;
}

std::optional<std::size_t> QtModalQuestions::askChoice(const ChoiceRequest& request) {
    QStringList options;
    for (const auto& o : request.options)
        options << qs(o);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parentWidget(), qs(request.caption), qs(request.prompt), options,
                              static_cast<int>(request.selected), false, &ok);
    if (!ok)
        return std::nullopt;
    return static_cast<std::size_t>(options.indexOf(chosen));
}

void QtModalQuestions::runWithProgress(const ProgressRequest& request) {
    QProgressDialog dlg(qs(request.text), "Cancel", 0, 1000, parentWidget());
    dlg.setWindowTitle(qs(request.caption));
    dlg.setWindowModality(Qt::WindowModal);
    dlg.setMinimumDuration(500); // short work never shows it
    dlg.setAutoClose(false);
    dlg.setAutoReset(false);
    // One thread: the work lets the dialog paint and take the Cancel click at each report.
    request.work([&](std::uint64_t done, std::uint64_t total) {
        dlg.setValue(total == 0 ? 0 : static_cast<int>(done * 1000 / total));
        QApplication::processEvents();
        return !dlg.wasCanceled();
    });
}

} // namespace vrx::app
