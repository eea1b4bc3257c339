// ShellFixture.h - what the tests of the shell share: a fresh run-time folder, the
// program object over the sample device database with a fake debounce timer, questions
// answered by a script, beeps counted, and the log kept.
#pragma once

#include "design/sheet/cDesignSheet.h"
#include "design/shell/modKVDesign.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/win/ScreenTwips.h"
#include "testing/FakeTimer.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace kvshelltest {

using namespace kvdesign;

// The save of the designs, recording each and answering as told.
class RecordingDesignFiles : public DesignFiles {
public:
    bool Save(cDesignSheet &design) override {
        // Recorded before the result is returned, so a save told to fail still counts as an
        // attempt.
        saved.append(design.strFileName());
        return saveResult;
    }
    bool Populate(cDesignSheet &) override { return populateResult; }
    void StartWorkorder(cDesignSheet &design) override { workorders.append(design.ID()); }
    QStringList saved, workorders;
    bool saveResult = true;
    bool populateResult = true;
};

class RecordingCommands : public CommandDispatch {
public:
    // Notes the tool's name and runs nothing.
    void DispatchCommand(const QString &tool) override { dispatched.append(tool); }
    QStringList dispatched;
};

// The program is given plain pointers to files and commands, which the fixture owns. They are
// declared before program and so outlive it.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        win::setTwipsPerPixel(15, 15);
        kv::resetSettings();
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        SetApplicationTitle();
        kv::resetLogMemory();
        // The writer captures this, so it must not stay installed after the fixture; the previous
        // one is kept for the destructor to put back.
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
        program = std::make_unique<modKVDesign>();
        program->Beep = [this] { ++beeps; };
        auto timer = std::make_unique<kvtest::FakeTimer>(&timerStarts);
        // Taken before the move, which hands the timer to the window. The pointer is good only
        // while this program object lives, not after restart().
        debounce = timer.get();
        program->MDIForm.setDebounceTimer(std::move(timer));
        program->designFiles = &files;
        program->commands = &commands;
    }
    ~ShellTest() override {
        // The program goes first, while the log writer and the database path are still in place
        // for whatever its end needs.
        program.reset();
        // Objects given to deleteLater() wait for an event loop, which the tests do not run, so
        // their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kv::setLogWriter(m_previousWriter);
        kvf::setDeviceDatabasePath(QString());
    }

    bool logged(const QString &text) const {
        for (const QString &line : log)
            if (line.contains(text))
                return true;
        return false;
    }

    MDIForm1 &form() { return program->MDIForm; }
    // The program closed and started again, as a user does.
    void restart() {
        // A refused close leaves restart() with the old program still in place. After a successful
        // one, only designFiles is set again: Beep, commands and the fake timer are not.
        ASSERT_TRUE(form().close());
        program.reset();
        program = std::make_unique<modKVDesign>();
        program->designFiles = &files;
        form().MDIForm_Load();
    }
    template <class T> T *control(const QString &name) { return form().findChild<T *>(name); }

    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider scripted{&answers};
    RecordingDesignFiles files;
    RecordingCommands commands;
    std::unique_ptr<modKVDesign> program;
    kvtest::FakeTimer *debounce = nullptr;
    int timerStarts = 0;
    int beeps = 0;
    QStringList log;

private:
    kv::LogWriter m_previousWriter;
};

} // namespace kvshelltest
