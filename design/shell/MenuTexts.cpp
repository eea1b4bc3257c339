// MenuTexts.cpp - the text ids of the tools, the differences of single bands, and the
// captions that the stored layout keeps.
#include "design/shell/MenuTexts.h"

#include "foundation/modResource.h"
#include "platform/bars/Bar.h"

#include <QHash>
#include <QList>

namespace kvdesign {

namespace {

// Gives the tools their captions, tooltips and descriptions, from resource ids or from captions
// fixed in the tables here. SetAllToolTexts walks the bar's own tools and then the copies in each
// band, and asks toolTextId for an id. A row for one band wins over a fixed layout caption, and
// that wins over the general table. An id of 0 means no resource text, and for a band's copy
// layoutCaption is then tried. Names are compared case-folded, so both the tables and the names
// looked up must pass through foldedName.
struct ToolTextRow {
    const char *tool;
    int id;
};

// The caption ids of the command tables; the menu-bar titles and sub-menu openers too.
constexpr ToolTextRow kToolTexts[] = {
    // File
    {"miFileNewDesignSheet", 2626},
    {"miFileNewCollection", 2627},
    {"miFileOpen", 2628},
    {"miFileClose", 2629},
    {"miFileSave", 2630},
    {"miFileSaveAs", 2631},
    {"miFileImportCollection", 2632},
    {"miFileLoad", 2633},
    {"miFileLoadNewPalette", 2634},
    {"miFileLoadDevicePalette", 2635},
    {"miFilePageSetup", 2636},
    {"miFilePrintPreview", 2637},
    {"miFilePrint", 2638},
    {"miFileExit", 2639},
    // Edit
    {"miEditUndo", 2642},
    {"miEditClone", 2644},
    {"miEditCut", 2645},
    {"miEditCopy", 2646},
    {"miEditPaste", 2647},
    {"miEditClear", 2648},
    {"miEditSelectAll", 2649},
    {"miEditCopyImage", 2650},
    {"miEditCopyAsBitmap", 2651},
    {"miEditCopyAsVector", 2652},
    {"miEditPictures", 2654},
    {"miEditFind", 2655},
    {"miEditFindInFiles", 2656},
    {"miEditCopyEntireTable", 2898},
    {"miEditDraw", 2483},
    {"miEditCollection", 3550},
    {"miEditMedia", 3549},
    {"miEditMarquee", 3551},
    {"miEditDevice", 3552},
    {"miEditText", 3554},
    // View
    {"miViewQuickLook", 2659},
    {"miModeSpreadsheet", 2660},
    {"miViewGrid", 2661},
    {"miViewShowGrid", 2662},
    {"miViewSnapToGrid", 2663},
    {"miViewSheetNotes", 2664},
    {"miViewMediaPalette", 2665},
    {"miViewProtocolPalette", 2666},
    {"miViewDeviceDatabase", 2667},
    {"miViewSheetNavigator", 2668},
    {"miViewConfigureToolbars", 2669},
    {"miViewShowAsWired", 2671},
    {"miViewZoomIn", 2673},
    {"miViewZoomOut", 2674},
    {"miViewResizeSheet", 2675},
    {"miViewOptions", 2676},
    {"miViewSortDevices", 2916},
    {"miViewLogicalPictures", 3555},
    // Modes
    {"miModeSelect", 2679},
    {"miModeConnect", 2680},
    {"miModeText", 2681},
    {"miModeDraw", 2682},
    {"miModeAcceptDefaults", 2683},
    {"miModeEvalAlternativeMedia", 2684},
    {"miModeWhiteboard", 2685},
    // Workorder
    {"miWorkorderStop", 2687},
    {"miWorkorderSwitch", 2688},
    {"miWorkorderStart", 2689},
    {"miWorkorderView", 2690},
    {"miWorkorderViewBoM", 2691},
    // Window
    {"miWindowCascade", 2704},
    {"miWindowTileHorizontally", 2705},
    {"miWindowTileVertically", 2706},
    {"miWindowArrangeIcons", 2707},
    // Menu-bar titles and the Tools openers
    {"miMainFile", 3038},
    {"miDesignFile", 3038},
    {"miSpreadsheetFile", 3038},
    {"miMainEdit", 2641},
    {"miDesignEdit", 2641},
    {"miSpreadsheetEdit", 2641},
    {"miMainView", 2658},
    {"miDesignView", 2658},
    {"miSpreadsheetView", 2658},
    {"miMainTools", 2677},
    {"miDesignTools", 2677},
    {"miSpreadsheetTools", 2677},
    {"miDesignWindow", 2703},
    {"miSpreadsheetWindow", 2703},
    {"miHelp", 2708},
    {"miUtilities", 2677},
    {"miToolsModes", 2678},
    {"miToolsWorkorder", 2686},
    {"miToolsUtilities", 2692},
    {"miUtilitiesBatch", 2698},
    {"miToolsCustom", 2701},
    // Utilities
    {"miUtilitiesReports", 2693},
    {"miUtilitiesSubnetter", 2694},
    {"miUtilitiesGroundviewDesigner", 2695},
    {"miUtilitiesPlanlensExport", 2696},
    {"miUtilitiesTally", 2697},
    {"miUtilitiesPortReconciliation", 2699},
    {"miUtilitiesDeviceImport", 2700},
    // Help
    {"miHelpContents", 2709},
    {"miHelpSearch", 2710},
    {"miHelpHowTo", 2711},
    {"miHelpWhatsThis", 2712},
    {"miHelpTutorial", 2713},
    {"miHelpFeatureDemos", 2714},
    {"miHelpTechnicalReference", 2715},
    {"miHelpGlossary", 2716},
    {"miHelpCustom", 2717},
    {"miHelpAbout", 2718},
    // Device
    {"miDeviceModifyDisplay", 2720},
    {"miDeviceQuickLook", 2721},
    {"miDeviceClone", 2723},
    {"miDeviceCut", 2724},
    {"miDeviceCopy", 2725},
    {"miDeviceDelete", 2726},
    {"miDeviceConfigure", 2727},
    {"miDevicePortManagement", 2728},
    {"miDeviceValidate", 2729},
    {"miDeviceValidateEthernet", 2730},
    {"miDeviceValidateFDDI_CDDI", 2731},
    {"miDeviceValidateTokenRing", 2732},
    {"miDeviceValidateLayer3", 2733},
    {"miDeviceCustom", 2734},
    {"miDeviceCustom1", 2735},
    {"miDeviceCustom2", 2736},
    {"miDeviceCustom3", 2737},
    {"miDeviceCustom4", 2738},
    {"miDeviceCustom5", 2738},
    {"miDeviceConnect", 2739},
    {"miDeviceConnectOffpage", 2740},
    {"miDeviceOrder", 2741},
    {"miDeviceOrderBringToFront", 2742},
    {"miDeviceOrderSendToBack", 2743},
    // Media
    {"miMediaEditMediaDetails", 2745},
    {"miMediaModifyMediaLayout", 2746},
    {"miMediaModifyMediaType", 2747},
    {"miMediaDisconnect", 2748},
    {"miMediaStraighten", 2749},
    {"miMediaStraightenAll", 3547},
    {"miMediaRemoveJunction", 2750},
    {"miMediaFanOut", 2751},
    {"miMediaOverrideShowAsWired", 2752},
    // Collection
    {"miCollectionModifyDisplay", 2754},
    {"miCollectionQuickLook", 2755},
    {"miCollectionExpand", 2756},
    {"miCollectionDelete", 2757},
    {"miCollectionExportAsSheet", 2758},
    {"miCollectionOrder", 2759},
    {"miCollectionOrderBringToFront", 2760},
    {"miCollectionOrderSendToBack", 2761},
    // Text
    {"miTextEdit", 2763},
    {"miTextDelete", 2764},
    {"miTextSize", 2765},
    {"miTextSizeSmaller", 2766},
    {"miTextSizeLarger", 2767},
    {"miTextAlign", 2768},
    {"miTextAlignLeft", 2769},
    {"miTextAlignRight", 2770},
    {"miTextAlignCenter", 2771},
    {"miTextOrder", 2772},
    {"miTextOrderBringToFront", 2773},
    {"miTextOrderSendToBack", 2774},
    // Several selected items
    {"miMarqueeArrange", 2776},
    {"miMarqueeSize", 2777},
    {"miMarqueeSizeSmaller", 2778},
    {"miMarqueeSizeLarger", 2779},
    {"miMarqueeCut", 2780},
    {"miMarqueeCopy", 2781},
    {"miMarqueeDelete", 2782},
    {"miMarqueeGroupConnect", 2783},
    {"miMarqueeCreateCollection", 2785},
    {"miMarqueeCreateCombinedDevice", 2786},
    {"miMarqueeArrangeVertically", 3795},
    {"miMarqueeArrangeHorizontally", 3796},
    {"miMarqueeArrangeDownDiagonally", 3797},
    {"miMarqueeArrangeUpDiagonally", 3798},
    {"miMarqueeArrangeCircle", 3799},
    {"miMarqueeAlign", 4050},
    {"miMarqueeAlignTops", 4051},
    {"miMarqueeAlignCenters", 4052},
    {"miMarqueeAlignBottoms", 4053},
    {"miMarqueeAlignLefts", 4054},
    {"miMarqueeAlignMiddles", 4055},
    {"miMarqueeAlignRights", 4056},
    // Sheet background, scale, shape
    {"miScreenFreeformText", 2788},
    {"miScreenNewCollection", 2789},
    {"miScreenImportCollection", 2632},
    {"miScreenAddScale", 2790},
    {"miScreenRemoveScale", 2791},
    {"miScreenPasteHere", 2792},
    {"miScreenBackground", 2794},
    {"miScreenBackgroundSpecifyMapOnCD", 2795},
    {"miScreenBackgroundSpecifyGroundview", 2796},
    {"miScreenBackgroundReload", 2797},
    {"miScreenBackgroundRemove", 2798},
    {"miScreenGoToTopLevel", 2818},
    {"miScreenGoToParentSheet", 2801},
    {"miScaleModify", 2803},
    {"miScaleRemove", 2804},
    {"miShapeDelete", 2806},
    // Offpage connectors
    {"miOffpageModifyDisplay", 2814},
    {"miOffpageRemove", 2815},
    {"miOffpageGoToSelectedSheet", 2816},
    {"miOffpageGoToParentSheet", 2817},
    {"miOffpageGoToTopLevel", 2818},
    {"miOffpageOrder", 2819},
    {"miOffpageOrderBringToFront", 2820},
    {"miOffpageOrderSendToBack", 2821},
    // Combined devices
    {"miMorphAddToCombinedDevice", 2823},
    {"miMorphReplaceThisDevice", 2825},
    // The drawing toolbar
    {"miDrawSelect", 2828},
    {"miDrawRectangle", 2289},
    {"miDrawSquare", 2290},
    {"miDrawRoundedRectangle", 2291},
    {"miDrawEllipse", 2292},
    {"miDrawCircle", 2293},
    {"miDrawLine", 2294},
    {"miDrawSendToBack", 2295},
    {"miDrawBringToFront", 2296},
    {"miDrawDrawingStyle", 2297},
};

// Where one band gives a tool another text than the table above.
struct BandTextRow {
    // Tool and band must both match for the row to apply.
    const char *tool;
    const char *band;
    // Takes the place of the tool's id in the general table, in this band alone.
    int id;
};
// In mnuScreen this tool takes text 2800; in any other band it falls through to 2818 from the
// general table.
constexpr BandTextRow kBandTexts[] = {
    {"miScreenGoToTopLevel", "mnuScreen", 2800},
};

// Tools that keep the layout's own caption in a band ("*" for every band that holds it).
struct LayoutCaptionRow {
    // The tool may also have an id in the general table; this row is found first and keeps that id
    // from being used in the band.
    const char *tool;
    // A star is recognised by the first character alone, so a real band name must not begin with
    // one.
    const char *band;
    // Read as UTF-8, with the ampersand in front of the accelerator letter. The tooltip and the
    // description are made from it as well.
    const char *caption;
};
// The first matching row wins, so a star row placed above a row for one band would hide it. The
// drawing tools have ids too: miDrawLine shows "&Line" in mnuDrawing and takes text 2294
// elsewhere.
constexpr LayoutCaptionRow kLayoutCaptions[] = {
    {"miDrawSelect", "mnuDrawing", "&Select"},
    {"miDrawRectangle", "mnuDrawing", "&Rectangle"},
    {"miDrawSquare", "mnuDrawing", "&Square"},
    {"miDrawRoundedRectangle", "mnuDrawing", "R&ounded Rectangle"},
    {"miDrawEllipse", "mnuDrawing", "&Ellipse"},
    {"miDrawCircle", "mnuDrawing", "&Circle"},
    {"miDrawLine", "mnuDrawing", "&Line"},
    {"miDrawSendToBack", "mnuDrawing", "Send to &Back"},
    {"miDrawBringToFront", "mnuDrawing", "Bring to &Front"},
    {"miDrawDrawingStyle", "mnuDrawing", "Drawing S&tyle"},
    {"miOffpageEdit", "*", "Offpag&e"},
    {"miUtilitiesEmulink", "*", "&Emulink"},
    {"miUtilitiesCustomTools", "*", "C&ustom Tools"},
    {"miDeviceShowPicture", "*", "Show &Picture"},
    {"miFileSaveall", "*", "Sa&ve All"},
};

// Makes the lookups independent of case, so "MIFILEOPEN" finds the row of "miFileOpen". A name
// that is compared unfolded would miss its row.
QString foldedName(const QString &name) {
    return name.toCaseFolded();
}

// The names of a table's rows folded once: every tool of every band is looked up in them.
struct FoldedRow {
    // Holds the names alone; the id or caption is read from the original table at the same index.
    QString tool, band;
};

// Serves any table whose rows have a tool and a band, with the row count deduced from the array.
// The order is kept, because callers use an index into this list to read the original table. A
// star folds to itself.
template <typename Row, size_t N> QList<FoldedRow> foldedRows(const Row (&rows)[N]) {
    QList<FoldedRow> folded;
    for (const Row &row : rows)
        folded.append({foldedName(QLatin1String(row.tool)), foldedName(QLatin1String(row.band))});
    return folded;
}

// The row of kLayoutCaptions for a tool in a band, both names folded; -1 when none.
qsizetype layoutCaptionRow(const QString &tool, const QString &band) {
    // Folded at the first call and kept for the run.
    static const QList<FoldedRow> rows = foldedRows(kLayoutCaptions);
    // The row's tool must match in every case, and then either a star or the same band. An empty
    // band can thus match star rows only.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].tool == tool && (kLayoutCaptions[i].band[0] == '*' || rows[i].band == band))
            return i;
    // A negative result is needed because 0 is a valid row.
    return -1;
}

// The general table as a hash, so that a lookup does not walk the whole list for every tool. The
// reference stays valid because the hash is static.
const QHash<QString, int> &idsByTool() {
    // The lambda runs once, at the first call, and its result is not changed afterwards.
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> table;
        // Each tool name should stand in the table once: for a repeated name, insert would replace
        // the earlier id with the later one.
        for (const ToolTextRow &row : kToolTexts)
            table.insert(foldedName(QLatin1String(row.tool)), row.id);
        return table;
    }();
    return ids;
}

} // namespace

