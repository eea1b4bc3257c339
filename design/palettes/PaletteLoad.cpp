// PaletteLoad.cpp - opening a palette file: one of this format, read by the framework,
// or an older one (version 2), a database whose rows become devices of a new sheet.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/ScreenFields.h"
#include "design/model/ShellServices.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/palettes/PaletteWindow.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/framework/FrameworkError.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/Paths.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>

namespace kvdesign {

namespace {

// Holds the window's painting off for a load, and hides the progress bar after it.
class LoadingWindow {
public:
    // The form may be nullptr for a palette without a window; the progress bar is then still
    // looked after. Refresh comes before the lock, since painting is held off from there on.
    LoadingWindow(PaletteWindow *form, ShellServices &shell) : m_form(form), m_shell(shell) {
        if (m_form) {
            m_form->Refresh();
            m_form->setDrawingLocked(true);
        }
    }
    // Runs on each way out of a loader, early returns and exceptions included, so the window
    // cannot be left locked.
    ~LoadingWindow() {
        if (m_form)
            m_form->setDrawingLocked(false);
        m_shell.ShowProgress(0);
    }
    // A copy would unlock the window a second time, possibly in the middle of the load.
    LoadingWindow(const LoadingWindow &) = delete;
    LoadingWindow &operator=(const LoadingWindow &) = delete;

private:
    PaletteWindow *m_form;
    ShellServices &m_shell;
};

// A stored place and size; a text that is no number counts as none.
vb::Single storedSingle(const kvf::FrameworkRecord &record, const char *name) {
    try {
        return screenfields::readSingle(record, name);
    } catch (const vb::VbError &) {
        // The 0 has a meaning for placeStored: a left of 0 reads there as "no place stored", so an
        // unreadable text sends the item to a slot.
        return 0;
    }
}

int percentOf(int done, int total) {
    // An empty palette gives 0 instead of a division by zero. Dividing in floating point keeps the
    // fraction until the rounding: 1 of 3 gives 33, 2 of 3 gives 67.
    return total > 0 ? int(std::lround(done * (100.0 / total))) : 0;
}

} // namespace

cDevicePalette *PaletteContext::paletteShowing(const QString &fileName, const cDevicePalette *except) const {
    const QString wanted = win::canonicalPath(fileName);
    for (cDevicePalette *palette : colDevicePalettes) {
        // The palette that asks must not find itself. A name holding "[" is taken for a
        // placeholder such as "[Error]" rather than a path, so it is not compared.
        if (palette == except || palette->strFileName().contains(u'['))
            continue;
        if (win::canonicalPath(palette->strFileName()) == wanted)
            return palette;
    }
    return nullptr;
}

// Tries the current format first and the version 2 database only when that loader asks for it.
// True means that the devices are in the palette and no error is pending. The loaders leave errors
// in m_pending, which is cleared at the start so that one from an earlier load is not reported
// again.
bool cDevicePalette::LoadPalette(const QString &strFName) {
    // Tested before any file is opened, so a file shown by another palette is left alone. This
    // palette then gets the name from text 2115 and a forced Save As, which keeps it from being
    // saved over that file.
    if (m_context.paletteShowing(strFName, this)) {
        kv::MsgBox(kv::GetResString(2114, {strFName}), kv::vbOKOnly);
        setStrFileName(kv::GetResString(2115));
        booForceSaveAs = true;
        return false;
    }
    // A name containing text 2116 is taken over as it stands, and no file is opened for it.
    if (strFName.contains(kv::GetResString(2116))) {
        setStrFileName(strFName);
        booForceSaveAs = true;
        return false;
    }
    m_pending = {};
    bool loaded = false;
    // The codes of LoadVer3Palette: -1 loaded, 2 a version 2 file, 0 failed with the error in
    // m_pending, 1 failed without an error number. The last two change nothing here; a pending
    // error is dealt with further down.
    switch (LoadVer3Palette(strFName)) {
    case -1:
        // The palette's devices are drawn: its working copy is read again only for what
        // the user does with it, and the design opened next takes the room of its pages and rows.
        m_sheet->releaseReadCaches();
        setStrFileName(strFName);
        booForceSaveAs = false;
        loaded = true;
        break;
    case 2:
        // The "version 2 sheet" error that led here is still pending. Left in place, it would turn
        // a successful version 2 load into a failure at the check below.
        m_pending = {};
        switch (LoadVer2Palette(strFName)) {
        case -1:
            setStrFileName(strFName);
            // The devices now live in a new sheet and not in the old file, so unlike after a load
            // of the current format, Save As is forced.
            booForceSaveAs = true;
            loaded = true;
            break;
        case 0:
            setStrFileName(kv::GetResString(2115));
            booForceSaveAs = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (loaded)
        kv::MoveToFront(strFName, kv::settings().strRecentPalettes);
    // A pending error overrules loaded. The text is built before m_pending is cleared, since it
    // takes the number and description from there.
    if (m_pending.number != 0) {
        const QString text = kv::GetResString(2117, {strFName, m_pending.number, m_pending.description});
        m_pending = {};
        kv::LogMessage(text);
        kv::MsgBox(text, kv::vbOKOnly | kv::vbInformation);
        setStrFileName(kv::GetResString(2115));
        booForceSaveAs = true;
        return false;
    }
    return loaded;
}

// Opens the file as a sheet, then makes one screen item for each device outside an aggregate and
// one for each aggregate. The return value is the code that LoadPalette switches on.
int cDevicePalette::LoadVer3Palette(const QString &strFName) {
    ShellServices &shell = m_context.model.shell;
    // Created before the sheet is opened, so the early returns below also unlock the window and
    // hide the progress bar.
    const LoadingWindow loading(m_form, shell);
    if (!init_DesignSheet(strFName)) {
        const int number = m_pending.number;
        const QString failure = QStringLiteral("%1: %2").arg(number).arg(m_pending.description);
        if (number == kvf::errVersion2Sheet) {
            kv::LogMessage(
                QStringLiteral(
                    "frmPalette_LoadVer3Palette: This is a version 2 design sheet; received error code ") +
                failure);
            return 2;
        }
        // A failure without a number leaves nothing to report, so LoadPalette returns false
        // without a message.
        if (number == 0)
            return 1;
        kv::LogMessage(QStringLiteral("attempting to open file %1 as ver3 sheet received error %2")
                           .arg(strFName, failure));
        return 0; // the error stays pending: LoadPalette reports it
    }
    // The window answers within about a second; pictures past that are drawn later.
    const kv::LoggedPictureOpen opening(QStringLiteral("Palette ") + strFName,
                                        pictures::PictureOpen::Waits::ForAnAnswer, m_later.account());
    try {
        kvf::FrameworkDesignSheet &sheet = *m_sheet;
        shell.ShowStatusMessage(kv::GetResString(sheet.NeedsUpgrade() != 0 ? 4071 : 4070));
        kvf::KFWDevices &devices = sheet.DeviceSet();
        kvf::KFWAggies &aggies = sheet.AggregateSet();
        // Counts all devices, also those inside aggregates, because the loop below advances i for
        // them too. With 5 devices, 2 of them in the one aggregate, e is 6 and the progress still
        // ends at 100.
        const int e = devices.Count() + aggies.Count();
        if (m_form)
            m_form->setContentsHeight(contentsHeightFor(e));

        // The picture a framework object names: its own from the sheet's picture table,
        // else (none, or one the table lacks) the default device picture.
        const auto showStoredPicture = [&](cScreenObject &item, vb::Long icon) {
            if (icon != 0) {
                // A failure is caught for this one item, which falls through to the default
                // picture; the rest of the palette goes on loading.
                try {
                    item.setItemPicture(StoredPicture(int(icon), CellPixels()));
                    return;
                } catch (const vb::VbError &failed) {
                    kv::LogMessage(QStringLiteral("palette %1: the picture of %2 cannot be shown: %3")
                                       .arg(strFName, item.ID, kv::RefusalLogText(failed)));
                }
            }
            item.setItemPicture(TakePicture({}));
        };
        const auto placeStored = [&](cScreenObject &item, const kvf::FrameworkRecord &record, int slot) {
            const vb::Single left = storedSingle(record, screenfields::kLeft);
            // Only a left above 0 counts as a stored place. Width and height are used as a pair:
            // if either is missing the item is moved but keeps the size it has.
            if (left > 0) {
                const vb::Single top = storedSingle(record, screenfields::kTop);
                const vb::Single width = storedSingle(record, screenfields::kWidth);
                const vb::Single height = storedSingle(record, screenfields::kHeight);
                if (width > 0 && height > 0)
                    item.Move({left, top, width, height});
                else
                    item.Move({left, top});
                // Kept where it was; a size stored before pictures were fitted is fitted.
                fitInCell(item, {item.CenterX(), item.CenterY()});
            } else {
                fitInCell(item, slotCentre(slot));
            }
        };

        int i = 0;
        if (devices.Count() == 0)
            kv::LogMessage(QStringLiteral("no devices..."));
        for (kvf::DevicePtr device = devices.GetFirst(); device; device = devices.GetNext()) {
            if (device->InAggregate()) {
                kv::LogTrace(QStringLiteral("skipping device... it's inside an aggregate!"));
            } else {
                cScreenObject *item = NewScreenObject(sotDevice);
                // The cast relies on the kind asked for in the line above; the aggregate loop
                // pairs sotAggie with cSurrogateAggie in the same way.
                auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
                surrogate->setKFWDevice(device);
                showStoredPicture(*item, surrogate->DisplayIcon());
                // Asks for the four values in one call, before placeStored reads them one by one.
                device->BatchGetProperty(QStringLiteral("ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight"));
                placeStored(*item, *device, i);
                addCaptions(*item);
                item->setVisible(true);
            }
            // Skipped devices are counted as well. As i is also the slot number for items without
            // a stored place, a skipped device uses up a slot.
            ++i;
            shell.ShowProgress(percentOf(i, e));
        }
        if (aggies.Count() == 0)
            kv::LogMessage(QStringLiteral("no aggregates"));
        for (kvf::AggregatePtr aggregate = aggies.GetFirst(); aggregate; aggregate = aggies.GetNext()) {
            cScreenObject *item = NewScreenObject(sotAggie);
            auto *surrogate = static_cast<cSurrogateAggie *>(item->objActual());
            surrogate->setKFWDevice(aggregate);
            aggregate->BatchGetProperty(
                QStringLiteral("ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,PrimaryDevice"));
            // A primary device the sheet does not hold leaves the aggregate's own choice.
            bool named = false;
            // An empty or non-numeric value leaves named false, so no device is searched for.
            const qint64 primaryId =
                aggregate->GetProperty(QStringLiteral("PrimaryDevice")).toLongLong(&named);
            if (named)
                if (const kvf::DevicePtr primary = devices.FindByID(primaryId))
                    surrogate->setPrimaryDevice(primary);
            showStoredPicture(*item, surrogate->DisplayIcon());
            placeStored(*item, *aggregate, i);
            addCaptions(*item);
            item->setVisible(true);
            ++i;
            shell.ShowProgress(percentOf(i, e));
        }
        if (sheet.NeedsUpgrade() == 0)
            sheet.Checkpoint();
        // Both loops read pictures from this table, so it is closed only after the last aggregate.
        sheet.ClosePictureTable();
        shell.ShowProgress(0);
        return -1;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Error while reading data from file %1. Return code %2: %3")
                           .arg(strFName)
                           .arg(e.number())
                           .arg(e.description()));
        // Reported to the user, and the palette is named "[Error]", so that what was read
        // so far is never saved over the file as if it were the whole palette.
        m_pending = {e.number(), e.description()};
        return 0;
    }
}

// Makes an empty sheet and fills it from the rows of the old database, one device a row. It
// returns -1 when loaded, 0 when the file cannot be used and 1 when there is no new sheet;
// LoadPalette gives the palette its error name for 0.
int cDevicePalette::LoadVer2Palette(const QString &strFName) {
    ShellServices &shell = m_context.model.shell;
    const LoadingWindow loading(m_form, shell);
    if (!init_DesignSheet())
        return 1;
    m_later.setName(QStringLiteral("Palette ") + strFName);
    const kv::LoggedPictureOpen opening(QStringLiteral("Palette ") + strFName,
                                        pictures::PictureOpen::Waits::ForAnAnswer, m_later.account());
    try {
        // Opened shared and read-only, so the old file stays as it is.
        dao::Database db = dao::OpenDatabase(strFName, false, true);
        const QString version = db.Version();
        // Val reads the leading number of the text: "2.5" goes on, while "3.0" is refused with a
        // message of its own.
        if (vb::Val(version) >= 3) {
            kv::LogMessage(
                QStringLiteral("Unable to open %1 as a Draftwell ver2 sheet, it is a 32-bit MSAccess "
                               "file. DAO reports database version <%2>")
                    .arg(strFName, version));
            const QString text = kv::GetResString(2119, {strFName});
            kv::LogMessage(text);
            kv::MsgBox(text, kv::vbOKOnly | kv::vbInformation);
            db.Close();
            return 0;
        }
        dao::Recordset rows = db.OpenRecordset(QStringLiteral("ChassisObjects"), dao::dbOpenTable);
        int count = 0;
        // Moving in an empty DAO recordset is an error, so count then stays 0 and the loop below
        // does not run.
        if (!rows.Eof()) {
            rows.MoveLast();
            count = rows.RecordCount();
            rows.MoveFirst();
        }
        if (m_form)
            m_form->setContentsHeight(contentsHeightFor(count));
        int k = 0;
        while (!rows.Eof()) {
            // The row is copied by field name. The map tells upper from lower case, so DisplayIcon
            // below has to match the field's spelling; a field that is absent reads as 0.
            QVariantMap row;
            for (int f = 0; f < rows.FieldCount(); ++f)
                row.insert(rows.Fields(f).Name(), rows.Fields(f).Value());
            cScreenObject *item = NewScreenObject(sotDevice);
            auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
            try {
                surrogate->GetVer2Device(KFWDevices(), row, true);
            } catch (...) {
                // The half-made item is taken out again before the error travels on to the outer
                // handler, which ends the load with 0.
                forgetItem(*item);
                throw;
            }
            const vb::Long icon = vb::Long(row.value(QStringLiteral("DisplayIcon")).toLongLong());
            PictureKey key;
            // Pictures are looked up by their number in the old file, so rows with the same number
            // share one. With three rows of DisplayIcon 12, the first reads the picture and the
            // other two find it.
            key.ver2Index = icon;
            std::shared_ptr<cItemPicture> held = FindPicture(key);
            if (!held) {
                pictures::ShownPicture pix = m_context.model.devicePictures.getPix(strFName, icon);
                if (pix.isNull()) // the old file has no picture of that number
                    pix = frmExtraResources::defaultDevicePicture();
                held = AddDevicePicture(pix, key);
            }
            item->setItemPicture(held);
            // Places are given out in record order, k counting from 0, and the item is fitted
            // after it has its picture, as in the other loader.
            fitInCell(*item, slotCentre(k));
            item->setVisible(true);
            addCaptions(*item);
            rows.MoveNext();
            ++k;
            shell.ShowProgress(percentOf(k, count));
        }
        rows.Close();
        db.Close();
        return -1;
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("frmPalette_LoadVer2Palette: Error %1: %2").arg(e.number()).arg(e.description()));
        return 0;
    }
}

} // namespace kvdesign
