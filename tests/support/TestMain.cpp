// Runs the tests inside a QApplication on the offscreen platform, so windows can be created,
// clicked and read without a display. The page table is filled as the program fills it.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/pages/PageRegistry.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterPages();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
