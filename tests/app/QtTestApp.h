#pragma once

#include <QApplication>

namespace vrx::test {

// The one QApplication of a test program, made on first use.
inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "vrx-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace vrx::test
