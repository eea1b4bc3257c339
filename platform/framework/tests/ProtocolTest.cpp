/*
 * Binds network addresses to devices, ports and sheet windows through the protocol factory of a
 * sheet, and checks what can be read back. A test makes a sheet and its devices with the fixture,
 * takes a protocol from the factory, binds an object and reads the values by attribute number.
 * Status() tells how the latest range bind went, so it is read before the next one. Two tests save
 * and reopen the sheet to check the stored rows, and the later ones hold the bulk reads against
 * the one-by-one reads they must equal. After the sheet closes, handles taken from it raise error
 * 91.
 */
#include "DeviceFixture.h"
#include "platform/framework/FrameworkProtocols.h"

using namespace kvf;

namespace {

class Protocols : public kvftest::DeviceTest {};

// Walks the values of one attribute by index and checks the bulk read against the walk, so each
// use below tests both ways of reading. A difference is reported without ending the test, and the
// walked list is what comes back.
QStringList values(const BindingPtr &binding, int attribute) {
    QStringList all;
    // The walk hands back the last index to get the next, so indexes need not be consecutive.
    // Starting after -1 leaves out a value stored below index 0, and a negative answer ends the
    // walk.
    for (int i = binding->nextBindingAttributeIndex(attribute, -1); i >= 0;
         i = binding->nextBindingAttributeIndex(attribute, i))
        all.append(binding->bindingAttributeValue(attribute, i));
    // Read at once, the same values in the same order.
    EXPECT_EQ(binding->bindingAttributeValues(attribute), all);
    return all;
}

} // namespace

// The count is 5 although the walk yields four protocols, and both 0 and 5 give null: a caller
// that runs over numbers has to check the pointer.
TEST_F(Protocols, FactoryListsTheFourProtocols) {
    SheetPtr sheet = framework.NewSheet();
    FrameworkProtocolFactory &factory = sheet->GetProtocolFactory();
    EXPECT_EQ(factory.TopLevelCount(), 5);
    EXPECT_EQ(factory.Protocol(0), nullptr);
    EXPECT_EQ(factory.Protocol(5), nullptr);
    QStringList names;
    // NextEntity takes no position, so the place in the walk is kept by the factory; starting
    // another walk inside the loop would move it.
    for (ProtocolPtr p = factory.FirstEntity(); p; p = factory.NextEntity())
        names.append(p->ShortName());
    EXPECT_EQ(names, QStringList({"IP", "IPX", "DECnet", "AT"}));
    EXPECT_EQ(factory.Protocol(protocolIP)->Name(), QStringLiteral("Internet Protocol"));
    // A parameter's position and its attribute number differ: position 1 is the mask, whose
    // attribute is 2. A position past the last gives an empty name, which the snapshot test uses
    // as the end of its loop.
    EXPECT_EQ(factory.Protocol(protocolIP)->GetProtParamName(1), QStringLiteral("SubnetMask"));
    EXPECT_EQ(factory.Protocol(protocolIP)->GetProtParamAttributeID(1), 2);
    EXPECT_EQ(factory.Protocol(protocolIP)->GetProtParamName(5), QString());
    // Asking twice gives the same object, so protocols can be compared by pointer.
    EXPECT_EQ(factory.Protocol(protocolIP), factory.Protocol(protocolIP));
}

