// Runs the tests inside a QApplication on the offscreen platform, so windows can be created,
// clicked and read without a display. Message boxes, the rule for Alt keys, the input gate of
// waits and the page table are installed as the program installs them.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/pages/PageRegistry.h"
#include "platform/AltKeys.h"
#include "platform/InputGate.h"
#include "platform/MsgBoxWindows.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InstallMessageBoxWindows();
    platform::InstallAltKeyRule();
    platform::InstallInputGate();
    RegisterPages();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
