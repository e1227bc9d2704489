#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace vrx::app {

// The program's own help window: a page browser with Contents, Back and Forward.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(const QUrl& startPage, QWidget* parent = nullptr);

    void showPage(const QUrl& page);
    QUrl currentPage() const;

private:
    QTextBrowser* browser_;
    QUrl startPage_;
};

} // namespace vrx::app
