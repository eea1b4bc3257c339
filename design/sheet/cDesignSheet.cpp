// cDesignSheet.cpp - opening and creating a design, binding its framework objects, its
// windows, user field titles, picture cache and closing (its navigator entries:
// DesignNavigator.cpp; its search: DesignSearch.cpp).
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/ForeignRecordIndex.h"

#include "design/model/PicturePixels.h"
#include "design/model/SheetParts.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Keeps one design alive between a framework sheet and the windows that show it. init_DesignSheet
// opens or makes the framework sheet and binds plain pointers into it; NewWindow then adds
// windows, each over a collection record made through one of those pointers. The picture cache is
// shared by the items of all windows and drops pictures whose rows were rolled back before it
// looks one up or stores one. Closing runs through unloadAsked, which takes down windows and media
// before the framework sheet and clears the pointers before letting the sheet go. The two
// callbacks given to m_later here work out a picture's size and refresh the items showing it.
cDesignSheet::cDesignSheet(SheetContext &context)
    : m_context(context),
      m_later({[this](const cItemPicture &picture) { return picturePixels(picture); }, kItemPictureFit,
               [this](const std::shared_ptr<cItemPicture> &picture) {
                   for (cScreenObject *item : itemsShowing(picture))
                       item->showArrivedPicture();
               }}) {}

// Defined here and not in the header, because the unique_ptr members need the complete
// ForeignRecordIndex to delete it and the header only declares that class.
cDesignSheet::~cDesignSheet() = default;

// --- opening ---

bool cDesignSheet::init_DesignSheet(const QString &fileName) {
    // Set before anything can fail, so each early return leaves Save As forced, as does a new
    // design. Only a file that opened replaces it, by whether its path holds a "~": "plan.kds"
    // gives false, "~plan.kds" true.
    m_forceSaveAs = true;
    if (!fileName.isEmpty()) {
        try {
            m_sheet = m_context.framework.OpenSheetFile(fileName);
        } catch (const vb::VbError &e) {
            // The failed assignment left m_sheet as it was, so it is emptied here: KVDesignSheet()
            // then gives nullptr after a failed open.
            m_sheet.reset();
            // This error number alone sends the file to the version-2 reader. The user sees no
            // message box from here, yet the result is false as for a failure, since this object
            // itself holds no sheet.
            if (e.number() == vb::Err::InvalidCall) { // a version-2 sheet
                kv::LogMessage(QStringLiteral("File <%1> is a version 2 sheet... ").arg(fileName));
                m_context.ver2Reader->ReadVer2Sheet(fileName);
                return false;
            }
            kv::LogMessage(QStringLiteral("init_DesignSheet for sheet %1 encountered error %2: %3")
                               .arg(fileName)
                               .arg(e.number())
                               .arg(e.description()));
            kv::MsgBox(kv::GetResString(2996, {kv::GetResString(2502, {fileName, e.description()})}),
                       kv::vbOKOnly);
            return false;
        }
        m_forceSaveAs = fileName.contains(u'~');
    } else {
        try {
            m_sheet = m_context.framework.NewSheet();
        } catch (const vb::VbError &e) {
            m_sheet.reset();
            const QString text = kv::GetResString(2091, {e.number(), e.description()});
            kv::LogMessage(text);
            kv::MsgBox(text, kv::vbOKOnly);
            return false;
        }
    }
    // Must come after the sheet is in place: the binding dereferences m_sheet without a test, and
    // both branches above return when they have none.
    bindFrameworkObjects();
    const int interval = kv::settings().autoSaveInterval;
    if (m_sheet->SetAutoSaveInterval(interval))
        kv::LogTrace(
            QStringLiteral("set autosave interval for design sheet %1 to %2").arg(m_fileName).arg(interval));
    else
        kv::LogMessage(QStringLiteral("unable to set autosave interval for design sheet %1 to %2")
                           .arg(m_fileName)
                           .arg(interval));
    // A freshly opened sheet counts as unchanged, unless opening it changed it.
    if (m_sheet->NeedsUpgrade() == 0)
        m_sheet->Checkpoint();
    return true;
}

