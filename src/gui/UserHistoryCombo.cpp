/*
 * Mirrors a UserHistory in a combo box: each call changes history_ first, then refresh() rebuilds
 * all items and the selection from it.
 */
#include "gui/UserHistoryCombo.h"

#include "common/IniText.h"

namespace vrx::app {

UserHistoryCombo::UserHistoryCombo(QWidget* parent) : QComboBox(parent) {
    setObjectName("userList");
    setEditable(false);
    // activated fires on each user choice, also of the entry already shown; the history's index
    // moves before userChosen, so receivers already see the new choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        history_.setCurrentIndex(index);
        emit userChosen(itemText(index));
    });
}

void UserHistoryCombo::refresh() {
    // Blocked signals keep the clear-and-refill from emitting index changes.
    const QSignalBlocker block(this);
    clear();
    for (const auto& e : history_.entries())
        addItem(QString::fromStdString(e));
    setCurrentIndex(history_.currentIndex());
}

void UserHistoryCombo::LoadHistory(const IniFile& profile) {
    history_.load(profile);
    refresh();
}

void UserHistoryCombo::AddToHistory(const std::string& name) {
    history_.add(name);
    refresh();
}

bool UserHistoryCombo::SaveHistory(IniFile& profile, bool addCurrent) {
    const bool ok = history_.save(profile, addCurrent);
    refresh();
    return ok;
}

void UserHistoryCombo::ClearHistory(IniFile* profile) {
    history_.clear(profile);
    refresh();
}

// The first entry iniNameEquals accepts wins; with no match nothing changes.
bool UserHistoryCombo::selectName(const std::string& name) {
    const auto& e = history_.entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        if (iniNameEquals(e[i], name)) {
            history_.setCurrentIndex(int(i));
            refresh();
            return true;
        }
    return false;
}

void UserHistoryCombo::SetMaxHistoryItems(int n) {
    history_.setMaxItems(n);
    refresh();
}

} // namespace vrx::app
