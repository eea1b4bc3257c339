// Form1Test.cpp - the window driven offscreen by its controls' names: captions, the
// start 500 ms after loading, the buttons during and after the work, and the close
// command during an installation update.
#include "merge/Form1.h"
#include "MergeFixture.h"
#include "foundation/Log.h"
#include "foundation/ScreenMetrics.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace mergetest;
using dao::DeviceFileKind;

namespace {

// Runs the event loop until the condition holds (or a generous limit passes).
bool runUntil(const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Prompts that can act on the window while a message box is up.
class HookedPrompts : public ScriptedPrompts {
public:
    std::function<void(const QString &)> onMessage;
    kv::UserAnswer answer(const kv::Question &question) override {
        const kv::UserAnswer answer = ScriptedPrompts::answer(question);
        if (onMessage) {
            auto hook = std::move(onMessage);
            hook(question.prompt);
        }
        return answer;
    }
};

} // namespace

class Form1Test : public MergeTest {
protected:
    Form1Test() { kv::setTwipsPerPixel(15, 15); }
    std::unique_ptr<kvmerge::Form1> open(const QString &commandLine) {
        auto form = std::make_unique<kvmerge::Form1>(hooked, commandLine, dir.path("bin") + "/devmerge");
        QObject::connect(form.get(), &kvmerge::Form1::programEnded, [this](int code) { exitCode = code; });
        form->show();
        return form;
    }
    template <typename W> W *child(QWidget &form, const char *name) {
        W *w = form.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    HookedPrompts hooked;
    kv::ScopedAnswerProvider answeringHooked{&hooked};
    std::optional<int> exitCode;
};

TEST_F(Form1Test, LoadsWithItsCaptionsAndStartsLater) {
    makeDeviceDatabase().Close();
    auto form = open("-INSTUPD:" + mergePath("missing.kdm"));
    EXPECT_EQ(form->windowTitle(), "Kavolent Device Merge Utility");
    EXPECT_EQ(child<QPushButton>(*form, "Command1")->text(), "Quit");
    EXPECT_EQ(child<QPushButton>(*form, "Command2")->text(), "Print Status Messages");
    EXPECT_EQ(child<QPushButton>(*form, "Command3")->text(), "Save Status Messages To Disk");
    EXPECT_EQ(child<QLabel>(*form, "Data1")->text(), "Data1");
    for (const char *name : {"Label1", "CardsMerged", "ChassisMerged", "Pic", "TempImage"})
        child<QLabel>(*form, name);
    EXPECT_EQ(form->size(), QSize(617, 297));
    QTimer *timer = child<QTimer>(*form, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(child<QPlainTextEdit>(*form, "StatusText")->toPlainText().isEmpty());

    // The missing file ends the installation update with a report and a non-zero code.
    ASSERT_TRUE(runUntil([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, APhaseLongerThanTheLabelWrapsOntoItsSecondLine) {
    auto form = open(mergePath("some.kdm"));
    auto *label = child<QLabel>(*form, "Label1");
    const QString phase = "Merging new records into Device Database, then backing it up";
    ASSERT_GT(label->fontMetrics().horizontalAdvance(phase), label->width()) << "longer than one line";
    form->setPhase(phase);
    EXPECT_EQ(label->text(), phase);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
}

TEST_F(Form1Test, TheCountersShowLargeCountsWhole) {
    auto form = open(mergePath("some.kdm"));
    auto *data = child<QLabel>(*form, "Data1");
    const struct {
        const char *name;
        QString text;
    } counters[] = {{"CardsMerged", "Cards Merged: 20000 of 20000"},
                    {"ChassisMerged", "Chassis Merged: 20000 of 20000"}};
    for (const auto &counter : counters) {
        SCOPED_TRACE(counter.name);
        auto *label = child<QLabel>(*form, counter.name);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(counter.text), label->contentsRect().width());
        EXPECT_FALSE(label->geometry().intersects(data->geometry()));
    }
    EXPECT_FALSE(child<QLabel>(*form, "CardsMerged")
                     ->geometry()
                     .intersects(child<QLabel>(*form, "ChassisMerged")->geometry()));
}

TEST_F(Form1Test, ButtonsWaitForTheResultLines) {
    makeDeviceDatabase(at(1999, 3, 1)).Close();
    makeMergeFile("old.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 1, 1)).Close();
    hooked.answers = {kv::vbNo, kv::vbOK};
    auto form = open(mergePath("old.kdm"));
    bool enabledDuringWork = true;
    hooked.onMessage = [&](const QString &) {
        enabledDuringWork = child<QPushButton>(*form, "Command1")->isEnabled();
    };
    QPushButton *quit = child<QPushButton>(*form, "Command1");
    ASSERT_TRUE(runUntil([&] { return form->context().log.text().contains("up to date."); }));
    EXPECT_TRUE(quit->isEnabled());
    EXPECT_FALSE(enabledDuringWork);
    const QString log = child<QPlainTextEdit>(*form, "StatusText")->toPlainText();
    EXPECT_TRUE(log.endsWith("Device Database update not performed, Database up to date.\n"));
    EXPECT_FALSE(exitCode.has_value());

    // The printer and save buttons act on the log; Quit ends with 0.
    form->setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    child<QPushButton>(*form, "Command2")->click();
    EXPECT_TRUE(
        child<QPlainTextEdit>(*form, "StatusText")->toPlainText().contains("No printer is available"));
    hooked.files.push_back(dir.path("saved/run.log"));
    child<QPushButton>(*form, "Command3")->click();
    EXPECT_TRUE(QFile::exists(dir.path("saved/run.log")));
    quit->click();
    EXPECT_EQ(exitCode, std::optional<int>(0));
    EXPECT_TRUE(hooked.texts().filter("An installation update").isEmpty());
}

TEST_F(Form1Test, CloseCommandAsksOnlyDuringAnInstallationUpdate) {
    makeDeviceDatabase().Close();
    auto form = open(mergePath("x.kdm"));
    child<QTimer>(*form, "Timer1")->stop();

    form->context().state.booInstallUpdate = true;
    hooked.answers = {kv::vbNo};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_TRUE(
        hooked.messages[0].text.startsWith("An installation update of your Device Database is in progress."));
    EXPECT_EQ(hooked.messages[0].style, kv::vbYesNo);
    hooked.answers = {kv::vbYes};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(exitCode, std::optional<int>(1));

    // Interactive: no question.
    auto second = open(mergePath("x.kdm"));
    child<QTimer>(*second, "Timer1")->stop();
    hooked.messages.clear();
    exitCode.reset();
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(hooked.messages.empty());
    EXPECT_EQ(exitCode, std::optional<int>(0));
}

TEST_F(Form1Test, HaltingAnInstallationUpdateStopsTheWork) {
    makeDeviceDatabase().Close();
    makeFromSql(mergePath("v1.kdm"), {"CREATE TABLE revisionData (LastUpdated DATETIME, a TEXT, b TEXT)"})
        .Close();
    auto form = open("-INSTUPD:" + mergePath("v1.kdm"));
    // While the work runs (its first line reaches the log) the user presses the close
    // command and says Yes.
    hooked.answers = {kv::vbYes};
    bool closed = false;
    kv::resetLogMemory();
    auto previous = kv::setLogWriter([&](int, const QString &line) {
        if (!closed && line.contains("Beginning Merge of")) {
            closed = true;
            form->close();
        }
    });
    ASSERT_TRUE(runUntil([&] { return exitCode.has_value(); }));
    kv::setLogWriter(previous);
    EXPECT_EQ(*exitCode, 1);
    ASSERT_EQ(hooked.messages.size(), 1u) << "the close question only: the run itself asks nothing";
    EXPECT_TRUE(hooked.messages[0].text.startsWith("An installation update"));
    // The work stopped before its result line.
    EXPECT_FALSE(form->context().log.text().contains("Problem with merge."));
    EXPECT_FALSE(form->context().log.text().contains("version 1.0"));
}

// A merge's picture is shown whole and in proportion in the small box, a metafile too;
// bytes that are no picture leave the box empty. The box draws when it paints (grab).
TEST_F(Form1Test, ThePictureBoxShowsAPictureInProportion) {
    makeDeviceDatabase().Close();
    auto form = open(mergePath("some.kdm"));
    auto *pic = child<QLabel>(*form, "Pic");
    QImage tall(40, 80, QImage::Format_RGB32);
    tall.fill(Qt::red);
    form->showPicture(kvtest::pngOf(tall));
    const QImage shown = pic->grab().toImage();
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixelColor(middle), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(1, middle.y()), QColor(Qt::red)) << "not stretched across the box";
    EXPECT_EQ(pic->pixmap().height(), pic->height());
    EXPECT_EQ(pic->pixmap().width(), pic->height() / 2);

    form->showPicture(kvtest::sampleMetafile());
    pic->grab();
    EXPECT_FALSE(pic->pixmap().isNull());
    form->showPicture(kvtest::damagedMetafile());
    pic->grab();
    EXPECT_TRUE(pic->pixmap().isNull());
}

// A merge hands the box every picture it carries, many between two paints: the box
// draws only the last, once, when it paints.
TEST_F(Form1Test, ThePictureBoxDrawsOnlyTheLastPictureItWasHandedWhenItPaints) {
    makeDeviceDatabase().Close();
    auto form = open(mergePath("some.kdm"));
    child<QTimer>(*form, "Timer1")->stop();
    auto *pic = child<kvmerge::MergePictureBox>(*form, "Pic");
    QList<QColor> drawn;
    pic->setDrawing([&](const QByteArray &bytes, const QSize &box) {
        const QImage picture = kvmerge::pictureFittedIn(bytes, box);
        drawn << picture.pixelColor(picture.width() / 2, picture.height() / 2);
        return picture;
    });
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(colour);
        form->showPicture(kvtest::pngOf(picture));
    }
    EXPECT_TRUE(drawn.isEmpty()) << "nothing is drawn before the box paints";
    const QImage shown = pic->grab().toImage();
    EXPECT_EQ(drawn, QList<QColor>{QColor(Qt::blue)});
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    pic->grab();
    EXPECT_EQ(drawn.size(), 1) << "a picture drawn once is not drawn again";
}

namespace {

// The window with its picture box painted at each pump of the work, as a pump paints it
// when a repaint is pending: every picture the box was handed by then is drawn.
class RepaintingForm : public kvmerge::Form1 {
public:
    using Form1::Form1;
    void pumpEvents() override {
        findChild<QWidget *>(QStringLiteral("Pic"))->repaint();
        Form1::pumpEvents();
    }
};

} // namespace

// An installation update, whether its window is shown or not, carries every new picture
// into the device database and draws none of them: no one watches it.
TEST_F(Form1Test, AnInstallationUpdateDrawsNoPicture) {
    makeDeviceDatabase(at(1999, 3, 1)).Close();
    constexpr int kPictures = 3;
    {
        dao::Database m = makeMergeFile("pictures.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 6, 1));
        for (int i = 1; i <= kPictures; ++i) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 90, 200, 200));
            exec(m, "INSERT INTO pictures (pictureId, Description, Picture) VALUES (?, ?, ?)",
                 {i, QString("device%1.png").arg(i), kvtest::pngOf(picture)});
            exec(m,
                 "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, "
                 "Record_Date, DisplayIcon) VALUES ('PIC', ?, 'Pictured', 'Pictures Inc', ?, ?)",
                 {QString("P-%1").arg(i), at(1999, 5, 1), i});
        }
    }
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown, painted at each pump" : "not shown");
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        exitCode.reset();
        RepaintingForm form(hooked, "-INSTUPD:" + mergePath("pictures.kdm"), dir.path("bin") + "/devmerge");
        QObject::connect(&form, &kvmerge::Form1::programEnded, [this](int code) { exitCode = code; });
        form.setVisible(shown);
        int drawn = 0;
        child<kvmerge::MergePictureBox>(form, "Pic")
            ->setDrawing([&](const QByteArray &bytes, const QSize &box) {
                ++drawn;
                return kvmerge::pictureFittedIn(bytes, box);
            });
        ASSERT_TRUE(runUntil([&] { return exitCode.has_value(); }));
        EXPECT_EQ(*exitCode, 0) << form.context().log.text().toStdString();
        EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM pictures"), kPictures);
        EXPECT_EQ(drawn, 0);
    }
}

// The drawings of a merge someone watches wait at most one picture's time together: past
// that, the box shows none rather than keep the window waiting.
TEST_F(Form1Test, TheDrawingsOfAWatchedMergeWaitAtMostOnePicturesTime) {
    makeDeviceDatabase().Close();
    auto form = open(mergePath("some.kdm"));
    child<QTimer>(*form, "Timer1")->stop();
    auto *pic = child<QLabel>(*form, "Pic");
    const kvtest::DrawingTime time(300);
    kvtest::ReaderWatch reader;
    for (const QByteArray &drawing : {kvtest::fanningDrawing(1), kvtest::fanningDrawing(2),
                                      kvtest::fanningDrawing(3), kvtest::sampleMetafile()}) {
        form->showPicture(drawing);
        pic->grab();
        EXPECT_TRUE(pic->pixmap().isNull());
    }
    EXPECT_EQ(reader.processIds.size(), 1) << "one drawing waited";
    QImage png(16, 16, QImage::Format_RGB32);
    png.fill(Qt::red);
    form->showPicture(kvtest::pngOf(png));
    pic->grab();
    EXPECT_FALSE(pic->pixmap().isNull()) << "pictures that need no drawing still show";
}