// One resource text holds up to three parts: the caption, then the description, then the tooltip.
// A missing part is filled from the caption without its accelerator, so "&Open" alone gives "Open"
// for both.
void SetToolTexts(bars::ToolProperties &tool, int id) {
    const QString caption = kv::ResFirstLine(id);
    tool.setCaption(caption);
    const QString plain = StripAccelerator(caption);
    // The tooltip is the third part and the description the second, which is the reverse of the
    // order they are set in here.
    const QString tooltip = kv::ResThirdPart(id);
    tool.setTooltip(tooltip.isEmpty() ? plain : tooltip);
    const QString description = kv::ResSecondPart(id);
    tool.setDescription(description.isEmpty() ? plain : description);
}

// Removes the accelerator mark for places that show plain text. A text without an ampersand comes
// back unchanged.
QString StripAccelerator(const QString &text) {
    const qsizetype index = text.indexOf(u'&');
    if (index < 0)
        return text;
    const qsizetype p = index + 1; // counted from 1
    // Handles an accelerator added in brackets at the end, where the letter is no part of the
    // word. For "Text(&F)" the index is 5, p is 6 and the size is 8, so the last four characters
    // go and "Text" remains. A space before the bracket is kept. The test p > 2 asks for some text
    // in front: "(&F)" alone gives "(F)".
    if (p > 2 && text.size() == p + 2 && text[index - 1] == u'(' && text.back() == u')')
        return text.left(text.size() - 4);
    // Drops the first ampersand and no other: "R&ounded" becomes "Rounded", and a doubled one as
    // in "A && B" becomes "A & B".
    return text.left(index) + text.mid(index + 1);
}

