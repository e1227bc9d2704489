/*
 * Scores how well item titles fit a window title. WindowTitle lower-cases the window title once
 * and collects its words, so that BestTitleMatch can compare many items against it. score first
 * tries every place where the whole lower-cased item title occurs in the window text. If there is
 * none, it falls back to counting the words the two titles share. BestTitleMatch keeps the first
 * item with the highest positive score.
 */
#include "autocomplete/TitleMatch.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace vrx::autocomplete {

namespace {

// Scores of a title found whole; far above any count of shared word letters.
constexpr int kWholeTitle = 1'000'000;
// Example: "Forum" in "Forum - Log in - Firefox" stands alone and scores 2,000,000 + 5. "Log" in
// "Catalog" is only contained and scores 1,000,000 + 3.
constexpr int kWholeWords = 2'000'000;
// Shorter words, such as "in" or "my", are never counted as shared words.
constexpr std::size_t kMinWordLength = 3;

// Only ASCII bytes are lowered; bytes from 0x80 up stay as they are, so UTF-8 sequences are never
// altered.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Bytes of UTF-8 sequences count as letters, so that accented words stay whole.
bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) != 0;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    // The appended space ends the last word, so a title that ends in a letter still has its last
    // word flushed.
    for (char c : s + ' ') {
        if (isWordChar(c)) {
            word += c;
        } else {
            if (word.size() >= kMinWordLength)
                out.push_back(word);
            word.clear();
        }
    }
    return out;
}

// True when the characters just before and just after the match are not word characters, or are
// the text's ends.
bool standsAlone(const std::string& text, std::size_t at, std::size_t length) {
    const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
    const bool endsWord = at + length == text.size() || !isWordChar(text[at + length]);
    return startsWord && endsWord;
}

// The window title as every item is compared with it: worked out once per dialog.
struct WindowTitle {
    explicit WindowTitle(std::string_view title) : text(lower(title)) {
        const auto list = words(text);
        wordSet.insert(list.begin(), list.end());
    }
    std::string text;
    std::set<std::string> wordSet;
};

int score(std::string_view itemTitle, const WindowTitle& window) {
    const std::string item = lower(itemTitle);
    if (item.empty() || window.text.empty())
        return 0;
    // The length is capped at 100,000 so that adding it to a base of 2,000,000 stays well within
    // int.
    const int length = static_cast<int>(std::min<std::size_t>(item.size(), 100'000));

    int best = 0;
    // Searching again from at + 1 tries every occurrence, so a later occurrence that stands alone
    // can beat an earlier one inside a word.
    for (auto at = window.text.find(item); at != std::string::npos;
         at = window.text.find(item, at + 1)) {
        best = std::max(
            best, (standsAlone(window.text, at, item.size()) ? kWholeWords : kWholeTitle) + length);
    }
    if (best > 0)
        return best;

    // A word repeated in the item counts once. Example: "bank account" against "my account - bank"
    // scores 4 + 7 = 11.
    std::set<std::string> counted;
    int shared = 0;
    for (const auto& w : words(item))
        if (window.wordSet.count(w) != 0 && counted.insert(w).second)
            shared += static_cast<int>(std::min<std::size_t>(w.size(), 1000));
    // The cap keeps any word fit below kWholeTitle, so it never outranks a whole-title fit.
    return std::min(shared, kWholeTitle - 1);
}

} // namespace

int TitleMatchScore(std::string_view itemTitle, std::string_view windowTitle) {
    return score(itemTitle, WindowTitle(windowTitle));
}

std::optional<std::size_t> BestTitleMatch(const std::vector<std::string>& itemTitles,
                                          std::string_view windowTitle) {
    const WindowTitle window(windowTitle);
    std::optional<std::size_t> best;
    int bestScore = 0;
    for (std::size_t i = 0; i < itemTitles.size(); ++i) {
        const int s = score(itemTitles[i], window);
        // The strict comparison keeps the first of equal scores; a score of 0 is never taken, so
        // nothing fitting gives nullopt.
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return best;
}

} // namespace vrx::autocomplete
