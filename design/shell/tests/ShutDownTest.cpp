// ShutDownTest.cpp - closing the main window: the save question of each changed design
// against a recording save, and the guard of attached automation clients.
#include "design/shell/tests/ShellFixture.h"

#include "foundation/MessageBox.h"
#include "testing/Faults.h"

#include <QFile>
#include <cerrno>

using namespace kvshelltest;

namespace {

// Closes the main window with form().close(), which returns whether the program agreed to end, and
// checks the questions asked, the saves made and the designs left. Answers are queued before the
// close, because the questions come up inside that call. The early tests use the fixture's
// recording save; the last one puts the real save and a scripted Save As dialog in its place and
// injects disk faults. Where a test loops over cases, each case ends by replacing the program
// object, so no design is carried over.
class Clients : public AutomationClients {
public:
    int intClientCount() const override { return count; }
    int count = 0;
};

class ShutDownTest : public ShellTest {
protected:
    void SetUp() override {
        kv::settings().startupWorkorders = false;
        form().show();
    }
    // A new design with a change since its last checkpoint.
    cDesignSheet *changedDesign() {
        cDesignSheet *design = program->OpenDesignSheet();
        design->setUserFieldTitle(1, QStringLiteral("Changed"));
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint());
        return design;
    }
    // The answers of a Yes/No/Cancel box by their position.
    static kv::UserAnswer yes() { return kv::UserAnswer::click(0); }
    static kv::UserAnswer no() { return kv::UserAnswer::click(1); }
    static kv::UserAnswer cancel() { return kv::UserAnswer::click(2); }
};

} // namespace

TEST_F(ShutDownTest, ExitWithAChangedDesign) {
    struct Case {
        const char *name;
        kv::UserAnswer answer;
        bool saveResult;
        bool closes;
        // The save is attempted once for each Yes, whether or not it succeeds.
        int saves;
    } const cases[] = {
        {"Yes saves", yes(), true, true, 1},
        {"No discards", no(), true, true, 0},
        {"Cancel keeps the program open", cancel(), true, false, 0},
        {"a failed or cancelled save keeps it open", yes(), false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        files.saved.clear();
        files.saveResult = c.saveResult;
        cDesignSheet *design = changedDesign();
        const QString name = design->strFileName(); // a closing program takes the design with it
        answers.then(c.answer);
        EXPECT_EQ(form().close(), c.closes);
        EXPECT_EQ(answers.last().prompt,
                  QStringLiteral("Design sheet %1 has been changed. Do you want to save it now?").arg(name));
        EXPECT_EQ(files.saved.size(), c.saves);
        if (!c.closes) {
            EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint());
            EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
            // The checkpoint makes the design count as unchanged, so unloading it does not bring
            // up the save question again.
            design->KVDesignSheet()->Checkpoint();
            design->Unload();
        }
        program.reset();
        program = std::make_unique<modKVDesign>();
        // The new program object knows nothing of the recording save until it is told.
        program->designFiles = &files;
        form().show();
    }
}

TEST_F(ShutDownTest, AnUnchangedDesignAsksNothing) {
    program->OpenDesignSheet();
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 0);
}

// The attempts form a sequence: the first close is refused with a message only, the second asks
// and Esc refuses it, the third asks and the first button lets it close. The attempt number in the
// log, 3, counts the first refusal too.
TEST_F(ShutDownTest, AnAttachedClientRefusesTheFirstCloseAndTheSecondAsksWithNoPreselected) {
    Clients clients;
    clients.count = 1;
    program->clients = &clients;
    EXPECT_FALSE(form().close());
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Kavolent Expert Draftwell cannot be shut down at this "
                                                    "time. It has an active automation client."));
    answers.then(kv::UserAnswer::escape());
    EXPECT_FALSE(form().close());
    // vbDefaultButton2 preselects the second button, so a careless Enter does not shut down under
    // a client.
    EXPECT_TRUE(answers.last().style & kv::vbDefaultButton2);
    EXPECT_TRUE(logged(QStringLiteral("saner heads have prevailed.")));
    answers.then(kv::UserAnswer::click(0));
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(logged(QStringLiteral("double-check automation attempt 3")));
    // clients is local to this test while the program lives until the fixture's destructor, so the
    // pointer is cleared first.
    program->clients = nullptr;
}

TEST_F(ShutDownTest, ThePositionIsSavedAndComesBack) {
    form().setGeometry(120, 90, 700, 500);
    EXPECT_TRUE(form().close());
    program.reset();
    program = std::make_unique<modKVDesign>();
    // Keeps the load from opening a design, so only the window's position is at stake.
    program->automationStart = true;
    form().MDIForm_Load();
    // The frame is stored, so the window comes back within its frame's margins.
    EXPECT_NEAR(form().width(), 700, 10);
    EXPECT_NEAR(form().height(), 500, 10);
}

