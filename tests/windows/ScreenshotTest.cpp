// Renders every window of the catalogue, in each state, into a PNG file: one image per window
// and state, under a plain title bar with the window's caption. scripts/screenshots.sh runs these
// with ZR_SCREENSHOT_DIR set to build/screenshots; without it the images go to a temporary
// folder and are only checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/Fonts.h"
#include "tests/windows/WindowCatalogue.h"

namespace {

using windows::Catalogue;
using windows::WindowSession;
using windows::WindowState;

constexpr int kTitleBarHeight = 24;

// The window as a person sees it: its caption in a title bar above what it shows.
QImage picture(QWidget& window) {
    const QImage client = window.grab().toImage();
    QImage framed(client.width(), client.height() + kTitleBarHeight, QImage::Format_RGB32);
    framed.fill(QColor(0x40, 0x50, 0x70));
    QPainter painter(&framed);
    painter.setPen(Qt::white);
    painter.setFont(platform::FormFont(QStringLiteral("Arial"), 9, true));
    painter.drawText(QRect(8, 0, client.width() - 16, kTitleBarHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawImage(0, kTitleBarHeight, client);
    return framed;
}

QString outputFolder() {
    static QTemporaryDir scratch;
    const QString wanted = qEnvironmentVariable("ZR_SCREENSHOT_DIR");
    return wanted.isEmpty() ? scratch.path() : wanted;
}

class Screenshot : public ::testing::TestWithParam<WindowState> {};

TEST_P(Screenshot, OneImagePerWindowAndState) {
    WindowSession session;
    QWidget* window = GetParam().open(session);
    ASSERT_NE(window, nullptr);
    const QImage image = picture(*window);
    ASSERT_EQ(image.size(), window->size() + QSize(0, kTitleBarHeight));

    ASSERT_TRUE(QDir().mkpath(outputFolder()));
    const QString path = QDir(outputFolder()).filePath(GetParam().program + u'-' + GetParam().name + ".png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_EQ(QImage(path).size(), image.size());
}

INSTANTIATE_TEST_SUITE_P(Programs, Screenshot, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<WindowState>& info) {
                             return QString(info.param.name).replace(u'-', u'_').toStdString();
                         });

}  // namespace
