// modMenuBar.cpp - the bar's start-up: the stored layout, the program paths and switches
// of WIN.INI, the texts and start values, the pictures, and the no-sheet state.
#include "design/shell/modMenuBar.h"

#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/frmChild.h"
#include "design/shell/MenuLayout.h"
#include "design/shell/MenuTexts.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Fonts.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include "platform/bars/Bar.h"
#include "platform/vb/VbError.h"
#include <QMdiArea>

#include <QFile>
#include <QHash>
#include <QIcon>

namespace kvdesign {

namespace {
// Sets up the menu bar and tells the menus which sheet form is active. InitMenuBar reads the
// switches and program paths of WIN.INI, builds the stored layout, then gives the tools their
// texts, start values and pictures, and connects the bar to the main window; each step relies on
// the ones before. The small setters change a tool by name and ignore a missing one. sheetFormOf
// gives the menus one interface to all sheet forms, wrapping a drawing form in a DrawingFormView
// that forwards to it.
const QString kDesignSection = QStringLiteral("Kavolent::Design32");

// A WIN.INI program path, read whole; blanks around it are no part of a path.
QString readProgramKey(const QString &key) {
    // The default is empty, and the callers take an empty path to mean that the program is not
    // there.
    return kv::ReadWinIni(kDesignSection, key, QString()).trimmed();
}

bool winIniEquals(const QString &key, const QString &defaultValue, const QLatin1String &wanted) {
    // The callers pass a default that differs from the wanted word, so a missing key answers
    // false. Case does not matter: "yes" matches "YES".
    return kv::ReadWinIni(kDesignSection, key, defaultValue).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The picture drawn for a tool, or none.
QIcon toolPicture(const QString &tool) {
    // Kept by tool name for the whole run, as the same tool may be asked for more than once.
    static QHash<QString, QIcon> pictures;
    const auto it = pictures.constFind(tool);
    if (it != pictures.constEnd())
        return *it;
    const QString path = QStringLiteral(":/kvdesign/tools/%1.svg").arg(tool);
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    // An empty icon is stored too, so a tool without a picture costs only one file lookup.
    pictures.insert(tool, icon);
    return icon;
}
} // namespace

MenuNeighbours::~MenuNeighbours() = default;

bool MenuNeighbours::ArrangeCanUndo(const frmChild &form) const {
    // A form without an arranger has nothing to undo.
    return form.Arranger && form.Arranger->CanUndo();
}

// neighbours starts at the bar's own plain object, so it is never null before the program sets its
// own. The program is still being built at this point: keep the reference, but do not use its
// members here.
modMenuBar::modMenuBar(modKVDesign &program) : neighbours(&m_noNeighbours), m_program(program) {}

modMenuBar::~modMenuBar() = default;

void modMenuBar::InitMenuBar() {
    KV_TRACE(u"modMenuBar", u"-InitMenuBar");
    // Read first, because readProgramPaths, setStartValues and the steps below all depend on this
    // switch.
    booCustomizeToolbars =
        winIniEquals(QStringLiteral("SHOWDEMOS"), QStringLiteral("NO"), QLatin1String("YES"));
    MDIForm1 &main = m_program.MDIForm;
    m_bar = new bars::Bar(main);
    m_bar->setObjectName(QStringLiteral("barMenu"));
    QString face;
    int size = 0;
    kv::GetSystemGuiFont(main, face, size);
    QFont font(face);
    // setPointSize accepts only sizes above 0; with none found the font keeps its default size.
    if (size > 0)
        font.setPointSize(size);
    m_bar->setFont(font);
    strMenuFormName = QStringLiteral("MDIForm1");
    m_bar->setCustomizeWords(kv::GetResString(3610) + kv::GetResString(3611) + kv::GetResString(3612));
    strDesignToolbarCaption = kv::ResFirstLine(2807);
    strDrawingToolbarCaption = kv::ResFirstLine(2299);
    // Must come before setStartValues, which enables the commands by whether these paths are
    // filled.
    readProgramPaths();

    // Makes the bands and tools that the rest of this method looks up. The lines below use
    // tbDesign and tbDrawingTools without a null check, so the layout must hold both.
    buildStoredLayout(*m_bar);
    m_bar->band(QStringLiteral("tbDesign"))->setCaption(strDesignToolbarCaption);
    bars::Band *drawing = m_bar->band(QStringLiteral("tbDrawingTools"));
    drawing->setCaption(strDrawingToolbarCaption);
    setBandShown("mnuMain", true);
    setBandShown("tbDesign", true);
    if (booCustomizeToolbars) {
        bars::Band *design = m_bar->band(QStringLiteral("tbDesign"));
        // Adds three bits (0x10, 0x20 and 0x40) to the band's flags and leaves the others as the
        // layout set them.
        design->setFlags(design->flags() | 0x70);
    }
    setBandShown("mnuDesign", false);
    setBandShown("mnuSpreadsheet", false);
    setBandShown("tbDrawingTools", false);
    drawing->setDockArea(bars::DockArea::Left);

    // The texts go in before setStartValues, which hides tools without a caption and copies the
    // zoom tools' texts.
    SetAllToolTexts(*m_bar);
    setStandardShortcuts(*m_bar, *main.mdiArea());
    setStartValues();
    // The recent lists are filled after setStartValues, whose pass over the empty captions would
    // otherwise come too late to leave filled entries alone.
    ShowRecentFiles();
    ShowRecentPalettes();
    // Connected only now, so the changes made to the bar above do not reach the main window's
    // handlers.
    QObject::connect(m_bar, &bars::Bar::Click, &main, &MDIForm1::barMenu_Click);
    QObject::connect(m_bar, &bars::Bar::ComboSelChange, &main, &MDIForm1::barMenu_ComboSelChange);
    QObject::connect(m_bar, &bars::Bar::BandOpen, &main, &MDIForm1::barMenu_BandOpen);
    QObject::connect(m_bar, &bars::Bar::MenuItemEnter, &main, &MDIForm1::barMenu_MenuItemEnter);
    QObject::connect(m_bar, &bars::Bar::MenuItemExit, &main, &MDIForm1::barMenu_MenuItemExit);
    QObject::connect(m_bar, &bars::Bar::GotFocus, &main, &MDIForm1::barMenu_GotFocus);
    QObject::connect(m_bar, &bars::Bar::LostFocus, &main, &MDIForm1::barMenu_LostFocus);
    // The switch is read at each call, so the answer follows booCustomizeToolbars.
    m_bar->PreCustomizeMenu = [this] { return !booCustomizeToolbars; };

    if (booCustomizeToolbars)
        RestoreUserToolbars();
    // Comes after the user's toolbars are restored, so the state without a sheet has the last word
    // over a stored one.
    SetMenusForNoSheet();
    RefreshMenuState();
}

void modMenuBar::readProgramPaths() {
    QString install = kv::settings().installFolder;
    // Adds a slash only where one is missing: "/opt/kv" and "/opt/kv/" both give
    // "/opt/kv/kvimport". An empty folder leaves the bare name "kvimport".
    if (!install.isEmpty() && !install.endsWith(u'/'))
        install += u'/';
    strDeviceImportProgram = install + QStringLiteral("kvimport");
    strGroundviewProgram = readProgramKey(QStringLiteral("GROUNDVWD"));
    strSubnetterProgram = readProgramKey(QStringLiteral("SUBNETTER"));
    strPlanlensProgram = readProgramKey(QStringLiteral("PLANLENS"));
    strEmulinkProgram = readProgramKey(QStringLiteral("EMULINK"));
    strFeatureDemoFile = readProgramKey(QStringLiteral("DEMO"));
    // The demos need both the switch and a file to play.
    booShowFeatureDemos = booCustomizeToolbars && !strFeatureDemoFile.isEmpty();
    QString tally = kv::GetTallyPath().trimmed();
    tally.replace(u'\\', u'/');
    // Strips every slash at the end, so "C:\Tally\" becomes "C:/Tally" and then
    // "C:/Tally/kvtally".
    while (tally.endsWith(u'/'))
        tally.chop(1);
    // The path is read again because stripping also empties a path of "/" alone. That one still
    // gives "/kvtally"; only a blank setting gives no program.
    strTallyProgram = tally.isEmpty() && kv::GetTallyPath().trimmed().isEmpty()
                          ? QString()
                          : tally + QStringLiteral("/kvtally");
    booReportsEnabled =
        winIniEquals(QStringLiteral("REPORTS"), QStringLiteral("FALSE"), QLatin1String("TRUE"));
    // Installed means only that WIN.INI names a path; the file itself is not looked for.
    booPlanlensInstalled = !strPlanlensProgram.isEmpty();
    booEmulinkInstalled = !strEmulinkProgram.isEmpty();
}

void modMenuBar::setStartValues() {
    setBarVisible("miViewConfigureToolbars", booCustomizeToolbars);
    setBandVisible("mnuDesignView", "miViewLogicalPictures", false);
    setBandVisible("mnuHelp", "miHelpFeatureDemos", booShowFeatureDemos);
    setBandVisible("mnuHelp", "miHelpHowTo", false);
    setBandVisible("mnuHelp", "miHelpCustom", !kv::settings().strCustomHelpProgram[0].isEmpty());
    setBarEnabled("miEditCopyImage", true);
    setBarEnabled("miUtilitiesReports", booReportsEnabled);
    setBarEnabled("miUtilitiesPlanlensExport", booPlanlensInstalled);
    setBarEnabled("miUtilitiesEmulink", booEmulinkInstalled);
    setBarVisible("miUtilitiesEmulink", true);
    setBarEnabled("miUtilitiesGroundviewDesigner", !strGroundviewProgram.isEmpty());
    setBarEnabled("miUtilitiesSubnetter", !strSubnetterProgram.isEmpty());
    setBarEnabled("miUtilitiesTally", !strTallyProgram.isEmpty());
    // Used without a null check: the stored layout must hold this band and its combo.
    bars::Tool *combo = m_bar->band(QStringLiteral("mnuMorphSelectedDevice"))
                            ->tool(QStringLiteral("miMorphReplaceSelectedDevice"));
    combo->setWidth(200);
    combo->setStyle(1);
    // "Save All" reaches no command.
    setBandVisible("mnuDesignFile", "miFileSaveall", false);
    setBandVisible("mnuDevice", "miDeviceShowPicture", false);

    // The bar-wide tools get their pictures first, by name; the loop below sees to the rest.
    for (const QString &name : m_bar->barToolNames())
        m_bar->tool(name)->setIcon(toolPicture(name));
    for (const auto &band : m_bar->bands()) {
        for (const auto &tool : band->tools()) {
            // Only a tool the bar does not know by name is still without its picture here.
            if (!m_bar->tool(tool->name()))
                tool->setIcon(toolPicture(tool->name()));
            // The recent lists and custom entries get their texts when they are filled.
            if (tool->caption().isEmpty() && !tool->isCombo())
                tool->setVisible(false);
        }
    }
    const bars::BarTool *zoomIn = m_bar->tool(QStringLiteral("miViewZoomIn"));
    const bars::BarTool *zoomOut = m_bar->tool(QStringLiteral("miViewZoomOut"));
    // Copies of the texts as they stand now, taken from tools the layout must contain.
    strZoomInDescription = zoomIn->description();
    strZoomInToolTip = zoomIn->tooltip();
    strZoomOutDescription = zoomOut->description();
    strZoomOutToolTip = zoomOut->tooltip();
}

// ---- setters that pass over a tool the bar lacks

void modMenuBar::setBarEnabled(const char *tool, bool value) {
    // The bar must exist already, so InitMenuBar has to run before any of these setters.
    if (bars::BarTool *t = m_bar->tool(QLatin1String(tool)))
        t->setEnabled(value);
}

void modMenuBar::setBarVisible(const char *tool, bool value) {
    if (bars::BarTool *t = m_bar->tool(QLatin1String(tool)))
        t->setVisible(value);
}

void modMenuBar::setBarChecked(const char *tool, bool value) {
    if (bars::BarTool *t = m_bar->tool(QLatin1String(tool)))
        t->setChecked(value);
}

static bars::Tool *bandTool(bars::Bar &bar, const char *band, const char *tool) {
    // Finds a tool inside one named band, where the bar-wide lookup takes no band. A missing band
    // and a missing tool both give nullptr.
    const bars::Band *b = bar.band(QLatin1String(band));
    return b ? b->tool(QLatin1String(tool)) : nullptr;
}

void modMenuBar::setBandEnabled(const char *band, const char *tool, bool value) {
    if (bars::Tool *t = bandTool(*m_bar, band, tool))
        t->setEnabled(value);
}

void modMenuBar::setBandVisible(const char *band, const char *tool, bool value) {
    if (bars::Tool *t = bandTool(*m_bar, band, tool))
        t->setVisible(value);
}

void modMenuBar::setBandChecked(const char *band, const char *tool, bool value) {
    if (bars::Tool *t = bandTool(*m_bar, band, tool))
        t->setChecked(value);
}

void modMenuBar::setBandShown(const char *band, bool visible) {
    if (bars::Band *b = m_bar->band(QLatin1String(band)))
        b->setVisible(visible);
}

// ---- the active form

SheetForm *modMenuBar::sheetFormOf(QWidget *widget) {
    if (!widget)
        return nullptr;
    if (auto *drawing = qobject_cast<frmChild *>(widget)) {
        // One view is kept and made anew when another drawing is asked about. A pointer returned
        // earlier for a different drawing is then no longer valid, so callers should not store it.
        if (!m_drawingView || &m_drawingView->form() != drawing)
            m_drawingView = std::make_unique<DrawingFormView>(*drawing);
        return m_drawingView.get();
    }
    // Other sheet forms implement SheetForm themselves; a widget that does not gives nullptr.
    return dynamic_cast<SheetForm *>(widget);
}

SheetForm *modMenuBar::activeForm() {
    // Gives nullptr when no form is active or the active one is no sheet form, so callers must
    // test the result.
    return sheetFormOf(m_program.MDIForm.ActiveForm());
}

// ---- the drawing form behind the interface

cSheetWindow *DrawingFormView::SheetWindow() const {
    // The view refers to the form and does not own it, so it may be used only while the form
    // lives.
    return m_form.SheetWindow;
}
bool DrawingFormView::hasCommand(const QString &name) const {
    return m_form.hasCommand(name);
}
void DrawingFormView::CallCommand(const QString &name) {
    m_form.CallCommand(name);
}
void DrawingFormView::CallCommand(const QString &name, int Index) {
    m_form.CallCommand(name, Index);
}
int DrawingFormView::SelectionCount() const {
    return m_form.SelectionCount();
}
bool DrawingFormView::booBackgroundLoaded() const {
    return m_form.booBackgroundLoaded;
}
bool DrawingFormView::IsZoomMax() const {
    return m_form.IsZoomMax();
}
bool DrawingFormView::IsZoomMin() const {
    return m_form.IsZoomMin();
}
// The test is exact: a factor of 0.5 passes unchanged, and only 0 itself is replaced.
float DrawingFormView::sngZoomFactor() const {
    // 0 until first set, read as 1.
    return m_form.sngZoomFactor() == 0 ? 1.0f : m_form.sngZoomFactor();
}

} // namespace kvdesign
