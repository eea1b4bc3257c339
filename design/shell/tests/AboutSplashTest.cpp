// The About box and the start-up splash driven by their controls' names: the version
// lines, the database's revision date and its failures, the web page and system
// information buttons, the credits, and the ways the splash closes.
#include "design/shell/AboutInfo.h"
#include "design/shell/frmAbout.h"
#include "design/shell/frmSplash.h"
#include "foundation/AnswerProvider.h"
#include "foundation/GPRegistry.h"
#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/SplashSurface.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"
#include "platform/common/SuiteVersion.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/win/Launch.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Drives the box and the splash with their outside effects caught in the fixture: log lines in
// log, status texts in statuses, beeps in beeps and message boxes in answers. A test puts its
// settings, registry value or database in place first and builds the box or splash afterwards. The
// database tests take their file from database() and tell success from failure by the form of the
// line: the path in capitals and a space when the date was read, the path as it stands when it was
// not. Writer, version, time-out and string table belong to the whole process, so they are put
// back after use.
class AboutSplashTest : public ::testing::Test {
protected:
    // With 15 twips to a pixel, the sizes in twips below hold on any display: 7200 by 4320 twips
    // is 480 by 288 pixels. The install folder must end in a slash, because the settings file's
    // name is simply appended to it.
    AboutSplashTest() {
        win::setTwipsPerPixel(15, 15);
        kv::resetSettings();
        kv::settings().installFolder = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
        kv::settings().settingsFile = kv::settings().installFolder + QStringLiteral("KVDESIGN.INI");
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
    }
    // The writer set in the constructor holds a pointer to this fixture, so it must be gone before
    // the fixture is. The version goes back too, since a test replaces it with 1.2.3.
    ~AboutSplashTest() override {
        kv::setLogWriter(m_previousWriter);
        kv::setProgramVersion(kvcomm::kVersionMajor, kvcomm::kVersionMinor, kvcomm::kVersionRevision);
    }

    // A device database whose revision row holds the given date (none: no row).
    QString database(const QVariant &lastUpdated, bool withRow = true) {
        const QString path = run.path(QStringLiteral("db/devices.kdb"));
        // QFile::copy refuses to overwrite, and the path is the same on every call, so a file left
        // by an earlier call has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kvtest::sampleDeviceDatabase(), path));
        // The copy takes over the permissions of the sample, which may be read-only, while the
        // statements below need to write.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        dao::Database db = dao::OpenDatabase(path);
        db.Execute(QStringLiteral("DELETE FROM revisionData"));
        if (withRow)
            db.Execute(QStringLiteral("INSERT INTO revisionData (LastUpdated) VALUES (?)"), {lastUpdated});
        // Closed before the path is handed out, so that no connection of this helper is left when
        // a test opens or locks the file.
        db.Close();
        return path;
    }
    // Matches a part of a line, anywhere in what was logged since the last clear; a test that
    // looks twice for the same text has to clear log in between.
    bool logged(const QString &part) const {
        return std::any_of(log.begin(), log.end(), [&](const QString &line) { return line.contains(part); });
    }
    // Both callbacks write into the fixture through its pointer, so the box made with them must
    // not outlive it.
    frmAbout::Shell recordingShell() {
        return {[this] { ++beeps; }, [this](const QString &text) { statuses.append(text); }};
    }

    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    // Holds the address of answers and is therefore declared after it: members are destroyed in
    // reverse order, so the provider goes first.
    kv::ScopedAnswerProvider provider{&answers};
    QStringList log, statuses;
    int beeps = 0;
    kv::LogWriter m_previousWriter;
};

