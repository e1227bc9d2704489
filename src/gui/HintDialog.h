#pragma once

#include <QDialog>

class QCheckBox;

namespace vrx::app {

// "Hint:": tells that the program goes on running in the notification area.
class HintDialog : public QDialog {
    Q_OBJECT
public:
    // How the dialog was left.
    enum class Answer {
        Dismissed,         // closed without "Close" (Escape, the window's close button)
        Close,             // "Close" with the box not ticked
        CloseDontShowAgain // "Close" with "Don't show me this message again." ticked
    };

    explicit HintDialog(QWidget* parent = nullptr);
    Answer answer() const { return answer_; }
    QCheckBox* dontShowAgain() const { return dontShow_; }

private:
    QCheckBox* dontShow_;
    Answer answer_ = Answer::Dismissed;
};

} // namespace vrx::app
