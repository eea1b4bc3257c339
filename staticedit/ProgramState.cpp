// ProgramState.cpp - which palettes count as open, and the editor's texts.
#include "staticedit/ProgramState.h"

#include "foundation/modResource.h"

#include <QFileInfo>

namespace kvstatic {

QString paletteKey(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool ProgramState::isPaletteOpen(const QString &path) const {
    return openPalettes.contains(paletteKey(path));
}

QString Text(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

} // namespace kvstatic
