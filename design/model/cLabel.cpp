// cLabel.cpp - the label: binding to its owner, content, serial string, look, place
// and zoom (a free text's drawing record: cLabelFreeText.cpp).
#include "design/model/cLabel.h"

#include "design/model/ItemParent.h"
#include "design/model/LabelSerial.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"
#include "platform/vb/IndexTexts.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>
#include <optional>

namespace kvdesign {

namespace {

constexpr double kHandleSide = 90; // the media handle square the labels of a segment gather around

} // namespace

// The catalogue is held by reference and must outlive the label; it resolves the field tokens and
// hands out the shared fonts.
cLabel::cLabel(cPropertyName &catalogue) : m_catalogue(catalogue) {}

cLabel::~cLabel() = default;

// --- binding ---

void cLabel::bindControl(controls::Label *control, vb::Single ownerZoom) {
    if (!control)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The form made no label control."));
    m_control = control;
    ItemActual::ID = vb::indexText(control->Index());
    // The look is read from the control into the members, so that SerialString and later font
    // changes start from what the form gave the label. The font size read here counts as the
    // unzoomed size.
    const QFont font = control->Font();
    m_borderStyle = vb::Integer(control->BorderStyle());
    m_fontName = font.family();
    m_unzoomedSize = vb::Single(font.pointSizeF());
    m_bold = font.bold();
    m_italic = font.italic();
    m_backColor = controls::toVbColor(control->BackColor());
    m_foreColor = controls::toVbColor(control->ForeColor());
    m_backStyle = vb::Integer(control->BackStyle());
    m_alignment = vb::Integer(control->Alignment());
    // A label made beside a zoomed item shows its font at that zoom from the start.
    m_zoom = ownerZoom > 0 && std::isfinite(ownerZoom) ? ownerZoom : 0;
    if (zoom() != 1)
        applyFont();
    // The starting point from which setZoomFactor tells whether the control was moved or resized
    // in between.
    keepGeometry();
}

// A label has one kind of owner at a time: setting this one clears the segment, and
// setObjMediaObject clears this one. MoveIntoPosition relies on that to choose its rectangle. The
// tag comes after bindControl, which fetches the control.
void cLabel::setMama(controls::Control &mama, ItemParent &form, vb::Single ownerZoom) {
    m_mama = &mama;
    m_segment = nullptr;
    bindControl(form.NewLabelControl(), ownerZoom);
    m_control->setTag(mama.Key());
}

void cLabel::setObjMediaObject(LabelledSegment &segment) {
    m_mama = nullptr;
    m_segment = &segment;
    bindControl(segment.NewLabelControl(), segment.zoomFactor());
    m_control->setTag(QStringLiteral("Media") + ItemActual::ID);
}

// --- content ---

void cLabel::setContentString(const QString &text) {
    m_content = text;
    QString shown;
    if (m_segment)
        shown = m_catalogue.Detokenize(*m_segment, text);
    else if (objScreenObject)
        shown = m_catalogue.Detokenize(*objScreenObject, text);
    else
        shown = m_catalogue.DetokenizeFieldNames(text);
    setCaption(shown);
}

QString cLabel::Caption() const {
    return m_control ? m_control->Caption() : QString();
}

void cLabel::setCaption(const QString &text) {
    if (!m_control)
        return;
    // The caption goes in before the move, because MoveIntoPosition works from the control's width
    // and height, which can change with the text.
    m_control->setCaption(text);
    MoveIntoPosition();
}

// --- serial string ---

QString cLabel::SerialString() const {
    labelserial::LabelLook look;
    look.position = m_position;
    look.content = m_content;
    look.fontName = m_fontName;
    // The scale applies to the unzoomed size, so the zoom on screen does not reach the string:
    // size 12 at scale 1.5 is written as 18. A scale of 0 or less counts as 1.
    const vb::Single scale = m_serialScale > 0 ? m_serialScale : 1;
    look.fontSize = vb::CLng(double(m_unzoomedSize * scale));
    look.bold = m_bold;
    look.italic = m_italic;
    look.border = m_borderStyle == 1;
    look.opaque = m_backStyle == 1;
    look.alignment = m_alignment;
    look.displacement = m_displacement;
    look.backColor = m_backColor;
    look.foreColor = m_foreColor;
    return labelserial::write(look);
}

// The order matters: content and font first, then the look and the displacement, and the position
// last, as the placement depends on the label's final size and gap. Fields read as absent leave
// the present value alone.
void cLabel::setSerialString(const QString &text) {
    using labelserial::ReadLabel;
    const ReadLabel r = labelserial::read(text);
    if (r.stage == ReadLabel::Unchanged)
        return;
    if (r.stage == ReadLabel::MissingColon) {
        if (!text.isEmpty())
            kv::LogMessage(labelserial::faultText(r.stage, text, r.attributes));
        return;
    }
    // A label placed by its position at the end fits its caption once, to the font it
    // ends with: where it stands before then does not matter.
    std::optional<controls::Label::FitOnce> fitOnce;
    // The range test stands before CInt, since a value beyond a 16-bit integer would overflow
    // there. Position -1 is left out because it does not place the label.
    if (r.stage == ReadLabel::Complete && std::fabs(r.position) <= 32767 && vb::CInt(r.position) >= 0 &&
        vb::CInt(r.position) <= 8)
        fitOnce.emplace(m_control);
    // When the text breaks off before its opening mark there is no content to take, and the old
    // content stays. At any later break the content is applied before the error is raised.
    if (r.stage != ReadLabel::MissingOpen)
        setContentString(r.content);
    if (r.stage != ReadLabel::Complete) {
        kv::LogMessage(labelserial::faultText(r.stage, text, r.attributes));
        vb::raise(vb::Err::InvalidCall);
    }
    for (const QString &line : r.refused)
        kv::LogMessage(line);
    if (m_control) { // the font's name and flags are kept only with a control; one refit
        m_fontName = r.fontName;
        m_bold = r.bold;
        m_italic = r.italic;
        applyFont();
    }
    // setFontSize expects the shown size and, for a label with an owner, divides by the zoom. At
    // zoom 2 a stored 12 goes in as 24 and is kept as 12.
    if (r.fontSize)
        setFontSize(vb::Single(*r.fontSize * zoom()));
    // Ends the single fit after the last font change and before setPosition measures the control.
    fitOnce.reset();
    setBorderStyle(r.border ? 1 : 0);
    setBackStyle(r.opaque ? 1 : 0);
    setAlignment(r.alignment);
    // Setting the displacement does not move the label; the gap takes effect in setPosition below.
    if (r.displacement)
        setDisplacement(*r.displacement);
    if (r.foreColor)
        setForeColor(*r.foreColor);
    if (r.backColor)
        setBackColor(*r.backColor);
    if (!(std::fabs(r.position) <= 32767)) // NaN too: beyond any position, named as written
        vb::raise(vb::Err::InvalidCall, kv::GetResString(2123, {text.section(u':', 0, 0)}));
    setPosition(vb::CInt(r.position));
}

// Goes through the setters, so the control follows each value. The template is filled in from this
// label's own owner, so the copy can show another text than its source. Position comes last, to
// place the label with the copied font and gap.
void cLabel::CloneFrom(const ItemLabel &source) {
    const auto *other = dynamic_cast<const cLabel *>(&source);
    if (!other)
        vb::raise(vb::Err::TypeMismatch, QStringLiteral("A label can only be copied from a label."));
    setContentString(other->ContentString());
    setBorderStyle(other->BorderStyle());
    setBackStyle(other->BackStyle());
    setForeColor(other->ForeColor());
    setBackColor(other->BackColor());
    setFontName(other->FontName());
    setFontSize(other->FontSize());
    setFontBold(other->FontBold());
    setFontItalic(other->FontItalic());
    setAlignment(other->Alignment());
    setDisplacement(other->Displacement());
    setPosition(other->Position());
}

// --- place ---

void cLabel::setPosition(vb::Integer position) {
    if (position < -1 || position > 8)
        vb::raise(vb::Err::InvalidCall, kv::GetResString(2123, {position}));
    m_position = position;
    // Position -1 means placed by hand: the label stays where it is, and later caption changes do
    // not move it either.
    if (position != -1)
        MoveIntoPosition();
}

void cLabel::setDisplacement(vb::Integer pixels) {
    m_displacement = pixels;
    // Control coordinates are twips, so the gap is worked out once here. At 15 twips to a pixel, a
    // displacement of 4 gives a gap of 60.
    m_gap = pixels * win::TwipsPerPixelX();
}

// Places the label around its owner's rectangle: 0 is the centre, and 1 to 8 run clockwise from
// the upper left corner. Without a control, an owner or a position from 0 to 8 nothing moves.
void cLabel::MoveIntoPosition() {
    if (!m_control || m_position < 0 || m_position > 8)
        return;
    double L, T, W, H, g;
    if (m_segment) {
        // The handle coordinates are the centre of the square, so half a side comes off: a handle
        // at 1000 gives a square from 955 to 1045. The displacement does not apply on a segment,
        // as its gap is 0.
        L = m_segment->MediaHandleX() - kHandleSide / 2;
        T = m_segment->MediaHandleY() - kHandleSide / 2;
        W = H = kHandleSide;
        g = 0;
    } else if (m_mama) {
        L = m_mama->Left();
        T = m_mama->Top();
        W = m_mama->Width();
        H = m_mama->Height();
        g = m_gap;
    } else {
        return;
    }
    const double w = m_control->Width(), h = m_control->Height();
    // With an owner at L = 1000 and W = 400, a label 200 wide and a gap of 30, left is 770,
    // centreX 1100 and right 1430. The gap does not shift the centred places.
    const double left = L - w - g, centreX = L + (W - w) / 2, right = L + W + g;
    const double above = T - h - g, centreY = T + (H - h) / 2, below = T + H + g;
    static constexpr int kColumn[9] = {1, 0, 1, 2, 2, 2, 1, 0, 0}; // 0 left, 1 centre, 2 right
    static constexpr int kRow[9] = {1, 0, 0, 0, 1, 2, 2, 2, 1};    // 0 above, 1 centre, 2 below
    const double xs[3] = {left, centreX, right}, ys[3] = {above, centreY, below};
    // Position 3 reads column 2 and row 0, so it stands above and to the right; position 8 reads
    // column 0 and row 1, level with the owner on its left.
    m_control->Move(xs[kColumn[m_position]], ys[kRow[m_position]]);
}

double cLabel::Left() const {
    return m_control ? m_control->Left() : 0;
}
double cLabel::Top() const {
    return m_control ? m_control->Top() : 0;
}
double cLabel::Width() const {
    return m_control ? m_control->Width() : 0;
}
double cLabel::Height() const {
    return m_control ? m_control->Height() : 0;
}

// --- look ---

controls::Control *cLabel::Control() const {
    return m_control;
}

std::optional<QFont> cLabel::Font() const {
    if (!m_control)
        return std::nullopt;
    return m_control->Font();
}

// The one place where the kept font values reach the control, with the size multiplied by the
// zoom. It starts from the control's present font, so an empty name or an unset size keeps what is
// shown.
void cLabel::applyFont() {
    if (!m_control)
        return;
    QFont font = m_control->Font();
    if (!m_fontName.isEmpty())
        font.setFamily(m_fontName);
    if (m_unzoomedSize > 0)
        font.setPointSizeF(double(m_unzoomedSize) * zoom());
    font.setBold(m_bold);
    font.setItalic(m_italic);
    // The font goes through the catalogue's shared fonts, so that labels that look alike can use
    // one font.
    m_control->setFont(m_catalogue.labelFonts().shared(font));
}

void cLabel::setFontName(const QString &name) {
    if (!m_control)
        return;
    m_fontName = name;
    applyFont();
}

vb::Single cLabel::FontSize() const {
    return m_unzoomedSize * zoom();
}

void cLabel::setFontSize(vb::Single size) {
    if (!m_control)
        return;
    // The screen object's flag comes before the segment's. A refused change returns without an
    // error, and the old size stays.
    const bool allowed = objScreenObject ? objScreenObject->FontSizeChangeEnabled
                         : m_segment     ? m_segment->FontSizeChangeEnabled
                                         : true;
    if (!allowed)
        return;
    const double unzoomed = hasOwner() ? double(size) / zoom() : double(size);
    // Checked after the division, so it also catches a size that only becomes unusable through the
    // zoom. The negated isfinite test rejects NaN, which the comparison with 0 would let through.
    if (!std::isfinite(unzoomed) || unzoomed <= 0)
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("Invalid font size."));
    QFont font = m_control->Font();
    font.setPointSizeF(unzoomed);
    m_unzoomedSize = vb::Single(font.pointSizeF()); // the size the font takes
    applyFont();
}

