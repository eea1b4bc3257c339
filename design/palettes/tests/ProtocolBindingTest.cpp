// Binding network protocols to devices and sets of items, and what the user is told.
#include "design/model/ItemActual.h"
#include "design/palettes/modProtocols.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/framework/KFWCollection.h"

#include <QMimeData>

using namespace kvsheettest;

namespace {

// Checks how modProtocols binds a protocol to one device or to a set of items and what it reports.
// Its services write status texts, message boxes and refreshed item ids into lists here instead of
// showing them, and the current sheet is whatever the field current holds at the time of the call.
// Tests clear the lists between cases and reset current to play the state without a sheet.
class ProtocolBindingTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        ProtocolServices services;
        // Reads the field at each call, so it may be set after modProtocols is built and dropped
        // in the middle of a test.
        services.currentSheet = [this] { return current; };
        services.showStatus = [this](const QString &text) { status << text; };
        services.messageBox = [this](const QString &text) { boxes << text; };
        services.refreshLabels = [this](cScreenObject &item) { refreshed << item.ID; };
        protocols = std::make_unique<modProtocols>(services);
        current = design->sheet();
    }
    std::shared_ptr<kvf::FrameworkRecord> deviceOf(cScreenObject *item) {
        return item->objActual()->frameworkRecord();
    }
    // Goes through current, so it can't be called once a test has reset that pointer; the same
    // holds for ipName.
    int collections() { return current->CollectionSet().Count(); }
    QString ipName() { return current->GetProtocolFactory().Protocol(kvf::protocolIP)->Name(); }
    // A network of protocol 1 as another program would drag it.
    static xferNet network(const QString &lo, const QString &hi, const QString &mask = {}) {
        xferNet net;
        net.setXfNetLoBound(lo);
        net.setXfNetHiBound(hi);
        net.setXfNetAddrConstraint(mask);
        return net;
    }
    // A record's text as its bytes travel.
    static QByteArray utf16(const QString &text) {
        // Two bytes for each unit, low byte first and without a terminator: "3" becomes 33 00 in
        // hex.
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    }

    std::shared_ptr<kvf::FrameworkDesignSheet> current;
    QStringList status, boxes, refreshed;
    std::unique_ptr<modProtocols> protocols;
};

