/*
 * Paints the program's icons in code rather than loading images. drawGlyph paints each Kind on a
 * 16-unit grid, render scales that grid into a transparent square pixmap, and icon() caches one
 * QIcon per Kind holding several pixmap sizes. Colours come from fixed constants and from the
 * application palette read at render time. A cached icon therefore keeps the palette colours it
 * was first drawn with.
 */
#include "gui/Icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace vrx::app::Icons {

namespace {

// These colours stay the same whatever the palette, unlike ink().
const QColor kAccent(0x2e, 0x6f, 0xb7); // the product's blue
const QColor kGold(0xd8, 0xa3, 0x1a);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kGreen(0x2e, 0x8b, 0x57);

// The palette is read on every call, so glyphs take the palette in force when they are drawn.
QColor ink() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// All shapes are drawn on a 16 by 16 grid and scaled.
void drawShield(QPainter& p) {
    // The outline runs from the top point down the right side to a tip at (8, 15.2) and back up
    // the left, mirrored about x = 8 (8 ± 6.5).
    QPainterPath shield;
    shield.moveTo(8, 0.8);
    shield.lineTo(14.5, 3);
    shield.cubicTo(14.5, 9.5, 11.5, 13.5, 8, 15.2);
    shield.cubicTo(4.5, 13.5, 1.5, 9.5, 1.5, 3);
    shield.closeSubpath();
    p.setPen(QPen(kAccent.darker(130), 0.8));
    p.setBrush(kAccent);
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 6.5), 2, 2);
    QPainterPath slot;
    slot.moveTo(7, 7.5);
    slot.lineTo(9, 7.5);
    slot.lineTo(9.6, 11.5);
    slot.lineTo(6.4, 11.5);
    slot.closeSubpath();
    p.drawPath(slot);
}

// dx and dy shift the whole outline, which lets Root stack two folders.
void drawFolder(QPainter& p, const QColor& c, double dx = 0, double dy = 0) {
    QPainterPath f;
    f.moveTo(1 + dx, 3 + dy);
    f.lineTo(6 + dx, 3 + dy);
    f.lineTo(7.5 + dx, 4.5 + dy);
    f.lineTo(15 + dx, 4.5 + dy);
    f.lineTo(15 + dx, 13.5 + dy);
    f.lineTo(1 + dx, 13.5 + dy);
    f.closeSubpath();
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawPath(f);
}

