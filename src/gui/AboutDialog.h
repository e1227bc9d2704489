#pragma once

#include <QDialog>

namespace vrx::app {

// "About": the product name, its version and the version of this build.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace vrx::app
