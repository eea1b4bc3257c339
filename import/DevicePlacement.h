// DevicePlacement.h - where Finish Import puts each new device on the sheet: at its mapped
// coordinates scaled so that the largest lands on the sheet's right or bottom edge, or,
// without coordinates, in rows of 510 by 610 twips.
#pragma once

namespace kvimport {

// The horizontal and vertical steps of the automatic placement, in twips.
constexpr int kLayoutColumnStep = 510;
constexpr int kLayoutRowStep = 610;

// Mapped coordinates scaled to the sheet, all in single precision. An axis whose largest
// value is 0 or less keeps its coordinates as they are: there is nothing to scale by.
class CoordinateScale {
public:
    CoordinateScale(float sheetWidth, float sheetHeight, float largestX, float largestY)
        : m_width(sheetWidth), m_height(sheetHeight), m_largestX(largestX), m_largestY(largestY) {}
    float x(float value) const { return scaled(value, m_width, m_largestX); }
    float y(float value) const { return scaled(value, m_height, m_largestY); }

private:
    static float scaled(float value, float size, float largest);
    float m_width, m_height, m_largestX, m_largestY;
};

// The automatic place of device number deviceNumber (counted from 1) on a sheet of that
// width: devices per row = width \ 510, row = n \ per row, column = n - row * per row, at
// (510 * column, 610 * row). A sheet narrower than 510 twips takes one device per row.
// devicesToLayout is not used.
void SetLayoutCoordinates(float &x, float &y, int deviceNumber, int devicesToLayout, float sheetWidth);

} // namespace kvimport
