// ItemActual.h - the kind-specific object of an item (objActual): a surrogate over a
// framework object, a label or a free picture. Callers address it by member name, so
// every kind answers the same members; a member that a kind lacks raises error 438, as
// a late-bound call to it would.
#pragma once

#include "design/model/ItemKind.h"
#include "platform/vb/Conversions.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace controls {
class Control;
}
namespace kvf {
class FrameworkRecord;
}

namespace kvdesign {

class cScreenObject;

class ItemActual {
public:
    virtual ~ItemActual();

    virtual sotType kind() const = 0;
    // Its class name, for error and log texts ("cSurrogateDevice").
    virtual QString className() const = 0;
    // The item that owns it (objScreenObject) and the item's ID.
    cScreenObject *objScreenObject = nullptr;
    QString ID;

    // The framework object it wraps (KFWDevice); nullptr while none is attached.
    virtual std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const { return nullptr; }

    // Data properties by name (case-blind): deviceIdentifier, DeviceCategory, MapLocation,
    // the device data of the surrogates, ... Error 438 for a name the kind lacks.
    virtual QVariant Member(const QString &name) const;
    virtual void SetMember(const QString &name, const QVariant &value);

    // The members the item calls on every kind that has them.
    virtual void notify_position();
    virtual void Save(); // free pictures store themselves with Save instead
    virtual void setSerialString(const QString &labelList);
    virtual QString RestoreSerialString() const;
    virtual vb::Single RestoreLeft() const;
    virtual vb::Single RestoreTop() const;
    virtual vb::Single RestoreWidth() const;
    virtual vb::Single RestoreHeight() const;
    virtual vb::Long DisplayIcon() const;
    virtual void setDisplayIcon(vb::Long index);
    virtual QString Collection() const;
    virtual void setCollection(const QString &name);
    virtual bool ObjectEdit(bool showUncombine = true);
    virtual vb::Integer intActivePort() const;
    // Free text only.
    virtual bool booHorzLines() const;
    virtual void setBooHorzLines(bool value);
    virtual void setFontSize(vb::Single size);
    virtual vb::Single zoomFactor() const;
    virtual void setZoomFactor(vb::Single zoom);
    // Free pictures only: set once the picture may store its changes.
    virtual void setBooInitComplete(bool complete);
    // Free texts and free pictures make their own control; the other kinds show the
    // control the item was given, and answer nullptr.
    virtual controls::Control *Control() const { return nullptr; }

protected:
    [[noreturn]] void lacks(const QString &member) const;
};

} // namespace kvdesign
