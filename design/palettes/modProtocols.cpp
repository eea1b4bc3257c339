/*
 * Looks up protocols through the current design sheet's factory and binds them to one device or to
 * a temporary collection of devices. Each call finds the sheet again, so nothing is cached when
 * the current sheet changes; the only state kept between calls is the dropped network, which
 * KeepDroppedNetwork must fill before a binding with fromDrop. Both binding methods run the same
 * course: find the protocol, bind, read its status, report the code. Errors on that way end in
 * reportBindError and False, whereas ProtocolName and PortBinding let theirs reach the caller.
 */
#include "design/palettes/modProtocols.h"

#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

constexpr int protocolErrDevice = 3803;    // binding to a device, or an unknown protocol
constexpr int protocolErrSelection = 3805; // binding to the devices of a set of items

// Deletes the temporary collection record of a binding on every way out.
struct TemporaryCollection {
    // Empty once the record has been deleted in the normal course, which tells the destructor to
    // do nothing.
    kvf::CollectionRecordPtr record;
    ~TemporaryCollection() {
        if (!record)
            return;
        // The destructor may run while another error is unwinding, and an exception leaving it
        // would end the program, so a failed deletion is only logged.
        try {
            record->Delete();
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("temporary collection not deleted: ") + e.description());
        }
    }
};

} // namespace

modProtocols::modProtocols(ProtocolServices services) : m_services(std::move(services)) {}

// A VbError during the lookup is logged and gives nullptr, the same answer as no sheet. The
// pointer does not keep the sheet alive: use it at once and do not store it.
kvf::FrameworkProtocolFactory *modProtocols::ProtocolFactoryObj() const {
    try {
        const std::shared_ptr<kvf::FrameworkDesignSheet> sheet =
            m_services.currentSheet ? m_services.currentSheet() : nullptr;
        if (!sheet) {
            kv::LogTrace(QStringLiteral("protocolFactoryObj : can't get a dsheet"));
            return nullptr;
        }
        return &sheet->GetProtocolFactory();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Get ProtocolFactoryObj() : error getting pFactory : ") +
                       e.description());
        return nullptr;
    }
}

// For callers that cannot go on without a factory: turns nullptr into an error they can pass on or
// report.
kvf::FrameworkProtocolFactory &modProtocols::factory() const {
    kvf::FrameworkProtocolFactory *found = ProtocolFactoryObj();
    if (!found)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("There is no current design sheet with protocols."));
    return *found;
}

int modProtocols::TopLevelProtocolEnts() const {
    kvf::FrameworkProtocolFactory *found = ProtocolFactoryObj();
    if (!found) {
        kv::LogTrace(QStringLiteral("TopLevelProtocolEnts() : setting to zero for now"));
        return 0;
    }
    return found->TopLevelCount();
}

QString modProtocols::ProtocolName(int id, bool booShort) const {
    const kvf::ProtocolPtr protocol = factory().Protocol(id);
    if (!protocol)
        return {};
    return booShort ? protocol->ShortName() : protocol->Name();
}

// The error carries its text here because it goes to the caller; the binding methods throw the
// bare number and leave the text to reportBindError.
kvf::BindingPtr modProtocols::PortBinding(const kvf::PortPtr &port, int id) const {
    const kvf::ProtocolPtr protocol = factory().Protocol(id);
    if (!protocol)
        throw vb::VbError(protocolErrDevice, kv::LoadResText(protocolErrDevice));
    return protocol->PortBinding(port);
}

// Reads into a local first, so an error while reading leaves the member untouched.
void modProtocols::KeepDroppedNetwork(const QMimeData *data) {
    xferNet network;
    if (data)
        network.AssignFromDataObject(*data);
    m_droppedNetwork = network;
}

// Call only from inside a catch block: the bare throw raises the current exception again to sort
// it by type, and without one the program would terminate. Exceptions not derived from
// std::exception or VbError pass through.
void modProtocols::reportBindError(int contextText) {
    QString text;
    try {
        throw;
    } catch (const vb::VbError &e) {
        // Numbers 3803 to 3816 are also the numbers of their own texts. Error 3805 shows text 3805
        // as it stands; error 91 from factory() falls outside and is shown as text 3707, filled
        // with the context text and the error's description.
        text = e.number() >= 3803 && e.number() <= 3816
                   ? kv::LoadResText(e.number())
                   : kv::GetResString(3707, {kv::LoadResText(contextText), e.description()});
    } catch (const std::exception &e) {
        text = kv::GetResString(3707, {kv::LoadResText(contextText), QString::fromLocal8Bit(e.what())});
    }
    if (m_services.messageBox)
        m_services.messageBox(text);
}

