// AdaptorTest.cpp - adaptor devices over sample devices and the real connection rules:
// the adaptors a remedy code lists, a device joined with its adaptor into "<id>(+)", a
// combined device extended, the adaptor dialog's choice, and every cancel and failure
// leaving the sheet's devices as they were.
#include "design/dialogs/AdaptorChooser.h"
#include "design/dialogs/ConnectionChoice.h"
#include "design/dialogs/RemedyDevices.h"
#include "design/dialogs/frmConnOptions.h"
#include "design/dialogs/frmRemedy.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/modMedia.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/rules/RuleEngine.h"
#include "testing/RunDir.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kvsheettest {
namespace {

using namespace kvdesign;

// Drives the adaptor chooser and the connection dialog over a real design sheet, with scripts
// standing in for the user. A test places devices through item(), sets script, and calls
// install(), which enters the chooser; the modal runner shows the dialog, runs the script and
// returns. The second fixture puts ConnectionChoice in front of the same chooser, so connScript
// answers the outer dialog and script the adaptor dialog opened from it. Results are read from the
// design's collections, from the screen object's actual and from the log.
QStringList texts(const QList<ConnOptionsEntry> &entries) {
    QStringList list;
    for (const ConnOptionsEntry &e : entries)
        list << e.text;
    return list;
}

// Keeps the order of the list, so comparing with the result also checks the order in which entries
// are shown.
QStringList rows(const QListWidget &list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Fixture whose dialogs don't block: the runner returns as soon as the script has run, whether or
// not the script closed the dialog.
class Adaptors : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        kvrule::installConnectionRules();
        // The name must match the one deletions() asks for, since that method counts the entries
        // of this workorder only.
        design->KFWLog->StartWorkorder(QStringLiteral("Adaptors"), {}, {});
        // The cast relies on the chooser passing nothing but frmRemedy to its runner. An empty
        // script leaves the dialog shown and unanswered, which is how the "left open" case works.
        chooser.setModalRunner([this](QDialog &dialog) {
            ++shown;
            dialog.show();
            if (script)
                script(static_cast<frmRemedy &>(dialog));
        });
    }
    // The rules are set outside the fixture and would otherwise stay installed after the test.
    void TearDown() override { kvf::setConnectionRules(nullptr); }

    cScreenObject *item(const char *tag, const char *part, const QString &identifier, float x = 3000,
                        float y = 3000) {
        cScreenObject *made = top->AddNewDevice(QLatin1String(tag), QLatin1String(part), x, y);
        EXPECT_NE(made, nullptr);
        // EXPECT_NE reports a failure but goes on, so the pointer still needs this check before it
        // is used.
        if (made)
            deviceOf(made)->SetMember(QStringLiteral("deviceIdentifier"), identifier);
        return made;
    }
    // Looks the row number up in the catalogue by tag and part, so the tests don't depend on how
    // the sample database numbers its rows.
    static qint64 row(const char *tag, const char *part) {
        return kvf::DeviceCatalogue::current()->findDevice(QLatin1String(tag), QLatin1String(part));
    }
    // Null while the screen object still stands for a plain device, because the cast to
    // cSurrogateAggie then fails.
    static kvf::AggregatePtr aggregateOf(cScreenObject *combined) {
        auto *surrogate = dynamic_cast<cSurrogateAggie *>(combined->objActual());
        return surrogate ? surrogate->KFWDevice() : nullptr;
    }
    // Counts over the whole workorder, so a caller with several steps compares the number before
    // and after, as the failure test does.
    int deletions() const {
        int n = 0;
        for (const kvf::KFWLog::Entry &e : design->KFWLog->entries(QStringLiteral("Adaptors")))
            n += e.kind == QLatin1String("DeleteDevice");
        return n;
    }
    kvf::PortPtr install(qint64 adaptorRow, cScreenObject *target, vb::Long media,
                         const kvf::PortPtr &remote = nullptr) {
        return chooser.objGetRemedyPort(adaptorRow, target, remote, media, nullptr);
    }

