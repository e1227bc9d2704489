#pragma once

#include "common/IniFile.h"

#include <string>
#include <vector>

namespace vrx::app {

// The list of recent user names behind the main window's user list, kept in the
// ApplicationProfile: section "UserName", keys UserList0, UserList1, ... (top first) and the
// key "UserList" holding the entry current when the list was saved. Names compare without
// regard to ASCII letter case.
class UserHistory {
public:
    // section/prefix/lastKey as stored; an empty lastKey means the prefix itself (or "Last"
    // with an empty prefix).
    UserHistory(std::string section = "UserName", std::string prefix = "UserList",
                bool restoreCurrent = true, std::string lastKey = {});

    void load(const IniFile& profile);
    // Puts the trimmed name on top, drops an older equal entry, cuts to the maximum and
    // makes the top entry current.
    void add(const std::string& name);
    // Writes the list (and the current entry); returns false when the file cannot be written.
    bool save(IniFile& profile, bool addCurrent = false);
    void clear(IniFile* profile); // with a profile: its keys are deleted too
    void setMaxItems(int n);

    const std::vector<std::string>& entries() const { return entries_; }
    // The entry shown in the list; -1 when none is selected.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int i) { current_ = (i >= 0 && i < int(entries_.size())) ? i : -1; }
    std::string currentText() const { return current_ < 0 ? std::string() : entries_[current_]; }

private:
    std::string numberedKey(int i) const { return prefix_ + std::to_string(i); }
    std::string lastKeyName() const;

    std::string section_;
    std::string prefix_;
    std::string lastKey_;
    bool restore_;
    int max_ = 10;
    std::vector<std::string> entries_;
    int current_ = -1;
};

} // namespace vrx::app
