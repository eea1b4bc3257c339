// modReadVer2.cpp - the conversion of a version-2 sheet. The old file is outside input:
// every field may be missing, null, of another type or out of range; such a value is
// treated as missing (and logged where it matters), never narrowed into range.
#include "design/canvas/modReadVer2.h"

#include "design/canvas/FreeDrawing.h"
#include "design/canvas/ScaleCommands.h"
#include "design/canvas/ShapeCommands.h"
#include "design/canvas/kvKDFBackground.h"
#include "design/model/ItemLabel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/Settings.h"
#include "foundation/TempNames.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/controls/Label.h"
#include "platform/dao/SchemaCheck.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <cmath>
#include <exception>
#include <optional>

namespace kvdesign {

namespace {

// Jet errors the conversion names.
constexpr int kNoCurrentRecord = 3021;
// An error with this number makes Convert report code 125; other read errors are reported as code
// 411.
constexpr int kReadError387 = 387;
// The largest window table: sheet numbers beyond it are refused, however many
// collections the file claims.
constexpr vb::Long kMostWindows = 30000;

// A field of the current row; invalid when the table lacks it, the row has none or it
// is Null.
QVariant v2Field(const dao::Recordset &rs, const char *name) {
    // Testing the column first means a table without it gives the invalid value without an error
    // being raised. Callers can therefore read optional columns freely and need to check nothing
    // but isValid().
    const QString column = QLatin1String(name);
    try {
        if (!rs.isOpen() || !rs.hasField(column))
            return {};
        return rs.Fields(column).Value();
    } catch (const vb::VbError &) {
        // A failed read gives the same invalid value as a missing column, so one unreadable field
        // does not end the conversion.
        return {};
    }
}

// A missing field and an empty one both come back as empty text. Where the difference matters,
// test v2Field first, as setText in ApplyVer2SheetData does.
QString v2Text(const dao::Recordset &rs, const char *name) {
    const QVariant v = v2Field(rs, name);
    return v.isValid() ? v.toString() : QString();
}

// A finite number within [low, high], else nothing.
std::optional<double> v2Number(const dao::Recordset &rs, const char *name, double low, double high) {
    const QVariant v = v2Field(rs, name);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // NaN compares false against both bounds, so the range test alone would let it through;
    // isfinite refuses it. Both bounds are inclusive.
    if (!ok || !std::isfinite(d) || d < low || d > high)
        return std::nullopt;
    return d;
}

// The range is checked before the fraction is cut off. With a high of 32767 a stored 32767.5 is
// refused rather than cut to 32767, while 2.9 is accepted and gives 2. A caller that narrows the
// result to a 16-bit integer must pass bounds that fit one; the defaults cover just the 32-bit
// range.
std::optional<vb::Long> v2Whole(const dao::Recordset &rs, const char *name, double low = -2147483648.0,
                                double high = 2147483647.0) {
    const std::optional<double> d = v2Number(rs, name, low, high);
    if (!d)
        return std::nullopt;
    return vb::Long(std::trunc(*d));
}

// A missing or null flag reads as false, the same as a stored false. setFlag in ApplyVer2SheetData
// tests the field first so that a missing flag does not overwrite a setting.
bool v2Flag(const dao::Recordset &rs, const char *name) {
    const QVariant v = v2Field(rs, name);
    return v.isValid() && v.toBool();
}

// The factor of a stored size code; nothing leaves the item at its size.
std::optional<vb::Single> v2SizeFactor(std::optional<vb::Long> code) {
    if (!code)
        return std::nullopt;
    // A stored 103 gives 1.25, for instance, so the item is enlarged by a quarter. Codes such as 1
    // or 102 fall to the default and give nothing, and the callers then skip Resize altogether.
    switch (*code) {
    case 100:
        return 0.5f;
    case 0:
    case 101:
        return 0.75f;
    case 2:
    case 103:
        return 1.25f;
    case 104:
        return 1.5f;
    default:
        return std::nullopt;
    }
}

// Copies the current row into a map by column name, with null fields kept as they are. Errors are
// not caught here, unlike in v2Field, so the recordset must be on a row.
QVariantMap v2RowOf(const dao::Recordset &rs) {
    QVariantMap row;
    for (int f = 0; f < rs.FieldCount(); ++f)
        row.insert(rs.Fields(f).Name(), rs.Fields(f).Value());
    return row;
}

// Null for a null item, for an item that is not a surrogate device and for a surrogate without a
// framework device. Callers have this one result to test.
kvf::DevicePtr v2FrameworkDevice(const cScreenObject *item) {
    const auto *device = item ? dynamic_cast<const cSurrogateDevice *>(item->objActualPtr().get()) : nullptr;
    return device ? device->KFWDevice() : nullptr;
}

// The most grey ports a stored connector may make a device have.
constexpr int kMostGreyPorts = 256;

// The AnyPort index of a device's grey port: a new device has none of the grey ports
// the old file numbers, so those up to it are made.
int v2GreyPort(kvf::FrameworkDevice &device, int grey) {
    // Stored grey 2 on a device with no grey ports makes three of them, 0 to 2. A number of 256 or
    // more makes none, so that a damaged file cannot ask for tens of thousands of ports.
    if (grey < kMostGreyPorts)
        while (device.GreyPortCount() <= grey)
            device.AddGreyPort(true);
    // Grey ports are addressed after the ordinary ones: with 4 ordinary ports, grey 2 has the
    // index 6.
    return device.GetAllPortCount() + grey;
}

// A field of a framework media that cannot be set is left as it is.
template <class Set> void v2Ignore(Set &&set) {
    // Each setter is given its own call of v2Ignore, so one that is refused does not keep the
    // following ones from running. Errors that are not a VbError still pass through.
    try {
        set();
    } catch (const vb::VbError &) {
    }
}

// The texts, speed and carriers of a media of the old file.
void applyMediaTexts(kvf::FrameworkMedia &fm, const PendingConnection &p) {
    // Shared by ReadVer2Media and ConvertToWhiteboard, so a media carries the same texts whether
    // it was joined at its stored ports or moved to the whiteboard.
    v2Ignore([&] { fm.setCaption(p.Caption); });
    v2Ignore([&] { fm.setText(QStringLiteral("Notes"), p.Notes); });
    v2Ignore([&] { fm.setMediaSpeed(p.MediaSpeed); });
    v2Ignore([&] { fm.setCircutIDInternal(p.CircuitIDInternal); });
    v2Ignore([&] { fm.setCircutIDExternal(p.CircuitIDExternal); });
    v2Ignore([&] { fm.setText(QStringLiteral("IEC"), p.InterExchangeCarrier); });
    v2Ignore([&] { fm.setText(QStringLiteral("LEC"), p.LocalExchangeCarrier); });
}

// A stop of the conversion with one of its codes.
struct ConversionStop {
    // The step that stopped: 409 for making the design or the copy, 410 for opening the required
    // tables, 411 or 125 for the reading after that.
    int code;
    // The number of the underlying error, shown in the message next to the code.
    int number;
    QString description;
};

// Nothing in the old program's files is ours: a schema of none refuses any view or
// trigger, leaves every index out of the copy, and makes plain every table that carries
// SQL of its own.
const dao::OwnSchema &version2Schema() {
    // Built at the first conversion and kept for the rest of the program's run, together with its
    // in-memory connection.
    static const dao::OwnSchema schema(dao::openMemoryConnection(), dao::OwnSchema::FileSql::LeftOut);
    return schema;
}

} // namespace

modReadVer2::modReadVer2(SheetContext &sheets) : m_sheets(sheets) {}

// Runs at the start of each Convert so that nothing of an earlier file, such as its window table
// or its "don't ask again" answer, carries over. The recordsets and the database are left to
// closeAll.
void modReadVer2::reset() {
    m_design = nullptr;
    m_source.clear();
    m_copy.clear();
    m_windows.clear();
    m_dontAsk = false;
    m_pending.clear();
    m_removals.clear();
    m_mediaEnds.clear();
}

cSheetWindow *modReadVer2::windowAt(vb::Long index) const {
    // Gives null for the -1 that callers use in place of a missing number, for a number past the
    // table, and for a sheet whose collection has not been read yet.
    if (index < 0 || size_t(index) >= m_windows.size())
        return nullptr;
    return m_windows[size_t(index)];
}

// A refused number is logged and dropped. Objects that name this sheet later find no window and
// are skipped by ReadDesignObjectList.
void modReadVer2::setWindowAt(vb::Long index, cSheetWindow *window) {
    if (index < 0 || size_t(index) >= m_windows.size()) {
        kv::LogMessage(QStringLiteral("sheet number %1 is beyond the window table").arg(index));
        return;
    }
    m_windows[size_t(index)] = window;
}

// The tables go before the database they belong to. Each close has its own try, so one failure
// does not leave the rest open, and Convert can call this both before the framework's conversion
// and again at its end.
void modReadVer2::closeAll() {
    for (dao::Recordset *rs :
         {&m_objects, &m_chassis, &m_media, &m_pictures, &m_collections, &m_drawings, &m_sheetData}) {
        try {
            if (rs->isOpen())
                rs->Close();
        } catch (const vb::VbError &) {
        }
        *rs = dao::Recordset();
    }
    try {
        if (m_db.isOpen())
            m_db.Close();
    } catch (const vb::VbError &) {
    }
    m_db = dao::Database();
}

// Works on a private copy of the file in a fixed order: prepare the copy, open its tables, read
// the objects, commit the renumbered connectors, close the copy, run the framework's conversion on
// it, log the removed connections and draw the whiteboard ones. A stop is shown to the user and
// gives false; true means the sequence ran through, even if single objects were skipped and
// logged.
bool modReadVer2::Convert(const QString &SourceFile) {
    reset();
    m_source = SourceFile;
    States &states = m_sheets.states();
    ShellServices &shell = m_sheets.shell();
    states.SetState(ST_LoadingFile);
    // Without a design the run goes on to the first test in the try block, so that this case is
    // reported like the other stops.
    m_design = newDesign ? newDesign() : nullptr;
    // Held to the end, so that a design closed meanwhile is still there to finish with.
    const std::shared_ptr<cDesignSheet> keep = m_design ? m_design->weak_from_this().lock() : nullptr;
    // Set again after newDesign() has run, so the loading state holds whatever that call did to
    // it.
    states.SetState(ST_LoadingFile);
    bool done = false;
    // The window answers within about a second; pictures past that are drawn later.
    const kv::LoggedPictureOpen opening(QStringLiteral("Design ") + SourceFile,
                                        pictures::PictureOpen::Waits::ForAnAnswer,
                                        m_design ? m_design->pictureAccount() : nullptr);
    // The inner try turns a VbError or a standard exception into a ConversionStop, and the outer
    // one reports it in a single place. A ConversionStop thrown further in derives from neither,
    // so it passes the inner handlers with its own code intact.
    try {
        try {
            if (!m_design)
                throw ConversionStop{409, vb::Err::ObjectNotSet,
                                     QStringLiteral("No new design could be made.")};
            const QString name = QFileInfo(SourceFile).fileName();
            try {
                m_copy = kv::NewTempFileName();
                // QFile::copy does not overwrite an existing file, so whatever stands under the
                // temporary name has to go first.
                QFile::remove(m_copy);
                if (!QFile::copy(SourceFile, m_copy))
                    vb::raise(vb::Err::FileNotFound,
                              QStringLiteral("%1 cannot be copied to %2.").arg(SourceFile, m_copy));
                // QFile::copy takes over the source's permissions. A read-only source would
                // otherwise give a copy whose connectors could not be renumbered.
                QFile(m_copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                // What is wrong with the copy's contents is wrong with the user's file.
                m_db = dao::OpenWorkingCopy(m_copy, SourceFile);
                // The converter writes into the copy: a trigger, an index or a CHECK the file
                // carries would run there. Nothing of the file is read before this.
                version2Schema().prepareCopy(m_db.connection(), SourceFile);
                m_design->setStrFileName(SourceFile);
                shell.ShowStatusMessage(kv::GetResString(4022, {name}));
            } catch (const vb::VbError &e) {
                // Any failure up to here, from the copying to the preparing of the copy, is
                // reported as code 409 with the number and text of the error behind it.
                throw ConversionStop{409, e.number(), e.description()};
            }
            try {
                // These five tables have to open, or the conversion stops with code 410.
                // DrawingObjects and sheetData, opened further down, are optional.
                m_objects = m_db.OpenRecordset(QStringLiteral("designObjectList"), dao::dbOpenTable);
                m_chassis = m_db.OpenRecordset(QStringLiteral("chassisObjects"), dao::dbOpenTable);
                m_media = m_db.OpenRecordset(QStringLiteral("mediaObjects"), dao::dbOpenTable);
                m_pictures = m_db.OpenRecordset(QStringLiteral("Pictures"), dao::dbOpenTable);
                m_collections = m_db.OpenRecordset(QStringLiteral("collectionObjects"), dao::dbOpenTable);
            } catch (const vb::VbError &e) {
                throw ConversionStop{410, e.number(), e.description()};
            }
            // Built before any connector is rewritten. UpliftDevice changes only the connector
            // columns, not the sheet, device or ID columns the index is made from, so the index
            // stays right for the whole run.
            indexMediaEnds();
            // Each index set once: setting one reads the table's keys again.
            for (dao::Recordset *rs : {&m_chassis, &m_media, &m_collections})
                rs->setIndex(QStringLiteral("PrimaryKey"));
            // The table is indexed by stored sheet number, and those numbers may have gaps, so it
            // gets more room than there are collections. 10 collections give 60 slots, which hold
            // the numbers 0 to 59; 10000 would give 30030 and are cut to 30000.
            const vb::Long windows =
                std::min<vb::Long>(vb::Long(m_collections.RecordCount()) * 3 + 30, kMostWindows);
            // A null slot means that no window has been made for that sheet number so far.
            m_windows.assign(size_t(windows), nullptr);
            // A file without drawings still converts: ReadVer2Drawing tests isOpen() before it
            // uses the table.
            try {
                m_drawings = m_db.OpenRecordset(QStringLiteral("DrawingObjects"), dao::dbOpenTable);
                m_drawings.setIndex(QStringLiteral("PrimaryKey"));
            } catch (const vb::VbError &) {
            }
            // Without this table the top sheet keeps the settings and the design the user field
            // titles they were created with.
            try {
                m_sheetData = m_db.OpenRecordset(QStringLiteral("sheetData"), dao::dbOpenTable);
            } catch (const vb::VbError &) {
            }
            // Used for the stages where errors are caught close to their source, so that they get
            // the same codes as those caught by the general handler below.
            const auto readError = [](const vb::VbError &e) {
                return ConversionStop{e.number() == kReadError387 ? 125 : 411, e.number(), e.description()};
            };
            const std::shared_ptr<cSheetWindow> top = m_design->TopSheet();
            if (!top)
                throw ConversionStop{411, vb::Err::ObjectNotSet,
                                     QStringLiteral("The new design has no top sheet.")};
            bool haveSheetData = false;
            try {
                if (m_sheetData.isOpen()) {
                    m_sheetData.MoveFirst();
                    haveSheetData = !m_sheetData.Eof();
                }
            } catch (const vb::VbError &e) {
                // "No current record" is what moving to the first row of an empty table raises. It
                // just means there are no sheet settings, so the conversion goes on.
                if (e.number() != kNoCurrentRecord)
                    throw readError(e);
            }
            if (haveSheetData) {
                ApplyVer2SheetData(*top, m_sheetData);
                for (int i = 1; i <= 10; ++i) {
                    // The column names run from UserField1Name to UserField10Name. The temporary
                    // byte array lives until the end of this statement, so the pointer is good for
                    // the call but must not be kept beyond it.
                    const QVariant title =
                        v2Field(m_sheetData, QStringLiteral("UserField%1Name").arg(i).toLatin1().constData());
                    // A missing title leaves the design's own one in place.
                    if (title.isValid())
                        m_design->setUserFieldTitle(i, title.toString());
                }
            }
            // Sheet number 0 is the top sheet. The other slots are filled as ReadVer2Collection
            // makes their windows.
            m_windows[0] = top.get();
            // The connectors renumbered in the copy are written at the end in one go rather
            // than one commit each; a stop before then leaves the copy as it was.
            bool inTransaction = false;
            // A transaction that cannot be started is no reason to stop. The connectors are then
            // written without one, and rollBack has nothing to do.
            try {
                m_db.BeginTrans();
                inTransaction = true;
            } catch (const vb::VbError &) {
            }
            // A stop undoes the renumbering at once rather than leaving it to the close.
            const auto rollBack = [&] {
                if (!inTransaction)
                    return;
                // Cleared before the attempt, so a rollback that fails is not tried a second time.
                inTransaction = false;
                try {
                    m_db.Rollback();
                } catch (const vb::VbError &e) {
                    kv::LogMessage(QStringLiteral("The renumbered connectors could not be rolled back: ") +
                                   e.description());
                }
            };
            try {
                ReadDesignObjectList();
                // Inside the try, so that a commit that fails is rolled back and reported like a
                // failed read.
                if (inTransaction)
                    m_db.CommitTrans();
            } catch (const vb::VbError &e) {
                rollBack();
                throw readError(e);
            } catch (...) {
                // Catches what is not a VbError, such as running out of memory. The rollback is
                // the same, and the exception goes on unchanged to be translated further out.
                rollBack();
                throw;
            }
            kv::LogTrace(QStringLiteral("finished reading design object table!"));
            // ExecuteConversion is given the copy by its path. The new connector numbers must be
            // committed and the tables closed before it opens the file.
            closeAll();
            kv::LogTrace(QStringLiteral("about to issue the KFWLog.executeconversion command against file ") +
                         QStringLiteral("%1, the copy of %2").arg(m_copy, SourceFile));
            // A failure here is logged and does not undo the sheets already built; the conversion
            // can still return true.
            try {
                if (m_design->KFWLog)
                    m_design->KFWLog->ExecuteConversion(m_copy, SourceFile);
            } catch (const vb::VbError &e) {
                kv::LogMessage(QStringLiteral("KFWLog.ExecuteConversion returned error %1: %2")
                                   .arg(e.number())
                                   .arg(e.description()));
            }
            // The conversion's workorder exists only now: the removed connections go into it.
            for (const auto &[media, ends] : std::as_const(m_removals)) {
                // Each entry has its own try, so one that cannot be logged does not lose the ones
                // after it.
                try {
                    if (m_design->KFWLog)
                        m_design->KFWLog->upliftComponent(media, ends);
                } catch (const vb::VbError &e) {
                    kv::LogMessage(QStringLiteral("error logging a removed connection -- %1: %2")
                                       .arg(e.number())
                                       .arg(e.description()));
                }
            }
            // Comes after the whole object list has been read. An end without a connector gets a
            // newly added grey port, and adding those earlier could take numbers that later media
            // rows refer to.
            if (!m_pending.empty()) {
                for (const PendingConnection &pending : m_pending)
                    ConvertToWhiteboard(pending);
                kv::MsgBox(kv::GetResString(4017), kv::vbInformation);
            }
            // Reached when no stop was thrown on the way; the single place that makes the result
            // true.
            done = true;
        } catch (const vb::VbError &e) { // any other read error
            throw ConversionStop{e.number() == kReadError387 ? 125 : 411, e.number(), e.description()};
        } catch (const std::exception &e) { // a value too large to hold, say
            throw ConversionStop{411, vb::Err::OutOfMemory, QString::fromLocal8Bit(e.what())};
        }
    } catch (const ConversionStop &stop) {
        shell.ShowStatusMessage(kv::GetResString(4020));
        const QString message = kv::GetResString(4018, {stop.code, stop.number, stop.description});
        kv::LogMessage(message);
        kv::MsgBox(message, kv::vbOKOnly);
        // The design is not closed after a stop. It stays open with whatever was read so far,
        // under a name built from the file name by string 4019 instead of the full path.
        if (m_design)
            m_design->setStrFileName(kv::GetResString(4019, {QFileInfo(SourceFile).fileName()}));
    }
    // A stop can come while tables are still open. They are closed before the copy is removed,
    // because Windows does not delete a file that is open.
    closeAll();
    // The name is still empty when the run stopped before a copy was made.
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
    shell.ShowProgress(0);
    states.ResetToBaseState();
    return done;
}

// Maps a sheet and device number to the media that end there, with the end's number. Media 7 from
// device 3 on sheet 0 to device 5 on sheet 2 is entered as (7, 1) under {0, 3} and as (7, 2) under
// {2, 5}. An end with its sheet or device missing is left out.
void modReadVer2::indexMediaEnds() {
    m_mediaEnds.clear();
    // At the end and at the beginning at once means the table has no rows, and MoveFirst would
    // raise an error there.
    if (m_media.Eof() && m_media.Bof())
        return;
    for (m_media.MoveFirst(); !m_media.Eof(); m_media.MoveNext()) {
        const std::optional<vb::Long> id = v2Whole(m_media, "MediaID");
        // Without its ID the row could not be sought again by UpliftDevice, so it is left out of
        // the index.
        if (!id)
            continue;
        // A media whose two ends are the same device counts at its first end.
        const std::optional<vb::Long> sheet1 = v2Whole(m_media, "SheetReference1"),
                                      device1 = v2Whole(m_media, "Device1");
        const std::optional<vb::Long> sheet2 = v2Whole(m_media, "SheetReference2"),
                                      device2 = v2Whole(m_media, "Device2");
        if (sheet1 && device1)
            m_mediaEnds[{*sheet1, *device1}].append({*id, 1});
        // With both ends at {0, 3}, media 7 is entered just once, as (7, 1). That agrees with
        // UpliftDevice, which tries end 1 first when it writes the new port back.
        if (sheet2 && device2 && !(sheet1 == sheet2 && device1 == device2))
            m_mediaEnds[{*sheet2, *device2}].append({*id, 2});
    }
}

// Takes the rows in the order they are stored, and that order matters. A collection's row has to
// come before the objects on its sheet, since that row makes their window, and a device's row
// before the media that end at it. Objects met too early are logged and skipped.
void modReadVer2::ReadDesignObjectList() {
    ShellServices &shell = m_sheets.shell();
    if (m_objects.Eof() && m_objects.Bof()) {
        if (m_sheets.Beep)
            m_sheets.Beep();
        shell.ShowStatusMessage(kv::GetResString(4023));
        return;
    }
    m_objects.MoveFirst();
    shell.ShowProgress(0);
    // At least 1, so that the progress calculation cannot divide by zero.
    const int total = std::max(1, m_objects.RecordCount());
    int done = 0;
    while (!m_objects.Eof()) {
        // A missing number becomes -1, for which windowAt gives null, so the row is logged as
        // being on an unknown sheet.
        const vb::Long collectionID = v2Whole(m_objects, "collectionID").value_or(-1);
        cSheetWindow *window = windowAt(collectionID);
        // Compared with case: drawings are named "drawingObjects" here although their table is
        // opened as "DrawingObjects". A row of some other kind is passed over without a log line.
        const QString kind = v2Text(m_objects, "datasheetReference");
        if (!window) {
            kv::LogMessage(QStringLiteral("design object on unknown sheet %1 skipped").arg(collectionID));
        } else if (kind == QLatin1String("collectionObjects")) {
            ReadVer2Collection(*window);
            // Repaints only: a click must not close the design half converted.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Events handled just above may have closed the design. The error leaves through
            // Convert's rollback, and until then m_design stays usable because Convert holds a
            // reference to it.
            if (!m_sheets.DesignSheets.Contains(m_design->ID()))
                vb::raise(vb::Err::ObjectNotSet,
                          QStringLiteral("The design was closed during the conversion."));
        } else if (kind == QLatin1String("chassisObjects")) {
            ReadVer2Device(*window, collectionID);
        } else if (kind == QLatin1String("mediaObjects")) {
            ReadVer2Media(*window);
        } else if (kind == QLatin1String("drawingObjects")) {
            ReadVer2Drawing(*window);
        }
        // Skipped rows count as well, so the bar reaches its end whatever the file holds. Row 3 of
        // 7 shows 43 percent.
        ++done;
        shell.ShowProgress(int(std::lround(done * 100.0 / total)));
        m_objects.MoveNext();
    }
    // The shapes are saved in one go once the drawings have been read, not one by one in
    // createShape.
    FreeDrawing::SaveAllShapes(m_sheets);
}

void modReadVer2::applyPicture(cScreenObject &item, vb::Long displayIcon) {
    // The design files its pictures under the old icon number, so items with the same icon share
    // one picture and the copy is read once for it.
    PictureKey key;
    key.ver2Index = displayIcon;
    std::shared_ptr<cItemPicture> picture = m_design->FindPicture(key);
    if (!picture) {
        pictures::ShownPicture pix = m_sheets.model.devicePictures.getPix(m_copy, displayIcon, m_source);
        // The default picture is then filed under the missing number too, and later items with
        // that number get it without another search of the file.
        if (pix.isNull()) // the old file has no picture of that number
            pix = frmExtraResources::defaultDevicePicture();
        picture = m_design->AddDevicePicture(pix, key);
    }
    item.setItemPicture(picture);
}

void modReadVer2::ReadVer2Collection(cSheetWindow &window) {
    kv::LogTrace(QStringLiteral("Found a collection object in the database."));
    // This number has two uses: it finds the row in collectionObjects, and it is the sheet number
    // by which later rows name the collection's inner window.
    const vb::Long id = v2Whole(m_objects, "IdInDatasheet").value_or(-1);
    kv::LogTrace(QStringLiteral("locID is %1").arg(id));
    m_collections.Seek(QStringLiteral("="), {id});
    if (m_collections.NoMatch()) {
        kv::LogMessage(QStringLiteral("collection object %1 not found").arg(id));
        return;
    }
    // A missing, non-numeric or far too large coordinate counts as 0, so a damaged position still
    // leaves the collection on the sheet.
    cScreenObject *item =
        window.AddNewCollection(v2Text(m_collections, "LabelTop"),
                                vb::Single(v2Number(m_collections, "ScreenX", -1e7, 1e7).value_or(0)),
                                vb::Single(v2Number(m_collections, "ScreenY", -1e7, 1e7).value_or(0)));
    if (!item) {
        kv::LogMessage(QStringLiteral("unable to restore collection %1: no item").arg(id));
        return;
    }
    cSheetWindow *inner = sheetWindowOfCollection(*item);
    // The item itself stays on the sheet even without an inner window, but the objects meant for
    // that window will find none and be skipped.
    if (!inner)
        kv::LogMessage(QStringLiteral("unable to restore collection %1: no window").arg(id));
    else {
        // Has to happen before the next rows are read: from here on, rows with this sheet number
        // find their window.
        setWindowAt(id, inner);
        ApplyVer2SheetData(*inner, m_collections);
    }
    // Set before RefreshLabels, which would otherwise build the labels without the configured
    // default.
    item->setSerialString(kv::settings().defaultCollectionLabel);
    if (m_sheets.model.labels)
        m_sheets.model.labels->RefreshLabels(*item);
    applyPicture(*item, v2Whole(m_collections, "DisplayIcon").value_or(0));
    if (const std::optional<vb::Single> factor = v2SizeFactor(v2Whole(m_collections, "SizeOnScreen")))
        item->Resize(*factor);
    // Shown last, when label, picture and size are in place.
    item->setVisible(true);
}

void modReadVer2::ReadVer2Device(cSheetWindow &window, vb::Long collectionID) {
    const vb::Long id = v2Whole(m_objects, "IdInDatasheet").value_or(-1);
    m_chassis.Seek(QStringLiteral("="), {id});
    if (m_chassis.NoMatch()) {
        kv::LogMessage(QStringLiteral("device object %1 not found").arg(id));
        return;
    }
    std::shared_ptr<cScreenObject> item = window.NewScreenDevice(nullptr, sotDevice);
    auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
    // Fills the new, empty surrogate from the chassis row. It comes before the request for
    // KFWDevice() further down, which the uplift and the object ID depend on.
    surrogate->GetVer2Device(*m_design->KFWDevices, v2RowOf(m_chassis), false);
    applyPicture(*item, v2Whole(m_chassis, "DisplayIcon").value_or(0));
    // Media rows name their ends by sheet number and this number, not by the ID in chassisObjects.
    // It is limited to 0 to 32767 because it is narrowed to a 16-bit integer.
    const std::optional<vb::Long> iterator = v2Whole(m_objects, "iteratorID", 0, 32767);
    // Lets ReadVer2Media find the device again through ver2Xref. Without the entry the device is
    // still drawn, but media that end at it are logged and left out.
    if (iterator)
        window.setVer2Xref(vb::Integer(*iterator), item.get());
    else
        kv::LogMessage(QStringLiteral("device object %1 has no usable iteratorID").arg(id));
    const kvf::DevicePtr device = surrogate->KFWDevice();
    // Black boxes are not upgraded, and without an iterator number the device's media could not be
    // found. A failed uplift is logged and the device kept, unless the user chose to stop, which
    // ends the conversion.
    if (device && !device->BlackBox() && iterator) {
        if (UpliftDevice(device, *iterator, collectionID))
            kv::LogTrace(QStringLiteral("uplift successful"));
        else
            kv::LogMessage(QStringLiteral("uplift failed..."));
    }
    item->setSerialString(kv::settings().defaultDeviceLabel);
    if (m_sheets.model.labels)
        m_sheets.model.labels->RefreshLabels(*item);
    item->Center(vb::Single(v2Number(m_chassis, "ScreenX", -1e7, 1e7).value_or(0)),
                 vb::Single(v2Number(m_chassis, "ScreenY", -1e7, 1e7).value_or(0)));
    if (const std::optional<vb::Single> factor = v2SizeFactor(v2Whole(m_chassis, "SizeOnScreen")))
        item->Resize(*factor);
    if (device)
        device->SetDesignObjectListID(v2Whole(m_objects, "ObjectID").value_or(0));
    item->setVisible(true);
}

// Moves a device's media to the ports of its upgraded form in two passes over the copy. The first
// notes each media at its old port and sets its connector to -1; the second writes the port the
// upgrade gave it. Media 7 on old port 3 that the new map shows on port 5 goes from 3 to -1 to 5.
// A connector still at -1 afterwards sends the media to the whiteboard in ReadVer2Media.
bool modReadVer2::UpliftDevice(const kvf::DevicePtr &device, vb::Long iteratorID, vb::Long sheet) {
    if (device->BlackBox()) {
        kv::LogTrace(QStringLiteral("cannot uplift... black box!"));
        return false;
    }
    // Looks at the row m_media is currently on, so it is meaningful only after a successful Seek.
    const auto endsHere = [&](int end) {
        const char *sheetField = end == 1 ? "SheetReference1" : "SheetReference2";
        const char *deviceField = end == 1 ? "Device1" : "Device2";
        return v2Whole(m_media, sheetField) == sheet && v2Whole(m_media, deviceField) == iteratorID;
    };
    try {
        const bool empty = m_media.Eof() && m_media.Bof();
        if (empty) {
            kv::LogTrace(QStringLiteral("in uplift, media table is empty"));
        } else {
            const std::shared_ptr<kvf::FrameworkPortMap> map = device->OldPortMap();
            const int portCount = device->Ver2PortCount();
            // The map needs its size before single ports are asked for, and the range test below
            // relies on the same count.
            map->setPortCount(portCount);
            // The media rows of this device, found once for the whole table rather than
            // by a walk of every row for every device.
            for (const MediaEnd &e : m_mediaEnds.value({sheet, iteratorID})) {
                m_media.Seek(QStringLiteral("="), {e.mediaID});
                if (m_media.NoMatch())
                    continue;
                const char *connectorField = e.end == 1 ? "Connector1" : "Connector2";
                const std::optional<vb::Long> connector = v2Whole(m_media, connectorField);
                // A connector that is missing or beyond the device's ports is not noted in the
                // map. Its row is still set to -1 below, so the media ends up on the whiteboard
                // instead of at a wrong port.
                if (connector && *connector >= 0 && *connector < portCount) {
                    kvf::FrameworkPortMapEntry &port = map->Ports(int(*connector));
                    // A port has two slots, and -1 marks a free one. The first media noted at a
                    // port goes into slot 0, the next into slot 1.
                    port.setConnections(port.Connections(0) == -1 ? 0 : 1, e.mediaID);
                }
                // Clears the old number at once: left in place, it would later be read as a port
                // of the upgraded device.
                setMediaConnector(connectorField, -1);
            }
        }
        const int ret = device->Uplift(nullptr);
        kv::LogTrace(
            QStringLiteral("after <ret = dvc.uplift(Nothing)> ret = %1 and err.number = 0").arg(ret));
        // Zero means the upgrade went through; any other result takes this branch.
        if (ret != 0) {
            const QString part = device->partNumber();
            kv::LogMessage(QStringLiteral("KV172: Uplift encountered a failure with part number ") + part);
            // A part number ending in "^" is reported as case A with string 4085 as the cause, any
            // other as case B with string 4086.
            const bool custom = part.endsWith(u'^');
            const QString cause = kv::GetResString(custom ? 4085 : 4086);
            const QString code = custom ? QStringLiteral("A") : QStringLiteral("B");
            // Once the user has asked not to be asked again, further failures are just logged. The
            // choice lasts until reset() starts the next conversion.
            if (m_dontAsk) {
                kv::LogMessage(QStringLiteral("skipping KV172... semi-permanent dontask is in effect"));
            } else {
                const QString tag = device->Member(QStringLiteral("ManufacturerTag")).toString();
                const int answer =
                    kv::UserQuery(kv::GetResString(4084, {code, tag + QLatin1Char(' ') + part, cause}),
                                  kv::vbOKCancel, QString(), true);
                // The size of the answer is the button and its sign a separate flag: plus or minus
                // vbOK goes on, and a negative value also turns the question off.
                if (std::abs(answer) != kv::vbOK)
                    vb::raise(18, QStringLiteral("The conversion was stopped."));
                if (answer < 0)
                    m_dontAsk = true;
            }
            // The connectors cleared above stay at -1, so the device is kept and the media found
            // for it become whiteboard connections.
            return false;
        }
        // Every media of the device is renumbered to the upgraded ports.
        const std::shared_ptr<kvf::FrameworkPortMap> map = device->NewPortMap();
        // With an empty media table there are no rows to renumber, and the upgrade alone counts as
        // success.
        if (empty)
            return true;
        for (int i = 0; i < map->PortCount(); ++i) {
            const kvf::FrameworkPortMapEntry &port = map->Ports(i);
            if (!port.IsPortUsed())
                continue;
            for (int slot = 0; slot <= 1; ++slot) {
                const qint64 m = port.Connections(slot);
                // A used port may have just one of its slots taken; -1 is the free one.
                if (m == -1)
                    continue;
                m_media.Seek(QStringLiteral("="), {m});
                if (m_media.NoMatch()) {
                    kv::LogMessage(kv::GetResString(2336) + QStringLiteral(" (%1)").arg(m));
                    continue;
                }
                // The new map gives the media but not which of its ends is meant, so the row's own
                // sheet and device fields decide. End 1 wins when both ends are this device, as in
                // indexMediaEnds.
                const char *connectorField = endsHere(1)   ? "Connector1"
                                             : endsHere(2) ? "Connector2"
                                                           : nullptr;
                if (!connectorField) {
                    kv::LogMessage(kv::GetResString(2335) + QStringLiteral(" (%1)").arg(m));
                    continue;
                }
                // The index in the new map is the new connector number.
                setMediaConnector(connectorField, i);
            }
        }
        return true;
    } catch (const vb::VbError &e) {
        // Error 18 is the user's own decision to stop, raised above. It must reach Convert and not
        // be logged as just another failed device.
        if (e.number() == 18)
            throw;
        // Running out of current rows is not held against the device, so it counts as upgraded.
        if (e.number() == kNoCurrentRecord)
            return true;
        kv::LogMessage(
            QStringLiteral("error in uplift_device -- %1: %2").arg(e.number()).arg(e.description()));
        return false;
    }
}

// Writes to the row m_media stands on, so a Seek must have found it first. An error is passed on
// after the edit is cancelled, and UpliftDevice's handler deals with it.
void modReadVer2::setMediaConnector(const char *connectorField, vb::Long value) {
    m_media.Edit();
    try {
        m_media.Fields(QLatin1String(connectorField)).setValue(value);
        m_media.Update();
    } catch (const vb::VbError &) {
        // A table without the column: the row must not stay in edit mode.
        m_media.CancelUpdate();
        throw;
    }
}

// The window of the list row is not used: a media may run between two sheets, and its own row
// names the sheet of each end.
void modReadVer2::ReadVer2Media(cSheetWindow &) {
    const vb::Long id = v2Whole(m_objects, "IdInDatasheet").value_or(-1);
    m_media.Seek(QStringLiteral("="), {id});
    if (m_media.NoMatch()) {
        kv::LogMessage(QStringLiteral("media object %1 not found").arg(id));
        return;
    }
    const vb::Long sheet1 = v2Whole(m_media, "SheetReference1").value_or(-1);
    const vb::Long sheet2 = v2Whole(m_media, "SheetReference2").value_or(-1);
    const std::optional<vb::Long> index1 = v2Whole(m_media, "Device1", 0, 32767);
    const std::optional<vb::Long> index2 = v2Whole(m_media, "Device2", 0, 32767);
    cSheetWindow *window1 = windowAt(sheet1);
    cSheetWindow *window2 = windowAt(sheet2);
    // The device is found if its chassis row came earlier and had a usable iterator number. The
    // range check on the index makes the narrowing to 16 bits lossless.
    cScreenObject *end1 = window1 && index1 ? window1->ver2Xref(vb::Integer(*index1)) : nullptr;
    cScreenObject *end2 = window2 && index2 ? window2->ver2Xref(vb::Integer(*index2)) : nullptr;
    if (!end1 || !end2) {
        QString line =
            QStringLiteral("error in read_media... designobjecttable ID = %1 and mediaobjecttable ID = %2")
                .arg(id)
                .arg(v2Text(m_media, "MediaID"));
        if (!end1)
            line += QStringLiteral(" 1 is not found mediaobjecttable![SheetReference1] = %1 index1 = %2")
                        .arg(sheet1)
                        .arg(v2Text(m_media, "Device1"));
        if (!end2)
            line += QStringLiteral(" 2 is not found mediaobjecttable![SheetReference2] = %1 index2 = %2")
                        .arg(sheet2)
                        .arg(v2Text(m_media, "Device2"));
        kv::LogMessage(line);
        return;
    }
    PendingConnection p;
    p.Device1 = v2FrameworkDevice(end1);
    p.Device2 = v2FrameworkDevice(end2);
    // An end that is on the sheet but has no framework device cannot be connected, so the media is
    // dropped here without a log line.
    if (!p.Device1 || !p.Device2)
        return;
    // A missing or out-of-range connector becomes -1, the same mark UpliftDevice leaves for an end
    // that got no new port.
    p.Connector1 = vb::Integer(v2Whole(m_media, "Connector1", -1, 32767).value_or(-1));
    p.Connector2 = vb::Integer(v2Whole(m_media, "Connector2", -1, 32767).value_or(-1));
    // The grey flag counts only together with a real port number, so an end marked -1 is not
    // treated as grey.
    p.Grey1 = p.Connector1 != -1 && v2Flag(m_media, "ConnectorIsGrey1");
    p.Grey2 = p.Connector2 != -1 && v2Flag(m_media, "ConnectorIsGrey2");
    p.MediaType = vb::Integer(v2Whole(m_media, "mediaType", 0, 32767).value_or(0));
    p.MediaSubtype = vb::Integer(v2Whole(m_media, "MediaTypeExtension", 0, 32767).value_or(0));
    p.Caption = v2Text(m_media, "Caption");
    p.Notes = v2Text(m_media, "Notes");
    p.MediaSpeed = v2Number(m_media, "MediaSpeed", 0, 1e15).value_or(0);
    p.MediaLength = v2Number(m_media, "MediaLength", 0, 1e15).value_or(0);
    p.MediaUnits = vb::Integer(v2Whole(m_media, "MediaUnits", 0, 1).value_or(0));
    p.CircuitIDInternal = v2Text(m_media, "CircuitIDInternal");
    p.CircuitIDExternal = v2Text(m_media, "CircuitIDExternal");
    p.InterExchangeCarrier = v2Text(m_media, "InterExchangeCarrier");
    p.LocalExchangeCarrier = v2Text(m_media, "LocalExchangeCarrier");
    p.UseScaleForLength = vb::Integer(v2Whole(m_media, "UseScaleForLength", -1, 1).value_or(0));

    // One open end is enough to postpone the whole media. The other end keeps its connector, and
    // ConvertToWhiteboard uses it again.
    if (p.Connector1 == -1 || p.Connector2 == -1) {
        m_pending.push_back(p);
        recordRemoval(p, sheet1, sheet2);
        return;
    }
    int port1 = p.Connector1, port2 = p.Connector2;
    if (p.Grey1)
        port1 = v2GreyPort(*p.Device1, p.Connector1);
    if (p.Grey2)
        port2 = v2GreyPort(*p.Device2, p.Connector2);
    // An ordinary end at a black box goes to the box's last ordinary port, whatever number was
    // stored: with 4 ports that is index 3. Grey ends keep the index worked out above.
    if (p.Device1->BlackBox() && !p.Grey1)
        port1 = p.Device1->GetAllPortCount() - 1;
    if (p.Device2->BlackBox() && !p.Grey2)
        port2 = p.Device2->GetAllPortCount() - 1;
    std::shared_ptr<cMetaMedia> media;
    // A refused connection, by error or by an empty result, is handled the same way: the media
    // goes to the whiteboard.
    try {
        media = m_design->Connect(p.Device1->AnyPort(port1), p.Device2->AnyPort(port2), p.MediaType,
                                  p.MediaSubtype);
    } catch (const vb::VbError &) {
    }
    if (!media) {
        kv::LogMessage(QStringLiteral("error reloading media..."));
        PendingConnection whiteboard = p;
        // Both stored ports are given up, since it is not known which of them was refused.
        // ConvertToWhiteboard then adds a new grey port at either end.
        whiteboard.Connector1 = whiteboard.Connector2 = -1;
        whiteboard.Grey1 = whiteboard.Grey2 = true;
        m_pending.push_back(whiteboard);
        recordRemoval(whiteboard, sheet1, sheet2);
        return;
    }
    const kvf::MediaPtr fm = media->kfwMedia();
    applyMediaTexts(*fm, p);
    const QString linePoints = v2Text(m_media, "LinePoints");
    // Two characters or fewer can hold no more than the empty brackets, so there is no path to
    // restore.
    if (linePoints.size() > 2)
        ApplyLinePoints(media, linePoints);
    v2Ignore([&] { fm->setUseScaleForLength(p.UseScaleForLength != 0); });
    // A media measured by the scale on a sheet that has one does not get its stored length; its
    // length is left to the calculation below. In the other cases the stored length and unit are
    // set first.
    if (!(windowAt(sheet1) && windowAt(sheet1)->booScaleLoaded() && p.UseScaleForLength != 0))
        v2Ignore([&] { fm->SetMediaLength(p.MediaLength, p.MediaUnits); });
    v2Ignore([&] { fm->SetDesignObjectListID(v2Whole(m_objects, "ObjectID").value_or(0)); });
    v2Ignore([&] { media->CalculateLength(); });
}

// Notes the lost connection for the workorder, which does not exist yet. Convert passes the list
// to upliftComponent after ExecuteConversion. It must be called while both devices are known to be
// there, as it asks them for their names.
void modReadVer2::recordRemoval(const PendingConnection &p, vb::Long sheet1, vb::Long sheet2) {
    const auto windowName = [&](vb::Long sheet) {
        cSheetWindow *w = windowAt(sheet);
        if (!w)
            return QString();
        // The window with the ID "1" is named by string 4036 in place of its title.
        return w->ID() == QLatin1String("1") ? kv::GetResString(4036) : w->Title();
    };
    const auto describe = [&](const kvf::DevicePtr &d, vb::Long sheet) {
        QStringList parts{windowName(sheet), d->Member(QStringLiteral("ManufacturerTag")).toString(),
                          d->Member(QStringLiteral("NickName")).toString(), d->deviceIdentifier()};
        return parts;
    };
    const QString mediaText =
        QStringLiteral("%1 media").arg(kvcomm::KVGetMediaShortName(p.MediaType, p.MediaSubtype));
    const QStringList from = describe(p.Device1, sheet1), to = describe(p.Device2, sheet2);
    const QString fromText =
        QStringLiteral("Deleted connection from [%1] %2 %3 -- %4").arg(from[0], from[1], from[2], from[3]);
    const QString toText = QStringLiteral(" to [%1] %2 %3 -- %4").arg(to[0], to[1], to[2], to[3]);
    kv::LogTrace(QStringLiteral("Connection has been removed: ") + mediaText + fromText + toText);
    m_removals.append({mediaText, fromText + toText});
    // One box at most is told of the drop: the first device if it is a black box, otherwise the
    // second. A failure there does not affect the note already taken.
    const kvf::DevicePtr box = p.Device1->BlackBox()   ? p.Device1
                               : p.Device2->BlackBox() ? p.Device2
                                                       : nullptr;
    if (box) {
        try {
            box->DropBBConnection();
            kv::LogTrace(QStringLiteral("Issued DropBBConnection to device %1 (%2)")
                             .arg(box->DeviceName(), box->deviceIdentifier()));
        } catch (const vb::VbError &) {
        }
    }
}

// Joins a postponed media through grey ports. Errors end here with a log line, so one connection
// that cannot be made does not keep the following ones from being tried.
void modReadVer2::ConvertToWhiteboard(const PendingConnection &p) {
    try {
        const auto portOf = [](const kvf::DevicePtr &d, int connector, bool grey) {
            // An end without a connector gets a grey port of its own. If the new one is number 2
            // on a device with 4 ordinary ports, its index is 6, the same numbering as in
            // v2GreyPort.
            if (connector == -1)
                return d->AddGreyPort(true) + d->GetAllPortCount();
            // An end that kept its connector stays at that port, grey or ordinary.
            return grey ? v2GreyPort(*d, connector) : connector;
        };
        const int port1 = portOf(p.Device1, p.Connector1, p.Grey1);
        const int port2 = portOf(p.Device2, p.Connector2, p.Grey2);
        const std::shared_ptr<cMetaMedia> media = m_design->Connect(
            p.Device1->AnyPort(port1), p.Device2->AnyPort(port2), p.MediaType, p.MediaSubtype);
        // Raised to reach the handler below, so that an empty result is logged in the same way as
        // an error.
        if (!media)
            vb::raise(vb::Err::InvalidCall, QStringLiteral("The ports could not be joined."));
        const kvf::MediaPtr fm = media->kfwMedia();
        applyMediaTexts(*fm, p);
        v2Ignore([&] { fm->setUseScaleForLength(p.UseScaleForLength != 0); });
        v2Ignore([&] { fm->SetMediaLength(p.MediaLength, p.MediaUnits); });
        v2Ignore([&] { fm->Update(); });
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error reloading media -- unable to convert to whiteboard! %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

void modReadVer2::ApplyLinePoints(const std::shared_ptr<cMetaMedia> &media, const QString &LinePoints) {
    const qsizetype open = LinePoints.indexOf(u'[');
    const qsizetype close = LinePoints.indexOf(u']', open + 1);
    // Without an opening bracket the search for the closing one starts at the beginning of the
    // text, so both positions have to be tested before the text between them is cut out.
    if (open < 0 || close < 0) {
        kv::LogMessage(QStringLiteral("error restoring nodestring -- the line points <%1> are not bracketed")
                           .arg(LinePoints.left(80)));
        return;
    }
    try {
        // A media without segments has no line to bend. Items are counted from 1, so the next
        // statement needs at least one.
        if (media->ChildMedias.Count() < 1)
            return;
        const std::shared_ptr<cMediaSegment> segment = media->ChildMedias.Item(1);
        // Takes just the text between the brackets: for "[abc]" the brackets are at 0 and 4, and
        // three characters are taken from position 1.
        segment->setNodeString(LinePoints.mid(open + 1, close - open - 1));
        segment->Redraw(false);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error restoring nodestring -- %1: %2").arg(e.number()).arg(e.description()));
    }
}

void modReadVer2::ReadVer2Drawing(cSheetWindow &window) {
    const vb::Long id = v2Whole(m_objects, "IdInDatasheet").value_or(-1);
    // The table is optional in the old file, and without it a drawing row is passed over.
    if (!m_drawings.isOpen())
        return;
    m_drawings.Seek(QStringLiteral("="), {id});
    if (m_drawings.NoMatch()) {
        // A table without rows has no first row to go back to.
        if (!(m_drawings.Eof() && m_drawings.Bof()))
            m_drawings.MoveFirst();
        kv::LogMessage(QStringLiteral("Drawing object not found"));
        return;
    }
    // Three layouts share this table: -2 is a text with a position, -1 a line given by its two end
    // points, and 0 to 5 a shape given by corner and size. A missing or wild type matches none of
    // them and is logged at the end.
    const std::optional<vb::Long> type = v2Whole(m_drawings, "Type", -100, 100);
    const auto at = [&](const char *name) {
        return vb::Single(v2Number(m_drawings, name, -1e7, 1e7).value_or(0));
    };
    if (type == -2) {
        std::shared_ptr<cScreenObject> item = window.NewLabel();
        auto *freeText = dynamic_cast<cLabel *>(item->objActual());
        controls::Label *label = freeText ? freeText->labelControl() : nullptr;
        if (!label)
            return;
        // Both stay off while font, caption and alignment are set, so the label does not resize
        // itself at each of those steps.
        label->setAutoSize(false);
        label->setWordWrap(false);
        QFont font(v2Text(m_drawings, "FontName"));
        const double size = v2Number(m_drawings, "FontSize", 1, 500).value_or(8);
        // Rounds to the nearest whole point, halves upwards: 8.25 becomes 8 and 9.75 becomes 10.
        // The range checked above keeps the size between 1 and 500.
        font.setPointSize(int(std::floor(size + 0.5)));
        font.setBold(v2Flag(m_drawings, "FontBold"));
        font.setItalic(v2Flag(m_drawings, "FontItalic"));
        font.setUnderline(v2Flag(m_drawings, "FontUnderline"));
        label->setFont(font);
        label->setCaption(v2Text(m_drawings, "text"));
        label->setAlignment(int(v2Whole(m_drawings, "textAlignment", 0, 2).value_or(0)));
        label->setAutoSize(true);
        label->Move(at("Left"), at("Top"));
        label->setWordWrap(true);
        freeText->Save();
        item->setVisible(true);
    } else if (type == -1) {
        createShape(window, -1, at("X1"), at("Y1"), at("X2"), at("Y2"));
    } else if (type && *type >= 0 && *type <= 5) {
        const vb::Single left = at("Left"), top = at("Top"), width = at("Width"), height = at("Height");
        kv::LogTrace(QStringLiteral("just read a shape with dimensions L: %1, T: %2, W: %3, H: %4")
                         .arg(left)
                         .arg(top)
                         .arg(width)
                         .arg(height));
        // createShape takes two corners, so the size is added to the first one: left 100 with
        // width 50 gives 150 as the second x.
        createShape(window, int(*type), left, top, left + width, top + height);
    } else {
        kv::LogMessage(
            QStringLiteral("Found an object in the drawingObjects table and I haven't got a clue WHAT "
                           "it is... its type is <%1>.")
                .arg(v2Text(m_drawings, "Type")));
    }
}

// Gets its corners from the caller but reads style, width and colors from the row m_drawings is
// on, so it must be called while that row is current.
void modReadVer2::createShape(cSheetWindow &window, int type, vb::Single x1, vb::Single y1, vb::Single x2,
                              vb::Single y2) {
    frmChild *form = window.DesignForm();
    ShapeCommands *shapes = form ? ShapeCommands::of(*form) : nullptr;
    if (!shapes) {
        kv::LogMessage(QStringLiteral("a drawing of type %1 has no window to go on").arg(type));
        return;
    }
    // Fields that are missing or out of range fall back to line style 0, width 1, a black line, no
    // fill and white as the fill color. The checked ranges are also what makes narrowing to 16
    // bits lossless.
    shapes->Create_Shape(
        vb::Integer(type), x1, y1, x2, y2, vb::Integer(v2Whole(m_drawings, "LineStyle", 0, 6).value_or(0)),
        vb::Integer(v2Whole(m_drawings, "LineWidth", 1, 100).value_or(1)),
        v2Whole(m_drawings, "LineColor", 0, 0xFFFFFF).value_or(0), v2Flag(m_drawings, "UseFill") ? 1 : 0,
        v2Whole(m_drawings, "FillColor", 0, 0xFFFFFF).value_or(0xFFFFFF), false, false);
}

void modReadVer2::applyScale(cSheetWindow &window, const dao::Recordset &row) {
    const QString scale =
        v2Field(row, "SheetScale").isValid() ? v2Text(row, "SheetScale") : QStringLiteral("0");
    // Null, blank and "0" all mean that the sheet has no scale. This is ordinary, so nothing is
    // logged.
    if (scale.trimmed().isEmpty() || scale == QLatin1String("0")) {
        window.setBooScaleLoaded(false);
        return;
    }
    // An old scale is "caption = width": the bar's label and its width in twips.
    const qsizetype equals = scale.indexOf(u'=');
    const QString after = equals < 0 ? QString() : scale.mid(equals + 1).trimmed();
    // The width must begin with a digit or a point. A sign or a word leaves it at 0, which the
    // test below refuses.
    const bool numeric = !after.isEmpty() && (after.front().isDigit() || after.front() == u'.');
    // The number at the start of a text; 0 for one too large to hold.
    const auto leading = [](const QString &text) {
        try {
            return vb::Val(text);
        } catch (const vb::VbError &) {
            return 0.0;
        }
    };
    const double width = numeric ? leading(after) : 0;
    // Without an equals sign its position is -1; the lower limit of 0 then gives an empty caption
    // instead of the whole text.
    QString caption = scale.left(std::max<qsizetype>(equals, 0)).trimmed();
    // This program's scale names first how many units the bar stands for, and a stored
    // scale without that number is no scale; an old caption of a unit alone ("Feet")
    // stands for one unit.
    const double units = leading(caption);
    const bool leadingNumber = !caption.isEmpty() && (caption.front().isDigit() || caption.front() == u'.' ||
                                                      caption.front() == u'-' || caption.front() == u'+');
    // "10 Feet = 1440" passes, with a width of 1440 and 10 units. "0 Feet = 1440" fails because
    // its leading number is not above zero, and "10 Feet" because it has no equals sign. A refused
    // scale leaves the sheet without one.
    if (equals < 0 || !std::isfinite(width) || width <= 0 || width > 1e7 ||
        (leadingNumber && !(std::isfinite(units) && units > 0))) {
        kv::LogMessage(QStringLiteral("incorrectly formatted scale string <%1> ignored").arg(scale.left(80)));
        window.setBooScaleLoaded(false);
        return;
    }
    // "Feet = 1440" is stored as "1 Feet = 1440", while "10 Feet = 1440" keeps its caption.
    if (!leadingNumber)
        caption = (QStringLiteral("1 ") + caption).trimmed();
    window.KFWDevice->SetProperty(QStringLiteral("SheetScale"),
                                  caption + QStringLiteral(" = ") + vb::NumberText(width));
    // Takes no value, so the property must be set before it, and the unit word is asked for after
    // it.
    window.RestoreScale();
    // Media lengths are kept in the unit the caption names; a word this program does not
    // know leaves them in meters.
    const QString word = window.SheetScaleUnits().trimmed();
    const std::optional<int> code = ScaleUnitsCode(word);
    if (!code)
        kv::LogMessage(
            QStringLiteral("scale units <%1> unknown; lengths are taken as meters").arg(word.left(80)));
    // 0 is the code for meters, which an unknown word falls back to.
    window.intScaleUnits = vb::Integer(code.value_or(0));
    window.UseLineSegmentsforMediaLength = v2Flag(row, "UseLineSegmentsforMediaLength");
    window.UsePtToPtforMediaLength = v2Flag(row, "UsePtToPtforMediaLength");
    window.FudgePercentforMediaLength =
        vb::Integer(v2Whole(row, "SheetFudgePercent", -1000, 1000).value_or(0));
    // Set last, when units and options are in place. ReadVer2Media looks at this flag to decide
    // whether a stored length is used.
    window.setBooScaleLoaded(true);
}

// Serves both the top sheet, with a row of sheetData, and the inner window of a collection, with
// that collection's own row. The columns are looked up by name, and those a table lacks leave the
// window's setting alone.
void modReadVer2::ApplyVer2SheetData(cSheetWindow &window, const dao::Recordset &row) {
    const std::optional<double> width = v2Number(row, "DimensionX", 0, 1e7);
    const std::optional<double> height = v2Number(row, "DimensionY", 0, 1e7);
    // A size is applied only when both sides are usable, so a sheet does not get a new width with
    // its old height.
    if (width && height && *width > 0 && *height > 0) {
        window.setSheetWidth(vb::Single(*width));
        window.setSheetHeight(vb::Single(*height));
    }
    if (v2Flag(row, "sheetBitmapPresent")) {
        // A background that cannot be shown is logged, and the rest of the sheet converted.
        QImage picture;
        try {
            // The sheet's own background, which its window waits for whatever the open took.
            const pictures::OutsideOpens own;
            picture = pictures::PictureFromData(v2Field(row, "SheetBackBitmap").toByteArray(),
                                                QStringLiteral("The background picture"));
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("getV2SheetBack -- ") + kv::RefusalLogText(e));
        }
        if (!picture.isNull()) {
            // LoadSheetBackground takes a file, so the decoded picture goes through a temporary
            // PNG, which is removed again whether or not it could be loaded.
            const QString file = kv::NewTempFileName() + QStringLiteral(".png");
            if (picture.save(file, "PNG")) {
                const bool loaded = m_sheets.backgrounds->LoadSheetBackground(window, file);
                if (frmChild *form = window.DesignForm())
                    form->booBackgroundLoaded = loaded;
            }
            QFile::remove(file);
        }
        const QString map = v2Text(row, "floordescription");
        if (!map.isEmpty()) {
            // Set first because reload_mapped_groundview builds the map from this text; it is
            // written to the sheet after the map has been built. An error raised by the building
            // is not caught here and ends the conversion with code 411.
            window.SaveMapInfo = map;
            kvKDFBackground::reload_mapped_groundview(window);
            window.WriteMapInfo();
            // The media follow the plan's wiring as soon as it has any.
            if (frmChild *form = window.DesignForm())
                window.setBooShowAsWired(form->floorPlan->WireCollection.Count() > 0);
        }
    }
    if (v2Field(row, "SheetNotes").isValid())
        window.setStrSheetNotes(v2Text(row, "SheetNotes"));
    applyScale(window, row);
    // A missing or null field keeps the window's default, while an empty stored text does replace
    // it.
    const auto setText = [&](QString &target, const char *name) {
        if (v2Field(row, name).isValid())
            target = v2Text(row, name);
    };
    setText(window.shtPrtHeaderLeft, "PrintHeaderLeft");
    setText(window.shtPrtHeaderCenter, "PrintHeaderCenter");
    setText(window.shtPrtHeaderRight, "PrintHeaderRight");
    setText(window.shtPrtFooterLeft, "PrintFooterLeft");
    setText(window.shtPrtFooterCenter, "PrintFooterCenter");
    setText(window.shtPrtFooterRight, "PrintFooterRight");
    setText(window.shtPrtHeaderFontname, "PrintHeaderFontName");
    setText(window.shtPrtHeaderFontsize, "PrintHeaderFontSize");
    // No border setting within 16 bits means that the window's own value stays.
    if (const std::optional<vb::Long> border = v2Whole(row, "PrintBorder", 0, 32767))
        window.shtPrtPageBorder = vb::Integer(*border);
    const auto setFlag = [&](bool &target, const char *name) {
        if (v2Field(row, name).isValid())
            target = v2Flag(row, name);
    };
    setFlag(window.shtPrtHeaderFontBold, "PrintHeaderFontBold");
    setFlag(window.shtPrtHeaderFontItalic, "PrintHeaderFontItalic");
    setFlag(window.shtPrtHeaderFontUnderline, "PrintHeaderFontUnderline");
    setFlag(window.shtPrtForceLandscape, "PrintForceLandscape");
    setFlag(window.shtPrtCenterOutput, "PrintCenterOutput");
    setFlag(window.shtPrtExpandToFill, "PrintExpandToFill");
    setFlag(window.shtPrtBorderAround, "PrintBorderAround");
    // Called once, after the print fields have been set, so that whoever is notified finds the
    // complete settings.
    window.NotifyPrintSettings();
}

} // namespace kvdesign
