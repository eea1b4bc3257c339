// Tests of the reader process that draws pictures: one process draws picture after
// picture, also for several threads; a picture that would keep it busy for minutes is
// refused within its time, and the next picture is drawn by a fresh process; an idle
// reader ends, and so does one whose program lets go.
#include "platform/pictures/PictureReader.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/Refusals.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/win/GuardedRun.h"
#include "platform/win/ScreenTwips.h"
#include "testing/Faults.h"
#include "testing/MetafileWriter.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using kvtest::DrawingTime;
using kvtest::errorOf;
using kvtest::ReaderWatch;

namespace {

// A metafile of one rectangle of the colour, a different picture for each colour.
QByteArray rectangleMetafile(quint32 colour) {
    kvtest::MetafileWriter writer(48, 32);
    writer.select(writer.brush(colour));
    writer.rectangle(QRect(0, 0, 48, 32));
    return writer.bytes();
}

// Whether the process ends within ten seconds; it is watched, not waited for by turns.
bool processEnds(qint64 processId) {
    const int handle = int(syscall(SYS_pidfd_open, pid_t(processId), 0));
    if (handle < 0)
        return errno == ESRCH; // gone already
    pollfd ended{handle, POLLIN, 0};
    const bool done = poll(&ended, 1, 10000) == 1;
    close(handle);
    return done;
}

} // namespace

TEST(PictureReader, OneReaderDrawsPictureAfterPicture) {
    win::setTwipsPerPixel(15, 15);
    ReaderWatch reader;
    for (quint32 colour : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x808080u}) {
        SCOPED_TRACE(colour);
        const QImage metafile = pictures::PictureFromData(rectangleMetafile(colour));
        ASSERT_EQ(metafile.size(), QSize(48, 32));
        EXPECT_EQ(metafile.pixel(24, 16), qRgb(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
        EXPECT_EQ(pictures::PictureFromData(kvtest::soundDrawing()).size(), QSize(70, 20));
    }
    ASSERT_EQ(reader.processIds.size(), 8);
    EXPECT_EQ(reader.processIds.count(reader.processIds.first()), 8) << "one reader process";
}

// Pictures read on several threads at once are drawn one after another by one reader,
// which outlives the threads: the first of them started it.
TEST(PictureReader, PicturesFromSeveralThreadsShareTheReader) {
    win::setTwipsPerPixel(15, 15);
    pictures::PictureReader::instance().setIdleMilliseconds(pictures::kIdleReaderMilliseconds); // none runs
    ReaderWatch reader;
    std::atomic<int> drawn = 0;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread)
            threads.emplace_back([&drawn, thread] {
                for (int picture = 0; picture < 3 + thread; ++picture) {
                    if (errorOf([] { pictures::PictureFromData(kvtest::sampleMetafile()); }) == 0)
                        ++drawn;
                    if (errorOf([] { pictures::PictureFromData(kvtest::soundDrawing()); }) == 0)
                        ++drawn;
                }
            });
    }
    EXPECT_EQ(drawn, 2 * (3 + 4 + 5 + 6));
    EXPECT_FALSE(pictures::PictureFromData(kvtest::sampleMetafile()).isNull()) << "after the threads ended";
    ASSERT_FALSE(reader.processIds.isEmpty());
    EXPECT_EQ(reader.processIds.count(reader.processIds.first()), reader.processIds.size())
        << "one reader process";
}

namespace {

// A polyline of 500 points across 4000 x 4000 pixels, which takes Qt Svg a minute to draw.
QByteArray longPolylineMetafile() {
    kvtest::MetafileWriter writer(4000, 4000);
    writer.select(writer.pen(0x0000FF, 10));
    QList<QPoint> points;
    for (int i = 0; i < 500; ++i)
        points.append(QPoint((i * 1237) % 4000, (i * 2749) % 4000));
    writer.polyline(points);
    return writer.bytes();
}

} // namespace

// Drawings that would keep the reader busy for minutes are refused within the time it
// may take, and the program goes on drawing.
TEST(PictureReader, RunawayDrawingsAreRefusedWithinTheirTime) {
    win::setTwipsPerPixel(15, 15);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a metafile's long polyline", longPolylineMetafile()},
        {"a drawing whose uses fan out", kvtest::fanningDrawing()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            DrawingTime time(1000);
            QString detail;
            EXPECT_EQ(kvtest::refusalOf([&] { pictures::PictureFromData(c.bytes); }, &detail),
                      pictures::RefusalReason::TookTooLong);
            EXPECT_EQ(detail, QStringLiteral("the picture reader did not finish within 1000 ms"));
        }
        EXPECT_EQ(pictures::PictureFromData(kvtest::sampleMetafile()).size(), QSize(48, 32));
    }
}

