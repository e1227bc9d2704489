#pragma once

#include "common/IniText.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

// Private-profile key file on disk with the semantics of IniText. Every call reads the file
// again and every write rewrites it, so nothing is cached between calls. A missing file reads
// as empty; writing creates it.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t maxLength = 65535) const;
    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::vector<std::string> keys(std::string_view section) const;

    // Return false when the file cannot be written; the previous file then stays intact.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool deleteKey(std::string_view section, std::string_view key);

    IniText load() const;
    bool save(const IniText& ini) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace vrx