// A handle whose binding fails stays empty: later calls through it fail in their
// callers' own error handling.
void cDesignSheet::bindFrameworkObjects() {
    kvf::FrameworkDesignSheet &s = *m_sheet;
    // Each handle has a ResumeNext of its own, so an error in one leaves only that handle empty
    // and the next is still tried. One wrapper around them all would lose every handle after the
    // first failure.
    vb::ResumeNext([&] { KFWDevices = &s.DeviceSet(); });
    vb::ResumeNext([&] { KFWMedias = &s.MediaSet(); });
    vb::ResumeNext([&] { KFWAggies = &s.AggregateSet(); });
    vb::ResumeNext([&] { KFWCollies = &s.CollectionSet(); });
    vb::ResumeNext([&] { KFWLog = &s.WorkorderLog(); });
    vb::ResumeNext([&] {
        KFWKiddies =
            &s.ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
    });
    vb::ResumeNext([&] {
        KFWOffies =
            &s.ForeignTable(QStringLiteral("OffpageIcons"), QString(), QStringLiteral("OffpageIconID"));
    });
    vb::ResumeNext([&] {
        KFWPixies = &s.ForeignTable(QStringLiteral("FreePictures"), QString(), QStringLiteral("FreePicID"));
    });
    vb::ResumeNext([&] {
        KFWDrawies =
            &s.ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"));
    });
    vb::ResumeNext([&] { KFWProties = &s.GetProtocolFactory(); });
}

// --- windows ---

std::shared_ptr<cSheetWindow> cDesignSheet::NewWindow(int NewWindowState) {
    // Declared outside the try so that a window survives an error in a later step. A caller may
    // therefore get one that has no record yet or is not in SheetWindows, depending on where the
    // error came.
    std::shared_ptr<cSheetWindow> window;
    try {
        window = std::make_shared<cSheetWindow>(m_context);
        window->setDesignSheet(this);
        // The handle is empty when its binding failed. Raising here turns that into the logged
        // error below instead of a call through a null pointer.
        if (!KFWCollies)
            vb::raise(vb::Err::ObjectNotSet);
        window->KFWDevice = KFWCollies->Create();
        // The record's key becomes the window's ID and must be set before the Add below, which
        // files the window under it. The window of record 1 is thereby the one TopSheet finds.
        window->setID(QString::number(window->KFWDevice->RecordKey()));
        SheetWindows.Add(window, window->ID());
        window->KFWDevice->SetProperty(QStringLiteral("SheetKey"), window->ID());
        window->InitForm(window->ID(), NewWindowState);
        window->booInitComplete = true;
        window->NotifySize();
        if (m_context.states().st_state != ST_LoadingFile)
            window->InitPrintSettingsFromDefault();
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("Error in cDesignSheet.NewWindow -- %1: %2").arg(e.number()).arg(e.description()));
    }
    return window;
}

// Looked up afresh at each call, so the result is nullptr before the first window is added and
// again once unloadAsked has cleared the windows.
std::shared_ptr<cSheetWindow> cDesignSheet::TopSheet() const {
    return SheetWindows.Find(QStringLiteral("1")).value_or(nullptr);
}

// --- names ---

void cDesignSheet::setStrFileName(const QString &name) {
    // The title is cut down to the file name, while the top window is given the name as passed.
    // The navigator is updated last, when both are in place, and a design without windows yet is
    // accepted.
    m_fileName = name;
    m_title = kv::FileNameOnly(name);
    if (const std::shared_ptr<cSheetWindow> top = TopSheet())
        top->setTitle(name);
    Update_Navigator();
}

// This does not file the design anew in the collection of open designs. unloadAsked removes it
// from there by this ID, so the two must agree.
void cDesignSheet::setID(const QString &id) {
    m_id = id;
    Update_Navigator();
}

// --- user field titles ---

namespace {
bool isUserField(vb::Integer index) {
    return index >= 1 && index <= 10;
}
QString userFieldProperty(vb::Integer index) {
    return QStringLiteral("UserField%1Name").arg(index);
}
} // namespace

QString cDesignSheet::UserFieldTitle(vb::Integer index) const {
    // The index is tested before the top sheet: 0 or 11 gives an empty text even for a design
    // without windows, while 1 to 10 raise ObjectNotSet there.
    if (!isUserField(index))
        return {};
    const std::shared_ptr<cSheetWindow> top = TopSheet();
    if (!top || !top->KFWDevice)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
    return top->KFWDevice->GetProperty(userFieldProperty(index));
}

