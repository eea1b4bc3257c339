// DesignObjects.cpp - the automation wrappers of designs, sheet windows and items.
#include "design/shell/DesignObjects.h"

#include "design/shell/AutomationServices.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/ObjectWrapper.h"
#include "design/shell/modKVDesign.h"

namespace kvdesign {

namespace {

// An item of a collection by its key (a text) or its position from 1; error 9 for neither.
template <class T> T itemByKeyOrPosition(const vb::Collection<T> &collection, const QVariant &index) {
    // The type decides, not the content: the text "2" is looked up as a key, the number 2 gives
    // the second item.
    if (index.typeId() == QMetaType::QString)
        return collection.Item(index.toString());
    return collection.Item(vb::CLng(index));
}

// Members reach the window through liveTarget, which turns the weak pointer into a shared one for
// the length of the call, so a wrapper held by a client does not keep a closed window alive. The
// members also capture the AutomationObjects by reference, so that object must outlive its
// wrappers.
class SheetWindowWrapper : public ObjectWrapper {
public:
    SheetWindowWrapper(AutomationObjects &objects, const std::shared_ptr<cSheetWindow> &window)
        : ObjectWrapper(QStringLiteral("cSheetWindow")), m_window(window) {
        getProperty(QStringLiteral("SheetWidth"), [this] { return liveTarget(m_window)->SheetWidth(); });
        getProperty(QStringLiteral("SheetHeight"), [this] { return liveTarget(m_window)->SheetHeight(); });
        // The lets serve a client that builds a sheet of a given size, as the reader of
        // older sheets does.
        letProperty(QStringLiteral("SheetWidth"),
                    [this](float width) { liveTarget(m_window)->setSheetWidth(width); });
        letProperty(QStringLiteral("SheetHeight"),
                    [this](float height) { liveTarget(m_window)->setSheetHeight(height); });
        getProperty(QStringLiteral("Title"), [this] { return liveTarget(m_window)->Title(); });
        getProperty(QStringLiteral("ID"), [this] { return liveTarget(m_window)->ID(); });
        // A size the client leaves out arrives as an empty optional and is passed on like that, so
        // the window decides what it means.
        method(QStringLiteral("AddNewDeviceByRowID"),
               [this, &objects](vb::Long row, float x, float y, std::optional<float> size) {
                   const auto window = liveTarget(m_window);
                   // Has to be a named local placed before the add: it then lasts until the new
                   // item has been wrapped, while an unnamed one would end at once.
                   const cSheetWindow::ShowAddedLater later(*window);
                   return objects.item(
                       AutomationObjects::itemOf(*window, window->AddNewDeviceByRowID(row, x, y, size)));
               });
        method(QStringLiteral("AddNewDevice"), [this, &objects](const QString &maker, const QString &part,
                                                                float x, float y, std::optional<float> size) {
            const auto window = liveTarget(m_window);
            const cSheetWindow::ShowAddedLater later(*window);
            return objects.item(
                AutomationObjects::itemOf(*window, window->AddNewDevice(maker, part, x, y, size)));
        });
        // Adding a collection is carried out by the services, so its effect depends on what
        // setServices installed, unlike the two device methods that call the window directly.
        method(QStringLiteral("AddNewCollection"),
               [this, &objects](const QString &labelTop, float x, float y) {
                   const auto window = liveTarget(m_window);
                   return objects.item(AutomationObjects::itemOf(
                       *window, objects.services().AddNewCollection(*window, labelTop, x, y)));
               });
        // A flag the client leaves out counts as false.
        method(QStringLiteral("BmpToFile"), [this, &objects](std::optional<bool> showMediaHandles) {
            return objects.services().BmpToFile(*liveTarget(m_window), showMediaHandles.value_or(false));
        });
        method(QStringLiteral("IsDeviceOnSheet"),
               [this](const QString &identifier, const QString &mac, const QString &ip) {
                   return liveTarget(m_window)->IsDeviceOnSheet(identifier, mac, ip);
               });
        method(QStringLiteral("GetDeviceOnSheet"),
               [this, &objects](const QString &identifier, const QString &mac, const QString &ip) {
                   const auto window = liveTarget(m_window);
                   return objects.item(
                       AutomationObjects::itemOf(*window, window->GetDeviceOnSheet(identifier, mac, ip)));
               });
    }
    // wrapperFor asks this before it reuses a wrapper, to tell a live window from a new one
    // created at the address of a closed one.
    bool targetGone() const override { return m_window.expired(); }

private:
    std::weak_ptr<cSheetWindow> m_window;
};

// A design's SheetWindows: Item by key or position (also as the default member's
// argument) and Count.
class SheetWindowsWrapper : public ObjectWrapper {
public:
    SheetWindowsWrapper(AutomationObjects &objects, const std::shared_ptr<cDesignSheet> &design)
        : ObjectWrapper(QStringLiteral("SheetWindows")), m_design(design) {
        getProperty(QStringLiteral("Count"),
                    [this] { return vb::Long(liveTarget(m_design)->SheetWindows.Count()); });
        // One function serves Item both as a method and as a property, so a client gets the same
        // window whichever way it makes the call.
        const auto item = [this, &objects](const QVariant &index) { return objects.window(windowAt(index)); };
        method(QStringLiteral("Item"), item);
        getProperty(QStringLiteral("Item"), item);
    }
    bool targetGone() const override { return m_design.expired(); }

