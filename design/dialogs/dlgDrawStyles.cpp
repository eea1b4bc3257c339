// dlgDrawStyles.cpp - the drawing style dialog's controls, painted from its logic.
#include "design/dialogs/dlgDrawStyles.h"

#include "design/dialogs/ColorSwatches.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace kvdesign {

namespace {
// Lets the user pick line style, line width, line colour and fill, keeping the choices in m_logic
// and using the controls only to show them. A press on a sample or swatch reaches eventFilter,
// which calls the matching click handler; that changes m_logic and calls showState to repaint from
// it. The caller's DrawingValues are written only by the first command button, so leaving any
// other way keeps them as they were. The constructor has to create the controls and load m_logic
// before Form_Load, which reads both.
const Qt::PenStyle kPenStyles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};

// A sample line across a picture of the given size.
QPixmap sampleLine(QSize size, Qt::PenStyle style, int width, const QColor &color, bool diagonal) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QPen pen(color, width, style);
    // QPen's default square cap lengthens every dash by half the pen width at both ends, which
    // would narrow the gaps in the dashed samples.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (diagonal)
        painter.drawLine(6, size.height() - 6, size.width() - 6, 6);
    else
        painter.drawLine(6, size.height() / 2, size.width() - 6, size.height() / 2);
    return picture;
}

QPixmap sampleBox(QSize size, const QColor &color, bool enabled) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(enabled ? color : QColor(Qt::lightGray));
    // The 13 leaves an equal margin all round, as a one-pixel outline covers one pixel more than
    // the rectangle's width. In a picture 104 wide the rectangle is 91 wide, its outline covers 6
    // to 97, and 6 pixels stay free on either side.
    painter.drawRect(QRect(QPoint(6, 6), size - QSize(13, 13)));
    return picture;
}

// Gives names such as Frame1_2, the form the caption table in Form_Load uses; the two must stay in
// step.
QString arrayName(const char *name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}
} // namespace

