#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace vrx::transfer {

// The files other password managers read and write. Every one is read; the first two are
// also written.
enum class TransferFormat {
    KeePassXml,   // KeePass 2 XML, as KeePass and keepassxc-cli export it
    KeePassXcCsv, // "Group","Title","Username","Password","URL","Notes",...
    BitwardenCsv, // folder,favorite,type,name,notes,fields,reprompt,login_uri,...
    BrowserCsv,   // Chromium (name,url,username,password) and Firefox (url,username,...)
};

std::span<const TransferFormat> allFormats();
bool canExport(TransferFormat format);

// The name on the command line ("keepass-xml") and the one shown in dialogs.
std::string_view formatName(TransferFormat format);
std::string_view formatTitle(TransferFormat format);
std::optional<TransferFormat> formatFromName(std::string_view name);

// The format the beginning of `file` looks like: XML, or a CSV whose header names the columns
// of one of the CSV formats. nullopt when it looks like none (the user then chooses).
std::optional<TransferFormat> guessFormat(const std::filesystem::path& file);

} // namespace vrx::transfer
