#pragma once

// A signed-in main window with a few items, for the everyday commands (copy, search, lock).
#include "AppFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace vrx::app::testing {

class DailyUse : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        prepare();
        start();
        createAccount("anna", "pw");
        q().clearRecords();
        QGuiApplication::clipboard()->clear();
    }
    // Runs before the window starts (settings of a test's own).
    virtual void prepare() {}

    void addGroup(const std::string& name) {
        w().selectNode(w().root());
        q().add(ScriptedQuestions::Group{{name}});
        w().addGroup();
    }
    // Adds an item into the group selected at the time.
    void addItem(const std::string& title, const std::string& user, const std::string& password,
                 const std::string& comments = "") {
        q().add(ScriptedQuestions::Item{{[=](ItemFields& f) {
            f.title = title;
            f.userName = user;
            f.password = f.retypedPassword = password;
            f.comments = comments;
        }}});
        w().addItem();
    }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};

} // namespace vrx::app::testing
