/*
 * Draws a clickable link as a label inside a coloured widget and opens its address in the
 * desktop's browser. The label itself holds the shown text, while the address and the tooltip flag
 * are fields whose setters both refresh the tooltip. A press on the label reaches the control
 * through an event filter, is offered to GoToURL's handlers, and then goes through the address
 * check before anything is opened. The property methods load and store the same three values
 * through a map.
 */
#include "app/session/WebLink.h"

#include <QMouseEvent>
#include <QUrl>

#include "app/common/UtilityFuncs.h"
#include "app/session/HelpPages.h"
#include "platform/Fonts.h"
#include "platform/FormBusy.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {
const QString kText = QStringLiteral("Text");
const QString kURL = QStringLiteral("URL");
const QString kShowToolTip = QStringLiteral("ShowToolTip");
}  // namespace

WebLink::WebLink(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WebLink"));
    // The control's own colour shows only where the label does not cover it.
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0x00, 0xC0, 0xC0));
    setPalette(back);
    setAutoFillBackground(true);

    lblURL = new QLabel(this);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->move(Twips(30), Twips(15));
    lblURL->setAlignment(Qt::AlignCenter);  // a label paints no background: the control's shows
    QFont font = platform::FormFont(QStringLiteral("MS Sans Serif"), 12, true);
    font.setUnderline(true);
    lblURL->setFont(font);
    QPalette text = lblURL->palette();
    text.setColor(QPalette::WindowText, text.color(QPalette::Highlight));
    lblURL->setPalette(text);
    lblURL->setCursor(Qt::PointingHandCursor);
    // The label covers the control where the text is, so presses there go to the label first; the
    // filter lets the control see them.
    lblURL->installEventFilter(this);

    // The setters use lblURL, so they can run only once the label has been created.
    setText(DefaultText());
    setURL(DefaultURL());
    setShowToolTip(false);
}

QString WebLink::DefaultText() { return QStringLiteral("Text As Shown in Link"); }
QString WebLink::DefaultURL() { return QStringLiteral("https://www.example.com/"); }

QString WebLink::Text() const { return lblURL->text(); }

void WebLink::setText(const QString& text) {
    lblURL->setText(text);
    lblURL->move(0, 0);
    lblURL->resize(lblURL->sizeHint());
}

void WebLink::setURL(const QString& url) {
    url_ = url;
    refreshToolTip();
}

void WebLink::setShowToolTip(bool show) {
    showToolTip_ = show;
    refreshToolTip();
}

void WebLink::refreshToolTip() { lblURL->setToolTip(showToolTip_ ? url_ : QString()); }

void WebLink::ReadProperties(const QVariantMap& bag) {
    const QVariant text = bag.value(kText, DefaultText());
    const QVariant url = bag.value(kURL, DefaultURL());
    const QVariant show = bag.value(kShowToolTip, false);
    // The three values stand or fall together: with a map stored under "URL", a good "Text" is
    // dropped too and all three return to their defaults.
    const bool readable = text.canConvert<QString>() && url.canConvert<QString>() && show.canConvert<bool>();
    setText(readable ? text.toString() : DefaultText());
    setURL(readable ? url.toString() : DefaultURL());
    setShowToolTip(readable && show.toBool());
}

QVariantMap WebLink::WriteProperties() const {
    QVariantMap bag;
    if (Text() != DefaultText()) bag.insert(kText, Text());
    if (url_ != DefaultURL()) bag.insert(kURL, url_);
    if (showToolTip_) bag.insert(kShowToolTip, true);
    return bag;
}

bool WebLink::IsOpenableAddress(const QString& address) {
    // Anything else (local files, scripts, commands for a shell) is never handed to the desktop.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return false;
}

bool WebLink::OpenAddress(const QString& address) {
    if (!IsOpenableAddress(address)) return false;
    // Trimmed and parsed exactly as in the check, so the address opened is the one that passed.
    return OpenInBrowserOrSay(QUrl(address.trimmed(), QUrl::StrictMode));
}

void WebLink::lblURL_MouseDown(Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton) {
        // Handlers get a copy, so a changed address holds for this click only and url_ stays as
        // set.
        QString address = url_;
        bool cancel = false;
        emit GoToURL(address, cancel);
        if (cancel) return;
        platform::SetFormBusy(true, nullptr);
        OpenAddress(address);  // an address that no browser opens is reported by a message
    }
    platform::SetFormBusy(false, nullptr);
}

bool WebLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblURL && event->type() == QEvent::MouseButtonPress)
        lblURL_MouseDown(static_cast<QMouseEvent*>(event)->buttons());
    // The press is noted, not consumed: the base class returns false, so the label still receives
    // it.
    return QWidget::eventFilter(watched, event);
}
