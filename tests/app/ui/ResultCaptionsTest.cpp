/*
 * Checks, table by table, that the caption of a result's message box depends on both the command
 * that ran and the kind of Result the store gave back.
 */
#include "gui/ResultCaptions.h"

#include <gtest/gtest.h>

using vrx::gui::Answering;
using vrx::gui::resultCaption;
using vrx::store::Result;

// The store reports what happened; each command titles its message box its own way.
TEST(ResultCaptions, EachCommandTitlesItsAnswer) {
    // Covers a refusal for a taken name, a plain refusal, a plain failure and a failure because
    // nobody is signed in.
    const auto taken = Result::refused("taken", Result::Reason::NameTaken);
    const auto refused = Result::refused("field");
    const auto failed = Result::failed("disk");
    const auto notSignedIn = Result::failed("sign in", Result::Reason::NotSignedIn);
    const struct {
        Answering command;
        Result result;
        const char* caption;
    } cases[] = {
        {Answering::Item, taken, "Add new password item failed"},
        {Answering::Item, refused, "Vaultrix"},
        {Answering::Item, failed, "Vaultrix"},
        {Answering::CreateGroup, taken, "Create Group Failed"},
        {Answering::CreateGroup, failed, "Create Group Failed"},
        {Answering::RenameGroup, taken, "Create Group Failed"},
        {Answering::RenameGroup, failed, "Vaultrix"},
        {Answering::Backup, Result::success("done"), "Information"},
        {Answering::Backup, failed, "Information"},
        {Answering::Backup, notSignedIn, "No user logined"},
        {Answering::Delete, failed, "Vaultrix"},
        {Answering::File, failed, "Vaultrix"},
    };
    // The command is printed as a number beside the result's message, so a failing case can be
    // told apart.
    for (const auto& c : cases)
        EXPECT_EQ(resultCaption(c.command, c.result), c.caption)
            << static_cast<int>(c.command) << " " << c.result.message;
}
