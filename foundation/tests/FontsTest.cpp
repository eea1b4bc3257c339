// FontsTest.cpp - dialog fonts on forms and the label font and sizes of the string table.
#include "foundation/Fonts.h"
#include "FoundationFixtures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// Checks the fonts that forms and labels get, from the string table and from the system. Rows 9,
// 10 and 11 of the table give the label face, the label size and the base size. The table is
// shared by the whole process, so a test that loads another one has to put it back, by reset or by
// the life of a TestTable. The form tests give controls fonts of their own first and then look at
// which survive.
TEST(Fonts, LabelFontAndSizesFromTheTable) {
    EXPECT_EQ(kv::LabelFontName(), "Arial");
    EXPECT_EQ(kv::LabelFontSize(), 8);
    EXPECT_EQ(kv::BaseFontSize(), 8);
}

TEST(Fonts, JapaneseTable) {
    // Without the Japanese table the sizes below would be read from whatever table was loaded
    // before.
    ASSERT_TRUE(kv::StringTable::loadFromFile(kv::StringTable::resourcePath("kvdesign", "ja")));
    EXPECT_EQ(kv::LabelFontSize(), 9);
    EXPECT_EQ(kv::BaseFontSize(), 9);
    EXPECT_EQ(kv::LabelFontName(), "ＭＳ Ｐゴシック");
    // Later tests in the same process expect the usual table again and would otherwise read 9
    // where they want 8.
    kv::StringTable::reset();
}

TEST(Fonts, SizesOfDamagedTables) {
    struct Case {
        const char *rows;
        int label, base;
    };
    // Row 10 feeds the label size and row 11 the base size, and each falls back by itself: in the
    // second table 99999 is turned down and gives 8, while 10.5 is still used and gives 10.
    const Case cases[] = {
        {"9\tArial\n10\tabc\n11\t-3\n", 8, 8},      // damaged entries: the English sizes
        {"9\tArial\n10\t99999\n11\t10.5\n", 8, 10}, // too big for a size; 10.5 rounds to even
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        kvtest::TestTable table(c.rows);
        EXPECT_EQ(kv::LabelFontSize(), c.label);
        EXPECT_EQ(kv::BaseFontSize(), c.base);
    }
}

TEST(Fonts, DialogFontReachesEveryControl) {
    QWidget form;
    auto *label = new QLabel("Name:", &form);
    auto *edit = new QLineEdit(&form);
    // A font set on a control itself is not replaced by its parent's, so setting the form's font
    // alone would leave this label at 20 points.
    label->setFont(QFont("Times New Roman", 20));
    const QString face = kv::ApplyDialogFont(form, true);
    EXPECT_EQ(face, QApplication::font().family());
    QString systemFace;
    int systemSize = 0;
    kv::GetSystemGuiFont(form, systemFace, systemSize);
    EXPECT_EQ(systemFace, face);
    EXPECT_GT(systemSize, 0);
    for (QWidget *w :
         {static_cast<QWidget *>(&form), static_cast<QWidget *>(label), static_cast<QWidget *>(edit)}) {
        EXPECT_EQ(w->font().family(), face);
        EXPECT_EQ(w->font().pointSize(), systemSize);
    }

    QWidget untouched;
    auto *child = new QLabel(&untouched);
    child->setFont(QFont("Times New Roman", 20));
    // With false the controls keep what they have.
    kv::ApplyDialogFont(untouched, false);
    EXPECT_EQ(child->font().pointSize(), 20);
}

TEST(Fonts, FixedFontIsAFixedPitchFontOfThisMachine) {
    QWidget form;
    auto *edit = new QLineEdit(&form);
    EXPECT_EQ(kv::ApplyFixedFont(form, true), "Courier New");
    EXPECT_EQ(edit->font().family(), "Courier New");
    EXPECT_EQ(edit->font().pointSize(), 10);
    // The checks above read the font that was asked for. QFontInfo tells which font was really
    // found, so a substitute passes only if it too has a fixed pitch.
    EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch()) << QFontInfo(edit->font()).family().toStdString();
}

// The splash window's controls take the system face and keep their designed sizes.
TEST(Fonts, KeepSizingGivesTheFaceOnlyAndPassesOverLblLocked) {
    QWidget form;
    auto *label = new QLabel(&form);
    QFont arial("Arial");
    // Size and weight are set apart from the face, so that the checks can tell a changed face from
    // a wholly replaced font.
    arial.setPointSizeF(12);
    arial.setBold(true);
    label->setFont(arial);
    auto *locked = new QLabel(&form);
    locked->setObjectName("LBLLOCKED");
    QFont courier("Courier");
    courier.setPointSizeF(7);
    locked->setFont(courier);

    const QString face = kv::ApplySystemFont(form, true, kv::FontSizing::Keep);
    // The returned face is cut to 79 characters, so the expected name is cut in the same way.
    EXPECT_EQ(face, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().left(79));
    EXPECT_FALSE(face.isEmpty());
    EXPECT_EQ(form.font().family(), face);
    EXPECT_EQ(label->font().family(), face);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(locked->font().family(), "Courier") << "lblLocked is passed over, in any case";

    QWidget untouched;
    auto *child = new QLabel(&untouched);
    child->setFont(QFont("Arial"));
    // The face is returned even when it is not applied, so a caller can ask for it without
    // touching the form.
    EXPECT_FALSE(kv::ApplySystemFont(untouched, false, kv::FontSizing::Keep).isEmpty());
    EXPECT_EQ(child->font().family(), "Arial");
}

// The DXF server's windows take the system face at the table's base size.
TEST(Fonts, BaseSizingTakesTextElevenAndPassesOverLblLocked) {
    // The sizes run from the usual 8 up to 31, which is still taken as it stands.
    for (const char *size : {"8", "9", "31"}) {
        SCOPED_TRACE(size);
        kvtest::TestTable table(QByteArray("11\t") + size + "\n");
        QWidget form;
        auto *button = new QPushButton(&form);
        button->setObjectName("cmdOK");
        auto *locked = new QLabel(&form);
        locked->setObjectName("LBLLOCKED");
        QFont lockedFont = locked->font();
        // 23 is none of the sizes tried, so an applied base size could not go unnoticed.
        lockedFont.setPointSize(23);
        locked->setFont(lockedFont);
        const QString face = kv::ApplySystemFont(form, true, kv::FontSizing::BaseSize);
        EXPECT_EQ(face, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        EXPECT_EQ(button->font().family(), face);
        EXPECT_EQ(button->font().pointSize(), QString(size).toInt());
        EXPECT_EQ(locked->font().pointSize(), 23);
    }
}
