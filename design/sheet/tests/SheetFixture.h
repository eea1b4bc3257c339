// SheetFixture.h - what the tests of the designs and sheet windows share: a fresh
// run-time folder, a design manager over the sample device database, the model's and
// the sheets' contexts over recording fakes, an MDI area that hosts the drawing forms,
// questions answered by a script, and designs opened as the shell opens them.
#pragma once

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/FakeWindow.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/fakes/RecordingNeighbours.h"
#include "design/sheet/frmChild.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace kvsheettest {

using namespace kvdesign;
using kvtest::errorOf;

inline QString sampleDeviceDatabase() {
    return kvtest::sampleDeviceDatabase();
}

class SheetTest : public ::testing::Test {
protected:
    SheetTest() : pictures(framework), model(shell, dialogs, pictures, states), sheets(model, framework) {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(sampleDeviceDatabase());
        kv::resetSettings();
        kv::settings().strDeviceDatabasePath = sampleDeviceDatabase();
        kv::settings().defaultDeviceLabel = QStringLiteral("<9>");
        model.labels = &labels;
        kv::resetLogMemory();
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
        area.resize(1000, 800);
        area.show();
        shell.main = &area;
        sheets.mdiArea = &area;
        sheets.screenPixels = QSize(1024, 768);
        sheets.Beep = [this] { ++beeps; };
        sheets.undoStore = &undo;
        sheets.saveQuestion = &saveQuestion;
        sheets.ver2Reader = &ver2;
        sheets.newArranger = [this](frmChild &) { return std::make_unique<fakes::RecordingArranger>(calls); };
        states.SetState(ST_META_SELECT);
        states.calls.clear();
    }
    ~SheetTest() override {
        // Designs close as the program closes them; nothing is asked on the way.
        saveQuestion.answers.clear();
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kv::setLogWriter(m_previousWriter);
        kvf::setDeviceDatabasePath(QString());
    }

    // A new design as the shell's open procedure makes one, in the collection of open
    // designs.
    std::shared_ptr<cDesignSheet> newDesign() {
        auto design = std::make_shared<cDesignSheet>(sheets);
        design->setID(QString::number(++sheets.designNumber));
        EXPECT_TRUE(design->init_DesignSheet(QString()));
        design->NewWindow(0);
        design->setStrFileName(kv::GetResString(2206, {sheets.designNumber}));
        sheets.DesignSheets.Add(design, design->ID());
        return design;
    }

    // A device from the sample database by part number, placed and shown.
    cScreenObject *addDevice(cSheetWindow &window, const char *part, float x, float y) {
        return window.AddNewDevice(QStringLiteral("CRV"), QLatin1String(part), x, y);
    }

    // The first port of the device item that no media uses.
    static kvf::PortPtr freePortOf(cScreenObject *item) { return fakes::freePortOf(*item); }

    bool logged(const QString &text) const {
        for (const QString &line : log)
            if (line.contains(text))
                return true;
        return false;
    }

    // Lets deferred deletes and queued calls run.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    fakes::FakeLabels labels;
    SheetContext sheets;
    QMdiArea area;     // gone before the context its forms use
    QStringList calls; // of the recording arranger
    // Loaded tool windows, for the tests that install them in sheets.
    QStringList toolCalls;
    fakes::RecordingNavigator navigator{toolCalls};
    fakes::RecordingQuickLook quickLook{toolCalls};
    fakes::RecordingSheetNotes sheetNotes{toolCalls};
    fakes::RecordingUndoStore undo;
    fakes::ScriptedSaveQuestion saveQuestion;
    fakes::RecordingVer2Reader ver2;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider scripted{&answers};
    int beeps = 0;
    QStringList log;

private:
    kv::LogWriter m_previousWriter;
};

// A test that starts with one new design open: its top sheet and drawing form.
class OpenSheetTest : public SheetTest {
protected:
    void SetUp() override {
        design = newDesign();
        top = design->TopSheet();
        form = top->DesignForm();
    }
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> top;
    frmChild *form = nullptr;
};

} // namespace kvsheettest
