#pragma once

#include "platform/WindowSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vrx::autocomplete {

// Bits of the word a search hands to the per-window match.
inline constexpr std::uint32_t kFindExactTitle = 0x01;
inline constexpr std::uint32_t kFindByTitle = 0x02;
inline constexpr std::uint32_t kFindByClass = 0x04;
inline constexpr std::uint32_t kFindByChildText = 0x08;
inline constexpr std::uint32_t kFindAll = 0x10;
inline constexpr std::uint32_t kFindCaseSensitive = 0x20;

// Finds the top-level windows that match a title (equal or contained), a class name and/or
// the text of a child window, and brings them to the front. An empty filter is no filter.
// Searches of all finders are serialised by one process-wide lock, because the per-window
// match reaches its finder through a process-wide pointer.
//
// Titles are read whole (not cut at 254 bytes), so exact matching also finds windows with
// long titles. Without case, texts are compared lower-cased: ASCII and the letters of
// Windows-1252 (À-Þ, Š, Œ, Ž, Ÿ), as the system's lower-casing did.
class CWindowFinder {
public:
    // Stores the filters and runs Search().
    CWindowFinder(std::string title, std::string className, std::string childText, bool exactTitle,
                  bool findAll, bool caseSensitive, platform::WindowSystem& windows);
    virtual ~CWindowFinder() = default;
    CWindowFinder(const CWindowFinder&) = delete;
    CWindowFinder& operator=(const CWindowFinder&) = delete;

    // Replaces the match list with the windows that match now.
    void Search();

    // Brings every match to the front, in list order. False when there is no match.
    bool Activate();

    // Whether the foreground window is one of the matches of the last search.
    bool HasForeground() const;

    const std::vector<platform::WindowHandle>& matches() const { return m_matches; }
    std::uint32_t matchCount() const { return m_nMatches; }
    std::uint32_t searchFlags() const;

private:
    // The match of one top-level window; false ends the enumeration.
    static bool EnumWindowsProc(platform::WindowHandle window, std::uint32_t flags);
    bool titleMatches(const std::string& text, std::uint32_t flags) const;
    bool classMatches(const std::string& name, std::uint32_t flags) const;
    bool childMatches(platform::WindowHandle window, std::uint32_t flags) const;

    std::string m_sTitle;
    std::string m_sClass;
    std::string m_sChildText;
    std::string m_sTitleLower;     // only when not case-sensitive
    std::string m_sChildTextLower; // only when not case-sensitive
    bool m_bExactTitle;
    bool m_bFindAll;
    bool m_bCaseSensitive;
    std::vector<platform::WindowHandle> m_matches;
    std::uint32_t m_nMatches = 0;
    platform::WindowSystem& m_windows;
};

} // namespace vrx::autocomplete