    AdaptorChooser chooser;
    std::function<void(frmRemedy &)> script;
    int shown = 0;
};

constexpr vb::Long kT1 = 15000;          // T1 line: a V.35 port needs a CSU/DSU for it
constexpr vb::Long kTokenRingUtp = 6000; // an STP port needs a balun for it

// Surrounding blanks are accepted, as " 5 " shows, while zero, negative, fractional and
// non-numeric codes list nothing. The text "1 OR 1=1" must also list nothing, not the device of
// code 1.
TEST_F(Adaptors, TheAdaptorsOfARemedyCode) {
    const QString database = sampleDeviceDatabase();
    struct Case {
        const char *code;
        QStringList entries;
    } cases[] = {
        {"1", {QStringLiteral("Add transceiver CRV AUI Transceiver T")}},
        {" 5 ", {QStringLiteral("Add modem SLX Solex CSU/DSU T1")}},
        {"2",
         {QStringLiteral("Add media converter ORB MediaConvert Coax"),
          QStringLiteral("Add transceiver TLN Twisted Pair Transceiver")}},
        {"9", {}},
        {"0", {}},
        {"-1", {}},
        {"", {}},
        {"abc", {}},
        {"1.5", {}},
        {"1 OR 1=1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QList<ConnOptionsEntry> found = ParseRemedyDevicesToListbox(QLatin1String(c.code), database);
        EXPECT_EQ(texts(found), c.entries);
        for (const ConnOptionsEntry &e : found)
            EXPECT_GT(e.itemData, 0);
    }
    // value(0) gives a default entry when the list is empty, so a missing device fails the
    // comparison instead of indexing past the end. It also shows that itemData carries the
    // device's catalogue row.
    EXPECT_EQ(ParseRemedyDevicesToListbox(QStringLiteral("5"), database).value(0).itemData,
              row("SLX", "SLX-CSU"));
    // A database file that doesn't exist gives an empty list and a log line; the caller sees no
    // exception.
    EXPECT_TRUE(
        ParseRemedyDevicesToListbox(QStringLiteral("1"), run.path(QStringLiteral("none.kdt"))).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("error in ParseRemedyDevicesToListbox.")));
}