TEST_F(Protocols, BindingsSurviveSaveAndOpen) {
    const QString path = file("bound.kds");
    // Only the ids leave the block; the reopened sheet has objects of its own, which are looked up
    // by these.
    qint64 routerId = 0, windowId = 0;
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr router = make(sheet, "HLX", "HLX-4000");
        CollectionRecordPtr window = sheet->CollectionSet().Create();
        routerId = router->ID(), windowId = window->ID();
        ProtocolPtr ip = sheet->GetProtocolFactory().Protocol(protocolIP);
        BindingPtr device =
            ip->BindDeviceRange(router, QStringLiteral("10.1.0.1"), QStringLiteral("10.1.0.254"),
                                QStringLiteral("255.255.255.0"));
        ASSERT_TRUE(device);
        EXPECT_EQ(ip->Status(), bindOk);
        // Set before the second range is bound, so that finding the name after reopening shows
        // that replacing a range keeps the group name.
        device->setNetworkGroupName(QStringLiteral("Engineering LAN"));
        ip->BindDeviceRange(router, QStringLiteral("10.2.0.1"), QStringLiteral("10.2.0.9"), QString());
        EXPECT_EQ(ip->Status(), bindReplaced);
        ASSERT_TRUE(ip->IsBindable(router->AnyPort(1)));
        // A port binding starts without values and gets them one at a time. The two addresses
        // under attribute 1 must come back in the order they were added.
        BindingPtr port = ip->CreateNewBinding(router->AnyPort(1));
        port->addAttributeValue(1, QStringLiteral("10.2.0.1"));
        port->addAttributeValue(1, QStringLiteral("10.2.0.2"));
        port->addAttributeValue(2, QStringLiteral("255.255.0.0"));
        ProtocolPtr ipx = sheet->GetProtocolFactory().Protocol(protocolIPX);
        ipx->BindCollectionRange(window, QStringLiteral("0000A000"), QStringLiteral("0000A0FF"), QString());
        EXPECT_EQ(ipx->Status(), bindOk);
        // A binding without any address still has to be saved; after reopening, this protocol
        // finds it and DECnet, never bound here, finds none.
        sheet->GetProtocolFactory().Protocol(protocolAppleTalk)->BindDevice(router);
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    DevicePtr router = sheet->DeviceSet().FindByID(routerId);
    ProtocolPtr ip = sheet->GetProtocolFactory().Protocol(protocolIP);
    BindingPtr device = ip->BindingOf(router);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->ProtocolID(), protocolIP);
    EXPECT_EQ(device->BoundObject(), router);
    EXPECT_EQ(device->NetworkGroupName(), QStringLiteral("Engineering LAN"));
    // A range is stored as its low end under attribute 3 and its high end under 4, with the mask
    // under 2.
    EXPECT_EQ(values(device, 3), QStringList{"10.2.0.1"}) << "the second range replaced the first";
    EXPECT_EQ(values(device, 4), QStringList{"10.2.0.9"});
    EXPECT_TRUE(values(device, 2).isEmpty());
    BindingPtr port = ip->PortBinding(router->AnyPort(1));
    ASSERT_TRUE(port);
    EXPECT_TRUE(ip->IsBound(router->AnyPort(1)));
    // Binding port 1 must not make its neighbour look bound.
    EXPECT_FALSE(ip->IsBound(router->AnyPort(2)));
    EXPECT_EQ(port->BoundPort(), router->AnyPort(1));
    EXPECT_EQ(values(port, 1), QStringList({"10.2.0.1", "10.2.0.2"}));
    EXPECT_EQ(values(port, 2), QStringList{"255.255.0.0"});
    BindingPtr window = sheet->GetProtocolFactory()
                            .Protocol(protocolIPX)
                            ->BindingOf(sheet->CollectionSet().FindByID(windowId));
    ASSERT_TRUE(window);
    EXPECT_EQ(values(window, 3), QStringList{"0000A000"});
    EXPECT_TRUE(sheet->GetProtocolFactory().Protocol(protocolAppleTalk)->BindingOf(router));
    EXPECT_FALSE(sheet->GetProtocolFactory().Protocol(protocolDECnet)->BindingOf(router));

    port->RemoveBinding();
    EXPECT_FALSE(ip->IsBound(router->AnyPort(1)));
    router->Delete();
    router->Delete();
    // Here device is the binding, not the router. It is still held after the router's deletion,
    // and must raise an error rather than answer from a row that went with it.
    EXPECT_EQ(kvtest::raisedError([&] { device->ProtocolID(); }).number(), 91) << "gone with its device";
}

