// ScrollBars.cpp - the view port's layout.
#include "design/sheet/ScrollBars.h"

#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/ViewPort.h"
#include "platform/vb/Conversions.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign::ScrollBars {

// Sizes the view port to the form and places the drawing area and its shadow. The form measures in
// pixels, so its size is multiplied by the twips per pixel before it is compared with the drawing
// area. The virtual size is set first because the comparisons and the scroll steps read it back.
void SizeViewPort(QWidget &frm, controls::PictureBox &picWorkarea, controls::Shape &shpShadow,
                  controls::ViewPort &vsViewPort1) {
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    vsViewPort1.setVirtualHeight(picWorkarea.Height());
    vsViewPort1.setVirtualWidth(picWorkarea.Width());
    vsViewPort1.setGeometry(0, 0, frm.width(), frm.height());
    const double innerWidth = frm.width() * tx, innerHeight = frm.height() * ty;
    double top, left;
    // The two axes are decided separately. With 15000 twips inside and an area 9000 high, top is
    // 3000; with an area 20000 high scrolled to 1200, top is -1200.
    if (innerHeight > vsViewPort1.VirtualHeight())
        top = vb::CLng(innerHeight - picWorkarea.Height()) / 2.0;
    else
        top = -vsViewPort1.ScrollTop();
    if (innerWidth > vsViewPort1.VirtualWidth())
        left = vb::CLng(innerWidth - picWorkarea.Width()) / 2.0;
    else
        left = -vsViewPort1.ScrollLeft();
    picWorkarea.Move(left, top);
    // The horizontal pixel size serves both offsets.
    shpShadow.Move(left + 5 * tx, top + 5 * tx, picWorkarea.Width(), picWorkarea.Height());
    vsViewPort1.setSmallChangeVert(vsViewPort1.VirtualHeight() / 10);
    vsViewPort1.setLargeChangeVert(vsViewPort1.VirtualHeight() / 4);
    vsViewPort1.setSmallChangeHorz(vsViewPort1.VirtualWidth() / 10);
    vsViewPort1.setLargeChangeHorz(vsViewPort1.VirtualWidth() / 4);
}

} // namespace kvdesign::ScrollBars