// Returns the resource id for a tool, or 0 when it has none. An empty band asks for the tool of
// the bar itself and goes straight to the general table.
int toolTextId(const QString &tool, const QString &band) {
    const QString foldedTool = foldedName(tool);
    if (!band.isEmpty()) {
        // The loop index fits both this list and kBandTexts, as foldedRows keeps the order.
        static const QList<FoldedRow> rows = foldedRows(kBandTexts);
        const QString foldedBand = foldedName(band);
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].tool == foldedTool && rows[i].band == foldedBand)
                return kBandTexts[i].id;
        // Must come before the general table, which also holds ids for the drawing tools. For
        // miDrawLine in mnuDrawing the 0 returned here makes SetAllToolTexts use "&Line" instead
        // of text 2294.
        if (layoutCaptionRow(foldedTool, foldedBand) >= 0)
            return 0;
    }
    // A tool missing from the hash gives 0, the default value of an int.
    return idsByTool().value(foldedTool);
}

// An empty result means that the layout fixes no caption for this tool in this band. Folding is
// done here because layoutCaptionRow expects folded names.
QString layoutCaption(const QString &tool, const QString &band) {
    const qsizetype row = layoutCaptionRow(foldedName(tool), foldedName(band));
    return row < 0 ? QString() : QString::fromUtf8(kLayoutCaptions[row].caption);
}

// Needs the bar's tools and bands to be in place already, since it sets texts on what it finds and
// adds nothing.
void SetAllToolTexts(bars::Bar &bar) {
    // The bar's own tools are asked for without a band, so neither band rows nor layout captions
    // apply to them. One without an id keeps its texts.
    for (const QString &name : bar.barToolNames())
        if (const int id = toolTextId(name))
            SetToolTexts(*bar.tool(name), id);
    // Each band's copy is set separately, because the same tool can carry another text from band
    // to band.
    for (const auto &band : bar.bands()) {
        for (const auto &tool : band->tools()) {
            // The id comes first and the layout caption second. A tool with neither keeps the
            // texts it has.
            if (const int id = toolTextId(tool->name(), band->name())) {
                SetToolTexts(*tool, id);
            } else if (const QString caption = layoutCaption(tool->name(), band->name());
                       !caption.isEmpty()) {
                // A layout caption has no second or third part, so the description and the tooltip
                // are both the caption without its accelerator.
                tool->setCaption(caption);
                tool->setDescription(StripAccelerator(caption));
                tool->setTooltip(StripAccelerator(caption));
            }
        }
    }
}

} // namespace kvdesign
