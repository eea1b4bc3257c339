/*
 * Shows the media types as rows of a line sample and a name, and makes the chosen row the model's
 * current media type. The lists intMediaTypes, cmdMedName, lblMedName and picBox run in parallel,
 * and a row is known by its button number, which counts from 1, with 0 for none. Mouse events
 * reach cmdMedName_Click through eventFilter and buttonOf, keys through keyPressEvent. A click can
 * also offer the type's subtypes in a popup and roll the palette up; booSilentSelect holds both
 * back while the selection is moved by code or by the arrow keys.
 */
#include "design/palettes/frmMedPal.h"

#include "design/model/LineStyle.h"
#include "design/model/ModelContext.h"
#include "design/palettes/HelperCaption.h"
#include "foundation/Log.h"
#include "foundation/PlainLabels.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Colors.h"
#include "platform/vb/VbError.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace kvdesign {

namespace {

constexpr int medPalRowHeight = 22; // pixels: the template button's height

// A white box with the sample line of one media type: a rising diagonal with a margin of
// 4 pixels, drawn as its line style code says.
class MediaSampleBox : public QWidget {
public:
    explicit MediaSampleBox(QWidget *parent) : QWidget(parent) {}
    void setSample(const MediaSample &sample, const QColor &color) {
        m_sample = sample;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (m_sample.kind == MediaSample::None)
            return;
        QPen pen(m_color, m_sample.width, m_sample.style);
        p.setPen(pen);
        // In a box of 30 by 22 the line runs from (4, 14) up to (22, 4).
        const QLine line(4, height() - 8, width() - 8, 4);
        p.drawLine(line);
        // The second line is the same one 3 pixels higher, from (4, 11) to (22, 1) in that box.
        if (m_sample.kind == MediaSample::Double)
            p.drawLine(line.translated(0, -3));
    }

private:
    MediaSample m_sample;
    QColor m_color;
};

// Translates a border style number into a pen style; 1 and numbers outside 2 to 5 draw solid.
Qt::PenStyle medPalPenStyle(int borderStyle) {
    switch (borderStyle) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

// Sorts a line style code into a kind of sample. Codes 10 to 14 are caught first, whatever isValid
// says of them. Of the valid rest, those up to 4 are single lines, 5 to 9 double and 15 upwards
// wide: code 7 gives a double line in its own pen style. A code that is logged keeps the default
// sample, which draws nothing.
MediaSample mediaSampleOf(int code) {
    MediaSample sample;
    if (code >= 10 && code <= 14) {
        kv::LogMessage(QStringLiteral("triple line... not supported at this time!"));
    } else if (!LineStyle::isValid(code)) {
        kv::LogMessage(QStringLiteral("unknown line style... not supported at this time!"));
    } else if (code >= 15) {
        sample.kind = MediaSample::Wide;
        sample.width = LineStyle::borderWidth(code);
    } else {
        sample.kind = code <= 4 ? MediaSample::Single : MediaSample::Double;
        sample.style = medPalPenStyle(LineStyle::borderStyle(code));
    }
    return sample;
}

frmMedPal::frmMedPal(ModelContext &model, frmPalMenu &menus, MedPalServices services, QWidget *parent)
    : HelperWidget(parent), m_model(model), m_menus(menus), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmMedPal"));
    // exec() returns once the menu has closed. offerSubtypes relies on that, as it removes the
    // menu's entries right after the call, so a replacement must block as well.
    if (!m_services.popupMenu)
        m_services.popupMenu = [](QMenu &menu, const QPoint &at) { menu.exec(at); };
    Shape1 = m_entry.addCaption(*this, *this);
    Shape1->setText(kv::LoadResText(2961));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // init_medias selects a row through cmdMedName_Click, which must not open a menu or roll up a
    // window still being built.
    booSilentSelect = true;
    init_medias();
    booSilentSelect = false;
    // Needs the sample boxes that init_medias creates.
    UpdateSamples();
}

void frmMedPal::init_medias() {
    Picture1->move(0, captionHeight());
    const int count = m_model.Media.GetMediaCount(-1);
    const int current = m_model.Media.GetCurrentMedia();
    QStringList names;
    int remembered = -1;
    for (int t = 0; t < count; ++t) {
        // The subtype -1 asks for the name of the type itself.
        const QString name = modMedia::DisplayableName(vb::Integer(t), -1);
        if (name.isEmpty())
            continue;
        // Skipped types make button numbers and type numbers drift apart: if type 1 of 0, 1 and 2
        // has no name, the list is {0, 2} and button 2 means type 2. Go through this list to get
        // from one to the other.
        intMediaTypes.append(t);
        names.append(name);
        if (t == current)
            remembered = t;
    }
    if (remembered < 0)
        remembered = 0; // type 0 stands in for a current type that is not shown
    // The column is as wide as the longest name plus four spaces, which leave room for the label's
    // offset of 4 pixels.
    int buttonWidth = 0;
    for (const QString &name : names)
        buttonWidth = std::max(buttonWidth, fontMetrics().horizontalAdvance(QStringLiteral("    ") + name));
    const int boxWidth = medPalRowHeight + 8;
    for (int k = 0; k < names.size(); ++k) {
        auto *button = new QFrame(Picture1);
        button->setObjectName(QStringLiteral("cmdMedName_%1").arg(k + 1));
        button->setFrameShape(QFrame::Panel);
        button->setFrameShadow(QFrame::Plain);
        button->setAutoFillBackground(true);
        button->setGeometry(boxWidth, k * medPalRowHeight, buttonWidth, medPalRowHeight);
        // The frame, its label and the sample box are all watched, and buttonOf gives the same
        // number for the three, so a row reacts as one.
        button->installEventFilter(this);
        auto *label = kv::NewPlainLabel(button, QStringLiteral("lblMedName_%1").arg(k + 1), names[k]);
        label->move(4, 4);
        label->adjustSize();
        label->installEventFilter(this);
        auto *box = new MediaSampleBox(Picture1);
        box->setObjectName(QStringLiteral("picBox_%1").arg(k + 1));
        box->setGeometry(0, k * medPalRowHeight, boxWidth, medPalRowHeight);
        box->installEventFilter(this);
        cmdMedName.append(button);
        lblMedName.append(label);
        picBox.append(box);
    }
    // The size must be set before setRolledUp, which works out the window's height from it, and
    // the fixed width before that, as the caption is fitted to it.
    Picture1->resize(boxWidth + buttonWidth, int(names.size()) * medPalRowHeight);
    setFixedWidth(Picture1->width() + 8);
    setRolledUp(false);
    // If type 0 is not shown either, indexOf gives -1, the button is 0 and nothing is selected.
    // Otherwise the click also writes the remembered type to the model.
    if (const int button = int(intMediaTypes.indexOf(remembered)) + 1; button > 0)
        cmdMedName_Click(button);
}

void frmMedPal::UpdateSamples() {
    for (int k = 0; k < picBox.size(); ++k) {
        // A type the media settings do not know draws no sample; the others still do.
        MediaSample sample;
        QColor color;
        // The catch sits inside the loop so that one unknown type does not stop the rows after it.
        try {
            const vb::Integer type = vb::Integer(intMediaTypes[k]);
            sample = mediaSampleOf(m_model.MediaPalette.intLineStyle(type));
            color = controls::fromVbColor(m_model.MediaPalette.lngLineColor(type));
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("no sample for media type %1: %2").arg(intMediaTypes[k]).arg(e.description()));
        }
        // The cast holds because init_medias puts nothing but MediaSampleBox objects into picBox.
        static_cast<MediaSampleBox *>(picBox[k])->setSample(sample, color);
    }
}

