/*
 * Parses and edits a private-profile text without building a tree. Every query splits text_ into
 * Line records of offsets, finds the section header and the key line by case-insensitive name, and
 * reads the value straight from the text. Edits splice bytes into text_ at those offsets, so lines
 * they don't touch keep their exact bytes, terminators and order. Only the first section with a
 * matching name, and the first matching key in it, are used; duplicates later in the text are
 * never read or changed.
 */
#include "common/IniText.h"

#include <cctype>
#include <climits>

namespace vrx {

namespace {

constexpr std::string_view kBlanks = " \t";

// An all-blank line gives an empty view; otherwise the span runs from the first to the last
// non-blank, e.g. "  a b\t" gives "a b".
std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

// "[Name]" with optional blanks; returns false for any other line.
bool sectionName(std::string_view line, std::string_view& name) {
    const auto t = trimBlanks(line);
    if (t.empty() || t.front() != '[')
        return false;
    // Anything after the first ']' is ignored, so "[A] x" names section A, while "[A" is not a
    // header.
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = trimBlanks(t.substr(1, close - 1));
    return true;
}

// "Key=Value"; the value is everything after the first '=', untouched.
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    // Only the key is trimmed; a line such as "=x" still parses, with an empty key.
    key = trimBlanks(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

} // namespace

// Lengths must match first; then each byte is compared after tolower, so "Key" equals "KEY".
bool iniNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

IniText::IniText(std::string_view text) {
    // Everything from the first zero byte on is dropped, so "a=1\0\0" keeps "a=1".
    const auto nul = text.find('\0');
    text_ = std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

// A lone CR, a lone LF and CR LF each end one line. An unterminated last line gets end == next ==
// text size, and an empty text yields no lines.
std::vector<IniText::Line> IniText::lines() const {
    std::vector<Line> out;
    std::size_t pos = 0;
    while (pos < text_.size()) {
        // A plain scan: find_first_of looks each character up in the set by a call.
        std::size_t eol = pos;
        while (eol < text_.size() && text_[eol] != '\r' && text_[eol] != '\n')
            ++eol;
        if (eol == text_.size()) {
            out.push_back({pos, text_.size(), text_.size()});
            break;
        }
        std::size_t next = eol + 1;
        // CR followed by LF counts as one terminator, so "a\r\nb" gives lines starting at 0 and 3,
        // with no empty line between.
        if (text_[eol] == '\r' && next < text_.size() && text_[next] == '\n')
            ++next;
        out.push_back({pos, eol, next});
        pos = next;
    }
    return out;
}

std::string_view IniText::lineText(const Line& l) const {
    return std::string_view(text_).substr(l.begin, l.end - l.begin);
}

bool IniText::findSection(const std::vector<Line>& ls, std::string_view section,
                          std::size_t& header, std::size_t& endLine) const {
    for (std::size_t i = 0; i < ls.size(); ++i) {
        std::string_view name;
        if (sectionName(lineText(ls[i]), name) && iniNameEquals(name, section)) {
            header = i;
            endLine = ls.size();
            // The section runs up to the next header of any name, or to the end of the text.
            for (std::size_t j = i + 1; j < ls.size(); ++j) {
                std::string_view other;
                if (sectionName(lineText(ls[j]), other)) {
                    endLine = j;
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

bool IniText::findKey(const std::vector<Line>& ls, std::string_view section, std::string_view key,
                      std::size_t& index) const {
    std::size_t header = 0, endLine = 0;
    if (!findSection(ls, section, header, endLine))
        return false;
    // Lines without '=' are skipped; the first matching key wins even if it appears again later.
    for (std::size_t i = header + 1; i < endLine; ++i) {
        std::string_view k, v;
        if (keyValue(lineText(ls[i]), k, v) && iniNameEquals(k, key)) {
            index = i;
            return true;
        }
    }
    return false;
}

std::string IniText::getString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t maxLength) const {
    const auto ls = lines();
    std::size_t idx = 0;
    std::string_view value = defaultValue;
    if (findKey(ls, section, key, idx)) {
        std::string_view k;
        keyValue(lineText(ls[idx]), k, value);
    }
    // The cut applies to defaultValue too, and maxLength counts bytes, not characters.
    return std::string(value.substr(0, std::min(maxLength, value.size())));
}

int IniText::getInt(std::string_view section, std::string_view key, int defaultValue) const {
    const auto ls = lines();
    std::size_t idx = 0;
    if (!findKey(ls, section, key, idx))
        return defaultValue;
    std::string_view k, v;
    keyValue(lineText(ls[idx]), k, v);
    std::size_t i = 0;
    // Example: "  -42abc" skips two blanks, takes the sign, reads 42 and stops at 'a', giving -42;
    // "abc" gives 0.
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
        n = n * 10 + (v[i] - '0');
        // Capping at INT_MAX + 1 keeps n small and lets "-2147483648" reach INT_MIN, while
        // "2147483648" or larger ends as INT_MAX after the clamp below.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1; // saturate instead of overflowing
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

bool IniText::hasKey(std::string_view section, std::string_view key) const {
    const auto ls = lines();
    std::size_t idx = 0;
    return findKey(ls, section, key, idx);
}

void IniText::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const auto ls = lines();
    std::size_t idx = 0;
    if (findKey(ls, section, key, idx)) {
        const auto& l = ls[idx];
        // The first '=' of the line is the one keyValue split on. The old value is everything from
        // there to the terminator, and the terminator stays in place.
        const auto eq = text_.find('=', l.begin);
        text_.replace(eq + 1, l.end - eq - 1, value);
        return;
    }
    std::string keyLine;
    keyLine.append(key).append("=").append(value).append("\r\n");
    std::size_t header = 0, endLine = 0;
    if (findSection(ls, section, header, endLine)) {
        // After the section's last non-blank line, so a blank separator line stays last.
        std::size_t last = header;
        for (std::size_t i = header + 1; i < endLine; ++i)
            if (!trimBlanks(lineText(ls[i])).empty())
                last = i;
        // Inserting at next puts the key after that line's terminator. When that line is the
        // unterminated end of the text, CR LF is added first so the key starts a line of its own.
        std::size_t at = ls[last].next;
        if (ls[last].end == ls[last].next) { // last line of the text without a terminator
            text_.insert(at, "\r\n");
            at += 2;
        }
        text_.insert(at, keyLine);
        return;
    }
    // With neither the key nor the section present, a new section holding this one key goes at the
    // end.
    appendSection(section, {{key, value}});
}

void IniText::appendSection(std::string_view section, const std::vector<KeyValue>& keys) {
    // A text whose last line has no terminator gets CR LF first, so the header starts a new line.
    if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r')
        text_.append("\r\n");
    text_.append("[").append(section).append("]\r\n");
    for (const auto& [key, value] : keys)
        text_.append(key).append("=").append(value).append("\r\n");
}

bool IniText::deleteKey(std::string_view section, std::string_view key) {
    const auto ls = lines();
    std::size_t idx = 0;
    if (!findKey(ls, section, key, idx))
        return false;
    // Erasing through next removes the line together with its terminator, leaving no empty line
    // behind.
    text_.erase(ls[idx].begin, ls[idx].next - ls[idx].begin);
    return true;
}

std::vector<std::string> IniText::keys(std::string_view section) const {
    std::vector<std::string> out;
    const auto ls = lines();
    std::size_t header = 0, endLine = 0;
    if (!findSection(ls, section, header, endLine))
        return out;
    for (std::size_t i = header + 1; i < endLine; ++i) {
        std::string_view k, v;
        // Lines without '=' or with an empty key are not listed. Of keys that differ only in case,
        // the spelling of the first is kept.
        if (!keyValue(lineText(ls[i]), k, v) || k.empty())
            continue;
        bool seen = false;
        for (const auto& s : out)
            seen = seen || iniNameEquals(s, k);
        if (!seen)
            out.emplace_back(k);
    }
    return out;
}

// Every header line is listed, including repeated names and names that differ only in case.
std::vector<std::string> IniText::sections() const {
    std::vector<std::string> out;
    for (const auto& l : lines()) {
        std::string_view name;
        if (sectionName(lineText(l), name))
            out.emplace_back(name);
    }
    return out;
}

} // namespace vrx
