/*
 * Finds the help folder and resolves topics to pages inside it; an empty folder from
 * findHelpDirectory makes helpTopicFile return empty too.
 */
#include "session/HelpFiles.h"

#include <algorithm>
#include <string>

namespace vrx::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kStartPage = "index.htm";
}

fs::path findHelpDirectory(const fs::path& exeDir) {
    for (const fs::path& dir :
         {exeDir / "help", exeDir.parent_path() / "share" / "vaultrix" / "help"}) {
        std::error_code ec;
        if (fs::is_regular_file(dir / kStartPage, ec))
            return dir;
    }
    return {};
}

fs::path helpTopicFile(const fs::path& helpDir, std::string_view topic) {
    if (helpDir.empty())
        return {};
    fs::path page;
    if (topic == kHelpContents) {
        page = kStartPage;
    } else {
        std::string name(topic);
        // Backslashes become slashes so that the folder parts split on every platform.
        std::replace(name.begin(), name.end(), '\\', '/');
        page = fs::path(name).lexically_normal();
        // Normalising first catches names that climb out of the folder: "a/../../x" becomes "../x"
        // and is refused.
        if (page.empty() || page.has_root_path() || *page.begin() == "..")
            return {};
    }
    const fs::path file = helpDir / page;
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

} // namespace vrx::app