void cLabel::setFontBold(bool bold) {
    if (!m_control)
        return;
    m_bold = bold;
    applyFont();
}

void cLabel::setFontItalic(bool italic) {
    if (!m_control)
        return;
    m_italic = italic;
    applyFont();
}

void cLabel::setBorderStyle(vb::Integer style) {
    if (!m_control)
        return;
    m_borderStyle = style;
    m_control->setBorderStyle(style);
}

void cLabel::setBackStyle(vb::Integer style) {
    m_backStyle = style;
    if (m_control)
        m_control->setBackStyle(style);
}

void cLabel::setAlignment(vb::Integer alignment) {
    m_alignment = alignment;
    if (m_control)
        m_control->setAlignment(alignment);
}

void cLabel::setBackColor(vb::Long color) {
    m_backColor = color;
    if (m_control)
        m_control->setBackColor(controls::fromVbColor(color));
}

void cLabel::setForeColor(vb::Long color) {
    m_foreColor = color;
    if (m_control)
        m_control->setForeColor(controls::fromVbColor(color));
}

void cLabel::Refresh() {
    if (!m_control)
        return;
    m_control->setCaption(m_content);
    m_control->setBorderStyle(m_borderStyle);
    applyFont();
    m_control->setForeColor(controls::fromVbColor(m_foreColor));
    m_control->setBackColor(controls::fromVbColor(m_backColor));
    m_control->setBackStyle(m_backStyle);
    m_control->setAlignment(m_alignment);
}

