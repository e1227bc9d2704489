#include "platform/XdgAutostart.h"

#include "common/FileUtil.h"

namespace vrx {

namespace fs = std::filesystem;

namespace {

// The executable as one quoted argument of an Exec key: inside the quotes '"', '`', '$' and
// '\' are escaped with a backslash, '%' is doubled (field codes), and then every backslash is
// escaped once more because the value itself is a desktop-entry string.
std::string quotedExecArgument(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        switch (c) {
        case '"':
        case '`':
        case '$':
            out += "\\\\";
            out += c;
            break;
        case '\\':
            out += "\\\\\\\\";
            break;
        case '%':
            out += "%%";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string XdgAutostart::desktopEntry(const fs::path& executable) {
    const std::string path = executable.string();
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        return {};
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VRX\n"
           "Comment=Start the Vaultrix password manager\n"
           "Exec=" +
           quotedExecArgument(path) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool XdgAutostart::enable(const fs::path& executable) {
    const std::string text = desktopEntry(executable);
    if (text.empty())
        return false;
    std::error_code ec;
    if (file_.has_parent_path())
        fs::create_directories(file_.parent_path(), ec);
    return writeFileAtomically(file_, text);
}

bool XdgAutostart::disable() {
    std::error_code ec;
    fs::remove(file_, ec);
    return !ec;
}

bool XdgAutostart::isEnabled() const {
    std::error_code ec;
    return fs::is_regular_file(file_, ec);
}

} // namespace vrx