void cDesignSheet::setUserFieldTitle(vb::Integer index, const QString &title) {
    if (!isUserField(index))
        return;
    // Reading the old title first also guards the write: UserFieldTitle raises when there is no
    // top sheet or no record, so the pointers that follow are set. A title equal but for case is
    // not written.
    if (UserFieldTitle(index).compare(title, Qt::CaseInsensitive) != 0)
        TopSheet()->KFWDevice->SetProperty(userFieldProperty(index), title);
}

void cDesignSheet::UpdateScreenGrid() {
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        window->setBooShowGrid(kv::settings().showGrid);
}

// --- the picture cache ---

namespace {
bool isWholeNumber(const QVariant &key) {
    return key.typeId() == QMetaType::Int || key.typeId() == QMetaType::LongLong;
}

// Keys are alike when their texts are, without regard to case. Whole numbers, which most
// keys are, have alike texts when they are equal: they are compared without making them,
// for every device an open draws looks its picture up.
bool sameKey(const QVariant &wanted, const QVariant &held) {
    // Two unset keys must not count as alike. A search by DMIndex alone would otherwise match the
    // first cached picture that has no DBIndex either.
    if (!wanted.isValid() || !held.isValid())
        return false;
    // Only a pair of whole numbers takes this path. The number 12 and the text "12" go on to the
    // comparison of texts and are alike there too.
    if (isWholeNumber(wanted) && isWholeNumber(held))
        return wanted.toLongLong() == held.toLongLong();
    return wanted.toString().compare(held.toString(), Qt::CaseInsensitive) == 0;
}
} // namespace

std::shared_ptr<cItemPicture> cDesignSheet::FindPicture(const PictureKey &key) {
    forgetPicturesRolledBack();
    for (const std::shared_ptr<cItemPicture> &p : ItemPictures) {
        // One matching key of the four is enough, and the first such picture in cache order wins.
        // Places emptied by a rollback are skipped by the test of p. GDIRef is tested before the
        // call so that pictures are not asked for their cache key when none is wanted.
        if (p && (sameKey(key.DBIndex, p->DBIndex) ||
                  (key.GDIRef.isValid() && sameKey(key.GDIRef, p->Picture().cacheKey())) ||
                  sameKey(key.DMIndex, p->DMIndex) || sameKey(key.ver2Index, p->ver2Index)))
            return p;
    }
    return nullptr;
}

// A picture with a DMIndex already has its row and is only cached; one without is stored in the
// sheet and takes the new row's index; with no sheet it is cached without an index. No equal
// picture is looked for here, so a caller that wants no duplicate asks FindPicture first.
std::shared_ptr<cItemPicture> cDesignSheet::AddPicture(const pictures::ShownPicture &picture,
                                                       const PictureKey &key) {
    auto p = std::make_shared<cItemPicture>();
    p->DBIndex = key.DBIndex;
    p->ver2Index = key.ver2Index;
    if (key.DMIndex.isValid()) {
        p->DMIndex = key.DMIndex;
        p->setPicture(picture);
    } else if (m_sheet) {
        forgetPicturesRolledBack(); // before a new row may take the number of one of them
        const int index = m_sheet->StorePicture(picture);
        p->DMIndex = index;
        // Kept as an item of the default size shows it; a larger item makes it sharper.
        p->setPicture(keptNoLargerThan(picture.withSource(m_sheet->PictureRow(index)), DefaultItemPixels()));
    } else {
        p->setPicture(picture);
    }
    ItemPictures.append(p);
    return p;
}

void cDesignSheet::DrawLater(const std::shared_ptr<cItemPicture> &picture) {
    m_later.add(picture);
}

void cDesignSheet::ForgetPicturesPast(qsizetype kept) {
    // Cuts from the end, which is right only because rolled-back pictures leave empty places
    // instead of closing up the list. With 5 places and kept = 3 the last two go; a kept at or
    // above the size removes nothing.
    while (ItemPictures.size() > kept)
        ItemPictures.removeLast();
}

