// DesignObjects.h - what automation clients walk below Design3: a design, the
// collection of its sheet windows, a sheet window, an item on it, the item's
// kind-specific object (objActual), its framework device and the device's field groups.
// Each wraps one live object of the program and holds it weakly: once the design or
// window has closed, every member raises error 91 instead of reaching freed memory.
// AutomationObjects hands out one wrapper per live object, so a client that asks twice
// gets the same object.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QHash>
#include <functional>
#include <memory>

namespace kvf {
class FrameworkDesignSheet;
class FrameworkDevice;
class FrameworkProtocol;
} // namespace kvf

namespace kvdesign {

class cDesignSheet;
class cSheetWindow;
class cScreenObject;
class AutomationServices;
class ItemActual;
class modKVDesign;

class AutomationObjects {
public:
    explicit AutomationObjects(modKVDesign &program);
    modKVDesign &program() const { return m_program; }
    // The members other parts of the program carry out (the defaults until one is set;
    // not owned).
    AutomationServices &services() const { return *m_services; }
    void setServices(AutomationServices *services);

    // nullptr (Nothing) for nullptr.
    automation::DispatchPtr design(const std::shared_ptr<cDesignSheet> &design);
    // The open designs (Design3.DesignSheets).
    automation::DispatchPtr designSheets();
    automation::DispatchPtr sheetWindows(const std::shared_ptr<cDesignSheet> &design);
    automation::DispatchPtr window(const std::shared_ptr<cSheetWindow> &window);
    automation::DispatchPtr item(const std::shared_ptr<cScreenObject> &item);
    automation::DispatchPtr actual(const std::shared_ptr<ItemActual> &actual);
    // A framework device and one of its field groups (0 AssetStatic, 1 AssetDynamic,
    // 2 SysMgmt, 3 SheetData, 4 UData), alive while owner, the object that reached the
    // device, lives: a closed design's devices are never reached through its store.
    automation::DispatchPtr device(const std::shared_ptr<ItemActual> &owner,
                                   const std::shared_ptr<kvf::FrameworkDevice> &device);
    automation::DispatchPtr fieldGroup(const std::shared_ptr<ItemActual> &owner,
                                       const std::shared_ptr<kvf::FrameworkDevice> &device, int group);
    // The framework object, the protocol factory of a sheet (Nothing for a closed one)
    // and one of its protocols.
    automation::DispatchPtr framework();
    automation::DispatchPtr protocolFactory(const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet);
    automation::DispatchPtr protocol(const std::shared_ptr<kvf::FrameworkDesignSheet> &sheet,
                                     const std::shared_ptr<kvf::FrameworkProtocol> &protocol);
    // The shared pointer of a window's item.
    static std::shared_ptr<cScreenObject> itemOf(cSheetWindow &window, cScreenObject *item);

private:
    enum class Kind {
        Design,
        DesignSheets,
        SheetWindows,
        Window,
        Item,
        Actual,
        Device,
        FieldGroup,
        Framework,
        ProtocolFactory,
        Protocol
    };
    automation::DispatchPtr wrapperFor(const void *target, Kind kind,
                                       const std::function<automation::DispatchPtr()> &make, int part = 0);

    modKVDesign &m_program;
    AutomationServices *m_services;
    // By the wrapped object's address, kind and part; a wrapper whose object went is replaced.
    struct Key {
        const void *target;
        Kind kind;
        int part;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &k, size_t seed = 0) {
            return qHashMulti(seed, k.target, int(k.kind), k.part);
        }
    };
    QHash<Key, std::weak_ptr<automation::Dispatch>> m_wrappers;
    qsizetype m_pruneAt = 64;
};

} // namespace kvdesign
