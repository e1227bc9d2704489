/*
 * A label laid over a tree widget's viewport and shown only while the tree has no top-level items.
 * The constructor watches the viewport for resizes and the model for row insertions, removals and
 * resets. Each of these calls update, which fits the label to the viewport again and checks the
 * count.
 */
#include "gui/EmptyTreeHint.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTreeWidget>

namespace vrx::app {

EmptyTreeHint::EmptyTreeHint(QTreeWidget* tree, const QString& text)
    : QLabel(text, tree->viewport()), tree_(tree) {
    setObjectName(QStringLiteral("emptyTreeHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(16);
    setForegroundRole(QPalette::PlaceholderText);
    // Clicks pass through to the tree underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    tree->viewport()->installEventFilter(this);
    QAbstractItemModel* model = tree->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &EmptyTreeHint::update);
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyTreeHint::update);
    update();
}

void EmptyTreeHint::update() {
    setGeometry(tree_->viewport()->rect());
    setVisible(tree_->topLevelItemCount() == 0);
}

bool EmptyTreeHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::Resize)
        update();
    // The base result is returned, so the resize is not swallowed and the viewport still handles
    // it.
    return QLabel::eventFilter(watched, event);
}

} // namespace vrx::app
