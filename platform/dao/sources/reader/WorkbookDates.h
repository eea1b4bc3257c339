// WorkbookDates.h - the date cells of an Excel workbook, found in the reader process before
// FreeXL reads it. FreeXL turns each cell whose format is a date into text while it opens
// the workbook, counting the days from 1900 one at a time, so that a workbook of many
// dates takes seconds. The reader therefore finds those cells itself, hands FreeXL a copy
// of the file in which no cell format is a date (FreeXL then gives their numbers), and
// writes each date's text as FreeXL would have, in a few steps.
//
// Only the cell formats of the copy differ from the file. Where the workbook holds
// anything that this reading does not follow exactly as FreeXL does (an Excel 5.0
// workbook, a stream in the mini stream, a sheet without dimensions, a record cut short),
// nothing is found and FreeXL reads the file as it is.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dao::reader {

// How FreeXL shows a cell of a date format: its text "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"
// or "HH:MM:SS".
enum class DateKind : uint8_t { Date = 1, DateTime = 2, Time = 3 };

struct DateCell {
    DateKind kind;
    bool from1904; // the workbook's date mode when the cell was read
};

class WorkbookDates {
public:
    // Reads the workbook's stream in file, the whole file's bytes; the copy is made in it.
    explicit WorkbookDates(std::vector<unsigned char> file);

    // Whether the file holds date cells that the copy gives as numbers.
    bool found() const { return m_found; }
    // The file with every date format replaced by a plain one.
    const std::vector<unsigned char> &copy() const { return m_file; }
    // The date cell of a worksheet (0-based, in the order of the workbook's sheet list),
    // or nullptr.
    const DateCell *cell(unsigned sheet, unsigned row, unsigned column) const;

private:
    bool read();
    std::vector<unsigned char> m_file;
    std::unordered_map<uint64_t, DateCell> m_cells;
    bool m_found = false;
};

// The text FreeXL gives a date cell whose number it read as a whole number (an integer RK
// value) or as a real.
std::string dateText(const DateCell &cell, bool wholeNumber, int whole, double real);

} // namespace dao::reader
