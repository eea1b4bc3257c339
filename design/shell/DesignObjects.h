// DesignObjects.h - what automation clients walk below Design3: a design, the
// collection of its sheet windows, a sheet window and an item on it. Each wraps one
// live object of the program and holds it weakly: once the design or window has closed,
// every member raises error 91 instead of reaching freed memory. AutomationObjects hands
// out one wrapper per live object, so a client that asks twice gets the same object.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QHash>
#include <memory>

namespace kvdesign {

class cDesignSheet;
class cSheetWindow;
class cScreenObject;
class modKVDesign;

class AutomationObjects {
public:
    explicit AutomationObjects(modKVDesign &program) : m_program(program) {}
    modKVDesign &program() const { return m_program; }

    // nullptr (Nothing) for nullptr.
    automation::DispatchPtr design(const std::shared_ptr<cDesignSheet> &design);
    automation::DispatchPtr sheetWindows(const std::shared_ptr<cDesignSheet> &design);
    automation::DispatchPtr window(const std::shared_ptr<cSheetWindow> &window);
    automation::DispatchPtr item(const std::shared_ptr<cScreenObject> &item);
    // The shared pointer of a window's item.
    static std::shared_ptr<cScreenObject> itemOf(cSheetWindow &window, cScreenObject *item);

private:
    template <class Wrapper, class Target>
    automation::DispatchPtr wrapperFor(const std::shared_ptr<Target> &target, int kind);

    modKVDesign &m_program;
    // By the wrapped object's address and kind; a wrapper whose object went is replaced.
    QHash<QPair<const void *, int>, std::weak_ptr<automation::Dispatch>> m_wrappers;
};

} // namespace kvdesign
