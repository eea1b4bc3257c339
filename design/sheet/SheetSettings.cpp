// SheetSettings.cpp - a sheet window's settings kept as named properties of its
// collection record, so that they travel in the design file: the sheet size, the scale
// and the media-length options, the sixteen page settings, the background picture, the
// floor-plan map text, the notes and the wired view; written when they change and read
// back when the window is populated.
#include "design/model/cMediaSegment.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <new>

namespace kvdesign {

namespace {

// A flag as stored: "True" or "False"; a number from another writer counts when not 0;
// anything else (also nothing) is False.
bool storedFlag(const kvf::CollectionRecord &record, const QString &name) {
    // Examples: "true" and "-1" give True; "0", "yes" and an empty text give False.
    const QString stored = record.GetProperty(name).trimmed();
    bool isNumber = false;
    const double number = stored.toDouble(&isNumber);
    return stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (isNumber && number != 0);
}

QString flagText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A stored number (the leading number of the text, 0 for none), limited to an Integer.
vb::Integer storedInteger(const kvf::CollectionRecord &record, const QString &name) {
    try {
        // A text such as "12 pt" gives 12. One such as "40000" does not fit an Integer, and the
        // error raised for it ends as 0.
        return vb::CInt(vb::Val(record.GetProperty(name)));
    } catch (const vb::VbError &) {
        return 0;
    }
}

// Writes value under name when it differs (text compare) from what is stored.
void storeChanged(kvf::CollectionRecord &record, const QString &name, const QString &value) {
    // Skipping equal values leaves an unchanged record untouched. Values that differ only in upper
    // and lower case count as equal.
    if (record.GetProperty(name).compare(value, Qt::CaseInsensitive) != 0)
        record.SetProperty(name, value);
}

// StrFromProperty: a header or footer stored as "0" is an empty one.
QString headerText(const QString &stored) {
    return stored.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0 ? QString() : stored;
}

// The page settings: field, property, kind.
enum class PageKind { Text, Flag, Integer };
// One row drives both writing and reading. The kind decides which array of PageFields the value
// belongs to, and the place among rows of the same kind decides the index in it.
struct PageSetting {
    const char *property;
    PageKind kind;
};
// The order matters within each kind: PrintForceLandscape is the fourth flag, so it goes with
// flags[3]. The eight texts, seven flags and one number must match the arrays in PageFields, and
// the six headers and footers must stay the first texts, because RestorePrintSettings tells them
// by their index.
constexpr PageSetting kPageSettings[] = {
    {"PrintHeaderLeft", PageKind::Text},          {"PrintHeaderRight", PageKind::Text},
    {"PrintHeaderCenter", PageKind::Text},        {"PrintFooterLeft", PageKind::Text},
    {"PrintFooterRight", PageKind::Text},         {"PrintFooterCenter", PageKind::Text},
    {"PrintHeaderFontName", PageKind::Text},      {"PrintHeaderFontSize", PageKind::Text},
    {"PrintHeaderFontBold", PageKind::Flag},      {"PrintHeaderFontItalic", PageKind::Flag},
    {"PrintHeaderFontUnderline", PageKind::Flag}, {"PrintForceLandscape", PageKind::Flag},
    {"PrintCenterOutput", PageKind::Flag},        {"PrintExpandToFill", PageKind::Flag},
    {"PrintBorderAround", PageKind::Flag},        {"PrintBorder", PageKind::Integer},
};

} // namespace

// The fields of the page settings, in the order of kPageSettings.
struct cSheetWindow::PageFields {
    // Pointers into the window's own members, so a PageFields must not outlive the window it came
    // from.
    QString *texts[8];
    bool *flags[7];
    vb::Integer *border;
};

cSheetWindow::PageFields cSheetWindow::pageFields() {
    // Must follow kPageSettings kind by kind. Two entries swapped here would store a value under
    // the wrong property without any error.
    return {{&shtPrtHeaderLeft, &shtPrtHeaderRight, &shtPrtHeaderCenter, &shtPrtFooterLeft,
             &shtPrtFooterRight, &shtPrtFooterCenter, &shtPrtHeaderFontname, &shtPrtHeaderFontsize},
            {&shtPrtHeaderFontBold, &shtPrtHeaderFontItalic, &shtPrtHeaderFontUnderline,
             &shtPrtForceLandscape, &shtPrtCenterOutput, &shtPrtExpandToFill, &shtPrtBorderAround},
            &shtPrtPageBorder};
}

// --- size ---

void cSheetWindow::RestoreSize() {
    // Needs KFWDevice to be set. The hidden image takes the stored size and the work area is then
    // fitted to it, so the image must be moved first.
    frmChild &f = form();
    const auto stored = [this](const char *name) {
        try {
            return vb::Val(KFWDevice->GetProperty(QLatin1String(name)));
        } catch (const vb::VbError &) {
            // A size that cannot be read counts as 0, so opening the window goes on.
            return 0.0;
        }
    };
    f.imgHidden->Move(0, 0, stored("SheetWidth"), stored("SheetHeight"));
    f.picWorkarea->Move(0, 0, f.imgHidden->Width(), f.imgHidden->Height());
    f.Form_Resize();
    // Set only once the form has been laid out at its restored size.
    booInitComplete = true;
}

void cSheetWindow::SheetSize(vb::Single sngWidth, vb::Single sngHeight) {
    frmChild &f = form();
    // With a background loaded the size asked for is ignored and nothing is stored.
    if (f.booBackgroundLoaded)
        return;
    f.imgHidden->Move(f.imgHidden->Left(), f.imgHidden->Top(), sngWidth, sngHeight);
    NotifySize();
}

// --- scale ---

void cSheetWindow::NotifyScale() {
    // Stores the scale as one line of text that RestoreScale takes apart again; a change to the
    // format has to be made in both.
    if (!KFWDevice || !m_form)
        return;
    if (m_scaleLoaded) {
        const frmChild &f = *m_form;
        // The bar's width is divided by the zoom, so the stored value does not depend on it:
        // caption "10 feet", a bar 2880 wide at factor 2 and unit number 1 give "10 feet = 1440
        // twips [1]".
        const QString record =
            QStringLiteral("%1 = %2 twips [%3]")
                .arg(f.lblScale->Caption(), vb::NumberText(vb::Single(f.lblScale->Width() / zoomFactor())))
                .arg(intScaleUnits);
        KFWDevice->SetProperty(QStringLiteral("SheetScale"), record);
        KFWDevice->SetProperty(QStringLiteral("UseLineSegmentsforMediaLength"),
                               flagText(UseLineSegmentsforMediaLength));
        KFWDevice->SetProperty(QStringLiteral("UsePtToPtforMediaLength"), flagText(UsePtToPtforMediaLength));
        KFWDevice->SetProperty(QStringLiteral("SheetFudgePercent"),
                               QString::number(FudgePercentforMediaLength));
    } else if (!KFWDevice->GetProperty(QStringLiteral("SheetScale")).isEmpty()) {
        // An empty text stands for no scale. It is written only over a stored one, so a window
        // that never had a scale gets no needless change.
        KFWDevice->SetProperty(QStringLiteral("SheetScale"), QString());
    }
}

void cSheetWindow::RestoreScale() {
    // For "10 feet = 1440 twips [1]" the steps below find 10 units, the caption "10 feet", the
    // width 1440 and the unit number 1.
    const QString s = KFWDevice->GetProperty(QStringLiteral("SheetScale"));
    double units = 0;
    try {
        units = vb::Val(s);
    } catch (const vb::VbError &) {
    }
    // An empty, unreadable or zero scale ends here, before any control on the form is touched.
    if (units == 0) {
        m_scaleLoaded = false;
        return;
    }
    // The first equals sign divides caption and width, so a caption must not contain one.
    const qsizetype equals = s.indexOf(u'=');
    if (equals < 0) {
        kv::LogMessage(QStringLiteral("incorrectly formatted scale string <%1>").arg(s));
        m_scaleLoaded = false;
        return;
    }
    const QString caption = s.left(equals).trimmed();
    const QString width = s.mid(equals + 1).trimmed();
    // A text without a bracket leaves intScaleUnits as it was.
    if (const qsizetype bracket = s.indexOf(u'['); bracket >= 0) {
        try {
            // Cut off before the conversion so that CInt has nothing to round: 1.9 gives 1, not 2.
            intScaleUnits = vb::CInt(std::trunc(vb::Val(s.mid(bracket + 1))));
        } catch (const vb::VbError &) {
            intScaleUnits = 0;
        }
    }
    frmChild &f = form();
    f.lblScale->setCaption(caption);
    f.lblScale->setTag(caption);
    f.lblScale->setVisible(true);
    double barWidth = 0;
    try {
        barWidth = vb::Val(width);
    } catch (const vb::VbError &) {
    }
    // The width is set before the box and markers are placed, since both are laid out from it. It
    // goes in as stored, without a zoom, and so fits a form at factor 1.
    f.lblScale->setWidth(barWidth);
    f.scaleBox->Move(f.lblScale->Left(), f.lblScale->Top() + f.lblScale->Height(), f.lblScale->Width());
    f.scaleBox->setVisible(true);
    f.scaleBox->ZOrder(0);
    controls::Shape &left = *(*f.shpScaleMarker)[0];
    controls::Shape &right = *(*f.shpScaleMarker)[1];
    // Centres the left marker on the left end of the bar: a marker 120 wide and a box at 600 put
    // it at 540. The right one stands a bar's width further on, which centres it on the other end
    // when both markers are equally wide.
    left.Move(f.scaleBox->Left() - std::round(left.Width()) / 2,
              f.scaleBox->Top() + f.scaleBox->Height() - left.Height());
    right.Move(left.Left() + f.lblScale->Width(), left.Top());
    for (controls::Shape *marker : {&left, &right}) {
        marker->setVisible(true);
        marker->ZOrder(0);
    }
    UseLineSegmentsforMediaLength = storedFlag(*KFWDevice, QStringLiteral("UseLineSegmentsforMediaLength"));
    UsePtToPtforMediaLength = storedFlag(*KFWDevice, QStringLiteral("UsePtToPtforMediaLength"));
    FudgePercentforMediaLength = storedInteger(*KFWDevice, QStringLiteral("SheetFudgePercent"));
    // Set directly and last, not through setBooScaleLoaded, which would write the scale just read
    // back to the record.
    m_scaleLoaded = true;
}

QString cSheetWindow::SheetScaleUnits() const {
    if (!m_scaleLoaded || !m_form)
        return {};
    // The units are what follows the separator from the string table; where that is a single
    // space, "10 feet" gives "feet". A caption without the separator is returned whole.
    const QString caption = m_form->lblScale->Caption();
    const qsizetype blank = caption.indexOf(kv::GetResString(2126));
    return blank < 0 ? caption : caption.mid(blank + 1);
}

// --- page settings ---

void cSheetWindow::NotifyPrintSettings() {
    if (!KFWDevice) {
        kv::LogMessage(QStringLiteral("Unable to serialize print settings -- no persistence object!"));
        return;
    }
    const PageFields fields = pageFields();
    // Each kind has its own counter, which moves on only at a row of that kind and so stays in
    // step with its array.
    int text = 0, flag = 0;
    for (const PageSetting &setting : kPageSettings) {
        const QString name = QLatin1String(setting.property);
        switch (setting.kind) {
        case PageKind::Text:
            storeChanged(*KFWDevice, name, *fields.texts[text++]);
            break;
        case PageKind::Flag:
            // A flag is never stored as an empty text: with nothing stored yet, even False differs
            // and is written. After one call RestorePrintSettings therefore finds stored settings,
            // even when all the texts are empty.
            storeChanged(*KFWDevice, name, flagText(*fields.flags[flag++]));
            break;
        case PageKind::Integer:
            storeChanged(*KFWDevice, name, QString::number(*fields.border));
            break;
        }
    }
}

void cSheetWindow::RestorePrintSettings() {
    // A window whose page settings were never stored prints with the program's defaults,
    // as it did before it was saved.
    const bool anyStored =
        std::any_of(std::begin(kPageSettings), std::end(kPageSettings), [this](const PageSetting &s) {
            // A single property that is not empty is enough. The others are then read as stored,
            // so a missing flag becomes False and a missing border 0 instead of the default.
            return !KFWDevice->GetProperty(QLatin1String(s.property)).isEmpty();
        });
    if (!anyStored) {
        InitPrintSettingsFromDefault();
        return;
    }
    const PageFields fields = pageFields();
    int text = 0, flag = 0;
    for (const PageSetting &setting : kPageSettings) {
        const QString name = QLatin1String(setting.property);
        switch (setting.kind) {
        case PageKind::Text: {
            // The index test limits the "0" rule to the headers and footers; a font size stored as
            // "0" stays "0".
            const QString stored = KFWDevice->GetProperty(name);
            // The six headers and footers read "0" as empty; the font name and size as written.
            *fields.texts[text] = text < 6 ? headerText(stored) : stored;
            ++text;
            break;
        }
        case PageKind::Flag:
            *fields.flags[flag++] = storedFlag(*KFWDevice, name);
            break;
        case PageKind::Integer:
            *fields.border = storedInteger(*KFWDevice, name);
            break;
        }
    }
}

// --- background, map, notes, wired view ---

void cSheetWindow::RestoreBackground() {
    // Without a record, or without the flag that a picture is stored, nothing below happens: the
    // map is not read and the segments are not redrawn.
    if (!KFWDevice || !storedFlag(*KFWDevice, QStringLiteral("SheetBitmapPresent")))
        return;
    const auto report = [](const vb::VbError &e) {
        const QString text = kv::ExpandPlaceholders(
            QStringLiteral("Unable to restore design sheet background.%N%NError code %1: %2."),
            {e.number(), e.description()});
        kv::LogMessage(text);
        kv::MsgBox(text);
    };
    QString path;
    try {
        // The picture is unpacked into a temporary file, which has to be deleted whether loading
        // succeeds or fails.
        path = KFWDevice->ExtractFile(QStringLiteral("SheetBackBitmap"));
    } catch (const vb::VbError &e) {
        report(e);
        return;
    }
    try {
        // The result also decides whether SheetSize may change the size later. A plain False is
        // not an error here: the map text is still read and the plan still built.
        form().booBackgroundLoaded = m_context.backgrounds->LoadSheetBackground(*this, path);
    } catch (const vb::VbError &e) {
        QFile::remove(path);
        report(e);
        return;
    }
    // A file that cannot be deleted is only logged, since the picture has already been dealt with.
    if (!QFile::remove(path))
        kv::LogMessage(
            QStringLiteral("error deleting temp picture file <%1> -- error code 75: Path/File access error")
                .arg(path));
    // Must come before the plan is rebuilt, which works from SaveMapInfo.
    ReadMapInfo();
    // A plan that cannot be built (a damaged or huge map) is reported and left off: the
    // sheet opens with its picture, and the stored map stays as it was.
    if (!SaveMapInfo.isEmpty()) {
        try {
            m_context.backgrounds->reload_mapped_groundview(*this);
        } catch (const vb::VbError &e) {
            // The report does not end the method, so the wired view is still applied after a
            // failed plan.
            report(e);
        } catch (const std::bad_alloc &) {
            report(vb::VbError(vb::Err::OutOfMemory));
        }
    }
    // Writes back the value just read, but the call is not idle: the setter redraws every media
    // segment, now that background and plan are in place.
    setBooShowAsWired(booShowAsWired());
}

void cSheetWindow::WriteMapInfo() {
    if (KFWDevice)
        KFWDevice->SetProperty(QStringLiteral("FloorDescription"), SaveMapInfo);
}

void cSheetWindow::ReadMapInfo() {
    // Without a record the text in memory stays as it is.
    if (KFWDevice)
        SaveMapInfo = KFWDevice->GetProperty(QStringLiteral("FloorDescription"));
}

void cSheetWindow::setStrSheetNotes(const QString &notes) {
    if (KFWDevice)
        KFWDevice->SetProperty(QStringLiteral("SheetNotes"), notes);
    // The notes are stored in any state, but the notes picture is switched only while the window
    // is shown as a design sheet.
    if (m_activeState == asDesignSheet && m_form)
        m_form->imgNotes->setVisible(!notes.isEmpty());
}

void cSheetWindow::setBooShowGrid(bool show) {
    // Remembered even when nothing can be drawn at the moment; drawing needs a form and the design
    // sheet state.
    m_showGrid = show;
    if (m_activeState == asDesignSheet && m_form)
        m_context.backgrounds->DrawScreenGrid(*m_form, show);
}

// The record is the only place this setting is kept, so it is read anew on each call. No record,
// or an error while reading, means False.
bool cSheetWindow::booShowAsWired() const {
    try {
        return KFWDevice && storedFlag(*KFWDevice, QStringLiteral("ShowAsWired"));
    } catch (const vb::VbError &) {
        return false;
    }
}

void cSheetWindow::setBooShowAsWired(bool wired) {
    if (KFWDevice)
        KFWDevice->SetProperty(QStringLiteral("ShowAsWired"), flagText(wired));
    // Painting of the active form is held back while the segments redraw, so the change appears in
    // one step. There may be no active form, and the segments are redrawn all the same.
    QWidget *active = ActiveForm();
    if (active)
        active->setUpdatesEnabled(false);
    for (cMediaSegment *segment : mediaSegments())
        segment->Redraw(false);
    if (active)
        active->setUpdatesEnabled(true);
}

} // namespace kvdesign
