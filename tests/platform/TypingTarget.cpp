// A window with two text fields that records what it receives, for the typing tests:
//   vrx_typing_target TITLE OUTFILE
// After every change OUTFILE holds three lines: the first field, the second field, and
// "enter N" with the number of Enter presses. The file is replaced whole each time.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[1]));
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    int enters = 0;
    auto save = [&] {
        QSaveFile file(outPath);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(first->text().toUtf8() + "\n" + second->text().toUtf8() + "\nenter " +
                   QByteArray::number(enters) + "\n");
        file.commit();
    };
    QObject::connect(first, &QLineEdit::textChanged, save);
    QObject::connect(second, &QLineEdit::textChanged, save);
    auto onEnter = [&] {
        ++enters;
        save();
    };
    QObject::connect(first, &QLineEdit::returnPressed, onEnter);
    QObject::connect(second, &QLineEdit::returnPressed, onEnter);
    window.resize(400, 100);
    window.show();
    first->setFocus();
    save();
    return app.exec();
}
