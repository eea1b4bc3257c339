// AutoSaveTest.cpp - the framework's timed autosave of the program's designs, fired by
// the test: a changed design leaves a recovery file that the next start-up finds, an
// unchanged one writes nothing and stays unchanged, and a locked or busy program refuses.
#include "design/shell/tests/ShellFixture.h"

#include "design/sheet/cSheetWindow.h"
#include "foundation/modResource.h"
#include "platform/framework/KVFramework.h"

#include <QLabel>

using namespace kvshelltest;

namespace {

class ShellAutoSaveTest : public ShellTest {
protected:
    ShellAutoSaveTest() {
        kv::settings().startupWorkorders = false;
        kv::settings().autoSaveInterval = 5;
        program->framework.setAutoSaveTimerMaker([this] {
            auto timer = std::make_unique<kvtest::FakeTimer>();
            autoSaveTimers.push_back(timer.get());
            return timer;
        });
        program->model.states.SetState(ST_META_SELECT);
    }
    // A new design with its autosave timer.
    cDesignSheet *newDesign() {
        cDesignSheet *design = program->OpenDesignSheet();
        EXPECT_NE(design, nullptr);
        EXPECT_FALSE(autoSaveTimers.empty());
        return design;
    }
    static void change(cDesignSheet &design) {
        design.KVDesignSheet()->DeviceSet().Create()->SetProperty(QStringLiteral("Mark"),
                                                                  QStringLiteral("unsaved work"));
    }
    // What the next start-up would offer to recover.
    static QStringList recoverableNextSession() {
        kvf::KVFramework next;
        return FindRecoverableFiles([&] { return next.RecoverFirst(); }, [&] { return next.RecoverNext(); });
    }
    QString statusText() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }

    std::vector<kvtest::FakeTimer *> autoSaveTimers;
};

} // namespace

TEST_F(ShellAutoSaveTest, AChangedDesignIsAutosavedOnTheIntervalAndRecoveredByTheNextStart) {
    cDesignSheet *design = newDesign();
    kvtest::FakeTimer *timer = autoSaveTimers.back();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5 * 60 * 1000);
    change(*design);

    timer->fire();
    const QString aus = design->KVDesignSheet()->autoSaveFileName();
    ASSERT_FALSE(aus.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("STATE: ST_AutoSave")));
    EXPECT_EQ(program->model.states.st_state, ST_Select); // back once the framework is done
    EXPECT_EQ(statusText(), kv::GetResString(2430));
    EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint()); // an autosave is no save
    for (const auto &window : design->SheetWindows)
        EXPECT_TRUE(window->booFirstSaveComplete);
    EXPECT_TRUE(timer->isActive()); // the next tick is on its way

    EXPECT_EQ(recoverableNextSession(), QStringList{aus});
}

TEST_F(ShellAutoSaveTest, AnUnchangedDesignWritesNothingAndStaysUnchanged) {
    cDesignSheet *design = newDesign();
    autoSaveTimers.back()->fire();
    EXPECT_TRUE(design->KVDesignSheet()->autoSaveFileName().isEmpty());
    EXPECT_FALSE(logged(QStringLiteral("STATE: ST_AutoSave")));
    EXPECT_TRUE(recoverableNextSession().isEmpty());

    // Autosaved once, then changed and checkpointed (as opening a design does): the
    // autosave's window size writes do not make it changed.
    change(*design);
    autoSaveTimers.back()->fire();
    ASSERT_FALSE(design->KVDesignSheet()->autoSaveFileName().isEmpty());
    change(*design);
    design->KVDesignSheet()->Checkpoint();
    log.clear();
    autoSaveTimers.back()->fire();
    EXPECT_TRUE(logged(QStringLiteral("STATE: ST_AutoSave")));
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
}

TEST_F(ShellAutoSaveTest, ALockedOrBusyProgramRefusesAndKeepsItsState) {
    struct Case {
        const char *name;
        vb::Integer state;
        bool locked;
        const char *logLine;
        vb::Integer stateAfter;
    };
    const Case cases[] = {
        {"drawing a line", ST_LineDrawMode, false, "rejecting autosave query", ST_LineDrawMode},
        {"locked by a client", ST_Select, true, "locked: rejecting autosave query", ST_Locked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cDesignSheet *design = newDesign();
        change(*design);
        program->model.states.st_state = c.state;
        if (c.locked)
            form().LockApplication(true);
        log.clear();
        autoSaveTimers.back()->fire();
        EXPECT_TRUE(design->KVDesignSheet()->autoSaveFileName().isEmpty());
        EXPECT_TRUE(logged(QString::fromLatin1(c.logLine)));
        EXPECT_EQ(program->model.states.st_state, c.stateAfter);
        EXPECT_TRUE(autoSaveTimers.back()->isActive()); // asks again on the next tick
        if (c.locked)
            form().LockApplication(false);
    }
    // Once free again, the same designs are autosaved.
    program->model.states.SetState(ST_META_SELECT);
    autoSaveTimers.back()->fire();
    EXPECT_FALSE(program->sheets.DesignSheets.Item(2)->KVDesignSheet()->autoSaveFileName().isEmpty());
}
