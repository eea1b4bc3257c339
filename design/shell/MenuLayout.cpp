// MenuLayout.cpp - the stored layout as a table: one row a band, its tools separated by
// blanks, "tool>band" for a tool that opens a band, "|" between groups.
#include "design/shell/MenuLayout.h"

#include "platform/bars/Bar.h"

#include <QKeySequence>

namespace kvdesign {

namespace {

// Describes the menus and toolbars as text and builds them on a bar from that text.
// buildStoredLayout first registers the bar-level tools, then walks the band rows from top to
// bottom, cutting each tools string into separators, combos and tools. A tool that opens a band is
// linked to the band object at once, so that band's row must already have been built.
// setStandardShortcuts then attaches keys to tools by name. storedBandNames reads the same rows,
// so its list cannot drift from what is built.
struct BandRow {
    // The key of the band. Other rows refer to it after a ">", and the menu code looks bands up by
    // the same text, as the pop-up of mnuDevice does. The compiler checks none of these strings,
    // so a renamed band has to be changed in each place that spells it.
    const char *name;
    // Says what the band is built as, not who may open it. mnuScreenBackground is a Popup, for
    // instance, yet tools in mnuDesignEdit and mnuScreen open it like a sub-menu.
    bars::BandType type;
    // A small notation split at blanks. "|" must stand alone between blanks, while "tool>band" and
    // "=tool", the mark of a combo, must hold no blank. Adjacent literals are joined with nothing
    // between them, so each piece but the last has to end in a blank; otherwise the last name of
    // one piece and the first of the next would become one unknown tool.
    const char *tools;
};

using bars::BandType;

// Sub-menus come before the bands whose tools open them.
constexpr BandRow kStoredLayout[] = {
    {"mnuLoad", BandType::SubMenu,
     "miFileLoadNewPalette miFileLoadDevicePalette | miFileLoadDevicePalette1 miFileLoadDevicePalette2 "
     "miFileLoadDevicePalette3 miFileLoadDevicePalette4 miFileLoadDevicePalette5"},
    {"mnuMainModes", BandType::SubMenu, "miModeAcceptDefaults miModeEvalAlternativeMedia miModeWhiteboard"},
    {"mnuMainUtilities", BandType::SubMenu, "miUtilitiesGroundviewDesigner miUtilitiesTally"},
    {"mnuMainFile", BandType::SubMenu,
     "miFileNewDesignSheet miFileOpen | miFileLoad>mnuLoad | miFileRecent1 miFileRecent2 miFileRecent3 "
     "miFileRecent4 miFileRecent5 | miFileExit"},
    {"mnuMainEdit", BandType::SubMenu, "miEditPictures miEditFindInFiles"},
    {"mnuMainView", BandType::SubMenu,
     "miViewQuickLook miViewSheetNotes miViewMediaPalette miViewProtocolPalette miViewDeviceDatabase "
     "miViewSheetNavigator | miViewConfigureToolbars miViewOptions"},
    {"mnuMainTools", BandType::SubMenu, "miToolsModes>mnuMainModes miToolsUtilities>mnuMainUtilities"},
    {"mnuHelpCustom", BandType::SubMenu,
     "miHelpCustom1 miHelpCustom2 miHelpCustom3 miHelpCustom4 miHelpCustom5"},
    {"mnuHelp", BandType::SubMenu,
     "miHelpContents miHelpSearch miHelpHowTo miHelpWhatsThis | miHelpTutorial miHelpFeatureDemos "
     "miHelpTechnicalReference miHelpGlossary | miHelpCustom>mnuHelpCustom | miHelpAbout"},
    {"mnuCopyImage", BandType::SubMenu, "miEditCopyAsBitmap miEditCopyAsVector"},
    {"mnuDrawing", BandType::SubMenu,
     "miDrawSelect miDrawRectangle miDrawSquare miDrawRoundedRectangle miDrawEllipse miDrawCircle miDrawLine "
     "| "
     "miDrawSendToBack miDrawBringToFront | miDrawDrawingStyle"},
    {"mnuScreenBackground", BandType::Popup,
     "miScreenBackgroundSpecifyMapOnCD miScreenBackgroundSpecifyGroundview | miScreenBackgroundReload "
     "miScreenBackgroundRemove"},
    {"mnuCollectionOrder", BandType::SubMenu, "miCollectionOrderBringToFront miCollectionOrderSendToBack"},
    {"mnuCollectionEdit", BandType::SubMenu,
     "miCollectionModifyDisplay miCollectionExpand miCollectionOrder>mnuCollectionOrder"},
    {"mnuMediaEdit", BandType::SubMenu,
     "miMediaEditMediaDetails miMediaModifyMediaLayout miMediaModifyMediaType | miMediaDisconnect "
     "miMediaStraighten miMediaStraightenAll miMediaRemoveJunction miMediaFanOut | "
     "miMediaOverrideShowAsWired"},
    {"mnuMarqueeArrange", BandType::SubMenu,
     "miMarqueeArrangeVertically miMarqueeArrangeHorizontally miMarqueeArrangeDownDiagonally "
     "miMarqueeArrangeUpDiagonally miMarqueeArrangeCircle"},
    {"mnuMarqueeAlign", BandType::SubMenu,
     "miMarqueeAlignLefts miMarqueeAlignCenters miMarqueeAlignRights | miMarqueeAlignTops "
     "miMarqueeAlignMiddles miMarqueeAlignBottoms"},
    {"mnuMarqueeSize", BandType::SubMenu, "miMarqueeSizeSmaller miMarqueeSizeLarger"},
    {"mnuMarqueeEdit", BandType::SubMenu,
     "miMarqueeArrange>mnuMarqueeArrange miMarqueeAlign>mnuMarqueeAlign miMarqueeSize>mnuMarqueeSize | "
     "miMarqueeGroupConnect miMarqueeCreateCollection miMarqueeCreateCombinedDevice"},
    {"mnuDeviceValidate", BandType::SubMenu,
     "miDeviceValidateEthernet miDeviceValidateTokenRing miDeviceValidateFDDI_CDDI miDeviceValidateLayer3"},
    {"mnuDeviceCustom", BandType::SubMenu,
     "miDeviceCustom1 miDeviceCustom2 miDeviceCustom3 miDeviceCustom4 miDeviceCustom5"},
    {"mnuDeviceOrder", BandType::SubMenu, "miDeviceOrderBringToFront miDeviceOrderSendToBack"},
    {"mnuDeviceEdit", BandType::SubMenu,
     "miDeviceModifyDisplay | miDeviceConnect miDeviceConnectOffpage | miDeviceConfigure "
     "miDevicePortManagement "
     "| miDeviceValidate>mnuDeviceValidate miDeviceCustom>mnuDeviceCustom miDeviceOrder>mnuDeviceOrder"},
    {"mnuTextSize", BandType::SubMenu, "miTextSizeSmaller miTextSizeLarger"},
    {"mnuTextAlign", BandType::SubMenu, "miTextAlignLeft miTextAlignRight miTextAlignCenter"},
    {"mnuTextOrder", BandType::SubMenu, "miTextOrderBringToFront miTextOrderSendToBack"},
    {"mnuTextEdit", BandType::SubMenu,
     "miTextEdit | miTextSize>mnuTextSize miTextAlign>mnuTextAlign miTextOrder>mnuTextOrder"},
    {"mnuOffpageOrder", BandType::SubMenu, "miOffpageOrderBringToFront miOffpageOrderSendToBack"},
    {"mnuOffpageEdit", BandType::SubMenu, "miOffpageModifyDisplay miOffpageOrder>mnuOffpageOrder"},
    {"mnuDesignFile", BandType::SubMenu,
     "miFileNewDesignSheet miFileNewCollection miFileOpen miFileClose | miFileSave miFileSaveAs "
     "miFileSaveall | "
     "miFileImportCollection miFileLoad>mnuLoad | miFilePageSetup miFilePrintPreview miFilePrint | "
     "miFileRecent1 miFileRecent2 miFileRecent3 miFileRecent4 miFileRecent5 | miFileExit"},
    {"mnuDesignEdit", BandType::SubMenu,
     "miEditUndo | miEditClone miEditCut miEditCopy miEditPaste miEditClear | miEditSelectAll "
     "miEditCopyImage>mnuCopyImage miEditPictures | miEditFind miEditFindInFiles | miEditDraw>mnuDrawing "
     "miScreenFreeformText miScreenAddScale miScaleModify miScaleRemove "
     "miScreenBackground>mnuScreenBackground | "
     "miEditCollection>mnuCollectionEdit miEditMedia>mnuMediaEdit miEditMarquee>mnuMarqueeEdit "
     "miEditDevice>mnuDeviceEdit miEditText>mnuTextEdit miOffpageEdit>mnuOffpageEdit"},
    {"mnuGrid", BandType::SubMenu, "miViewShowGrid miViewSnapToGrid"},
    {"mnuDesignView", BandType::SubMenu,
     "miViewQuickLook miModeSpreadsheet | miViewSheetNotes miViewMediaPalette miViewProtocolPalette "
     "miViewDeviceDatabase miViewSheetNavigator | miScreenGoToTopLevel miOffpageGoToParentSheet | "
     "miViewConfigureToolbars miViewShowAsWired | miViewZoomIn miViewZoomOut miViewResizeSheet "
     "miViewLogicalPictures miViewGrid>mnuGrid | miViewOptions"},
    {"mnuDesignModes", BandType::SubMenu,
     "miModeSelect miModeConnect miModeText miModeDraw | miModeAcceptDefaults miModeEvalAlternativeMedia "
     "miModeWhiteboard"},
    {"mnuDesignWorkorder", BandType::SubMenu,
     "miWorkorderStop miWorkorderSwitch miWorkorderStart | miWorkorderView miWorkorderViewBoM"},
    {"mnuDesignUtilities", BandType::SubMenu,
     "miUtilitiesReports miUtilitiesPlanlensExport | miUtilitiesSubnetter miUtilitiesGroundviewDesigner "
     "miUtilitiesEmulink miUtilitiesTally"},
    {"mnuDesignBatchTools", BandType::SubMenu, "miUtilitiesPortReconciliation miUtilitiesDeviceImport"},
    {"mnuToolsCustom", BandType::SubMenu,
     "miToolsCustom1 miToolsCustom2 miToolsCustom3 miToolsCustom4 miToolsCustom5"},
    {"mnuDesignTools", BandType::SubMenu,
     "miToolsModes>mnuDesignModes miToolsWorkorder>mnuDesignWorkorder miToolsUtilities>mnuDesignUtilities "
     "miUtilitiesBatch>mnuDesignBatchTools miToolsCustom>mnuToolsCustom"},
    {"mnuDesignWindow", BandType::SubMenu,
     "miWindowCascade miWindowTileHorizontally miWindowTileVertically miWindowArrangeIcons"},
    {"mnuSpreadsheetEdit", BandType::SubMenu,
     "miEditUndo | miEditCut miEditCopy miEditPaste miEditClear | miEditSelectAll miEditCopyEntireTable | "
     "miEditPictures miEditFind miEditFindInFiles"},
    {"mnuSpreadsheetView", BandType::SubMenu,
     "miViewQuickLook miModeSpreadsheet | miViewSheetNotes miViewMediaPalette miViewProtocolPalette "
     "miViewDeviceDatabase miViewSheetNavigator | miViewConfigureToolbars miViewSortDevices | miViewOptions"},
    {"mnuSpreadsheetTools", BandType::SubMenu,
     "miToolsWorkorder>mnuDesignWorkorder miToolsUtilities>mnuDesignUtilities "
     "miUtilitiesBatch>mnuDesignBatchTools miUtilitiesCustomTools>mnuToolsCustom"},
    {"mnuMain", BandType::MenuBar,
     "miMainFile>mnuMainFile miMainEdit>mnuMainEdit miMainView>mnuMainView miMainTools>mnuMainTools "
     "miHelp>mnuHelp"},
    {"mnuDesign", BandType::MenuBar,
     "miDesignFile>mnuDesignFile miDesignEdit>mnuDesignEdit miDesignView>mnuDesignView "
     "miDesignTools>mnuDesignTools miDesignWindow>mnuDesignWindow miHelp>mnuHelp"},
    {"mnuSpreadsheet", BandType::MenuBar,
     "miSpreadsheetFile>mnuDesignFile miSpreadsheetEdit>mnuSpreadsheetEdit "
     "miSpreadsheetView>mnuSpreadsheetView "
     "miSpreadsheetTools>mnuSpreadsheetTools miSpreadsheetWindow>mnuDesignWindow miHelp>mnuHelp"},
    {"tbDesign", BandType::Toolbar,
     "miFileNewDesignSheet miFileNewCollection miFileOpen miFileSave miFilePrint | miEditCut miEditCopy "
     "miEditPaste miEditFind miEditUndo | miModeSpreadsheet miViewQuickLook miViewMediaPalette "
     "miViewProtocolPalette miViewSheetNotes miViewDeviceDatabase miWorkorderView miViewSheetNavigator "
     "miOffpageGoToParentSheet miUtilities>mnuDesignUtilities | miModeSelect miModeConnect miModeText "
     "miModeDraw "
     "| miModeWhiteboard miModeAcceptDefaults miViewShowAsWired | miViewZoomIn miViewZoomOut | "
     "miHelpWhatsThis"},
    {"tbDrawingTools", BandType::Toolbar,
     "miDrawSelect | miDrawRectangle miDrawSquare miDrawRoundedRectangle miDrawEllipse miDrawCircle "
     "miDrawLine | "
     "miDrawSendToBack miDrawBringToFront | miDrawDrawingStyle"},
    {"mnuDevice", BandType::Popup,
     "miDeviceModifyDisplay miDeviceQuickLook miDeviceShowPicture | miDeviceClone miDeviceCut miDeviceCopy "
     "miDeviceDelete | miDeviceConnect miDeviceConnectOffpage | miDeviceConfigure miDevicePortManagement | "
     "miDeviceValidate>mnuDeviceValidate miDeviceCustom>mnuDeviceCustom miDeviceOrder>mnuDeviceOrder"},
    {"mnuMedia", BandType::Popup,
     "miMediaEditMediaDetails miMediaModifyMediaLayout miMediaModifyMediaType | miMediaDisconnect "
     "miMediaStraighten miMediaStraightenAll miMediaRemoveJunction miMediaFanOut | "
     "miMediaOverrideShowAsWired"},
    {"mnuCollection", BandType::Popup,
     "miCollectionModifyDisplay miCollectionQuickLook | miCollectionExpand miCollectionDelete "
     "miCollectionExportAsSheet | miCollectionOrder>mnuCollectionOrder"},
    {"mnuText", BandType::Popup,
     "miTextEdit miTextDelete | miTextSize>mnuTextSize miTextAlign>mnuTextAlign miTextOrder>mnuTextOrder"},
    {"mnuMarquee", BandType::Popup,
     "miMarqueeArrange>mnuMarqueeArrange miMarqueeAlign>mnuMarqueeAlign miMarqueeSize>mnuMarqueeSize | "
     "miMarqueeCut miMarqueeCopy miMarqueeDelete | miMarqueeGroupConnect miMarqueeCreateCollection "
     "miMarqueeCreateCombinedDevice"},
    {"mnuScreen", BandType::Popup,
     "miScreenFreeformText miScreenNewCollection miScreenImportCollection | miScreenAddScale "
     "miScreenRemoveScale | "
     "miScreenPasteHere | miScreenGoToTopLevel miScreenGoToParentSheet | "
     "miScreenBackground>mnuScreenBackground"},
    {"mnuScale", BandType::Popup, "miScaleModify miScaleRemove"},
    {"mnuShape", BandType::Popup, "miShapeDelete"},
    {"mnuOffpage", BandType::Popup,
     "miOffpageModifyDisplay miOffpageRemove | miOffpageGoToSelectedSheet miOffpageGoToParentSheet "
     "miOffpageGoToTopLevel | miOffpageOrder>mnuOffpageOrder"},
    {"mnuMorphSelectedDevice", BandType::SubMenu, "=miMorphReplaceSelectedDevice"},
    {"mnuMorph", BandType::Popup,
     "miMorphAddToCombinedDevice miMorphReplaceThisDevice>mnuMorphSelectedDevice"},
};

} // namespace

// Hands out a reference to a list that is built on the first call and lives until the program
// ends, so callers may keep the reference and pay for the splitting once. The list order is the
// order in which buildStoredLayout registers the tools.
const QStringList &barLevelToolNames() {
    // This split keeps empty parts, unlike the one for the band rows. Exactly one blank may stand
    // between two names and none after the last: a doubled blank would put an empty name in the
    // list, and buildStoredLayout would register it as a tool.
    static const QStringList names =
        QStringLiteral(
            "miFileNewDesignSheet miFileNewCollection miFileImportCollection miFileLoadNewPalette "
            "miFileLoadDevicePalette miFileOpen miFileClose miFileSave miFileSaveAs miFilePageSetup "
            "miFilePrintPreview miFilePrint miEditUndo miEditClone miEditCut miEditCopy miEditPaste "
            "miEditClear "
            "miEditSelectAll miEditFind miWindowCascade miWindowTileHorizontally miEditFindInFiles "
            "miEditPictures "
            "miEditCopyImage miViewQuickLook miViewMediaPalette miViewProtocolPalette "
            "miViewConfigureToolbars "
            "miViewSortDevices miViewSheetNotes miViewDeviceDatabase miViewSheetNavigator miModeSelect "
            "miModeConnect miModeText miModeDraw miModeAcceptDefaults miModeEvalAlternativeMedia "
            "miModeWhiteboard "
            "miUtilitiesSubnetter miUtilitiesGroundviewDesigner miUtilitiesTally miUtilitiesPlanlensExport "
            "miUtilitiesReports miWorkorderStop miWorkorderSwitch miWorkorderStart miWorkorderView "
            "miWorkorderViewBoM miUtilitiesPortReconciliation miUtilitiesDeviceImport miWindowTileVertically "
            "miWindowArrangeIcons miModeSpreadsheet miScreenGoToTopLevel miOffpageGoToParentSheet "
            "miViewShowGrid "
            "miViewSnapToGrid miViewZoomIn miViewZoomOut miEditCopyEntireTable miUtilities miViewShowAsWired "
            "miViewResizeSheet miHelpWhatsThis miUtilitiesEmulink miMarqueeArrangeVertically "
            "miMarqueeArrangeHorizontally miMarqueeArrangeDownDiagonally miMarqueeArrangeUpDiagonally "
            "miMarqueeArrangeCircle miMarqueeAlignTops miMarqueeAlignBottoms miMarqueeAlignMiddles "
            "miMarqueeAlignLefts miMarqueeAlignRights miMarqueeAlignCenters")
            .split(u' ');
    return names;
}

// Builds a new list at each call, from mnuLoad to mnuMorph. The order is that of construction, so
// a sub-menu's name comes before the names of the bands that open it.
QStringList storedBandNames() {
    QStringList names;
    for (const BandRow &row : kStoredLayout)
        names.append(QLatin1String(row.name));
    return names;
}

// Works in two passes, first the bar's own tools and then the bands. It creates structure alone:
// the bands, their entries and the links between them. Captions, visibility and check marks are
// set afterwards by code that finds the entries by name, for which the whole layout must already
// exist.
void buildStoredLayout(bars::Bar &bar) {
    // Only names are passed here, so a tool such as miUtilities gets no band to open from this
    // pass. That link is made per band entry below, where tbDesign gives
    // miUtilities>mnuDesignUtilities.
    for (const QString &name : barLevelToolNames())
        bar.addBarTool(name);
    // The row order carries the links. mnuLoad is the first row and mnuMainFile the fourth, so
    // miFileLoad>mnuLoad finds its band ready. A new sub-menu goes above the first row that
    // mentions it, and two bands cannot open each other.
    for (const BandRow &row : kStoredLayout) {
        bars::Band *band = bar.addBand(QLatin1String(row.name), row.type);
        // Q_ASSERT is compiled out of release builds, so this check and the one below catch
        // mistakes in the table during development and do not handle errors at run time.
        Q_ASSERT(band);
        // Empty parts are dropped, so extra blanks in a row do no harm. The loop runs over the
        // list that split returns, which lives until the loop ends; the temporary QString it was
        // cut from may go earlier, because the parts are strings of their own.
        for (const QString &entry : QString::fromLatin1(row.tools).split(u' ', Qt::SkipEmptyParts)) {
            if (entry == QLatin1String("|")) {
                // A separator is added at the current end of the band, so it falls between the
                // tools before and after the "|" in the row.
                band->addSeparator();
            } else if (entry.startsWith(u'=')) {
                // Drops the leading "=", so "=miMorphReplaceSelectedDevice" adds a combo named
                // miMorphReplaceSelectedDevice. The pop-up code finds the combo under exactly that
                // name in mnuMorphSelectedDevice to fill it and read the choice.
                band->addCombo(entry.mid(1));
            } else {
                // In "miFileLoad>mnuLoad" the arrow is at 10: the first 10 characters give the
                // tool miFileLoad, and the text from 11 on gives the band mnuLoad. A plain entry
                // such as miFileExit gives -1, opens nothing and is used whole.
                const qsizetype arrow = entry.indexOf(u'>');
                bars::Band *opens = arrow < 0 ? nullptr : bar.band(entry.mid(arrow + 1));
                // A plain tool passes by the first half. An entry with an arrow passes only if its
                // band was found, so this stops on a misspelled band name as well as on a row
                // placed too early.
                Q_ASSERT(arrow < 0 || opens);
                // The calls follow the row, which fixes the order of entries in the menu. The link
                // is to the band object itself, so several tools can share one band: mnuHelp hangs
                // under miHelp in all three menu bars, and a change to one of its entries shows in
                // each of them.
                band->addTool(arrow < 0 ? entry : entry.left(arrow), opens);
            }
        }
    }
}

// Binds ten commands by tool name. The four file commands are passed without a widget; the six
// edit commands are passed with designArea, which limits where their keys act.
void setStandardShortcuts(bars::Bar &bar, QWidget &designArea) {
    static constexpr struct {
        // Has to match the tool's name in the layout strings; nothing ties the two together at
        // compile time.
        const char *tool;
        // Names the meaning of the key, not the key itself. Qt turns it into the platform's
        // primary binding when the QKeySequence is made below, so Copy becomes Ctrl+C on Windows
        // and Command+C on a Mac.
        QKeySequence::StandardKey key;
        // Decides the last argument of setShortcut: miFileSave has false and passes a null
        // pointer, miEditClear has true and passes the design area. A new command that changes the
        // sheet and shares its key with text fields or lists belongs with the true rows.
        bool inDesignsOnly;
    } kShortcuts[] = {
        {"miFileNewDesignSheet", QKeySequence::New, false},
        {"miFileOpen", QKeySequence::Open, false},
        {"miFileSave", QKeySequence::Save, false},
        {"miFilePrint", QKeySequence::Print, false},
        {"miEditUndo", QKeySequence::Undo, true},
        {"miEditCut", QKeySequence::Cut, true},
        {"miEditCopy", QKeySequence::Copy, true},
        {"miEditPaste", QKeySequence::Paste, true},
        {"miEditClear", QKeySequence::Delete, true},
        {"miEditSelectAll", QKeySequence::SelectAll, true},
    };
    // Only the first binding of each: the others (Shift+Del, Ctrl+Insert, Shift+Insert)
    // are the drawing form's own keys. The edit keys act on the design only while a design
    // window has the focus: Delete in the navigator or a palette must not clear the sheet.
    for (const auto &row : kShortcuts)
        bar.setShortcut(QLatin1String(row.tool), QKeySequence(row.key), row.inDesignsOnly ? &designArea : nullptr);
}

} // namespace kvdesign
