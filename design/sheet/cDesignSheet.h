// cDesignSheet.h - one open design: a design sheet file, or a new untitled design, held
// open in the framework. It owns the framework sheet with the handles of its sets,
// foreign tables, work-order log and protocol factory; its sheet windows, one per
// collection record of the framework, the top sheet being window "1"; its logical
// media; its tab and tree in the navigator; and a cache of item pictures.
#pragma once

#include "design/model/ItemParent.h"
#include "design/model/PicturesDrawnLater.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kvf {
class FrameworkProtocolFactory;
}
namespace vb {
class VbError;
}

namespace kvdesign {

class DesignMedia;
class ForeignRecordIndex;
class SheetContext;
class cScreenObject;
class cItemPicture;
class cMetaMedia;
class cScreenObject;
class cSheetWindow;

class cDesignSheet : public PictureCache,
                     public ItemConnections,
                     public std::enable_shared_from_this<cDesignSheet> {
public:
    explicit cDesignSheet(SheetContext &context);
    ~cDesignSheet() override;
    cDesignSheet(const cDesignSheet &) = delete;
    cDesignSheet &operator=(const cDesignSheet &) = delete;

    SheetContext &context() const { return m_context; }

    // The framework design sheet (KVDesignSheet) and the handles bound to it; a handle
    // stays nullptr when its binding failed.
    kvf::FrameworkDesignSheet *KVDesignSheet() override { return m_sheet.get(); }
    kvf::SheetPtr sheet() const { return m_sheet; }
    kvf::KFWDevices *KFWDevices = nullptr;
    kvf::KFWMedias *KFWMedias = nullptr;
    kvf::KFWAggies *KFWAggies = nullptr;
    kvf::KFWCollies *KFWCollies = nullptr;      // one collection record per sheet window
    kvf::KFWForeignTable *KFWKiddies = nullptr; // ChildMedias
    kvf::KFWForeignTable *KFWOffies = nullptr;  // OffpageIcons
    kvf::KFWForeignTable *KFWPixies = nullptr;  // FreePictures
    kvf::FrameworkProtocolFactory *KFWProties = nullptr;
    kvf::KFWForeignTable *KFWDrawies = nullptr; // DrawingObjects
    kvf::KFWLog *KFWLog = nullptr;
    // The windows by ID; "1" is the top sheet.
    vb::Collection<std::shared_ptr<cSheetWindow>> SheetWindows;
    vb::Integer intWindowCounter = 0;
    // The design's root node, tab and tree in the navigator (0: none).
    int NavigatorNode = 0;
    int NavigatorTab = 0;
    int NavigatorTree = 0;
    // The logical media, keyed by the text of the framework media's ID.
    vb::Collection<std::shared_ptr<DesignMedia>> MetaMedias;

    // Opens the file, or makes a new framework sheet for an empty name, and binds the
    // framework objects. False when nothing usable was opened: a file that cannot be
    // opened (text 2996 is shown), a sheet that cannot be made (text 2091), or a
    // version-2 sheet, which the version-2 reader converts into a design of its own.
    bool init_DesignSheet(const QString &fileName);

    // A new sheet window over a new collection record; errors are logged and the window
    // made so far is returned.
    std::shared_ptr<cSheetWindow> NewWindow(int NewWindowState = 0);
    // Window "1"; nullptr when there is none.
    std::shared_ptr<cSheetWindow> TopSheet() const;

    QString strFileName() const { return m_fileName; }
    void setStrFileName(const QString &name);
    QString ID() const { return m_id; }
    void setID(const QString &id);
    QString strTitle() const { return m_title; }
    bool booForceSaveAs() const { return m_forceSaveAs; }

    // The title of user field 1 to 10 ("UserField<n>Name" of the top sheet's record); ""
    // for any other index, where a let does nothing.
    QString UserFieldTitle(vb::Integer index) const;
    void setUserFieldTitle(vb::Integer index, const QString &title);

    // Every window takes the program's show-grid setting.
    void UpdateScreenGrid();

    // The navigator entries; nothing while the navigator is not loaded.
    void Activate();
    void Update_Navigator();

    // The picture cache.
    std::shared_ptr<cItemPicture> FindPicture(const PictureKey &key) override;
    std::shared_ptr<cItemPicture> AddPicture(const pictures::ShownPicture &picture,
                                             const PictureKey &key) override;
    void DrawLater(const std::shared_ptr<cItemPicture> &picture) override;
    // The pictures the cache holds; ForgetPicturesPast lets go of those it gained past its
    // first `kept`: the action that stored them was taken back, rows and all (WholeAction.h).
    // The cache also lets go of a picture whose row a rollback of SQLite's own took, before it
    // finds or stores one (forgetPicturesRolledBack): the number it held may be another's.
    qsizetype PictureCount() const { return ItemPictures.size(); }
    void ForgetPicturesPast(qsizetype kept);
    // Its items stretch a picture over their boxes: in the open and when drawn later alike.
    static constexpr pictures::PictureFit kItemPictureFit = pictures::PictureFit::Covering;
    pictures::PictureFit ItemPictureFit() const override { return kItemPictureFit; }
    // The account of what its pictures keep, for its opens.
    std::shared_ptr<pictures::PictureAccount> pictureAccount() const { return m_later.account(); }

    // Whether Value can be searched for: its wildcards make a pattern that can be read (a
    // "[" list is closed).
    static bool IsReadableSearchValue(const QString &Value);
    // The search of the design for a device or media whose property PropertyName matches
    // Value, asking after each window (media) found whether to go on; Title names the
    // property in the messages. The window last found, or nullptr.
    cSheetWindow *Find_Sheet_With_Device(const QString &Title, const QString &PropertyName,
                                         const QString &Value);
    cSheetWindow *Find_Sheet_With_Media(const QString &Title, const QString &PropertyName,
                                        const QString &Value);

    // --- the screen layer of an opened file (DesignPopulate.cpp) ---
    // Builds the windows and items of the records whose window key is at least Seed (0:
    // everything); False (text 2983) for a file without collection records, and False
    // (text 2996) for an opened file whose top window cannot be read.
    bool Populate(vb::Long Seed);
    // The window of a collection record; nullptr (logged) for a record without a key.
    std::shared_ptr<cSheetWindow> ReloadCollectionWindow(const kvf::CollectionRecordPtr &record);
    // The window's parent, settings and collection item on the parent.
    std::shared_ptr<cSheetWindow> read_collection(const kvf::CollectionRecordPtr &record,
                                                  bool Importing = false);
    // The item of a stored object on the window its "CollectionKey" names (the top sheet
    // when there is none such); nullptr (logged) when it cannot be made.
    cScreenObject *read_device(const kvf::DevicePtr &device);
    cScreenObject *read_aggie(const kvf::AggregatePtr &aggregate);
    cScreenObject *read_text(const kvf::ForeignObjectPtr &record);
    void read_shape(const kvf::ForeignObjectPtr &record, const QString &TypeText);
    cScreenObject *read_freepic(const kvf::ForeignObjectPtr &record);
    // The logical media of a stored media and its segments between the items of its ends
    // (logged and left undrawn when an end is not shown).
    void read_media(const kvf::MediaPtr &media);
    // The segments of a logical media drawn anew; then, unless the caller does it once for
    // several, every offpage connector left without a segment goes.
    void redraw_media(cMetaMedia &meta, bool clearOffpages = true);
    // A stored node string put back on the segments of one media in one window.
    void read_childmedia(const kvf::ForeignObjectPtr &record);
    // The logical media of a framework media, by its back reference (repaired when stale);
    // nullptr (logged) when the design has none.
    cMetaMedia *GetMediaObject(const kvf::MediaPtr &media);

    // --- saving (DesignSave.cpp) ---
    // Each True when the design was written. Save writes under the current name (Save As
    // for a new design, one named with "~" and a read-only file); SaveAs asks for a name;
    // SaveWithName writes under NewName without asking; SaveDesignSheet is SaveWithName,
    // or SaveAs for an empty name with the main window kept in front.
    bool Save();
    bool SaveAs();
    bool SaveWithName(const QString &NewName);
    bool SaveDesignSheet(const QString &FileName);
    // The save question before the design closes: True when the user cancelled.
    bool booCheck_Save();

    // --- connections (MediaConnection.cpp) ---
    // The whole connection of two ports by a media of type and subtype: the framework
    // media and the logical media drawn on every window it passes; nullptr when the
    // ports cannot be joined.
    std::shared_ptr<cMetaMedia> Connect(const kvf::PortPtr &Port1, const kvf::PortPtr &Port2,
                                        vb::Integer intMedType, vb::Integer intMedTypeExtension);
    // The framework media and the logical media (in MetaMedias), without a segment;
    // nullptr when the join is refused or fails, and then no framework media is left.
    std::shared_ptr<cMetaMedia> NewMedia(const kvf::PortPtr &Port1, const kvf::PortPtr &Port2,
                                         vb::Long lngMed1000);
    // Joins two ports by a framework media the caller made (lngMed1000: type x 1000 +
    // subtype). Unless both ports are grey, both ends must accept the join; a refusal
    // shows text 4060 (not while a file loads) and leaves the media without ends.
    bool KFWConnectEm(const kvf::MediaPtr &Media, const kvf::PortPtr &Port1, const kvf::PortPtr &Port2,
                      vb::Long lngMed1000) override;
    // Logs the disconnection, lets both ports go and destroys the framework media; False
    // (logged) at the first step that fails, with the later steps left undone.
    bool DeleteKFWMedia(const kvf::MediaPtr &Media);
    // Removes a logical media with its segments on every window; when its framework
    // media cannot be taken down, everything stays as it was and media is kept.
    // Otherwise media becomes nullptr.
    void DeleteMedia(std::shared_ptr<cMetaMedia> &media);
    // What the items ask (ItemConnections): Connect, True with a logical media; a new
    // framework media of the design.
    bool ConnectPorts(const kvf::PortPtr &port1, const kvf::PortPtr &port2, int mediaType,
                      int mediaSubtype) override;
    kvf::MediaPtr CreateFrameworkMedia() override;
    // Asks nothing: always False.
    bool QueryConnection(cScreenObject &Item1, cScreenObject &Item2, vb::Integer intMedType,
                         vb::Integer intMedTypeExtension);

    // --- work orders (DesignWorkorders.cpp) ---
    // intPrompt -1: begins strWOName without a dialog; 1: the Start Workorder dialog; 0:
    // the dialog while "Startup Workorders" is on; any other value: nothing. FormIndex
    // is not used. Returns the active workorder.
    QString InitWorkorder(vb::Integer FormIndex, vb::Integer intPrompt, const QString &strWOName,
                          const QString &strEngineerName, const QString &strComment);
    // The active workorder's name, empty when none collects changes.
    QString Workorder() const;
    bool booWorkorderRunning() const { return !Workorder().isEmpty(); }

    // --- export (TallyExport.cpp) ---
    // Writes every window, device and port into the existing Tally database ExportFile,
    // all or nothing: False (logged and shown) when it could not.
    bool ExportTallySheet(const QString &ExportFile);

    // --- look-ups (DesignLookups.cpp) ---
    // The item that shows a framework device or aggregate (for a device inside a combined
    // device, the combined device's item); nullptr (logged) when no window shows it.
    cScreenObject *GetScreenObject(const std::shared_ptr<kvf::FrameworkRecord> &target) override;
    // Removes every offpage connector that ends no media segment of its window.
    void clear_offpage_icons();
    // The child-media records by (window ID, media ID) and the offpage records by (window
    // ID, ID of the window led to), read once from their tables (ForeignRecordIndex.h).
    ForeignRecordIndex &childMediaRecords();
    ForeignRecordIndex &offpageRecords();

    // Closes the design after its save question: False (and nothing changed) when the user
    // cancelled. CloseDesignSheet asks first only when booPrompt is True.
    bool Unload();
    void CloseDesignSheet(bool booPrompt);

private:
    void bindFrameworkObjects();
    // The Start Workorder dialog for this design, then the status bar's workorder panel.
    void PromptForWorkorder();
    void addNavigatorNodes(int parentNode, cSheetWindow &window);
    void releaseNavigatorEntries();
    // Unload after the save question: everything of the design goes, the framework sheet
    // closes, and the design leaves the collection of open designs.
    void unloadAsked();
    void ClearMetaMedias();
    void closeFrameworkSheet();
    // What every save starts with: the saving state, its status text, items in their
    // pictures' proportions, and each window's sheet size written once.
    void beginSave();
    // Items whose boxes took the proportions of a stand-in for a picture not drawn yet take
    // the picture's own, as they would when it arrives: a raster picture's from its header,
    // a drawing drawn now (within the reader's bounds).
    void takeOwnProportionsOfPicturesNotDrawn();
    // What every successful save ends with.
    void saved(const QString &fileName);
    // SaveSheetAs with its failures reported (texts 2102, 2100); True when written.
    bool writeUnderName(const QString &name);
    // The populate steps of one item: its picture by the stored index (the default picture,
    // stored once, without one), its stored geometry at zoom, its stored labels.
    void applyItemPicture(cScreenObject &item);
    void placeRestored(cScreenObject &item, vb::Single zoom);
    void pointBackAt(cScreenObject &item);
    void restoreLabels(cScreenObject &item);
    // The window of a key; nullptr when there is none.
    cSheetWindow *windowOfKey(const QString &key) const;
    // The window an object's "CollectionKey" names, else (logged with misplaced's text)
    // the top sheet.
    cSheetWindow *itemWindow(const kvf::FrameworkRecord &record,
                             const std::function<QString(const vb::VbError &)> &misplaced);
    // The segments of a logical media between the items of its ends.
    void drawMedia(cMetaMedia &meta);
    // The media of the file, drawn on their windows.
    void populateMedia(vb::Long Seed, const std::function<void()> &progress);
    // The first device item, in the order of the windows, of each framework device, while
    // the media of the file are drawn: the ends of thousands of media are found without
    // asking every window. Not made for a design with combined devices, which show their
    // members too.
    struct FirstItem {
        std::weak_ptr<cScreenObject> item;
        cSheetWindow *window = nullptr;
    };
    void indexFirstItems();
    cScreenObject *indexedItem(const kvf::FrameworkRecord &target, const QString &back) const;
    QHash<const kvf::FrameworkRecord *, FirstItem> m_firstItems;
    bool m_firstItemsIndexed = false;
    // Text 2100 and status 2101: the framework wrote nothing and said nothing.
    void reportNothingSaved();
    // The items of its windows that show picture, and the most pixels they need of it.
    QList<cScreenObject *> itemsShowing(const std::shared_ptr<cItemPicture> &picture) const;
    QSize picturePixels(const cItemPicture &picture) const;
    // A failed save's message box (text, in the box style given) and status 2101.
    void reportNotSaved(const QString &text, int style);
    // Lets go of the pictures whose rows rollbacks of SQLite's own took: each leaves an empty
    // place, so that the counts actions took of the cache (PictureCount) still hold.
    void forgetPicturesRolledBack();

    SheetContext &m_context;
    kvf::SheetPtr m_sheet;
    std::unique_ptr<ForeignRecordIndex> m_childMediaIndex; // (CollectionKey, MediaID)
    std::unique_ptr<ForeignRecordIndex> m_offpageIndex;    // (CollectionKey, AssociatedSheetKey)
    QString m_id;
    QString m_fileName;
    QString m_title;
    bool m_forceSaveAs = true;
    QList<std::shared_ptr<cItemPicture>> ItemPictures; // nullptr where a rollback took one
    size_t m_picturesRolledBackSeen = 0;               // kvf::FrameworkDesignSheet::PicturesRolledBack
    PicturesDrawnLater m_later;                        // the pictures its opens left for later
};

} // namespace kvdesign
