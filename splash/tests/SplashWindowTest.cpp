// The class Splash driving its window in one process, with a closing timer the tests
// fire themselves.
#include "foundation/ScreenMetrics.h"
#include "splash/Splash.h"
#include "splash/frmSplash.h"
#include "splash/modSplash.h"
#include "testing/FakeTimer.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

using namespace kvsplash;
using automation::kindCall;
using automation::kindGet;
using automation::kindLet;

namespace {

using kvtest::FakeTimer;

// Drives Splash objects against a real window in this process, with a fake timer in place of the
// 30 second wait. The fixture owns one program object and one Splash; the tests set texts, call
// ShowSplash and read the labels back through form(), which is null while nothing is loaded. The
// twips scale is process-wide, so it is set to 15 before and after each test.
class SplashWindow : public ::testing::Test {
protected:
    SplashWindow() { kv::setTwipsPerPixel(15, 15); }
    void TearDown() override {
        program.unloadSplashWindow();
        // Unloading only schedules the window's deletion. Delivering that event here destroys the
        // window while the program object it refers to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kv::setTwipsPerPixel(15, 15);
    }
    frmSplash *form() const { return program.splashWindow(); }
    // The cast holds because the factory below makes nothing but FakeTimer; a window must be
    // loaded, since form() is dereferenced.
    FakeTimer *timer() const { return static_cast<FakeTimer *>(form()->Timer1()); }
    QRectF twips(QWidget *w) const { return form()->twips(w); }

    // Declared before program, whose factory hands out its address: the counter outlives every
    // timer and adds up the starts of successive windows.
    int timerStarts = 0;
    SplashProgram program{[this] { return std::make_unique<FakeTimer>(&timerStarts); }};
    Splash splash{program};
};

} // namespace

TEST_F(SplashWindow, ShowSplashShowsTheStoredTextsOnACentredTopmostWindow) {
    splash.StatusMsg("Loading palettes");
    splash.Phrase("Plan the network before you pull the cable.");
    splash.Ident("Draftwell 3.2");
    EXPECT_EQ(form(), nullptr) << "nothing is loaded before ShowSplash";
    EXPECT_TRUE(splash.ShowSplash());

    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(program.booSplashUp);
    EXPECT_EQ(form()->size(), QSize(360, 360));
    EXPECT_FLOAT_EQ(program.sngSplashWidth, 5400);
    const QRect screen = form()->screen()->geometry();
    // Centred in twips, then turned back into pixels: a screen 800 pixels wide gives (12000 -
    // 5400) / 2 / 15 = 220.
    EXPECT_EQ(form()->x(), (screen.width() * 15 - 5400) / 2 / 15);
    EXPECT_TRUE(form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form()->windowType(), Qt::Tool) << "not in the taskbar";
    EXPECT_EQ(form()->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(form()->windowIcon().isNull());
    EXPECT_EQ(form()->Image1->pixmap().size(), QSize(360, 360));

    EXPECT_EQ(form()->TagPhrase->text(), "Plan the network before you pull the cable.");
    // The break is there because a short phrase is centred below 1800 twips.
    EXPECT_EQ(form()->Label1->text(), "\r\nDraftwell 3.2");
    EXPECT_EQ(form()->StatusLabel->text(), "Loading palettes");
    const QRectF tag = twips(form()->TagPhrase);
    EXPECT_DOUBLE_EQ(tag.left(), (5400 - 3870) / 2.0);
    EXPECT_DOUBLE_EQ(tag.top(), (5400 - tag.height()) / 2);
    // The identification line starts where the phrase ends, so its place follows the phrase's
    // height.
    EXPECT_DOUBLE_EQ(twips(form()->Label1).top(), tag.bottom());
    EXPECT_EQ(twips(form()->StatusLabel), QRectF(240, 5040, 4950, 390)) << "the status line is not moved";
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 30000);
}

