// Identity.cpp - the common library's program-wide state.
#include "platform/common/Identity.h"

#include <QPointer>
#include <QWidget>

namespace kvcomm {

namespace {
struct State {
    int identifier = -1;
    QString title;
    // The QPointer does not own the widget: whoever created the window still has to delete it.
    QPointer<QWidget> owner;
    QString sheet;
    bool snapToGrid = false;
};
// Built at the first call, so a setter run from another file's static initialiser still finds the
// defaults in place.
State &state() {
    static State s;
    return s;
}
} // namespace

void KVSetAppIdentifier(int identifier) {
    state().identifier = identifier;
}
int KVGetAppIdentifier() {
    return state().identifier;
}

void KVSetApplicationName(const QString &title) {
    state().title = title;
}
QString KVGetApplicationName() {
    return state().title;
}

void KVSetMDIFormHWnd(QWidget *window) {
    state().owner = window;
}
QWidget *KVGetMDIFormHWnd() {
    return state().owner.data();
}

void KVSetCurrentSheet(const QString &title) {
    state().sheet = title;
}
QString KVGetCurrentSheet() {
    return state().sheet;
}

void KVSetSnapToGrid(bool on) {
    state().snapToGrid = on;
}
bool KVGetSnapToGrid() {
    return state().snapToGrid;
}

// Works on the bit pattern, sign bit included: -1 has all bits set, so KVAnd32(-1, 12345) gives
// 12345.
qint32 KVAnd32(qint32 a, qint32 b) {
    return a & b;
}
qint32 KVOr32(qint32 a, qint32 b) {
    return a | b;
}

} // namespace kvcomm
