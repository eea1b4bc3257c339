// modReadVer2.h - the converter of version-2 design sheets: a copy of the old file is
// read table by table into a new design through the ordinary item operations, every
// device upgraded to the device database, connections that no longer fit turned into
// whiteboard connections; then the copy goes to the work-order log and is deleted. The
// user's file is never written. The converted design must be saved under a new name.
#pragma once

#include "design/sheet/SheetNeighbours.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

namespace kvdesign {

class SheetContext;
class cDesignSheet;
class cScreenObject;
class cSheetWindow;

// A connection of the old file that is made again as a whiteboard connection once every
// device is read (Connector -1: a new grey port is needed).
struct PendingConnection {
    kvf::DevicePtr Device1;
    vb::Integer Connector1 = -1;
    bool Grey1 = false;
    kvf::DevicePtr Device2;
    vb::Integer Connector2 = -1;
    bool Grey2 = false;
    vb::Integer MediaType = 0, MediaSubtype = 0;
    QString Caption, Notes;
    double MediaSpeed = 0, MediaLength = 0;
    vb::Integer MediaUnits = 0;
    QString CircuitIDInternal, CircuitIDExternal, InterExchangeCarrier, LocalExchangeCarrier;
    vb::Integer UseScaleForLength = 0;
};

class modReadVer2 : public Ver2SheetReader {
public:
    explicit modReadVer2(SheetContext &sheets);

    // A new empty design without the Start Workorder dialog (the shell's open
    // procedure); nullptr when none can be made.
    std::function<cDesignSheet *()> newDesign;

    void ReadVer2Sheet(const QString &SourceFile) override { Convert(SourceFile); }
    // The conversion: True when it ran to the end. The converted design stays open either
    // way, with whatever was read.
    bool Convert(const QString &SourceFile);
    // The design the last conversion made.
    cDesignSheet *design() const { return m_design; }

private:
    void reset();
    void ReadDesignObjectList();
    void ApplyVer2SheetData(cSheetWindow &window, const dao::Recordset &row);
    void ReadVer2Collection(cSheetWindow &window);
    void ReadVer2Device(cSheetWindow &window, vb::Long collectionID);
    bool UpliftDevice(const kvf::DevicePtr &device, vb::Long iteratorID, vb::Long sheet);
    // Writes one connector of the current media row of the copy.
    void setMediaConnector(const char *connectorField, vb::Long value);
    void ReadVer2Media(cSheetWindow &window);
    void ReadVer2Drawing(cSheetWindow &window);
    void ApplyLinePoints(const std::shared_ptr<class cMetaMedia> &media, const QString &LinePoints);
    void ConvertToWhiteboard(const PendingConnection &pending);
    void recordRemoval(const PendingConnection &pending, vb::Long sheet1, vb::Long sheet2);
    cSheetWindow *windowAt(vb::Long index) const;
    void setWindowAt(vb::Long index, cSheetWindow *window);
    void applyPicture(cScreenObject &item, vb::Long displayIcon);
    void applyScale(cSheetWindow &window, const dao::Recordset &row);
    void createShape(cSheetWindow &window, int type, vb::Single x1, vb::Single y1, vb::Single x2,
                     vb::Single y2);
    void closeAll();
    void indexMediaEnds();

    SheetContext &m_sheets;
    cDesignSheet *m_design = nullptr;
    QString m_source; // the file the user opened
    QString m_copy;   // the working copy of it that is read
    dao::Database m_db;
    dao::Recordset m_objects, m_chassis, m_media, m_pictures, m_collections, m_drawings, m_sheetData;
    std::vector<cSheetWindow *> m_windows; // by sheet number, 0 the top sheet
    bool m_dontAsk = false;
    std::vector<PendingConnection> m_pending;
    // The work-order log's lines of the removed connections (media text, ends text).
    QList<QPair<QString, QString>> m_removals;
    // The media rows ending at each (sheet, iteratorID), with the end (1 or 2).
    struct MediaEnd {
        qint64 mediaID;
        int end;
    };
    QHash<QPair<vb::Long, vb::Long>, QList<MediaEnd>> m_mediaEnds;
};

} // namespace kvdesign
