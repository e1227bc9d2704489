/*
 * Finds top-level windows that pass a title, class and child-text filter. The constructor stores
 * the filters, makes lower-cased copies of them when matching without case, and then searches.
 * Search turns the filters into a flag word, takes the process-wide lock and publishes itself in
 * g_searching. It then hands each top-level window to the static EnumWindowsProc, which reaches
 * the finder only through that pointer and appends the windows that match. Activate and
 * HasForeground act on the list left by the last search.
 */
#include "autocomplete/WindowFinder.h"

#include "common/Utf8.h"

#include <algorithm>
#include <mutex>

namespace vrx::autocomplete {

namespace {

// The process-wide search lock and the finder whose search is running.
std::mutex g_searchLock;
CWindowFinder* g_searching = nullptr;

// ASCII A-Z and U+00C0-U+00DE, except U+00D7 (the multiplication sign), lie 0x20 below their lower
// case; É (0xC9) becomes é (0xE9). The lower forms of Š, Œ and Ž are the next code point, and Ÿ
// lowers to ÿ (0xFF).
char32_t lowerChar(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x160: // Š
    case 0x152: // Œ
    case 0x17D: // Ž
        return c + 1;
    case 0x178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

std::string lower(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // A character that lowering leaves unchanged is copied as its original bytes, so only the
    // characters that change are re-encoded.
    for (std::size_t k = 0; k < s.size();) {
        const auto ch = decodeUtf8Char(s, k);
        if (ch.codePoint < 0x80 || ch.length > 1)
            out += lowerChar(ch.codePoint) == ch.codePoint ? s.substr(k, ch.length)
                                                           : encodeUtf8(lowerChar(ch.codePoint));
        else
            out += s[k]; // a stray byte stays as it is
        k += ch.length;
    }
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

CWindowFinder::CWindowFinder(std::string title, std::string className, std::string childText,
                             bool exactTitle, bool findAll, bool caseSensitive,
                             platform::WindowSystem& windows)
    : m_sTitle(std::move(title)), m_sClass(std::move(className)),
      m_sChildText(std::move(childText)), m_bExactTitle(exactTitle), m_bFindAll(findAll),
      m_bCaseSensitive(caseSensitive), m_windows(windows) {
    // The lower-cased copies are made only here, so titleMatches and childMatches read them only
    // when case is ignored.
    if (!m_bCaseSensitive) {
        m_sTitleLower = lower(m_sTitle);
        m_sChildTextLower = lower(m_sChildText);
    }
    m_matches.clear();
    m_nMatches = 0;
    Search();
}

std::uint32_t CWindowFinder::searchFlags() const {
    std::uint32_t flags = 0;
    if (m_bExactTitle)
        flags |= kFindExactTitle;
    // An empty filter sets no bit, so EnumWindowsProc skips that test entirely.
    if (!m_sTitle.empty())
        flags |= kFindByTitle;
    if (!m_sClass.empty())
        flags |= kFindByClass;
    if (!m_sChildText.empty())
        flags |= kFindByChildText;
    if (m_bFindAll)
        flags |= kFindAll;
    if (m_bCaseSensitive)
        flags |= kFindCaseSensitive;
    return flags;
}

void CWindowFinder::Search() {
    m_matches.clear();
    m_nMatches = 0;
    const std::uint32_t flags = searchFlags();
    // The lock is held for the whole enumeration because g_searching is shared by every finder; it
    // is cleared before the lock is released.
    std::lock_guard<std::mutex> hold(g_searchLock);
    g_searching = this;
    for (const auto window : m_windows.topLevelWindows())
        if (!EnumWindowsProc(window, flags))
            break;
    g_searching = nullptr;
}

bool CWindowFinder::Activate() {
    for (const auto window : m_matches)
        m_windows.setForegroundWindow(window);
    return !m_matches.empty();
}

bool CWindowFinder::HasForeground() const {
    const auto front = m_windows.foregroundWindow();
    return std::find(m_matches.begin(), m_matches.end(), front) != m_matches.end();
}

bool CWindowFinder::EnumWindowsProc(platform::WindowHandle window, std::uint32_t flags) {
    CWindowFinder* self = g_searching;
    // With no finder published, or with a null handle, the enumeration ends.
    if (!self || window == platform::kNoWindow)
        return false;
    // A failed test returns true, which goes on to the next window. Tests run in the order title,
    // class and child text.
    if ((flags & kFindByTitle) && !self->titleMatches(self->m_windows.windowText(window), flags))
        return true;
    if ((flags & kFindByClass) &&
        !self->classMatches(self->m_windows.windowClassName(window), flags))
        return true;
    if ((flags & kFindByChildText) && !self->childMatches(window, flags))
        return true;
    self->m_matches.push_back(window);
    ++self->m_nMatches;
    // After a match the enumeration continues only with kFindAll, so without it the list holds at
    // most one window.
    return (flags & kFindAll) != 0;
}

bool CWindowFinder::titleMatches(const std::string& text, std::uint32_t flags) const {
    // An untitled window never passes a title filter, whatever the filter is.
    if (text.empty())
        return false;
    const bool exact = flags & kFindExactTitle;
    if (flags & kFindCaseSensitive)
        return exact ? text == m_sTitle : contains(text, m_sTitle);
    return exact ? lower(text) == m_sTitleLower : contains(lower(text), m_sTitleLower);
}

bool CWindowFinder::classMatches(const std::string& name, std::uint32_t flags) const {
    if (name.empty())
        return false;
    // A class name must be equal, never merely contained; without case both sides are lowered on
    // each call.
    return (flags & kFindCaseSensitive) ? name == m_sClass : lower(name) == lower(m_sClass);
}

bool CWindowFinder::childMatches(platform::WindowHandle window, std::uint32_t flags) const {
    for (const auto& text : m_windows.childWindowTexts(window)) {
        if (text.empty())
            continue;
        // The exact-case containment is tried first; when case is ignored, the lowered text is
        // also tried.
        if (contains(text, m_sChildText))
            return true;
        if (!(flags & kFindCaseSensitive) && contains(lower(text), m_sChildTextLower))
            return true;
    }
    return false;
}

} // namespace vrx::autocomplete
