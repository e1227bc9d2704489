/*
 * Shows the sequence in a read-only edit, with one button per token that appends that token, plus
 * OK, Clear, Help and Cancel. Only the buttons change the text. The owner reads sequence() after
 * OK.
 */
#include "gui/CAutoCompleteSequenceDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx {

CAutoCompleteSequenceDlg::CAutoCompleteSequenceDlg(std::function<void()> help, QWidget* parent)
    : QDialog(parent), help_(std::move(help)) {
    setWindowTitle("Add New Auto Complete Sequence ");

    auto* group = new QGroupBox("Auto Complete Sequence", this);
    edit_ = new QLineEdit(kDefaultSequence, group);
    // Object names are the numeric resource ids, here and on every button.
    edit_->setObjectName("1007");
    edit_->setReadOnly(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(edit_);

    auto makeButton = [this](const char* text, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        // A focused button does not take over Enter, so Enter stays with OK, the default.
        b->setAutoDefault(false);
        return b;
    };
    struct Append {
        const char* label;
        int id;
        const char* token;
    };
    static constexpr Append kAppends[] = {
        {"User Name", 1048, "<UserName>"},
        {"Password", 1012, "<Password>"},
        {"Item Title", 1054, "<ItemTitle>"},
        {"Comments", 1055, "<Comments>"},
        {"<TAB>", 1056, "<TAB>"},
        {"<Enter>", 1057, "<Enter>"},
    };
    auto* appendRow = new QHBoxLayout;
    for (const auto& a : kAppends) {
        auto* b = makeButton(a.label, a.id);
        // Each button captures its own token; e.g. "<TAB>" then "<Enter>" adds both to the end
        // with no separator.
        connect(b, &QPushButton::clicked, this, [this, token = a.token] { append(token); });
        appendRow->addWidget(b);
    }

    auto* ok = makeButton("OK", 1);
    auto* clear = makeButton("Clear", 1034);
    auto* helpButton = makeButton("Help", 1059);
    auto* cancel = makeButton("Cancel", 2);
    ok->setDefault(true);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(ok);
    commandRow->addWidget(clear);
    commandRow->addWidget(helpButton);
    commandRow->addStretch();
    commandRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(appendRow);
    layout->addLayout(commandRow);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Clear leaves the edit empty, not at the default sequence.
    connect(clear, &QPushButton::clicked, edit_, &QLineEdit::clear);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        // help_ may be empty, and then Help does nothing.
        if (help_)
            help_();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CAutoCompleteSequenceDlg::sequence() const {
    return edit_->text();
}

void CAutoCompleteSequenceDlg::append(const char* token) {
    // Tokens always go at the end, wherever the cursor is.
    edit_->setText(edit_->text() + token);
}

} // namespace vrx
