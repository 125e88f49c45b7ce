// The windows a test leaves open are deleted between tests. Some of them belong to another window:
// an editable list's drop-down, a page's pop-up menu. Their owner keeps a plain pointer to them and
// reaches them as it closes (a list hides its drop-down), so they must go with their owner, never
// before it: freed first, the owner's close reads freed memory, which crashes now and then.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "tests/support/TopLevelWindows.h"

namespace {

// A shown window with an editable list (whose drop-down is a window of its own) and a pop-up
// menu. As it goes it notes whether both were still there.
class OwningWindow : public QWidget {
public:
    explicit OwningWindow(std::vector<bool>& ownedWindowsThereAtClose) : seen_(ownedWindowsThereAtClose) {
        auto* list = new QComboBox(this);
        list->setEditable(true);
        dropDown = list->view()->window();
        menu = new QMenu(this);
        show();
    }
    ~OwningWindow() override { seen_.push_back(dropDown && menu); }

    QPointer<QWidget> dropDown;
    QPointer<QMenu> menu;

private:
    std::vector<bool>& seen_;
};

TEST(TopLevelWindows, AWindowThatBelongsToAnotherGoesWithItsOwner) {
    // The windows come in the order Qt keeps them, which differs from run to run: with many
    // owners, a drop-down or menu deleted before its owner shows in every run.
    constexpr int kOwners = 24;
    std::vector<bool> ownedWindowsThereAtClose;
    std::vector<QPointer<QWidget>> windows;
    for (int i = 0; i < kOwners; ++i) {
        auto* owner = new OwningWindow(ownedWindowsThereAtClose);
        ASSERT_TRUE(owner->dropDown && owner->dropDown->isWindow() && owner->dropDown->parentWidget());
        ASSERT_TRUE(owner->menu->isWindow());
        windows.insert(windows.end(), {owner, owner->dropDown, owner->menu.data()});
    }
    // A window of its own that was never shown goes as well.
    windows.emplace_back(new QWidget);

    deleteTopLevelWindows();

    EXPECT_EQ(ownedWindowsThereAtClose, std::vector<bool>(kOwners, true));
    for (const QPointer<QWidget>& w : windows) EXPECT_TRUE(w.isNull()) << "every window is gone";
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

}  // namespace
