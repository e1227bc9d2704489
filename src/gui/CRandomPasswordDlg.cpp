/*
 * Builds the generator dialog. Sliders set the length and the quantity, check boxes set the
 * character options, and Generate asks the password generator for that many passwords and puts
 * them in a read-only box. In paste mode only one password is made, and the paste button accepts
 * the dialog with it. In standalone mode the button copies every shown password. The strength
 * label is worked out again whenever the length or a box changes, and each progress bar and number
 * label mirrors its slider.
 */
#include "gui/CRandomPasswordDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vrx {

namespace {

constexpr int kLengthMin = 4;
constexpr int kLengthMax = 128; // the slider reaches 128; passwords are cut at 127
constexpr int kQuantityMin = 1;
constexpr int kQuantityMax = 20;

// Gives a widget its resource id as object name and returns it, so creating and naming fit on one
// line.
template <typename W> W* withId(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

CRandomPasswordDlg::CRandomPasswordDlg(Mode mode, QWidget* parent, RandomSource* random)
    : QDialog(parent), mode_(mode), generator_(random ? *random : secureRandom_) {
    setWindowTitle("Random Password Generator");

    // Created in resource order, which is also the tab order.
    result_ = withId(new QPlainTextEdit(this), 1020);
    result_->setReadOnly(true);
    result_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Fixed pitch keeps look-alikes such as "l" and "1" apart.
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // This caption stays until the first Generate or Clear.
    result_->setPlainText("Random Password Generator");

    lengthSlider_ = withId(new QSlider(Qt::Horizontal, this), 1029);
    // The slider starts at its minimum, 4, which the progress bar and label below also show.
    lengthSlider_->setRange(kLengthMin, kLengthMax);
    lengthProgress_ = withId(new QProgressBar(this), 1030);
    lengthProgress_->setRange(kLengthMin, kLengthMax);
    lengthProgress_->setValue(kLengthMin);
    lengthProgress_->setTextVisible(false);
    auto* lengthCaption = new QLabel("Password Length (4---127) :", this);
    lengthValue_ = withId(new QLabel(QString::number(kLengthMin), this), 1040);

    quantitySlider_ = withId(new QSlider(Qt::Vertical, this), 1031);
    quantitySlider_->setRange(kQuantityMin, kQuantityMax);
    quantityProgress_ = withId(new QProgressBar(this), 1032);
    quantityProgress_->setOrientation(Qt::Vertical);
    quantityProgress_->setRange(kQuantityMin, kQuantityMax);
    quantityProgress_->setValue(kQuantityMin);
    quantityProgress_->setTextVisible(false);
    quantityLabel_ = withId(new QLabel("Quantity", this), 1077);
    quantityValue_ = withId(new QLabel(QString::number(kQuantityMin), this), 1033);

    mixedCase_ = withId(new QCheckBox(" Mixed Case", this), 1037);
    includeNumbers_ = withId(new QCheckBox(" Include Numbers", this), 1038);
    onlyNumbers_ = withId(new QCheckBox(" Only Numbers", this), 1039);
    symbols_ = new QCheckBox(" Symbols", this);
    symbols_->setObjectName("symbols");
    symbols_->setToolTip(QString("Also draw from %1").arg(PasswordGenerator::kSymbols));
    avoidLookAlikes_ = new QCheckBox(" Avoid look-alikes", this);
    avoidLookAlikes_->setObjectName("avoidLookAlikes");
    avoidLookAlikes_->setToolTip("Never use 0, O, 1, l or I, which are easily mistaken");
    strength_ = new QLabel(this);
    strength_->setObjectName("strength");

    auto* generate = withId(new QPushButton("Generate", this), 1028);
    copyOrPaste_ = withId(new QPushButton(this), 1035);
    auto* clear = withId(new QPushButton("Clear", this), 1034);
    auto* exitButton = withId(new QPushButton("Exit", this), 2);

    if (mode_ == Mode::Paste) {
        copyOrPaste_->setText("Paste to Password Field");
        // One password only.
        quantitySlider_->setEnabled(false);
        quantityLabel_->setEnabled(false);
        // Only generated text is pasted, never the start-up caption or an empty box.
        copyOrPaste_->setEnabled(false);
    } else {
        copyOrPaste_->setText("Copy to Clipboard");
    }
    // Without auto-default, a focused button does not become the one that Enter presses.
    for (auto* b : {generate, copyOrPaste_, clear, exitButton})
        b->setAutoDefault(false);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(lengthCaption);
    lengthRow->addWidget(lengthValue_);
    lengthRow->addStretch();

    auto* options = new QHBoxLayout;
    options->addWidget(mixedCase_);
    options->addWidget(includeNumbers_);
    options->addWidget(onlyNumbers_);
    options->addStretch();
    auto* moreOptions = new QHBoxLayout;
    moreOptions->addWidget(symbols_);
    moreOptions->addWidget(avoidLookAlikes_);
    moreOptions->addStretch();
    moreOptions->addWidget(strength_);

    auto* left = new QVBoxLayout;
    left->addWidget(result_, 1);
    left->addLayout(lengthRow);
    left->addWidget(lengthSlider_);
    left->addWidget(lengthProgress_);
    left->addLayout(options);
    left->addLayout(moreOptions);

    auto* quantityBars = new QHBoxLayout;
    quantityBars->addWidget(quantitySlider_);
    quantityBars->addWidget(quantityProgress_);
    auto* right = new QVBoxLayout;
    right->addWidget(quantityLabel_, 0, Qt::AlignHCenter);
    right->addLayout(quantityBars, 1);
    right->addWidget(quantityValue_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generate);
    buttons->addWidget(copyOrPaste_);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    // This is only the starting size; the result box takes the spare height.
    resize(520, 320);

    connect(lengthSlider_, &QSlider::valueChanged, this, &CRandomPasswordDlg::onLengthMoved);
    connect(quantitySlider_, &QSlider::valueChanged, this, &CRandomPasswordDlg::onQuantityMoved);
    // Wired to clicked, not toggled, so the enabling follows user clicks only.
    connect(onlyNumbers_, &QCheckBox::clicked, this, &CRandomPasswordDlg::onOnlyNumbersClicked);
    connect(generate, &QPushButton::clicked, this, &CRandomPasswordDlg::onGenerate);
    connect(clear, &QPushButton::clicked, this, &CRandomPasswordDlg::onClear);
    connect(copyOrPaste_, &QPushButton::clicked, this, &CRandomPasswordDlg::onCopyOrPaste);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    for (auto* box : {mixedCase_, includeNumbers_, onlyNumbers_, symbols_, avoidLookAlikes_})
        connect(box, &QCheckBox::toggled, this, &CRandomPasswordDlg::showStrength);
    // Sets the label once for the starting length and boxes.
    showStrength();
}

GeneratorOptions CRandomPasswordDlg::options() const {
    GeneratorOptions options;
    options.mixedCase = mixedCase_->isChecked();
    options.includeNumbers = includeNumbers_->isChecked();
    options.onlyNumbers = onlyNumbers_->isChecked();
    options.symbols = symbols_->isChecked();
    options.avoidLookAlikes = avoidLookAlikes_->isChecked();
    return options;
}

void CRandomPasswordDlg::showStrength() {
    // The strength depends only on the length and the options, not on the quantity, so the
    // quantity slider never calls this.
    const double bits = PasswordGenerator::strengthBits(lengthSlider_->value(), options());
    // Fractions are cut off: 52.7 bits shows as 52.
    strength_->setText(QString("Strength: %1 bits").arg(static_cast<int>(bits)));
}

void CRandomPasswordDlg::onGenerate() {
    // Paste mode always makes one password, whatever the disabled slider shows.
    const int quantity = mode_ == Mode::Paste ? 1 : quantitySlider_->value();
    const auto text =
        generator_.GeneratePasswords(lengthSlider_->value(), quantity, options(), "\n");
    result_->setPlainText(QString::fromStdString(text));
    if (mode_ == Mode::Paste)
        copyOrPaste_->setEnabled(true);
}

void CRandomPasswordDlg::onClear() {
    result_->clear();
    // With the box empty there is nothing to paste.
    if (mode_ == Mode::Paste)
        copyOrPaste_->setEnabled(false);
}

void CRandomPasswordDlg::onOnlyNumbersClicked() {
    // The other two keep their ticks; only digits are drawn while this one is ticked.
    const bool others = !onlyNumbers_->isChecked();
    mixedCase_->setEnabled(others);
    includeNumbers_->setEnabled(others);
    symbols_->setEnabled(others);
}

void CRandomPasswordDlg::onCopyOrPaste() {
    if (mode_ == Mode::Paste) {
        // The whole box is taken; in paste mode it holds a single password.
        password_ = result_->toPlainText();
        accept();
        return;
    }
    // Selecting everything shows what is copied and gives result_->copy() the whole text.
    result_->selectAll();
    result_->ensureCursorVisible();
    if (copy_)
        copy_(result_->toPlainText());
    else
        result_->copy();
}

void CRandomPasswordDlg::onLengthMoved(int position) {
    lengthProgress_->setValue(position);
    // The bar and the label repeat the slider's value, and the strength changes with the length.
    lengthValue_->setText(QString::number(position));
    showStrength();
}

void CRandomPasswordDlg::onQuantityMoved(int position) {
    // The quantity does not affect the strength, so only the mirrors are updated.
    quantityProgress_->setValue(position);
    quantityValue_->setText(QString::number(position));
}

} // namespace vrx
