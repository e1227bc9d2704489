/*
 * Drives CRandomPasswordDlg through its child widgets, found by object names that are either
 * numeric ids or plain words. It checks the captions and defaults in each mode, the sliders
 * mirrored by labels and progress bars, and the generated text in the read-only box 1020. It also
 * covers how the only-numbers tick locks the other ticks, the strength label, and where copy and
 * paste hand the text. Results are read straight after each click or setValue, with no event loop
 * running.
 */
#include "gui/CRandomPasswordDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using vrx::CRandomPasswordDlg;

// One QApplication serves the whole test run and is created on first use. argc and argv are static
// because QApplication keeps references to them for its lifetime.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_generator_dialog";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Looks up the child whose object name is the decimal id; a missing one is reported with its id.
template <typename W> W* control(QWidget& dlg, int id) {
    auto* w = dlg.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

class GeneratorDialog : public ::testing::Test {
protected:
    // The application must exist before any dialog is built.
    void SetUp() override { qtApp(); }
    static QString result(QWidget& dlg) {
        return control<QPlainTextEdit>(dlg, 1020)->toPlainText();
    }
};

TEST_F(GeneratorDialog, StartsWithCaptionDefaultsAndModeLabel) {
    CRandomPasswordDlg standalone(CRandomPasswordDlg::Mode::Standalone);
    EXPECT_EQ(standalone.windowTitle(), "Random Password Generator");
    // Before anything is generated, the output box shows the window caption.
    EXPECT_EQ(result(standalone), "Random Password Generator");
    EXPECT_TRUE(control<QPlainTextEdit>(standalone, 1020)->isReadOnly());
    EXPECT_EQ(control<QLabel>(standalone, 1040)->text(), "4");
    EXPECT_EQ(control<QLabel>(standalone, 1033)->text(), "1");
    EXPECT_EQ(control<QSlider>(standalone, 1029)->maximum(), 128);
    EXPECT_EQ(control<QSlider>(standalone, 1031)->maximum(), 20);
    for (int id : {1037, 1038, 1039})
        EXPECT_FALSE(control<QCheckBox>(standalone, id)->isChecked()) << id;
    EXPECT_EQ(control<QPushButton>(standalone, 1035)->text(), "Copy to Clipboard");
    EXPECT_TRUE(control<QSlider>(standalone, 1031)->isEnabled());

    CRandomPasswordDlg paste(CRandomPasswordDlg::Mode::Paste);
    EXPECT_EQ(control<QPushButton>(paste, 1035)->text(), "Paste to Password Field");
    // Paste mode takes a single password, so the count slider and label 1077 are disabled.
    EXPECT_FALSE(control<QSlider>(paste, 1031)->isEnabled());
    EXPECT_FALSE(control<QLabel>(paste, 1077)->isEnabled());
}

TEST_F(GeneratorDialog, SlidersDriveMirrorsAndOutput) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone);
    control<QSlider>(dlg, 1029)->setValue(128);
    control<QSlider>(dlg, 1031)->setValue(3);
    EXPECT_EQ(control<QProgressBar>(dlg, 1030)->value(), 128);
    EXPECT_EQ(control<QLabel>(dlg, 1040)->text(), "128");
    EXPECT_EQ(control<QProgressBar>(dlg, 1032)->value(), 3);
    EXPECT_EQ(control<QLabel>(dlg, 1033)->text(), "3");

    control<QPushButton>(dlg, 1028)->click();
    // With count 3 and the length slider at its top, the box holds three passwords.
    const auto lines = result(dlg).split('\n');
    // Three passwords, each followed by a line break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], "");
    // The slider's top value of 128 yields 127-character passwords.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].size(), 127);

    control<QPushButton>(dlg, 1034)->click();
    // Button 1034 empties the output box.
    EXPECT_EQ(result(dlg), "");
}

TEST_F(GeneratorDialog, OnlyNumbersDisablesButKeepsTheOtherTicks) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone);
    auto* mixed = control<QCheckBox>(dlg, 1037);
    auto* numbers = control<QCheckBox>(dlg, 1038);
    auto* only = control<QCheckBox>(dlg, 1039);
    // Mixed case is ticked before only-numbers, so the test can see the tick survive being
    // disabled and enabled again.
    mixed->click();
    only->click();
    EXPECT_FALSE(mixed->isEnabled());
    EXPECT_FALSE(numbers->isEnabled());
    control<QSlider>(dlg, 1029)->setValue(60);
    control<QPushButton>(dlg, 1028)->click();
    const auto text = result(dlg);
    // 60 characters and no line break, since the count is still 1.
    ASSERT_EQ(text.size(), 60);
    for (QChar c : text)
        EXPECT_TRUE(c.isDigit()) << text.toStdString();

    only->click();
    EXPECT_TRUE(mixed->isEnabled());
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_TRUE(mixed->isChecked());
    EXPECT_FALSE(numbers->isChecked());
}

