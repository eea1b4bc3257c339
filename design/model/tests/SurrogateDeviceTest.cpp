// Tests of the device surrogate: every property's neutral value without a device and its
// round trip with one, the language's number rules on lets, the composed texts, port
// counts, the screen layer and the device editor.
#include "ModelFixture.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cSurrogateDevice.h"
#include "foundation/AnswerProvider.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/ObjectEditors.h"

#include <QDateTime>
#include <limits>

namespace kvdesigntest {

// Holds one screen item of type sotDevice and the surrogate behind it, at first without a
// framework device, so that a test can look at both states. Tests of neutral values use the
// surrogate as it comes; the others call attach(), which makes a sample device and hands it over.
// From then on a value can be written through the surrogate and checked on the device, or the
// other way round. The base fixture's sheet, window, shell and labels show what a let or a move
// did beyond the device.
class DeviceSurrogate : public ModelTest {
protected:
    // item is declared before surrogate and so is initialised first, which the second initialiser
    // needs. The cast is unchecked: it holds only while newItem(sotDevice) puts a cSurrogateDevice
    // behind the item.
    DeviceSurrogate()
        : item(newItem(sotDevice)), surrogate(static_cast<cSurrogateDevice *>(item->objActual())) {}

    void attach() {
        device = sampleDevice();
        surrogate->setKFWDevice(device);
    }

    std::unique_ptr<cScreenObject> item;
    cSurrogateDevice *surrogate;
    kvf::DevicePtr device;
};

// A value of a property's type to write, and what it reads back as.
std::pair<QVariant, QVariant> sampleValue(const SurrogateProperty &p) {
    switch (p.type) {
    case PropertyType::Text:
        return {QStringLiteral("%1 value").arg(QLatin1String(p.name)),
                QStringLiteral("%1 value").arg(QLatin1String(p.name))};
    case PropertyType::Boolean:
        return {true, true};
    case PropertyType::Long:
        return {7, vb::Long(7)};
    case PropertyType::Double:
        return {12.5, 12.5};
    case PropertyType::Date: {
        const QDateTime when(QDate(2020, 5, 6), QTime(7, 8, 9));
        return {when, when};
    }
    case PropertyType::NumberText:
        // The let drops the words after the number, so "40.5 units" reads back as "40.5" and the
        // two halves of the pair differ.
        return {QStringLiteral("40.5 units"), QStringLiteral("40.5")};
    }
    return {};
}

TEST_F(DeviceSurrogate, EveryPropertyReadsItsNeutralValueWithoutADevice) {
    // Set back by a second so that a clock value cut to whole seconds still passes: asked at
    // 12:00:05.7, a reading of 12:00:05.0 lies after 12:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    for (const SurrogateProperty &p : surrogateProperties()) {
        SCOPED_TRACE(p.name);
        const QString name = QLatin1String(p.name);
        if (!p.has(DeviceGet)) {
            EXPECT_EQ(errorOf([&] { surrogate->Member(name); }), vb::Err::NoSuchMember);
            continue;
        }
        const QVariant value = surrogate->Member(name);
        switch (p.neutral) {
        case Neutral::NotAvailable:
            EXPECT_EQ(value.toString(), QStringLiteral("Not Available"));
            break;
        case Neutral::Empty:
            EXPECT_EQ(value.toString(), QString());
            break;
        case Neutral::False:
            EXPECT_EQ(value, QVariant(false));
            break;
        case Neutral::Zero:
            EXPECT_EQ(value.toDouble(), 0);
            break;
        case Neutral::Now:
            EXPECT_GE(value.toDateTime(), before);
            EXPECT_LE(value.toDateTime(), QDateTime::currentDateTime());
            break;
        }
    }
    EXPECT_EQ(surrogate->DisplayIcon(), -1);
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Not Available"));
    EXPECT_EQ(surrogate->UData(3), QString());
    EXPECT_EQ(surrogate->PortCount(6), 0);
    EXPECT_EQ(surrogate->SlotCount(), 0);
    EXPECT_EQ(surrogate->FirstAddress(1), QString());
    // Reads are lenient, a let is not: without a device it raises ObjectNotSet. An unknown name
    // still gives NoSuchMember, so the two cases can be told apart.
    EXPECT_EQ(errorOf([&] { surrogate->SetMember(QStringLiteral("Manufacturer"), QStringLiteral("x")); }),
              vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { surrogate->Member(QStringLiteral("NoSuchProperty")); }), vb::Err::NoSuchMember);
}

