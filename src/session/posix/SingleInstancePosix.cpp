#include "session/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::app {

SingleInstance::SingleInstance(std::filesystem::path dir, std::string name)
    : path_(std::move(dir) / (std::move(name) + ".lock")) {}

SingleInstance::~SingleInstance() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

bool SingleInstance::acquire() {
    if (handle_ >= 0)
        return true;
    // The directory is private to the user (the Workspace's parent); make it so when missing.
    std::error_code ec;
    if (std::filesystem::create_directories(path_.parent_path(), ec))
        ::chmod(path_.parent_path().c_str(), 0700);
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true; // cannot tell: do not keep the user from their passwords
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    return true;
}

} // namespace vrx::app
