// FontsTest.cpp - the system face on the splash window's controls, sizes and lblLocked kept.
#include "splash/Fonts.h"

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kvsplash;

// Checks that applying the dialog font swaps the face of a form and its labels while size and
// weight stay, and that a control named lblLocked is passed over. A second test asks for the face
// alone and expects the label's font unchanged.
TEST(Fonts, ControlsTakeTheSystemFaceAndKeepTheirSizes) {
    QWidget form;
    auto *label = new QLabel(&form);
    QFont arial("Arial");
    arial.setPointSizeF(12);
    arial.setBold(true);
    label->setFont(arial);
    auto *locked = new QLabel(&form);
    // Written in capitals so that the name match is shown to ignore case.
    locked->setObjectName("LBLLOCKED");
    QFont courier("Courier");
    courier.setPointSizeF(7);
    locked->setFont(courier);

    const QString face = Fonts::ApplyDialogFont(&form, true);
    // The returned face is the system family cut to at most 79 characters.
    EXPECT_EQ(face, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().left(79));
    EXPECT_FALSE(face.isEmpty());
    EXPECT_EQ(form.font().family(), face);
    EXPECT_EQ(label->font().family(), face);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(locked->font().family(), "Courier") << "lblLocked is passed over, in any case";
}

TEST(Fonts, WithoutApplyOnlyTheFaceIsReturned) {
    QWidget form;
    auto *label = new QLabel(&form);
    label->setFont(QFont("Arial"));
    EXPECT_FALSE(Fonts::ApplySystemFont(&form, false).isEmpty());
    EXPECT_EQ(label->font().family(), "Arial");
}
