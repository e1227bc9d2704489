// The dialogs behind ModalQuestions: captions per mode, refusals that keep the input, and the
// item editor's own buttons.
#include "gui/AccountDialog.h"
#include "gui/GroupDialog.h"
#include "gui/ItemDialog.h"
#include "gui/LoginDialog.h"
#include "gui/QtModalQuestions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace vrx;

// The request carries the user name, a check that records every password it is given, and an empty
// last field. accept() asks that check, and the dialog stays open while the check returns false.
TEST(Dialogs, LogInKeepsOpenAndEmptiesTheFieldOnAWrongPassword) {
    std::vector<std::string> tried;
    app::LoginRequest r{"anna",
                        [&](const std::string& p) {
                            tried.push_back(p);
                            return p == "right";
                        },
                        {}};
    accounts::LoginDialog dlg(r);
    EXPECT_EQ(dlg.windowTitle(), "Vaultrix");
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    dlg.passwordField()->setText("wrong");
    // With "wrong" the check returns false, so the result stays Rejected and the field is emptied
    // for a new try. With "right" the result becomes Accepted, and the check has seen both
    // passwords in order.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.passwordField()->text().isEmpty());
    dlg.passwordField()->setText("right");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(tried, (std::vector<std::string>{"wrong", "right"}));
}

TEST(Dialogs, AccountAndGroupDialogsNameTheirMode) {
    // Both modes go through the same checks. The accept callback always returns false, so accept()
    // never closes the dialog, and the password typed before it must still be there afterwards.
    for (bool update : {false, true}) {
        app::AccountRequest r{update, {"anna", "", "", "h"}, [](const auto&) { return false; }};
        accounts::AccountDialog dlg(r);
        EXPECT_EQ(dlg.windowTitle(), update ? "Please Input New Password" : "Add New User");
        EXPECT_EQ(dlg.confirmButton()->text(), update ? "Update" : "Create");
        // The user name can be edited only when adding: in update mode the field is read-only.
        EXPECT_EQ(dlg.userNameField()->isReadOnly(), update);
        dlg.passwordField()->setText("typed");
        dlg.accept(); // refused: everything typed stays
        EXPECT_EQ(dlg.passwordField()->text(), "typed");
    }
    for (bool rename : {false, true}) {
        // accept() is never called here, so the callback's true result does not matter. The test
        // checks that the caption depends on the mode and that the given name starts fully
        // selected.
        app::GroupRequest r{rename, "Bank", [](const std::string&) { return true; }};
        store::GroupDialog dlg(r);
        EXPECT_EQ(dlg.windowTitle(), "Group");
        EXPECT_EQ(dlg.okButton()->text(), rename ? "Edit" : "Ok");
        EXPECT_EQ(dlg.nameField()->selectedText(), "Bank");
    }
}

// Modify mode with fixed callbacks. Generate always yields "Gen3rated", the sequence editor always
// yields "<Password>", and accept always refuses, so the dialog stays open all the way through.
TEST(Dialogs, ItemEditorButtonsShowGenerateAndEditSequence) {
    app::ItemRequest r;
    r.modify = true;
    r.initial = {.title = "Mail",
                 .userName = "me",
                 .password = "pw",
                 .autoFill = "<UserName>",
                 .comments = "a\nb",
                 .retypedPassword = "pw"};
    r.accept = [](const app::ItemFields&) { return false; };
    r.generatePassword = [] { return std::optional<std::string>("Gen3rated"); };
    r.editSequence = [](const std::string&) { return std::optional<std::string>("<Password>"); };
    store::ItemDialog dlg(r);
    EXPECT_EQ(dlg.windowTitle(), "Modify Password Item");
    // The sequence can only change through the editSequence button, never by typing.
    EXPECT_TRUE(dlg.sequenceField()->isReadOnly());
    EXPECT_EQ(dlg.passwordField()->echoMode(), QLineEdit::Password);
    // The toggle switches both the password and the retype field between masked and plain text and
    // flips the button caption. Two toggles bring it back to where it started.
    dlg.toggleShowPassword();
    EXPECT_EQ(dlg.passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dlg.retypeField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dlg.showPasswordButton()->text(), "Hide Password");
    dlg.toggleShowPassword();
    EXPECT_EQ(dlg.showPasswordButton()->text(), "Show Password");
    // Generating fills both password fields, so they still match. Editing the sequence replaces
    // the auto-fill text with the callback's result, and the comments keep their line break.
    dlg.generatePassword();
    dlg.editSequence();
    const auto f = dlg.fields();
    EXPECT_EQ(f.password, "Gen3rated");
    EXPECT_EQ(f.retypedPassword, "Gen3rated");
    EXPECT_EQ(f.autoFill, "<Password>");
    EXPECT_EQ(f.comments, "a\nb");
    // The accept callback refuses, so the title field keeps "Mail".
    dlg.accept();
    EXPECT_EQ(dlg.titleField()->text(), "Mail");
}

// Each box must take the topmost modal dialog as its parent and keep its stay-on-top flag, so that
// the dialog cannot hide it.
TEST(Dialogs, MessageBoxesStayAboveATopmostOwnerFitTheirCaptionAndMayDefaultToCancel) {
    app::QtModalQuestions questions;
    // A topmost dialog in its own modal loop, as the select and log-in dialogs are.
    QDialog topmost;
    topmost.setWindowFlag(Qt::WindowStaysOnTopHint);
    topmost.setWindowModality(Qt::ApplicationModal);
    topmost.show();
    struct Case {
        app::MessageRequest request;
        QMessageBox::StandardButton wantDefault;
    } cases[] = {
        {{"the usual", "Your Password Hint:"}, QMessageBox::Ok},
        {{"Replace it?", "Vaultrix", app::MessageIcon::Exclamation, app::MessageButtons::OkCancel,
          true},
         QMessageBox::Cancel},
        {{"Delete it?", "Vaultrix", app::MessageIcon::Exclamation, app::MessageButtons::OkCancel},
         QMessageBox::Ok},
    };
    // showMessage blocks in its own modal loop, so a zero-delay timer runs the checks from inside
    // that loop. The timer finds the box as the active modal widget, and clicking its default
    // button ends the loop. The box must be at least 100 pixels wider than its caption text.
    for (const auto& c : cases) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->parentWidget(), &topmost);
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100);
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.wantDefault);
            box->defaultButton()->click(); // what Enter does
        });
        // showMessage returns true only when Ok is clicked. The second case passes a trailing
        // true, which makes Cancel the default, so it returns false. The third case leaves that
        // out and gets Ok.
        const bool ok = questions.showMessage(c.request);
        EXPECT_TRUE(seen) << c.request.text;
        EXPECT_EQ(ok, c.wantDefault == QMessageBox::Ok) << c.request.text;
    }
}

} // namespace
