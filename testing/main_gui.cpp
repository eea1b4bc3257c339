// Test main for tests that drive windows (offscreen unless a platform is set).
#include "testing/RunDir.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    kvtest::prepareTestProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