bool modProtocols::BindProtocolToDevice(const std::shared_ptr<kvf::FrameworkRecord> &device,
                                        vb::Integer selectionId, bool fromDrop) {
    try {
        // With fromDrop the selectionId is ignored; both the protocol and its address range come
        // from the kept network.
        const int id = fromDrop ? m_droppedNetwork.xferNetProtID() : selectionId;
        const kvf::ProtocolPtr protocol = factory().Protocol(id);
        if (!protocol)
            throw vb::VbError(protocolErrDevice);
        if (fromDrop)
            protocol->BindDeviceRange(device, m_droppedNetwork.xfNetLoBound(),
                                      m_droppedNetwork.xfNetHiBound(),
                                      m_droppedNetwork.xfNetAddrConstraint());
        else
            protocol->BindDevice(device);
        // The outcome is read back from the protocol, so this must directly follow the binding,
        // before anything else binds with it.
        const qint32 code = protocol->Status();
        ReportBindingResult(code, *protocol, true);
        return code >= 0;
    } catch (...) {
        reportBindError(protocolErrDevice);
        return false;
    }
}

bool modProtocols::BindProtocolToSelection(const QList<cScreenObject *> &items, vb::Integer selectionId,
                                           bool fromDrop) {
    try {
        const std::shared_ptr<kvf::FrameworkDesignSheet> sheet =
            m_services.currentSheet ? m_services.currentSheet() : nullptr;
        if (!sheet)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("There is no current design sheet."));
        // Held by a guard from the moment it is created, so an unknown protocol or a failed
        // binding further down still removes the record.
        TemporaryCollection temporary{sheet->CollectionSet().Create()};
        for (cScreenObject *item : items) {
            const auto kind = item ? item->intType() : 0;
            // Null items, other kinds and items without an actual object are left out without a
            // message, so the collection may hold fewer entries than items, or none.
            if ((kind == sotDevice || kind == sotAggie) && item->objActual())
                temporary.record->AddDevice(item->objActual()->frameworkRecord());
        }
        const int id = fromDrop ? m_droppedNetwork.xferNetProtID() : selectionId;
        const kvf::ProtocolPtr protocol = factory().Protocol(id);
        // The number picks the message: an unknown dropped protocol gets the device text, an
        // unknown palette selection the selection text.
        if (!protocol)
            throw vb::VbError(fromDrop ? protocolErrDevice : protocolErrSelection);
        if (fromDrop)
            protocol->BindCollectionRange(temporary.record, m_droppedNetwork.xfNetLoBound(),
                                          m_droppedNetwork.xfNetHiBound(),
                                          m_droppedNetwork.xfNetAddrConstraint());
        else
            protocol->BindCollection(temporary.record);
        const qint32 code = protocol->Status();
        ReportBindingResult(code, *protocol, false);
        // Deleted here, not by the guard, so that a failure is reported to the user and gives
        // False. The reset then keeps the guard from deleting a second time.
        temporary.record->Delete();
        temporary.record.reset();
        // Runs whatever the result code was, and for items that were not added to the collection
        // too.
        if (m_services.refreshLabels)
            for (cScreenObject *item : items)
                if (item)
                    m_services.refreshLabels(*item);
        return code >= 0;
    } catch (...) {
        reportBindError(protocolErrSelection);
        return false;
    }
}

// For a collection, four of the known codes are silent; only an ignored range and an unknown code
// reach the status line. The return value is True for every code, so success has to be judged from
// the code itself, as both binding methods do.
bool modProtocols::ReportBindingResult(qint32 code, const kvf::FrameworkProtocol &protocol,
                                       bool deviceTarget) {
    const auto status = [this](const QString &text) {
        if (m_services.showStatus)
            m_services.showStatus(text);
    };
    const auto box = [this](const QString &text) {
        if (m_services.messageBox)
            m_services.messageBox(text);
    };
    switch (code) {
    case kvf::bindOk:
        if (deviceTarget)
            status(kv::GetResString(3818, {protocol.Name()}));
        break;
    case kvf::bindReplaced:
        if (deviceTarget)
            status(kv::GetResString(3807, {protocol.Name()}));
        break;
    case kvf::bindRangeIgnored:
        status(kv::LoadResText(3810));
        break;
    case kvf::bindNotBindable:
        if (deviceTarget) {
            // The box comes first and names the protocol; the status line gets its general text
            // after it.
            box(kv::GetResString(3811, {protocol.Name()}));
            status(kv::LoadResText(3809));
        }
        break;
    case kvf::bindBadAddress:
        if (deviceTarget) {
            box(kv::GetResString(3808, {protocol.Name()}));
            status(kv::LoadResText(3809));
        }
        break;
    default:
        // An unknown code is shown as its number, for devices and collections alike.
        status(kv::GetResString(3806, {QString::number(code)}));
        break;
    }
    return true;
}

} // namespace kvdesign