void drawKey(QPainter& p) {
    p.setPen(QPen(kGold.darker(150), 0.8));
    p.setBrush(kGold);
    p.drawEllipse(QPointF(4.5, 8), 3.2, 3.2);
    // The shaft starts at x 7.3, inside the ring's edge at 4.5 + 3.2 = 7.7, so the two join. The
    // two rectangles below it are the bit.
    p.drawRect(QRectF(7.3, 7, 7.5, 2));
    p.drawRect(QRectF(11.5, 9, 1.5, 2.5));
    p.drawRect(QRectF(13.3, 9, 1.5, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(3.8, 8), 1, 1);
}

void drawGlyph(QPainter& p, Kind kind) {
    const QColor c = ink();
    // This shared round pen is used only by Minimize and Close; every other kind sets its own.
    QPen pen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case Kind::App:
        drawShield(p);
        break;
    case Kind::Root:
        // The lighter folder is drawn first, 1.5 units up, so the folder drawn 1 unit down covers
        // all but its top edge.
        drawFolder(p, kAccent.lighter(150), 0, -1.5);
        drawFolder(p, kAccent, 0, 1);
        break;
    case Kind::Group:
        drawFolder(p, kGold.lighter(120));
        break;
    case Kind::Item:
        drawKey(p);
        break;
    case Kind::AddUser:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(6, 5), 2.8, 2.8);
        // Qt angles are in sixteenths of a degree, so 180 * 16 is the upper half of the circle
        // centred at (6, 14), forming the shoulders.
        p.drawChord(QRectF(1, 9, 10, 10), 0, 180 * 16);
        p.setPen(QPen(kGreen, 1.8));
        p.drawLine(QPointF(13, 3), QPointF(13, 9));
        p.drawLine(QPointF(10, 6), QPointF(16, 6));
        break;
    case Kind::Open:
        drawFolder(p, kGold.lighter(120));
        p.setPen(QPen(kGold.darker(140), 0.8));
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({{3, 7}, {16, 7}, {14, 13.5}, {1, 13.5}}));
        break;
    case Kind::Add:
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case Kind::Delete:
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Kind::Modify:
        p.setPen(QPen(c, 0.8));
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({{11, 2}, {14, 5}, {6, 13}, {3, 13}, {3, 10}}));
        break;
    case Kind::Generate:
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The five dots are laid out like the five on a die.
        for (auto pt :
             {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
            p.drawEllipse(pt, 1.2, 1.2);
        break;
    case Kind::Setting: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Eight teeth, one every 45 degrees, are drawn about the centre; save and restore undo
        // each translate and rotate.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45.0 * i);
            p.drawRect(QRectF(-1.3, -7.5, 2.6, 4));
            p.restore();
        }
        p.drawEllipse(QPointF(8, 8), 5, 5);
        // The hole is painted in the window background colour, not left transparent.
        p.setBrush(QGuiApplication::palette().color(QPalette::Window));
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    case Kind::Help: {
        p.setPen(QPen(kAccent, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
        QFont f = p.font();
        f.setBold(true);
        // The pixel size is in grid units, so the text scales with the shapes: at 32 pixels it
        // becomes 22.
        f.setPixelSize(11);
        p.setFont(f);
        // The rectangle is 16.5 units tall, moving the centred mark down by a quarter unit.
        p.drawText(QRectF(0, 0, 16, 16.5), Qt::AlignCenter, "?");
        break;
    }
    case Kind::Lock:
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        // The shackle is the upper half of an ellipse centred at y 6, with straight legs down to y
        // 7.5, just inside the body that starts at y 7.
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
        break;
    case Kind::Minimize:
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 11), QPointF(12.5, 11));
        break;
    case Kind::Close:
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Kind::Eye:
    case Kind::EyeOff: {
        QPainterPath eye;
        eye.moveTo(1, 8);
        eye.quadTo(8, 1, 15, 8);
        eye.quadTo(8, 15, 1, 8);
        p.setPen(QPen(c, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(eye);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
        // EyeOff reuses the eye and adds a diagonal stroke across it.
        if (kind == Kind::EyeOff) {
            p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
        }
        break;
    }
    case Kind::Backup:
        p.setPen(QPen(c, 1.2));
        p.setBrush(Qt::NoBrush);
        // An open-topped tray with an arrow pointing down into it.
        p.drawPolyline(QPolygonF({{2, 9}, {2, 14}, {14, 14}, {14, 9}}));
        p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
        p.drawPolyline(QPolygonF({{4.5, 7}, {8, 10.5}, {11.5, 7}}));
        break;
    case Kind::Search:
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
        // The handle starts just past the lens rim at 45 degrees: 6.5 + 4.3 × 0.707 ≈ 9.54.
        p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
        break;
    }
}

QPixmap render(Kind kind, int size) {
    QPixmap pm(size, size);
    // A new QPixmap's contents are undefined, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the grid onto the pixmap: at 32 pixels one unit is 2 pixels, so the shield tip at y
    // 15.2 lands at 30.4.
    p.scale(size / 16.0, size / 16.0);
    drawGlyph(p, kind);
    return pm;
}

} // namespace

QIcon icon(Kind kind) {
    // A function-local static keyed by the enum's integer value. It is filled the first time each
    // kind is asked for and kept until exit.
    static QHash<int, QIcon> cache;
    auto it = cache.find(int(kind));
    if (it != cache.end())
        return *it;
    QIcon ic;
    // Controls draw them at 16 pixels (32 on high-density screens); the application icon
    // also goes to the window manager and the task bar.
    if (kind == Kind::App)
        for (int size : {16, 32, 64, 128})
            ic.addPixmap(render(kind, size));
    else
        for (int size : {16, 32})
            ic.addPixmap(render(kind, size));
    cache.insert(int(kind), ic);
    return ic;
}

} // namespace vrx::app::Icons
