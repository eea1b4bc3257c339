// ProgramState.h - what the static field editor keeps program-wide: its title, the
// chooser's last result, and which targets the open editors work on. Main makes one and
// hands it to the frame, which passes it on to the chooser and the editors.
#pragma once

#include <QString>
#include <QStringList>

namespace kvstatic {

// What an editor works on: the device database's devices or cards, or one palette.
enum class TargetKind { DatabaseDevices, DatabaseCards, Palette };

struct ProgramState {
    QString strAppTitle;
    // The chooser's result; chosen is false for "nothing chosen". The kind decides the
    // editor, the description is only its title (a translated text).
    bool chosen = false;
    TargetKind chosenKind = TargetKind::DatabaseDevices;
    QString strChosenPath;
    QString strChosenDescription;
    bool booDevicesOpen = false;
    bool booCardsOpen = false;
    bool booOpenedOnce = false;
    // Palettes open in an editor, by canonical path: each is edited by one editor at a
    // time, since two editors saving the same file would drop one's changes.
    QStringList openPalettes;

    bool isPaletteOpen(const QString &path) const;
};

// The key under which a palette counts as open: its canonical path, else its absolute one.
QString paletteKey(const QString &path);

// Texts of the string table with the English text as the fallback for a missing number.
QString Text(int id, const QVariantList &args = {});

} // namespace kvstatic
