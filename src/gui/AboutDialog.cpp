/*
 * Shows the product name in a larger bold font, its version and build, and an OK button that
 * accepts the dialog.
 */
#include "gui/AboutDialog.h"

#include "BuildInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vrx::app {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About %1").arg(QString::fromLatin1(kProductName)));
    auto* name = new QLabel(QString::fromLatin1(kProductName), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    // Object names let findChild locate these labels.
    name->setObjectName(QStringLiteral("productName"));
    auto* version =
        new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kProductVersion)), this);
    version->setObjectName(QStringLiteral("productVersion"));
    auto* build = new QLabel(tr("Build %1").arg(QLatin1String(kBuildId)), this);
    build->setObjectName(QStringLiteral("buildId"));
    // Mouse selection lets the build id be copied.
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Built with `this`, the layout becomes the dialog's own and stacks the widgets top to bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(build);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

} // namespace vrx::app