// Runs two installs on the same screen object: the first turns the plain router into a combined
// device, the second must extend that one. The counts taken along the way tell the two apart.
TEST_F(Adaptors, APlainDeviceAndItsAdaptorBecomeOneCombinedDevice) {
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    // Taken before the install, because afterwards the router's actual is a surrogate for the
    // combined device and these are what its contents are compared with.
    const kvf::DevicePtr device = deviceOf(router);
    const std::shared_ptr<cItemPicture> picture = router->ItemPicture();
    const int devices = design->KFWDevices->GetCount();
    script = [&](frmRemedy &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Add Adaptor Device SLX Solex CSU/DSU T1"));
        EXPECT_EQ(f.Frame1[0]->title(), QStringLiteral("Available ports on NX Router 4 Branch"));
        EXPECT_EQ(f.Frame1[1]->title(), kv::GetResString(3229));
        EXPECT_EQ(f.Label1->text(), kv::GetResString(3231));
        EXPECT_EQ(f.List1[0]->count(), 1) << "the one serial port";
        EXPECT_EQ(f.List1[0]->currentRow(), 0) << "a single entry is chosen";
        // V.35 to the adaptor, or the generic connection every port takes; T1 and RS-232
        // would need adaptors of their own.
        EXPECT_EQ(rows(*f.List1[1]),
                  (QStringList{modMedia::GetMediaName(11, 0), modMedia::GetMediaName(26, 0)}));
        // With two cables to choose from nothing is preselected, unlike the single port on the
        // left, and the accept button stays disabled until a choice is made.
        EXPECT_EQ(f.List1[1]->currentRow(), -1);
        EXPECT_FALSE(f.Command1[0]->isEnabled());
        f.List1[1]->setCurrentRow(0);
        // setCurrentRow doesn't emit itemClicked, so the signal is sent by hand as a mouse click
        // would send it.
        emit f.List1[1]->itemClicked(f.List1[1]->item(0));
        EXPECT_TRUE(f.Command1[0]->isEnabled());
        f.Command1[0]->click();
    };

    const kvf::PortPtr port = install(row("SLX", "SLX-CSU"), router, kT1);

    ASSERT_TRUE(port);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(design->KFWDevices->GetCount(), devices + 1);
    // The screen object itself stays and changes its type, so pointers to it, such as router here,
    // remain usable after the join.
    ASSERT_EQ(router->intType(), sotAggie);
    const kvf::AggregatePtr combined = aggregateOf(router);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->deviceIdentifier(), QStringLiteral("Branch(+)"));
    EXPECT_EQ(combined->DisplayIcon(), device->DisplayIcon());
    EXPECT_EQ(router->ItemPicture(), picture);
    EXPECT_EQ(static_cast<cSurrogateAggie *>(router->objActual())->PrimaryDevice(), device);
    // Objects(1) holds the member devices in the order they joined, the original first;
    // Objects(4), checked below, holds the media between them.
    ASSERT_EQ(combined->Objects(1).ObjectCount(), 2);
    EXPECT_EQ(combined->Objects(1).Item(0), device);
    const auto adaptor = std::dynamic_pointer_cast<kvf::FrameworkDevice>(combined->Objects(1).Item(1));
    ASSERT_TRUE(adaptor);
    EXPECT_EQ(adaptor->partNumber(), QStringLiteral("SLX-CSU"));
    EXPECT_EQ(adaptor->deviceIdentifier(), QStringLiteral("Modem"));
    EXPECT_EQ(port->Device(), adaptor);
    EXPECT_EQ(port->PortNumDisplayString(1), QStringLiteral("1")) << "the line port";
    EXPECT_FALSE(port->IsConnected()) << "the reserved port waits for the connection";
    // The adaptor has no screen object of its own, so looking it up leads to the router that now
    // contains it.
    EXPECT_EQ(design->GetScreenObject(adaptor), router);

    // The internal media joins the router's serial port to the adaptor's other port and
    // is drawn on no sheet.
    ASSERT_EQ(combined->Objects(4).ObjectCount(), 1);
    const auto link = std::dynamic_pointer_cast<kvf::FrameworkMedia>(combined->Objects(4).Item(0));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->MediaTypeIndex(), 11);
    EXPECT_EQ(link->Device1(), device);
    EXPECT_EQ(link->Device2(), adaptor);
    // The inner link must use another port than the one returned, or the caller would get a port
    // that is already taken.
    EXPECT_NE(link->Connector2(), port);
    EXPECT_TRUE(link->NotOnScreen());
    EXPECT_FALSE(design->MetaMedias.Contains(QString::number(link->ID())));
    // A successful install removes nothing; the same count is 1 after a cancelled one.
    EXPECT_EQ(deletions(), 0);

    // A second adaptor on the combined device joins it: no second combined device, the
    // identifier stays.
    const int aggregates = design->KFWAggies->GetCount();
    script = [&](frmRemedy &f) {
        EXPECT_EQ(rows(*f.List1[0]), QStringList{QStringLiteral("Branch 3")}) << "the token ring port";
        f.List1[1]->setCurrentRow(0);
        emit f.List1[1]->itemClicked(f.List1[1]->item(0));
        f.Command1[0]->click();
    };
    const kvf::PortPtr second = install(row("ALD", "ALD-BAL"), router, kTokenRingUtp);
    ASSERT_TRUE(second);
    EXPECT_EQ(aggregateOf(router), combined);
    EXPECT_EQ(design->KFWAggies->GetCount(), aggregates);
    EXPECT_EQ(combined->deviceIdentifier(), QStringLiteral("Branch(+)"));
    ASSERT_EQ(combined->Objects(1).ObjectCount(), 3);
    EXPECT_EQ(combined->Objects(1).Item(2), second->Device());
    EXPECT_EQ(second->Device()->deviceIdentifier(), QStringLiteral("Transceiver"));
    EXPECT_EQ(combined->Objects(4).ObjectCount(), 2);
    // One device for the SLX-CSU and one for the ALD-BAL on top of the count taken at the start.
    EXPECT_EQ(design->KFWDevices->GetCount(), devices + 2);
}

