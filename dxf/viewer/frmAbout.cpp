// frmAbout.cpp - layout and captions of the About box.
#include "dxf/viewer/frmAbout.h"

#include "dxf/Feedback.h"
#include "dxf/viewer/ViewerIcons.h"
#include "dxf/viewer/ViewerTexts.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/Program.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>

namespace kvdxf {

namespace {

// Builds a fixed-size box whose controls are placed in the constructor and then given font,
// captions and icon by Form_Load. The label below the rule starts with the disclaimer and is
// grown, along with the box, when the font needs more room. Mouse events on the icon reach the
// form through an event filter: a press records the button, and the double-click that follows uses
// it to swap or hide that label's text.
const QString kDisclaimer = QStringLiteral(
    "Warning: This computer program is protected by copyright law and international treaties. "
    "Unauthorized reproduction or distribution of this program, or any portion of it, may result "
    "in severe civil and criminal penalties.");

// The pick in picIcon_DblClick takes its range from this array's size, so lines can be added or
// removed freely.
const QString kCredits[] = {
    QStringLiteral("Drawn for network planners, one layer at a time."),
    QStringLiteral("Thanks to everyone who sent us a drawing that would not open."),
    QStringLiteral("Lines, arcs, texts and solids: counted, drawn and handed over."),
};

constexpr kv::Caption kAboutCaptions[] = {
    {"frmAbout", txtAboutCaption},
    {"cmdOK", txtOK},
};

} // namespace

frmAbout::frmAbout(Feedback &texts, QWidget *owner) : QDialog(owner), m_texts(texts) {
    setObjectName(QStringLiteral("frmAbout"));
    // A fixed dialog without a close box: OK, Enter or Esc end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kv::TwipsSize(5730, 4185));

    picIcon = kv::AddControl<QLabel>(this, "picIcon", {240, 240, 540, 540});
    // A QLabel has no click signals, so its mouse events are caught by the form's eventFilter.
    picIcon->installEventFilter(this);
    lblTitle = kv::AddControl<QLabel>(this, "lblTitle", {1050, 240, 4485, 360});
    lblDescription = kv::AddControl<QLabel>(this, "lblDescription", {1050, 600, 4485, 1845});
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The etched rule: a grey line with a white one a pixel below it.
    Line1[1] = kv::AddControl<QFrame>(this, "Line1_1", {90, 2565, 5564, 15});
    Line1[0] = kv::AddControl<QFrame>(this, "Line1_0", {105, 2580, 5549, 30});
    for (int i = 0; i < 2; ++i) {
        Line1[i]->setAutoFillBackground(true);
        QPalette colors = Line1[i]->palette();
        // Index 0 is the white line and index 1 the grey one, which sits 15 twips higher, one
        // pixel at 96 dpi.
        colors.setColor(QPalette::Window, i == 0 ? QColor(255, 255, 255) : QColor(128, 128, 128));
        Line1[i]->setPalette(colors);
    }
    lblDisclaimer = kv::AddControl<QLabel>(this, "lblDisclaimer", {255, 2745, 3510, 1305});
    lblDisclaimer->setText(kDisclaimer);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOK = kv::AddControl<QPushButton>(this, "cmdOK", {3960, 2760, 1590, 465});
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Comes last because it fills and measures the controls created above.
    Form_Load();
}

// The font must be applied before fitDisclaimer, which measures the text with the label's current
// font.
void frmAbout::Form_Load() {
    kv::ApplySystemFont(*this, true, kv::FontSizing::BaseSize);
    SetAboutCaptions();
    picIcon->setPixmap(viewerIcon().pixmap(picIcon->size()));
    fitDisclaimer();
}

// The disclaimer keeps its designed width. A face or size wider than the designed one (the
// Japanese table's 9 points) needs more lines: the label and the box grow by what is
// missing, so that no line is cut off at the box's bottom edge.
void frmAbout::fitDisclaimer() {
    // heightForWidth gives a usable height here because word wrap is on. If the text needs 100
    // pixels and the label has 87, 13 are missing.
    const int missing = lblDisclaimer->heightForWidth(lblDisclaimer->width()) - lblDisclaimer->height();
    // The box only grows; a text that fits leaves the layout as designed.
    if (missing <= 0)
        return;
    lblDisclaimer->resize(lblDisclaimer->width(), lblDisclaimer->height() + missing);
    // The size is fixed, so the limits have to be set anew; a plain resize would be held at the
    // old height.
    setFixedSize(width(), height() + missing);
}

void frmAbout::SetAboutCaptions() {
    kv::SetCaptions(*this, kAboutCaptions, [this](int id) { return m_texts.text(id); });
    const QString title = kv::applicationTitle();
    lblTitle->setText(title + QLatin1Char(' ') + m_texts.text(txtVersion));
    lblDescription->setText(
        title + QStringLiteral(
                    "\nReads DXF drawings and hands them to the design application as sheet backgrounds."));
}

void frmAbout::cmdOK_Click() {
    accept();
}

// Keeps the button for the double-click handler, which receives none itself.
void frmAbout::picIcon_MouseDown(int Button) {
    intIconButton = Button;
}

// The right button shows a random credit line in place of the disclaimer; any other button hides
// the label.
void frmAbout::picIcon_DblClick() {
    if (intIconButton == 2) {
        // bounded(3) yields 0, 1 or 2, so the index stays within the array.
        const int pick = int(QRandomGenerator::global()->bounded(int(std::size(kCredits))));
        lblDisclaimer->setText(kCredits[pick]);
        // An earlier double-click with another button may have hidden the label.
        lblDisclaimer->show();
    } else {
        lblDisclaimer->hide();
    }
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == picIcon) {
        if (event->type() == QEvent::MouseButtonPress) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            // Buttons are coded 1 for left, 2 for right and 4 for middle; any further button
            // counts as left.
            picIcon_MouseDown(button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 1);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Qt sends the second press of a double-click as this event instead of a press, so the
            // button in use is the one stored at the first press.
            picIcon_DblClick();
        }
    }
    // The icon's events are only observed: the base class decides, so the label still receives
    // them.
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdxf
