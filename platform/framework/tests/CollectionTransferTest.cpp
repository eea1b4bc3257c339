/*
 * These tests export a collection window from one sheet to a file and import a saved sheet into
 * another, then check that keys, references and contents come through. The first fixture sets keys
 * by hand as string properties, so its tests can name the exact key each reference must get. The
 * second builds a wired network through the object calls and renders it as text without keys, so
 * two networks with different keys can be compared as strings. Most tests follow one path: build a
 * source, save it or export it, then import it or open the result, and compare that with what was
 * recorded before.
 */
#include "DeviceFixture.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QImage>

using namespace kvf;
using kvtest::raisedError;

namespace {

class CollectionTransfer : public kvftest::FrameworkTest {
protected:
    // A design: top sheet 1 with a device, collection 2 (in 1) with a device, an
    // aggregate whose primary device is that one, a media, a child media and a picture,
    // and collection 3 nested in 2.
    SheetPtr makeDesign() {
        // The literal keys below rely on a new sheet numbering each set from 1, so the order of
        // creation here fixes the numbers the tests expect.
        SheetPtr sheet = framework.NewSheet();
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The picture is stored before the device that shows it exists, because the device's
        // DisplayIcon property holds the index returned here.
        const int icon = sheet->StorePicture(picture);
        for (int i = 1; i <= 3; ++i) {
            CollectionRecordPtr window = sheet->CollectionSet().Create();
            window->SetProperty(QStringLiteral("SheetKey"), QString::number(window->ID()));
            // Each window after the first names the one created just before it as its parent,
            // giving the chain 1, 2, 3. Window 1 gets no CollectionKey at all, which is what makes
            // it the top one.
            if (i > 1)
                window->SetProperty(QStringLiteral("CollectionKey"), QString::number(window->ID() - 1));
            window->SetProperty(QStringLiteral("SheetTitle"), QStringLiteral("Window %1").arg(i));
        }
        DevicePtr top = sheet->DeviceSet().Create();
        top->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
        DevicePtr inner = sheet->DeviceSet().Create();
        inner->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        inner->SetProperty(QStringLiteral("DisplayIcon"), QString::number(icon));
        // The label is how the import test finds this device again once its key has changed.
        inner->SetField(QStringLiteral("LabelTop"), QStringLiteral("inner device"));
        AggregatePtr aggregate = sheet->AggregateSet().Create();
        aggregate->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("3"));
        // The aggregate sits in window 3 but refers to a device in window 2, so a copy has to
        // translate two kinds of key on one record: the window and the device.
        aggregate->SetProperty(QStringLiteral("PrimaryDevice"), QString::number(inner->ID()));
        MediaPtr media = sheet->MediaSet().Create();
        media->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        // Child medias live in a table reached by name, not in a set of their own. The record
        // carries a window key and a media key, so both have to be followed there too.
        ForeignObjectPtr child =
            sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"))
                .Create();
        child->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        child->SetProperty(QStringLiteral("MediaID"), QString::number(media->ID()));
        return sheet;
    }
};

} // namespace

