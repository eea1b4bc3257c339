// kvKDFBackground.h - mapped floor plans: a .kdf file written by the floor-plan editor
// (one INI section with the background bitmap, the locations, the wiring domains and the
// tie cables between them) loaded as a sheet's background, its map built on the drawing
// form and kept as one text on the sheet, and that text read back when the sheet opens.
//
// Both the .kdf file and the stored text are outside input: counts are bounded by what
// is there, numbers are range-checked before they are narrowed.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace kvdesign {

class cScreenObject;
class cSheetWindow;
class frmChild;

namespace kvKDFBackground {

// The map section of one .kdf file, read once.
class MapFile {
public:
    explicit MapFile(const QString &path);
    const QString &path() const { return m_path; }
    // One key's value, whole; empty when the key is absent.
    QString read_map_key(const QString &key) const;
    // A number of the file (its leading numeric part), rounded to a 16-bit integer;
    // error 6 when it lies outside that range.
    int integer(const QString &key) const;
    // A count of entries named "<prefix> <n>...": at most kMaxMapEntries and never beyond
    // the highest entry the file holds.
    int count(const QString &key, const QString &prefix) const;

private:
    QString m_path;
    QHash<QString, QString> m_values; // by folded key; the first of a key wins
};

// Loads the plan's bitmap as the form's background and builds its map; False, with the
// reason shown, when the file cannot be used. The file's header, bitmap and map are all
// checked before anything of the sheet changes; accepted, when given, runs once the
// bitmap is the background and before the map is built (a reload takes the old plan off
// there).
bool load_mapped_groundview(frmChild &form, const QString &file, const std::function<void()> &accepted = {});
// Builds the map again from the window's SaveMapInfo. A plan that fails on the way (out
// of memory: error 7) is taken off the form again, its stored text kept, and the error
// raised for the caller to report.
void reload_mapped_groundview(cSheetWindow &window);
// Takes the map off the window (Reload Background, Remove Background): locations and
// domains, the stored text, and every device's location.
void remove_mapped_groundview(frmChild &form);
// Gives every wiring domain the form's zoom.
void zoom_wire_domains(frmChild &form);

// The bitmap where the plan names it, else under its file name beside the .kdf file;
// empty when neither exists. "\" and "/" both separate folders.
QString find_bitmap_file(const QString &kdfPath, const QString &bitmapName);
// A text with a comma gets back-ticks for all its commas; one without, commas for its
// back-ticks.
QString swap_commas_and_ticks(const QString &text);
// The location of the item's centre on the form's plan; empty without a plan.
QString map_location_of(frmChild &form, const cScreenObject &item);

} // namespace kvKDFBackground
} // namespace kvdesign
