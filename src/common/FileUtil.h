#pragma once

#include "common/FileSystem.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx {

// Reads a whole file; false when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& path, std::string& out);

// The same, also giving the identity of the very file that was read; false with errno set
// when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& path, std::string& out, FileId& id);

// Writes bytes to a temporary file beside `path`, flushes it to disk and renames it over
// `path` (replacing an existing file also on Windows), so a reader sees the old or the new content
// and never a mix. On any failure the temporary file is removed, `path` is untouched and false is
// returned (errorText, when given, says why).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* errorText = nullptr);

// The same without flushing to disk: readers still see the old or the new content, but a
// crash may lose the change. For scratch files whose durable copy is written elsewhere.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* errorText = nullptr);

// The file a chain of symlinks at `path` ends at (`path` itself when it is no symlink). A
// relative link counts from the link's own directory.
std::filesystem::path resolveLinkTarget(const std::filesystem::path& path);

// writeFileAtomically for a file the user keeps: a symlink at `path` is followed and its
// target replaced (the temporary file lies beside the target, so the rename stays within its
// file system and the link keeps pointing at the new content), and the target keeps its mode.
bool writeFileThroughLink(const std::filesystem::path& path, std::string_view bytes,
                          std::string* errorText = nullptr);

// Creates `path` (mode 0600) holding the bytes; fails without touching anything when a file
// of that name exists already. A failed write removes the new file. Not flushed to disk (for
// scratch files, like replaceFile).
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes,
                  std::string* errorText = nullptr);

} // namespace vrx
