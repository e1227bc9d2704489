#pragma once

#include <filesystem>
#include <string_view>

namespace vrx::app {

// The help topics the program opens; each names a page of the help folder.
inline constexpr std::string_view kHelpContents = "Contents";
inline constexpr std::string_view kHelpAutoComplete = "How to use\\AutoComplete.htm";
inline constexpr std::string_view kHelpAutoComSequence = "How to use\\AutoComSequence.htm";

// The help folder: "help" beside the executable, else the installed share/vaultrix/help.
// Empty when neither holds the start page.
std::filesystem::path findHelpDirectory(const std::filesystem::path& exeDir);

// The page of `topic` in `helpDir`: "Contents" is the start page, any other topic is a
// relative page name with "\" between folders. Empty when the page does not exist or the
// name would lead out of the folder.
std::filesystem::path helpTopicFile(const std::filesystem::path& helpDir, std::string_view topic);

} // namespace vrx::app