TEST_F(DeviceSurrogate, EveryPropertyRoundTripsWithADevice) {
    attach();
    for (const SurrogateProperty &p : surrogateProperties()) {
        SCOPED_TRACE(p.name);
        const QString name = QLatin1String(p.name);
        if (!p.has(DeviceLet)) {
            EXPECT_EQ(errorOf([&] { surrogate->SetMember(name, QStringLiteral("x")); }),
                      vb::Err::NoSuchMember);
            continue;
        }
        const auto [written, read] = sampleValue(p);
        surrogate->SetMember(name, written);
        if (p.has(DeviceGet)) {
            EXPECT_EQ(surrogate->Member(name), read);
        } else { // a let-only property: the framework device holds it
            // The device may know the property by another name, so p.member is asked for here and
            // not p.name.
            EXPECT_EQ(device->Member(QLatin1String(p.member)).toString(), read.toString());
        }
    }
    surrogate->setDisplayIcon(4);
    surrogate->setCollection(QStringLiteral("Lab"));
    surrogate->setUData(10, QStringLiteral("ten"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("displayicon")), QVariant(vb::Long(4)));
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Lab"));
    EXPECT_EQ(surrogate->UserData(10), QStringLiteral("ten"));
}

TEST_F(DeviceSurrogate, ReadsWithTheirOwnRules) {
    attach();
    // Emptied on the device itself, so that the surrogate's substitutes show: the nickname reads
    // as "no shortname" and the alternate part number as CRV-H812.
    device->SetMember(QStringLiteral("NickName"), QString());
    device->SetMember(QStringLiteral("AlternatePartNumber"), QString());
    EXPECT_EQ(surrogate->Member(QStringLiteral("NickName")).toString(), QStringLiteral("no shortname"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("AltPartNum")).toString(), QStringLiteral("CRV-H812"));
    EXPECT_EQ(surrogate->Member(QStringLiteral("AltMfgTag")).toString(), QStringLiteral("CRV"));
    surrogate->setUserData(1, QStringLiteral("first"));
    EXPECT_EQ(surrogate->UData(1), QStringLiteral("first"));
    // User fields count from 1 on the surrogate but from 0 in the device's list, so field 1 is
    // value(0).
    EXPECT_EQ(device->UData().value(0).toString(), QStringLiteral("first"));
    for (int index : {0, 11, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(errorOf([&] { surrogate->UData(index); }), vb::Err::Subscript);
        EXPECT_EQ(errorOf([&] { surrogate->setUData(index, QStringLiteral("x")); }), vb::Err::Subscript);
    }
}

// Two kinds of let are at work. The temperatures, DiskSize and ProcessorClock take the number a
// text begins with, and 0 if it has none, so "  2 GB" gives 2 and "&H10" gives 16. Price refuses a
// text that is no number with TypeMismatch.
TEST_F(DeviceSurrogate, NumbersAreLetByTheLanguagesRules) {
    attach();
    // The cases run in order on one device, so a failed let leaves what an earlier case set: 1e999
    // overflows and MaxOpTemp stays at 40.5. The text "nan" is a mismatch but a NaN double an
    // overflow, and 3e9 is past the largest Long, 2147483647.
    struct Case {
        const char *property;
        QVariant value;
        int error;
        const char *reads; // after the let, or unchanged after an error
    } cases[] = {
        {"MinOpTemp", QStringLiteral("no digits"), 0, "0"},
        {"MaxOpTemp", QStringLiteral("40.5"), 0, "40.5"},
        {"MaxOpTemp", QStringLiteral("1e999"), vb::Err::Overflow, "40.5"},
        {"DiskSize", QStringLiteral("  2 GB"), 0, "2"},
        {"ProcessorClock", QStringLiteral("&H10"), 0, "16"},
        {"Price", std::numeric_limits<double>::quiet_NaN(), vb::Err::Overflow, "0"},
        {"Price", QStringLiteral("cheap"), vb::Err::TypeMismatch, "0"},
        {"Price", QStringLiteral("nan"), vb::Err::TypeMismatch, "0"},
        {"WarrantyDuration", 3e9, vb::Err::Overflow, "0"},
        {"WarrantyDuration", QStringLiteral("36"), 0, "36"},
    };
    // The first cases for these two properties fail and expect 0 to be kept, so it has to be there
    // beforehand.
    surrogate->SetMember(QStringLiteral("Price"), 0);
    surrogate->SetMember(QStringLiteral("WarrantyDuration"), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 = %2").arg(QLatin1String(c.property), c.value.toString()).toStdString());
        EXPECT_EQ(errorOf([&] { surrogate->SetMember(QLatin1String(c.property), c.value); }), c.error);
        EXPECT_EQ(vb::CStr(surrogate->Member(QLatin1String(c.property))), QLatin1String(c.reads));
    }
}

TEST_F(DeviceSurrogate, ComposedTexts) {
    attach();
    const QStringList numbers = {QStringLiteral("ACPowerInput"),   QStringLiteral("DCPowerInput"),
                                 QStringLiteral("BtuConsumption"), QStringLiteral("MinOpTemp"),
                                 QStringLiteral("MaxOpTemp"),      QStringLiteral("MaxOpHumidity")};
    // All cases share one device, so whatever a case sets is put back first; otherwise the 48 VDC
    // of one case would turn up in the next one's power text.
    const auto reset = [&] {
        for (const QString &n : numbers)
            surrogate->SetMember(n, QStringLiteral("0"));
        for (const char *flag : {"HotSwapPower", "PowerLoadSharing", "RedundantPS"})
            surrogate->SetMember(QLatin1String(flag), false);
        surrogate->SetMember(QStringLiteral("PowerSupplies"), QString());
        surrogate->SetMember(QStringLiteral("PowerBusDescription"), QString());
    };
    // Zero numbers and the two placeholder texts for PowerSupplies count as not given. With both
    // inputs set only the DC one is named, so 48 VDC hides the 110 VAC. Hot swap comes before
    // redundant supplies although it is let after them: the text has its own order. A composed
    // power text ends in a space, which the comparison includes.
    struct Case {
        const char *name;
        QList<std::pair<const char *, QVariant>> values;
        const char *power;
        const char *environment;
    } cases[] = {
        {"nothing",
         {},
         "No special power information available.",
         "No special environmental considerations."},
        {"supplies to be filled in",
         {{"PowerSupplies", QStringLiteral("Insert number here")}},
         "No special power information available.",
         "No special environmental considerations."},
        {"supplies that need more",
         {{"PowerSupplies", QStringLiteral("2, need more info")}},
         "No special power information available.",
         "No special environmental considerations."},
        {"DC before AC, flags in order",
         {{"DCPowerInput", QStringLiteral("48")},
          {"ACPowerInput", QStringLiteral("110")},
          {"PowerSupplies", QStringLiteral("2")},
          {"RedundantPS", true},
          {"HotSwapPower", true},
          {"PowerBusDescription", QStringLiteral("dual")}},
         "Power input: 48 VDC. Power supplies: 2. Hot swap: yes. Redundant supplies: yes. Power bus: dual ",
         "No special environmental considerations."},
        {"humidity only",
         {{"MaxOpHumidity", QStringLiteral("90")}},
         "No special power information available.",
         "90% Maximum Relative Humidity"},
        {"all of the environment",
         {{"BtuConsumption", QStringLiteral("205")},
          {"MinOpTemp", QStringLiteral("5")},
          {"MaxOpTemp", QStringLiteral("40")},
          {"MaxOpHumidity", QStringLiteral("90")},
          {"ACPowerInput", QStringLiteral("60")}},
         "Power input: 60 VAC. ",
         "205 BTUs, Temperature range: 5 to 40C, 90% Maximum Relative Humidity"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const auto &[property, value] : c.values)
            surrogate->SetMember(QLatin1String(property), value);
        EXPECT_EQ(surrogate->Member(QStringLiteral("PowerDescription")).toString(), QLatin1String(c.power));
        EXPECT_EQ(surrogate->Member(QStringLiteral("EnviroDescription")).toString(),
                  QLatin1String(c.environment));
    }
}

TEST_F(DeviceSurrogate, PortCountsByBits) {
    attach(); // a 12-port hub with an AUI port, no slots
    struct Case {
        // Bits in one mask do not add up their counts: 1 alone gives 13 and 16 alone gives 0, but
        // 1 | 16 gives 0, not 13.
        vb::Integer bits;
        vb::Integer count;
    } cases[] = {{1, 13}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {16, 0}, {32, 13}, {1 | 16, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(surrogate->PortCount(c.bits), c.count);
    }
    // Asking for the next grey port adds one to the counts: 4 and 6 now give 1 where the loop
    // above, which has to run first, found 0.
    const kvf::PortPtr grey = surrogate->NextGreyPort();
    EXPECT_EQ(grey->PortKind(), kvf::portNewGrey);
    EXPECT_EQ(surrogate->PortCount(4), 1);
    EXPECT_EQ(surrogate->PortCount(6), 1);
    surrogate->SetMember(QStringLiteral("BlackBox"), true);
    EXPECT_EQ(surrogate->PortCount(8), device->GetAllPortCount());

    device->AnyPort(2)->setText(QStringLiteral("IP"), QStringLiteral("10.1.1.3"));
    device->AnyPort(5)->setText(QStringLiteral("IP"), QStringLiteral("10.1.1.6"));
    EXPECT_EQ(surrogate->FirstAddress(1), QStringLiteral("10.1.1.3"));
    EXPECT_EQ(surrogate->FirstAddress(3), QString());
    EXPECT_EQ(surrogate->FirstAddress(5), QString());
    surrogate->setIntActivePort(5);
    EXPECT_EQ(surrogate->objActivePort(), device->AnyPort(5));
}

TEST_F(DeviceSurrogate, ScreenFieldsAreUnzoomedAndWrittenOnlyWhenChanged) {
    attach();
    window.zoom = 2;
    // The control gets its size here; the item's move then stores the values divided by the zoom:
    // left 2000 / 2 = 1000, width 960 / 2 = 480.
    item->Control()->Move(2000, 1000, 960, 640);
    item->Move({2000, 1000});
    EXPECT_EQ(device->GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("1000"));
    EXPECT_EQ(device->GetProperty(QStringLiteral("ScreenWidth")), QStringLiteral("480"));
    EXPECT_EQ(device->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Top Level"));
    sheet->Checkpoint();
    // The second move must be compared with this position and not with the one at the checkpoint,
    // or it would be skipped and ScreenLeft would keep about 1666.65.
    item->Move({3333.3f, 1000});
    item->Move({2000, 1000}); // back where it was
    EXPECT_EQ(device->GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("1000"));
    sheet->Checkpoint();
    item->Move({2000, 1000});
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());

    // The collection follows the window an item is in: key 3 gives Second Floor, where the
    // fixture's own window gave key 1 and Top Level.
    fakes::FakeWindow floor(QStringLiteral("3"));
    auto other = newItem(sotDevice, floor);
    auto *second = static_cast<cSurrogateDevice *>(other->objActual());
    second->setKFWDevice(sampleDevice());
    other->Move({100, 100});
    EXPECT_EQ(second->Collection(), QStringLiteral("Second Floor"));
    EXPECT_EQ(second->KFWDevice()->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("3"));
}

TEST_F(DeviceSurrogate, APositionBeforeTheDeviceIsWrittenWhenItComes) {
    // There is no device to write to yet. The move is logged and kept pending until setKFWDevice
    // writes it, so position and size both survive.
    item->Move({1500, 750, 600, 450});
    EXPECT_TRUE(logged(QStringLiteral("notify_position: cannot serialize, no KFWDevice...")));
    attach();
    EXPECT_TRUE(logged(QStringLiteral("performing a pending notify")));
    EXPECT_EQ(surrogate->RestoreLeft(), 1500);
    EXPECT_EQ(surrogate->RestoreHeight(), 450);
}

TEST_F(DeviceSurrogate, StoredScreenFieldsAreCheckedBeforeUse) {
    attach();
    // Blanks around a number are allowed and empty text is 0. The two overlarge values fail
    // differently: 1e999 does not fit a double and counts as no number, while 1e300 is a valid
    // double beyond the float limit of about 3.4e38 and gives Overflow.
    struct Case {
        const char *stored;
        int error;
        float value;
    } cases[] = {{"", 0, 0},
                 {"12.5", 0, 12.5f},
                 {" 40 ", 0, 40},
                 {"abc", vb::Err::TypeMismatch, 0},
                 {"1e999", vb::Err::TypeMismatch, 0},
                 {"1e300", vb::Err::Overflow, 0},
                 {"nan", vb::Err::TypeMismatch, 0},
                 {"inf", vb::Err::TypeMismatch, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        device->SetProperty(QStringLiteral("ScreenTop"), QLatin1String(c.stored));
        float value = -1;
        EXPECT_EQ(errorOf([&] { value = surrogate->RestoreTop(); }), c.error);
        if (!c.error) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(DeviceSurrogate, LetsThatReachTheScreen) {
    attach();
    surrogate->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Hub 1"));
    EXPECT_EQ(labels.refreshed, QStringList{item->ID});
    surrogate->SetMember(QStringLiteral("MapLocation"), QStringLiteral("B4"));
    EXPECT_TRUE(shell.callsTo(QStringLiteral("fill_in_immediate_display")).isEmpty()); // not the active item
    // From here on the same let reaches the shell. Writing and showing are separate: the unchanged
    // B4 leaves the sheet clean but still fills in the display.
    window.activeItem = item.get();
    sheet->Checkpoint();
    surrogate->SetMember(QStringLiteral("MapLocation"), QStringLiteral("B4"));
    EXPECT_FALSE(sheet->DirtySinceCheckpoint()); // the same location is not written again
    EXPECT_EQ(shell.calls, QStringList{QStringLiteral("fill_in_immediate_display: ") + item->ID});
    surrogate->setDisplayIcon(surrogate->DisplayIcon());
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

class ScriptedEditors : public kvf::ObjectEditors {
public:
    bool editDevice(kvf::FrameworkDevice &, const QString &caption) override {
        captions.append(caption);
        return keep;
    }
    bool editMedia(kvf::FrameworkMedia &, const QString &) override { return false; }
    bool keep = false;
    QStringList captions;
};

// Goes through the outcomes of ObjectEdit in turn: no device gives a prompt, no editor a logged
// error without a prompt, an editor answering false another prompt, and only one answering true
// counts as success.
TEST_F(DeviceSurrogate, ObjectEditReportsWhatTheEditorDid) {
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider scope(&answers);
    EXPECT_FALSE(surrogate->ObjectEdit());
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Function is not currently available."));

    attach();
    EXPECT_FALSE(surrogate->ObjectEdit()); // no editor in this program: error 438, logged
    EXPECT_TRUE(logged(QStringLiteral("Device: ObjectEdit failed 438")));
    EXPECT_EQ(answers.asked().size(), 1);

    ScriptedEditors editors;
    // The registered pointer is to a local object, so it has to be taken back before the test
    // returns; an ASSERT failing in between would skip that.
    kvf::setObjectEditors(&editors);
    EXPECT_FALSE(item->ObjectEdit()); // the editor failed
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Unable to configure this device."));
    editors.keep = true;
    EXPECT_TRUE(item->ObjectEdit());
    EXPECT_EQ(editors.captions, (QStringList{QStringLiteral("hello"), QStringLiteral("hello")}));
    kvf::setObjectEditors(nullptr);
}

} // namespace kvdesigntest
