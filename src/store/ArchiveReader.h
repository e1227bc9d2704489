#pragma once

#include "store/ArchiveEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace vrx::store {

// Why an archive entry name may not be unpacked into the Workspace: absolute, a drive
// letter, a backslash, an empty, "." or ".." part. Empty when the name is safe. A trailing
// "/" (a directory entry) is allowed.
std::string entryNameProblem(std::string_view name);

// Reads every entry of the ZIP archive in `bytes` (which may carry a prefix such as the
// password file's header) into memory, inflating and checking each one. Throws StoreError
// with a short reason when the archive is damaged, an entry is encrypted or uses another
// method, fails its CRC, or has an unsafe name.
std::vector<ArchiveEntry> readArchive(std::string_view bytes);

} // namespace vrx::store
