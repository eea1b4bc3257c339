// SearchCriteria.h - what the two device searches let the user search by: the device
// fields of a sheet file on disk, and the device and media properties of the designs
// that are open. Each entry is a caption (a text number) and what the search tests.
#pragma once

#include <QString>
#include <span>

namespace kvdesign {

struct SearchCriterion {
    int text;        // the caption's text number
    const char *key; // a column of a sheet file's chassisObjects, or a property key
};

// The 25 columns of a sheet file's device table that the Design Sheet Browser tests.
std::span<const SearchCriterion> sheetFileCriteria();
// The 25 device and 4 media keys that a design's own search knows.
std::span<const SearchCriterion> loadedDeviceCriteria();
std::span<const SearchCriterion> loadedMediaCriteria();

// Whether a text holds anything but blanks, as the dialogs test a typed value.
bool holdsMoreThanBlanks(const QString &value);

} // namespace kvdesign
