/*
 * Gives page windows a common life: an open flag held by reference, hiding in favour of the menu,
 * and an unload that can end the program. The constructor claims the flag unless it is already
 * set; closeEvent runs Form_Unload, releases the flag and then calls FollowPageUnloadRule. Going
 * back to the menu only hides the page, so none of those unload steps run.
 */
#include "app/session/PageForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

#include "app/session/ClickLabel.h"
#include "app/session/Pages.h"
#include "app/session/ProgramEnd.h"
#include "app/common/SessionState.h"
#include "app/session/frmConnect.h"
#include "app/session/frmMenuPage.h"
#include "platform/Twips.h"
#include "app/links/Comms.h"
#include "platform/WindowPlacement.h"

PageForm::PageForm(bool& openFlag, const QString& title, QWidget* parent) : QWidget(parent), openFlag_(openFlag) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(platform::Twips(11670), platform::Twips(6135));
    if (openFlag_)
        secondInstance_ = true;
    else
        openFlag_ = true;
}

// Covers a page deleted without a close event, which would otherwise leave its flag set.
PageForm::~PageForm() {
    if (!secondInstance_) openFlag_ = false;
}

void PageForm::ShowMainMenu() {
    if (frmMenuPage* menu = frmMenuPage::instance()) menu->ShowMenu();
    // The Hide event this sends is also what makes a MonitorWindow watching the page dismiss
    // itself.
    hide();
}

void PageForm::HideMainMenu() {
    if (frmMenuPage* menu = frmMenuPage::instance()) menu->hide();
}

void PageForm::showEvent(QShowEvent* event) {
    const Comms* panel = Comms::loadedWindow();
    // The frame counts, title bar included, also before the window manager has put it round the page.
    if (panel && panel->isVisible() &&
        geometry().marginsAdded(platform::ExpectedFrameMargins(this)).intersects(platform::FrameGeometry(panel))) {
        using platform::Corner;
        platform::PlaceInClearCorner(this, {platform::FrameGeometry(panel)},
                                     {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight});
    }
    QWidget::showEvent(event);
}

void PageForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // A repeated close event is accepted, but must not run the unload work or the ending of the
    // program a second time.
    if (unloaded_) return;
    unloaded_ = true;
    Form_Unload();
    if (!secondInstance_) openFlag_ = false;
    FollowPageUnloadRule();
}

QLabel* PageForm::addMainMenuLink() {
    auto* link = new ClickLabel(QStringLiteral("Main Menu"), this);
    link->setObjectName(QStringLiteral("lblMain"));
    link->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    link->setCursor(Qt::PointingHandCursor);
    QPalette red = link->palette();
    red.setColor(QPalette::Window, Qt::red);
    link->setPalette(red);
    // height() is read once, so a later resize does not move the link. At 6135 twips high, its top
    // is near 5535.
    link->setGeometry(platform::Twips(144), height() - platform::Twips(600), platform::Twips(1500), platform::Twips(300));
    connect(link, &ClickLabel::clicked, this, &PageForm::ShowMainMenu);
    return link;
}

QFrame* PageForm::addHotSquare(const QWidget* image) {
    auto* square = new QFrame(this);
    square->setObjectName(QStringLiteral("shpHotSquare"));
    square->setStyleSheet(QStringLiteral("QFrame { background-color: yellow; border: none; }"));
    const int margin = platform::Twips(60);
    // The image's geometry is taken as page coordinates, so the image must be a direct child of
    // the page and already placed. A 450-twip image gives a 570-twip square.
    square->setGeometry(image->geometry().adjusted(-margin, -margin, margin, margin));
    square->hide();
    square->lower();
    return square;
}

void FollowPageUnloadRule() {
    if (SessionState::UnloadingPages) return;
    // The log-in window's unload saves the session settings and ends the program itself.
    if (Pages::loaded<frmConnect>())
        Pages::unload<frmConnect>();
    else
        ProgramEnd::EndProgram();
}