TEST_F(AboutSplashTest, AboutShowsTheVersionLines) {
    kv::settings().strLastRevision = QStringLiteral("2.5");
    kv::setProgramVersion(1, 2, 3);
    // All the values the text is made of are set before the box is built, as Label1 is read
    // straight after construction.
    kv::settings().strDeviceDatabasePath = database(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    frmAbout about(recordingShell());
    const QStringList lines = about.Label1->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0].trimmed(), kv::GetResString(5));
    // The revision 2.5 from the settings comes first and the program version 1, 2, 3 follows in
    // brackets.
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("Version 2.5. (1.2.3)"));
    EXPECT_TRUE(lines[4].startsWith(kv::settings().strDeviceDatabasePath.toUpper() + u' '));
    EXPECT_EQ(about.findChild<QPushButton *>(QStringLiteral("Command1(1)"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(about.windowTitle(), kv::applicationTitle());
}

TEST_F(AboutSplashTest, DatabaseLineFallsBackToThePath) {
    const QString good = database(QDateTime(QDate(2024, 3, 1), QTime(14, 30)));
    const QString line = DatabaseVersionInfo(good);
    EXPECT_TRUE(line.startsWith(good.toUpper() + u' '));
    EXPECT_TRUE(line.contains(QStringLiteral("2024")));

    struct Case {
        const char *what;
        QString path;
    };
    const QString missing = run.path(QStringLiteral("nowhere/devices.kdb"));
    const Case cases[] = {
        {"missing database", missing},
        {"no revision row", database({}, false)},
        {"date not set", database(QVariant())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the message of the previous case would satisfy the check of the next one.
        log.clear();
        kv::resetLogMemory();
        const QString path = c.path;
        EXPECT_EQ(DatabaseVersionInfo(path), path);
        EXPECT_TRUE(logged(QStringLiteral("error accessing database version info -- ")));
    }
}

TEST_F(AboutSplashTest, DatabaseLineDoesNotWriteTheDatabase) {
    const QString path = database(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    const QByteArray before = kvtest::readFile(path);
    // Two checks in one: without write permission, a reader that asks for write access fails and
    // returns the bare path, and the byte comparison afterwards shows any change to the file.
    QFile(path).setPermissions(QFile::ReadOwner);
    EXPECT_TRUE(DatabaseVersionInfo(path).startsWith(path.toUpper() + u' '));
    EXPECT_EQ(kvtest::readFile(path), before);
}

TEST_F(AboutSplashTest, DatabaseLineOfALockedDatabaseIsThePath) {
    const QString path = database(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    dao::Database holder = dao::OpenDatabase(path);
    // An open connection alone would not keep others from reading; the exclusive transaction does,
    // until the ROLLBACK below.
    holder.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    {
        // The box would wait a moment for the lock, then say the same.
        const auto restore = qScopeGuard([found = dao::busyTimeout()] { dao::setBusyTimeout(found); });
        // With no waiting time the locked read fails at once. The guard above brings back the
        // time-out it found when this block ends.
        dao::setBusyTimeout(0);
        EXPECT_EQ(DatabaseVersionInfo(path), path);
        EXPECT_TRUE(logged(QStringLiteral("error accessing database version info -- ")));
    }
    holder.Execute(QStringLiteral("ROLLBACK"));
    // The holder is still connected but has given up its lock, so the same call now reads the
    // date: the earlier failure is not remembered.
    EXPECT_TRUE(DatabaseVersionInfo(path).startsWith(path.toUpper() + u' '));
}

TEST_F(AboutSplashTest, WithoutABrowserTheWebSiteButtonBeepsAndSaysSo) {
    win::setDocumentOpener(run.path(QStringLiteral("no-browser")));
    frmAbout about(recordingShell());
    // Makes sure there is an address to open, so that the beep below comes from the missing opener
    // and not from an empty address.
    ASSERT_FALSE(WebSiteAddress().isEmpty());
    about.findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
    win::setDocumentOpener({});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(statuses, QStringList{QStringLiteral("No default browser defined...")});
}

TEST_F(AboutSplashTest, OnlyAWebAddressIsOpened) {
    struct Case {
        const char *stored;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.kavolent.example/", true},
        {"http://www.kavolent.example/tech", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"ftp://www.kavolent.example/", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        kv::WriteIniString(QStringLiteral("Miscellaneous"), QStringLiteral("Web Site"),
                           QString::fromLatin1(c.stored));
        // The scheme decides: http and https give back an address, while the file, javascript and
        // ftp entries and the bare path give an empty string.
        EXPECT_EQ(!WebSiteAddress().isEmpty(), c.opened);
    }

    // The ftp address of the last case is still stored, so the button has nothing to open and
    // answers just as it does without a browser.
    frmAbout about(recordingShell());
    about.findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(statuses, QStringList{QStringLiteral("No default browser defined...")});
}

TEST_F(AboutSplashTest, SystemInformationFollowsTheRegistryStore) {
    {
        frmAbout about(recordingShell());
        EXPECT_FALSE(about.Command2->isEnabled());
    }
    ASSERT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine,
                                 QStringLiteral("Software\\Microsoft\\Shared Tools\\MSInfo"),
                                 QStringLiteral("Path"), run.path(QStringLiteral("no-such-program"))),
              0);
    // A new box is built after the value is written. The entry alone enables the button; that its
    // program does not exist shows only on the click, as one message.
    frmAbout about(recordingShell());
    EXPECT_TRUE(about.Command2->isEnabled());
    about.Command2->click();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Function is not currently available."));
}

TEST_F(AboutSplashTest, CreditsPlayOnARightDoubleClickOnly) {
    frmAbout about(recordingShell());
    about.show();
    QTest::mouseDClick(about.Image1, Qt::LeftButton);
    EXPECT_FALSE(about.creditsRunning());
    // The double-click handler is given no button, so the kind of click has to be known from the
    // press before it.
    QTest::mousePress(about.Image1, Qt::RightButton);
    QTest::mouseDClick(about.Image1, Qt::RightButton);
    EXPECT_TRUE(about.creditsRunning());
    const QString credits = about.Label1->toPlainText();
    about.FX();
    about.findChild<QPushButton *>(QStringLiteral("Command1(1)"))->click();
    EXPECT_FALSE(about.creditsRunning());
    EXPECT_TRUE(about.booStopCredits);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(credits.isEmpty());
}

TEST_F(AboutSplashTest, ClosingTheBoxEndsTheCredits) {
    frmAbout about(recordingShell());
    about.show();
    // Stands in for the right-button press that has to come before the double click, here by
    // calling the handlers directly.
    about.Image1_MouseDown(2);
    about.Image1_DblClick();
    ASSERT_TRUE(about.creditsRunning());
    about.close();
    EXPECT_FALSE(about.creditsRunning());
}

TEST_F(AboutSplashTest, AnimationFramesDiffer) {
    EXPECT_NE(AboutAnimationFrame(0, 41).toImage(), AboutAnimationFrame(1, 41).toImage());
    // The second argument comes out as both width and height of the frame.
    EXPECT_EQ(AboutAnimationFrame(19, 41).size(), QSize(41, 41));
}

TEST_F(AboutSplashTest, AKeyOrAClickClosesTheSplash) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        StartupSplash splash;
        splash.ShowStartupSplash();
        ASSERT_TRUE(splash.isShown());
        frmSplash *form = splash.form();
        EXPECT_TRUE(form->isVisible());
        if (byKey)
            QTest::keyClick(form, Qt::Key_Space);
        else
            QTest::mouseClick(form, Qt::LeftButton);
        EXPECT_FALSE(splash.isShown());
        // Once closed it stays closed for the run.
        splash.Ident(QStringLiteral("again"));
        EXPECT_FALSE(splash.isShown());
        // Deferred deletes wait for an event loop, which the test does not run, so they are
        // delivered by hand before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutSplashTest, AQuickStartUpLeavesTheSplashUpUntilItHasBeenSeen) {
    StartupSplash splash;
    splash.ShowStartupSplash();
    ASSERT_TRUE(splash.isShown());
    splash.UnloadWhenSeen(); // the first sheet window came up at once
    EXPECT_TRUE(splash.isShown());
    EXPECT_TRUE(splash.form()->isVisible());
    EXPECT_TRUE(splash.unloadPending());
    QTest::mouseClick(splash.form(), Qt::LeftButton); // a click still closes it at once
    EXPECT_FALSE(splash.isShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    StartupSplash seen;
    // With a minimum of zero the splash counts as seen at once, so UnloadWhenSeen closes it
    // instead of leaving the unload pending as above.
    seen.minimumShowMs = 0;
    seen.ShowStartupSplash();
    seen.UnloadWhenSeen();
    EXPECT_FALSE(seen.isShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AboutSplashTest, TheSplashIsOnTheScreenOnceLoadedAndOnceOwnedByTheMainWindow) {
    QWidget main;
    StartupSplash splash;
    // Ident alone is enough to create the form and bring it up; ShowStartupSplash is not called
    // here.
    splash.Ident(QStringLiteral("Loading"));
    ASSERT_NE(splash.form(), nullptr);
    EXPECT_TRUE(splash.form()->windowHandle()->isExposed());
    splash.ShowOwnedBy(&main);
    // The handle is fetched again, since a change of owner can replace the native window of a
    // widget.
    ASSERT_NE(splash.form()->windowHandle(), nullptr);
    EXPECT_TRUE(splash.form()->windowHandle()->isExposed());
}

TEST_F(AboutSplashTest, SplashTextsAndPictures) {
    StartupSplash splash;
    splash.ShowStartupSplash();
    frmSplash *form = splash.form();
    ASSERT_NE(form, nullptr);
    const QString phrase = form->lblPhrase->text();
    bool isTip = false;
    for (int id = 103; id <= 131; ++id)
        isTip = isTip || phrase == kv::GetResString(id);
    EXPECT_TRUE(isTip) << phrase.toStdString();
    EXPECT_EQ(form->lblStatusMsg->text(), kv::GetResString(3));
    EXPECT_FALSE(form->lblStatusMsg->isVisible());
    EXPECT_TRUE(form->Image1->isVisible());
    EXPECT_FALSE(form->Image2->isVisible());
    EXPECT_TRUE(form->Image2->pixmap().isNull()); // made only for a display of few colours
    EXPECT_EQ(kv::SplashSurface::twips(form).size(), QSizeF(7200, 4320));

    // A long identification wraps and grows upwards, its bottom kept 2 pixels above the edge.
    const QRectF shortIdent = kv::SplashSurface::twips(form->lblIdent);
    // A space after every 20 letters gives 20 words, so the text has places to wrap.
    splash.Ident(
        QString(400, u'x').replace(QRegularExpression(QStringLiteral("(x{20})")), QStringLiteral("\\1 ")));
    const QRectF longIdent = kv::SplashSurface::twips(form->lblIdent);
    EXPECT_GT(longIdent.height(), shortIdent.height());
    EXPECT_LT(longIdent.top(), shortIdent.top());
    // Two pixels of 15 twips are 30, which puts the bottom at 4290.
    EXPECT_DOUBLE_EQ(longIdent.bottom(), 4320 - 30);

    splash.setStatusMsg(QStringLiteral("Loading settings"));
    EXPECT_FALSE(form->lblStatusMsg->isVisible());
}

TEST_F(AboutSplashTest, EveryTipStandsAboveTheIdentificationInBothLanguages) {
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(kv::StringTable::loadFromFile(kv::StringTable::resourcePath("kvdesign", language)));
        StartupSplash splash;
        // The identification comes first because its top edge, which depends on how far the text
        // wraps, is the limit for the tips below.
        splash.Ident(kv::GetResString(5) + u' ' + kv::GetResString(4, {QStringLiteral("3.0.0")}));
        frmSplash *form = splash.form();
        ASSERT_NE(form, nullptr);
        const QRectF ident = kv::SplashSurface::twips(form->lblIdent);
        EXPECT_GE(ident.top(), 0);
        for (int id = 103; id <= 131; ++id) {
            SCOPED_TRACE(id);
            splash.Phrase(kv::GetResString(id));
            const QRectF phrase = kv::SplashSurface::twips(form->lblPhrase);
            EXPECT_FALSE(form->lblPhrase->text().isEmpty());
            // Coordinates grow downwards, so a tip stands above the identification when its bottom
            // is the smaller number.
            EXPECT_LT(phrase.bottom(), ident.top());
            EXPECT_LE(phrase.right(), 7200);
        }
        // The tip that points to the maker's web site names the page the About box opens.
        EXPECT_TRUE(kv::GetResString(130).contains(QUrl(WebSiteAddress()).host()));
    }
    kv::StringTable::reset();
}

TEST_F(AboutSplashTest, FewColoursShowTheSecondPicture) {
    frmSplash form([] {});
    form.Form_Load(4);
    EXPECT_TRUE(form.Image2->isVisible());
    EXPECT_FALSE(form.Image1->isVisible());
    // The same picture, in no more than sixteen colours.
    const auto colours = [](const QPixmap &pixmap) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    // The size must match and the first picture must have more than 16 colours; otherwise the
    // limit on the second would prove no reduction.
    EXPECT_EQ(form.Image2->pixmap().size(), form.Image1->pixmap().size());
    EXPECT_LE(colours(form.Image2->pixmap()), 16);
    EXPECT_GT(colours(form.Image1->pixmap()), 16);
}

TEST_F(AboutSplashTest, TipsAndTheSplashSetting) {
    EXPECT_EQ(StartupSplash::tipNumber(0), 103);
    // There are 29 tips, 103 to 131: 0.99999 times 29 is 28.9997, whose whole part 28 added to 103
    // gives 131, so a fraction below 1 stays within the range.
    EXPECT_EQ(StartupSplash::tipNumber(0.99999), 131);
    kv::WriteIniString(QStringLiteral("Miscellaneous"), QStringLiteral("Startup Splash"),
                       QStringLiteral("No"));
    StartupSplash splash;
    splash.ShowStartupSplash();
    EXPECT_FALSE(splash.isShown());
}

} // namespace
