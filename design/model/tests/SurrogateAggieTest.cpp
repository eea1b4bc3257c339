// Tests of the combined-device surrogate: finding and repairing its primary device,
// what it reads from the aggregate and what from the primary device, which lets it
// takes, the names and locations it hands to every member, and its dialog.
#include "ModelFixture.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cSurrogateAggie.h"
#include "foundation/AnswerProvider.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesigntest {

class AggieSurrogate : public ModelTest {
protected:
    AggieSurrogate()
        : item(newItem(sotAggie)), surrogate(static_cast<cSurrogateAggie *>(item->objActual())),
          aggregate(sheet->AggregateSet().Create()), hub(sampleDevice("CRV", "CRV-H812")),
          router(sampleDevice("HLX", "HLX-4000")) {
        // The hub goes in first, which makes it the device that a repair falls back to. The
        // aggregate is not attached to the surrogate here, so each test decides when that happens.
        aggregate->AddObject(hub);
        aggregate->AddObject(router);
    }

    // Members are initialised in this order, and surrogate is taken from item, so item must stay
    // above it. The item owns the surrogate; the plain pointer is valid only as long as the item
    // lives.
    std::unique_ptr<cScreenObject> item;
    cSurrogateAggie *surrogate;
    kvf::AggregatePtr aggregate;
    kvf::DevicePtr hub, router;
};

