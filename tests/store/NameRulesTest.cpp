/*
 * Checks isValidName against a table of names that a Windows file system can or cannot store. Also
 * checks that findNameIgnoringCase returns the on-disk spelling of a file or directory that
 * matches regardless of case, and nullopt when nothing matches.
 */
#include "store/NameRules.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace vrx::store;

namespace {

TEST(NameRules, RefusesNamesWindowsCannotStore) {
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Bank", true},     {"a.b", true},         {"Wait...x", true},   {" lead", true},
        {"Temp", true},     {"", false},           {".", false},         {"..", false},
        {"trail.", false},  {"trail ", false},     {"a\\b", false},      {"a/b", false},
        {"C:x", false},     {"a*", false},         {"why?", false},      {"\"q\"", false},
        {"<a>", false},     {"a|b", false},        {"tab\there", false}, {"nl\n", false},
        {"del\x7f", false}, {"caf\xc3\xa9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(NameRules, FindsExistingNamesWithoutRegardToCase) {
    vrx::test::TempDir t;
    vrx::test::writeFile(t / "Home.itm", "");
    std::filesystem::create_directories(t / "Bank");
    EXPECT_EQ(findNameIgnoringCase(t.path(), "HOME.ITM"), "Home.itm");
    EXPECT_EQ(findNameIgnoringCase(t.path(), "bank"), "Bank");
    // "Home" does not find "Home.itm": the whole name, extension included, must match.
    EXPECT_EQ(findNameIgnoringCase(t.path(), "Home"), std::nullopt);
}

} // namespace
