// Tests of the inspection aid: absent from ordinary builds whatever the environment says;
// in developer builds it registers windows and controls and never ends the program.
#include "foundation/InspectionAid.h"
#include "FoundationTestSupport.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;

namespace {

#if !KV_DEVELOPER_INSPECTION

// Checks both builds of the inspection aid; the preprocessor picks which half exists. The ordinary
// build must ignore the environment and open no window. The developer build reports windows and
// their controls to a backend, here a recorder that notes what it is told. Environment and backend
// are shared by the whole process, so tests that set them put them back at the end.
TEST(InspectionAid, AnOrdinaryBuildHasNone) {
    qputenv("KV_INSPECT", "1");
    EXPECT_FALSE(SpyAvailable());
    StartSpy();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmObjSpy");
    // Closing the main window is not delayed: no events run inside StopSpy.
    bool ran = false;
    // A timer of 0 fires only when events are processed. It must still be waiting after StopSpy,
    // and the later processEvents shows that it was really able to fire.
    QTimer::singleShot(0, [&] { ran = true; });
    StopSpy();
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    qunsetenv("KV_INSPECT");
}

#else

// Stores each registration as object, owner and number of controls, with "-" where there is no
// owner. Setting accept to false plays a backend that refuses the window.
struct Recorder : InspectionBackend {
    bool accept = true;
    QStringList seen;
    // Starts at -1 so that a refresh that never finished differs from one that found 0 windows.
    int refreshed = -1;
    bool acceptWindow(QWidget *) override { return accept; }
    bool registerObject(QObject *object, QWidget *owner, int controls) override {
        seen << QStringLiteral("%1/%2/%3")
                    .arg(object->objectName(), owner ? owner->objectName() : "-")
                    .arg(controls);
        return true;
    }
    void finishRefresh(int windows) override { refreshed = windows; }
    void removeAll() override { seen.clear(); }
};

void closeSpyWindows() {
    // The list is a copy, so closing windows does not disturb the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmObjSpy")
            w->close();
    QCoreApplication::processEvents();
}

TEST(InspectionAid, NotAskedForIsNotThere) {
    qunsetenv("KV_INSPECT");
    SetInspectionBackend(nullptr);
    EXPECT_FALSE(SpyAvailable());
}

TEST(InspectionAid, RegistersWindowsWithTheirControls) {
    Recorder recorder;
    SetInspectionBackend(&recorder);
    QWidget form;
    form.setObjectName("frmMain");
    auto *button = new QPushButton(&form);
    button->setObjectName("cmdGo");
    form.show();
    StartSpy();
    SpyAddAllForms();
    // The form has no owner and one control; the button names the form as its owner and has no
    // controls of its own.
    EXPECT_TRUE(recorder.seen.contains("frmMain/-/1"));
    EXPECT_TRUE(recorder.seen.contains("cmdGo/frmMain/0"));
    EXPECT_EQ(recorder.refreshed, 1);
    closeSpyWindows();
    // The recorder is a local object, so the backend must be cleared before it goes out of scope.
    SetInspectionBackend(nullptr);
}

TEST(InspectionAid, ARefusedWindowClosesWithoutEndingTheProgram) {
    Recorder recorder;
    // Must be set before StartSpy, which is when the window is offered to the backend.
    recorder.accept = false;
    SetInspectionBackend(&recorder);
    StartSpy();
    // Lets a close that was put off until the event loop take place before the windows are
    // checked.
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "frmObjSpy" && w->isVisible());
    SetInspectionBackend(nullptr);
}

#endif

} // namespace