dlgDrawStyles::dlgDrawStyles(DrawingValues &values, const controls::Control *currentShape, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_values(values) {
    setObjectName(QStringLiteral("dlgDrawStyles"));
    // Left, top, width and height of each frame. The last one, the colour column, starts at 4200,
    // clear of the others, which end at 3840, so a narrower window can leave it out of sight.
    const QRectF frames[4] = {
        {120, 120, 1800, 1980}, {120, 2220, 1800, 1980}, {2040, 120, 1800, 2520}, {4200, 120, 1020, 4080}};
    for (int i = 0; i < 4; ++i)
        Frame1[i] = kv::AddControl<QGroupBox>(this, qPrintable(arrayName("Frame1", i)), frames[i]);
    for (int i = 0; i < 5; ++i) {
        Image1[i] = kv::AddControl<QLabel>(Frame1[0], qPrintable(arrayName("Image1", i)),
                                           {120, 300.0 + i * 330, 1560, 300});
        Image2[i] = kv::AddControl<QLabel>(Frame1[1], qPrintable(arrayName("Image2", i)),
                                           {120, 300.0 + i * 330, 1560, 300});
    }
    Label1_0 = kv::AddControl<QLabel>(Frame1[2], "Label1_0", {120, 300, 1560, 240});
    Picture1[0] = kv::AddControl<QLabel>(Frame1[2], "Picture1_0", {120, 600, 1560, 600});
    Check1 = kv::AddControl<QCheckBox>(Frame1[2], "Check1", {120, 1320, 1560, 300});
    Picture1[1] = kv::AddControl<QLabel>(Frame1[2], "Picture1_1", {120, 1740, 1560, 600});
    // Two columns of eight: i = 11 falls in the second column, fourth row, at 540, 1650.
    for (int i = 0; i < 16; ++i)
        ColorSelect[i] = kv::AddControl<QLabel>(Frame1[3], qPrintable(arrayName("ColorSelect", i)),
                                                {120.0 + (i / 8) * 420, 300.0 + (i % 8) * 450, 360, 360});
    for (int i = 0; i < 3; ++i)
        Command1[i] = kv::AddControl<QPushButton>(this, qPrintable(arrayName("Command1", i)),
                                                  {2040, 2820.0 + i * 480, 1800, 390});
    Command1[0]->setDefault(true);
    // A QLabel has no clicked signal, so presses on the labels are caught by an event filter.
    for (QLabel *clickable : Image1)
        clickable->installEventFilter(this);
    for (QLabel *clickable : Image2)
        clickable->installEventFilter(this);
    for (QLabel *clickable : Picture1)
        clickable->installEventFilter(this);
    for (QLabel *clickable : ColorSelect)
        clickable->installEventFilter(this);
    // Uses clicked and not toggled, because clicked is not sent when showState sets the check mark
    // from code.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    m_logic.Load(values, currentShape);
    Form_Load();
    kv::SetHelpKey(*this, {Command1[2]});
}

dlgDrawStyles::~dlgDrawStyles() {
    kv::SaveFormPosition(*this);
}

// QRect's right() is the last pixel inside, hence the 1. In the units of the frame table this is
// 3840 + 240 = 4080, short of the colour column at 4200.
int dlgDrawStyles::narrowWidth() const {
    return Frame1[2]->geometry().right() + 1 + 2 * Frame1[0]->x();
}

// By the same reckoning 5220 + 240 = 5460, which takes in the whole colour column.
int dlgDrawStyles::wideWidth() const {
    return Frame1[3]->geometry().right() + 1 + 2 * Frame1[0]->x();
}

void dlgDrawStyles::Form_Load() {
    KV_TRACE(u"dlgDrawStyles", u"+Form_Load");
    try {
        kv::ApplyDialogFont(*this, true);
        const kv::Caption captions[] = {{"Frame1_0", 2279},   {"Frame1_1", 2286},   {"Frame1_2", 2280},
                                        {"Label1_0", 2282},   {"Check1", 2281},     {"Command1_0", 2285},
                                        {"Command1_1", 2284}, {"Command1_2", 2283}, {"dlgDrawStyles", 2287}};
        kv::SetCaptions(*this, captions);
        // The size is fixed before the dialog is placed, so that centring works with the size it
        // will have. The help button is the lowest of the command buttons and sets the height.
        setFixedSize(narrowWidth(), Command1[2]->geometry().bottom() + 1 + Frame1[0]->y());
        if (!kv::RestoreFormPosition(*this, true)) {
            if (QWidget *main = kv::FindMDIForm())
                kv::CenterOver(this, main);
            else
                kv::CenterOnScreen(this);
        }
        showState();
    } catch (...) {
        kvTrace.handleError();
    }
}

// Repaints everything from m_logic and changes nothing in it, so a handler can call it after any
// change without working out which controls are affected.
void dlgDrawStyles::showState() {
    const QColor lineColor = controls::fromVbColor(m_logic.lineColor());
    for (int i = 0; i < 5; ++i) {
        Image1[i]->setPixmap(sampleLine(Image1[i]->size(), kPenStyles[i], 1, Qt::black, false));
        Image1[i]->setFrameShape(i == m_logic.lineStyle() ? QFrame::Box : QFrame::NoFrame);
        // The stored width is an index from 0: the value 2 puts the box round the third sample,
        // whose line is 3 pixels wide.
        Image2[i]->setPixmap(sampleLine(Image2[i]->size(), Qt::SolidLine, i + 1, Qt::black, false));
        Image2[i]->setFrameShape(i == m_logic.lineWidth() ? QFrame::Box : QFrame::NoFrame);
    }
    Picture1[0]->setPixmap(sampleLine(Picture1[0]->size(), Qt::SolidLine, 2, lineColor, true));
    Picture1[1]->setPixmap(
        sampleBox(Picture1[1]->size(), controls::fromVbColor(m_logic.fillColor()), m_logic.fillEnabled()));
    Picture1[1]->setEnabled(m_logic.fillEnabled());
    Check1->setEnabled(m_logic.fillEnabled());
    Check1->setChecked(m_logic.fill());
    Frame1[3]->setTitle(kv::GetResString(m_logic.column() == DrawStylesLogic::Column::Line ? 2277 : 2278));
    for (int i = 0; i < 16; ++i) {
        // While the swatches are not to be shown they take the window's background colour; the
        // labels themselves stay in place.
        const QColor swatch =
            m_logic.swatchesShown() ? controls::fromVbColor(standardColor(i)) : palette().window().color();
        ColorSelect[i]->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(swatch.name()));
    }
    // Opening or closing the colour column is only a change of the fixed width, made when it
    // differs from the present one.
    const int width = m_logic.wide() ? wideWidth() : narrowWidth();
    if (this->width() != width)
        setFixedWidth(width);
}

