/*
 * Builds the "System" options page: four check boxes, two spin boxes and an "Apply" button, each
 * initialised from Settings. Any click on a box or spin change enables Apply. apply() writes every
 * value, then adds or removes the autostart entry, and disables Apply only when all of that
 * succeeded.
 */
#include "gui/SystemPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vrx::app {

namespace {

// The numeric id becomes the object name, by which the box can be looked up.
QCheckBox* addBox(QWidget* page, QVBoxLayout* layout, int id, const char* text, bool ticked) {
    auto* box = new QCheckBox(text, page);
    box->setObjectName(QString::number(id));
    box->setChecked(ticked);
    layout->addWidget(box);
    return box;
}

} // namespace

SystemPage::SystemPage(Settings& settings, Autostart& autostart, std::filesystem::path executable,
                       QWidget* parent)
    : QWidget(parent), settings_(settings), autostart_(autostart),
      executable_(std::move(executable)) {
    auto* layout = new QVBoxLayout(this);
    loadFile_ = addBox(this, layout, 1065, "Auto load the last file", settings_.loadFile());
    autoBackup_ = addBox(this, layout, 1066, "Auto backup when exiting ", settings_.autoBackup());
    startup_ =
        addBox(this, layout, 1067, "Launch application at Windows startup", settings_.startup());
    clearClip_ = addBox(this, layout, 1068, "Clear clipboard when exiting ", settings_.clearClip());
    clipboardSeconds_ = new QSpinBox(this);
    clipboardSeconds_->setObjectName("clipboardSeconds");
    clipboardSeconds_->setRange(1, Settings::kMaxClipboardSeconds);
    clipboardSeconds_->setSuffix(" s");
    clipboardSeconds_->setValue(settings_.clipboardSeconds());
    autoLockMinutes_ = new QSpinBox(this);
    autoLockMinutes_->setObjectName("autoLockMinutes");
    // 0 is allowed and shown as "Off" through the special value text.
    autoLockMinutes_->setRange(0, Settings::kMaxAutoLockMinutes);
    autoLockMinutes_->setSuffix(" min");
    autoLockMinutes_->setSpecialValueText("Off");
    autoLockMinutes_->setValue(settings_.autoLockMinutes());
    auto* times = new QFormLayout;
    times->addRow("Clear a copied password after", clipboardSeconds_);
    times->addRow("Lock after idle time", autoLockMinutes_);
    layout->addLayout(times);
    layout->addStretch();
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("1064");
    apply_->setAutoDefault(false);
    apply_->setEnabled(false);
    layout->addWidget(apply_, 0, Qt::AlignRight);

    // The lambdas have apply_ as their context object, so the connections end with the button.
    for (auto* box : {loadFile_, autoBackup_, startup_, clearClip_})
        connect(box, &QCheckBox::clicked, apply_, [this] { apply_->setEnabled(true); });
    for (auto* spin : {clipboardSeconds_, autoLockMinutes_})
        connect(spin, &QSpinBox::valueChanged, apply_, [this] { apply_->setEnabled(true); });
    connect(apply_, &QPushButton::clicked, this, &SystemPage::apply);
}

void SystemPage::apply() {
    bool stored = settings_.setAutoBackup(autoBackup_->isChecked());
    // The setter is on the left of &&, so it runs even after an earlier failure. Writing `stored
    // && set…` would skip the remaining writes once one had failed.
    stored = settings_.setLoadFile(loadFile_->isChecked()) && stored;
    stored = settings_.setClearClip(clearClip_->isChecked()) && stored;
    stored = settings_.setStartup(startup_->isChecked()) && stored;
    stored = settings_.setClipboardSeconds(clipboardSeconds_->value()) && stored;
    stored = settings_.setAutoLockMinutes(autoLockMinutes_->value()) && stored;
    // The autostart entry is changed whether or not the settings were stored.
    const bool entry =
        startup_->isChecked() ? autostart_.enable(executable_) : autostart_.disable();
    // Leave "Apply" enabled after any failure so the user can try again.
    if (stored && entry)
        apply_->setEnabled(false);
}

} // namespace vrx::app
