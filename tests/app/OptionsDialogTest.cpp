/*
 * Qt tests for OptionsDialog, a three-tab settings dialog over the [Setting] section of the
 * settings file. Controls are found by numeric object names, each page has its own Apply button,
 * and the work-folder page asks a FolderChooser callback for folders instead of opening a real
 * picker. RecordingUserList stands in for the user list so the tests see the calls the User List
 * page makes, and each test starts from a fresh temporary directory.
 */
#include "gui/OptionsDialog.h"
#include "QtTestApp.h"
#include "common/FileUtil.h"
#include "common/IniFile.h"
#include "gui/UserListControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vrx::app::OptionsDialog;

namespace {

// Records calls instead of changing a real list: each maximum passed and each clear.
class RecordingUserList : public vrx::app::UserListControl {
public:
    void SetMaxHistoryItems(int n) override { maxCalls.push_back(n); }
    void ClearHistory() override { ++clears; }
    std::vector<int> maxCalls;
    int clears = 0;
};

class Options : public ::testing::Test {
protected:
    void SetUp() override {
        vrx::test::qtApp();
        // mkdtemp replaces the XXXXXX in tmpl with the name of the folder it creates, so tmpl then
        // holds its path.
        char tmpl[] = "/tmp/vrx-options-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        paths = vrx::AppPaths::resolve("/usr/bin/vaultrix", tmpl);
    }
    void TearDown() override { fs::remove_all(paths.settingsDir); }

    std::unique_ptr<OptionsDialog> open(vrx::app::FolderChooser chooser = {}) {
        // exe is passed explicitly; it is the path the autostart entry must run.
        return std::make_unique<OptionsDialog>(paths, userList, std::move(chooser), nullptr, exe);
    }
    void writeSettings(const std::string& text) {
        ASSERT_TRUE(vrx::writeFileAtomically(paths.settingsFile(), text));
    }
    // "<missing>" tells an absent key apart from a stored empty value.
    std::string key(const char* name) const {
        return vrx::IniFile(paths.settingsFile()).getString("Setting", name, "<missing>");
    }
    // Object names are numeric ids; EXPECT is used because gtest's ASSERT cannot return a value,
    // so a missing control records a failure and yields null.
    template <typename W> static W* control(QWidget* page, int id) {
        auto* w = page->findChild<W*>(QString::number(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static QWidget* page(OptionsDialog& dlg, int index) {
        // Tab widget "1063" holds the pages in order System, Work Folder, User List.
        return dlg.findChild<QTabWidget*>("1063")->widget(index);
    }

    vrx::AppPaths paths;
    RecordingUserList userList;
    fs::path exe = "/opt/vaultrix/bin/vaultrix";
};

TEST_F(Options, PagesInOrderAndPreviousNextWrapAround) {
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), "Setting Options");
    auto* tabs = dlg->findChild<QTabWidget*>("1063");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "System");
    EXPECT_EQ(tabs->tabText(1), "Work Folder");
    EXPECT_EQ(tabs->tabText(2), "User List");
    EXPECT_EQ(dlg->currentPage(), OptionsDialog::kSystem);

