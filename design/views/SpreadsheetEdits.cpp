// SpreadsheetEdits.cpp - device and media fields written from edited cells.
#include "design/views/SpreadsheetEdits.h"

#include "design/model/ItemActual.h"
#include "design/model/SheetParts.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/cSheetWindow.h"
#include "design/views/SpreadsheetColumns.h"
#include "design/views/SpreadsheetRows.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "platform/controls/GridModel.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QLocale>

namespace kvdesign {

namespace {

// These are positions in deviceColumns(), which are also the column keys that arrive as field.
// Reordering that table means changing these two numbers with it, or the special cases in
// DvcUpdateField would fall on other columns.
constexpr int kWarrantyDurationField = 27;
constexpr int kDiskSizeField = 34;

QString failureText(const vb::VbError &e) {
    return QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
}

// A number as the user types it; error 13 when it is none.
double numberFromUserText(const QString &text) {
    // The locale decides what the separators mean: under a German one "1.234,50" gives 1234.5.
    // Empty text is no number and raises, which is why the price branch of DvcUpdateField passes
    // "0" in its place.
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        vb::raise(vb::Err::TypeMismatch);
    return value;
}

// Tries the two surrogate types that carry user data and raises for another one. DvcUpdateField
// catches that error, so the edit ends as a logged refusal.
void writeUserField(ItemActual &surrogate, int index, const QString &text) {
    if (auto *device = dynamic_cast<cSurrogateDevice *>(&surrogate))
        device->setUData(index, text);
    else if (auto *combined = dynamic_cast<cSurrogateAggie *>(&surrogate))
        combined->setUData(index, text);
    else
        vb::raise(vb::Err::NoSuchMember);
}

// The cell of the row whose column key is field.
void setCellOfField(controls::GridModel &grid, int row, int field, const QString &text) {
    // Row 0 holds the titles and must not be overwritten; a row past the end is ignored as well.
    if (row < 1 || row >= grid.rows())
        return;
    for (int c = 0; c < grid.columns(); ++c)
        if (grid.columnKey(c) == field)
            grid.setText(row, c, text);
}

// A typed length names its unit in the scale's numbering (0 metres, 1 feet,
// 2 kilometres, 3 miles); the media keeps feet (0) or metres (1), so kilometres and
// miles are stored as metres and feet.
void setLengthFromText(kvf::FrameworkMedia &media, const QString &text) {
    constexpr int kFeet = 0, kMetres = 1;
    // The two numberings run opposite ways: 0 is metres in the scale's codes but feet in the
    // media's. A typed length of 2.5 with code 2 is stored as 2500 metres, and 3 with code 3 as
    // 15840 feet. A code not listed below counts as metres.
    const double length = ExtendedMedia::ParseLength(text);
    switch (ExtendedMedia::ScaleUnitsFromText(text)) {
    case 1:
        return media.SetMediaLength(length, kFeet);
    case 2:
        return media.SetMediaLength(length * 1000, kMetres);
    case 3:
        return media.SetMediaLength(length * 5280, kFeet);
    default:
        return media.SetMediaLength(length, kMetres);
    }
}

} // namespace

QDate dateFromUserText(const QString &text) {
    const QLocale locale;
    const QString typed = text.trimmed();
    QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    // Widens a two-digit year pattern, so "M/d/yy" becomes "M/d/yyyy". The test keeps a pattern
    // that already has four from being doubled to eight.
    if (!shortForm.contains(QLatin1String("yyyy")))
        shortForm.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The four-digit form goes first, so that a year typed in full is matched whole before the
    // locale's own short form is tried. The first form that gives a valid day wins.
    for (const QString &form : {shortForm, locale.dateFormat(QLocale::ShortFormat),
                                locale.dateFormat(QLocale::LongFormat)}) {
        const QDate day = locale.toDate(typed, form);
        if (day.isValid())
            return day;
    }
    const QDate iso = QDate::fromString(typed, Qt::ISODate);
    if (!iso.isValid())
        vb::raise(vb::Err::TypeMismatch);
    return iso;
}

bool DvcUpdateField(cSheetWindow &window, qint64 itemPosition, int field, const QString &text) {
    const std::span<const DeviceColumn> columns = deviceColumns();
    // The range test must stand before the lookup, since the || stops there for a bad index. A
    // refusal here is silent, unlike the errors caught below.
    if (field < 0 || field >= qint64(columns.size()) || columns[size_t(field)].kind == ColumnReadOnly)
        return false;
    const DeviceColumn &column = columns[size_t(field)];
    try {
        const std::shared_ptr<cScreenObject> item = window.ScreenObjects.Item(itemPosition);
        ItemActual *surrogate = item ? item->objActual() : nullptr;
        // A missing item and an item without a surrogate take the same path: the error is caught
        // below, logged and answered with false.
        if (!surrogate)
            vb::raise(vb::Err::ObjectNotSet);
        const QString member = QLatin1String(column.member);
        switch (column.value) {
        // User fields are addressed by their number, not by a property name, so member plays no
        // part here.
        case DeviceValue::UserField:
            writeUserField(*surrogate, column.userField, text);
            return true;
        case DeviceValue::Date:
            surrogate->SetMember(member, dateFromUserText(text));
            return true;
        default:
            break;
        }
        // The price is read by the locale, turned into plain number text and read back by Val,
        // which knows only the point as decimal sign. "12,50" typed under a German locale is
        // therefore stored as 12.5, and an emptied cell as 0.
        if (column.kind == ColumnPrice) {
            // Read by the locale, then stored as the plain number it shows as.
            const double price = numberFromUserText(text.isEmpty() ? QStringLiteral("0") : text);
            surrogate->SetMember(member, vb::Val(vb::NumberText(price)));
        } else if (field == kDiskSizeField) {
            // Val takes the leading number and ignores what follows, so "500 GB" stores 500 and
            // text without a number stores 0 instead of being refused.
            surrogate->SetMember(member, vb::Val(text));
        } else if (field == kWarrantyDurationField && text.isEmpty()) {
            surrogate->SetMember(member, QStringLiteral("0"));
        } else {
            surrogate->SetMember(member, text);
        }
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error updating device data -- ") + failureText(e));
        return false;
    }
}

bool MedUpdateField(cSheetWindow &window, controls::GridModel &grid, int row, const RowTexts &texts,
                    qint64 segmentPosition, int field, const QString &text) {
    const std::span<const MediaColumn> columns = mediaColumns();
    // As in DvcUpdateField, the index is checked before it is used, and read-only columns are
    // refused without a log entry.
    if (field < 0 || field >= qint64(columns.size()) || columns[size_t(field)].kind == ColumnReadOnly)
        return false;
    // These are positions in mediaColumns(), used as column keys to find the two cells that depend
    // on each other.
    const int lengthField = 5, calculateField = 4;
    try {
        const std::shared_ptr<SheetSegment> segment = window.Medias.Item(segmentPosition);
        auto *meta = segment ? dynamic_cast<cMetaMedia *>(segment->MetaMedia()) : nullptr;
        const kvf::MediaPtr media = meta ? meta->kfwMedia() : nullptr;
        // One test covers the whole chain: no segment, logical media of another type, or no
        // framework media behind it.
        if (!media)
            vb::raise(vb::Err::ObjectNotSet);
        switch (columns[size_t(field)].value) {
        case MediaValue::Caption:
            media->setCaption(text);
            return true;
        case MediaValue::Speed: {
            // Zero stands for unusable text here, so a speed of 0 cannot be set and the media
            // keeps its old one.
            const double speed = kv::JValue(text);
            if (speed == 0)
                return false;
            media->setMediaSpeed(speed);
            return true;
        }
        case MediaValue::CalculateLength:
            if (text.compare(texts.strYes, Qt::CaseInsensitive) == 0) {
                // When the scale is already in use, nothing is recalculated. Otherwise the length
                // text is read after CalculateLength, so that the cell shows the new value.
                if (!media->UseScaleForLength()) {
                    media->setUseScaleForLength(true);
                    meta->CalculateLength();
                    setCellOfField(grid, row, lengthField, media->GetMediaLengthString(media->MediaUnits()));
                }
                // Puts the standard spelling in the cell, whatever case the user typed.
                setCellOfField(grid, row, calculateField, texts.strYes);
                return true;
            }
            if (text.compare(texts.strNo, Qt::CaseInsensitive) == 0) {
                // The length itself is left alone: the media keeps its last value, which no longer
                // follows the scale.
                media->setUseScaleForLength(false);
                setCellOfField(grid, row, calculateField, texts.strNo);
                return true;
            }
            return false;
        case MediaValue::Length:
            // A typed length replaces the calculated one, so use of the scale is switched off and
            // its cell set to No along with it.
            if (media->UseScaleForLength()) {
                media->setUseScaleForLength(false);
                setCellOfField(grid, row, calculateField, texts.strNo);
            }
            setLengthFromText(*media, text);
            // The cell is filled from the media, not from the typed text, because the unit may
            // have changed: kilometres come back as metres.
            setCellOfField(grid, row, lengthField, media->GetMediaLengthString(media->MediaUnits()));
            return true;
        case MediaValue::CircuitInternal:
            media->setCircutIDInternal(text);
            return true;
        case MediaValue::CircuitExternal:
            media->setCircutIDExternal(text);
            return true;
        case MediaValue::LocalCarrier:
            media->setText(QStringLiteral("LEC"), text);
            return true;
        case MediaValue::InterCarrier:
            media->setText(QStringLiteral("IEC"), text);
            return true;
        // Columns that have no setter above, such as those of the end devices, are refused even if
        // their kind would allow editing.
        default:
            return false;
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error updating media data -- ") + failureText(e));
        return false;
    }
}

} // namespace kvdesign
