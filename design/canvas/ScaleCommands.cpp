// ScaleCommands.cpp - the sheet's scale bar and its commands.
#include "design/canvas/ScaleCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/model/ItemLabel.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ErrorMessages.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace kvdesign {

namespace {

// Adds, changes and removes a sheet's scale, which is made up of a caption, a bar and two markers
// on the form, and length settings on the sheet window. For a first scale miScreenScale_Click only
// sets the state ST_AddScaleStarting; the release of the bar drag then arrives through
// CanvasNeighbours::Add_Scale. ScaleCommands::Add_Scale asks for the options, applies or drops
// them, and recalculates media lengths and labels. The window's booScaleLoaded records whether a
// scale exists, and so whether declining the options keeps the bar or removes it.
constexpr const char *kScaleCommandsProperty = "kvScaleCommands";

// The unit words the scale knows (texts of the string table, so that a translated table
// changes them too), in the order they are tried, and the text of the unit each names.
struct UnitWord {
    int word;
    int unit;
};
// Each unit's own text is also listed as a word, so a text that is already in its final form maps
// to itself.
constexpr UnitWord kUnitWords[] = {
    {3003, 3004}, {3004, 3004},                             // m, meters
    {3005, 3006}, {3006, 3006},                             // ft, feet
    {2511, 3008}, {3007, 3008}, {3008, 3008}, {3009, 3008}, // K, km, kilometers, kilometres
    {3010, 3010}, {3011, 3010},                             // miles, mi
};

} // namespace

// On a match the text is replaced by the unit's text, so "KM" becomes the text for kilometers.
// Without a match it is left as it was.
bool CanonicalScaleUnits(QString &units) {
    const QString word = units.toLower();
    for (const UnitWord &known : kUnitWords)
        if (word.compare(kv::GetResString(known.word), Qt::CaseInsensitive) == 0) {
            units = kv::GetResString(known.unit);
            return true;
        }
    return false;
}

// The word is taken by value because CanonicalScaleUnits rewrites it; the caller's text does not
// change.
std::optional<int> ScaleUnitsCode(QString word) {
    if (!CanonicalScaleUnits(word))
        return std::nullopt;
    return ExtendedMedia::ScaleUnitsFromText(word);
}

// The release of the bar drag hands the bar to the form's scale commands.
void CanvasNeighbours::Add_Scale(frmChild &form) {
    if (ScaleCommands *commands = ScaleCommands::of(form))
        commands->Add_Scale();
}

ScaleCommands::ScaleCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    form.setProperty(kScaleCommandsProperty, QVariant::fromValue<QObject *>(this));
    form.addCommand(QStringLiteral("miScreenScale_Click"), [this] { miScreenScale_Click(); });
    form.addCommand(QStringLiteral("miScaleModify_Click"), [this] { miScaleModify_Click(); });
    form.addCommand(QStringLiteral("miScaleRemove_Click"), [this] { miScaleRemove_Click(); });
    connect(form.lblScale, &controls::Control::MouseDown, this,
            [this](int b, int s, float x, float y) { lblScale_MouseDown(b, s, x, y); });
    connect(form.lblScale, &controls::Control::MouseUp, this,
            [this](int b, int s, float x, float y) { lblScale_MouseUp(b, s, x, y); });
}

ScaleCommands *ScaleCommands::of(const frmChild &form) {
    return dynamic_cast<ScaleCommands *>(form.property(kScaleCommandsProperty).value<QObject *>());
}

void ScaleCommands::miScreenScale_Click() {
    KV_TRACE(u"MDICHILD", u"+miScreenScale_Click");
    try {
        cSheetWindow *window = m_form.SheetWindow;
        if (window && window->booScaleLoaded()) {
            Add_Scale(); // the existing bar is changed
            return;
        }
        m_canvas.sheets.shell().ShowStatusMessage(kv::GetResString(2555));
        // Add_Scale hands the label's caption to the options as their starting text, so a new
        // scale begins from this one.
        m_form.lblScale->setCaption(kv::GetResString(2223));
        m_canvas.sheets.states().SetState(ST_AddScaleStarting);
    } catch (...) {
        kvTrace.handleError();
    }
}

void ScaleCommands::miScaleModify_Click() {
    KV_TRACE(u"MDICHILD", u"+miScaleModify_Click");
    try {
        Add_Scale();
    } catch (...) {
        kvTrace.handleError();
    }
}

void ScaleCommands::miScaleRemove_Click() {
    KV_TRACE(u"MDICHILD", u"+miScaleRemove_Click");
    try {
        m_form.lblScale->setCaption(kv::GetResString(2223));
        hideScale();
        if (m_form.SheetWindow)
            m_form.SheetWindow->setBooScaleLoaded(false);
    } catch (...) {
        kvTrace.handleError();
    }
}