// A range that is refused has to leave no binding behind, and the status has to tell why.
TEST_F(Protocols, AddressesFromOutsideAreCheckedBeforeBinding) {
    SheetPtr sheet = framework.NewSheet();
    SheetPtr other = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    ProtocolPtr ip = sheet->GetProtocolFactory().Protocol(protocolIP);
    const struct {
        const char *low, *high, *mask;
        qint32 status;
    } cases[] = {
        {"192.168.1.1", "192.168.1.200", "255.255.255.0", bindOk},
        {"192.168.1.1", "192.168.1.200", "", bindOk},
        {"192.168.1.200", "192.168.1.1", "255.255.255.0", bindBadAddress}, // low above high
        {"192.168.1.1", "192.168.1.300", "255.255.255.0", bindBadAddress}, // octet above 255
        {"192.168.1", "192.168.1.9", "255.255.255.0", bindBadAddress},     // three octets
        {"192.168.1.1 ", "192.168.1.9", "", bindOk},                       // blanks around are trimmed
        {"192.168.1.1;DROP", "192.168.1.9", "", bindBadAddress},
        {"0x7f.0.0.1", "127.0.0.9", "", bindBadAddress},
        {"10.0.0.1", "10.0.0.9", "255.0.255.0", bindBadAddress}, // holes in the mask
        {"10.0.0.1", "10.0.0.9", "0.255.255.255", bindBadAddress},
        {"10.0.0.1", "10.0.0.9", "255.255.255.255", bindOk},
        {"10.0.0.1", "10.0.0.9", "0.0.0.0", bindOk},
        {"", "10.0.0.9", "", bindBadAddress},
        {"10.0.0.01", "10.0.0.9", "", bindOk},
        {"1111111111.0.0.1", "10.0.0.9", "", bindBadAddress},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.low) + " .. " + c.high + " / " + c.mask);
        // Each case starts with the hub unbound. A binding left by the case before would turn
        // bindOk into bindReplaced and hide whether a refused range made one.
        if (BindingPtr old = ip->BindingOf(hub))
            old->RemoveBinding();
        const BindingPtr b =
            ip->BindDeviceRange(hub, QLatin1String(c.low), QLatin1String(c.high), QLatin1String(c.mask));
        EXPECT_EQ(ip->Status(), c.status);
        // The sign of the status decides: zero or above comes with a binding, below zero with
        // null.
        EXPECT_EQ(b != nullptr, c.status >= 0);
        EXPECT_EQ(ip->BindingOf(hub) != nullptr, c.status >= 0) << "no binding is made for a refused range";
    }
    // An overlong run of digits must end in the ordinary refusal, not in an exception or an
    // overflowed number.
    const QString huge(100000, QLatin1Char('1'));
    EXPECT_EQ(ip->BindDeviceRange(hub, huge, huge, huge), nullptr);
    EXPECT_EQ(ip->Status(), bindBadAddress);

    ProtocolPtr decnet = sheet->GetProtocolFactory().Protocol(protocolDECnet);
    // The limit for this protocol lies between 63 and 64.
    EXPECT_TRUE(decnet->BindDeviceRange(hub, QStringLiteral("1"), QStringLiteral("63"), QString()));
    EXPECT_FALSE(decnet->BindDeviceRange(hub, QStringLiteral("1"), QStringLiteral("64"), QString()));
    // A binding comes back although the status is not bindOk, so the pointer alone does not tell a
    // caller that everything given was used.
    EXPECT_TRUE(decnet->BindDeviceRange(hub, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("x")));
    EXPECT_EQ(decnet->Status(), bindRangeIgnored);

    // A protocol binds only objects of its own sheet; a device of another sheet is refused even
    // though it is of the same model.
    EXPECT_EQ(ip->BindDevice(make(other, "CRV", "CRV-H812")), nullptr);
    EXPECT_EQ(ip->Status(), bindNotBindable);
    EXPECT_EQ(ip->BindDevice(nullptr), nullptr);
    const PortPtr grey = hub->GreyPort(hub->AddGreyPort(true));
    EXPECT_FALSE(ip->IsBindable(grey));
    EXPECT_EQ(ip->CreateNewBinding(grey), nullptr);
    BindingPtr port = ip->CreateNewBinding(hub->AnyPort(0));
    // Adding a value has no status to report through, so it raises 380. The first call fails on
    // the octet 300; the second has a valid address and fails on attribute 9.
    EXPECT_EQ(kvtest::raisedError([&] { port->addAttributeValue(1, QStringLiteral("300.1.1.1")); }).number(),
              380);
    EXPECT_EQ(kvtest::raisedError([&] { port->addAttributeValue(9, QStringLiteral("1.1.1.1")); }).number(),
              380);
}

TEST_F(Protocols, ProtocolsAndBindingsOutliveTheirSheetWithError91) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    // A plain pointer, used only while the sheet object is still held; after the reset below, only
    // the shared handles are called.
    FrameworkProtocolFactory *factory = &sheet->GetProtocolFactory();
    ProtocolPtr ip = factory->Protocol(protocolIP);
    BindingPtr binding = ip->BindDevice(hub);
    ASSERT_TRUE(binding);
    sheet->CloseSheet(false);
    EXPECT_EQ(kvtest::raisedError([&] { binding->ProtocolID(); }).number(), 91);
    EXPECT_EQ(kvtest::raisedError([&] { ip->BindingOf(hub); }).number(), 91);
    EXPECT_EQ(kvtest::raisedError([&] { factory->Protocol(protocolIPX); }).number(), 91);
    // Closing and destroying are separate cases: from here the handles must find out that the
    // sheet is gone without reaching into it.
    sheet.reset(); // the sheet object itself is gone now
    EXPECT_EQ(kvtest::raisedError([&] { binding->NetworkGroupName(); }).number(), 91);
    EXPECT_EQ(kvtest::raisedError([&] { ip->BindDevice(hub); }).number(), 91);
}

TEST_F(Protocols, PortBindingsAreThoseEachProtocolFindsForThePort) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr router = make(sheet, "HLX", "HLX-4000");
    FrameworkProtocolFactory &factory = sheet->GetProtocolFactory();
    factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(1));
    factory.Protocol(protocolIPX)->CreateNewBinding(router->AnyPort(1));
    factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(2));
    factory.Protocol(protocolIP)->BindDevice(router); // the device's own, not a port's
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const PortPtr port = router->AnyPort(p);
        // Keyed by protocol id, with an entry only for a protocol that has a binding on this port.
        const QHash<int, BindingPtr> bindings = factory.PortBindings(port);
        int bound = 0;
        for (ProtocolPtr protocol = factory.FirstEntity(); protocol; protocol = factory.NextEntity()) {
            const BindingPtr one = protocol->PortBinding(port);
            // Both reads must agree on presence before the ids are compared, since a missing
            // binding could not be asked for its id.
            ASSERT_EQ(bool(one), bindings.contains(protocol->GetID()));
            if (one) {
                EXPECT_EQ(bindings.value(protocol->GetID())->BindingID(), one->BindingID());
                ++bound;
            }
        }
        // Catches an entry under an id that the walk over the protocols would never ask about.
        EXPECT_EQ(bindings.size(), bound);
        // Port 0 has none, port 1 has IP and IPX, port 2 has IP alone; the router's own IP binding
        // adds to none of them.
        EXPECT_EQ(bound, p == 0 ? 0 : p == 1 ? 2 : 1);
    }
    EXPECT_TRUE(factory.PortBindings(nullptr).isEmpty());
}

TEST_F(Protocols, DevicePortBindingsAreThePortBindingsOfEachOfItsPorts) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr router = make(sheet, "HLX", "HLX-4000");
    DevicePtr other = make(sheet, "HLX", "HLX-4000");
    FrameworkProtocolFactory &factory = sheet->GetProtocolFactory();
    factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(1));
    factory.Protocol(protocolIPX)->CreateNewBinding(router->AnyPort(1));
    factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(3));
    factory.Protocol(protocolIP)->CreateNewBinding(other->AnyPort(1)); // another device's port
    factory.Protocol(protocolIP)->BindDevice(router);                  // the device's own, not a port's
    // The outer key is the port's id and the inner one the protocol's.
    const QHash<qint64, QHash<int, BindingPtr>> ports = factory.DevicePortBindings(router);
    // Only ports 1 and 3 are bound, and ports without a binding get no entry.
    EXPECT_EQ(ports.size(), 2);
    for (int p = 0; p < router->GetCountOfEveryPort(); ++p) {
        SCOPED_TRACE(p);
        const PortPtr port = router->AnyPort(p);
        const QHash<int, BindingPtr> one = factory.PortBindings(port);
        // For a port without an entry this gives an empty hash, which is what PortBindings must
        // give for it too.
        const QHash<int, BindingPtr> all = ports.value(port->PortID());
        ASSERT_EQ(all.keys().size(), one.keys().size());
        for (auto it = one.constBegin(); it != one.constEnd(); ++it)
            EXPECT_EQ(all.value(it.key())->BindingID(), it.value()->BindingID());
    }
    EXPECT_TRUE(factory.DevicePortBindings(nullptr).isEmpty());
}

TEST_F(Protocols, PortBindingValuesAreWhatEachPortsBindingsReadOneByOne) {
    const QString path = file("bound.kds");
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr router = make(sheet, "HLX", "HLX-4000");
        FrameworkProtocolFactory &factory = sheet->GetProtocolFactory();
        BindingPtr ip = factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(1));
        ip->addAttributeValue(1, QStringLiteral("10.0.0.1"));
        ip->addAttributeValue(1, QStringLiteral("10.0.0.2"));
        ip->addAttributeValue(2, QStringLiteral("255.255.255.0"));
        factory.Protocol(protocolIPX)
            ->CreateNewBinding(router->AnyPort(1))
            ->addAttributeValue(1, QStringLiteral("0000ABCD"));
        factory.Protocol(protocolIP)->CreateNewBinding(router->AnyPort(2));
        // A value on the device's own binding, which must not turn up among those of its ports.
        factory.Protocol(protocolIP)->BindDevice(router)->addAttributeValue(1, QStringLiteral("10.0.0.9"));
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    // What another tool may leave: a second IP binding of each bound port, with a value of
    // its own, a second row of an index and a value below the first index.
    kvftest::makeDatabase(
        path,
        "INSERT INTO protocolBindings (ProtocolID, ObjectTable, ObjectID) SELECT ProtocolID, ObjectTable, "
        "ObjectID FROM protocolBindings WHERE ObjectTable = 'portObjects' AND ProtocolID = 1;"
        "INSERT INTO bindingValues SELECT MAX(BindingID), 1, 0, '10.9.9.9' FROM protocolBindings;"
        "INSERT INTO bindingValues SELECT BindingID, 1, 0, '10.8.8.8' FROM bindingValues WHERE Value = "
        "'10.0.0.1';"
        "INSERT INTO bindingValues SELECT BindingID, 2, -1, '255.0.0.0' FROM bindingValues WHERE Value = "
        "'10.0.0.1';");
    SheetPtr sheet = framework.OpenSheetFile(path);
    DevicePtr router = sheet->DeviceSet().GetFirst();
    ASSERT_TRUE(router);
    FrameworkProtocolFactory &factory = sheet->GetProtocolFactory();
    // One read for the bindings of the sheet's ports; the loop below holds it against the separate
    // reads, including on the irregular rows just added.
    const PortBindingSnapshot snapshot = factory.PortBindingValues();
    int bound = 0;
    for (int p = 0; p < router->GetCountOfEveryPort(); ++p) {
        const PortPtr port = router->AnyPort(p);
        for (ProtocolPtr protocol = factory.FirstEntity(); protocol; protocol = factory.NextEntity()) {
            SCOPED_TRACE(QStringLiteral("port %1, %2").arg(p).arg(protocol->ShortName()).toStdString());
            const BindingPtr one = protocol->PortBinding(port);
            const PortBindingSnapshot::Binding *read = snapshot.binding(port->PortID(), protocol->GetID());
            ASSERT_EQ(bool(one), bool(read));
            if (!one)
                continue;
            ++bound;
            EXPECT_EQ(read->id, one->BindingID());
            // Goes through the protocol's parameters until the first empty name, translating each
            // position to its attribute number.
            for (int j = 0; !protocol->GetProtParamName(j).isEmpty(); ++j) {
                const int attribute = protocol->GetProtParamAttributeID(j);
                EXPECT_EQ(read->valuesOf(attribute), values(one, attribute));
            }
        }
    }
    // Port 1 with IP and IPX, and port 2 with IP. The duplicate IP bindings do not raise the
    // count, and the number shows that the loop did compare something.
    EXPECT_EQ(bound, 3);
    const PortBindingSnapshot::Binding *first = snapshot.binding(router->AnyPort(1)->PortID(), protocolIP);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->valuesOf(1), QStringList({"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(first->valuesOf(2), QStringList({"255.255.255.0"}));

    // It holds until the sheet takes an edit or closes.
    EXPECT_TRUE(snapshot.current());
    // Any later use of the old snapshot has to check current() first: this edit makes it out of
    // date, and only a newly read one holds 10.0.0.3.
    factory.Protocol(protocolIP)
        ->PortBinding(router->AnyPort(2))
        ->addAttributeValue(1, QStringLiteral("10.0.0.3"));
    EXPECT_FALSE(snapshot.current());
    const PortBindingSnapshot again = factory.PortBindingValues();
    EXPECT_TRUE(again.current());
    EXPECT_EQ(again.binding(router->AnyPort(2)->PortID(), protocolIP)->valuesOf(1),
              QStringList({"10.0.0.3"}));
    sheet->CloseSheet(false);
    // A snapshot can still be asked whether it is current after the close, while reading a new one
    // from the factory raises 91.
    EXPECT_FALSE(again.current());
    EXPECT_EQ(kvtest::raisedError([&] { factory.PortBindingValues(); }).number(), 91);
}