    // Public because DesignSheetWrapper also uses it to resolve an index given straight to
    // SheetWindows.
    std::shared_ptr<cSheetWindow> windowAt(const QVariant &index) const {
        return itemByKeyOrPosition(liveTarget(m_design)->SheetWindows, index);
    }

private:
    std::weak_ptr<cDesignSheet> m_design;
};

// Wraps one design under the same weak hold as the window wrapper. The save members share one
// helper that restores the program state; the others mostly pass their arguments straight to the
// design.
class DesignSheetWrapper : public ObjectWrapper {
public:
    DesignSheetWrapper(AutomationObjects &objects, const std::shared_ptr<cDesignSheet> &design)
        : ObjectWrapper(QStringLiteral("cDesignSheet")), m_design(design) {
        // Without an index the client gets the collection; with one it gets a window directly, so
        // SheetWindows(2) gives the same window as SheetWindows.Item(2).
        getProperty(QStringLiteral("SheetWindows"), [this, &objects](const std::optional<QVariant> &index) {
            const auto design = liveTarget(m_design);
            if (!index)
                return objects.sheetWindows(design);
            // A short-lived wrapper used just to resolve the index. It never enters the table of
            // wrappers and is gone when the call returns.
            SheetWindowsWrapper windows(objects, design);
            return objects.window(windows.windowAt(*index));
        });
        getProperty(QStringLiteral("strFileName"), [this] { return liveTarget(m_design)->strFileName(); });
        getProperty(QStringLiteral("ID"), [this] { return liveTarget(m_design)->ID(); });
        getProperty(QStringLiteral("TopSheet"),
                    [this, &objects] { return objects.window(liveTarget(m_design)->TopSheet()); });
        method(QStringLiteral("CreateReportExport"), [this, &objects](const QString &fileName) {
            return objects.services().CreateReportExport(*liveTarget(m_design), fileName);
        });
        method(QStringLiteral("ExportTallySheet"),
               [this](const QString &fileName) { return liveTarget(m_design)->ExportTallySheet(fileName); });
        // A save leaves the program in the saving state; like the menu's Save, the caller
        // puts it back, or autosave and the mouse would stay refused.
        const auto saving = [this](const std::function<bool(cDesignSheet &)> &save) {
            // The shared pointer is kept in a local because the design is needed twice, for the
            // save and then for the state reset.
            const auto design = liveTarget(m_design);
            const bool saved = save(*design);
            // Runs whether the save answered true or false, and after the answer has been stored.
            design->context().states().ResetToBaseState();
            return saved;
        };
        // Each save method holds its own copy of the helper, since the local one ends with the
        // constructor. The inner function may take fileName by reference because the helper runs
        // it before returning.
        method(QStringLiteral("SaveDesignSheet"), [saving](const QString &fileName) {
            return saving([&](cDesignSheet &d) { return d.SaveDesignSheet(fileName); });
        });
        method(QStringLiteral("Save"), [saving] { return saving([](cDesignSheet &d) { return d.Save(); }); });
        method(QStringLiteral("SaveWithName"), [saving](const QString &newName) {
            return saving([&](cDesignSheet &d) { return d.SaveWithName(newName); });
        });
        // Closing: CloseDesignSheet asks to save first only when told to; Unload asks
        // whenever the design changed, and answers False when the user cancelled.
        method(QStringLiteral("CloseDesignSheet"),
               [this](bool prompt) { liveTarget(m_design)->CloseDesignSheet(prompt); });
        // The temporary shared pointer keeps the design alive until Unload has returned, even if
        // the program lets go of it meanwhile. Once the last reference is gone, the members of
        // this wrapper raise the error for a closed object.
        method(QStringLiteral("Unload"), [this] { return liveTarget(m_design)->Unload(); });
        method(QStringLiteral("InitWorkorder"),
               [this](vb::Integer formIndex, vb::Integer prompt, const QString &name, const QString &engineer,
                      const QString &comment) {
                   return liveTarget(m_design)->InitWorkorder(formIndex, prompt, name, engineer, comment);
               });
        getProperty(QStringLiteral("Workorder"), [this] { return liveTarget(m_design)->Workorder(); });
        getProperty(QStringLiteral("booWorkorderRunning"),
                    [this] { return liveTarget(m_design)->booWorkorderRunning(); });
        getProperty(QStringLiteral("UserFieldTitle"),
                    [this](vb::Integer index) { return liveTarget(m_design)->UserFieldTitle(index); });
        // For an indexed property the index comes first and the new value last, matching the index
        // of the getter.
        letProperty(QStringLiteral("UserFieldTitle"), [this](vb::Integer index, const QString &title) {
            liveTarget(m_design)->setUserFieldTitle(index, title);
        });
        method(QStringLiteral("Activate"), [this] { liveTarget(m_design)->Activate(); });
        method(QStringLiteral("UpdateScreenGrid"), [this] { liveTarget(m_design)->UpdateScreenGrid(); });
    }
    bool targetGone() const override { return m_design.expired(); }

private:
    std::weak_ptr<cDesignSheet> m_design;
};

// The open designs in the order they were opened: Item by key (the design's ID) or
// position, also as the default member's argument, and Count.
class DesignSheetsWrapper : public ObjectWrapper {
public:
    // The context is held by plain reference, not weakly, so it must outlive the wrapper. Designs
    // are looked up at each call, so Count and positions follow designs being opened and closed.
    DesignSheetsWrapper(AutomationObjects &objects, SheetContext &sheets)
        : ObjectWrapper(QStringLiteral("DesignSheets")) {
        getProperty(QStringLiteral("Count"), [&sheets] { return vb::Long(sheets.DesignSheets.Count()); });
        const auto item = [&objects, &sheets](const QVariant &index) {
            return objects.design(itemByKeyOrPosition(sheets.DesignSheets, index));
        };
        method(QStringLiteral("Item"), item);
        getProperty(QStringLiteral("Item"), item);
    }
    // The collection belongs to the program and is not closed like a design, so its wrapper is
    // never replaced as stale.
    bool targetGone() const override { return false; }
};

// The defaults of the members other parts carry out.
AutomationServices &defaultServices() {
    // Created at the first use and shared by every AutomationObjects. Being static, it stays valid
    // for as long as a pointer to it may be held.
    static AutomationServices services;
    return services;
}

} // namespace

// The pointer starts at the defaults and is never null afterwards, which services() relies on when
// it dereferences it without a test.
AutomationObjects::AutomationObjects(modKVDesign &program)
    : m_program(program), m_services(&defaultServices()) {}

// Null returns to the defaults. The caller keeps ownership, and has to set another object or null
// before destroying the one it set.
void AutomationObjects::setServices(AutomationServices *services) {
    m_services = services ? services : &defaultServices();
}

automation::DispatchPtr AutomationObjects::designSheets() {
    return wrapperFor(&m_program.sheets, Kind::DesignSheets,
                      [&] { return std::make_shared<DesignSheetsWrapper>(*this, m_program.sheets); });
}

// Looks for a wrapper in the table and calls make only when none can be reused. The table holds
// weak pointers, so clients own the wrappers and one that nobody holds disappears by itself. A
// null target gives null without touching the table.
automation::DispatchPtr AutomationObjects::wrapperFor(const void *target, Kind kind,
                                                      const std::function<automation::DispatchPtr()> &make,
                                                      int part) {
    if (!target)
        return nullptr;
    // The address alone is not enough: a design at address A has one wrapper as Design and another
    // as SheetWindows, both with part 0. The part separates several wrappers of one kind on the
    // same object.
    const Key key{target, kind, part};
    // An absent key yields an empty weak pointer, so lock gives null as it does for a dead
    // wrapper. A live one may still belong to a closed object whose address has been used again,
    // hence the targetGone test. The cast requires every make function to return an ObjectWrapper.
    if (const automation::DispatchPtr held = m_wrappers.value(key).lock())
        if (!static_cast<ObjectWrapper &>(*held).targetGone())
            return held;
    automation::DispatchPtr wrapper = make();
    // Cleaning waits until the table has grown to the limit, so its cost is spread over many
    // calls. If 24 of 64 entries are still alive, the next limit is 2 * 24 + 64 = 112.
    if (m_wrappers.size() >= m_pruneAt) { // forget the wrappers no client holds any more
        m_wrappers.removeIf([](const auto &entry) { return entry.value().expired(); });
        m_pruneAt = 2 * m_wrappers.size() + 64;
    }
    // Replaces a stale entry under the same key; clients that hold the old wrapper keep it and go
    // on getting its error.
    m_wrappers.insert(key, wrapper);
    return wrapper;
}

// A null design gives a null address and so null back. The make function may capture by reference
// because wrapperFor runs it at once or not at all.
automation::DispatchPtr AutomationObjects::design(const std::shared_ptr<cDesignSheet> &design) {
    return wrapperFor(design.get(), Kind::Design,
                      [&] { return std::make_shared<DesignSheetWrapper>(*this, design); });
}

automation::DispatchPtr AutomationObjects::sheetWindows(const std::shared_ptr<cDesignSheet> &design) {
    return wrapperFor(design.get(), Kind::SheetWindows,
                      [&] { return std::make_shared<SheetWindowsWrapper>(*this, design); });
}

automation::DispatchPtr AutomationObjects::window(const std::shared_ptr<cSheetWindow> &window) {
    return wrapperFor(window.get(), Kind::Window,
                      [&] { return std::make_shared<SheetWindowWrapper>(*this, window); });
}

} // namespace kvdesign
