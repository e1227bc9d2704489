#include "gui/SystemPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrx::app {

namespace {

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
    layout->addStretch();
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("1064");
    apply_->setAutoDefault(false);
    apply_->setEnabled(false);
    layout->addWidget(apply_, 0, Qt::AlignRight);

    for (auto* box : {loadFile_, autoBackup_, startup_, clearClip_})
        connect(box, &QCheckBox::clicked, apply_, [this] { apply_->setEnabled(true); });
    connect(apply_, &QPushButton::clicked, this, &SystemPage::apply);
}

void SystemPage::apply() {
    bool stored = settings_.setAutoBackup(autoBackup_->isChecked());
    stored = settings_.setLoadFile(loadFile_->isChecked()) && stored;
    stored = settings_.setClearClip(clearClip_->isChecked()) && stored;
    stored = settings_.setStartup(startup_->isChecked()) && stored;
    const bool entry =
        startup_->isChecked() ? autostart_.enable(executable_) : autostart_.disable();
    // Leave "Apply" enabled after any failure so the user can try again.
    if (stored && entry)
        apply_->setEnabled(false);
}

} // namespace vrx::app