TEST_F(SplashWindow, TheLabelsTakeTheSystemFaceWithTheirDesignedSizes) {
    splash.ShowSplash();
    const QString face = form()->font().family();
    for (QLabel *label : {form()->TagPhrase, form()->Label1, form()->StatusLabel})
        EXPECT_EQ(label->font().family(), face) << label->objectName().toStdString();
    // Only the face changes; at 15 twips per pixel the point sizes are those given in the window's
    // constructor.
    EXPECT_DOUBLE_EQ(form()->TagPhrase->font().pointSizeF(), 12);
    EXPECT_TRUE(form()->TagPhrase->font().bold());
    EXPECT_DOUBLE_EQ(form()->Label1->font().pointSizeF(), 9.75);
    EXPECT_DOUBLE_EQ(form()->StatusLabel->font().pointSizeF(), 5.25);
    EXPECT_EQ(form()->TagPhrase->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(form()->StatusLabel->palette().color(QPalette::WindowText), QColor(0, 128, 128));
}

// A second ShowSplash finds the window loaded, so Form_Load does not run again and the timer is
// started just once; only the texts are applied anew.
TEST_F(SplashWindow, ShowingAgainReappliesTheTextsWithoutRestartingTheCount) {
    splash.Phrase("first");
    splash.ShowSplash();
    frmSplash *first = form();
    splash.Phrase("second");
    EXPECT_EQ(form()->TagPhrase->text(), "first") << "Phrase waits for the next ShowSplash";
    splash.ShowSplash();
    EXPECT_EQ(form(), first);
    EXPECT_EQ(form()->TagPhrase->text(), "second");
    EXPECT_EQ(timerStarts, 1) << "the 30 seconds run from the first load";
}

// StatusMsg on a loaded window changes the label but not the stored text, whereas Ident changes
// both. The reload at the end tells them apart: the status returns to "stored", the identification
// stays "Build 7".
TEST_F(SplashWindow, StatusAndIdentChangeTheLoadedWindowAtOnce) {
    splash.StatusMsg("stored");
    splash.ShowSplash();
    splash.StatusMsg("Opening design");
    EXPECT_EQ(form()->StatusLabel->text(), "Opening design");
    // The label moves from its designed top of 5040 to 5400 - 390 = 5010, so that its full height
    // fits.
    EXPECT_EQ(twips(form()->StatusLabel).top(), 5400 - 390) << "on the bottom edge";
    EXPECT_EQ(twips(form()->StatusLabel).left(), twips(form()->Label1).left());
    splash.Ident("Build 7");
    EXPECT_EQ(form()->Label1->text(), "\r\nBuild 7");

    // The timer closes the window; the next ShowSplash shows the status stored before.
    timer()->fire();
    // Firing runs Timer1_Timer, which unloads through the program; the pointer is cleared at once,
    // before the window is deleted.
    EXPECT_EQ(form(), nullptr);
    EXPECT_FALSE(program.booSplashUp);
    splash.ShowSplash();
    EXPECT_EQ(form()->StatusLabel->text(), "stored");
    EXPECT_EQ(form()->Label1->text(), "\r\nBuild 7");
    EXPECT_EQ(timerStarts, 2) << "a new load, a fresh 30 seconds";
}

TEST_F(SplashWindow, AVeryLongPhraseStandsAt1800WithoutALeadingBreak) {
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("cabling");
    splash.Phrase(words.join(' '));
    splash.Ident(QString());
    splash.ShowSplash();
    // A phrase taller than 3600 leaves less than 1800 of the 5400 free, well under the 3600 needed
    // for centring, so its top is held at 1800.
    EXPECT_GT(twips(form()->TagPhrase).height(), 3600);
    EXPECT_DOUBLE_EQ(twips(form()->TagPhrase).top(), 1800);
    EXPECT_EQ(form()->Label1->text(), "") << "an empty identification, no break";
}

TEST_F(SplashWindow, LargeFontsShrinkTheTextsAndTheWindowStays360Pixels) {
    // Has to come before ShowSplash, because loading computes the size from the scale: 360 x 12 =
    // 4320 twips, still 360 pixels. At this scale the phrase goes from 12 to 9 points and the
    // identification from 9.75 to 8.
    kv::setTwipsPerPixel(12, 12);
    splash.ShowSplash();
    EXPECT_FLOAT_EQ(program.sngSplashWidth, 4320);
    EXPECT_EQ(form()->size(), QSize(360, 360));
    EXPECT_DOUBLE_EQ(form()->TagPhrase->font().pointSizeF(), 9);
    EXPECT_DOUBLE_EQ(form()->Label1->font().pointSizeF(), 8);
    EXPECT_DOUBLE_EQ(twips(form()->Label1).width(), 4080);
}

// The window belongs to the program object and not to the Splash that showed it, so the last texts
// applied win and either object's end closes it for both. A later Class_Terminate finds nothing
// loaded and changes nothing.
TEST_F(SplashWindow, ReleasingAnySplashObjectClosesTheSharedWindow) {
    Splash other(program);
    other.Phrase("other");
    splash.ShowSplash();
    other.ShowSplash();
    EXPECT_EQ(form()->TagPhrase->text(), "other") << "one window for every object";
    other.Class_Terminate();
    EXPECT_EQ(form(), nullptr);
    splash.Class_Terminate(); // nothing loaded: nothing happens
    EXPECT_EQ(form(), nullptr);
}

TEST_F(SplashWindow, ClosedByTheWindowSystemItIsUnloaded) {
    splash.ShowSplash();
    // The close event hands the window to unloadSplashWindow; deletion is deferred, so the object
    // outlives the close() call still running on it.
    form()->close();
    EXPECT_EQ(form(), nullptr);
    EXPECT_FALSE(program.booSplashUp);
}

TEST_F(SplashWindow, LosingActivationPutsTheWindowInFrontAgain) {
    splash.ShowSplash();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation changes arrive as events, so they must be processed before the active window is
    // asked for.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), form()) << "the splash took the focus back";
    // Unloading clears the window's hook, so the same activation now stays with the other window.
    program.unloadSplashWindow();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

// Calls members by name as a client would: names match in any case, and a wrong use throws a
// VbError whose number tells the cause, 438 for no such member or direction, 450 for the argument
// count, 424 for a missing object and 13 for a wrong type.
TEST_F(SplashWindow, MembersByNameAndTheirErrors) {
    splash.invoke("phrase", kindLet, {"by name"});
    EXPECT_TRUE(splash.invoke("SHOWSPLASH", kindCall, {}).toBool());
    EXPECT_EQ(form()->TagPhrase->text(), "by name");
    const struct {
        const char *what;
        const char *member;
        int kind;
        QVariantList args;
        int error;
    } cases[] = {
        {"no member is read back", "Phrase", kindGet, {}, 438},
        {"unknown member", "Colour", kindLet, {1}, 438},
        {"ShowSplash takes nothing", "ShowSplash", kindCall, {1}, 450},
        {"CallingApp wants an object", "CallingApp", kindLet, {5}, 424},
        {"an object is no phrase", "Phrase", kindLet, {QVariant::fromValue(automation::Object())}, 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            splash.invoke(c.member, c.kind, c.args);
            // Reached only when invoke did not throw, so a call wrongly accepted fails the test.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    // An Object that refers to nothing still counts as an object here, and CallingApp passes it on
    // to the shared program state.
    splash.invoke("CallingApp", kindLet, {QVariant::fromValue(automation::Object())});
    EXPECT_EQ(program.objCallerApp.typeId(), qMetaTypeId<automation::Object>());
}
