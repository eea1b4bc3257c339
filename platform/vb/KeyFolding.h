// KeyFolding.h - keys compared without regard to case, as a Collection compares them:
// folded as Unicode folds them.
#pragma once

#include <QString>

namespace vb {

// key as Unicode folds it. Keys are mostly ASCII names and numbers, which fold by their
// capital letters alone: Unicode's folding of them costs several times more, and an open
// folds thousands; a key with no capitals is given back as it is.
inline QString foldedKey(const QString &key) {
    bool capitals = false;
    for (const QChar c : key) {
        if (c.unicode() >= 0x80)
            return key.toCaseFolded();
        capitals = capitals || (c >= u'A' && c <= u'Z');
    }
    if (!capitals)
        return key;
    QString folded = key;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() | 0x20);
    return folded;
}

} // namespace vb
