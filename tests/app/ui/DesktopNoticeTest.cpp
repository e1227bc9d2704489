// The auto-fill notice: one box that does not block the program, and an entry in the Help
// menu that shows it again.
#include "gui/DesktopNotice.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

std::vector<QMessageBox*> noticeBoxes() {
    std::vector<QMessageBox*> boxes;
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->objectName() == "autoFillNotice" && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

TEST(DesktopNotice, ShownOnceWithoutBlockingAndAgainFromHelp) {
    QWidget window;
    QMenu help;
    window.show();
    const auto before = help.actions().size();
    vrx::app::announceAutoFillNotice("needs X11", &window, &help);

    auto boxes = noticeBoxes();
    ASSERT_EQ(boxes.size(), 1u); // and we got here: it did not wait for an answer
    EXPECT_EQ(boxes.front()->text(), "needs X11");
    EXPECT_FALSE(boxes.front()->isModal());
    boxes.front()->close();
    QApplication::processEvents();
    EXPECT_TRUE(noticeBoxes().empty());

    ASSERT_EQ(help.actions().size(), before + 1);
    help.actions().back()->trigger();
    boxes = noticeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->text(), "needs X11");
    boxes.front()->close();
}

TEST(DesktopNotice, NothingWhereAutoFillWorks) {
    QWidget window;
    QMenu help;
    vrx::app::announceAutoFillNotice("", &window, &help);
    EXPECT_TRUE(noticeBoxes().empty());
    EXPECT_TRUE(help.actions().isEmpty());
}

} // namespace
