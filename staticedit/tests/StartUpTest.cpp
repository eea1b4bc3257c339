// StartUpTest.cpp - the program refuses to run beside the design application, asked
// first, and beside a second copy of itself.
#include "staticedit/StartUp.h"

#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "platform/win/Instances.h"
#include "platform/win/TempFiles.h"
#include "staticedit/tests/MessageRecorder.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace kvstatic {

// Checks all four combinations of the two locks. When both programs run, the design application is
// named, so its lock has to be tested first.
TEST(StartUp, RefusalsInTheirOrder) {
    struct Case {
        const char *name;
        bool designRunning, copyRunning;
        StartRefusal expected;
        int text;
    } cases[] = {
        {"alone", false, false, StartRefusal::None, 0},
        {"second copy", false, true, StartRefusal::SecondCopy, 52},
        {"design application", true, false, StartRefusal::DesignRunning, 83},
        {"both: the design application first", true, true, StartRefusal::DesignRunning, 83},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir run;
        MessageRecorder messages;
        // Locks held by this same process stand for the other programs. They are locals of the
        // loop body and are released before the next case takes the same names.
        win::ProgramLock design, otherCopy, mine;
        if (c.designRunning) {
            ASSERT_TRUE(design.tryAcquire(QStringLiteral("kvdesign")));
        }
        if (c.copyRunning) {
            ASSERT_TRUE(otherCopy.tryAcquire(QStringLiteral("kvstatic")));
        }
        // F1 while the box is up opens its help topic.
        messages.whileAsked = [](const Message &) {
            QWidget somewhere;
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(&somewhere, &f1);
        };
        ProgramState program;
        EXPECT_EQ(CheckStart(mine, program), c.expected);
        EXPECT_EQ(program.strAppTitle, QStringLiteral("Kavolent Static Field Editor"));
        // The program's own lock must not stay held after a refusal, or a later start would be
        // taken for a second copy.
        EXPECT_EQ(mine.isHeld(), c.expected == StartRefusal::None);
        ASSERT_EQ(messages.messages.size(), c.text ? 1 : 0);
        if (c.text) {
            const Message &m = messages.messages[0];
            EXPECT_EQ(m.text, Text(c.text));
            EXPECT_EQ(m.style, kv::vbOKOnly);
            EXPECT_EQ(m.title, QStringLiteral("Kavolent Static Field Editor"));
            // Only this refusal is checked for a help topic; for the second copy the key is sent
            // but its effect is not tested.
            if (c.text == 83) {
                ASSERT_NE(kv::helpWindow(), nullptr);
                EXPECT_EQ(kv::helpWindow()->helpFile(), kv::kValidationHelpFile);
                EXPECT_EQ(kv::helpWindow()->context(), 10100);
                EXPECT_TRUE(kv::helpWindow()->topicFound());
            }
        }
    }
}

// The sweep goes by two things, the name and the hold. Of four files with the working copies'
// prefix only the .tmp file that nobody holds is removed.
TEST(StartUp, AStartSweepsWorkingCopiesNoRunHoldsAndKeepsTheRest) {
    kvtest::RunDir run;
    MessageRecorder messages;
    const QString folder = run.tempDir();
    auto write = [&](const QString &name) {
        QFile file(folder + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3");
        return file.fileName();
    };
    const QString crashed = write(QStringLiteral("~KVab12cd.tmp"));
    const QString kept = write(QStringLiteral("~KVef34gh.kdt")); // a save that failed
    const QString autosave = write(QStringLiteral("~KVij56kl.aus"));
    // Has the same kind of name as the crashed one, so only the hold taken by NewTempFile protects
    // it from the sweep.
    const QString inUse = win::NewTempFile(); // another program's working copy, held
    win::ProgramLock mine;
    ProgramState program;
    ASSERT_EQ(CheckStart(mine, program), StartRefusal::None);
    EXPECT_FALSE(QFile::exists(crashed));
    for (const QString &path : {kept, autosave, inUse}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_TRUE(QFile::exists(path));
    }
    win::RemoveTempFile(inUse);
}

} // namespace kvstatic
