// DesignObjects.cpp - the automation wrappers of designs, sheet windows and items.
#include "design/shell/DesignObjects.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/ObjectWrapper.h"
#include "design/shell/modKVDesign.h"

namespace kvdesign {

namespace {

class SheetWindowWrapper : public ObjectWrapper {
public:
    SheetWindowWrapper(AutomationObjects &objects, const std::shared_ptr<cSheetWindow> &window)
        : ObjectWrapper(QStringLiteral("cSheetWindow")), m_window(window) {
        getProperty(QStringLiteral("SheetWidth"), [this] { return liveTarget(m_window)->SheetWidth(); });
        getProperty(QStringLiteral("SheetHeight"), [this] { return liveTarget(m_window)->SheetHeight(); });
        getProperty(QStringLiteral("Title"), [this] { return liveTarget(m_window)->Title(); });
        method(QStringLiteral("AddNewDeviceByRowID"),
               [this, &objects](vb::Long row, float x, float y, std::optional<float> size) {
                   const auto window = liveTarget(m_window);
                   return objects.item(
                       AutomationObjects::itemOf(*window, window->AddNewDeviceByRowID(row, x, y, size)));
               });
        method(QStringLiteral("AddNewDevice"), [this, &objects](const QString &maker, const QString &part,
                                                                float x, float y, std::optional<float> size) {
            const auto window = liveTarget(m_window);
            return objects.item(
                AutomationObjects::itemOf(*window, window->AddNewDevice(maker, part, x, y, size)));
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
        const auto item = [this, &objects](const QVariant &index) { return objects.window(windowAt(index)); };
        method(QStringLiteral("Item"), item);
        getProperty(QStringLiteral("Item"), item);
    }
    bool targetGone() const override { return m_design.expired(); }

    std::shared_ptr<cSheetWindow> windowAt(const QVariant &index) const {
        const auto design = liveTarget(m_design);
        if (index.typeId() == QMetaType::QString)
            return design->SheetWindows.Item(index.toString());
        return design->SheetWindows.Item(vb::CLng(index));
    }

private:
    std::weak_ptr<cDesignSheet> m_design;
};

class DesignSheetWrapper : public ObjectWrapper {
public:
    DesignSheetWrapper(AutomationObjects &objects, const std::shared_ptr<cDesignSheet> &design)
        : ObjectWrapper(QStringLiteral("cDesignSheet")), m_design(design) {
        getProperty(QStringLiteral("SheetWindows"), [this, &objects](const std::optional<QVariant> &index) {
            const auto design = liveTarget(m_design);
            if (!index)
                return objects.sheetWindows(design);
            SheetWindowsWrapper windows(objects, design);
            return objects.window(windows.windowAt(*index));
        });
        getProperty(QStringLiteral("strFileName"), [this] { return liveTarget(m_design)->strFileName(); });
        getProperty(QStringLiteral("ID"), [this] { return liveTarget(m_design)->ID(); });
        method(QStringLiteral("SaveDesignSheet"), [this](const QString &fileName) {
            const auto design = liveTarget(m_design);
            const bool saved = design->SaveDesignSheet(fileName);
            // A save leaves the program in the saving state; like the menu's Save, the
            // caller puts it back, or autosave and the mouse would stay refused.
            design->context().states().ResetToBaseState();
            return saved;
        });
    }
    bool targetGone() const override { return m_design.expired(); }

private:
    std::weak_ptr<cDesignSheet> m_design;
};

} // namespace

automation::DispatchPtr AutomationObjects::wrapperFor(const void *target, Kind kind,
                                                      const std::function<automation::DispatchPtr()> &make,
                                                      int part) {
    if (!target)
        return nullptr;
    const Key key{target, kind, part};
    if (const automation::DispatchPtr held = m_wrappers.value(key).lock())
        if (!static_cast<ObjectWrapper &>(*held).targetGone())
            return held;
    automation::DispatchPtr wrapper = make();
    if (m_wrappers.size() >= m_pruneAt) { // forget the wrappers no client holds any more
        m_wrappers.removeIf([](const auto &entry) { return entry.value().expired(); });
        m_pruneAt = 2 * m_wrappers.size() + 64;
    }
    m_wrappers.insert(key, wrapper);
    return wrapper;
}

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
