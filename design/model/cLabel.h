// cLabel.h - one text on a sheet: a label beside an item or on a media segment, built
// from its owner's properties through a template with field tokens, or a free text
// (item kind 3) that keeps itself on a drawing record of the design sheet. It drives one
// Label control of the drawing form, and reads and writes its label serial string.
//
// The font size is kept unzoomed; the control shows it times the label's zoom.
#pragma once

#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "platform/controls/Label.h"
#include "platform/framework/SheetRecords.h"

#include <QFont>
#include <QPointer>
#include <QVariantList>
#include <optional>

namespace kvdesign {

class ItemParent;
class cPropertyName;

class cLabel : public ItemActual, public ItemLabel {
public:
    explicit cLabel(cPropertyName &catalogue);
    ~cLabel() override;
    cLabel(const cLabel &) = delete;
    cLabel &operator=(const cLabel &) = delete;

    sotType kind() const override { return sotText; }
    QString className() const override { return QStringLiteral("cLabel"); }

    // The label's ID: the index of its Label control as text (for a free text the
    // item's ID). The public variable ID of the kind-specific object holds it.
    QString ID() const override { return ItemActual::ID; }

    // Binding. Mama: the owner control (an item's picture, or the work area for a free
    // text) on the window form, whose form gives the label its Label control; ownerZoom
    // is the item's zoom, or 0 for a free text, whose zoom stays unset until its window
    // applies one (its place and size are read back unzoomed). objMediaObject: the owner
    // is a media segment, at its zoom. Either way the label takes its look from the new
    // control.
    void setMama(controls::Control &mama, ItemParent &form, vb::Single ownerZoom);
    void setObjMediaObject(LabelledSegment &segment);
    LabelledSegment *objMediaObject() const { return m_segment; }

    vb::Single serialScale() const { return m_serialScale; }
    void setSerialScale(vb::Single scale) { m_serialScale = scale; }
    vb::Single zoomFactor() const override;
    void setZoomFactor(vb::Single zoom) override;

    // The template; a let also sets the shown text (and so places the label).
    QString ContentString() const { return m_content; }
    void setContentString(const QString &text);
    // The shown text; a let places the label.
    QString Caption() const;
    void setCaption(const QString &text);

    QString SerialString() const override;
    // Reads a serial string (outside input): "0" changes nothing; a text without ":"
    // is logged and changes nothing; a text that breaks off later keeps what was read up
    // to there and raises error 5. A position outside -1 to 8 is error 5 (text 2123).
    void setSerialString(const QString &text) override;
    void CloneFrom(const ItemLabel &source) override;

    vb::Integer Position() const { return m_position; }
    void setPosition(vb::Integer position);
    vb::Integer Displacement() const { return m_displacement; }
    void setDisplacement(vb::Integer pixels);
    void MoveIntoPosition() override;

    // The look. Font, border and flags are kept only while there is a control; colours,
    // back style and alignment are kept either way and applied when there is one.
    controls::Control *Control() const override;
    controls::Label *labelControl() const { return m_control; }
    std::optional<QFont> Font() const;
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &name);
    // The shown size: the unzoomed size times the zoom. A let is allowed while the
    // owner's FontSizeChangeEnabled is set, or when the label has no owner.
    vb::Single FontSize() const;
    void setFontSize(vb::Single size) override;
    bool FontBold() const { return m_bold; }
    void setFontBold(bool bold);
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool italic);
    vb::Integer BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(vb::Integer style);
    vb::Integer BackStyle() const { return m_backStyle; }
    void setBackStyle(vb::Integer style);
    vb::Integer Alignment() const { return m_alignment; }
    void setAlignment(vb::Integer alignment);
    vb::Long BackColor() const { return m_backColor; }
    void setBackColor(vb::Long color);
    vb::Long ForeColor() const { return m_foreColor; }
    void setForeColor(vb::Long color);
    // Applies every kept attribute to the control.
    void Refresh();
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    // The free-text dialog's flag; nothing draws it.
    bool booHorzLines() const override { return m_horzLines; }
    void setBooHorzLines(bool value) override { m_horzLines = value; }
    // A list of values that nothing inside the label reads; element 0 holds the count.
    void ClearProperties();
    void AddProperty(const QVariant &value);
    const QVariantList &properties() const { return m_properties; }

    // Free text: its drawing record in the design sheet.
    kvf::ForeignObjectPtr KFWDevice() const { return m_record; }
    void setKFWDevice(const kvf::ForeignObjectPtr &record) { m_record = record; }
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_record; }
    // Writes the free text to its drawing record, made first when there is none.
    void Save() override;
    // Writes the control's place and size (unzoomed) and the item's window.
    void notify_position() override;
    // Takes caption, look and place from the drawing record.
    void Restore();
    // Deletes the drawing record, when there is one.
    void Delete();

private:
    bool hasOwner() const { return objScreenObject || m_segment; }
    // Binds to a new control of the owner's form and takes its look.
    void bindControl(controls::Label *control, vb::Single ownerZoom);
    void applyFont();
    void keepGeometry();
    vb::Single zoom() const { return m_zoom > 0 ? m_zoom : 1; }

    cPropertyName &m_catalogue;
    QPointer<controls::Label> m_control;
    QPointer<controls::Control> m_mama;
    LabelledSegment *m_segment = nullptr;
    QString m_content;
    vb::Integer m_position = -1;
    vb::Integer m_displacement = 0;
    double m_gap = 0; // the displacement in twips
    QString m_fontName;
    vb::Single m_unzoomedSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    vb::Integer m_borderStyle = 0;
    vb::Integer m_backStyle = 0;
    vb::Integer m_alignment = 2;
    vb::Long m_backColor = 0xFFFFFF;
    vb::Long m_foreColor = 0;
    vb::Single m_serialScale = 1;
    vb::Single m_zoom = 0; // 0 until set
    double m_keptLeft = 0, m_keptTop = 0, m_keptWidth = 0, m_keptHeight = 0;
    bool m_horzLines = false;
    QVariantList m_properties;
    kvf::ForeignObjectPtr m_record;
};

} // namespace kvdesign