void cDesignSheet::forgetPicturesRolledBack() {
    if (!m_sheet || !m_sheet->isOpen())
        return;
    const QList<int> gone = m_sheet->PicturesRolledBack(m_picturesRolledBackSeen);
    if (gone.isEmpty())
        return;
    for (std::shared_ptr<cItemPicture> &p : ItemPictures) {
        bool numbered = false;
        // The order of the tests matters: toInt sets numbered, which is read after it. A picture
        // without a row converts to 0 with numbered false, and so is not taken for row 0.
        if (p && gone.contains(p->DMIndex.toInt(&numbered)) && numbered)
            p.reset();
    }
}

// Pictures are compared by identity, not by content. The plain pointers returned are valid only
// while the windows keep their items, so use them at once, as the constructor's callback does.
QList<cScreenObject *> cDesignSheet::itemsShowing(const std::shared_ptr<cItemPicture> &picture) const {
    QList<cScreenObject *> items;
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (item->ItemPicture() == picture)
                items.append(item.get());
    return items;
}

QSize cDesignSheet::picturePixels(const cItemPicture &picture) const {
    QSize most;
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (item->ItemPicture().get() == &picture)
                most = most.expandedTo(item->picturePixels());
    return most.isValid() ? most : DefaultItemPixels();
}

// --- closing ---

bool cDesignSheet::Unload() {
    if (m_context.saveQuestion->booCheck_Save(*this))
        return false;
    unloadAsked();
    return true;
}

void cDesignSheet::CloseDesignSheet(bool booPrompt) {
    // With a prompt the question is asked here, and not once more by Unload.
    if (!booPrompt) {
        Unload();
        return;
    }
    if (m_context.saveQuestion->booCheck_Save(*this))
        return;
    unloadAsked();
}

void cDesignSheet::unloadAsked() {
    // The collection of open designs may hold the last reference to this design.
    const std::shared_ptr<cDesignSheet> keep = weak_from_this().lock();
    // Done before any window or the framework sheet goes, so that whatever the undo store lets go
    // of still finds them in place.
    m_context.undoStore->PurgeDeletedItems();
    try {
        // The loop walks a copy that shares ownership, so a change to SheetWindows during
        // UnloadSheet cannot upset it and each window lives until its turn is over.
        const QList<std::shared_ptr<cSheetWindow>> windows = SheetWindows.values();
        for (const std::shared_ptr<cSheetWindow> &window : windows) {
            window->UnloadSheet();
            kv::LogTrace(QStringLiteral("after unload screenobject"));
        }
        SheetWindows.Clear();
        releaseNavigatorEntries();
        ItemPictures.clear();
        m_later.restart(m_fileName);
        ClearMetaMedias();
    } catch (const vb::VbError &e) {
        // An error skips the rest of the block above, but the framework sheet is still closed and
        // the design still leaves the collection of open designs.
        kv::LogMessage(QStringLiteral("cDesignSheet.Unload -- %1: %2").arg(e.number()).arg(e.description()));
    }
    closeFrameworkSheet();
    if (m_context.DesignSheets.Count() > 0 && m_context.DesignSheets.Contains(m_id))
        m_context.DesignSheets.Remove(m_id);
    // The strip under the sheets would go on describing an item of a closed design.
    if (m_context.DesignSheets.Count() == 0)
        m_context.shell().fill_in_immediate_display(nullptr);
}

void cDesignSheet::ClearMetaMedias() {
    // Each media is cleared explicitly, because dropping the collection's reference destroys it
    // only when nobody else holds one.
    for (const std::shared_ptr<DesignMedia> &media : MetaMedias)
        media->Clear();
    MetaMedias.Clear();
}

void cDesignSheet::closeFrameworkSheet() {
    if (m_sheet) {
        try {
            m_sheet->CloseSheet(false);
        } catch (const vb::VbError &) {
            // the sheet is let go of all the same
        }
    }
    // These point into objects reached through the sheet, so they are emptied before it is
    // released, and also when closing it failed. The sheet itself lives on while someone holds a
    // copy from sheet().
    KFWDevices = nullptr;
    KFWMedias = nullptr;
    KFWAggies = nullptr;
    KFWCollies = nullptr;
    KFWKiddies = nullptr;
    KFWOffies = nullptr;
    KFWPixies = nullptr;
    KFWProties = nullptr;
    KFWDrawies = nullptr;
    KFWLog = nullptr;
    m_sheet.reset();
}

} // namespace kvdesign
