// MenuPopups.cpp - the pop-up menus of the drawing area: the point converted from the
// form's twips to the screen, what each menu sets before it opens and after it closes,
// and the combo of replacement parts of a combined device.
#include "design/shell/modMenuBar.h"

#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/modKVDesign.h"
#include "platform/bars/Bar.h"
#include "platform/vb/Conversions.h"
#include "platform/win/ScreenTwips.h"

#include <QCursor>
#include <QWidget>

namespace kvdesign {

namespace {
// Opens the pop-up menus of the drawing area and carries the morph combo's choice back to the
// active form. Popup picks a method per menu, and each of them ends up in popupBand, which finds
// the band, works out the screen point and opens the menu. Some menus need state set before that
// call or put back after it. For the morph menu the combo is filled through AddMorphChoice first,
// then PopupMorphMenu shows it and empties it; booAddingMorphChoice keeps those changes from
// counting as choices.
const QString kMorphBand = QStringLiteral("mnuMorphSelectedDevice");
// Must equal the combo entry in the stored layout, without its "=".
const QString kMorphCombo = QStringLiteral("miMorphReplaceSelectedDevice");

// Opens the menu at the point, or at the pointer for a coordinate below 0; returns when
// it closes.
void execBand(bars::Band &band, QPoint at) {
    if (!band.menu())
        return;
    if (at.x() < 0 || at.y() < 0)
        at = QCursor::pos();
    band.menu()->exec(at);
}
} // namespace

QPoint modMenuBar::FormToScreen(QWidget *form, float x, float y) {
    // A coordinate of -1 means that no point was given, so it passes through unconverted and
    // popupBand can still recognise it.
    if (x == -1 || y == -1 || !form)
        return {int(x), int(y)};
    // At 15 twips to the pixel, an x of 1500 becomes pixel 100 of the form.
    const QPoint pixels(int(vb::CLng(x / float(win::TwipsPerPixelX()))),
                        int(vb::CLng(y / float(win::TwipsPerPixelY()))));
    return form->mapToGlobal(pixels);
}

void modMenuBar::popupBand(const char *band, QWidget *form, float x, float y) {
    bars::Band *menu = m_bar ? m_bar->band(QLatin1String(band)) : nullptr;
    if (!menu)
        return;
    // A form point at screen (40, 0) turns into (40, -1), and execBand then opens the menu at the
    // pointer. An x of 0 stays valid.
    const QPoint screen = FormToScreen(form, x, y);
    // A point on the screen's top row reads as none, as it always has.
    const QPoint at(screen.x() >= 0 ? screen.x() : -1, screen.y() > 0 ? screen.y() : -1);
    // When the PopupBand hook is set it replaces the opening altogether, and has to deal with a
    // coordinate of -1 itself.
    if (PopupBand)
        PopupBand(*menu, at);
    else
        execBand(*menu, at);
}

void modMenuBar::Popup(PopupMenu menu, QWidget *form, float x, float y) {
    // There is no default case, so a compiler can warn when a new PopupMenu value has no branch.
    switch (menu) {
    case PopupMenu::mnuDevice:
        return PopupDeviceMenu(form, x, y);
    case PopupMenu::mnuCollection:
        return PopupCollectionMenu(form, x, y);
    case PopupMenu::mnuOffpage:
        return PopupOffpageMenu(form, x, y);
    case PopupMenu::mnuMarquee:
        return PopupMarqueeMenu(form, x, y);
    case PopupMenu::mnuScreen:
        return PopupScreenMenu(form, x, y);
    case PopupMenu::mnuText:
        return PopupTextMenu(form, x, y);
    case PopupMenu::mnuMedia:
        return PopupMediaMenu(form, x, y);
    case PopupMenu::mnuShape:
        return PopupShapeMenu(form, x, y);
    case PopupMenu::mnuScale:
        return PopupScaleMenu(form, x, y);
    case PopupMenu::mnuScreenBackground:
        return PopupScreenBackgroundMenu(form, x, y);
    case PopupMenu::mnuMorph:
        return PopupMorphMenu(form, x, y);
    }
}

void modMenuBar::PopupDeviceMenu(QWidget *form, float x, float y) {
    popupBand("mnuDevice", form, x, y);
}

void modMenuBar::PopupMediaMenu(QWidget *form, float x, float y) {
    popupBand("mnuMedia", form, x, y);
    // Undoes a hiding done before the menu opened, so that it holds for one showing only. This
    // relies on popupBand returning after the menu has closed.
    ShowRemoveJunctionItem(true);
}

void modMenuBar::PopupCollectionMenu(QWidget *form, float x, float y) {
    popupBand("mnuCollection", form, x, y);
}

void modMenuBar::PopupTextMenu(QWidget *form, float x, float y) {
    // Must come first: mnuText opens mnuTextAlign, whose check marks would otherwise show the
    // alignment of an earlier label.
    RefreshTextAlignChecks(form);
    popupBand("mnuText", form, x, y);
}

void modMenuBar::PopupMarqueeMenu(QWidget *form, float x, float y) {
    popupBand("mnuMarquee", form, x, y);
}

void modMenuBar::PopupScreenMenu(QWidget *form, float x, float y) {
    popupBand("mnuScreen", form, x, y);
}

void modMenuBar::PopupScreenBackgroundMenu(QWidget *form, float x, float y) {
    popupBand("mnuScreenBackground", form, x, y);
}

void modMenuBar::PopupScaleMenu(QWidget *form, float x, float y) {
    popupBand("mnuScale", form, x, y);
}

void modMenuBar::PopupShapeMenu(QWidget *form, float x, float y) {
    popupBand("mnuShape", form, x, y);
}

void modMenuBar::PopupOffpageMenu(QWidget *form, float x, float y) {
    popupBand("mnuOffpage", form, x, y);
}

void modMenuBar::PopupMorphMenu(QWidget *form, float x, float y) {
    // With no choice or a single one the entry is hidden; from two on it shows. The count has to
    // be read before the list is cleared below, which leaves the combo empty for the next device.
    setBandVisible("mnuMorph", "miMorphReplaceThisDevice", MorphChoiceCount() > 1);
    popupBand("mnuMorph", form, x, y);
    ClearMorphChoices();
}

void modMenuBar::ShowRemoveJunctionItem(bool visible) {
    if (m_bar)
        setBandVisible("mnuMedia", "miMediaRemoveJunction", visible);
}

void modMenuBar::RefreshTextAlignChecks(QWidget *widget) {
    if (!m_bar)
        return;
    SheetForm *form = sheetFormOf(widget);
    cSheetWindow *sheet = form ? form->SheetWindow() : nullptr;
    cScreenObject *item = sheet ? sheet->objActiveItem() : nullptr;
    const auto *text = item ? dynamic_cast<const cLabel *>(item->objActual()) : nullptr;
    // -1 stands for no active label and matches none of the three values, so all the checks are
    // cleared.
    const int alignment = text ? int(text->Alignment()) : -1;
    setBandChecked("mnuTextAlign", "miTextAlignLeft", alignment == 0);
    setBandChecked("mnuTextAlign", "miTextAlignRight", alignment == 1);
    setBandChecked("mnuTextAlign", "miTextAlignCenter", alignment == 2);
}

// Gives null if the bar, the band or the combo is missing, and the callers then do nothing or
// count 0.
bars::Tool *modMenuBar::morphCombo() const {
    const bars::Band *band = m_bar ? m_bar->band(kMorphBand) : nullptr;
    return band ? band->tool(kMorphCombo) : nullptr;
}

void modMenuBar::AddMorphChoice(const QString &text) {
    bars::Tool *combo = morphCombo();
    if (!combo)
        return;
    // Filling the list is no choice of the user's.
    booAddingMorphChoice = true;
    combo->addItem(text);
    // Selecting entry 0 after each addition keeps the first text added as the one shown, however
    // many follow.
    combo->setListIndex(0);
    booAddingMorphChoice = false;
}

void modMenuBar::ClearMorphChoices() {
    if (bars::Tool *combo = morphCombo()) {
        // Emptying the list may change the selection, so the flag is raised here as well.
        booAddingMorphChoice = true;
        combo->clearItems();
        booAddingMorphChoice = false;
    }
}

int modMenuBar::MorphChoiceCount() const {
    const bars::Tool *combo = morphCombo();
    return combo ? combo->listCount() : 0;
}

void modMenuBar::MorphComboChoice(const QString &tool) {
    // Drops changes made by the code itself and those of other combos; the name is compared
    // without regard to case.
    if (booAddingMorphChoice || tool.compare(kMorphCombo, Qt::CaseInsensitive) != 0)
        return;
    SheetForm *form = activeForm();
    const bars::Tool *combo = morphCombo();
    // Passes the position in the list, counted from 0, not the text. The order of the
    // AddMorphChoice calls therefore has to match what the form's command expects.
    if (form && combo)
        form->CallCommand(QStringLiteral("miMorphReplaceComboChoice_Click"), combo->listIndex());
}

} // namespace kvdesign
