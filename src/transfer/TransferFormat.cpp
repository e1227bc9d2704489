/*
 * Keeps one table of each format's command-line name, dialog title and whether it can be exported,
 * and answers lookups from it. guessFormat guesses a file's format from its first 4 KiB: a leading
 * '<' means KeePass XML, and otherwise the column names on the first line decide.
 */
#include "transfer/TransferFormat.h"
#include "common/AsciiCase.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <string>

namespace vrx::transfer {

namespace {

struct FormatInfo {
    TransferFormat format;
    std::string_view name;
    std::string_view title;
    bool exports;
};

constexpr std::array<FormatInfo, 4> kFormats{{
    {TransferFormat::KeePassXml, "keepass-xml", "KeePass 2 XML", true},
    {TransferFormat::KeePassXcCsv, "keepassxc-csv", "KeePassXC CSV", true},
    {TransferFormat::BitwardenCsv, "bitwarden-csv", "Bitwarden CSV", false},
    {TransferFormat::BrowserCsv, "browser-csv", "Chromium or Firefox CSV", false},
}};
constexpr std::array<TransferFormat, 4> kAll{
    TransferFormat::KeePassXml, TransferFormat::KeePassXcCsv, TransferFormat::BitwardenCsv,
    TransferFormat::BrowserCsv};

const FormatInfo& info(TransferFormat format) {
    // Each of the four enum values has a row, so the search always finds one.
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [&](const FormatInfo& i) { return i.format == format; });
}

// The column names of a CSV header line, lower-cased, quotes and blanks around them dropped.
std::set<std::string> headerNames(std::string_view line) {
    std::set<std::string> names;
    std::size_t start = 0;
    // The <= keeps an empty last column after a trailing comma: "Group","Title", gives group,
    // title and an empty name.
    while (start <= line.size()) {
        const auto end = std::min(line.find(',', start), line.size());
        std::string name;
        for (const char c : line.substr(start, end - start))
            if (c != '"' && c != ' ' && c != '\r' && c != '\t')
                name += asciiLower(c);
        names.insert(name);
        start = end + 1;
    }
    return names;
}

} // namespace

std::span<const TransferFormat> allFormats() {
    return kAll;
}

bool canExport(TransferFormat format) {
    return info(format).exports;
}

std::string_view formatName(TransferFormat format) {
    return info(format).name;
}

std::string_view formatTitle(TransferFormat format) {
    return info(format).title;
}

std::optional<TransferFormat> formatFromName(std::string_view name) {
    for (const auto& i : kFormats)
        if (i.name == name)
            return i.format;
    return std::nullopt;
}

std::optional<TransferFormat> guessFormat(const std::filesystem::path& file) {
    // A file that cannot be opened reads zero bytes and yields nullopt.
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.starts_with("\xEF\xBB\xBF"))
        head.erase(0, 3);
    // Leading whitespace is skipped, so an XML file with blank lines before its declaration is
    // still recognised.
    const auto first = head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    if (head[first] == '<')
        return TransferFormat::KeePassXml;
    // Only the first line is parsed; if the head holds no line break, all of it is parsed.
    const auto names = headerNames(std::string_view(head).substr(0, head.find('\n')));
    const auto has = [&](const char* n) { return names.count(n) != 0; };
    // KeePassXC's header also holds url, username and password, so it must be tested before the
    // browser formats.
    if (has("group") && has("title") && has("password"))
        return TransferFormat::KeePassXcCsv;
    if (has("login_password") || has("login_uri"))
        return TransferFormat::BitwardenCsv;
    if (has("url") && has("username") && has("password"))
        return TransferFormat::BrowserCsv;
    return std::nullopt;
}

} // namespace vrx::transfer
