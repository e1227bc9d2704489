/*
 * Tests the dialog that builds an auto-complete sequence from token buttons. Its widgets are found
 * by object names that are numeric ids. The sequence starts from a default, Clear empties it and
 * each button appends its token. OK accepts, Cancel rejects, and Help calls the launcher only when
 * one was given.
 */
#include "gui/CAutoCompleteSequenceDlg.h"
#include "../app/QtTestApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using vrx::CAutoCompleteSequenceDlg;

// Each button's object name is its numeric id; a missing button is reported with that id.
QPushButton* button(QWidget& dlg, int id) {
    auto* b = dlg.findChild<QPushButton*>(QString::number(id));
    EXPECT_NE(b, nullptr) << id;
    return b;
}

TEST(SequenceEditor, StartsFromTheDefaultAndAppendsTokens) {
    vrx::test::qtApp();
    CAutoCompleteSequenceDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Add New Auto Complete Sequence ");
    auto* edit = dlg.findChild<QLineEdit*>("1007");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(dlg.sequence(), "<UserName><TAB><Password><Enter>");

    // After Clear, the six appends below build the sequence from empty, so the expected string
    // shows their order exactly.
    button(dlg, 1034)->click(); // Clear
    EXPECT_EQ(dlg.sequence(), "");
    struct Append {
        int id;
        const char* label;
    };
    const Append appends[] = {{1048, "User Name"}, {1012, "Password"}, {1054, "Item Title"},
                              {1055, "Comments"},  {1056, "<TAB>"},    {1057, "<Enter>"}};
    for (const auto& a : appends) {
        EXPECT_EQ(button(dlg, a.id)->text(), a.label);
        button(dlg, a.id)->click();
    }
    // A second TAB is appended after the one from the loop, so tokens may repeat.
    button(dlg, 1056)->click();
    EXPECT_EQ(dlg.sequence(), "<UserName><Password><ItemTitle><Comments><TAB><Enter><TAB>");
    button(dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(SequenceEditor, HelpCallsTheLauncherAndCancelRejects) {
    vrx::test::qtApp();
    int helps = 0;
    CAutoCompleteSequenceDlg dlg([&] { ++helps; });
    button(dlg, 1059)->click();
    EXPECT_EQ(helps, 1);
    button(dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // A dialog built without a launcher still has the Help button; clicking it must simply do
    // nothing.
    CAutoCompleteSequenceDlg withoutHelp;
    button(withoutHelp, 1059)->click(); // no launcher wired: nothing happens
}

} // namespace