TEST_F(GeneratorDialog, StrengthFollowsLengthAndOptionsAsTheyChange) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone);
    auto* strength = dlg.findChild<QLabel*>("strength");
    auto* symbols = dlg.findChild<QCheckBox*>("symbols");
    auto* avoid = dlg.findChild<QCheckBox*>("avoidLookAlikes");
    ASSERT_TRUE(strength && symbols && avoid);
    EXPECT_FALSE(symbols->isChecked());
    EXPECT_FALSE(avoid->isChecked());
    // The shown bits are length times log2 of the alphabet size, rounded down: 4 × log2 26 ≈ 18.8
    // shows 18, and 20 × log2 43 ≈ 108.5 shows 108.
    EXPECT_EQ(strength->text(), "Strength: 18 bits"); // 4 of 26
    control<QSlider>(dlg, 1029)->setValue(20);
    EXPECT_EQ(strength->text(), "Strength: 94 bits"); // 20 of 26
    symbols->click();
    EXPECT_EQ(strength->text(), "Strength: 108 bits"); // 20 of 43
    avoid->click();
    EXPECT_EQ(strength->text(), "Strength: 107 bits"); // 20 of 42: no "l"
    // With look-alikes avoided, only-numbers leaves 8 digits, and 20 × log2 8 gives exactly 60.
    control<QCheckBox>(dlg, 1039)->click();            // only numbers: 20 of 8
    EXPECT_FALSE(symbols->isEnabled());
    EXPECT_EQ(strength->text(), "Strength: 60 bits");

    control<QPushButton>(dlg, 1028)->click();
    // The generated text must respect both ticks at once, so only the digits 2 to 9 may appear.
    for (QChar c : result(dlg))
        EXPECT_TRUE(QString("23456789").contains(c)) << result(dlg).toStdString();
}

TEST_F(GeneratorDialog, CopyGoesWhereTheWindowSaysItShould) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone);
    QString handed;
    // Once a copy callback is set, the copy button hands the text to it.
    dlg.setCopyToClipboard([&](const QString& text) { handed = text; });
    control<QPushButton>(dlg, 1028)->click();
    // Clearing first means any text found on the clipboard afterwards came from the copy click.
    QApplication::clipboard()->clear();
    control<QPushButton>(dlg, 1035)->click();
    EXPECT_EQ(handed, result(dlg));
    EXPECT_EQ(QApplication::clipboard()->text(), ""); // not copied a second way
}

TEST_F(GeneratorDialog, CopyPutsEveryShownPasswordOnTheClipboard) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone);
    control<QSlider>(dlg, 1031)->setValue(2);
    control<QPushButton>(dlg, 1028)->click();
    QApplication::clipboard()->clear();
    control<QPushButton>(dlg, 1035)->click();
    EXPECT_EQ(QApplication::clipboard()->text(), result(dlg));
    // Two passwords, each followed by a break, so the whole box, breaks included, was copied.
    EXPECT_EQ(result(dlg).count('\n'), 2);
    EXPECT_NE(dlg.result(), QDialog::Accepted); // copying leaves the dialog open
}

TEST_F(GeneratorDialog, PasteModeHandsOverOnlyAGeneratedPassword) {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Paste);
    auto* paste = control<QPushButton>(dlg, 1035);
    // Neither the start-up caption nor an empty box is pasted.
    EXPECT_FALSE(paste->isEnabled());
    control<QPushButton>(dlg, 1028)->click();
    EXPECT_TRUE(paste->isEnabled());
    // Clearing the box disables paste again.
    control<QPushButton>(dlg, 1034)->click();
    EXPECT_FALSE(paste->isEnabled());

    control<QSlider>(dlg, 1029)->setValue(9);
    control<QPushButton>(dlg, 1028)->click();
    const auto shown = result(dlg);
    // Paste closes the dialog as accepted and stores the shown text as password().
    paste->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.password(), shown);
    EXPECT_EQ(dlg.password().size(), 9); // one password, no line break
}

} // namespace
