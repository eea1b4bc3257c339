// ItemObjects.cpp - the automation wrappers of a sheet item and what it leads to: its
// kind-specific object (objActual) with the device properties of the surrogates, the
// framework device behind it (KFWDevice) with its members by name, and the device's
// field groups (AssetDynamic, ..., UData). A client such as the import wizard walks
// item.objActual.KFWDevice and writes a device's data through it.
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/DesignObjects.h"
#include "design/shell/ObjectWrapper.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

namespace {

using automation::kindLet;

// A data member's get (or a call that reads it) takes no arguments.
void noArguments(int kind, const QVariantList &args) {
    if (args.size() != (kind == kindLet ? 1 : 0))
        vb::raise(vb::Err::WrongArgumentCount);
}

// A device property of an item's kind-specific object, read or written by name.
QVariant actualMember(ItemActual &actual, const QString &name, int kind, const QVariantList &args) {
    noArguments(kind, args);
    if (kind == kindLet) {
        actual.SetMember(name, args.last());
        return {};
    }
    return actual.Member(name);
}

// The field groups by the index AutomationObjects::fieldGroup takes.
kvf::DeviceFieldGroup groupOf(const kvf::FrameworkDevice &device, int group) {
    switch (group) {
    case 0:
        return device.AssetStatic();
    case 1:
        return device.AssetDynamic();
    case 2:
        return device.SysMgmt();
    case 3:
        return device.SheetData();
    default:
        return device.UData();
    }
}

const char *const kGroupNames[] = {"AssetStatic", "AssetDynamic", "SysMgmt", "SheetData", "UData"};

// A device reached through an item: alive while the item's kind-specific object is.
class DeviceReference {
public:
    DeviceReference(const std::shared_ptr<ItemActual> &owner,
                    const std::shared_ptr<kvf::FrameworkDevice> &device)
        : m_owner(owner), m_device(device) {}
    bool gone() const { return m_owner.expired() || m_device.expired(); }
    std::shared_ptr<kvf::FrameworkDevice> live() const {
        liveTarget(m_owner);
        return liveTarget(m_device);
    }
    std::shared_ptr<ItemActual> owner() const { return m_owner.lock(); }
    // A write shows at once in the labels of the item that shows the device, as an edit
    // on the sheet does.
    void written() const {
        const std::shared_ptr<ItemActual> actual = m_owner.lock();
        cScreenObject *item = actual ? actual->objScreenObject : nullptr;
        if (LabelServices *labels = item ? item->context().labels : nullptr)
            labels->RefreshLabels(*item);
    }

private:
    std::weak_ptr<ItemActual> m_owner;
    std::weak_ptr<kvf::FrameworkDevice> m_device;
};

// A field group: its members by name; UData's are "0" to "9".
class FieldGroupWrapper : public ObjectWrapper {
public:
    FieldGroupWrapper(const DeviceReference &device, int group)
        : ObjectWrapper(QLatin1String(kGroupNames[group])), m_device(device), m_group(group) {
        otherMembers([this](const QString &name, int kind, const QVariantList &args) {
            noArguments(kind, args);
            kvf::DeviceFieldGroup fields = groupOf(*m_device.live(), m_group);
            if (kind == kindLet) {
                const bool userFields = m_group == 4; // texts, nothing to convert
                fields.setValue(name, userFields
                                          ? args.last()
                                          : storedLetValue(PropertyGroup(m_group + 1), name, args.last()));
                m_device.written();
                return QVariant();
            }
            return fields.value(name);
        });
    }
    bool targetGone() const override { return m_device.gone(); }

private:
    DeviceReference m_device;
    int m_group;
};

// A framework device: Member(name), the field groups as objects, UData(i), and every
// member of the device by its own name (deviceIdentifier, BelongsTo, ...).
class FrameworkDeviceWrapper : public ObjectWrapper {
public:
    FrameworkDeviceWrapper(AutomationObjects &objects, const DeviceReference &device)
        : ObjectWrapper(QStringLiteral("FrameworkDevice")), m_device(device) {
        getProperty(QStringLiteral("Member"),
                    [this](const QString &name) { return m_device.live()->Member(name); });
        letProperty(QStringLiteral("Member"), [this](const QString &name, const QVariant &value) {
            m_device.live()->SetMember(name, storedLetValue(std::nullopt, name, value));
            m_device.written();
        });
        for (int group = 0; group < 4; ++group)
            getProperty(QLatin1String(kGroupNames[group]), [this, &objects, group] {
                return objects.fieldGroup(m_device.owner(), m_device.live(), group);
            });
        // UData(i) is one user field; UData alone the group of all ten.
        getProperty(QStringLiteral("UData"), [this, &objects](std::optional<vb::Integer> index) -> QVariant {
            const auto device = m_device.live();
            if (!index)
                return QVariant::fromValue(objects.fieldGroup(m_device.owner(), device, 4));
            return device->UData().value(*index);
        });
        letProperty(QStringLiteral("UData"), [this](vb::Integer index, const QVariant &value) {
            m_device.live()->UData().setValue(index, value);
            m_device.written();
        });
        otherMembers([this](const QString &name, int kind, const QVariantList &args) {
            noArguments(kind, args);
            const auto device = m_device.live();
            if (kind == kindLet) {
                device->SetMember(name, storedLetValue(std::nullopt, name, args.last()));
                m_device.written();
                return QVariant();
            }
            return device->Member(name);
        });
    }
    bool targetGone() const override { return m_device.gone(); }

private:
    DeviceReference m_device;
};

// An item's kind-specific object: KFWDevice (a device's framework device; a combined
// device's is its aggregate, which clients reach through PrimaryDevice), UData(i) and the
// device properties of the surrogates by name.
class ItemActualWrapper : public ObjectWrapper {
public:
    ItemActualWrapper(AutomationObjects &objects, const std::shared_ptr<ItemActual> &actual)
        : ObjectWrapper(actual->className()), m_actual(actual) {
        getProperty(QStringLiteral("ID"), [this] { return liveTarget(m_actual)->ID; });
        getProperty(QStringLiteral("KFWDevice"), [this, &objects] {
            const auto actual = liveTarget(m_actual);
            auto *device = dynamic_cast<cSurrogateDevice *>(actual.get());
            if (!device)
                raiseLacks(QStringLiteral("KFWDevice"));
            return objects.device(actual, device->KFWDevice());
        });
        getProperty(QStringLiteral("PrimaryDevice"), [this, &objects] {
            const auto actual = liveTarget(m_actual);
            auto *aggregate = dynamic_cast<cSurrogateAggie *>(actual.get());
            if (!aggregate)
                raiseLacks(QStringLiteral("PrimaryDevice"));
            return objects.device(actual, aggregate->PrimaryDevice());
        });
        getProperty(QStringLiteral("UData"), [this](vb::Integer index) {
            const auto actual = liveTarget(m_actual);
            if (auto *device = dynamic_cast<cSurrogateDevice *>(actual.get()))
                return device->UData(index);
            if (auto *aggregate = dynamic_cast<cSurrogateAggie *>(actual.get()))
                return aggregate->UData(index);
            raiseLacks(QStringLiteral("UData"));
        });
        letProperty(QStringLiteral("UData"), [this](vb::Integer index, const QString &value) {
            const auto actual = liveTarget(m_actual);
            if (auto *device = dynamic_cast<cSurrogateDevice *>(actual.get()))
                return device->setUData(index, value);
            if (auto *aggregate = dynamic_cast<cSurrogateAggie *>(actual.get()))
                return aggregate->setUData(index, value);
            raiseLacks(QStringLiteral("UData"));
        });
        otherMembers([this](const QString &name, int kind, const QVariantList &args) {
            return actualMember(*liveTarget(m_actual), name, kind, args);
        });
    }
    bool targetGone() const override { return m_actual.expired(); }

private:
    [[noreturn]] void raiseLacks(const QString &member) const {
        vb::raise(
            vb::Err::NoSuchMember,
            QStringLiteral("Object doesn't support this property or method: %1.%2").arg(className(), member));
    }
    std::weak_ptr<ItemActual> m_actual;
};

// A sheet item: its key and kind, its kind-specific object, and its place in twips of
// the drawing area at the window's zoom.
class ScreenObjectWrapper : public ObjectWrapper {
public:
    ScreenObjectWrapper(AutomationObjects &objects, const std::shared_ptr<cScreenObject> &item)
        : ObjectWrapper(QStringLiteral("cScreenObject")), m_item(item) {
        getProperty(QStringLiteral("ID"), [this] { return liveTarget(m_item)->ID; });
        getProperty(QStringLiteral("intType"), [this] { return vb::Integer(liveTarget(m_item)->intType()); });
        getProperty(QStringLiteral("objActual"), [this, &objects] {
            const auto item = liveTarget(m_item);
            return item->objActual() ? objects.actual(item->objActualPtr()) : nullptr; // objActual() logs
        });
        using Read = vb::Single (cScreenObject::*)() const;
        const std::pair<const char *, Read> geometry[] = {
            {"Left", &cScreenObject::Left},
            {"Top", &cScreenObject::Top},
            {"Width", &cScreenObject::Width},
            {"Height", &cScreenObject::Height},
            {"CenterX", &cScreenObject::CenterX},
            {"CenterY", &cScreenObject::CenterY},
            {"LowExtentX", &cScreenObject::LowExtentX},
            {"LowExtentY", &cScreenObject::LowExtentY},
            {"HighExtentX", &cScreenObject::HighExtentX},
            {"HighExtentY", &cScreenObject::HighExtentY},
        };
        // Copied into the lambda: clang 14 captures no structured binding.
        for (const auto &[name, read] : geometry)
            getProperty(QLatin1String(name),
                        [this, read = read] { return (liveTarget(m_item).get()->*read)(); });
        method(QStringLiteral("Center"), [this](float x, float y) { liveTarget(m_item)->Center(x, y); });
        // The device properties of its kind-specific object, so that a client that only
        // writes them needs no round trip for objActual.
        otherMembers([this](const QString &name, int kind, const QVariantList &args) {
            const std::shared_ptr<ItemActual> actual = liveTarget(m_item)->objActualPtr();
            if (!actual)
                vb::raise(vb::Err::NoSuchMember,
                          QStringLiteral("cScreenObject has no member <%1>.").arg(name));
            return actualMember(*actual, name, kind, args);
        });
    }
    bool targetGone() const override { return m_item.expired(); }

private:
    std::weak_ptr<cScreenObject> m_item;
};

} // namespace