// Moves the selection to the model's current type after it was changed elsewhere. A type without a
// button leaves the selection as it is.
void frmMedPal::ResetMediaType() {
    const int button = int(intMediaTypes.indexOf(m_model.Media.GetCurrentMedia())) + 1;
    if (button <= 0)
        return;
    booSilentSelect = true;
    cmdMedName_Click(button);
    booSilentSelect = false;
}

void frmMedPal::SelectedButton() {
    for (int k = 0; k < cmdMedName.size(); ++k) {
        const bool selected = k + 1 == intSelectedButton;
        QPalette p = cmdMedName[k]->palette();
        // The colour is copied into the Window role from Highlight or Button, which stay
        // untouched, so a row can be switched back and forth. The frame shows it because
        // init_medias turned on autoFillBackground.
        p.setColor(QPalette::Window, p.color(selected ? QPalette::Highlight : QPalette::Button));
        cmdMedName[k]->setPalette(p);
        QPalette text = lblMedName[k]->palette();
        text.setColor(QPalette::WindowText,
                      text.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
        lblMedName[k]->setPalette(text);
    }
}

void frmMedPal::cmdMedName_Click(int button) {
    // Also takes care of Enter or Space with nothing selected, which passes 0.
    if (button < 1 || button > cmdMedName.size())
        return;
    intSelectedButton = button;
    SelectedButton();
    const int type = intMediaTypes[button - 1];
    // Must come before the subtype menu, whose handler applies the choice to the model's current
    // type.
    m_model.Media.SetCurrentMedia(vb::Integer(type));
    if (!booSilentSelect && m_model.Media.GetMediaCount(vb::Integer(type)) >= 2)
        offerSubtypes(type, button);
    // Comes after offerSubtypes, which places its menu beside the row and returns when the menu is
    // closed.
    if (!booSilentSelect && kv::settings().automaticRollup)
        setRolledUp(true);
    // Clears the prompt that offerSubtypes may have put on the status line.
    if (m_services.showStatus)
        m_services.showStatus(QString());
}

// Fills the shared popup with the type's displayable subtypes, shows it and takes the entries out
// again. Entry 0 of mnuMediaSubType is left alone: shown is raised before use, so subtypes start
// at entry 1.
void frmMedPal::offerSubtypes(int type, int button) {
    m_menus.host = this;
    const vb::Integer count = m_model.Media.GetMediaCount(vb::Integer(type));
    const vb::Integer current = m_model.Media.CurrentSubtype(vb::Integer(type));
    int shown = 0;
    for (int j = 0; j < count; ++j) {
        if (modMedia::DisplayableName(vb::Integer(type), vb::Integer(j)).isEmpty())
            continue;
        ++shown;
        // With just entry 0 in the list, the first subtype finds shown 1 against size 1 and
        // appends, so the new action lands at index 1.
        if (shown >= m_menus.mnuMediaSubType.size()) {
            QAction *item = m_menus.mnuMediaSubPop->addAction(QString());
            item->setObjectName(QStringLiteral("mnuMediaSubType_%1").arg(shown));
            QObject::connect(item, &QAction::triggered, this, [this, item] {
                kv::RunTraced({u"FRMMEDPAL", u"+mnuMediaSubType_Click"},
                              [&] { mnuMediaSubType_Click(item); });
            });
            m_menus.mnuMediaSubType.append(item);
        }
        QAction *item = m_menus.mnuMediaSubType[shown];
        item->setVisible(true);
        // The entry carries its subtype number because its position may differ: with subtype 1 of
        // 0, 1 and 2 left out, entry 2 stands for subtype 2, but entry 1 for subtype 0.
        item->setData(QString::number(j));
        item->setCheckable(true);
        item->setChecked(j == current);
        item->setText(modMedia::GetMediaName(vb::Integer(type), vb::Integer(j)));
    }
    if (m_services.showStatus)
        m_services.showStatus(kv::LoadResText(2959));
    // At the palette's right edge, or to its left near the right of the screen.
    const QScreen *screen = this->screen();
    const int top = captionHeight() + cmdMedName[button - 1]->y();
    // Room means one more palette width to the right: on a screen 1920 wide with a palette of 150,
    // x 1600 gives 1900 and opens right, x 1700 gives 2000 and opens left.
    const bool roomRight = !screen || screen->geometry().width() > x() + 2 * width();
    const QSize menuSize = m_menus.mnuMediaSubPop->sizeHint();
    const QPoint at =
        roomRight ? mapToGlobal(QPoint(width(), top)) : mapToGlobal(QPoint(-menuSize.width(), top));
    m_services.popupMenu(*m_menus.mnuMediaSubPop, at);
    // The number of entries differs from type to type, so the list goes back to entry 0 for the
    // next popup.
    while (m_menus.mnuMediaSubType.size() > 1) {
        QAction *item = m_menus.mnuMediaSubType.takeLast();
        m_menus.mnuMediaSubPop->removeAction(item);
        item->deleteLater();
    }
    m_model.Media.SetCurrentMedia(vb::Integer(type));
}

void frmMedPal::mnuMediaSubType_Click(QAction *item) {
    // The current type is the clicked one, as cmdMedName_Click set it before the menu opened.
    m_model.Media.SetCurrentSubtype(m_model.Media.GetCurrentMedia(),
                                    vb::Integer(item->data().toString().toInt()));
}

// --- size

int frmMedPal::captionHeight() const {
    // The strip plus 2 pixels above and below; Form_Resize takes the same 4 off again, so the
    // strip keeps its height.
    return Shape1->height() + 4;
}

// Does not return early when the state is unchanged, because init_medias uses it to give the
// window its first height. With a caption height of 24 and five rows of 22, that is 24 + 110 + 1 =
// 135 pixels, or 24 rolled up.
void frmMedPal::setRolledUp(bool rolledUp) {
    m_rolledUp = rolledUp;
    Shape1->setRolledUp(rolledUp);
    Picture1->setVisible(!rolledUp);
    setFixedHeight(rolledUp ? captionHeight() : captionHeight() + Picture1->height() + 1);
    Form_Resize();
}

void frmMedPal::Form_Resize() {
    // The maximum keeps the width from going negative in a window narrower than 4 pixels.
    Shape1->setGeometry(2, 2, std::max(0, width() - 4), captionHeight() - 4);
}

// --- mouse and keys

int frmMedPal::buttonOf(const QObject *control) const {
    // Returns the row's number counted from 1, so that 0 is free to mean a widget of no row.
    for (int k = 0; k < cmdMedName.size(); ++k)
        if (control == cmdMedName[k] || control == lblMedName[k] || control == picBox[k])
            return k + 1;
    return 0;
}

bool frmMedPal::eventFilter(QObject *watched, QEvent *event) {
    const int button = buttonOf(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press on the selected button chooses it again at once, so its menu opens.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && button == intSelectedButton &&
            watched != picBox[button - 1]) {
            kv::RunTraced({u"FRMMEDPAL", u"+cmdMedName_MouseDown"}, [&] { cmdMedName_Click(button); });
            return true;
        }
        // A press on another row, or on a sample box, selects nothing yet; the release does.
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The right button chooses a row just as the left one does.
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
            kv::RunTraced({u"FRMMEDPAL", u"+cmdMedName_Click"}, [&] { cmdMedName_Click(button); });
        return true;
    }
    case QEvent::Enter:
        cmdMedName[button - 1]->raise();
        cmdMedName[button - 1]->setFrameShadow(QFrame::Raised);
        break;
    case QEvent::Leave:
        cmdMedName[button - 1]->setFrameShadow(QFrame::Plain);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMedPal::keyPressEvent(QKeyEvent *event) {
    // While rolled up, the first key just opens the palette and is used up, whichever it is.
    if (m_rolledUp) {
        setRolledUp(false);
        return;
    }
    const int n = int(cmdMedName.size());
    // Masked to these three because arrow keys can carry the keypad modifier, which must not count
    // as a modified Up.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        cmdMedName_Click(intSelectedButton);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->key() == Qt::Key_Up && mods) {
            setRolledUp(true);
            return;
        }
        if (n > 0) {
            // Going up is a step of n - 1 forward, which keeps the remainder positive. With five
            // rows, Up from 1 gives (0 + 4) % 5 + 1 = 5 and Down from 5 gives (4 + 1) % 5 + 1 = 1.
            // With nothing selected, row 1 is the starting point.
            const int step = event->key() == Qt::Key_Up ? n - 1 : 1;
            // Silent, so that moving through the rows neither opens a subtype menu nor rolls the
            // palette up; Enter or Space does that.
            booSilentSelect = true;
            cmdMedName_Click((std::max(intSelectedButton, 1) - 1 + step) % n + 1);
            booSilentSelect = false;
        }
        return;
    case Qt::Key_M:
        if (event->modifiers() & Qt::ControlModifier) {
            close();
            return;
        }
        // M without Ctrl goes on to the base class.
        break;
    case Qt::Key_F6:
        if (m_services.focusOnNext)
            m_services.focusOnNext(this);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void frmMedPal::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMMEDPAL", u"+Form_Unload"},
                  [this] { m_entry.unloaded(*this, onUnload, m_services.focusOnNext); });
    event->accept();
}

} // namespace kvdesign