TEST_F(AggieSurrogate, ThePrimaryDeviceIsFoundOrRepaired) {
    // The log line tells two failures apart: an empty or non-numeric field means that no primary
    // device is known, while a number matching no member means that the field was wrong. The
    // number 1e999 is too large for a double and must end in the second group without raising an
    // error. A null log line is not checked.
    struct Case {
        const char *name;
        std::function<QString()> field;
        bool router; // else the hub, the first member
        const char *logLine;
    } cases[] = {
        {"named by the field", [this] { return QString::number(router->ID()); }, true, nullptr},
        {"no field", [] { return QString(); }, false,
         "framework doesn't know about a primary device in here... assigning one at random"},
        {"not a number", [] { return QStringLiteral("router"); }, false,
         "framework doesn't know about a primary device in here"},
        {"a device not inside", [] { return QStringLiteral("999"); }, false,
         "framework was wrong about the primary device in here... assigning one at random"},
        {"beyond every number", [] { return QStringLiteral("1e999"); }, false,
         "framework was wrong about the primary device"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases expect overlapping text, so a line left from an earlier case could make
        // a later one pass.
        log.clear();
        kv::resetLogMemory();
        // A surrogate keeps the primary device it has found, so each case needs a new one to make
        // it search again.
        cSurrogateAggie fresh(context);
        fresh.setKFWDevice(aggregate);
        // The field is written after the aggregate was attached. The surrogate must therefore read
        // it when the primary device is first asked for, not on attaching.
        aggregate->SetProperty(QStringLiteral("PrimaryDevice"), c.field());
        const kvf::DevicePtr expected = c.router ? router : hub;
        EXPECT_EQ(fresh.PrimaryDevice(), expected);
        // A repair is also written back to the aggregate, so the next surrogate on the same record
        // finds a valid id. Despite the wording of the log, the first member is the one expected.
        EXPECT_EQ(aggregate->GetProperty(QStringLiteral("PrimaryDevice")), QString::number(expected->ID()));
        if (c.logLine) {
            EXPECT_TRUE(logged(QLatin1String(c.logLine)));
        }
        EXPECT_EQ(fresh.PrimaryDevice(), expected); // kept from now on
    }
}

TEST_F(AggieSurrogate, AnEmptyAggregateHasNoPrimaryDevice) {
    const kvf::AggregatePtr empty = sheet->AggregateSet().Create();
    surrogate->setKFWDevice(empty);
    EXPECT_EQ(surrogate->PrimaryDevice(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("aggie has no contents... how did that happen?")));
    // Asked twice because the failed search must be repeatable: the second call gives null again,
    // and the reads below fall back to neutral values instead of using a missing device.
    EXPECT_EQ(surrogate->PrimaryDevice(), nullptr);
    EXPECT_EQ(surrogate->Member(QStringLiteral("Manufacturer")).toString(), QStringLiteral("Not Available"));
    EXPECT_EQ(surrogate->PortCount(6), 0);
}

TEST_F(AggieSurrogate, NeutralValuesWithoutAggregateOrPrimaryDevice) {
    // Walks the property table, so a new readable property is covered without a change here. Only
    // the not-available and empty kinds of neutral value are checked; for others it is enough that
    // the read raises no error.
    for (const SurrogateProperty &p : surrogateProperties()) {
        if (!p.has(DeviceGet))
            continue;
        SCOPED_TRACE(p.name);
        const QVariant without = surrogate->Member(QLatin1String(p.name));
        if (p.neutral == Neutral::NotAvailable) {
            EXPECT_EQ(without.toString(), QStringLiteral("Not Available"));
        } else if (p.neutral == Neutral::Empty) {
            EXPECT_EQ(without.toString(), QString());
        }
    }
    EXPECT_EQ(surrogate->DisplayIcon(), -1);
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Not Available"));
    EXPECT_EQ(surrogate->PortCount(1), 0);
    EXPECT_EQ(surrogate->SlotCount(), 0);
    // Without an aggregate, writes fail in two ways. A property of the primary device raises an
    // error, while the three writes that follow only log a line and return, so a caller cannot
    // rely on an error to learn that nothing was stored.
    EXPECT_EQ(errorOf([&] { surrogate->SetMember(QStringLiteral("PowerSupplies"), QStringLiteral("2")); }),
              vb::Err::ObjectNotSet);
    surrogate->setDisplayIcon(3);
    surrogate->setCollection(QStringLiteral("Lab"));
    surrogate->SetMember(QStringLiteral("AlternateIdentifier"), QStringLiteral("x"));
    EXPECT_TRUE(logged(QStringLiteral("no device to serialize displayicon")));
    EXPECT_TRUE(logged(QStringLiteral("no nfwaggie... now what?")));
    EXPECT_TRUE(logged(QStringLiteral("unable to set alternateidentifier")));

    // With the aggregate but before the primary device: its own values, the neutral rest.
    surrogate->setKFWDevice(aggregate);
    aggregate->setDeviceIdentifier(QStringLiteral("Core"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("deviceIdentifier")).toString(), QStringLiteral("Core"));
    // The aggregate has members, yet the manufacturer is still neutral: reading a property does
    // not start the search for a primary device. That takes a call to PrimaryDevice() or
    // setPrimaryDevice().
    EXPECT_EQ(surrogate->Member(QStringLiteral("Manufacturer")).toString(), QStringLiteral("Not Available"));
}

TEST_F(AggieSurrogate, ReadsAndWritesWhereEachPropertyLives) {
    surrogate->setKFWDevice(aggregate);
    surrogate->setPrimaryDevice(router);
    // The choice is stored at once, as the device's id in text form.
    EXPECT_EQ(aggregate->GetProperty(QStringLiteral("PrimaryDevice")), QString::number(router->ID()));
    EXPECT_EQ(surrogate->Member(QStringLiteral("partNumber")).toString(), QStringLiteral("HLX-4000"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("NickName")), router->Member(QStringLiteral("NickName")));

    surrogate->SetMember(QStringLiteral("PowerSupplies"), QStringLiteral("2"));
    surrogate->SetMember(QStringLiteral("SerialNumber"), QStringLiteral("S-1"));
    surrogate->SetMember(QStringLiteral("MaxOpTemp"), QStringLiteral("40.5"));
    surrogate->setUData(2, QStringLiteral("two"));
    // Properties of the primary device are split over two stores: power supplies are found in its
    // static asset data and the serial number in its dynamic data. A write to the wrong one would
    // be missed by code reading the device directly.
    EXPECT_EQ(router->AssetStatic().value(QStringLiteral("PowerSupplies")).toString(), QStringLiteral("2"));
    EXPECT_EQ(router->AssetDynamic().value(QStringLiteral("SerialNumber")).toString(), QStringLiteral("S-1"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("MaxOpTemp")).toString(), QStringLiteral("40.5"));
    // The surrogate counts user data from 1 and the device's list from 0, so entry 2 is found at
    // index 1. Number 11 is out of range and raises a subscript error.
    EXPECT_EQ(router->UData().value(1).toString(), QStringLiteral("two"));
    EXPECT_EQ(surrogate->UserData(2), QStringLiteral("two"));
    EXPECT_EQ(errorOf([&] { surrogate->setUData(11, QString()); }), vb::Err::Subscript);

    // These can be read but have no setter here, and a write raises the same error as an unknown
    // name. A silent return would hide a misspelt or misplaced write.
    for (const char *readOnly : {"Manufacturer", "UserNotes", "OperatingSystem", "SysMgmtSystemOID",
                                 "FlashEprom", "PowerDescription", "slotsDescription"}) {
        SCOPED_TRACE(readOnly);
        EXPECT_EQ(errorOf([&] { surrogate->SetMember(QLatin1String(readOnly), QStringLiteral("x")); }),
                  vb::Err::NoSuchMember);
    }

    surrogate->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Core pair"));
    EXPECT_EQ(aggregate->deviceIdentifier(), QStringLiteral("Core pair"));
    // The list holds exactly one entry, so the identifier refreshed the item's label once and the
    // writes to the primary device before it refreshed none.
    EXPECT_EQ(labels.refreshed, QStringList{item->ID});
    surrogate->SetMember(QStringLiteral("UserLocation"), QStringLiteral("Rack 3"));
    EXPECT_EQ(aggregate->SheetData().UserLocation(), QStringLiteral("Rack 3"));
    surrogate->setDisplayIcon(5);
    EXPECT_EQ(aggregate->DisplayIcon(), 5);
    EXPECT_EQ(surrogate->StartConnection(1, 2), 0);
}

TEST_F(AggieSurrogate, NamesAndLocationsReachEveryMember) {
    surrogate->setKFWDevice(aggregate);
    surrogate->setCollection(QStringLiteral("Lab"));
    for (const kvf::DevicePtr &d : {hub, router})
        EXPECT_EQ(d->SheetData().value(QStringLiteral("CollectionName")).toString(), QStringLiteral("Lab"));

    surrogate->SetMember(QStringLiteral("MapLocation"), QStringLiteral("C7"));
    // The hub is set apart from the aggregate on purpose. The next write gives the aggregate the
    // value it already has, and the hub must still be corrected, so the surrogate may not return
    // early on an unchanged value.
    hub->SheetData().setValue(QStringLiteral("MapLocation"), QStringLiteral("elsewhere"));
    // Made active only now, so the single refresh of the immediate display counted below comes
    // from the second write.
    window.activeItem = item.get();
    surrogate->SetMember(QStringLiteral("MapLocation"), QStringLiteral("C7")); // the aggregate had it already
    EXPECT_EQ(hub->SheetData().value(QStringLiteral("MapLocation")).toString(), QStringLiteral("C7"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("MapLocation")).toString(), QStringLiteral("C7"));
    EXPECT_EQ(shell.callsTo(QStringLiteral("fill_in_immediate_display")).size(), 1);

    // Placing the item also decides its collection. The move to the top window replaces Lab with
    // Top Level in each member, not just in the aggregate.
    item->Move({100, 100}); // on the top window
    for (const kvf::DevicePtr &d : {hub, router})
        EXPECT_EQ(d->SheetData().value(QStringLiteral("CollectionName")).toString(),
                  QStringLiteral("Top Level"));
    EXPECT_EQ(surrogate->RestoreLeft(), 100);
}

TEST_F(AggieSurrogate, PortCountsOfTheWholeAggregate) {
    surrogate->setKFWDevice(aggregate);
    // Kind 6 counts the ports that are not embedded and kind 1 the embedded ones, so together they
    // make up the total. Expected values come from the aggregate itself, which keeps the test
    // independent of the sample devices' port numbers.
    EXPECT_EQ(surrogate->PortCount(6), aggregate->GetAllPortCount() - aggregate->EmbeddedPortCount());
    EXPECT_EQ(surrogate->PortCount(1), aggregate->EmbeddedPortCount());
    EXPECT_EQ(surrogate->PortCount(8), 0);
    // Kind 8 is 0 until the aggregate is a black box, and then it counts all ports, embedded ones
    // included.
    aggregate->setBlackBox(true);
    EXPECT_EQ(surrogate->PortCount(8), aggregate->GetAllPortCount());
    EXPECT_TRUE(logged(QStringLiteral("have to fix getallportcount on aggies!")));
    surrogate->setPrimaryDevice(hub);
    // The address is put on the hub's first port, so FirstAddress has one known value to find
    // while the hub is the primary device.
    hub->AnyPort(0)->setText(QStringLiteral("Mac"), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(surrogate->FirstAddress(3), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(surrogate->NextGreyPort()->Device(), hub);
}

TEST_F(AggieSurrogate, ObjectEditShowsTheDialogAndIsAlwaysFalse) {
    // The scripted answers take the place of a real message box, which would block the test, and
    // keep the prompt for checking.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider scope(&answers);
    // Without an aggregate there is nothing to edit: the user gets a message and the dialog is not
    // opened.
    EXPECT_FALSE(item->ObjectEdit());
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Function is not currently available."));
    EXPECT_TRUE(dialogs.calls.isEmpty());

    surrogate->setKFWDevice(aggregate);
    EXPECT_FALSE(item->ObjectEdit());
    EXPECT_FALSE(surrogate->ObjectEdit(false));
    // An error raised inside the dialog must not leave ObjectEdit. The call still returns false,
    // and the error number checked at the end is back to 0, so later code does not see a stale
    // error.
    dialogs.duringAggDevice = [] { vb::raise(vb::Err::InvalidCall, QStringLiteral("the dialog failed")); };
    EXPECT_FALSE(surrogate->ObjectEdit());
    // The flag passed to ObjectEdit reaches the dialog. It is true when left out, as the first and
    // third calls show, and the failing call is recorded as well.
    EXPECT_EQ(dialogs.calls,
              (QStringList{QStringLiteral("AggDevice: True"), QStringLiteral("AggDevice: False"),
                           QStringLiteral("AggDevice: True")}));
    EXPECT_EQ(vb::Err::current().Number, 0);
}

} // namespace kvdesigntest
