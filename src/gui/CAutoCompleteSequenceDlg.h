#pragma once

#include "autocomplete/AutoCompleteSequence.h"

#include <QDialog>
#include <functional>

class QLineEdit;

namespace vrx {

// "Add New Auto Complete Sequence ": composes an auto-complete sequence from buttons. It always
// starts from the default sequence, whatever the item had before.
//
// Wiring from the item editor's "Edit":
//     CAutoCompleteSequenceDlg dlg(showHelp, this);
//     if (dlg.exec() == QDialog::Accepted) sequenceEdit->setText(dlg.sequence());
// `help` opens the help topic of this editor, e.g.
//     [] { HelpLauncher::showHelp(kHelpAutoComSequence); }   (app/HelpLauncher.h, HelpFiles.h)
// and may be empty.
class CAutoCompleteSequenceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kDefaultSequence = autocomplete::kDefaultAutoCompleteSequence;

    explicit CAutoCompleteSequenceDlg(std::function<void()> help = {}, QWidget* parent = nullptr);

    // The sequence in the edit; what the owner takes after OK.
    QString sequence() const;

private:
    void append(const char* token);

    std::function<void()> help_;
    QLineEdit* edit_;
};

} // namespace vrx
