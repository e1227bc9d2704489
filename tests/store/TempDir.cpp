/*
 * Helpers for store tests: a uniquely named directory removed recursively when its owner is
 * destroyed, whole-file binary reads and writes, and a name-to-bytes map of a legacy archive's
 * entries.
 */
#include "TempDir.h"

#include "common/FileSystem.h"
#include "store/ArchiveReader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vrx::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
    // `makeUniqueDirectory` fills `path_` on success; on failure the constructor throws, so no
    // TempDir exists without a directory.
    if (!makeUniqueDirectory(base, "vrx-store-test-", path_))
        throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    // Parent directories are created first, so tests can write nested paths such as
    // "bank/Mail/Home.Itm" in one call.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> archiveFiles(std::string_view fileBytes) {
    std::map<std::string, std::string> files;
    // If two entries share a name, the later one's bytes win.
    for (const auto& e : store::readArchive(fileBytes))
        files[e.name] = e.data;
    return files;
}

} // namespace vrx::test
