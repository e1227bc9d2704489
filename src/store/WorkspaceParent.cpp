#include "store/WorkspaceParent.h"

#include "store/StoreError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

void checkWorkspaceParent(const std::filesystem::path& parent) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    const std::string refused = "The workspace directory " + parent.string();
    struct stat st {};
    if (::lstat(parent.c_str(), &st) != 0)
        throw StoreError(refused + " cannot be used: " + std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        throw StoreError(refused + " is a symbolic link; refused.");
    if (!S_ISDIR(st.st_mode))
        throw StoreError(refused + " is not a directory; refused.");
    if (st.st_uid != ::geteuid())
        throw StoreError(refused + " belongs to another user; refused.");
    if ((st.st_mode & 077) != 0 && ::chmod(parent.c_str(), 0700) != 0)
        throw StoreError("Cannot make " + parent.string() + " private: " + std::strerror(errno));
}

} // namespace vrx::store
