// cLabelFreeText.cpp - a free text keeps itself on a drawing record of the design sheet
// (table DrawingObjects, type -2): its caption, look, and place and size at zoom 1.
#include "design/model/ItemParent.h"
#include "design/model/ScreenFields.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

namespace {

// Copies a free text label to and from its record. Save creates the record on first use, writes
// caption and look, then leaves place and size to notify_position, which can also run alone once a
// record exists. Restore reads the same fields back into the label and its control. Font size,
// place and size are divided by the zoom on the way out, so the record holds them for zoom 1.
constexpr vb::Integer kFreeTextType = -2;

QString flag(bool value) {
    return vb::CStr(value);
}

QString stored(const kvf::FrameworkRecord &record, const char *name) {
    return record.GetProperty(QLatin1String(name));
}

// Empty text counts as false here, because VB's CBool rejects an empty string.
bool storedFlag(const kvf::FrameworkRecord &record, const char *name) {
    const QString text = stored(record, name);
    return !text.isEmpty() && vb::CBool(text);
}

} // namespace

// Only a label whose screen object is of type sotText is stored; otherwise the call returns
// without touching a record.
void cLabel::Save() {
    if (!objScreenObject || objScreenObject->intType() != sotText)
        return;
    // The record is created once and kept in m_record, so later saves overwrite the same one.
    // Without a design sheet the save raises before any field is written.
    if (!m_record) {
        ItemParent *window = objScreenObject->Parent();
        PictureCache *design = window ? window->DesignSheet() : nullptr;
        kvf::FrameworkDesignSheet *sheet = design ? design->KVDesignSheet() : nullptr;
        if (!sheet)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The free text's window has no design sheet."));
        m_record =
            sheet
                ->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
                .Create();
    }
    kvf::FrameworkRecord &r = *m_record;
    const QFont font = m_control ? m_control->Font() : QFont();
    using screenfields::writeText;
    writeText(r, "Caption", Caption());
    writeText(r, "Type", QString::number(kFreeTextType));
    writeText(r, "LineColor", QString::number(m_foreColor));
    writeText(r, "FillColor", QString::number(m_backColor));
    writeText(r, "UseFill", flag(m_backStyle == 1));
    writeText(r, "FontName", m_fontName);
    writeText(r, "FontBold", flag(m_bold));
    // Rounds to the nearest whole point at zoom 1: 12 points shown at zoom 1.5 give floor(8.5) =
    // 8, and 10 points at zoom 0.75 give floor(13.83) = 13.
    const double size = std::floor(font.pointSizeF() / zoom() + 0.5);
    // A size that is not positive, such as the -1 Qt reports for a font set in pixels, leaves
    // m_unzoomedSize alone. It is still written, and Restore passes over it.
    if (size > 0)
        m_unzoomedSize = vb::Single(size);
    writeText(r, "FontSize", QString::number(size));
    writeText(r, "FontItalic", flag(m_italic));
    writeText(r, "FontUnderline", flag(font.underline()));
    writeText(r, "TextAlignment", QString::number(m_alignment));
    writeText(r, "Outline", flag(m_borderStyle == 1));
    notify_position();
}

// Needs an existing record and only logs without one. A Left of 300 at zoom 1.5 is stored as 200.
void cLabel::notify_position() {
    if (!m_record) {
        kv::LogMessage(QStringLiteral("cLabel notify_position: no foreignobject to serialize..."));
        return;
    }
    const struct {
        const char *name;
        const char *logged;
        double value;
    } fields[] = {{"Left", "ScreenLeft", Left()},
                  {"Top", "ScreenTop", Top()},
                  {"Width", "ScreenWidth", Width()},
                  {"Height", "ScreenHeight", Height()}};
    for (const auto &f : fields) {
        // Each field has its own try, so one that cannot be written is logged and the others are
        // still stored.
        try {
            screenfields::writeSingle(*m_record, f.name, vb::Single(f.value / zoom()));
        } catch (const vb::VbError &) {
            kv::LogMessage(QStringLiteral("couldn't write ") + QLatin1String(f.logged));
        }
    }
    try {
        const ItemParent *window = objScreenObject ? objScreenObject->Parent() : nullptr;
        screenfields::writeText(*m_record, screenfields::kCollectionKey, window ? window->ID() : QString());
    } catch (const vb::VbError &) {
        kv::LogMessage(QStringLiteral("couldn't write CollectionKey"));
    }
}

// The stored look goes through the label's own lets, so that what it keeps and what its
// control shows stay one: a later Save writes back what was read.
void cLabel::Restore() {
    if (!m_record) {
        kv::LogMessage(QStringLiteral("unable to restore... no serialized foreign object available"));
        return;
    }
    if (!m_control) {
        kv::LogMessage(QStringLiteral("unable to restore... no control available"));
        return;
    }
    const kvf::FrameworkRecord &r = *m_record;
    m_control->setCaption(stored(r, "Caption"));
    setForeColor(screenfields::readLong(r, "LineColor"));
    setBackStyle(storedFlag(r, "UseFill") ? 1 : 0);
    setBackColor(screenfields::readLong(r, "FillColor"));
    const QString fontName = stored(r, "FontName");
    if (!fontName.isEmpty())
        setFontName(fontName);
    setFontBold(storedFlag(r, "FontBold"));
    const vb::Single size = screenfields::readSingle(r, "FontSize");
    if (size > 0 && std::isfinite(size)) {
        // This copy of the font is not given to the control; it only serves to find the size for
        // m_unzoomedSize.
        QFont font = m_control->Font();
        font.setPointSizeF(size);
        m_unzoomedSize = vb::Single(font.pointSizeF()); // the size the font takes
    }
    setFontItalic(storedFlag(r, "FontItalic"));
    applyFont();
    // Underline is added to the font the control has after applyFont, so its other traits stay as
    // they are. Save reads underline back from that same font.
    QFont font = m_control->Font();
    font.setUnderline(storedFlag(r, "FontUnderline"));
    m_control->setFont(font);
    setAlignment(vb::CInt(screenfields::readLong(r, "TextAlignment")));
    setBorderStyle(storedFlag(r, "Outline") ? 1 : 0);
    m_control->Move(screenfields::readSingle(r, "Left"), screenfields::readSingle(r, "Top"),
                    screenfields::readSingle(r, "Width"), screenfields::readSingle(r, "Height"));
}

void cLabel::Delete() {
    if (m_record)
        m_record->Delete();
}

} // namespace kvdesign
