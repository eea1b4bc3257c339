// CaptionClicks.h - drives a helper window's caption strip by the names of its images.
#pragma once

#include "design/palettes/HelperForm.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kvdesign {

inline void clickCaptionImage(QWidget &form, const char *image) {
    QLabel *label = form.findChild<QLabel *>(QLatin1String(image));
    ASSERT_NE(label, nullptr) << image;
    QTest::mouseClick(label, Qt::LeftButton);
}

// The roll-up image leaves only the strip showing, then brings the window back to its
// height.
inline void expectCaptionRollsUpAndDown(QWidget &form, HelperForm &helper) {
    form.show();
    const int open = form.height();
    const int strip = form.findChild<QWidget *>(QStringLiteral("Shape1"))->height();
    clickCaptionImage(form, "imgRollup");
    EXPECT_TRUE(helper.booRolledUp());
    EXPECT_LE(form.height(), strip + 4);
    clickCaptionImage(form, "imgRollup");
    EXPECT_FALSE(helper.booRolledUp());
    EXPECT_EQ(form.height(), open);
}

// The close image unloads the window once.
inline void expectCaptionCloses(QWidget &form, std::function<void()> &onUnload) {
    int unloaded = 0;
    onUnload = [&unloaded] { ++unloaded; };
    clickCaptionImage(form, "imgClose");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(unloaded, 1);
    onUnload = {};
}

} // namespace kvdesign