// A reader a signal ended refuses its drawing as the drawing's own time when its own bound
// ended it: SIGXCPU, or the kernel's SIGKILL once it has spent the hard bound it inherited.
// A SIGKILL or SIGTERM else came from outside (a kill, the machine short of memory), as
// did a hang-up, an interrupt, a quit or a broken pipe: the reader's only pipe is its
// socket to the program, and a drawing raises none of them. Any other signal is a crash on
// the picture.
TEST(PictureReader, ASignalThatEndedTheReaderIsToldByWhereItCameFrom) {
    using pictures::RefusalReason;
    constexpr qint64 kNone = -1;
    const struct {
        const char *name;
        int signal;
        qint64 spent, boundSeconds;
        RefusalReason reason;
    } cases[] = {
        {"its own bound", SIGXCPU, 10500, kNone, RefusalReason::TookTooLong},
        {"the hard bound it inherited", SIGKILL, 30010, 30, RefusalReason::TookTooLong},
        {"a kill well within the hard bound", SIGKILL, 2000, 30, RefusalReason::ReaderEnded},
        {"a kill, no hard bound", SIGKILL, 2000, kNone, RefusalReason::ReaderEnded},
        {"a kill, its time not told", SIGKILL, -1, 30, RefusalReason::ReaderEnded},
        {"a termination at the hard bound", SIGTERM, 30010, 30, RefusalReason::ReaderEnded},
        {"a termination", SIGTERM, 2000, kNone, RefusalReason::ReaderEnded},
        {"a hang-up", SIGHUP, 2000, kNone, RefusalReason::ReaderEnded},
        {"an interrupt", SIGINT, 2000, 30, RefusalReason::ReaderEnded},
        {"a quit", SIGQUIT, 2000, kNone, RefusalReason::ReaderEnded},
        {"a broken pipe", SIGPIPE, 2000, kNone, RefusalReason::ReaderEnded},
        {"a segmentation fault", SIGSEGV, 2000, kNone, RefusalReason::DrawingFailed},
        {"an abort", SIGABRT, 2000, kNone, RefusalReason::DrawingFailed},
        {"a bus error", SIGBUS, 2000, 30, RefusalReason::DrawingFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures::ReaderSignalRefusal(c.signal, c.spent, c.boundSeconds), c.reason);
    }
}

// A drawing the reader refused is not asked of it again while the program runs, asked
// for in the same way: the same bytes drawn at another size or on another ground are.
TEST(PictureReader, ARefusedDrawingIsNotAskedForAgainInTheSameWay) {
    pictures::PictureReader::instance().waits().forget();
    const QByteArray refused =
        "<!DOCTYPE svg [<!ENTITY e 'words'>]>" + kvtest::svgDocument("<text>&e;</text>");
    const struct {
        const char *name;
        std::function<QImage()> draw;
        int asked; // of the reader, in all so far
    } steps[] = {
        {"at its own size", [&] { return pictures::PictureFromData(refused); }, 1},
        {"at its own size again", [&] { return pictures::PictureFromData(refused); }, 1},
        {"fitted on white", [&] { return pictures::DrawingFitted(refused, 100, "The drawing"); }, 2},
        {"fitted on white again", [&] { return pictures::DrawingFitted(refused, 100, "The drawing"); }, 2},
        {"fitted larger", [&] { return pictures::DrawingFitted(refused, 200, "The drawing"); }, 3},
    };
    ReaderWatch reader;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QString description;
        EXPECT_EQ(errorOf(step.draw, &description), vb::Err::InvalidPicture);
        EXPECT_TRUE(description.endsWith(QLatin1String("its document type declares entities.")))
            << description.toStdString();
        EXPECT_EQ(reader.processIds.size(), step.asked);
    }
    EXPECT_EQ(pictures::PictureReader::instance().waits().remembered(), 3);
    EXPECT_EQ(pictures::PictureReader::instance().waits().check(), QString());
}