// Saves, unloads and reopens the design, so what is checked at the end comes from the file and not
// from objects left in memory.
TEST_F(Adaptors, TheCombinedDeviceIsThereWhenTheDesignIsOpenedAgain) {
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"), 4000, 2500);
    item("HLX", "HLX-2501", QStringLiteral("Other"), 8000, 2500);
    // First a cancelled adaptor, then an installed one.
    script = [](frmRemedy &f) { f.Command1[1]->click(); };
    // The cancelled adaptor comes first on purpose: had it stayed in the design, the reopened file
    // would hold four devices instead of three.
    ASSERT_FALSE(install(row("SLX", "SLX-CSU"), router, kT1));
    script = [](frmRemedy &f) {
        f.List1[1]->setCurrentRow(0);
        emit f.List1[1]->itemClicked(f.List1[1]->item(0));
        f.Command1[0]->click();
    };
    ASSERT_TRUE(install(row("SLX", "SLX-CSU"), router, kT1));
    // Read now, since the design that holds the router is unloaded and replaced before the
    // comparison.
    const float left = router->Left(), topEdge = router->Top();

    const QString path = run.path(QStringLiteral("adaptor.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    ASSERT_TRUE(design->Unload());
    // A new sheet object under a new number, registered in DesignSheets once it is populated,
    // takes the place of the old one in the fixture.
    design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QString::number(++sheets.designNumber));
    ASSERT_TRUE(design->init_DesignSheet(path));
    ASSERT_TRUE(design->Populate(0));
    sheets.DesignSheets.Add(design, design->ID());

    EXPECT_EQ(design->KFWDevices->GetCount(), 3) << "the router, its adaptor and the other router";
    cScreenObject *combined = nullptr;
    // Found by type because the old router pointer belongs to the design that was closed; only the
    // combined device has sotAggie, the other router stays a plain device.
    for (const std::shared_ptr<cScreenObject> &each : design->TopSheet()->ScreenObjects)
        if (each->intType() == sotAggie)
            combined = each.get();
    ASSERT_TRUE(combined);
    EXPECT_EQ(aggregateOf(combined)->deviceIdentifier(), QStringLiteral("Branch(+)"));
    EXPECT_EQ(aggregateOf(combined)->Objects(1).ObjectCount(), 2);
    EXPECT_NEAR(combined->Left(), left, 1.0);
    EXPECT_NEAR(combined->Top(), topEdge, 1.0);
    EXPECT_EQ(design->TopSheet()->mediaSegments().size(), 0) << "the link inside is drawn nowhere";
}

TEST_F(Adaptors, OnePortAndOneCableNeedNoDialog) {
    // Rules in which no port takes the generic connection: the adaptor's serial port then
    // has one cable, and the router one port for it.
    QFile file(kvtest::sourceDir() + QStringLiteral("/resources/rules/connection-rules.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    // 26 is the index of the generic connection seen in the first dialog's cable list. If this
    // text isn't found in the file, replace changes nothing, the dialog opens for the second
    // cable, and the check on shown fails.
    text.replace("*\t*\t26\t*\t0", "#");
    const kvrule::RuleBook book = kvrule::RuleBook::parse(text);
    // Replaces the rules that SetUp installed, for this test only.
    kvf::setConnectionRules(std::make_shared<kvrule::RuleEngine>(book));

    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    const kvf::PortPtr port = install(row("SLX", "SLX-CSU"), router, kT1);
    ASSERT_TRUE(port);
    // With one port and one cable left there is nothing to ask, so the combined device is made
    // without the runner being called.
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(router->intType(), sotAggie);
    EXPECT_EQ(aggregateOf(router)->deviceIdentifier(), QStringLiteral("Branch(+)"));
    kvf::setConnectionRules(nullptr); // before the book goes
}

// The cases share the same three devices, so each one also depends on the previous one having
// restored them. The last case really connects the router's serial port and leaves it connected,
// so it has to stay last.
TEST_F(Adaptors, CancelAndEveryFailureLeaveTheDevicesAsTheyWere) {
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"), 3000, 3000);
    cScreenObject *hub = item("CRV", "CRV-H812", QStringLiteral("Hub"), 6000, 3000);
    cScreenObject *other = item("HLX", "HLX-2501", QStringLiteral("Other"), 9000, 3000);
    // Makes a valid choice but presses no button, so each case can decide how the dialog ends.
    const auto chooseSerial = [](frmRemedy &f) {
        f.List1[1]->setCurrentRow(0);
        emit f.List1[1]->itemClicked(f.List1[1]->item(0));
    };
    // One way of not getting a port, with what it may leave behind: the message shown and the
    // number of adaptors logged as deleted. A null script means that the dialog, if it opens, is
    // left unanswered.
    struct Case {
        const char *name;
        cScreenObject *target;
        qint64 adaptorRow;
        vb::Long media;
        std::function<void(frmRemedy &)> script;
        int prompt;   // the text shown, 0 for none
        int removals; // adaptors made and removed again
    } cases[] = {
        {"Cancel", router, row("SLX", "SLX-CSU"), kT1,
         [&](frmRemedy &f) {
             chooseSerial(f);
             f.Command1[1]->click();
         },
         0, 1},
        {"the close box", router, row("SLX", "SLX-CSU"), kT1, [](frmRemedy &f) { f.reject(); }, 0, 1},
        {"left open", router, row("SLX", "SLX-CSU"), kT1, nullptr, 0, 1},
        {"a row the database lacks", router, 999999, kT1, nullptr, 0, 0},
        {"no port of the adaptor takes the media", router, row("CRV", "CRV-T10"), kT1, nullptr, 2329, 1},
        {"two ports of the adaptor take the media", router, row("ALD", "ALD-RPT"), 0, nullptr, 2330, 1},
        {"no port of the device takes a cable", hub, row("SLX", "SLX-CSU"), kT1, nullptr, 2329, 1},
        {"the port was taken meanwhile", router, row("SLX", "SLX-CSU"), kT1,
         [&](frmRemedy &f) {
             // The choice is made while the port is still free. The port is then connected behind
             // the dialog's back, so the conflict only shows when the accept button is pressed.
             chooseSerial(f);
             // The assertion below guards the port number used here. Inside a lambda ASSERT_EQ
             // leaves only the lambda, so on a mismatch the dialog would stay unanswered and the
             // case's later checks would still run.
             const kvf::PortPtr serial = deviceOf(router)->AnyPort(3);
             ASSERT_EQ(serial->PhysicalProtocol(), QStringLiteral("V.35"));
             design->KFWMedias->Connect(serial, deviceOf(other)->AnyPort(1), 11, 0);
             f.Command1[0]->click();
         },
         3225, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a leftover is reported under the case that caused it.
        const int devices = design->KFWDevices->GetCount(), aggregates = design->KFWAggies->GetCount();
        const int removalsBefore = deletions();
        // Compared by address later: the screen object must keep the very same actual, not get a
        // rebuilt one with equal contents.
        const ItemActual *surrogate = c.target->objActual();
        const qsizetype asked = answers.asked().size();
        kvf::DevicePtr adaptor;
        // Wraps the case's script to get hold of the adaptor that already exists while the dialog
        // is open. If no dialog opens, the pointer stays null.
        script = [&](frmRemedy &f) {
            adaptor = f.logic().adaptor();
            if (c.script)
                c.script(f);
        };
        EXPECT_EQ(install(c.adaptorRow, c.target, c.media), nullptr);
        EXPECT_EQ(design->KFWDevices->GetCount(), devices);
        EXPECT_EQ(design->KFWAggies->GetCount(), aggregates);
        EXPECT_EQ(c.target->intType(), sotDevice);
        EXPECT_EQ(c.target->objActual(), surrogate);
        // Row 999999 never becomes a device, so nothing is deleted; in the other cases the adaptor
        // is made first and then removed, which must be logged once and not twice.
        EXPECT_EQ(deletions() - removalsBefore, c.removals) << "each adaptor is removed once";
        // The shared pointer keeps the object alive after its removal, so its deletion state can
        // still be read.
        if (adaptor) {
            EXPECT_EQ(adaptor->deletionState(), kvf::DeletionState::Deleted);
        }
        // A message must appear exactly once when one is expected, and a cancelled or unanswered
        // dialog must add none.
        if (c.prompt) {
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_TRUE(answers.last().prompt.contains(kv::GetResString(c.prompt).trimmed()))
                << answers.last().prompt.toStdString();
        } else {
            EXPECT_EQ(answers.asked().size(), asked);
        }
    }
    EXPECT_TRUE(logged(QStringLiteral("error from CreateFromRowID with row 999999")));
    EXPECT_TRUE(logged(QStringLiteral("error 139 (first case)")));
    EXPECT_TRUE(logged(QStringLiteral("error 139 (second case)")));
    EXPECT_TRUE(logged(QStringLiteral("unable to create media connection... not sure why")));
}

// Fixture for the two nested dialogs: accepting an adaptor in frmConnOptions leads into the
// chooser of the base class, whose own dialog is answered by script.
class AdaptorsInTheConnectionDialog : public Adaptors {
protected:
    void SetUp() override {
        Adaptors::SetUp();
        // Both settings are given fixed values, so that no test depends on what was stored before.
        kv::settings().booAcceptDefaults = false;
        kv::settings().booEvaluateAlternativeMedia = false;
        choice.setModalRunner([this](frmConnOptions &form) {
            form.show();
            if (connScript)
                connScript(form);
        });
        // A default answer for the inner dialog, first cable and accept, so the tests below need
        // to script only the outer one.
        script = [](frmRemedy &f) {
            f.List1[1]->setCurrentRow(0);
            emit f.List1[1]->itemClicked(f.List1[1]->item(0));
            f.Command1[0]->click();
        };
    }
    // The connection dialog is unloaded first, while the connection rules it was opened under are
    // still installed.
    void TearDown() override {
        choice.UnloadConnOptions();
        Adaptors::TearDown();
    }
    static QListWidget &options(frmConnOptions &form) {
        return *form.findChild<QListWidget *>(QStringLiteral("lstOptions"));
    }
    // This dialog is driven by itemPressed, where the adaptor dialog gets itemClicked;
    // setCurrentRow alone emits neither.
    static void accept(frmConnOptions &form, int row) {
        options(form).setCurrentRow(row);
        emit options(form).itemPressed(options(form).item(row));
        form.findChild<QPushButton *>(QStringLiteral("Command1_0"))->click();
    }

    // Built from the base fixture's chooser, which exists before this member and outlives it, so
    // both dialogs share the runner and the shown counter.
    ConnectionChoice choice{model, chooser};
    std::function<void(frmConnOptions &)> connScript;
};

TEST_F(AdaptorsInTheConnectionDialog, AWarningListsTheAdaptorsAndAcceptInstallsOne) {
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    QStringList listed;
    connScript = [&](frmConnOptions &f) {
        listed = rows(options(f));
        accept(f, 0);
    };
    // The call returns only after both scripts have run: connScript accepts the listed modem,
    // which opens the adaptor dialog for script to answer. Type 15 and subtype 0 come back from
    // SelectedMedia as the single number 15000.
    const kvf::PortPtr port = choice.DisplayStart(*router->objActual(), 15, 0, false);
    EXPECT_EQ(listed, QStringList{QStringLiteral("Add modem SLX Solex CSU/DSU T1")});
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Device()->partNumber(), QStringLiteral("SLX-CSU"));
    EXPECT_EQ(choice.SelectedMedia(), kT1);
    EXPECT_EQ(aggregateOf(router)->deviceIdentifier(), QStringLiteral("Branch(+)"));
}

TEST_F(AdaptorsInTheConnectionDialog, AtTheEndTheAdaptorIsAssertedAgainstTheStart) {
    cScreenObject *csu = item("SLX", "SLX-CSU", QStringLiteral("Carrier"), 8000, 3000);
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    // The line starts at the CSU's port 0, so the end is judged against a real port, which
    // DisplayStart didn't have.
    const kvf::PortPtr line = deviceOf(csu)->AnyPort(0);
    states.st_state = ST_LineDrawMode;
    connScript = [&](frmConnOptions &f) { accept(f, 0); };
    const kvf::PortPtr port = choice.DisplayEnd(*router->objActual(), line, 15, 0);
    ASSERT_TRUE(port);
    // The part is the same at both ends, so this makes sure that the port belongs to the new
    // adaptor and not to the device where the line began.
    EXPECT_NE(port->Device(), deviceOf(csu));
    EXPECT_TRUE(logged(QStringLiteral("intermediate connection assert 2 successful!")));
    EXPECT_TRUE(logged(QStringLiteral("intermediate connection assert 1 successful!")));
    // The connection can now be made between the two line ports.
    EXPECT_TRUE(design->KFWMedias->Connect(line, port, 15, 0));
}

// The standard rules, except that every join from one port gets the message under test.
class ScriptedSourceRules : public kvf::ConnectionRules {
public:
    kvf::RuleVerdict judge(const kvf::FrameworkPort &from, const kvf::FrameworkPort *to, int type,
                           int subtype) override {
        // Ports are matched by PortID. A question without a second port, or from another port,
        // goes to the standard rules, so the link between router and adaptor can still be made
        // while joins from the source are refused.
        if (to && source && from.PortID() == source->PortID())
            return {false, message};
        return standard.judge(from, to, type, subtype);
    }
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &port) override {
        return standard.compatibilityDescriptor(port);
    }

    kvrule::RuleEngine standard;
    kvf::PortPtr source;
    QString message;
};

// The form of the message decides the outcome. Texts that don't begin with W get the plain
// refusal. A W text is shown whole when it has no usable third field, as with "0" or "abc";
// otherwise that field is the remedy code, so "W502 - 502 - 5" lists the CSU/DSU and code 9 only
// the no-devices text.
TEST_F(AdaptorsInTheConnectionDialog, TheRulesMessageDecidesWhatTheEndOfAConnectionLists) {
    cScreenObject *csu = item("SLX", "SLX-CSU", QStringLiteral("Carrier"), 8000, 3000);
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    // The test keeps its own pointer so that it can change the message between cases while the
    // rules stay installed.
    auto rules = std::make_shared<ScriptedSourceRules>();
    rules->source = deviceOf(csu)->AnyPort(0);
    kvf::setConnectionRules(rules);
    states.st_state = ST_LineDrawMode;
    const QString noDevices = kv::GetResString(2163), mustConfigure = kv::GetResString(2173);
    struct Case {
        const char *message;
        QString frame4;
        QStringList options;
        QString label; // empty: not checked
    } cases[] = {
        {"", kv::GetResString(2156), {}, {}}, // the framework's own "no port" message
        {"Rules say no", kv::GetResString(2156), {}, mustConfigure},
        {"E9 - 1 - 2", kv::GetResString(2156), {}, mustConfigure},
        {"W", kv::GetResString(3545, {QStringLiteral("W")}), {}, {}},
        {"W502 - 502 - 0 - Needs an adaptor",
         kv::GetResString(3545, {QStringLiteral("W502 - 502 - 0 - Needs an adaptor")}),
         {},
         {}},
        {"W502 - 502 - abc - Needs an adaptor",
         kv::GetResString(3545, {QStringLiteral("W502 - 502 - abc - Needs an adaptor")}),
         {},
         {}},
        {"W502 - 502 - 9 - Needs an adaptor", kv::GetResString(2158), {noDevices}, {}},
        {"W502 - 502 - 5 - Needs an adaptor",
         kv::GetResString(2158),
         {QStringLiteral("Add modem SLX Solex CSU/DSU T1")},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        rules->message = QLatin1String(c.message);
        QString frame4, label;
        QStringList listed;
        // Accepts only when a real adaptor is listed; an empty list or the no-devices text is left
        // through the other button, so those cases return no port.
        connScript = [&](frmConnOptions &f) {
            frame4 = f.findChild<QGroupBox *>(QStringLiteral("Frame4"))->title();
            label = f.findChild<QLabel *>(QStringLiteral("Label1"))->text();
            listed = rows(options(f));
            if (!listed.isEmpty() && listed[0] != noDevices)
                accept(f, 0);
            else
                f.findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
        };
        const kvf::PortPtr port = choice.DisplayEnd(*router->objActual(), rules->source, 15, 0);
        // Unloads the dialog after each case, so the next one doesn't begin with the previous
        // one's form.
        choice.UnloadConnOptions();
        EXPECT_EQ(frame4, c.frame4);
        EXPECT_EQ(listed, c.options);
        if (!c.label.isEmpty()) {
            EXPECT_EQ(label, c.label);
        }
        // A port comes back only in the last case. The router therefore stays a plain device
        // through all the cases before it, and that case has to remain at the end.
        EXPECT_EQ(bool(port), !c.options.isEmpty() && c.options[0] != noDevices);
    }
    // The adaptor's reserved port could not be asserted against the refusing start: that
    // is only logged, and the adaptor is installed.
    EXPECT_TRUE(logged(QStringLiteral("failure on intermediate connection assert 2. now what?")));
    EXPECT_EQ(aggregateOf(router)->deviceIdentifier(), QStringLiteral("Branch(+)"));
    EXPECT_TRUE(logged(QStringLiteral("no devices for remedy code 9")));
}

TEST_F(AdaptorsInTheConnectionDialog, AnUnreadableDeviceDatabaseListsNoDeviceAndAcceptInstallsNothing) {
    // Names a file that doesn't exist, so the remedy lookup fails in the same way as in the first
    // test of this group.
    kv::settings().strDeviceDatabasePath = run.path(QStringLiteral("none.kdt"));
    cScreenObject *router = item("NXS", "NXS-R4", QStringLiteral("Branch"));
    const int devices = design->KFWDevices->GetCount();
    QStringList listed;
    bool stayedOpen = false;
    connScript = [&](frmConnOptions &f) {
        listed = rows(options(f));
        accept(f, 0);
        // Accepting the no-devices row must do nothing: the dialog stays visible with its button
        // enabled. It is closed only by the click that follows, which makes DisplayStart return
        // null.
        stayedOpen = f.isVisible() && f.findChild<QPushButton *>(QStringLiteral("Command1_0"))->isEnabled();
        f.findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    };
    EXPECT_EQ(choice.DisplayStart(*router->objActual(), 15, 0, false), nullptr);
    EXPECT_EQ(listed, QStringList{kv::GetResString(2163)});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(design->KFWDevices->GetCount(), devices);
    // The adaptor dialog was never reached, because there was no adaptor to install.
    EXPECT_EQ(shown, 0);
}

} // namespace
} // namespace kvsheettest
