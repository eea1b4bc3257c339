/*
 * Sets the program-wide values and reads them back. The state lasts as long as the process, so
 * values set by one test are still there in the next. QWidget can be built only while a
 * QApplication exists.
 */
#include "platform/common/Identity.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace kvcomm;

TEST(Identity, HoldsWhatTheProgramSets) {
    KVSetAppIdentifier(2);
    KVSetApplicationName("Kavolent Device Database Merge");
    KVSetCurrentSheet("Untitled1");
    KVSetSnapToGrid(true);
    EXPECT_EQ(KVGetAppIdentifier(), 2);
    EXPECT_EQ(KVGetApplicationName(), "Kavolent Device Database Merge");
    EXPECT_EQ(KVGetCurrentSheet(), "Untitled1");
    EXPECT_TRUE(KVGetSnapToGrid());
    KVSetSnapToGrid(false);
    EXPECT_FALSE(KVGetSnapToGrid());
}

TEST(Identity, OwnerWindowIsForgottenWhenItCloses) {
    auto *main = new QWidget;
    {
        // Destroyed at the end of the block, which must clear the stored owner.
        QWidget palette;
        KVSetMDIFormHWnd(&palette);
        EXPECT_EQ(KVGetMDIFormHWnd(), &palette);
    }
    EXPECT_EQ(KVGetMDIFormHWnd(), nullptr);
    KVSetMDIFormHWnd(main);
    EXPECT_EQ(KVGetMDIFormHWnd(), main);
    delete main;
    EXPECT_EQ(KVGetMDIFormHWnd(), nullptr);
}

TEST(Identity, BitOperationsOnSigned32) {
    // 0xFF00 and 0x0FF0 share only the bits 0x0F00.
    EXPECT_EQ(KVAnd32(qint32(0xFF00FF00), 0x0FF0), 0x0F00);
    EXPECT_EQ(KVOr32(0x00FF, qint32(0x80000000)), qint32(0x800000FF));
    EXPECT_EQ(KVAnd32(-1, 12345), 12345);
    EXPECT_EQ(KVOr32(-2, 1), -1);
}
