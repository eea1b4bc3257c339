// DesignStandIn.cpp - a stand-in for the design application that Finish Import drives,
// serving "KVImportTest.Design3" on the tests' own bus: its designs, sheet window, items
// and framework devices keep every call made of them as a line of its log, and switches
// set through the class make it give Nothing, refuse a member or end in the middle.
// Started by the bus it ends after its last object, as the design application does.
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using automation::Dispatch;

// What the stand-in does and has done; one for the whole program, as the design
// application's state is.
struct StandIn {
    QStringList log;
    bool noDesign = false;
    bool noWindow = false;
    float sheetWidth = 12000, sheetHeight = 9000;
    QString refusedMember; // a let of this member raises error 380
    int endAtDevice = 0;   // the program ends while it adds this device (counted from 1)
    int devicesAdded = 0;
};
StandIn &standIn() {
    static StandIn s;
    return s;
}

QString shown(const QVariant &value) {
    if (value.typeId() == QMetaType::QDateTime)
        return QStringLiteral("date ") + value.toDateTime().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QStringLiteral("number ") + QString::number(value.toDouble(), 'g', 12);
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

// An object whose property lets are logged as "<owner>.<member> = <value>".
class LoggedObject : public Dispatch {
protected:
    using Dispatch::Dispatch;
    void loggedLets(const QString &owner, const QStringList &members) {
        for (const QString &member : members)
            letProperty(member, [owner, member](const QVariant &value) {
                if (member.compare(standIn().refusedMember, Qt::CaseInsensitive) == 0)
                    vb::raise(vb::Err::InvalidPropertyValue);
                standIn().log << owner + QLatin1Char('.') + member + QStringLiteral(" = ") + shown(value);
            });
    }
};

class Asset : public LoggedObject {
public:
    explicit Asset(int n) : LoggedObject(QStringLiteral("AssetDynamic")) {
        loggedLets(QStringLiteral("device %1 asset").arg(n),
                   {"SerialNumber",     "WallJack",          "DatePurchased",    "Price",
                    "PlacePurchased",   "Applications",      "OperatingSystem",  "InternalReqNum",
                    "PurchaseOrderNum", "Firmware",          "InstallationDate", "AssetTag",
                    "CostCenter",       "WarrantyStartDate", "WarrantyDuration", "Processor",
                    "ProcessorClock",   "RAMInstalled",      "DiskType",         "DiskSize"});
    }
};

class Device : public LoggedObject {
public:
    explicit Device(int n)
        : LoggedObject(QStringLiteral("FrameworkDevice")), m_asset(std::make_shared<Asset>(n)) {
        const QString owner = QStringLiteral("device %1").arg(n);
        loggedLets(owner, {"deviceIdentifier", "BelongsTo"});
        getProperty("AssetDynamic", [this, owner] {
            standIn().log << owner + QStringLiteral(" AssetDynamic");
            return m_asset;
        });
        letProperty("UData", [owner](vb::Integer index, const QString &value) {
            if (index < 0 || index > 9)
                vb::raise(vb::Err::Subscript);
            standIn().log << owner + QStringLiteral(".UData(%1) = ").arg(index) + shown(value);
        });
    }

private:
    std::shared_ptr<Asset> m_asset;
};

class Surrogate : public Dispatch {
public:
    explicit Surrogate(int n)
        : Dispatch(QStringLiteral("cSurrogateDevice")), m_device(std::make_shared<Device>(n)) {
        getProperty("KFWDevice", [this] { return m_device; });
    }

private:
    std::shared_ptr<Device> m_device;
};

class Item : public Dispatch {
public:
    explicit Item(int n)
        : Dispatch(QStringLiteral("cScreenObject")), m_actual(std::make_shared<Surrogate>(n)) {
        getProperty("objActual", [this] { return m_actual; });
    }

private:
    std::shared_ptr<Surrogate> m_actual;
};

class SheetWindow : public Dispatch {
public:
    SheetWindow() : Dispatch(QStringLiteral("cSheetWindow")) {
        getProperty("SheetWidth", [] { return standIn().sheetWidth; });
        getProperty("SheetHeight", [] { return standIn().sheetHeight; });
        method("AddNewDeviceByRowID", [this](vb::Long rowId, float x, float y, std::optional<float>) {
            StandIn &s = standIn();
            if (++s.devicesAdded == s.endAtDevice)
                std::_Exit(3); // the design application ends in the middle
            s.log << QStringLiteral("device %1 from row %2 at %3, %4")
                         .arg(s.devicesAdded)
                         .arg(rowId)
                         .arg(x)
                         .arg(y);
            if (rowId >= 9000) // a row the device database no longer has
                return std::shared_ptr<Item>();
            m_items << std::make_shared<Item>(s.devicesAdded);
            return m_items.last();
        });
    }

private:
    QList<std::shared_ptr<Item>> m_items;
};

class Design : public Dispatch {
public:
    Design() : Dispatch(QStringLiteral("cDesignSheet")), m_window(std::make_shared<SheetWindow>()) {
        getProperty("SheetWindows", [this](vb::Long index) {
            if (index != 1)
                vb::raise(vb::Err::Subscript);
            return standIn().noWindow ? std::shared_ptr<SheetWindow>() : m_window;
        });
    }

private:
    std::shared_ptr<SheetWindow> m_window;
};

class Design3 : public Dispatch {
public:
    Design3() : Dispatch(QStringLiteral("Design3")) {
        method("OpenNewDesign", [] {
            standIn().log << QStringLiteral("OpenNewDesign");
            if (standIn().noDesign)
                return std::shared_ptr<Design>();
            static QList<std::shared_ptr<Design>> designs; // the program's open designs
            designs << std::make_shared<Design>();
            return designs.last();
        });
        // The switches and the log, for the test that drives the wizard.
        getProperty("Log", [] { return standIn().log.join('\n'); });
        letProperty("NoDesign", [](bool on) { standIn().noDesign = on; });
        letProperty("NoWindow", [](bool on) { standIn().noWindow = on; });
        letProperty("SheetWidth", [](float width) { standIn().sheetWidth = width; });
        letProperty("RefusedMember", [](const QString &member) { standIn().refusedMember = member; });
        letProperty("EndAtDevice", [](vb::Long n) { standIn().endAtDevice = n; });
        getProperty("ProcessId", [] { return qint64(QCoreApplication::applicationPid()); });
    }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    automation::Server server;
    server.registerClass(QStringLiteral("KVImportTest.Design3"), [] { return std::make_shared<Design3>(); });
    const bool startedByBus = automation::isAutomationStart(app.arguments().mid(1));
    if (!server.start(startedByBus)) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    if (startedByBus)
        server.quitWhenIdle();
    return app.exec();
}