TEST_F(ProtocolBindingTest, EveryResultCodeTellsTheUserItsText) {
    const kvf::FrameworkProtocol &ip = *current->GetProtocolFactory().Protocol(kvf::protocolIP);
    const QString name = ip.Name();
    // For the codes with a text of their own the device flag decides whether it appears, except
    // that a cancel (0x40002) is reported either way. The two codes starting with 0x8 have the top
    // bit set, hence the cast to a signed value, and for a device they add a message box to the
    // status text. Other codes, 5 and -7 here, show their number.
    struct Case {
        qint32 code;
        bool device;
        QStringList status, boxes;
    } cases[] = {
        {0, true, {QStringLiteral("Initiated binding to %1 on device port.").arg(name)}, {}},
        {0, false, {}, {}},
        {0x40001, true, {QStringLiteral("Edited existing %1 binding on device port").arg(name)}, {}},
        {0x40001, false, {}, {}},
        {0x40002, true, {QStringLiteral("Binding establishment cancelled by user.")}, {}},
        {0x40002, false, {QStringLiteral("Binding establishment cancelled by user.")}, {}},
        {qint32(0x80020001u),
         true,
         {QStringLiteral("Unable to establish binding")},
         {QStringLiteral("Internal error establishing device binding to %1").arg(name)}},
        {qint32(0x80020001u), false, {}, {}},
        {qint32(0x80040040u),
         true,
         {QStringLiteral("Unable to establish binding")},
         {QStringLiteral("No ports found on device supporting %1").arg(name)}},
        {qint32(0x80040040u), false, {}, {}},
        {5, false, {QStringLiteral("Attempt to bind to port returned 5")}, {}},
        {-7, true, {QStringLiteral("Attempt to bind to port returned -7")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1, device %2").arg(c.code).arg(c.device).toStdString());
        status.clear();
        boxes.clear();
        // True comes back even for the failing codes, so the result doesn't tell whether a binding
        // was made.
        EXPECT_TRUE(protocols->ReportBindingResult(c.code, ip, c.device));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(ProtocolBindingTest, NamesAndCountFollowTheCurrentSheetAndItsFactory) {
    EXPECT_EQ(protocols->TopLevelProtocolEnts(), current->GetProtocolFactory().TopLevelCount());
    EXPECT_EQ(protocols->ProtocolName(kvf::protocolIP, false), ipName());
    EXPECT_EQ(protocols->ProtocolName(99, false), QString());
    EXPECT_EQ(errorOf([&] { protocols->PortBinding(nullptr, 99); }), 3803);

    // Without a sheet the count falls back to zero and leaves a line in the log, but a name lookup
    // raises error 91 for the caller to handle.
    current.reset();
    EXPECT_EQ(protocols->TopLevelProtocolEnts(), 0);
    EXPECT_TRUE(logged(QStringLiteral("TopLevelProtocolEnts() : setting to zero for now")));
    EXPECT_EQ(errorOf([&] { protocols->ProtocolName(1, false); }), 91) << "goes to the caller";
}

TEST_F(ProtocolBindingTest, APaletteProtocolOnOneDevice) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    EXPECT_TRUE(protocols->BindProtocolToDevice(deviceOf(hub), kvf::protocolIP, false));
    EXPECT_EQ(status.last(), QStringLiteral("Initiated binding to %1 on device port.").arg(ipName()));
    EXPECT_NE(current->GetProtocolFactory().Protocol(kvf::protocolIP)->BindingOf(deviceOf(hub)), nullptr);

    // The order matters: the second case drops the current sheet for good, so the unknown id has
    // to be tried while there still is one.
    struct Case {
        const char *name;
        int id;
        bool noSheet;
        QString box;
    } cases[] = {
        {"an unknown protocol", 99, false, QStringLiteral("Error initiating protocol binding to device.")},
        {"no current sheet", kvf::protocolIP, true,
         QStringLiteral("Error initiating protocol binding to device.; ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.noSheet)
            current.reset();
        EXPECT_FALSE(protocols->BindProtocolToDevice(deviceOf(hub), c.id, false));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(c.box)) << boxes[0].toStdString();
    }
}

TEST_F(ProtocolBindingTest, ADroppedNetworkCarriesItsRangeAndARefusedRangeIsReported) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    QMimeData refused;
    network(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.1")).AssignToDataObject(refused);
    protocols->KeepDroppedNetwork(&refused);
    // The id -1 names no protocol: with the last argument true, the protocol and range are taken
    // from the network kept just before.
    EXPECT_FALSE(protocols->BindProtocolToDevice(deviceOf(hub), -1, true));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("No ports found on device supporting %1").arg(ipName())});
    EXPECT_EQ(status.last(), QStringLiteral("Unable to establish binding"));

    QMimeData good;
    network(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9"), QStringLiteral("255.255.255.0"))
        .AssignToDataObject(good);
    protocols->KeepDroppedNetwork(&good);
    EXPECT_EQ(protocols->objDroppedNetwork().xfNetAddrConstraint(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(protocols->BindProtocolToDevice(deviceOf(hub), -1, true));

    // Data without a readable record is refused, and the network kept before stays.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("3"), utf16(QStringLiteral("99011234"))}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        QMimeData bad;
        bad.setData(xferNet::mimeType(), bytes);
        EXPECT_EQ(errorOf([&] { protocols->KeepDroppedNetwork(&bad); }), xferNet::errNoRecord);
        // The kept network is replaced only after a record has been read, so the lower bound of
        // the good drop is still there.
        EXPECT_EQ(protocols->objDroppedNetwork().xfNetLoBound(), QStringLiteral("10.0.0.1"));
    }
    QMimeData text;
    // Plain text lies under another mime type, so no record is found even though the text names a
    // range.
    text.setText(QStringLiteral("10.0.0.1 - 10.0.0.9"));
    EXPECT_EQ(errorOf([&] { protocols->KeepDroppedNetwork(&text); }), xferNet::errNoRecord);

    // No data at all is not an error: it puts back an empty network of protocol 1.
    protocols->KeepDroppedNetwork(nullptr);
    EXPECT_EQ(protocols->objDroppedNetwork().xferNetProtID(), 1);
    EXPECT_EQ(protocols->objDroppedNetwork().xfNetLoBound(), QString());
}

TEST_F(ProtocolBindingTest, ASetOfItemsBindsThroughATemporaryRecordDeletedOnEveryPath) {
    cScreenObject *a = addDevice(*top, "CRV-H812", 1000, 1000);
    cScreenObject *b = addDevice(*top, "CRV-H824", 3000, 1000);
    cScreenObject *c = addDevice(*top, "CRV-H812", 5000, 1000);
    cScreenObject *offpage = top->NewScreenDevice(nullptr, sotOffpage).get();
    const QList<cScreenObject *> items{a, b, offpage, c};
    // Counted after the items are in place, so that a temporary record left behind in the
    // collection set shows as a difference.
    const int before = collections();

    EXPECT_TRUE(protocols->BindProtocolToSelection(items, kvf::protocolIP, false));
    EXPECT_TRUE(status.isEmpty()) << "a success on a set of items shows no text";
    EXPECT_EQ(refreshed.size(), 4);
    EXPECT_EQ(collections(), before);

    QMimeData unknown; // a record of protocol 42, which the factory does not have
    unknown.setData(xferNet::mimeType(), utf16(QStringLiteral("0442")));
    struct Case {
        const char *name;
        int id;
        bool fromDrop;
        const char *box;
    } cases[] = {
        {"an unknown palette protocol", 77, false,
         "Error establishing binding characteristics to devices in screen collection."},
        {"an unknown dropped protocol", -1, true, "Error initiating protocol binding to device."},
    };
    // Kept before the loop; the first case isn't affected by it, because it passes an id and says
    // it does not come from a drop.
    protocols->KeepDroppedNetwork(&unknown);
    ASSERT_EQ(protocols->objDroppedNetwork().xferNetProtID(), 42);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        boxes.clear();
        EXPECT_FALSE(protocols->BindProtocolToSelection(items, k.id, k.fromDrop));
        EXPECT_EQ(boxes, QStringList{QLatin1String(k.box)});
        EXPECT_EQ(collections(), before) << "the temporary record is gone";
    }
    boxes.clear();
    // Stands outside the loop because collections() needs the current sheet, so the count of
    // records can't be checked in this case.
    current.reset();
    EXPECT_FALSE(protocols->BindProtocolToSelection(items, kvf::protocolIP, false));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(
        QLatin1String("Error establishing binding characteristics to devices in screen collection.; ")));
}

} // namespace
