/*
 * Puts a secret on the system clipboard, marked to keep it out of clipboard histories, and clears
 * it later only if the clipboard still holds it. putSecret stores a SHA-256 digest of the text and
 * starts a single-shot timer. The timer, the destructor or a direct call then run clearIfOurs,
 * which compares that digest with the digest of the clipboard's current text.
 */
#include "gui/ClipboardGuard.h"

#include "gui/SecretClipboard.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>

namespace vrx::app {

namespace {

QByteArray digestOf(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

ClipboardGuard::ClipboardGuard(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ClipboardGuard::clearIfOurs);
}

ClipboardGuard::~ClipboardGuard() {
    clearIfOurs();
}

void ClipboardGuard::putSecret(const QString& text, std::chrono::milliseconds keep) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no clipboard or an empty text nothing changes, and any earlier secret keeps its digest
    // and timer.
    if (clipboard == nullptr || text.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(text);
    markSecret(*data);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // A later putSecret overwrites the digest and restarts the timer, so only the latest secret is
    // cleared.
    digest_ = digestOf(text);
    timer_.start(keep);
}

void ClipboardGuard::clearIfOurs() {
    timer_.stop();
    if (digest_.isEmpty())
        return;
    const QByteArray ours = digest_;
    // The digest is forgotten before the clipboard checks, so a clipboard the user has since
    // replaced still ends the pending state.
    digest_.clear();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
    if (now != nullptr && now->hasText() && digestOf(now->text()) == ours)
        clipboard->clear(QClipboard::Clipboard);
}

} // namespace vrx::app