void dlgDrawStyles::Image1_Click(int index) {
    kv::RunTraced({u"dlgDrawStyles", u"+Image1_Click"}, [&] {
        m_logic.ChooseStyle(index);
        showState();
    });
}

void dlgDrawStyles::Image2_Click(int index) {
    kv::RunTraced({u"dlgDrawStyles", u"+Image2_Click"}, [&] {
        m_logic.ChooseWidth(index);
        showState();
    });
}

void dlgDrawStyles::Picture1_Click(int index) {
    kv::RunTraced({u"dlgDrawStyles", u"+Picture1_Click"}, [&] {
        // Sample 1 is the fill. Where fill does not apply, the press must not open the colour
        // column for it.
        if (index == 1 && !m_logic.fillEnabled())
            return;
        m_logic.OpenColumn(index == 1 ? DrawStylesLogic::Column::Fill : DrawStylesLogic::Column::Line);
        showState();
    });
}

void dlgDrawStyles::ColorSelect_Click(int index) {
    kv::RunTraced({u"dlgDrawStyles", u"+ColorSelect_Click"}, [&] {
        // With the column closed there is no line or fill choice under way for a colour to go to,
        // so the press is dropped.
        if (!m_logic.wide())
            return;
        m_logic.ChooseColor(index);
        showState();
        // Narrowed again, the dialog comes back onto the screen when it ends beyond it.
        const QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        // Measured after showState, which may have changed the width. On a 1920-pixel screen at
        // the origin the last pixel is 1919, so a frame reaching 1949 moves left by 30.
        const int right = screen ? screen->geometry().right() : 0;
        if (screen && frameGeometry().right() > right)
            move(x() - (frameGeometry().right() - right), y());
    });
}

void dlgDrawStyles::Check1_Click() {
    // No showState here: the box already shows its new state, and the samples depend on whether
    // fill is enabled, not on whether it is ticked.
    kv::RunTraced({u"dlgDrawStyles", u"+Check1_Click"}, [&] { m_logic.setFill(Check1->isChecked()); });
}

void dlgDrawStyles::Command1_Click(int index) {
    kv::RunTraced({u"dlgDrawStyles", u"+Command1_Click"}, [&] {
        switch (index) {
        case 0:
            // Stored before accept, so the caller finds the new values in place once the dialog
            // reports its result.
            m_logic.Store(m_values);
            accept();
            break;
        case 1:
            reject();
            break;
        default:
            kv::OpenHelp(kv::Help::DrawingStyles, this);
            break;
        }
    });
}

bool dlgDrawStyles::eventFilter(QObject *watched, QEvent *event) {
    // The type is tested first, so the cast to QMouseEvent is reached only for a mouse press.
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    // One loop serves arrays of 16, 5 and 2 labels; the bound in front of each comparison keeps i
    // inside the shorter ones. The continue passes over an index without a match, so the return
    // below is reached only after a handler has run, and it keeps the press from the label.
    for (int i = 0; i < 16; ++i) {
        if (i < 5 && watched == Image1[i])
            Image1_Click(i);
        else if (i < 5 && watched == Image2[i])
            Image2_Click(i);
        else if (i < 2 && watched == Picture1[i])
            Picture1_Click(i);
        else if (watched == ColorSelect[i])
            ColorSelect_Click(i);
        else
            continue;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
