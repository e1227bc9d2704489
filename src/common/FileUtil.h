#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx {

// Reads a whole file; false when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& path, std::string& out);

// Writes bytes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so a reader sees the old or the new content and never a mix. On any failure the
// temporary file is removed, `path` is untouched and false is returned (errorText, when
// given, says why).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* errorText = nullptr);

// The same without flushing to disk: readers still see the old or the new content, but a
// crash may lose the change. For scratch files whose durable copy is written elsewhere.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* errorText = nullptr);

} // namespace vrx
