/*
 * Lays out a page's menu link, hot square and help image and connects their mouse signals. Build
 * creates the widgets as children of the page, then gives copies of the filled Chrome to the hover
 * handlers, which call Light to switch the lit look on and off. A click on the link asks mayLeave
 * first, then runs leave or falls back to ShowMainMenu.
 */
#include "app/session/PageChrome.h"

#include "app/session/ClickLabel.h"
#include "app/session/PageForm.h"
#include "app/session/PlacedControls.h"
#include "platform/Twips.h"

using PlacedControls::placed;
using platform::Twips;
using platform::TwipsRect;

namespace PageChrome {

Chrome Build(PageForm* page, const Layout& layout) {
    Chrome c;
    c.look = layout.look;
    const int top = layout.top;
    // Made first, so it lies under the siblings made later. It stands out 60 twips from the image
    // on each side: 60 to 630 across, against 120 to 570.
    c.shpHotSquare = placed(new QLabel(page), QStringLiteral("shpHotSquare"), TwipsRect(60, top - 60, 570, 570));
    c.shpHotSquare->setStyleSheet(layout.look.square);
    c.shpHotSquare->hide();
    c.imgMainMenu = placed(new ClickLabel(page), QStringLiteral("imgMainMenu"), TwipsRect(120, top, 450, 450));
    c.imgMainMenu->setPixmap(page->style()->standardIcon(QStyle::SP_ArrowBack).pixmap(Twips(420)));
    c.imgMainMenu->setAlignment(Qt::AlignCenter);
    c.lblMain = placed(new ClickLabel(QStringLiteral("Main Menu"), page), QStringLiteral("lblMain"),
                       TwipsRect(650, top + 100, 1300, 270));
    c.imgHelp = placed(new ClickLabel(page), QStringLiteral("imgHelp"), TwipsRect(layout.helpLeft, top, 450, 450));
    c.imgHelp->setPixmap(page->style()->standardIcon(layout.help.icon).pixmap(Twips(420)));
    c.imgHelp->setAlignment(Qt::AlignCenter);
    if (!layout.help.tip.isEmpty()) c.imgHelp->setToolTip(layout.help.tip);
    for (ClickLabel* link : {c.imgMainMenu, c.lblMain}) {
        QObject::connect(link, &ClickLabel::clicked, page, [page, mayLeave = layout.mayLeave, leave = layout.leave] {
            if (mayLeave && !mayLeave()) return;
            if (leave)
                leave();
            else
                page->ShowMainMenu();
        });
        // c is captured by value, so its pointers and look must be set before this loop.
        QObject::connect(link, &ClickLabel::mouseMoved, page, [c] { Light(c, true); });
        QObject::connect(link, &ClickLabel::left, page, [c] { Light(c, false); });
    }
    QObject::connect(c.imgHelp, &ClickLabel::clicked, page, layout.showHelp);
    Light(c, false);
    return c;
}

void Light(const Chrome& chrome, bool lit) {
    chrome.shpHotSquare->setVisible(lit);
    if (chrome.look.fillLabel) chrome.lblMain->setAutoFillBackground(lit);
    // With labelLit empty, labelPlain is not applied either, and the label's own style sheet
    // stays.
    if (!chrome.look.labelLit.isEmpty())
        chrome.lblMain->setStyleSheet(lit ? chrome.look.labelLit : chrome.look.labelPlain);
}

}  // namespace PageChrome