    auto* previous = control<QPushButton>(dlg.get(), 1012);
    auto* next = control<QPushButton>(dlg.get(), 1048);
    // Previous on the first page wraps to the last, and Next on the last wraps to the first.
    previous->click();
    EXPECT_EQ(dlg->currentPage(), OptionsDialog::kUserList);
    next->click();
    EXPECT_EQ(dlg->currentPage(), OptionsDialog::kSystem);
    next->click();
    EXPECT_EQ(dlg->currentPage(), OptionsDialog::kWorkFolder);
    previous->click();
    EXPECT_EQ(dlg->currentPage(), OptionsDialog::kSystem);
}

TEST_F(Options, SystemPageShowsStoredFlags) {
    // "yes" is not "1"; a missing key counts as on.
    writeSettings("[Setting]\r\nLoadFile=0\r\nAutoBackup=yes\r\nClearClip=10\r\n");
    auto dlg = open();
    auto* p = page(*dlg, 0);
    // 1065 shows LoadFile, 1067 Startup and 1068 ClearClip; ClearClip=10 is ticked while
    // AutoBackup=yes is not.
    EXPECT_FALSE(control<QCheckBox>(p, 1065)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(p, 1066)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(p, 1067)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(p, 1068)->isChecked());
    EXPECT_EQ(control<QCheckBox>(p, 1067)->text(), "Launch application at Windows startup");
    // Apply starts disabled and is enabled by the first change.
    EXPECT_FALSE(control<QPushButton>(p, 1064)->isEnabled());
}

TEST_F(Options, SystemApplyStoresFlagsAndSwitchesTheAutostartEntry) {
    writeSettings("[Setting]\r\nStartup=0\r\n");
    auto dlg = open();
    auto* p = page(*dlg, 0);
    auto* apply = control<QPushButton>(p, 1064);
    control<QCheckBox>(p, 1065)->click(); // LoadFile off
    control<QCheckBox>(p, 1067)->click(); // Startup on
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    // Apply writes every flag: AutoBackup and ClearClip, missing here, were shown ticked and so
    // are stored as 1.
    EXPECT_EQ(key("LoadFile"), "0");
    EXPECT_EQ(key("AutoBackup"), "1");
    EXPECT_EQ(key("ClearClip"), "1");
    EXPECT_EQ(key("Startup"), "1");
    std::string entry;
    ASSERT_TRUE(vrx::readFileBytes(paths.autostartFile(), entry));
    // The entry's Exec line quotes the executable path given to the dialog.
    EXPECT_NE(entry.find("\nExec=\"/opt/vaultrix/bin/vaultrix\"\n"), std::string::npos);

    control<QCheckBox>(p, 1067)->click(); // Startup off
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(key("Startup"), "0");
    // Unticking Startup deletes the entry file.
    EXPECT_FALSE(fs::exists(paths.autostartFile()));
}

TEST_F(Options, SystemPageShowsAndStoresTheClipboardAndAutoLockTimes) {
    // The time boxes are found by descriptive names, unlike the numbered controls.
    auto seconds = [](OptionsDialog& d) { return d.findChild<QSpinBox*>("clipboardSeconds"); };
    auto minutes = [](OptionsDialog& d) { return d.findChild<QSpinBox*>("autoLockMinutes"); };
    {
        // Defaults when missing: 10 s, auto-lock off.
        auto dlg = open();
        EXPECT_EQ(seconds(*dlg)->value(), 10);
        EXPECT_EQ(minutes(*dlg)->value(), 0);
        // Zero minutes is shown as "Off".
        EXPECT_EQ(minutes(*dlg)->text(), "Off");
    }
    // A hand-edited 0 would keep a secret forever: it reads as the shortest time.
    writeSettings("[Setting]\r\nClipboardSeconds=0\r\nAutoLockMinutes=-3\r\n");
    auto dlg = open();
    // Read values are clamped: 0 seconds up to 1, -3 minutes up to 0.
    EXPECT_EQ(seconds(*dlg)->value(), 1);
    EXPECT_EQ(minutes(*dlg)->value(), 0);
    auto* apply = control<QPushButton>(page(*dlg, 0), 1064);
    seconds(*dlg)->setValue(30);
    minutes(*dlg)->setValue(5);
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(key("ClipboardSeconds"), "30");
    EXPECT_EQ(key("AutoLockMinutes"), "5");
}

TEST_F(Options, SystemApplyStaysEnabledWhenTheEntryCannotBeWritten) {
    // A plain file where the autostart folder belongs makes the entry impossible to write.
    ASSERT_TRUE(vrx::writeFileAtomically(paths.autostartDir, "not a folder"));
    auto dlg = open();
    auto* p = page(*dlg, 0);
    auto* apply = control<QPushButton>(p, 1064);
    control<QCheckBox>(p, 1068)->click(); // ClearClip off; Startup stays ticked
    apply->click();
    // Apply stays enabled after the failed entry write, so it can be retried.
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(key("ClearClip"), "0"); // the flags are stored anyway
    EXPECT_EQ(key("Startup"), "1");
}

TEST_F(Options, WorkFolderApplyOnlyAfterACompletedBrowse) {
    writeSettings("[Setting]\r\nPasswordPath=/old/data\r\n");
    std::vector<std::string> titles;
    std::optional<fs::path> answer;
    // The chooser records each title and returns the current answer; an empty optional acts as a
    // cancelled browse.
    auto dlg = open([&](const std::string& title) {
        titles.push_back(title);
        return answer;
    });
    auto* p = page(*dlg, 1);
    auto* passwordDir = control<QLineEdit>(p, 1007);
    auto* backupDir = control<QLineEdit>(p, 1008);
    auto* apply = control<QPushButton>(p, 1064);
    EXPECT_EQ(passwordDir->text(), "/old/data");
    EXPECT_EQ(backupDir->text().toStdString(), paths.defaultBackupDir().string());
    EXPECT_FALSE(apply->isEnabled());

    passwordDir->setText("/typed/data"); // typing alone does not enable Apply
    EXPECT_FALSE(apply->isEnabled());
    // On this page 1048 is the backup folder's Browse button, a different control from the
    // dialog's Next button of the same id.
    control<QPushButton>(p, 1048)->click(); // cancelled
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(backupDir->text().toStdString(), paths.defaultBackupDir().string());

    answer = fs::path("/chosen/backup");
    control<QPushButton>(p, 1048)->click();
    EXPECT_EQ(backupDir->text(), "/chosen/backup");
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    // The hand edit of the other field is stored too.
    EXPECT_EQ(key("PasswordPath"), "/typed/data");
    EXPECT_EQ(key("BackupPath"), "/chosen/backup");

    // 1070 browses for the auto-save folder and fills the password field with the same answer.
    control<QPushButton>(p, 1070)->click();
    EXPECT_EQ(passwordDir->text(), "/chosen/backup");
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Select the folder you want to backup password file to:",
                          "Select the folder you want to backup password file to:",
                          "Select the folder you want to auto save password file to:"}));
}