automation::DispatchPtr AutomationObjects::item(const std::shared_ptr<cScreenObject> &item) {
    return wrapperFor(item.get(), Kind::Item,
                      [&] { return std::make_shared<ScreenObjectWrapper>(*this, item); });
}

automation::DispatchPtr AutomationObjects::actual(const std::shared_ptr<ItemActual> &actual) {
    return wrapperFor(actual.get(), Kind::Actual,
                      [&] { return std::make_shared<ItemActualWrapper>(*this, actual); });
}

automation::DispatchPtr AutomationObjects::device(const std::shared_ptr<ItemActual> &owner,
                                                  const std::shared_ptr<kvf::FrameworkDevice> &device) {
    if (!owner)
        return nullptr;
    return wrapperFor(device.get(), Kind::Device, [&] {
        return std::make_shared<FrameworkDeviceWrapper>(*this, DeviceReference(owner, device));
    });
}

automation::DispatchPtr AutomationObjects::fieldGroup(const std::shared_ptr<ItemActual> &owner,
                                                      const std::shared_ptr<kvf::FrameworkDevice> &device,
                                                      int group) {
    if (!owner)
        return nullptr;
    return wrapperFor(
        device.get(), Kind::FieldGroup,
        [&] { return std::make_shared<FieldGroupWrapper>(DeviceReference(owner, device), group); }, group);
}

std::shared_ptr<cScreenObject> AutomationObjects::itemOf(cSheetWindow &window, cScreenObject *item) {
    if (!item)
        return nullptr;
    return window.ScreenObjects.Find(item->ID).value_or(nullptr);
}

} // namespace kvdesign
