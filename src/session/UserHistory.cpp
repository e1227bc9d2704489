/*
 * Keeps the recent-names list in memory and mirrors it to the profile's numbered keys. load reads
 * keys from 0 up to the first empty one and picks the stored current name. add and setMaxItems
 * change only the list in memory. save and clear write the profile back, deleting numbered keys
 * past the list's end up to the first one already empty, so a shorter list leaves no stale tail.
 */
#include "session/UserHistory.h"

#include "common/IniText.h"

namespace vrx::app {

namespace {

// Strips spaces and tabs only, from both ends; an all-blank string becomes empty, e.g. "  ann\t"
// gives "ann".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The numbered keys go up to this number at most, as the list's own format allows.
constexpr int kLastNumberedKey = 999;

} // namespace

UserHistory::UserHistory(std::string section, std::string prefix, bool restoreCurrent,
                         std::string lastKey)
    : section_(std::move(section)), prefix_(std::move(prefix)), lastKey_(std::move(lastKey)),
      restore_(restoreCurrent) {}

std::string UserHistory::lastKeyName() const {
    if (!lastKey_.empty())
        return lastKey_;
    return prefix_.empty() ? "Last" : prefix_;
}

void UserHistory::load(const IniFile& profile) {
    entries_.clear();
    current_ = -1;
    const IniText ini = profile.load();
    // Stops at the first missing or empty key, so a gap hides every later entry.
    for (int i = 0; i < max_; ++i) {
        auto name = ini.getString(section_, numberedKey(i), "", 127);
        if (name.empty())
            break;
        entries_.push_back(std::move(name));
    }
    if (!restore_)
        return;
    const auto last = ini.getString(section_, lastKeyName(), "", 127);
    // The current entry is the first stored name equal to the last key's value, letter case aside;
    // with no match current stays -1.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (iniNameEquals(entries_[i], last)) {
            current_ = int(i);
            break;
        }
}

void UserHistory::add(const std::string& rawName) {
    // Without a section or prefix the name is appended untrimmed, with no dedup, no cut and no
    // change of the current entry.
    if (section_.empty() || prefix_.empty()) {
        entries_.push_back(rawName);
        return;
    }
    const auto name = trimmed(rawName);
    entries_.insert(entries_.begin(), name);
    // Starts at 1 to skip the name just inserted; only the first older equal is removed, e.g.
    // ["Bob","ann"] plus "ANN" gives ["ANN","Bob"].
    for (std::size_t i = 1; i < entries_.size(); ++i)
        if (iniNameEquals(entries_[i], name)) {
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            break;
        }
    while (int(entries_.size()) > max_)
        entries_.pop_back();
    current_ = entries_.empty() ? -1 : 0;
}

bool UserHistory::save(IniFile& profile, bool addCurrent) {
    if (addCurrent) {
        const auto text = trimmed(currentText());
        if (!text.empty())
            add(text);
    }
    IniText ini = profile.load();
    const int count = std::min<int>(int(entries_.size()), max_ + 1);
    for (int i = 0; i < count; ++i)
        ini.writeString(section_, numberedKey(i), entries_[std::size_t(i)]);
    // Deleting stops at the first key already empty, the same rule load uses to end the list.
    for (int i = count; i <= kLastNumberedKey; ++i) {
        if (ini.getString(section_, numberedKey(i), "").empty())
            break;
        ini.deleteKey(section_, numberedKey(i));
    }
    if (restore_)
        ini.writeString(section_, lastKeyName(), currentText());
    return profile.save(ini);
}

void UserHistory::clear(IniFile* profile) {
    entries_.clear();
    current_ = -1;
    if (profile == nullptr)
        return;
    IniText ini = profile->load();
    for (int i = 0; i <= kLastNumberedKey; ++i) {
        if (ini.getString(section_, numberedKey(i), "").empty())
            break;
        ini.deleteKey(section_, numberedKey(i));
    }
    ini.deleteKey(section_, lastKeyName());
    profile->save(ini);
}

void UserHistory::setMaxItems(int n) {
    max_ = n;
    while (int(entries_.size()) > max_)
        entries_.pop_back();
    // A selection cut off by the new maximum is dropped rather than moved.
    if (current_ >= int(entries_.size()))
        current_ = -1;
}

} // namespace vrx::app
