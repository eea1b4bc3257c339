// FrameworkObjects.cpp - the automation wrappers of the program's framework: the
// framework object itself (Design3.FrameWork), the protocol factory of its current sheet
// (Design3.ProtocolFactory) and the protocols it lists. A factory or protocol of a sheet
// that has closed raises error 91.
#include "design/shell/DesignObjects.h"
#include "design/shell/ObjectWrapper.h"
#include "design/shell/modKVDesign.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/FrameworkProtocols.h"

namespace kvdesign {

namespace {

// The sheet while it is open; error 91 once it has closed.
kvf::FrameworkDesignSheet &openSheet(const std::weak_ptr<kvf::FrameworkDesignSheet> &sheet) {
    // This shared pointer is dropped on return, so the reference stays good only while another
    // owner keeps the sheet. The callers use it within a single call and store nothing.
    const std::shared_ptr<kvf::FrameworkDesignSheet> live = liveTarget(sheet);
    if (!live->isOpen())
        vb::raise(vb::Err::ObjectNotSet);
    return *live;
}

// Puts the same question as openSheet but answers instead of raising, for the targetGone
// overrides. A sheet that still exists but has closed counts as gone.
bool sheetGone(const std::weak_ptr<kvf::FrameworkDesignSheet> &sheet) {
    const std::shared_ptr<kvf::FrameworkDesignSheet> live = sheet.lock();
    return !live || !live->isOpen();
}

// Holds sheet and protocol weakly, so a client that keeps this wrapper keeps neither of them
// alive. Each property goes through live() and so checks both at every read.
class ProtocolWrapper : public ObjectWrapper {
public:
    ProtocolWrapper(const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet, const kvf::ProtocolPtr &protocol)
        : ObjectWrapper(QStringLiteral("FrameworkProtocol")), m_sheet(sheet), m_protocol(protocol) {
        getProperty(QStringLiteral("GetID"), [this] { return vb::Long(live().GetID()); });
        getProperty(QStringLiteral("Name"), [this] { return live().Name(); });
        getProperty(QStringLiteral("ShortName"), [this] { return live().ShortName(); });
        getProperty(QStringLiteral("Status"), [this] { return vb::Long(live().Status()); });
    }
    bool targetGone() const override { return sheetGone(m_sheet) || m_protocol.expired(); }

private:
    // The sheet is checked first: a protocol object that outlives its closed sheet in someone
    // else's hands still raises instead of answering.
    kvf::FrameworkProtocol &live() const {
        openSheet(m_sheet);
        return *liveTarget(m_protocol);
    }
    std::weak_ptr<kvf::FrameworkDesignSheet> m_sheet;
    std::weak_ptr<kvf::FrameworkProtocol> m_protocol;
};

// The protocols of a sheet: their count, one by id, and a walk through them.
class ProtocolFactoryWrapper : public ObjectWrapper {
public:
    ProtocolFactoryWrapper(AutomationObjects &objects,
                           const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet)
        : ObjectWrapper(QStringLiteral("FrameworkProtocolFactory")), m_sheet(sheet) {
        getProperty(QStringLiteral("TopLevelCount"), [this] { return vb::Long(factory().TopLevelCount()); });
        // liveTarget supplies the shared pointer the new wrapper needs, while factory() makes the
        // test that the sheet is still open. An id for which the factory returns null gives the
        // client a null object, not an error.
        method(QStringLiteral("Protocol"), [this, &objects](vb::Long id) {
            return objects.protocol(liveTarget(m_sheet), factory().Protocol(id));
        });
        // The wrapper keeps no place in the walk. NextEntity takes no argument and goes on from
        // wherever the sheet's factory stands, and a null protocol comes out as a null object.
        method(QStringLiteral("FirstEntity"),
               [this, &objects] { return objects.protocol(liveTarget(m_sheet), factory().FirstEntity()); });
        method(QStringLiteral("NextEntity"),
               [this, &objects] { return objects.protocol(liveTarget(m_sheet), factory().NextEntity()); });
    }
    bool targetGone() const override { return sheetGone(m_sheet); }

private:
    // Fetched anew for each call and never kept, so a closed sheet raises before its factory is
    // touched.
    kvf::FrameworkProtocolFactory &factory() const { return openSheet(m_sheet).GetProtocolFactory(); }
    std::weak_ptr<kvf::FrameworkDesignSheet> m_sheet;
};

// The framework object: the autosave files an earlier session left, one by one.
class FrameworkWrapper : public ObjectWrapper {
public:
    // The framework is captured by plain reference, so it has to outlive this wrapper. That is
    // also why targetGone can answer with a constant.
    explicit FrameworkWrapper(kvf::KVFramework &framework) : ObjectWrapper(QStringLiteral("KVFramework")) {
        method(QStringLiteral("RecoverFirst"), [&framework] { return framework.RecoverFirst(); });
        method(QStringLiteral("RecoverNext"), [&framework] { return framework.RecoverNext(); });
    }
    bool targetGone() const override { return false; }
};

} // namespace

automation::DispatchPtr AutomationObjects::framework() {
    return wrapperFor(&m_program.framework, Kind::Framework,
                      [&] { return std::make_shared<FrameworkWrapper>(m_program.framework); });
}

automation::DispatchPtr
AutomationObjects::protocolFactory(const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet) {
    // Asking for the factory of a missing or closed sheet yields a null object. Error 91 comes
    // only from a factory obtained while the sheet was open.
    if (!sheet || !sheet->isOpen())
        return nullptr;
    return wrapperFor(sheet.get(), Kind::ProtocolFactory,
                      [&] { return std::make_shared<ProtocolFactoryWrapper>(*this, sheet); });
}

automation::DispatchPtr AutomationObjects::protocol(const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet,
                                                    const std::shared_ptr<kvf::FrameworkProtocol> &protocol) {
    // Covers whatever null the factory's lookups return. The sheet is not tested here because the
    // callers above pass the result of liveTarget.
    if (!protocol)
        return nullptr;
    return wrapperFor(protocol.get(), Kind::Protocol,
                      [&] { return std::make_shared<ProtocolWrapper>(sheet, protocol); });
}

} // namespace kvdesign
