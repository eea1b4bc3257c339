// DxfTagger.h - the group-code/value pairs of a DXF text file, on top of its lines:
// a group code line read as a whole number and the value line after it. It knows
// which of the two the next line is. Errors of this layer name the line where the file
// went wrong.
#pragma once

#include "dxf/DxfLineReader.h"
#include "dxf/GroupValues.h"

#include <climits>

namespace kvdxf {

class DxfTagger {
public:
    // What nextLine() gives when the next line is a group code line, or the value line of
    // a code line that the leading-number rule refused.
    static constexpr int CodeLine = INT_MIN, RefusedCode = INT_MIN + 1;

    explicit DxfTagger(DxfLineReader &lines) : m_lines(lines) {}

    // A file opened anew starts with a group code line.
    void startFile() { m_valueOf = CodeLine; }
    // The group code whose value line comes next, CodeLine or RefusedCode.
    int nextLine() const { return m_valueOf; }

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
        if (!(digits > 0 && i == line.size())) [[unlikely]]
            code = oddCode(line);
        m_valueOf = code;
        return code;
    }
    // A group code line, or RefusedCode for one that readCode refuses with error 6.
    int readCodeOrRefusal();
    // The value line that follows a group code.
    std::string_view readValue() {
        m_valueOf = CodeLine;
        return m_lines.readLine();
    }
    // The pairs of one entity into `values` (emptied first), up to and including the
    // next group code 0 or 9; the line after that code is left unread. Values of
    // codes outside 1 to 80 are read and dropped.
    void readEntity(GroupValues &values);

private:
    // Any other group code line: the leading-number rule and the 16-bit range check.
    int oddCode(std::string_view line);

    DxfLineReader &m_lines;
    int m_valueOf = CodeLine;
};

} // namespace kvdxf
