/*
 * A standalone help window wrapping a QTextBrowser. Contents returns to the start page given at
 * construction, and Back and Forward drive the browser's history. Those two buttons start disabled
 * and then follow the browser's availability signals. Each source change retitles the window from
 * the page's document title.
 */
#include "gui/HelpViewer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vrx::app {

HelpViewer::HelpViewer(const QUrl& startPage, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)), startPage_(startPage) {
    setWindowTitle(tr("Vaultrix Help"));
    setObjectName(QStringLiteral("HelpViewer"));
    auto* contents = new QPushButton(tr("Contents"), this);
    auto* back = new QPushButton(tr("Back"), this);
    auto* forward = new QPushButton(tr("Forward"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showPage(startPage_); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // A page without a title falls back to the default title, so the window title is never empty.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Vaultrix Help") : title);
    });
    // Links out of the help folder (web addresses) belong to the desktop's browser.
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    // This is only the initial size; the launcher may shrink it to nine tenths of the screen's
    // free area.
    resize(720, 560);
}

void HelpViewer::showPage(const QUrl& page) {
    // The page is loaded as HTML whatever its file name.
    browser_->setSource(page, QTextDocument::HtmlResource);
}

QUrl HelpViewer::currentPage() const {
    return browser_->source();
}

} // namespace vrx::app