TEST_F(CollectionTransfer, ExportWritesTheWindowAndItsNestedWindowsAsATopSheet) {
    SheetPtr design = makeDesign();
    const QString path = file("part.kds");
    // Window 2 is the root of the export. Windows 2 and 3 are renumbered 1 and 2 in the new file,
    // and every key that pointed at them has to shift in the same way.
    ASSERT_TRUE(design->ExportCollection(path, 2));
    SheetPtr part = framework.OpenSheetFile(path);
    EXPECT_EQ(part->CollectionSet().Count(), 2);
    CollectionRecordPtr top = part->CollectionSet().FindByID(1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 2"));
    EXPECT_EQ(top->GetProperty(QStringLiteral("SheetKey")), QStringLiteral("1"));
    // The parent, window 1, is not exported, so the link to it must be emptied. Left at "1" it
    // would make the window its own parent under the new numbering.
    EXPECT_EQ(top->GetProperty(QStringLiteral("CollectionKey")), QString());
    CollectionRecordPtr nested = part->CollectionSet().FindByID(2);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 3"));
    EXPECT_EQ(nested->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    EXPECT_EQ(part->DeviceSet().Count(), 1); // the top sheet's device stays behind
    EXPECT_EQ(part->DeviceSet().GetFirst()->GetProperty(QStringLiteral("CollectionKey")),
              QStringLiteral("1"));
    // The aggregate was in window 3, which is window 2 in the exported file.
    EXPECT_EQ(part->AggregateSet().GetFirst()->GetProperty(QStringLiteral("CollectionKey")),
              QStringLiteral("2"));
    EXPECT_EQ(part->MediaSet().Count(), 1);
    // A key that no window has raises an error; it does not return false.
    EXPECT_EQ(raisedError([&] { design->ExportCollection(file("none.kds"), 42); }).number(), 5);
}

TEST_F(CollectionTransfer, ImportAddsTheOtherSheetWithNewKeysAndReferences) {
    const QString other = file("other.kds");
    {
        // Source and target come from the same builder, so every key in the file is already taken
        // in the design. A reference that was copied without being translated would point at the
        // design's own object and show up below.
        SheetPtr source = makeDesign();
        source->SaveSheetAs(other);
    }
    SheetPtr design = makeDesign();
    const int devicesBefore = design->DeviceSet().Count();
    CollectionRecordPtr imported = design->ImportCollection(other);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->ID(), 4); // the first new window key: the seed of the import
    EXPECT_EQ(imported->GetProperty(QStringLiteral("SheetKey")), QStringLiteral("4"));
    EXPECT_EQ(imported->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 1"));
    // Three windows of its own and three imported: the whole file comes in, not just its top
    // window.
    EXPECT_EQ(design->CollectionSet().Count(), 6);
    EXPECT_EQ(design->DeviceSet().Count(), devicesBefore + 2);

    // Every reference follows its object.
    DevicePtr inner;
    // The design's own inner device bears the same label, so the key has to tell them apart: its
    // own two devices have keys 1 and 2, and anything above 2 was imported.
    for (DevicePtr d = design->DeviceSet().GetFirst(); d; d = design->DeviceSet().GetNext())
        if (d->ID() > 2 && d->Field(QStringLiteral("LabelTop")).toString() == QLatin1String("inner device"))
            inner = d;
    ASSERT_TRUE(inner);
    // The imported windows 1, 2 and 3 became 4, 5 and 6, so a device from window 2 is now in
    // window 5.
    EXPECT_EQ(inner->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("5"));
    const int icon = inner->GetProperty(QStringLiteral("DisplayIcon")).toInt();
    // The design already holds one picture, so the imported one gets the next index and the
    // device's icon number must follow it.
    EXPECT_EQ(icon, 2);
    EXPECT_EQ(design->PictureByIndex(icon).image().pixelColor(0, 0), QColor(Qt::green));
    // Key 1 belongs to the design's own aggregate, so the imported one is found under 2.
    AggregatePtr aggregate = design->AggregateSet().FindByID(2);
    ASSERT_TRUE(aggregate);
    EXPECT_EQ(aggregate->GetProperty(QStringLiteral("PrimaryDevice")), QString::number(inner->ID()));
    EXPECT_EQ(aggregate->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("6"));
    KFWForeignTable &children =
        design->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
    ForeignObjectPtr child = children.FindByID(2);
    ASSERT_TRUE(child);
    // The file's media 1 became media 2 here, since the design had a media of its own, and the
    // child's reference moved with it.
    EXPECT_EQ(child->GetProperty(QStringLiteral("MediaID")), QStringLiteral("2"));
    EXPECT_TRUE(design->DirtySinceCheckpoint());
}

TEST_F(CollectionTransfer, AFailedImportChangesNothing) {
    SheetPtr design = makeDesign();
    design->Checkpoint();
    // Each case pairs a file with the error number its import must raise. The first file is never
    // created; the second is written just below, before the loop reaches it, so that it fails for
    // what it is and not for being absent.
    const struct {
        QString path;
        int number;
    } cases[] = {
        {file("missing.kds"), 53},
        {file("palette.kdp"), 321},
    };
    {
        SheetPtr palette = framework.NewSheet();
        palette->DeviceSet().Create();
        palette->SaveSheetAs(file("palette.kdp"));
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(raisedError([&] { design->ImportCollection(c.path); }).number(), c.number);
    }
    // Both counts are those makeDesign left: three windows and two devices.
    EXPECT_EQ(design->CollectionSet().Count(), 3);
    EXPECT_EQ(design->DeviceSet().Count(), 2);
}

namespace {

// Builds the same network in any sheet. The prefix goes into the names, captions and group name,
// so a design can hold its own copy beside an imported one and the tests can still tell them apart
// by name.
class CollectionImport : public kvftest::DeviceTest {
protected:
    // A router with its cards, a hub, two workstations (one with a grey port); the uplink
    // router-hub, both workstations on one hub port with a T connector; router, hub and
    // uplink combined; addresses and protocol bindings; all in the top window.
    CollectionRecordPtr buildNetwork(SheetPtr &sheet, const QString &prefix) {
        CollectionRecordPtr window = sheet->CollectionSet().Create();
        // Makes a device from the device database by manufacturer tag and part number, then gives
        // it the prefixed name that deviceNamed looks for.
        const auto named = [&](const char *tag, const char *part, const char *name) {
            DevicePtr d = make(sheet, tag, part);
            d->SetMember(QStringLiteral("deviceIdentifier"), prefix + QLatin1String(name));
            return d;
        };
        DevicePtr router = named("HLX", "HLX-4000", "router");
        DevicePtr hub = named("CRV", "CRV-H812", "hub");
        DevicePtr pc1 = named("KST", "KST-PW166", "pc1");
        DevicePtr pc2 = named("KST", "KST-PW166", "pc2");
        pc2->AddGreyPort(true);

        // This takes the first free 10BASET port on each side, which the tests later reach as
        // AnyPort(1) of the router and AnyPort(0) of the hub.
        MediaPtr uplink =
            sheet->MediaSet().Connect(freePort(router, "10BASET"), freePort(hub, "10BASET"), 2, 2);
        uplink->setCaption(prefix + QStringLiteral("uplink"));
        uplink->setCircutIDInternal(QStringLiteral("INT-1"));
        uplink->SetMediaLength(100, 0);
        // The texts are set on the ports at the two ends, not on the media. They come back through
        // the port's IP() and Mac(), which describeDevice prints.
        uplink->Connector1()->setText(QStringLiteral("IP"), QStringLiteral("10.1.0.1"));
        uplink->Connector2()->setText(QStringLiteral("Mac"), QStringLiteral("00-A0-24-11-22-33"));
        // The uplink holds the hub's first port, so this is the second, AnyPort(1). It is kept in
        // a variable because both workstations must join this same port, and it gets its T
        // connector before the second one does.
        const PortPtr shared = freePort(hub, "10BASET");
        shared->setHasTConnector(true);
        MediaPtr drop1 = sheet->MediaSet().Connect(freePort(pc1, "10BASET"), shared, 2, 0);
        drop1->setCaption(prefix + QStringLiteral("drop1"));
        MediaPtr drop2 = sheet->MediaSet().Connect(freePort(pc2, "10BASET"), shared, 2, 0);
        drop2->setCaption(prefix + QStringLiteral("drop2"));
        // describeMedia prints this length as "12.5 m", which the test of deleted objects compares
        // literally.
        drop2->SetMediaLength(12.5, 1);

        AggregatePtr combined = sheet->AggregateSet().Create();
        combined->setDeviceIdentifier(prefix + QStringLiteral("closet"));
        // Router, hub and uplink become members of the aggregate only and are not added to the
        // window themselves. describe therefore reaches them through the aggregate, and when the
        // aggregate is deleted they belong to no window member.
        combined->AddObject(router);
        combined->AddObject(hub);
        combined->AddObject(uplink);
        // The order of these calls is the order of the window's members. The combined device comes
        // first, and a test expects it back as Devices(0).
        window->AddDevice(combined);
        window->AddDevice(pc1);
        window->AddDevice(pc2);
        window->AddMedia(drop1);
        window->AddMedia(drop2);

        // One binding of each kind follows, on a device, a port, a combined device and a window,
        // so that an import which forgets one kind of owner changes the description.
        FrameworkProtocolFactory &protocols = sheet->GetProtocolFactory();
        ProtocolPtr ip = protocols.Protocol(protocolIP);
        ip->BindDeviceRange(router, QStringLiteral("10.1.0.1"), QStringLiteral("10.1.0.254"),
                            QStringLiteral("255.255.255.0"))
            ->setNetworkGroupName(prefix + QStringLiteral("LAN"));
        BindingPtr port = ip->CreateNewBinding(uplink->Connector1());
        port->addAttributeValue(1, QStringLiteral("10.1.0.1"));
        port->addAttributeValue(2, QStringLiteral("255.255.255.0"));
        protocols.Protocol(protocolAppleTalk)->BindDevice(combined);
        protocols.Protocol(protocolIPX)
            ->BindCollectionRange(window, QStringLiteral("0000A000"), QStringLiteral("0000A0FF"), QString());
        return window;
    }
};

// Takes a device, an aggregate or null. The kind decides the cast, and anything that is not an
// aggregate is cast to a device unchecked, so no other kind of record may be passed. The word
// "combined" keeps an aggregate apart from a device of the same name.
QString nameOf(const std::shared_ptr<FrameworkRecord> &r) {
    if (!r)
        return QStringLiteral("-");
    if (r->kind() == RecordKind::Aggregate)
        return QStringLiteral("combined ") +
               std::static_pointer_cast<FrameworkAggregate>(r)->deviceIdentifier();
    return std::static_pointer_cast<FrameworkDevice>(r)->deviceIdentifier();
}

// Names a port by its device and its displayed number, such as "hub:2", so that the text does not
// depend on keys.
QString endOf(const PortPtr &port) {
    return port ? nameOf(port->Device()) + QLatin1Char(':') + port->PortNumDisplayString(3)
                : QStringLiteral("-");
}

// Describes a media by its own fields and by both ends, asked for as devices, as ports and through
// GetOtherPort, so that these views must agree after a copy. An empty field leaves two spaces in a
// row, and an end without a port is written "-".
QString describeMedia(const MediaPtr &m) {
    if (!m)
        return QStringLiteral("-");
    return QStringList{m->Caption(),
                       m->MediaTypeString(),
                       m->GetMediaLengthString(1),
                       m->CircutIDInternal(),
                       nameOf(m->Device1()),
                       endOf(m->Connector1()),
                       nameOf(m->Device2()),
                       endOf(m->Connector2()),
                       endOf(m->Connector1() ? m->GetOtherPort(m->Connector1()) : nullptr)}
        .join(QLatin1Char(' '));
}

// Prints the protocol, the group name and the values of attributes 1 to 4. An attribute may have
// several values: the walk starts from index -1, asks for the next index each time and ends when
// that is negative.
QString describeBinding(const BindingPtr &b) {
    if (!b)
        return QStringLiteral("unbound");
    QStringList text{QString::number(b->ProtocolID()), b->NetworkGroupName()};
    for (int attribute = 1; attribute <= 4; ++attribute)
        for (int i = b->nextBindingAttributeIndex(attribute, -1); i >= 0;
             i = b->nextBindingAttributeIndex(attribute, i))
            text.append(QStringLiteral("%1=%2").arg(attribute).arg(b->bindingAttributeValue(attribute, i)));
    return text.join(QLatin1Char(' '));
}

// Describes a device in a fixed order: a summary line, its IP binding, one line per slot with the
// ports the slot owns, then one line per port with its media and binding.
QStringList describeDevice(FrameworkDesignSheet &sheet, const DevicePtr &d) {
    FrameworkProtocolFactory &protocols = sheet.GetProtocolFactory();
    QStringList lines{QStringLiteral("device %1 %2 ports %3 used %4 slots %5 in %6")
                          .arg(nameOf(d), d->partNumber())
                          .arg(d->GetAllPortCount())
                          .arg(d->UsedPortCount())
                          .arg(d->GetAllSlotCount())
                          .arg(nameOf(d->InAggregate()))};
    lines.append(QStringLiteral("  ip ") + describeBinding(protocols.Protocol(protocolIP)->BindingOf(d)));
    for (int i = 0; i < d->GetAllSlotCount(); ++i) {
        const SlotPtr s = d->Slots(i);
        QStringList ports;
        for (int j = 0; j < s->NumOfOwnedPorts(); ++j)
            ports.append(s->PortsOwned(j)->PortNumDisplayString(3));
        lines.append(QStringLiteral("  slot %1 %2 %3 %4 daughters %5 ports %6")
                         .arg(s->SlotNumDisplayString(1), s->CardName(), s->BusName(), s->partNumber())
                         .arg(s->NumOfDCSlots())
                         .arg(ports.join(QLatin1Char(','))));
    }
    for (int i = 0; i < d->GetCountOfEveryPort(); ++i) {
        const PortPtr p = d->AnyPort(i);
        // QString reads %10 as marker ten, not as marker one followed by a zero. The last call
        // fills markers 6 to 10 in one pass, so a percent sign inside one of those texts is not
        // taken for a marker.
        lines.append(QStringLiteral("  port %1 %2 %3 kind %4 T %5 ip %6 mac %7 | %8 | %9 | %10")
                         .arg(p->PortNumDisplayString(3), p->PhysicalProtocol(), p->ConnectorType())
                         .arg(p->PortKind())
                         .arg(p->HasTConnector())
                         .arg(p->IP(), p->Mac(), describeMedia(p->Media()), describeMedia(p->MediaObject2()),
                              describeBinding(protocols.Protocol(protocolIP)->PortBinding(p))));
    }
    return lines;
}

// Everything reachable from a window, in a form free of keys: its members, their
// combined devices, ports, slots, media and bindings; one line each.
std::string describe(FrameworkDesignSheet &sheet, const CollectionRecordPtr &window) {
    FrameworkProtocolFactory &protocols = sheet.GetProtocolFactory();
    QStringList lines{QStringLiteral("window devices %1 media %2 ipx %3")
                          .arg(window->DeviceCount())
                          .arg(window->MediaCount())
                          .arg(describeBinding(protocols.Protocol(protocolIPX)->BindingOf(window)))};
    // Members are listed by index without sorting, so two descriptions are equal only if the
    // members also stand in the same order.
    for (int i = 0; i < window->MediaCount(); ++i)
        lines.append(QStringLiteral("media ") + describeMedia(window->Media(i)));
    for (int i = 0; i < window->DeviceCount(); ++i) {
        const auto member = window->Devices(i);
        // A plain device is described at once. Only a combined device goes on to the part below,
        // which lists what it contains.
        if (member->kind() != RecordKind::Aggregate) {
            lines += describeDevice(sheet, std::static_pointer_cast<FrameworkDevice>(member));
            continue;
        }
        const auto combined = std::static_pointer_cast<FrameworkAggregate>(member);
        // Objects(1) yields the member devices and Objects(4) the member media, which is what the
        // casts below rely on.
        const FrameworkObjectList devices = combined->Objects(1), media = combined->Objects(4);
        lines.append(QStringLiteral("%1 devices %2 media %3 ports %4 at %5")
                         .arg(nameOf(combined))
                         .arg(devices.Count())
                         .arg(media.Count())
                         .arg(combined->GetAllPortCount())
                         .arg(describeBinding(protocols.Protocol(protocolAppleTalk)->BindingOf(combined))));
        for (int j = 0; j < media.Count(); ++j)
            lines.append(QStringLiteral("  media ") +
                         describeMedia(std::static_pointer_cast<FrameworkMedia>(media.Item(j))));
        for (int j = 0; j < devices.Count(); ++j)
            lines += describeDevice(sheet, std::static_pointer_cast<FrameworkDevice>(devices.Item(j)));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Returns the first device with exactly this name, or null. The walk uses the set's own GetFirst
// and GetNext position, so do not call this from inside another walk over the same device set.
DevicePtr deviceNamed(SheetPtr &sheet, const QString &name) {
    for (DevicePtr d = sheet->DeviceSet().GetFirst(); d; d = sheet->DeviceSet().GetNext())
        if (d->deviceIdentifier() == name)
            return d;
    return nullptr;
}

} // namespace

TEST_F(CollectionImport, DevicesComeWithTheirPortsSlotsMediaMembersAndBindings) {
    const QString path = file("network.kds");
    std::string expected;
    {
        SheetPtr source = framework.NewSheet();
        // The expected text is taken from the live source before it is saved, so the comparison
        // covers both the save and the import. buildNetwork takes the pointer by reference but
        // does not replace the sheet.
        expected = describe(*source, buildNetwork(source, QString()));
        ASSERT_TRUE(source->SaveSheetAs(path));
        source->CloseSheet(false);
    }
    // The design has a network of its own, with keys shifted by one more device.
    SheetPtr design = framework.NewSheet();
    // With this extra device the design's network has device keys one higher than the same devices
    // in the file, so keys that merely happen to match cannot hide a wrong reference.
    make(design, "KST", "KST-PW166")->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("spare"));
    const CollectionRecordPtr own = buildNetwork(design, QStringLiteral("own "));
    // Recorded so that the test can show the import left the existing network alone, down to its
    // ports and bindings.
    const std::string ownBefore = describe(*design, own);

    const CollectionRecordPtr imported = design->ImportCollection(path);
    ASSERT_TRUE(imported);
    EXPECT_EQ(describe(*design, imported), expected);
    EXPECT_EQ(describe(*design, own), ownBefore);
    // One spare, four of its own and four imported.
    EXPECT_EQ(design->DeviceSet().Count(), 9);
    EXPECT_EQ(design->MediaSet().Count(), 6);
    EXPECT_EQ(design->AggregateSet().Count(), 2);

    // A few of the members behind the description, asked directly.
    const DevicePtr router = deviceNamed(design, QStringLiteral("router"));
    const DevicePtr hub = deviceNamed(design, QStringLiteral("hub"));
    ASSERT_TRUE(router && hub);
    EXPECT_EQ(router->GetAllPortCount(), 7);
    EXPECT_EQ(router->Slots(1)->CardName(), QStringLiteral("HLX 2xV.35"));
    const MediaPtr uplink = router->AnyPort(1)->Media();
    ASSERT_TRUE(uplink);
    EXPECT_EQ(uplink->Device1(), router);
    EXPECT_EQ(uplink->Device2(), hub);
    // The media, its two devices and its two ports are checked from the router's side, so the
    // links must hold in both directions.
    EXPECT_EQ(uplink->GetOtherPort(router->AnyPort(1)), hub->AnyPort(0));
    EXPECT_EQ(router->AnyPort(1)->IP(), QStringLiteral("10.1.0.1"));
    EXPECT_TRUE(hub->AnyPort(1)->MediaObject2()) << "the T connector's second media";
    EXPECT_EQ(router->InAggregate()->Objects(4).Item(0), uplink);
    EXPECT_EQ(imported->Devices(0), router->InAggregate());
    EXPECT_TRUE(design->GetProtocolFactory().Protocol(protocolIP)->IsBound(router->AnyPort(1)));

    // Saved and opened again, both networks are as they were.
    const qint64 ownId = own->ID(), importedId = imported->ID();
    // The keys were noted first because the reopened sheet has new record objects, and the windows
    // can only be found again by key.
    ASSERT_TRUE(design->SaveSheetAs(file("merged.kds")));
    design->CloseSheet(false);
    SheetPtr reopened = framework.OpenSheetFile(file("merged.kds"));
    EXPECT_EQ(describe(*reopened, reopened->CollectionSet().FindByID(importedId)), expected);
    EXPECT_EQ(describe(*reopened, reopened->CollectionSet().FindByID(ownId)), ownBefore);
}

TEST_F(CollectionImport, ObjectsDeletedInTheSourceStayBehindWithWhatHangsOnThem) {
    const QString path = file("network.kds");
    {
        SheetPtr source = framework.NewSheet();
        buildNetwork(source, QString());
        ASSERT_TRUE(source->SaveSheetAs(path));
        source->CloseSheet(false);
    }
    // A file that still holds deleted objects (saving drops them; other writers may not):
    // the first workstation, the uplink and the combined device. And a damaged one: the
    // second drop names a workstation port that is not there.
    kvftest::makeDatabase(path, "UPDATE chassisObjects SET Deleted = 1 WHERE ChassisID = 3;"
                                "UPDATE mediaObjects SET Deleted = 1 WHERE MediaID = 1;"
                                "UPDATE aggregateObjects SET Deleted = 1 WHERE AggregateID = 1;"
                                "DELETE FROM portObjects WHERE PortID = (SELECT Port1 FROM mediaDetails "
                                "WHERE Caption = 'drop2');");
    // The import has to leave out the deleted objects and also what depended on them. The first
    // drop goes with its workstation, although its own row is not marked deleted.
    SheetPtr design = framework.NewSheet();
    make(design, "KST", "KST-PW166")->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("spare"));
    buildNetwork(design, QStringLiteral("own "));

    const CollectionRecordPtr imported = design->ImportCollection(path);
    // Five were there, the spare and the design's own four. Router, hub and the second workstation
    // are added.
    EXPECT_EQ(design->DeviceSet().Count(), 5 + 3);
    EXPECT_FALSE(deviceNamed(design, QStringLiteral("pc1")));
    EXPECT_EQ(design->MediaSet().Count(), 3 + 1) << "only the second drop is left";
    EXPECT_EQ(design->AggregateSet().Count(), 1);
    // The window had three members. The combined device and the first workstation are gone, and
    // the router and hub were never direct members, so only the second workstation is left.
    ASSERT_EQ(imported->DeviceCount(), 1);
    EXPECT_EQ(nameOf(imported->Devices(0)), QStringLiteral("pc2"));
    ASSERT_EQ(imported->MediaCount(), 1);
    // Read in order: caption, type, length, an empty circuit ID, then "-" for the device and the
    // port of the lost end, the hub and its port, and "-" because there is no first connector to
    // ask for its other port.
    EXPECT_EQ(describeMedia(imported->Media(0)).toStdString(), "drop2 Cat 3 12.5 m  - - hub hub:2 -")
        << "an end without its port is empty, not another port of the design";

    const DevicePtr router = deviceNamed(design, QStringLiteral("router"));
    const DevicePtr hub = deviceNamed(design, QStringLiteral("hub"));
    ASSERT_TRUE(router && hub);
    EXPECT_EQ(router->UsedPortCount(), 0);
    EXPECT_FALSE(router->InAggregate());
    EXPECT_EQ(router->GetAllPortCount(), 7);
    // The uplink and the first drop are gone, so only the shared port is still in use.
    EXPECT_EQ(hub->UsedPortCount(), 1);
    EXPECT_FALSE(hub->AnyPort(1)->Media()) << "the deleted workstation's media is gone";
    // The second drop stays in the port's second place; it does not move up into the place the
    // first one left.
    EXPECT_EQ(hub->AnyPort(1)->MediaObject2(), imported->Media(0));
    EXPECT_EQ(deviceNamed(design, QStringLiteral("pc2"))->UsedPortCount(), 0);
}

TEST_F(CollectionImport, AFailureWhileCopyingThePartsUndoesTheWholeImport) {
    const QString path = file("network.kds"), good = file("good.kds");
    std::string expected;
    {
        SheetPtr source = framework.NewSheet();
        expected = describe(*source, buildNetwork(source, QString()));
        ASSERT_TRUE(source->SaveSheetAs(path));
        // The same content is saved under a second name, so that the later import can succeed from
        // a file the failed attempt never touched.
        ASSERT_TRUE(source->SaveSheetAs(good));
        source->CloseSheet(false);
    }
    SheetPtr design = framework.NewSheet();
    const CollectionRecordPtr own = buildNetwork(design, QStringLiteral("own "));
    const std::string ownBefore = describe(*design, own);

    // The write of a binding value fails, the last rows the import copies. (A file whose
    // rows our tables cannot hold is refused as it is opened, before any is copied.)
    const dao::ConnectionPtr working = design->workingConnection();
    // A temporary trigger exists only on the connection that made it, so it has to be created on
    // the design's own working connection. ABORT undoes only the failing statement and keeps the
    // earlier ones, so removing the rows already copied is left to the import.
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failValue BEFORE INSERT ON main.bindingValues "
                                    "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END"));
    EXPECT_EQ(raisedError([&] { design->ImportCollection(path); }).number(), 75);
    // The trigger must go before the second import, which would otherwise fail in the same way.
    working->execute(QStringLiteral("DROP TRIGGER temp.failValue"));
    EXPECT_EQ(describe(*design, own), ownBefore);
    // Only the design's own four devices; this test adds no spare.
    EXPECT_EQ(design->DeviceSet().Count(), 4);
    EXPECT_EQ(design->MediaSet().Count(), 3);
    EXPECT_EQ(design->AggregateSet().Count(), 1);
    EXPECT_EQ(design->CollectionSet().Count(), 1);

    // Nothing of the failed attempt is left to mix into the next one.
    const CollectionRecordPtr imported = design->ImportCollection(good);
    // Equal descriptions here mean that no half-copied rows or remembered keys from the first
    // attempt found their way into the second.
    EXPECT_EQ(describe(*design, imported), expected);
    EXPECT_EQ(describe(*design, own), ownBefore);
}

