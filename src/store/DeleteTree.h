#pragma once

#include <filesystem>

namespace vrx::store {

// Deletes the directory `dir` with everything in it. Does nothing when the path has fewer
// than 14 characters (a guard against deleting a drive or a top-level directory by mistake).
// A symlink is removed as a link and never followed, neither at the top nor inside the tree.
// Failures to delete are ignored.
void DeleteTree(const std::filesystem::path& dir);

// Deletes everything in the directory `dir` and keeps the directory, in the same way.
void DeleteTreeContents(const std::filesystem::path& dir);

} // namespace vrx::store