void cLabel::ClearProperties() {
    m_properties.clear();
}

// Element 0 is put in before the first value and then holds the count: after adding A and B the
// list is 2, A, B. ClearProperties removes the count too, so the next call starts it again.
void cLabel::AddProperty(const QVariant &value) {
    if (m_properties.isEmpty())
        m_properties.append(0);
    m_properties.append(value);
    m_properties[0] = int(m_properties.size() - 1);
}

// --- zoom ---

vb::Single cLabel::zoomFactor() const {
    return zoom();
}

void cLabel::keepGeometry() {
    if (!m_control)
        return;
    m_keptLeft = m_control->Left();
    m_keptTop = m_control->Top();
    m_keptWidth = m_control->Width();
    m_keptHeight = m_control->Height();
}

// Scales the control from its kept place and size by the ratio of the new zoom to the old one.
// From zoom 2 to 3 the factor is 1.5, so a left edge kept at 300 goes to 450.
void cLabel::setZoomFactor(vb::Single z) {
    if (!std::isfinite(z))
        vb::raise(vb::Err::Overflow);
    if (z == 0)
        z = 1; // a zoom of 0 was not set yet
    if (!m_control) {
        m_zoom = z;
        return;
    }
    bool moved;
    // A control that no longer matches the kept values was moved or resized since. Its present
    // place then counts as right for the current zoom and becomes the new base.
    if (m_zoom > 0) {
        moved = m_control->Left() != m_keptLeft || m_control->Top() != m_keptTop ||
                m_control->Width() != m_keptWidth || m_control->Height() != m_keptHeight;
    } else {
        // The first zoom: what the control shows now is taken as unzoomed, its font size included,
        // and is scaled from 1.
        m_zoom = 1;
        const vb::Single shown = vb::Single(m_control->Font().pointSizeF());
        if (shown > 0 && shown != m_unzoomedSize)
            m_unzoomedSize = shown;
        moved = true;
    }
    if (moved)
        keepGeometry();
    // Skips the work only when neither the place nor the zoom changed.
    if (!moved && z == m_zoom)
        return;
    const double f = double(z) / double(m_zoom);
    m_control->Move(m_keptLeft * f, m_keptTop * f, m_keptWidth * f, m_keptHeight * f);
    m_zoom = z;
    applyFont(); // the font size becomes the unzoomed size times the new zoom
    // Read back from the control after the move and the font change, so that an adjustment the
    // control makes itself is not taken for a move next time.
    keepGeometry();
}

} // namespace kvdesign
