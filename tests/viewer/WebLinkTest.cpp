// The link control: which addresses it opens, its GoToURL event, and its stored properties.
#include <gtest/gtest.h>

#include <QTest>

#include "app/session/WebLink.h"
#include "platform/Browser.h"

namespace {

// The browser hook stands in for the real browser: it notes each address it is handed and reports
// success, so no case opens anything on the machine. As it captures the fixture, TearDown removes
// it.
class WebLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setBrowserHook([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
    }
    void TearDown() override { platform::setBrowserHook({}); }

    void click(WebLink& link, Qt::MouseButton button = Qt::LeftButton) {
        // The mouse events go to the label inside the control, since that is what the user clicks.
        QTest::mouseClick(link.findChild<QLabel*>(QStringLiteral("lblURL")), button);
    }

    std::vector<QString> opened;
};

TEST_F(WebLinkTest, OpensOnlyWebAndMailAddresses) {
    struct Case {
        const char* address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"http://www.example.com/", true},
        {"https://example.com/help?page=2#top", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:service@example.com", true},
        {"file:///etc/passwd", false},
        {"FILE:///home", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"rm -rf ~", false},
        {"xdg-open /etc/passwd; rm -rf ~", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.com/file", false},
        {"smb://server/share", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        WebLink link;
        link.setURL(QLatin1String(c.address));
        click(link);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // The static check must agree with what a click does, so both are held to the same table.
        EXPECT_EQ(WebLink::IsOpenableAddress(QLatin1String(c.address)), c.opens);
    }
}

TEST_F(WebLinkTest, TheContainerMayChangeTheAddressOrCancel) {
    WebLink link;
    link.setURL(QStringLiteral("https://example.com/first"));
    std::function<void(QString&, bool&)> handler;
    // Connected once, the lambda calls whatever handler holds at the time of the click. It runs
    // directly within the signal, so changes made through the references are there when the
    // control goes on.
    QObject::connect(&link, &WebLink::GoToURL, [&](QString& url, bool& cancel) { handler(url, cancel); });

    handler = [](QString& url, bool&) { url = QStringLiteral("https://example.com/changed"); };
    click(link);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.com/changed")});
    EXPECT_EQ(link.URL(), QStringLiteral("https://example.com/first")) << "the control's own address stays";

    handler = [](QString&, bool& cancel) { cancel = true; };
    click(link);
    // The count stays at 1, the address opened by the first click.
    EXPECT_EQ(opened.size(), 1u);

    handler = [](QString& url, bool&) { url = QStringLiteral("file:///etc/shadow"); };
    click(link);
    // This only holds if the address is checked after the handler has run; checking the control's
    // own https address beforehand would let the file address through.
    EXPECT_EQ(opened.size(), 1u) << "a changed address is held to the same rule";
}

TEST_F(WebLinkTest, OtherButtonsOpenNothing) {
    WebLink link;
    int events = 0;
    QObject::connect(&link, &WebLink::GoToURL, [&](QString&, bool&) { ++events; });
    click(link, Qt::RightButton);
    click(link, Qt::MiddleButton);
    // The event itself must not be raised, so the container is not even asked about other buttons.
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(opened.empty());
    // An override cursor applies to the whole application, so one left behind would show over
    // every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
}

TEST_F(WebLinkTest, ShowsItsTextAndTheAddressAsTooltipWhenAsked) {
    WebLink link;
    EXPECT_EQ(link.lblURL->text(), QStringLiteral("Text As Shown in Link"));
    EXPECT_TRUE(link.lblURL->toolTip().isEmpty());

    link.setText(QStringLiteral("Visit the web site"));
    EXPECT_EQ(link.lblURL->text(), QStringLiteral("Visit the web site"));
    EXPECT_EQ(link.lblURL->pos(), QPoint(0, 0));
    // The label must grow with its text, or a longer text would be cut off.
    EXPECT_GE(link.lblURL->width(), link.lblURL->fontMetrics().horizontalAdvance(QStringLiteral("Visit the web site")));

    link.setURL(QStringLiteral("https://example.com/a"));
    link.setShowToolTip(true);
    EXPECT_EQ(link.lblURL->toolTip(), QStringLiteral("https://example.com/a"));
    link.setURL(QStringLiteral("https://example.com/b"));
    // A new address must reach a tooltip that is already switched on, without setShowToolTip being
    // called again.
    EXPECT_EQ(link.lblURL->toolTip(), QStringLiteral("https://example.com/b"));
    link.setShowToolTip(false);
    EXPECT_TRUE(link.lblURL->toolTip().isEmpty());
}

TEST_F(WebLinkTest, StoresOnlyWhatDiffersFromTheDefaults) {
    WebLink fresh;
    EXPECT_TRUE(fresh.WriteProperties().isEmpty());

    WebLink link;
    // All three values differ from the defaults, so writing them back must give the same map, with
    // nothing left out or added.
    const QVariantMap stored = {{QStringLiteral("Text"), QStringLiteral("Help")},
                                {QStringLiteral("URL"), QStringLiteral("https://example.com/help")},
                                {QStringLiteral("ShowToolTip"), true}};
    link.ReadProperties(stored);
    EXPECT_EQ(link.Text(), QStringLiteral("Help"));
    EXPECT_EQ(link.URL(), QStringLiteral("https://example.com/help"));
    EXPECT_EQ(link.lblURL->toolTip(), QStringLiteral("https://example.com/help"));
    EXPECT_EQ(link.WriteProperties(), stored);

    // Properties missing from the map return to their defaults instead of keeping the values read
    // before: Text was "Help" and ShowToolTip was true.
    link.ReadProperties({{QStringLiteral("URL"), QStringLiteral("https://example.com/only")}});
    EXPECT_EQ(link.Text(), WebLink::DefaultText());
    EXPECT_FALSE(link.ShowToolTip());

    // An unreadable stored value: the control starts as a new one.
    link.ReadProperties({{QStringLiteral("Text"), QVariantList{1, 2}}, {QStringLiteral("ShowToolTip"), true}});
    // A list cannot be read as text, and that one bad value voids the whole read: the valid
    // ShowToolTip is not taken over, and the URL from the previous read is gone as well.
    EXPECT_EQ(link.Text(), WebLink::DefaultText());
    EXPECT_EQ(link.URL(), WebLink::DefaultURL());
    EXPECT_FALSE(link.ShowToolTip());
}

}  // namespace
