#pragma once
#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;

// A page window opened from the main menu. It keeps its page-open flag by the one rule all
// pages share: the first window object sets the flag, a second one marks itself as a second
// instance and leaves the flag alone; unloading and destroying clear it unless the window is a
// second instance. Unloading a page (closing it) then ends the program, unless a log-out is
// unloading pages.
class PageForm : public QWidget {
    Q_OBJECT
public:
    // openFlag is the page's flag in PageOpenFlags; helpPage the page's help file ("" for none).
    PageForm(bool& openFlag, const QString& title, QWidget* parent = nullptr);
    ~PageForm() override;

    bool SecondInstance() const { return secondInstance_; }

    // Back to the main menu: the menu is shown and this page hidden (it stays loaded).
    void ShowMainMenu();
    // Pages that take the menu's place hide it when they load.
    static void HideMainMenu();

protected:
    // The page's own unload work, run before the flag is cleared.
    virtual void Form_Unload() {}
    void closeEvent(QCloseEvent* event) override;
    // A page shown over the Communications panel moves to where it leaves the panel clear.
    void showEvent(QShowEvent* event) override;
    // The "Main Menu" link at the lower left (lblMain), which calls ShowMainMenu; lit, its red
    // background fills.
    QLabel* addMainMenuLink();
    // The hover square (shpHotSquare): filled yellow behind the menu image, hidden. It lies under
    // every other control, so that lit it never covers the link or takes its clicks.
    QFrame* addHotSquare(const QWidget* image);

private:
    bool& openFlag_;
    bool secondInstance_ = false;
    bool unloaded_ = false;
};

// What every page's unload does after clearing its flag: returns at once while a log-out is
// unloading pages; otherwise unloads the log-in window (which saves the session settings) and
// ends the program.
void FollowPageUnloadRule();
