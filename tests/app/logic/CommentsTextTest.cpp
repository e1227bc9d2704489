// Multi-line item comments: stored losslessly, while single-line comments and files written
// before keep their exact form.
#include "store/CommentsText.h"
#include "common/IniText.h"
#include "store/ItemFile.h"

#include <gtest/gtest.h>

namespace {

using namespace vrx::store;

// A round trip through itemPlainText and parseItemPlainText keeps comments with LF, CRLF, a lone
// CR, a literal backslash-n and a trailing backslash.
TEST(CommentsText, MultiLineCommentsComeBackExactly) {
    for (const std::string c :
         {"a\nb", "a\r\nb\r\n", "\\n is not a break\nC:\\new\\", "\r", "trailing\\"}) {
        ItemFields f{"T", "u", "p", "<UserName>", c, ""};
        const auto back = parseItemPlainText(itemPlainText(f), ItemReadOptions::viewer());
        EXPECT_EQ(back.comments, c);
    }
}

// Comments holds the one-line form with the breaks turned into blanks, while the exact text goes
// into a Comments Text key placed after Time.
TEST(CommentsText, OlderReadersSeeTheWholeCommentOnOneLine) {
    ItemFields f{"T", "u", "p", "", "line one\r\nline two\nthree", ""};
    const vrx::IniText ini(itemPlainText(f));
    EXPECT_EQ(ini.getString("Item", "Comments", ""), "line one line two three");
    EXPECT_EQ(ini.keys("Item"),
              (std::vector<std::string>{"Item Title", "User Name", "Password", "Auto Fill",
                                        "Comments", "Time", "Comments Text"}));
}

// A comment without line breaks gets no Comments Text key, and its backslashes are read literally,
// as in files written earlier.
TEST(CommentsText, SingleLineCommentsAndOldFilesAreUnchanged) {
    ItemFields f{"T", "u", "p", "", "C:\\new\\path", ""};
    const std::string plain = itemPlainText(f);
    EXPECT_EQ(plain.find("Comments Text"), std::string::npos);
    // A file written before: its backslashes are not escapes.
    const std::string old = "[Item]\r\nItem Title=T\r\nComments=C:\\new\\r\r\n";
    EXPECT_EQ(parseItemPlainText(old, ItemReadOptions::viewer()).comments, "C:\\new\\r");
    EXPECT_EQ(parseItemPlainText(plain, ItemReadOptions::viewer()).comments, "C:\\new\\path");
}

} // namespace
