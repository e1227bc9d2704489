#pragma once

#include <QPushButton>
#include <QString>

namespace vrx::app {

// A button of an options page, named by its control id so tests find it. Not a default
// button: Enter in a page's field must not press it.
inline QPushButton* makeOptionPageButton(QWidget* page, const char* text, int id) {
    auto* b = new QPushButton(text, page);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

} // namespace vrx::app
