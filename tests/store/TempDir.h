#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vrx::test {

// A fresh directory under the system temporary directory, deleted with everything in it.
class TempDir {
public:
    TempDir();
    // Below `base` instead of the system temporary directory.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& p, const std::string& bytes);
std::string readFile(const std::filesystem::path& p);

// The entries of a legacy password file's archive: name -> bytes.
std::map<std::string, std::string> archiveFiles(std::string_view fileBytes);

} // namespace vrx::test
