#pragma once
#include <QLabel>
#include <QString>
#include <QVariantMap>
#include <QWidget>

// A link control: a label that shows a text and opens a web address when clicked with the left
// button, after its container (through GoToURL) had the chance to change the address or cancel.
// Only http, https and mailto addresses are ever opened.
class WebLink : public QWidget {
    Q_OBJECT
public:
    explicit WebLink(QWidget* parent = nullptr);

    static QString DefaultText();  // "Text As Shown in Link"
    static QString DefaultURL();

    QString Text() const;
    void setText(const QString& text);  // also sizes the label to the text
    QString URL() const { return url_; }
    void setURL(const QString& url);
    bool ShowToolTip() const { return showToolTip_; }
    void setShowToolTip(bool show);  // the label's tooltip shows URL when set, nothing otherwise

    // The properties as a container stores them under "Text", "URL" and "ShowToolTip". Writing
    // leaves out a property that has its default; reading takes the default for one that is
    // absent, and falls back to a new control's values when a stored value has the wrong type.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // The one rule for addresses that a link may open: http and https with a host, and mailto.
    static bool IsOpenableAddress(const QString& address);
    // Opens the address in the desktop's browser (or mail program) when the rule allows it;
    // false when it is refused or the desktop does not open it. When no browser can be started
    // a message says so.
    static bool OpenAddress(const QString& address);

    QLabel* lblURL = nullptr;

signals:
    // Raised before an address is opened: a handler may change URL or set Cancel. Connect it
    // directly (the default), so the handler's changes come back.
    void GoToURL(QString& URL, bool& Cancel);

public slots:
    void lblURL_MouseDown(Qt::MouseButtons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshToolTip();

    QString url_;
    bool showToolTip_ = false;
};
