// SpreadsheetRows.cpp - the cell texts of the spreadsheet view's rows.
#include "design/views/SpreadsheetRows.h"

#include "design/canvas/FarEndDescription.h"
#include "design/model/ItemActual.h"
#include "design/model/SheetParts.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/views/SpreadsheetColumns.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QLocale>

namespace kvdesign {

namespace {

// Builds the cell texts of device, media and port rows and joins them into the tabbed line the
// grid takes. Device and media rows walk a column table, and the header functions walk the same
// table, so titles and cells line up by position; the port row is written out by hand. The
// resource texts are loaded through RowTexts and handed down to each row. An absent surrogate,
// media or port raises error 91 while the row is still a local list, so the caller receives a
// whole row or none.
constexpr int kNotBindableText = 3708;
constexpr int kYesText = 2396;
constexpr int kNoText = 2397;
constexpr int kTConnText = 3628;
constexpr int kEmbeddedPortText = 3688;
constexpr int kTallyPortText = 3689;
constexpr int kWhiteboardPortText = 3690;
// 1 January 1920: earlier dates are taken as never set.
constexpr double kFirstShownDay = 7306;

// The text comes in by value, so the replacement works on a copy and the caller's string keeps its
// tabs.
QString cellText(QString text) {
    return text.replace(u'\t', u' ');
}

// The item's surrogate; error 91 when it has none.
ItemActual &surrogateOf(const cScreenObject &item) {
    ItemActual *actual = item.objActual();
    // The dereference below relies on raise not returning.
    if (!actual)
        vb::raise(vb::Err::ObjectNotSet);
    return *actual;
}

// User fields are reached through the surrogate's class, not through Member: a single device
// answers itself, a combined one through its primary device. A cast of a null pointer gives null,
// so an item without a surrogate falls through both tests to the raise, as does a surrogate of
// another class.
QString userFieldOf(const cScreenObject &item, int field) {
    ItemActual *actual = item.objActual();
    if (auto *device = dynamic_cast<cSurrogateDevice *>(actual))
        return device->UData(field);
    if (auto *combined = dynamic_cast<cSurrogateAggie *>(actual))
        return userField(combined->PrimaryDevice().get(), field);
    vb::raise(vb::Err::ObjectNotSet);
}

// The row number and the user fields are answered without looking at column.member; the remaining
// kinds read the surrogate by that name and differ only in how the value is turned into text.
QString deviceCell(const cScreenObject &item, const DeviceColumn &column, int rowNumber,
                   const RowTexts &texts) {
    switch (column.value) {
    case DeviceValue::RowNumber:
        return QString::number(rowNumber);
    case DeviceValue::UserField:
        return userFieldOf(item, column.userField);
    case DeviceValue::Date:
        return CleanDate(surrogateOf(item).Member(QLatin1String(column.member)));
    case DeviceValue::YesNo:
        return SayX(surrogateOf(item).Member(QLatin1String(column.member)), texts);
    case DeviceValue::Text:
        break;
    }
    return vb::CStr(surrogateOf(item).Member(QLatin1String(column.member)));
}

QString endDeviceCell(const kvf::FrameworkMedia &media, const MediaColumn &column) {
    // Only 1 picks the first device; any other value of end picks the second.
    const kvf::DevicePtr device = column.end == 1 ? media.Device1() : media.Device2();
    if (!device) // a media whose end device is gone still has its row
        return {};
    switch (column.value) {
    case MediaValue::EndDevice:
        return device->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' + device->DeviceName();
    case MediaValue::EndIdentifier:
        return device->deviceIdentifier();
    default:
        break;
    }
    // Reached for the end location. Trimming removes the joining blank when one part is empty: ""
    // and "B2" give "B2", and two empty parts give an empty cell.
    const kvf::DeviceFieldGroup place = device->SheetData();
    return (place.value(QStringLiteral("UserLocation")).toString() + u' ' +
            place.value(QStringLiteral("MapLocation")).toString())
        .trimmed();
}

QString mediaCell(const kvf::FrameworkMedia &media, const MediaColumn &column, int rowNumber,
                  const RowTexts &texts) {
    switch (column.value) {
    case MediaValue::RowNumber:
        return QString::number(rowNumber);
    case MediaValue::Type:
        return media.MediaTypeString();
    case MediaValue::Caption:
        return media.Caption();
    case MediaValue::Speed:
        return vb::NumberText(media.MediaSpeed());
    case MediaValue::CalculateLength:
        return SayX(media.UseScaleForLength(), texts);
    case MediaValue::Length:
        return media.GetMediaLengthString(media.MediaUnits());
    case MediaValue::CircuitInternal:
        return media.CircutIDInternal();
    case MediaValue::CircuitExternal:
        return media.CircutIDExternal();
    case MediaValue::LocalCarrier:
        return media.Text(QStringLiteral("LEC"));
    case MediaValue::InterCarrier:
        return media.Text(QStringLiteral("IEC"));
    // The three end columns share one exit, since each must first find the device at its end and
    // stay empty without one.
    case MediaValue::EndDevice:
    case MediaValue::EndIdentifier:
    case MediaValue::EndLocation:
        break;
    }
    return endDeviceCell(media, column);
}

// The port's device identifier and where the port sits.
QString portDescription(const kvf::FrameworkPort &port, int personality, const RowTexts &texts,
                        const KnownIdentifier *known) {
    const kvf::DevicePtr device = port.Device();
    if (!device)
        vb::raise(vb::Err::ObjectNotSet);
    // The caller's text is used only if it was read from this very device; for another device's
    // port the identifier is read afresh, so a leftover KnownIdentifier cannot label the wrong
    // row.
    QString text = (known && known->device == device.get() ? known->text : device->deviceIdentifier()) + u' ';
    switch (port.PortKind()) {
    case kvf::portOrdinary:
        text += port.EmbeddedPort() ? kv::GetResString(kEmbeddedPortText, {port.PortNumDisplayString(1)})
                                    : port.PortNumDisplayString(3);
        break;
    case 1:
        text += kv::GetResString(kTallyPortText, {port.PortNumDisplayString(1)});
        break;
    case 2:
        text += kv::GetResString(kWhiteboardPortText, {port.PortNumDisplayString(1)});
        break;
    default:
        break;
    }
    // The personality number tells the two rows of one T-connector port apart. The template is
    // copied first because replace changes a string in place and texts is shared by all rows.
    if (port.HasTConnector())
        text += u' ' + QString(texts.strTConn).replace(QLatin1String("%1"), QString::number(personality));
    return text;
}

} // namespace

RowTexts RowTexts::load() {
    // The values are matched to the members by position: yes, no, T-connector, not bindable. All
    // four are strings, so a swapped pair would still compile.
    return {kv::GetResString(kYesText), kv::GetResString(kNoText), kv::GetResString(kTConnText),
            kv::GetResString(kNotBindableText)};
}

// Only next is cleaned. The tabs already in text are the separators of earlier cells and must
// stay.
QString AddField(const QString &text, const QString &next) {
    return text + u'\t' + cellText(next);
}

QString rowLine(const QStringList &cells) {
    QString line;
    // The first cell is set without AddField, which would put a tab in front and shift the row by
    // one column. The cells "1", "A<tab>B" and "C" become 1, A B and C with two tabs between them;
    // an empty list gives an empty line.
    for (qsizetype i = 0; i < cells.size(); ++i)
        line = i == 0 ? cellText(cells[i]) : AddField(line, cells[i]);
    return line;
}

QString SayX(const QVariant &value, const RowTexts &texts) {
    return vb::CBool(value) ? texts.strYes : texts.strNo;
}

QString CleanDate(const QVariant &value) {
    // Stays invalid for a value of any other type, which then ends as an empty text.
    QDateTime when;
    if (value.typeId() == QMetaType::QDateTime)
        when = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        when = value.toDate().startOfDay();
    else if (value.typeId() == QMetaType::Double)
        when = vb::FromOleDate(value.toDouble());
    // Validity is tested first, so an invalid date is never converted. A double of 0 lies before
    // day 7306 and gives an empty text; 7306 itself is shown.
    if (!when.isValid() || vb::ToOleDate(when) < kFirstShownDay)
        return {};
    return QLocale().toString(when.date(), QLocale::ShortFormat);
}

QStringList deviceHeader(const cDesignSheet *design) {
    QStringList titles;
    for (const DeviceColumn &column : deviceColumns()) {
        // Without a design the user-field title is blank but still appended, so the later titles
        // keep their columns.
        if (column.value == DeviceValue::UserField)
            titles.append(design ? design->UserFieldTitle(vb::Integer(column.userField)) : QString());
        else
            titles.append(kv::GetResString(column.title));
    }
    return titles;
}

QStringList mediaHeader() {
    QStringList titles;
    for (const MediaColumn &column : mediaColumns())
        titles.append(kv::GetResString(column.title));
    return titles;
}

QStringList fixedPortHeader() {
    QStringList titles;
    for (const PortColumn &column : fixedPortColumns())
        titles.append(kv::GetResString(column.title));
    return titles;
}

QStringList deviceRowCells(const cScreenObject &item, int rowNumber, const RowTexts &texts) {
    // A combined device names its primary device on first asking; every cell of the row
    // then reads the same device.
    if (auto *combined = dynamic_cast<cSurrogateAggie *>(item.objActual()))
        combined->PrimaryDevice();
    QStringList cells;
    cells.reserve(kDeviceColumnCount);
    for (const DeviceColumn &column : deviceColumns())
        cells.append(deviceCell(item, column, rowNumber, texts));
    return cells;
}

QStringList mediaRowCells(const SheetSegment &segment, int rowNumber, const RowTexts &texts) {
    DesignMedia *meta = segment.MetaMedia();
    const kvf::MediaPtr media = meta ? meta->kfwMedia() : nullptr;
    // Covers both a segment without a media object and one whose object has no framework media;
    // below this point the media can be passed by reference.
    if (!media)
        vb::raise(vb::Err::ObjectNotSet);
    QStringList cells;
    cells.reserve(kMediaColumnCount);
    for (const MediaColumn &column : mediaColumns())
        cells.append(mediaCell(*media, column, rowNumber, texts));
    return cells;
}

QStringList portRowCells(const kvf::PortPtr &port, int rowNumber, int personality, const RowTexts &texts,
                         const KnownIdentifier *known) {
    if (!port)
        vb::raise(vb::Err::ObjectNotSet);
    // The order must be kept in step with fixedPortColumns, from which fixedPortHeader takes the
    // titles.
    return {QString::number(rowNumber),
            portDescription(*port, personality, texts, known),
            SayX(port->IsPortMultipersonality(), texts),
            port->PhysicalProtocol(),
            port->LogicalProtocol(),
            port->ConnectorType(),
            FarEndDescription(port, personality)};
}

} // namespace kvdesign
