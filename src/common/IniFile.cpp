/*
 * Gives IniText's reads and edits a file on disk. Each getter loads the whole file fresh and asks
 * the parsed text. Each edit loads the file, changes the text in memory and saves it back. Saving
 * skips the write when the bytes are unchanged, and otherwise replaces the file atomically.
 */
#include "common/IniFile.h"

#include "common/FileUtil.h"

namespace vrx {

IniText IniFile::load() const {
    std::string bytes;
    readFileBytes(path_, bytes); // a missing file reads as empty
    return IniText(bytes);
}

bool IniFile::save(const IniText& ini) const {
    // Rewriting the same bytes would only cost a flush to disk.
    std::string current;
    if (readFileBytes(path_, current) && current == ini.text())
        return true;
    return writeFileAtomically(path_, ini.text());
}

std::string IniFile::getString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t maxLength) const {
    return load().getString(section, key, defaultValue, maxLength);
}

int IniFile::getInt(std::string_view section, std::string_view key, int defaultValue) const {
    return load().getInt(section, key, defaultValue);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    return load().keys(section);
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    auto ini = load();
    ini.writeString(section, key, value);
    return save(ini);
}

bool IniFile::writeInt(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
    auto ini = load();
    // A missing key leaves the file untouched and still counts as success.
    if (!ini.deleteKey(section, key))
        return true;
    return save(ini);
}

} // namespace vrx
