// The desktop application's entry: options, the single running copy, the main window.
#include "BuildInfo.h"
#include "common/AppPaths.h"
#include "common/ProcessHygiene.h"
#include "gui/DesktopNotice.h"
#include "gui/Icons.h"
#include "gui/MainWindow.h"
#include "gui/QtModalQuestions.h"
#include "session/DesktopSession.h"
#include "session/HelpFiles.h"
#include "session/SingleInstance.h"

#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Writes the usage text to the given stream: stdout for --help, stderr after an unknown option.
void printHelp(std::ostream& out) {
    out << "Usage: vaultrix [--home DIR]\n\n"
        << vrx::kProductName << " keeps your passwords in password files (.vrx).\n\n"
        << "Options:\n"
        << "  --home DIR   keep settings, data, the user list and the Workspace in DIR\n"
        << "               (also: the VRX_HOME environment variable)\n"
        << "  --help       show this help\n"
        << "  --version    show the version\n";
    // The help folder is looked up from the executable's own directory; an empty path means none
    // was found.
    const auto help = vrx::app::findHelpDirectory(vrx::currentExecutablePath().parent_path());
    out << "\nHelp pages: " << (help.empty() ? "not found" : help.string()) << "\n";
}

} // namespace

int main(int argc, char** argv) {
    vrx::forbidCoreDumps();
    std::string home;
    // The first --help, -h or --version ends the program with 0 before any later argument is
    // checked.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp(std::cout);
            return 0;
        }
        if (arg == "--version") {
            std::cout << vrx::kProductName << " " << vrx::kProductVersion << " (" << vrx::kBuildId
                      << ")\n";
            return 0;
        }
        // A bare "--home" with nothing after it falls to the last branch and is rejected with exit
        // code 2.
        if (arg == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if (arg.rfind("--home=", 0) == 0) {
            // substr(7) drops the seven characters of "--home=", so "--home=/data" gives "/data".
            home = arg.substr(7);
        } else if (arg.rfind("-", 0) == 0 && arg != "-platform" && arg != "-style") {
            std::cerr << "vaultrix: unknown option " << arg << "\n";
            printHelp(std::cerr);
            return 2;
        }
    }

    // Under XWayland the X11 platform, so that the hot keys and typing reach X11 windows
    // (a platform the user chose stays).
    const auto desktop = vrx::app::currentDesktopSession();
    const auto platform = vrx::app::preferredQtPlatform(desktop);
    // This must run before QApplication is constructed, since it reads QT_QPA_PLATFORM.
    if (!platform.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform.c_str());

    QApplication app(argc, argv);
    QApplication::setApplicationName(vrx::kProductName);
    QApplication::setApplicationVersion(vrx::kProductVersion);
    QApplication::setDesktopFileName("vaultrix");
    QApplication::setWindowIcon(vrx::app::Icons::icon(vrx::app::Icons::Kind::App));
    // Hiding into the tray must not end the program; closing the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto paths = vrx::AppPaths::resolve(vrx::currentExecutablePath(), home);
    vrx::app::QtModalQuestions questions;

    // A second copy fails acquire(), tells the user through the modal questions and exits with 1
    // before any window exists.
    vrx::app::SingleInstance instance(paths.workspaceParent, vrx::app::MainWindow::kAppName);
    if (!instance.acquire()) {
        questions.tell("Vaultrix is running! ", vrx::app::MainWindow::kAppName);
        return 1;
    }

    vrx::app::MainWindow window(paths, questions);
    // The questions object gets its owner and item tree only now, since the window is built with
    // it.
    questions.setOwner(&window);
    questions.setItemTree(window.tree());
    // With quitOnLastWindowClosed off, the main window's finished signal is what ends the event
    // loop.
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    window.initialise();
    window.show();
    vrx::app::announceAutoFillNotice(vrx::app::autoFillNotice(desktop), &window, window.helpMenu());
    // Start-up timing (bench/app.cmake): end as soon as the window has been shown.
    if (qEnvironmentVariableIsSet("VRX_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
