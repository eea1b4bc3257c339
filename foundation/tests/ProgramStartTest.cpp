// ProgramStartTest.cpp - a program's start: Qt's own texts in the chosen language and the
// program's icon on its windows.
#include "FoundationFixtures.h"

#include "foundation/ProgramStart.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

using kvtest::EnvScope;

namespace {

// The text Qt gives the standard Cancel button.
QString cancelCaption() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

class ProgramStart : public ::testing::Test {
protected:
    void TearDown() override {
        EnvScope english("KV_LANG", "en");
        kv::StartProgram(kv::ProgramId::Design);
    }
};

} // namespace

TEST_F(ProgramStart, QtsOwnTextsFollowTheChosenLanguage) {
    {
        EnvScope japanese("KV_LANG", "ja");
        kv::StartProgram(kv::ProgramId::Static);
        EXPECT_TRUE(cancelCaption().contains(QString::fromUtf8("キャンセル")))
            << cancelCaption().toStdString();
        kv::StartProgram(kv::ProgramId::Static); // once: a second start changes nothing
        EXPECT_TRUE(cancelCaption().contains(QString::fromUtf8("キャンセル")))
            << cancelCaption().toStdString();
    }
    EnvScope english("KV_LANG", "en");
    kv::StartProgram(kv::ProgramId::Static);
    EXPECT_EQ(cancelCaption().remove('&'), QStringLiteral("Cancel"));
}

TEST_F(ProgramStart, EveryProgramHasItsIconOnEveryWindow) {
    const kv::ProgramId programs[] = {kv::ProgramId::Design, kv::ProgramId::Dxf,    kv::ProgramId::Import,
                                      kv::ProgramId::Merge,  kv::ProgramId::Static, kv::ProgramId::Splash};
    for (kv::ProgramId id : programs) {
        SCOPED_TRACE(kv::programFileName(id).toStdString());
        const QImage drawn = kv::ProgramIcon(id).pixmap(32, 32).toImage();
        ASSERT_FALSE(drawn.isNull()) << "no icon for the program";
        EXPECT_NE(drawn.pixelColor(16, 16).alpha(), 0);
        kv::StartProgram(id);
        QWidget window;
        QWidget dialog(&window, Qt::Dialog);
        EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        EXPECT_EQ(dialog.windowIcon().pixmap(32, 32).toImage(), drawn);
    }
}