namespace {

// The Save As dialog, giving one answer (nothing: Cancel).
class OneSaveAsAnswer : public SaveAsDialog {
public:
    std::optional<QString> chooseFile(const SaveAsRequest &, QWidget *) override {
        // Counted even when the answer is empty, so a cancelled dialog still shows up as shown.
        ++shown;
        return answer;
    }
    std::optional<QString> answer;
    int shown = 0;
};

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ShutDownTest, ExitWithAChangedDesignOverTheRealSave) {
    struct Case {
        const char *name;
        std::function<void(const QString &path)> prepare; // given the design's saved file
        std::optional<QString> saveAsAnswer;
        bool closes;
        int saveAsShown;
    } const cases[] = {
        {"Yes writes the file", [](const QString &) {}, std::nullopt, true, 0},
        {"a full disk keeps the program open",
         [](const QString &) {
             // Only the page limit of the copy is answered with a fault; 0 lets each other point
             // pass.
             kvtest::setFaultHandler([](win::faults::Point point, const QString &, qint64) {
                 return point == win::faults::Point::CopyPageLimit ? 1 : 0;
             });
         },
         std::nullopt, false, 0},
        {"an unwritable folder leads to Save As, cancelled",
         [](const QString &path) {
             // The path is captured by value because the handler runs during the close, after
             // prepare has returned. Comparing the target limits the fault to the design's own
             // file.
             kvtest::setFaultHandler([path](win::faults::Point point, const QString &target, qint64) {
                 return point == win::faults::Point::CreateBeside && target == path ? EACCES : 0;
             });
         },
         std::nullopt, false, 1},
        {"a read-only file leads to Save As, cancelled",
         [](const QString &path) { QFile::setPermissions(path, QFileDevice::ReadOwner); }, std::nullopt,
         false, 1},
        {"a read-only file saved elsewhere closes",
         [](const QString &path) { QFile::setPermissions(path, QFileDevice::ReadOwner); },
         QStringLiteral("elsewhere.kds"), true, 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // real and saveAs live for one round only, and the program holds pointers to both, so the
        // program is replaced before the round ends.
        DesignDocumentFiles real(program->model.states);
        OneSaveAsAnswer saveAs;
        program->designFiles = &real;
        program->sheets.saveQuestion = &real;
        program->sheets.saveAsDialog = &saveAs;
        // A design saved once, then changed.
        const QString path = run.path(QStringLiteral("exit-%1.kds").arg(++n));
        cDesignSheet *design = changedDesign();
        saveAs.answer = path;
        ASSERT_TRUE(design->SaveAs());
        // Forgets the first save's answer and count, so only a dialog shown during the close is
        // counted and, without a new answer, it means Cancel.
        saveAs = OneSaveAsAnswer();
        design->setUserFieldTitle(2, QStringLiteral("Changed again"));
        // Read after the first save and before the fault is prepared, as the measure of whether
        // the close touched the file.
        const QByteArray before = bytesOf(path);
        if (c.saveAsAnswer)
            saveAs.answer = run.path(*c.saveAsAnswer);
        c.prepare(path);
        // Answers are used in the order queued: first Yes to the save question, then the click on
        // the failure's message where the program stays open.
        answers.then(yes());
        if (!c.closes)
            answers.then(kv::UserAnswer::click(0)); // the failure's message
        const bool closed = form().close();
        // Removed before anything is checked, so the reads and the reopening below do not run into
        // the injected fault.
        kvtest::setFaultHandler({});
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(saveAs.shown, c.saveAsShown);
        if (c.closes) {
            const QString written = c.saveAsAnswer ? run.path(*c.saveAsAnswer) : path;
            EXPECT_NE(bytesOf(written), before);
            // Differing bytes alone do not prove a sound file, so it is opened again and the last
            // change looked up: title 2 is stored as UserField2Name.
            kvf::SheetPtr reopened = program->framework.OpenSheetFile(written);
            EXPECT_EQ(reopened->CollectionSet().GetFirst()->GetProperty(QStringLiteral("UserField2Name")),
                      QStringLiteral("Changed again"));
        } else {
            EXPECT_EQ(bytesOf(path), before);
            EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint()); // no checkpoint
            EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
        }
        program.reset();
        program = std::make_unique<modKVDesign>();
        program->designFiles = &files;
        form().show();
    }
}