TEST_F(CollectionImport, AnExportedWindowKeepsItsMembersAndBindings) {
    SheetPtr design = framework.NewSheet();
    const CollectionRecordPtr top = design->CollectionSet().Create();
    const DevicePtr spare = make(design, "KST", "KST-PW166");
    // The window is given both as the CollectionKey property and through AddDevice. buildNetwork
    // sets only the membership, so the loops below add the property for the rest.
    spare->SetProperty(QStringLiteral("CollectionKey"), QString::number(top->ID()));
    top->AddDevice(spare);
    design->GetProtocolFactory()
        .Protocol(protocolIPX)
        ->BindCollectionRange(top, QStringLiteral("0000B000"), QStringLiteral("0000B0FF"), QString());
    const CollectionRecordPtr window = buildNetwork(design, QString());
    // Nesting the network under the top window gives the export something to leave behind: the
    // parent, its spare device and its IPX binding.
    window->SetProperty(QStringLiteral("CollectionKey"), QString::number(top->ID()));
    const QString onWindow = QString::number(window->ID());
    // All devices but the spare are placed in the exported window, including the router and hub,
    // which are members of the combined device only.
    for (DevicePtr d = design->DeviceSet().GetFirst(); d; d = design->DeviceSet().GetNext())
        if (d != spare)
            d->SetProperty(QStringLiteral("CollectionKey"), onWindow);
    for (MediaPtr m = design->MediaSet().GetFirst(); m; m = design->MediaSet().GetNext())
        m->SetProperty(QStringLiteral("CollectionKey"), onWindow);
    for (AggregatePtr a = design->AggregateSet().GetFirst(); a; a = design->AggregateSet().GetNext())
        a->SetProperty(QStringLiteral("CollectionKey"), onWindow);
    const std::string expected = describe(*design, window);

    ASSERT_TRUE(design->ExportCollection(file("part.kds"), int(window->ID())));
    SheetPtr part = framework.OpenSheetFile(file("part.kds"));
    EXPECT_EQ(part->CollectionSet().Count(), 1);
    // The exported window takes key 1 in the new file. Its text must still match, since the
    // description holds no keys.
    EXPECT_EQ(describe(*part, part->CollectionSet().FindByID(1)), expected);
    EXPECT_EQ(part->DeviceSet().Count(), 4) << "the top window's device stays behind";
}
