/*
 * Keeps the record of one drag in a state shared by the whole process, while the MIME data carry
 * only two names and a token. startControlDrag fills the state, controlDragOf returns the record
 * as long as the token in the data matches it, and endControlDrag empties it, so that data from an
 * ended drag yield nothing.
 */
#include "platform/controls/ControlDrag.h"

#include <QMimeData>
#include <QRandomGenerator>

namespace controls {

namespace {

struct ControlDragState {
    QByteArray token; // names the drag in progress; random, so no other process can guess it
    ControlDrag drag;
};

ControlDragState &controlDragState() {
    static ControlDragState state;
    return state;
}

} // namespace

QMimeData *startControlDrag(const ControlDrag &drag) {
    ControlDragState &state = controlDragState();
    state.token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    state.drag = drag;
    auto *data = new QMimeData;
    data->setData(controlDragMimeType, (drag.window + '\n' + drag.control + '\n').toUtf8() + state.token);
    return data;
}

std::optional<ControlDrag> controlDragOf(const QMimeData *data) {
    const ControlDragState &state = controlDragState();
    if (!data || state.token.isEmpty() || !data->hasFormat(controlDragMimeType))
        return std::nullopt;
    // The token is in hexadecimal digits, so it adds no line break to the three parts.
    const QList<QByteArray> parts = data->data(controlDragMimeType).split('\n');
    if (parts.size() != 3 || parts.at(2) != state.token)
        return std::nullopt;
    return state.drag;
}

void endControlDrag() {
    controlDragState() = {};
}

} // namespace controls
