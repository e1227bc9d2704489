#include "gui/CSelectItemDlg.h"

#include "gui/PasswordTree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace vrx::autocomplete {

namespace PasswordTree = gui::PasswordTree;

CSelectItemDlg::CSelectItemDlg(SelectItemRequest request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)), tree_(new QTreeWidget(this)),
      sequence_(new QLineEdit(this)),
      autoComplete_(new QPushButton(QStringLiteral("Auto Complete"), this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Select a Password Item"));
    setObjectName(QStringLiteral("CSelectItemDlg"));
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->viewport()->installEventFilter(this);
    sequence_->setAlignment(Qt::AlignCenter);
    sequence_->setObjectName(QStringLiteral("sequence"));
    autoComplete_->setDefault(true);
    connect(autoComplete_, &QPushButton::clicked, this, &CSelectItemDlg::accept);
    connect(exit_, &QPushButton::clicked, this, &CSelectItemDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(autoComplete_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Auto Complete Sequence:"), this));
    layout->addWidget(sequence_);
    layout->addLayout(buttons);
    resize(300, 420);

    fillTree();
    // It comes up over the window the user was working in.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void CSelectItemDlg::fillTree() {
    PasswordTree::fill(tree_, request_.workspace);
}

void CSelectItemDlg::treeClick(const QPoint& pos) {
    sequence_->clear();
    QTreeWidgetItem* node = tree_->itemAt(pos);
    tree_->setCurrentItem(node);
    if (node == nullptr || !PasswordTree::hitRect(tree_, node).contains(pos))
        return;
    if (!PasswordTree::isItem(node))
        return;
    const std::string title = node->text(0).toStdString();
    const auto file = PasswordTree::nodePath(request_.workspace, node);
    if (request_.load)
        sequence_->setText(QString::fromStdString(request_.load(file, title)));
}

void CSelectItemDlg::accept() {
    if (request_.accept && !request_.accept(sequence_->text().toStdString()))
        return;
    QDialog::accept();
}

bool CSelectItemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton)
            treeClick(me->position().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vrx::autocomplete
