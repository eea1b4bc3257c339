// cPropertyName.h - the catalogue of label fields: every property a label can show, by
// number (0 to 58 of items, 59 to 67 of media, 55 free text), with its display name and
// its value on a device, combined device, collection, offpage connector or media; the
// field lists of the label dialogs; label templates turned into shown text; and the
// label lists of items and media segments, read and applied. The program has one,
// installed in the model's context; it also makes the labels and the free texts.
#pragma once

#include "design/model/ItemLabel.h"
#include "design/model/SharedFonts.h"
#include "platform/vb/Conversions.h"

#include <QString>
#include <QVariant>

class QListWidget;

namespace controls {
class PictureBox;
}

namespace kvdesign {

class ItemActual;
class ModelContext;

class cPropertyName : public LabelServices {
public:
    cPropertyName() = default;
    cPropertyName(const cPropertyName &) = delete;
    cPropertyName &operator=(const cPropertyName &) = delete;

    // Makes this the context's label services and its maker of free texts.
    void install(ModelContext &context);

    // --- label lists ---
    // The owner's label list, built from its labels.
    QString SerializeLabels(const LabelOwner &owner) const;
    // Applies a label list: the owner keeps the text, labels beyond the list's elements
    // go (the last first), label i reads element i, and missing ones are added. Errors
    // of single labels are ignored.
    void SerializeLabels(cScreenObject &item, const QString &labelString) override;
    void SerializeLabels(LabelledSegment &segment, const QString &labelString) override;
    // The same for any other holder of labels (the label layout dialogs' previews).
    void applyLabelList(LabelOwner &owner, const QString &labelString);
    // SerializeLabels with the owner's own list: the shown texts follow its properties.
    void RefreshLabels(cScreenObject &item) override;
    void RefreshLabels(LabelledSegment &segment);
    void RefreshLabels(cMediaSegment &segment) override;
    // RefreshLabels for every item of a sheet window's ScreenObjects (media segments
    // are refreshed by their own redraw).
    template <class Window> void RefreshFormLabels(Window &objWnd) {
        for (const auto &item : objWnd.ScreenObjects)
            RefreshLabels(*item);
    }

    // --- fields ---
    // The display name ("<" name ">" with varBracket); text 2124 "ERROR!" for a number
    // that is no field, error 5 for 42.
    QString FieldName(vb::Integer index, bool varBracket = false) const;
    // The value of field index on the item (by its kind) or on the segment's media.
    QVariant FieldValue(vb::Integer index, cScreenObject &item) const;
    QVariant FieldValue(vb::Integer index, const LabelledSegment &segment) const {
        return MediaFieldValue(index, segment);
    }
    QVariant MediaFieldValue(vb::Integer index, const LabelledSegment &segment) const;

    // --- templates ---
    // The shown text of a template: every token "<n>" replaced by the value of field n
    // (inserted values are not scanned again), then "%N" made a line break. The scan
    // stops at a "<" that begins no token, leaving the rest as it is.
    QString Detokenize(cScreenObject &item, const QString &strWhatever) const;
    QString Detokenize(const LabelledSegment &segment, const QString &strWhatever) const;
    // The template with "[field name]" for each token (nothing for free text, 55).
    QString DetokenizeFieldNames(const QString &strWhatever) const;

    // --- the field lists of the label dialogs ---
    // Each entry carries its field number as item data (Qt::UserRole). With
    // varIncludeFreeText field 55 comes first; with varIncludeNone a closing entry
    // without item data ends the list.
    void DvcFieldsToControl(QListWidget &ctlName, bool varIncludeNone = false,
                            bool varIncludeFreeText = false) const;
    void ColFieldsToControl(QListWidget &ctlName, bool varIncludeNone = false,
                            bool varIncludeFreeText = false) const;
    void OPFieldsToControl(QListWidget &ctlName, bool varIncludeNone = false,
                           bool varIncludeFreeText = false) const;
    void MedFieldsToControl(QListWidget &ctlName, bool varIncludeNone = false,
                            bool varIncludeFreeText = false) const;
    // Has no effect.
    void PopArrayFromFieldString(const QString &) const {}

    // --- labels ---
    std::shared_ptr<ItemLabel> NewLabel(cScreenObject &item, controls::Control &mama) override;
    std::shared_ptr<ItemLabel> NewLabel(LabelledSegment &segment);
    std::shared_ptr<ItemLabel> NewMediaLabel(cMediaSegment &segment) override;
    // A free text for item, its control on the work area.
    std::shared_ptr<ItemActual> NewFreeText(cScreenObject &item, controls::PictureBox &workArea);
    // The fonts of the labels, shared between equal ones.
    SharedFonts &labelFonts() { return m_labelFonts; }

private:
    static void prefetchFields(cScreenObject &item);

    SharedFonts m_labelFonts;
};

} // namespace kvdesign
