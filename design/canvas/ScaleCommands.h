// ScaleCommands.h - the scale bar of a drawing form: adding, changing and removing the
// sheet's scale, the step that turns the scale dialog's answer into the bar and its
// caption, and the mouse on the caption.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>
#include <QString>
#include <optional>

namespace kvdesign {

class CanvasContext;
class frmChild;

// modKVDesign.CanonicalScaleUnits: True and the word of the unit in units ("meters",
// "feet", "kilometers", "miles" in the program's language) when the word names one,
// compared without regard to case; else False and units unchanged.
bool CanonicalScaleUnits(QString &units);
// The units code of a unit word CanonicalScaleUnits knows (0 meters, 1 feet,
// 2 kilometers, 3 miles); nothing for another word.
std::optional<int> ScaleUnitsCode(QString word);

class ScaleCommands : public QObject {
public:
    ScaleCommands(frmChild &form, CanvasContext &canvas);
    static ScaleCommands *of(const frmChild &form);

    void miScreenScale_Click();
    void miScaleModify_Click();
    void miScaleRemove_Click();
    // Defines or changes the scale from the bar and the scale dialog.
    void Add_Scale();

    void lblScale_MouseDown(int Button, int Shift, vb::Single X, vb::Single Y);
    void lblScale_MouseUp(int Button, int Shift, vb::Single X, vb::Single Y);

private:
    // The caption over the bar at the bar's width, the bar under it, the end marks on its
    // ends.
    void placeCaption(const QString &caption);
    // Caption, bar and end marks out of sight.
    void hideScale();

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
