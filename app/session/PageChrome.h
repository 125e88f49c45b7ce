#pragma once
#include <QString>
#include <QStyle>
#include <functional>
#include <utility>

#include "app/session/ClickLabel.h"

class PageForm;

// The chrome along the foot of a page: the "Main Menu" link (image imgMainMenu and label
// lblMain; a click goes back to the main menu), the hot square shpHotSquare behind the image that
// shows while the pointer is over the link, and the help image imgHelp.
namespace PageChrome {

// How the link looks while lit: the hot square's style, and what happens to the label.
struct HotLook {
    QString square;          // style sheet of the hot square
    bool fillLabel = true;   // the label fills its background while lit
    QString labelLit;        // the label's style sheet while lit; empty: the label keeps its style
    QString labelPlain;      // the label's style sheet while not lit
};

// A red frame behind the image; the label fills its background.
inline HotLook RedFrame() { return {QStringLiteral("QLabel { border: 2px solid red; }"), true, {}, {}}; }

// The help image's icon and tooltip (empty: none).
struct HelpLook {
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxQuestion;
    QString tip;
};

// The help button icon with the tooltip "Launch Help for this page".
inline HelpLook LaunchHelpButton() { return {QStyle::SP_DialogHelpButton, QStringLiteral("Launch Help for this page")}; }

struct Layout {
    Layout(int top, int helpLeft, HotLook look, std::function<void()> showHelp)
        : top(top), helpLeft(helpLeft), look(std::move(look)), showHelp(std::move(showHelp)) {}

    int top;       // twips: top of the menu image and the help image
    int helpLeft;  // twips: left of the help image
    HotLook look;
    std::function<void()> showHelp;  // what a click on the help image does
    HelpLook help;
    std::function<bool()> mayLeave;  // asked before leaving for the menu; empty: always
    std::function<void()> leave;     // what a click on the link does; empty: the page's ShowMainMenu
};

struct Chrome {
    ClickLabel* imgMainMenu = nullptr;
    ClickLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    ClickLabel* imgHelp = nullptr;
    HotLook look;
};

// Builds the chrome on the page, link not lit. Moving over the link lights it; the page unlights
// it from its own mouse movement (Light(chrome, false)).
Chrome Build(PageForm* page, const Layout& layout);
void Light(const Chrome& chrome, bool lit);

// Build, also setting the page's members imgMainMenu, lblMain, shpHotSquare and imgHelp.
template <class Page>
Chrome BuildFor(Page* page, const Layout& layout) {
    Chrome chrome = Build(page, layout);
    page->imgMainMenu = chrome.imgMainMenu;
    page->lblMain = chrome.lblMain;
    page->shpHotSquare = chrome.shpHotSquare;
    page->imgHelp = chrome.imgHelp;
    return chrome;
}

}  // namespace PageChrome
