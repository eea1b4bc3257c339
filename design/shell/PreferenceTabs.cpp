// PreferenceTabs.cpp - the Screen Options, File Save and User Fields tabs' settings.
#include "design/shell/PreferenceTabs.h"

#include "design/sheet/cDesignSheet.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "platform/framework/AutoSaveHandler.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <cmath>

namespace kvdesign {

namespace {
// Moves the values of three option tabs between the dialog, the settings in memory and the open
// designs. The Read functions copy from the settings; the Apply functions store there and then
// pass the change to the designs that the callback lists at that moment.
constexpr int kGridPixels[] = {16, 8, 4};
} // namespace

int GridPixels(int gridOption) {
    return gridOption == 0 ? 16 : gridOption == 1 ? 8 : 4;
}

ScreenOptions ReadScreenOptions() {
    const kv::ProgramSettings &s = kv::settings();
    ScreenOptions options{s.startupWorkorders, s.startSheetSize, s.booDockTwoPalettes, -1};
    // A stored size of 8 gives option 1; a size such as 10 matches nothing and leaves -1.
    for (int i = 0; i < 3; ++i)
        if (s.gridSize == kGridPixels[i])
            options.gridOption = i;
    return options;
}

void ApplyScreenOptions(const ScreenOptions &options, const OpenDesigns &designs) {
    kv::ProgramSettings &s = kv::settings();
    s.startSheetSize = options.startSize;
    s.startupWorkorders = options.startWorkorder;
    s.booDockTwoPalettes = options.dockTwoPalettes;
    const int grid = GridPixels(options.gridOption);
    // The other options are stored by now; an unchanged grid spares the designs a redraw.
    if (grid == s.gridSize)
        return;
    s.gridSize = grid;
    for (cDesignSheet *design : designs())
        design->UpdateScreenGrid();
}

QString CheckedAutoSaveText(const QString &text) {
    return kv::JValue(text) < 0 ? QStringLiteral("0") : text;
}

int AutoSaveMinutes(const QString &text) {
    // A huge number is capped at a day, which no framework timer has trouble with.
    const double value = std::nearbyint(double(kv::JValue(text)));
    return int(std::clamp(value, 0.0, double(kvf::kMaxAutoSaveMinutes)));
}

void ApplyAutoSaveInterval(const QString &text, const OpenDesigns &designs) {
    const int minutes = AutoSaveMinutes(text);
    kv::settings().autoSaveInterval = minutes;
    for (cDesignSheet *design : designs()) {
        kvf::FrameworkDesignSheet *sheet = design->KVDesignSheet();
        // A design without a framework sheet is logged like one that refuses, and the loop goes
        // on.
        if (!sheet || !sheet->SetAutoSaveInterval(minutes))
            kv::LogMessage(QStringLiteral("error. unable to set autosave interval for designsheet %1 to %2")
                               .arg(design->strFileName())
                               .arg(minutes));
    }
}

UserFieldTitles ReadUserFieldTitles() {
    UserFieldTitles titles;
    for (std::size_t i = 0; i < titles.size(); ++i)
        titles[i] = kv::settings().strUserFieldTitle[i].trimmed();
    return titles;
}

void ApplyUserFieldTitles(const UserFieldTitles &titles, bool toNewDesigns, bool toOpenDesigns,
                          const OpenDesigns &designs) {
    // The two targets are independent: both, one or neither may be chosen.
    if (toNewDesigns)
        for (std::size_t i = 0; i < titles.size(); ++i)
            kv::settings().strUserFieldTitle[i] = titles[i].trimmed().left(kUserFieldTitleLength);
    if (toOpenDesigns)
        for (cDesignSheet *design : designs())
            for (std::size_t i = 0; i < titles.size(); ++i)
                design->setUserFieldTitle(vb::Integer(i + 1),
                                          titles[i].trimmed().left(kUserFieldTitleLength));
}

} // namespace kvdesign
