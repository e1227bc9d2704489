#pragma once

// A main window over a private home directory, driven by scripted answers.
#include "common/IniFile.h"
#include "gui/MainWindow.h"
#include "support/ScriptedQuestions.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace vrx::app::testing {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("vrx-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        paths_ = AppPaths::resolve(home_ / "bin" / "vaultrix", home_.string());
    }
    void TearDown() override {
        window_.reset();
        std::filesystem::remove_all(home_);
    }

    // A new session (as at program start); the previous window closes first.
    MainWindow& start() {
        window_.reset();
        q_ = std::make_unique<ScriptedQuestions>();
        window_ = std::make_unique<MainWindow>(paths_, *q_);
        window_->initialise();
        return *window_;
    }
    // The same, with the first answers already scripted (for the log-in at start-up).
    MainWindow& start(std::vector<ScriptedQuestions::Step> steps) {
        window_.reset();
        q_ = std::make_unique<ScriptedQuestions>();
        for (auto& s : steps)
            q_->add(std::move(s));
        window_ = std::make_unique<MainWindow>(paths_, *q_);
        window_->initialise();
        return *window_;
    }

    MainWindow& w() { return *window_; }
    ScriptedQuestions& q() { return *q_; }
    IniFile settings() const { return IniFile(paths_.settingsFile()); }

    // Creates an account through "Add &User"; the new file is open afterwards. `seal` is the
    // box "Encrypt the file with the access password".
    void createAccount(const std::string& user, const std::string& password,
                       const std::string& hint = "", bool seal = true) {
        q().add(ScriptedQuestions::Account{{{user, password, password, hint, seal}}});
        w().addUser();
    }

    static std::string text(QLineEdit* e) { return e->text().toStdString(); }
    std::string selectedText() const {
        auto* n = window_->selectedNode();
        return n == nullptr ? std::string("<none>") : n->text(0).toStdString();
    }
    // Finds a node by the texts below the root; nullptr when missing.
    QTreeWidgetItem* node(std::vector<std::string> path) const {
        QTreeWidgetItem* n = window_->root();
        for (const auto& part : path) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; n != nullptr && i < n->childCount(); ++i)
                if (n->child(i)->text(0).toStdString() == part)
                    next = n->child(i);
            n = next;
        }
        return n;
    }
    std::vector<std::string> childTexts(QTreeWidgetItem* n) const {
        std::vector<std::string> out;
        for (int i = 0; n != nullptr && i < n->childCount(); ++i)
            out.push_back(n->child(i)->text(0).toStdString());
        return out;
    }

    std::filesystem::path home_;
    AppPaths paths_;
    std::unique_ptr<ScriptedQuestions> q_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace vrx::app::testing
