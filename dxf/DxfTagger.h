// DxfTagger.h - the group-code/value pairs of a DXF text file, on top of its lines:
// a group code line read as a whole number and the value line after it. Errors of
// this layer name the line where the file went wrong.
#pragma once

#include "dxf/DxfLineReader.h"
#include "dxf/GroupValues.h"

namespace kvdxf {

class DxfTagger {
public:
    explicit DxfTagger(DxfLineReader &lines) : m_lines(lines) {}

    // A group code line: its leading number rounded to a 16-bit whole number (a
    // line without a number gives 0). Error 62 at the end of the file, 6 for a code
    // beyond 16 bits.
    int readCode() {
        const std::string_view line = m_lines.readLine();
        // Group codes are short whole numbers, right-aligned in their line.
        std::size_t i = 0;
        while (i < line.size() && line[i] == ' ')
            ++i;
        int code = 0;
        std::size_t digits = 0;
        while (i < line.size() && unsigned(line[i] - '0') < 10 && digits < 4) {
            code = code * 10 + (line[i++] - '0');
            ++digits;
        }
        if (digits > 0 && i == line.size()) [[likely]]
            return code;
        return oddCode(line);
    }
    // The value line that follows a group code.
    std::string_view readValue() { return m_lines.readLine(); }
    // The pairs of one entity into `values` (emptied first), up to and including the
    // next group code 0 or 9; the line after that code is left unread. Values of
    // codes outside 1 to 80 are read and dropped.
    void readEntity(GroupValues &values);

private:
    // Any other group code line: the leading-number rule and the 16-bit range check.
    int oddCode(std::string_view line);

    DxfLineReader &m_lines;
};

} // namespace kvdxf
