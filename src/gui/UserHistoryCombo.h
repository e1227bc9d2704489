#pragma once

#include "session/UserHistory.h"

#include <QComboBox>

namespace vrx::app {

// The main window's user list: a combo box showing a UserHistory. The list logic lives in
// UserHistory; this class only mirrors it. `userChosen` is emitted when the user confirms a
// name (also the one already shown).
class UserHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit UserHistoryCombo(QWidget* parent = nullptr);

    void LoadHistory(const IniFile& profile);
    void AddToHistory(const std::string& name);
    bool SaveHistory(IniFile& profile, bool addCurrent = false);
    void ClearHistory(IniFile* profile);
    void SetMaxHistoryItems(int n);
    // Shows the entry equal to `name` (ASCII case ignored); false when there is none.
    bool selectName(const std::string& name);

    const UserHistory& history() const { return history_; }

signals:
    void userChosen(const QString& name);

private:
    void refresh();
    UserHistory history_;
};

} // namespace vrx::app
