// ScreenRecordSurrogate.h - what the kind-specific objects over a framework record share:
// reading the item's stored screen layer back (its label list, its place and size), and
// writing the item's place, also one given before the record was attached.
#pragma once

#include "design/model/ItemActual.h"

#include <utility>

namespace kvdesign {

class ScreenRecordSurrogate : public ItemActual {
public:
    QString RestoreSerialString() const override;
    vb::Single RestoreLeft() const override;
    vb::Single RestoreTop() const override;
    vb::Single RestoreWidth() const override;
    vb::Single RestoreHeight() const override;

protected:
    // The record the screen layer lives on; error 91 while none is attached.
    virtual kvf::FrameworkRecord &screenRecord() const = 0;

    // A position given while no record is attached is written once one is: notify_position
    // remembers it, the attaching takes it (true when one waits).
    void rememberPosition() { m_pendingPosition = true; }
    bool takePendingPosition() { return std::exchange(m_pendingPosition, false); }
    // The item's place and size written to the record, then with withCollection the name
    // of its window's collection given to setCollection; a failure of either is logged as
    // "<who>: notify_position failed <number>: <text>" and the other still done.
    void writePosition(const char *who, bool withCollection);

private:
    bool m_pendingPosition = false;
};

} // namespace kvdesign
