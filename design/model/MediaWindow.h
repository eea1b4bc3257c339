// MediaWindow.h - what the media segments and logical media need of the sheet window that
// shows them: the drawing form's factories of their controls, the window's items and
// segments, its size and work area, how it measures media lengths, and the wiring
// domains of a mapped floor plan that segments shown "as wired" follow. The sheet window
// fills it; the routes are those of its drawing form's floor plan (FloorPlan).
#pragma once

#include "platform/controls/ControlArray.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QString>

namespace controls {
class Control;
class Image;
class Label;
class LightLine;
class LinePainter;
struct PlainLine;
} // namespace controls

namespace kvdesign {

class cMediaSegment;
class cScreenObject;

// The drawing form's factories of the controls of media segments. Each loads the next
// element of its control array. A segment's lines and highlight lines are light lines
// that one painter item per segment draws; the caller owns them, and deleting one gives
// its index back (a highlight line goes back with releaseHighlight). A media handle and a
// bend's junction are loaded as records: a handle is shown only while a new bend is
// dragged, a junction while its media is highlighted or the bend dragged.
class MediaControlFactory {
public:
    virtual ~MediaControlFactory();
    // A Label control of the form's label font, for a label of a segment.
    virtual controls::Label *NewLabel(bool booVisible) = 0;
    // The item on the drawing area that draws one segment's lines.
    virtual controls::LinePainter *NewLinePainter() = 0;
    // A hidden media line of the media lines' array, drawn by painter.
    virtual controls::LightLine *NewMediaLine(controls::LinePainter *painter) = 0;
    virtual controls::Element<controls::Image> NewMediaHandle() = 0;
    virtual controls::Element<controls::Image> NewJunction() = 0;
    // A hidden highlight line in the media palette's highlight colour, drawn by painter
    // under its media lines.
    virtual controls::LightLine *NewHighlight(controls::LinePainter *painter) = 0;
    virtual void releaseHighlight(controls::LightLine *line) = 0;
    // The next highlight line as a painter's plain line, in the look NewHighlight gives it,
    // its index taken in highlightArray(); and a highlight line made of one, holding its
    // index, for when something asks for the line itself.
    virtual controls::PlainLine NewPlainHighlight() = 0;
    virtual controls::ControlArrayBase *highlightArray() = 0;
    virtual controls::LightLine *NewHighlightFrom(controls::LinePainter *painter,
                                                  const controls::PlainLine &plain) = 0;
};

// How a window measures the length of its media.
struct MediaLengthOptions {
    bool booScaleLoaded = false;
    bool UseLineSegmentsforMediaLength = false;
    bool UsePtToPtforMediaLength = false;
    vb::Integer FudgePercentforMediaLength = 0;
    vb::Single SheetScale = 0;     // drawing twips per length unit; 0 without a usable scale
    vb::Integer intScaleUnits = 0; // 0 meters, 1 feet, 2 kilometers, 3 miles
};

// The wiring domains of a mapped floor plan (the form's WireCollection and
// LocationCollection), numbered from 1. Points are twips of the drawing area.
class WiringRoutes {
public:
    virtual ~WiringRoutes();
    virtual int domainCount() const = 0;
    // The domain that holds the point; 0 or less for none.
    virtual vb::Integer ReportWireDomainNumber(vb::Single x, vb::Single y) const = 0;
    virtual int locationCount() const = 0;
    virtual vb::Integer ReportLocationNumber(vb::Single x, vb::Single y) const = 0;
    // The node string of the tie path from domain to the domain numbered index ("" for none).
    virtual QString TiePath(vb::Integer domain, vb::Integer index) const = 0;
    // The domain through which domain leaves the sheet; 0 when none is known.
    virtual vb::Integer OffpagePartner(vb::Integer domain) = 0;
    // The domain's mark on the drawing area (a WirePoint image); nullptr for none.
    virtual controls::Control *WireImage(vb::Integer domain) const = 0;
};

class MediaWindow {
public:
    virtual ~MediaWindow();
    // The window's ID ("1" for the top sheet).
    virtual QString ID() const = 0;
    // The unzoomed sheet size in twips.
    virtual vb::Single SheetWidth() const = 0;
    virtual vb::Single SheetHeight() const = 0;
    // The width of the drawing area in twips at the window's zoom.
    virtual vb::Single workAreaWidth() const = 0;
    // The item of the window whose control this is; nullptr for none.
    virtual cScreenObject *itemOfControl(const controls::Control *control) const = 0;
    // The window's media segments (Medias), in order.
    virtual QList<cMediaSegment *> mediaSegments() const = 0;
    virtual MediaControlFactory &mediaControls() = 0;
    virtual MediaLengthOptions lengthOptions() const = 0;
    // Whether the window shows its media as wired (booShowAsWired), and the routes they
    // follow then; nullptr while the window has no floor plan.
    virtual bool booShowAsWired() const = 0;
    virtual WiringRoutes *wiringRoutes() const = 0;
    // Puts the stacking order of the window's shapes back after media went to the back;
    // nothing when it has none.
    virtual void reorderShapes() = 0;
};

} // namespace kvdesign
