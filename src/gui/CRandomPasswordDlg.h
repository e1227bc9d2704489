#pragma once

#include "generator/PasswordGenerator.h"
#include "generator/SecureRandom.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace vrx {

// "Random Password Generator".
//
// Standalone (main window's generator command):
//     CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone, this);
//     dlg.exec();
// Paste mode (item editor's "Generate Random Password"): one password at a time; on Accepted
// put password() into both "Password:" and "Retype Password:":
//     CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Paste, this);
//     if (dlg.exec() == QDialog::Accepted) { pass->setText(dlg.password()); ... }
//
// Controls carry their resource id as object name ("1020", "1029", ...).
class CRandomPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Standalone, Paste };

    // `random` is for tests; by default the kernel's secure source is used.
    explicit CRandomPasswordDlg(Mode mode, QWidget* parent = nullptr,
                                RandomSource* random = nullptr);

    // The text pasted in paste mode (valid after the dialog was accepted).
    QString password() const { return password_; }

    // Where "Copy to Clipboard" puts the shown passwords (the main window's guard, which
    // clears them again); without one they are copied as plain text.
    void setCopyToClipboard(std::function<void(const QString&)> copy) { copy_ = std::move(copy); }

private:
    void onGenerate();
    void onClear();
    void onOnlyNumbersClicked();
    void onCopyOrPaste();
    void onLengthMoved(int position);
    void onQuantityMoved(int position);
    GeneratorOptions options() const;
    void showStrength();

    Mode mode_;
    SecureRandom secureRandom_;
    PasswordGenerator generator_;
    QString password_;
    std::function<void(const QString&)> copy_;

    QPlainTextEdit* result_ = nullptr;
    QSlider* lengthSlider_ = nullptr;
    QProgressBar* lengthProgress_ = nullptr;
    QLabel* lengthValue_ = nullptr;
    QSlider* quantitySlider_ = nullptr;
    QProgressBar* quantityProgress_ = nullptr;
    QLabel* quantityLabel_ = nullptr;
    QLabel* quantityValue_ = nullptr;
    QCheckBox* mixedCase_ = nullptr;
    QCheckBox* includeNumbers_ = nullptr;
    QCheckBox* onlyNumbers_ = nullptr;
    QCheckBox* symbols_ = nullptr;
    QCheckBox* avoidLookAlikes_ = nullptr;
    QLabel* strength_ = nullptr;
    QPushButton* copyOrPaste_ = nullptr;
};

} // namespace vrx
