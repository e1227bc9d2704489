// Reference for the start-up benchmark: the least a Qt Widgets program does to show a
// window with a few controls, then it ends as vaultrix does with VRX_QUIT_WHEN_SHOWN.
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    auto* layout = new QHBoxLayout(&w);
    layout->addWidget(new QPushButton("&Open", &w));
    layout->addWidget(new QTreeWidget(&w));
    w.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