void ScaleCommands::Add_Scale() {
    KV_TRACE(u"MDICHILD", u"+Add_Scale");
    try {
        cSheetWindow *window = m_form.SheetWindow;
        if (!window)
            return;
        ShellServices &shell = m_canvas.sheets.shell();
        ScalePreset preset;
        preset.scaleLabel = m_form.lblScale->Caption();
        preset.usingSegments = window->UseLineSegmentsforMediaLength;
        preset.pointToPoint = window->UsePtToPtforMediaLength;
        preset.fudgePercent = window->FudgePercentforMediaLength;
        // Read before the options are shown, as the branches below change the flag.
        const bool hadScale = window->booScaleLoaded();
        const ScaleChoice choice = shell.ScaleOptions(preset);
        QString status;
        bool showStatus = true;
        // Declining keeps a scale that was already there untouched. Declining for a bar that was
        // just drawn goes to the last branch, which hides it again.
        if (hadScale && !choice.accepted) {
            status = kv::GetResString(2614);
        } else {
            m_canvas.sheets.states().SetState(ST_Working);
            if (choice.accepted) {
                QString units = choice.ScaleUnits;
                if (!CanonicalScaleUnits(units)) {
                    // Shows the word as it was entered; units is only the working copy.
                    kv::ShowUserError(473, choice.ScaleUnits);
                    hideScale(); // the bar too: a scale that was refused leaves no trace
                    window->setBooScaleLoaded(false);
                    showStatus = false;
                } else {
                    placeCaption(vb::NumberText(vb::Single(choice.ScaleValue)) + kv::GetResString(2126) +
                                 units);
                    // The two options are read in opposite senses: Option2 switches its setting on
                    // with 1, Option3 with 0.
                    window->UseLineSegmentsforMediaLength = choice.Option2 == 1;
                    window->UsePtToPtforMediaLength = choice.Option3 == 0;
                    double percent = 0;
                    vb::ResumeNext([&] { percent = vb::Val(choice.Text2); });
                    // The percentage is limited to the 16-bit range before CInt, which would
                    // overflow beyond it: 40000 is stored as 32767. If the text cannot be read,
                    // percent keeps its 0.
                    window->FudgePercentforMediaLength = vb::CInt(std::clamp(percent, -32768.0, 32767.0));
                    window->intScaleUnits = choice.intScaleUnits;
                    window->setBooScaleLoaded(true);
                    status = kv::GetResString(2616);
                }
            } else {
                hideScale();
                window->setBooScaleLoaded(false);
                status = kv::GetResString(2615);
            }
        }
        if (showStatus)
            shell.ShowStatusMessage(status);
        m_form.picWorkarea->update();
        // Runs whether the scale was set, refused, removed or kept. Length comes before labels, so
        // that a label is refreshed after its media has been measured again.
        for (cMediaSegment *segment : window->mediaSegments()) {
            if (segment->Parent)
                vb::ResumeNext([&] { segment->Parent->CalculateLength(); });
            if (m_canvas.sheets.model.labels)
                m_canvas.sheets.model.labels->RefreshLabels(*segment);
        }
        m_canvas.sheets.states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void ScaleCommands::placeCaption(const QString &caption) {
    controls::Label &label = *m_form.lblScale;
    controls::Shape &bar = *m_form.scaleBox;
    label.setCaption(caption);
    label.setTag(caption);
    // The label takes the bar's width and sits directly on top of it: a bar at Top 2000 and a
    // label 200 high put the label at 1800. The bar is then placed from the label, so the two stay
    // joined even if the label's position was adjusted.
    label.Move(bar.Left(), bar.Top() - label.Height(), bar.Width());
    label.setVisible(true);
    bar.Move(label.Left(), label.Top() + label.Height());
    bar.setVisible(true);
    controls::Shape &left = *(*m_form.shpScaleMarker)[0];
    controls::Shape &right = *(*m_form.shpScaleMarker)[1];
    // Centres the left marker on the bar's left end with their bottoms level. With the bar at
    // 1000, 3000 wide, and a marker 45 wide, the left one goes to 977.5 and the right one to
    // 3977.5, centred on the other end.
    left.Move(bar.Left() - double(vb::CLng(left.Width())) / 2, bar.Top() + bar.Height() - left.Height());
    right.Move(left.Left() + label.Width(), left.Top());
    for (controls::Shape *marker : {&left, &right}) {
        marker->setVisible(true);
        // Brings the marker in front of the bar it overlaps.
        marker->ZOrder(0);
    }
}

// Hides the controls only; callers clear booScaleLoaded themselves, as the window would otherwise
// still count as having a scale.
void ScaleCommands::hideScale() {
    m_form.lblScale->setVisible(false);
    (*m_form.shpScaleMarker)[0]->setVisible(false);
    (*m_form.shpScaleMarker)[1]->setVisible(false);
    m_form.scaleBox->setVisible(false);
}

void ScaleCommands::lblScale_MouseDown(int, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+lblScale_MouseDown");
    try {
        // A press on a form that is not the current one shows its window first, before the release
        // can open the menu for it.
        if (m_canvas.sheets.currentDrawingForm != &m_form && m_form.SheetWindow)
            m_form.SheetWindow->Show();
    } catch (...) {
        kvTrace.handleError();
    }
}

void ScaleCommands::lblScale_MouseUp(int Button, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+lblScale_MouseUp");
    try {
        const vb::Integer state = m_canvas.sheets.states().st_state;
        if (Button != controls::vbRightButton || state == ST_Draw || state == ST_Validation)
            return;
        ShellServices &shell = m_canvas.sheets.shell();
        // Done before the popup, so that the menu opens with its items up to date.
        shell.RefreshMenuState();
        shell.Popup(PopupMenu::mnuScale, &m_form, -1, 0);
    } catch (...) {
        kvTrace.handleError();
    }
}

} // namespace kvdesign
