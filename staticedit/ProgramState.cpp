// ProgramState.cpp - the one program-wide state of the editor.
#include "staticedit/ProgramState.h"

#include "foundation/modResource.h"

#include <QFileInfo>

namespace kvstatic {

ProgramState &state() {
    static ProgramState s;
    return s;
}

void resetState() {
    state() = ProgramState{};
}

QString paletteKey(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool isPaletteOpen(const QString &path) {
    return state().openPalettes.contains(paletteKey(path));
}

QString Text(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

} // namespace kvstatic
