// ScreenLayerMembers.cpp - what the design application's items keep on combined devices
// and collection records besides their own named properties: the picture index, the
// black-box flag, the sheet data and the map location; and the highlighted copy of an
// item's picture that a selected item shows.
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/SheetData.h"
#include "platform/framework/SheetRecords.h"

#include <QPainter>

namespace kvf {

namespace {

// A whole number kept as text; 0 for an empty or damaged text.
int storedInt(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

const QString kCollectionName = QStringLiteral("CollectionName");
const QString kMapLocation = QStringLiteral("MapLocation");
const QString kUserLocation = QStringLiteral("UserLocation");

} // namespace

QString RecordSheetData::CollectionName() const {
    return m_record->GetProperty(kCollectionName);
}
void RecordSheetData::setCollectionName(const QString &name) {
    m_record->SetProperty(kCollectionName, name);
}
QString RecordSheetData::MapLocation() const {
    return m_record->GetProperty(kMapLocation);
}
void RecordSheetData::setMapLocation(const QString &location) {
    m_record->SetProperty(kMapLocation, location);
}
QString RecordSheetData::UserLocation() const {
    return m_record->GetProperty(kUserLocation);
}
void RecordSheetData::setUserLocation(const QString &location) {
    m_record->SetProperty(kUserLocation, location);
}

int FrameworkAggregate::DisplayIcon() const {
    return storedInt(GetProperty(QStringLiteral("DisplayIcon")));
}

void FrameworkAggregate::setDisplayIcon(int index) {
    SetProperty(QStringLiteral("DisplayIcon"), QString::number(index));
}

bool FrameworkAggregate::BlackBox() const {
    return GetProperty(QStringLiteral("BlackBox")) == QLatin1String("1");
}

void FrameworkAggregate::setBlackBox(bool blackBox) {
    SetProperty(QStringLiteral("BlackBox"), blackBox ? QStringLiteral("1") : QString());
}

RecordSheetData FrameworkAggregate::SheetData() {
    return RecordSheetData(*this);
}

QString CollectionRecord::MapLocation() const {
    return GetProperty(kMapLocation);
}

void CollectionRecord::setMapLocation(const QString &location) {
    SetProperty(kMapLocation, location);
}

RecordSheetData CollectionRecord::SheetData() {
    return RecordSheetData(*this);
}

QImage FrameworkDesignSheet::HighlightedPicture(const QImage &picture, int colour, int borderPixels) const {
    QImage copy = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull())
        return copy;
    const QColor frame(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); // red in the low byte
    const int border = std::clamp(borderPixels, 0, std::min(copy.width(), copy.height()) / 2);
    QPainter painter(&copy);
    painter.fillRect(0, 0, copy.width(), border, frame);
    painter.fillRect(0, copy.height() - border, copy.width(), border, frame);
    painter.fillRect(0, 0, border, copy.height(), frame);
    painter.fillRect(copy.width() - border, 0, border, copy.height(), frame);
    return copy;
}

} // namespace kvf
