// PreferenceTabs.h - what the small tabs of the Options dialog take from the settings
// in memory and give back to them and to the open designs: Screen Options, File Save
// and User Fields.
#pragma once

#include "foundation/Settings.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace kvdesign {

class cDesignSheet;

// The designs open while the dialog is up.
using OpenDesigns = std::function<QList<cDesignSheet *>()>;

struct ScreenOptions {
    bool startWorkorder = true;
    int startSize = 0; // 0..4
    bool dockTwoPalettes = true;
    int gridOption = -1; // 0 coarse, 1 fine, 2 extra fine; -1 when the stored size is none of them
};

ScreenOptions ReadScreenOptions();
// Stores the options; a changed grid size redraws the grid of every open design.
void ApplyScreenOptions(const ScreenOptions &options, const OpenDesigns &designs);
// The grid step in pixels of a grid option: 16, 8, else 4.
int GridPixels(int gridOption);

// What the autosave field may hold after an edit: a negative number becomes "0".
QString CheckedAutoSaveText(const QString &text);
// The interval a text stands for: its number rounded, 0 for no number, at most a day.
int AutoSaveMinutes(const QString &text);
// Stores the interval of the text and gives it to every open design; a design that
// refuses it is logged and skipped.
void ApplyAutoSaveInterval(const QString &text, const OpenDesigns &designs);

using UserFieldTitles = std::array<QString, kv::kUserFieldCount>;
UserFieldTitles ReadUserFieldTitles();
// Gives the trimmed titles to new designs and/or every open design.
void ApplyUserFieldTitles(const UserFieldTitles &titles, bool toNewDesigns, bool toOpenDesigns,
                          const OpenDesigns &designs);

inline constexpr int kUserFieldTitleLength = 30;

} // namespace kvdesign