TEST_F(Options, UserListApplyAndClearReachTheUserList) {
    writeSettings("[Setting]\r\nUserLength=3\r\n");
    auto dlg = open();
    auto* p = page(*dlg, 2);
    // 1071 holds UserLength, limited to 1 to 10.
    auto* spin = control<QSpinBox>(p, 1071);
    EXPECT_EQ(spin->value(), 3);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 10);
    EXPECT_TRUE(control<QLineEdit>(p, 1072)->isReadOnly());
    auto* apply = control<QPushButton>(p, 1064);
    // Unlike the other pages, this Apply is enabled from the start and stays enabled after use.
    EXPECT_TRUE(apply->isEnabled());

    spin->setValue(7);
    apply->click();
    EXPECT_TRUE(apply->isEnabled());
    // One Apply passes the new maximum to the user list once and stores UserLength.
    EXPECT_EQ(userList.maxCalls, std::vector<int>{7});
    EXPECT_EQ(key("UserLength"), "7");
    EXPECT_EQ(userList.clears, 0);

    // 1034 clears the user list's history without writing settings.
    control<QPushButton>(p, 1034)->click();
    EXPECT_EQ(userList.clears, 1);
    EXPECT_EQ(key("UserLength"), "7"); // setting.set untouched
}

TEST_F(Options, UserListLengthOutsideTheRangeIsClamped) {
    // A missing key shows 5, and stored values outside 1 to 10 are clamped, 50 to 10 and 0 to 1.
    for (const auto& [stored, shown] : {std::pair{"", 5}, {"50", 10}, {"0", 1}}) {
        // For the empty case only the section header is written.
        writeSettings(std::string("[Setting]\r\n") + (*stored ? "UserLength=" : "") + stored +
                      "\r\n");
        auto dlg = open();
        EXPECT_EQ(control<QSpinBox>(page(*dlg, 2), 1071)->value(), shown) << stored;
    }
}

} // namespace