// A reader stopped (or starved, or suspended) while it draws runs out of time without
// working on the drawing: the drawing is refused this once, not for the rest of the run,
// and drawn when it is asked for again.
TEST(PictureReader, ATimeRunOutWhileTheReaderWasStoppedIsNotTheDrawings) {
    const QByteArray sound = rectangleMetafile(0x0000FF);
    {
        const DrawingTime time(300);
        const kvtest::FaultScope stopped([](win::faults::Point point, const QString &program, qint64) {
            return point == win::faults::Point::HelperStarted && program.endsWith("kv_metafile_reader")
                       ? SIGSTOP
                       : 0;
        });
        EXPECT_EQ(kvtest::refusalOf([&] { pictures::PictureFromData(sound); }),
                  pictures::RefusalReason::TookTooLong);
        EXPECT_EQ(pictures::PictureReader::instance().waits().remembered(), 0);
    }
    EXPECT_EQ(pictures::PictureFromData(sound).size(), QSize(48, 32));
}

// While the window thread waits on the reader, whether the picture is drawn, refused or
// runs out of time, the busy pointer shows, and it is put back after. A wait on another
// thread leaves the pointer alone: only the window thread may set it.
TEST(PictureReader, TheBusyPointerShowsWhileTheWindowThreadWaits) {
    std::mutex mutex;
    QList<int> shapes; // the override pointer's shape at each request; -1: none
    const kvtest::FaultScope watch([&](win::faults::Point point, const QString &, qint64) {
        if (point == win::faults::Point::HelperStarted) {
            std::lock_guard lock(mutex);
            shapes.append(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                            : -1);
        }
        return 0;
    });
    const struct {
        const char *name;
        QByteArray bytes;
        qint64 milliseconds; // the time it may take
        int error;
    } cases[] = {
        {"a drawing drawn", kvtest::soundDrawing(), pictures::kDrawingMilliseconds, 0},
        {"a drawing refused", "<!DOCTYPE svg [<!ENTITY e 'w'>]>" + kvtest::svgDocument({}),
         pictures::kDrawingMilliseconds, vb::Err::InvalidPicture},
        {"a drawing past its time", kvtest::fanningDrawing(), 300, vb::Err::InvalidPicture},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawingTime time(c.milliseconds); // and no refusal kept from before
        shapes.clear();
        EXPECT_EQ(errorOf([&] { pictures::PictureFromData(c.bytes); }), c.error);
        EXPECT_EQ(shapes, QList<int>{Qt::WaitCursor});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "put back";
    }
    shapes.clear();
    std::jthread([] { errorOf([] { pictures::PictureFromData(kvtest::sampleMetafile()); }); }).join();
    EXPECT_EQ(shapes, QList<int>{-1}) << "another thread's wait";
}

// A reader without work ends by itself, and the next picture starts a fresh one.
TEST(PictureReader, AnIdleReaderEnds) {
    pictures::PictureReader::instance().setIdleMilliseconds(50);
    ReaderWatch first;
    EXPECT_FALSE(pictures::PictureFromData(kvtest::sampleMetafile()).isNull());
    ASSERT_EQ(first.processIds.size(), 1);
    EXPECT_TRUE(processEnds(first.processIds.first()));
    ReaderWatch second;
    EXPECT_FALSE(pictures::PictureFromData(kvtest::sampleMetafile()).isNull());
    ASSERT_EQ(second.processIds.size(), 1);
    EXPECT_NE(second.processIds.first(), first.processIds.first());
    pictures::PictureReader::instance().setIdleMilliseconds(pictures::kIdleReaderMilliseconds);
}

// The reader serves as long as its program is there: it ends when its input closes.
TEST(PictureReader, AReaderEndsWhenItsProgramLetsGo) {
    QProcess reader;
    reader.start(win::helperProgram(QStringLiteral("kv_metafile_reader")), {QStringLiteral("serve")});
    ASSERT_TRUE(reader.waitForStarted());
    reader.closeWriteChannel();
    EXPECT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 0);
}

// The metafile's drawing as SVG, as tests and a person debugging a metafile read it.
TEST(PictureReader, TheSvgCommandWritesAMetafilesDrawing) {
    const win::GuardedRun run =
        win::runGuarded(win::helperProgram(QStringLiteral("kv_metafile_reader")), {QStringLiteral("svg")},
                        kvtest::sampleMetafile(), {10000, 1 << 20});
    ASSERT_EQ(run.ending, win::GuardedRun::Finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("<svg")) << run.output.left(200).toStdString();
}
