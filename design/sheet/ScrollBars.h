// ScrollBars.h - the layout of a drawing form's view port: a drawing area smaller than
// the form is centred on the grey ground with its drop shadow; a larger one scrolls.
// Run whenever the form is resized or scrolled, and after every zoom and size change.
#pragma once

class QWidget;

namespace controls {
class PictureBox;
class Shape;
class ViewPort;
} // namespace controls

namespace kvdesign::ScrollBars {

void SizeViewPort(QWidget &frm, controls::PictureBox &picWorkarea, controls::Shape &shpShadow,
                  controls::ViewPort &vsViewPort1);

} // namespace kvdesign::ScrollBars
