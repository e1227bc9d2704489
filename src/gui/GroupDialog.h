#pragma once

#include "session/ModalQuestions.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vrx::store {

// "Group": one name field under "Please Input Group Name:", selected on opening. OK reads
// "Ok" when creating and "Edit" when renaming; a refused name keeps the dialog open.
class GroupDialog : public QDialog {
    Q_OBJECT
public:
    GroupDialog(const app::GroupRequest& request, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

private:
    const app::GroupRequest& request_;
    QLineEdit* name_;
    QPushButton* ok_;
};

} // namespace vrx::store
