/*
 * Builds the navigation strip along a page's lower edge: an arrow and a "Main Menu" caption that
 * both lead to the menu, a help picture, and a red frame around the arrow. Mouse movement over
 * either link turns the highlight on. Nothing here turns it off by itself, so the page keeps the
 * returned Chrome and passes it to HideHotSquare.
 */
#include "app/pages/datalog/PageWidgets.h"

#include <QStyle>

#include "app/session/ClickLabel.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;

namespace PageWidgets {

Chrome BuildChrome(QWidget* page, int pageWidth, int pageHeight, std::function<bool()> mayLeave, std::function<void()> showMenu,
                   std::function<void()> showHelp) {
    Chrome c;
    // In twips. The frame starts 60 above and 60 left of the arrow and is 570 wide, which leaves
    // 60 on each side of the 450 wide picture.
    const int top = pageHeight - 750;
    c.shpHotSquare = named(new QLabel(page), QStringLiteral("shpHotSquare"), TwipsRect(60, top - 60, 570, 570));
    c.shpHotSquare->setStyleSheet(QStringLiteral("QLabel { border: 2px solid red; }"));
    c.shpHotSquare->hide();
    auto* menuImage = new ClickLabel(page);
    c.imgMainMenu = named<QLabel>(menuImage, QStringLiteral("imgMainMenu"), TwipsRect(120, top, 450, 450));
    c.imgMainMenu->setPixmap(page->style()->standardIcon(QStyle::SP_ArrowBack).pixmap(Twips(420)));
    c.imgMainMenu->setAlignment(Qt::AlignCenter);
    auto* menuLabel = new ClickLabel(QStringLiteral("Main Menu"), page);
    c.lblMain = named<QLabel>(menuLabel, QStringLiteral("lblMain"), TwipsRect(650, top + 100, 1300, 270));
    auto* help = new ClickLabel(page);
    c.imgHelp = named<QLabel>(help, QStringLiteral("imgHelp"), TwipsRect(pageWidth - 660, top, 450, 450));
    c.imgHelp->setPixmap(page->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(Twips(420)));
    c.imgHelp->setAlignment(Qt::AlignCenter);
    for (ClickLabel* link : {menuImage, menuLabel}) {
        QObject::connect(link, &ClickLabel::clicked, page, [mayLeave, showMenu] {
            if (mayLeave()) showMenu();
        });
        // The lambda holds its own copy of c, because the local one is gone by the time mouse
        // events arrive.
        QObject::connect(link, &ClickLabel::mouseMoved, page, [c] {
            c.shpHotSquare->show();
            c.lblMain->setAutoFillBackground(true);
        });
    }
    QObject::connect(help, &ClickLabel::clicked, page, showHelp);
    return c;
}

void HideHotSquare(const Chrome& chrome) {
    chrome.shpHotSquare->hide();
    chrome.lblMain->setAutoFillBackground(false);
}

}  // namespace PageWidgets
