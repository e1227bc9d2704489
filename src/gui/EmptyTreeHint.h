#pragma once

#include <QLabel>

class QTreeWidget;

namespace vrx::app {

// Guidance written across a tree while it has no nodes: on the first start the window is
// otherwise empty and gives no clue of what to do.
class EmptyTreeHint : public QLabel {
    Q_OBJECT
public:
    EmptyTreeHint(QTreeWidget* tree, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QTreeWidget* tree_;
};

} // namespace vrx::app
