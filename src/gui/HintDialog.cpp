/*
 * Builds the tray hint dialog: a message, a drawn picture of a notification area with the
 * program's icon circled, a don't-show-again box and a Close button. answer_ starts as Dismissed
 * and only the Close button changes it, picking Close or CloseDontShowAgain from the checkbox
 * before accepting. Leaving by Escape or the window frame therefore keeps Dismissed.
 */
#include "gui/HintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::app {

namespace {

// A notification area beside a clock with the program's icon circled.
QPixmap trayPicture(const QIcon& appIcon) {
    // Three 16-pixel squares at x 20, 50 and 80 stand for other tray icons, the app icon sits at x
    // 122, and the clock text fills x 170 to 234.
    QPixmap pm(240, 48);
    pm.fill(QColor(0x2b, 0x3a, 0x4a));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0x8a, 0x9b, 0xad);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(20 + i * 30, 16, 16, 16), grey);
    appIcon.paint(&p, QRect(122, 12, 24, 24));
    p.setPen(QPen(QColor(0xe0, 0x30, 0x30), 3));
    // The ring's centre (114 + 20, 4 + 20) = (134, 24) matches the icon's (122 + 12, 12 + 12),
    // leaving an 8-pixel gap all round.
    p.drawEllipse(QRect(114, 4, 40, 40));
    p.setPen(Qt::white);
    p.drawText(QRect(170, 0, 64, 48), Qt::AlignCenter, QStringLiteral("12:00"));
    return pm;
}

} // namespace

HintDialog::HintDialog(QWidget* parent)
    : QDialog(parent),
      dontShow_(new QCheckBox(QStringLiteral("Don't show me this message again."), this)) {
    setWindowTitle(QStringLiteral("Hint:"));
    auto* text = new QLabel(
        QStringLiteral("The program will continue to run in the taskbar(near the clock)"), this);
    text->setWordWrap(true);
    auto* picture = new QLabel(this);
    // When the dialog has no icon of its own, the application's icon is painted instead.
    QIcon icon = windowIcon();
    if (icon.isNull())
        icon = QApplication::windowIcon();
    picture->setPixmap(trayPicture(icon));
    picture->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] {
        answer_ = dontShow_->isChecked() ? Answer::CloseDontShowAgain : Answer::Close;
        accept();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dontShow_);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(picture);
    layout->addLayout(bottom);
}

} // namespace vrx::app
