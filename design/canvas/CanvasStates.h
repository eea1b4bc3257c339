// CanvasStates.h - the program's interaction state machine: SetState shows each state's
// mode word and pointer and logs one "STATE: " line; ResetToBaseState ends an operation,
// clearing the target colouring of a connection and the unconfigured port it added, and
// returns to the current tool's base state (ST_Working while an automation client waits).
// The program makes one at start-up and hands it to the model's context.
#pragma once

#include "design/model/States.h"
#include "foundation/ScreenPointer.h"

#include <QCursor>
#include <functional>
#include <optional>

namespace kvdesign {

class ModelContext;

// How a state shows the mouse pointer.
enum class StatePointer {
    Unchanged,
    Default,
    Hourglass,
    IBeam,
    SizeWestEast,
    SizeAll,
    CurrentMedia, // the connect cursor of the media palette's current media type
    StartMedia,   // the connect cursor of the media type the connection started with
    Draw,         // default on the form, crosshair on its drawing area
};

// A row of the state table: the mode word by text number (0: none) and the pointer.
struct StateLook {
    int modeText = 0;
    StatePointer pointer = StatePointer::Unchanged;
};
// The row of a state code; an empty row for codes without one.
StateLook stateLook(vb::Integer code);

// The connect cursor of a media type: cursor resource 100 + type, drawn for types 0 to 21;
// nothing for any other.
std::optional<QCursor> connectCursor(int resourceId);

class CanvasStates : public States {
public:
    explicit CanvasStates(ModelContext &model);

    void SetState(vb::Integer code) override;
    void ResetToBaseState() override;

    // FreeDrawing.SaveAllShapes: stores the shapes of every open window when the draw
    // tool is left; nothing until the shapes have their own.
    std::function<void()> saveAllShapes;
    // Loads a cursor resource by identifier (connectCursor unless a test gives another).
    std::function<std::optional<QCursor>(int)> loadCursor = connectCursor;

    // The pointer last shown for a state, and the pointer of the active form's drawing
    // area (crosshair in the draw state).
    QCursor pointer() const { return m_pointer; }

private:
    void showPointer(StatePointer kind);
    // The hourglass of a state is the whole program's, over every window, whether a sheet
    // form is active or not; the other pointers are the active form's.
    void showScreenHourglass(bool on);
    QCursor mediaCursor(vb::Integer mediaType) const;
    void leaveDrawState();
    void setFormPointers(const QCursor &form, const QCursor &workArea);

    ModelContext &m_model;
    QCursor m_pointer{Qt::ArrowCursor};
    std::optional<kv::WaitPointer> m_screenHourglass;
};

} // namespace kvdesign
