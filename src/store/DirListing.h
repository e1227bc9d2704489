#pragma once

#include <string>
#include <vector>

namespace vrx::store {

// One entry of a directory, typed without following a symlink.
struct DirChild {
    enum class Type { Directory, File, Other };
    std::string name;
    Type type;
};

// The entries of the open directory `dirFd` ("." and ".." left out), sorted by name bytes.
// Plain readdir with the entry types it reports: listing a 10,000-item Workspace must not
// cost a stat per entry. The descriptor stays open. Returns false when it cannot be read.
bool listDirectory(int dirFd, std::vector<DirChild>& out);

// Opens the subdirectory `name` of `dirFd` for listing, refusing a symlink; -1 on failure.
int openSubdirectory(int dirFd, const char* name);

} // namespace vrx::store
