#pragma once

#include <filesystem>
#include <string_view>

namespace vrx::app {

class HelpViewer;

// Opens the help pages. One help window serves the whole process. When the pages are not
// installed, every request does nothing and says nothing.
class HelpLauncher {
public:
    // Shows `topic` (see HelpFiles.h) in the help window and raises it. False when the
    // pages or that topic's page are missing.
    static bool showHelp(std::string_view topic);
    // Opens the help start page in the desktop's web browser. False when it is missing.
    static bool openWebsite();

    // The help folder; found beside the executable unless set here.
    static void setHelpDirectory(const std::filesystem::path& dir);
    static std::filesystem::path helpDirectory();
    // The help window while it is open, else null.
    static HelpViewer* viewer();
};

} // namespace vrx::app
