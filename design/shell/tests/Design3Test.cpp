// Design3Test.cpp - Design3 and the objects below it in this process: the same object
// for the same design or window while held, error 91 once a design has closed, the lock
// freed by any release, and the closing question only after the last client of a
// program the bus started.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/States.h"
#include "design/shell/Design3.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "testing/VbErrors.h"

#include <QLabel>

using namespace kvshelltest;
using automation::DispatchPtr;
using automation::kindCall;
using automation::kindGet;
using automation::kindLet;

namespace {

class Design3Test : public ShellTest {
protected:
    Design3Test() {
        kv::settings().startupWorkorders = false;
        form().show();
    }
    std::shared_ptr<Design3> newClient() { return std::make_shared<Design3>(program->designAutomation); }
    static DispatchPtr object(const QVariant &v) { return v.value<DispatchPtr>(); }
};

} // namespace

TEST_F(Design3Test, ObjectsAreHandedOutOncePerDesignAndGoStaleWhenItCloses) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    const DispatchPtr window = object(design->invoke(QStringLiteral("SheetWindows"), kindGet, {1}));
    ASSERT_TRUE(window);
    EXPECT_EQ(object(design->invoke(QStringLiteral("sheetwindows"), kindGet, {1})), window);
    EXPECT_EQ(object(client->invoke(QStringLiteral("ActiveDesignSheet"), kindGet, {})), design);

    program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    EXPECT_EQ(kvtest::errorOf([&] { window->invoke(QStringLiteral("SheetWidth"), kindGet, {}); }), 91);
    EXPECT_EQ(kvtest::errorOf([&] { design->invoke(QStringLiteral("strFileName"), kindGet, {}); }), 91);
    EXPECT_FALSE(object(client->invoke(QStringLiteral("ActiveSheetWindow"), kindGet, {})));
}

TEST_F(Design3Test, ASaveByAClientLeavesTheProgramInItsBaseState) {
    auto client = newClient();
    const DispatchPtr design = object(client->invoke(QStringLiteral("OpenNewDesign"), kindCall, {}));
    ASSERT_TRUE(design);
    program->model.states.SetState(ST_META_SELECT); // the select tool, as the program starts
    const int base = program->model.states.st_state;
    ASSERT_NE(base, ST_SavingFile);
    const QString path = run.path(QStringLiteral("by-client.kds"));
    EXPECT_TRUE(design->invoke(QStringLiteral("SaveDesignSheet"), kindCall, {path}).toBool());
    EXPECT_EQ(program->model.states.st_state, base);
}

TEST_F(Design3Test, AnyReleaseUnlocksAndOnlyTheLastAsksWhetherToEnd) {
    program->automationStart = true;
    auto first = newClient();
    auto second = newClient();
    EXPECT_EQ(program->clients->intClientCount(), 2);
    first->invoke(QStringLiteral("Locked"), kindLet, {true});
    EXPECT_TRUE(second->invoke(QStringLiteral("Locked"), kindGet, {}).toBool());

    first->Class_Terminate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().GetLocked());
    EXPECT_TRUE(answers.asked().isEmpty());

    answers.then(kv::UserAnswer::click(1)); // No: the program stays
    second->Class_Terminate();
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, kv::GetResString(2263, {kv::GetResString(2262)}));
    EXPECT_EQ(program->clients->intClientCount(), 0);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              kv::GetResString(2265, {kv::GetResString(2262)}));
}
