// MediaOptionsPage.cpp - the Media Options tab over MediaOptions. The media part keeps
// the designer's fixed places (columns of style images 1080 twips apart, rows 360
// apart), so that the selection frames can stand around what they frame.
#include "design/shell/MediaOptionsPage.h"

#include "design/model/modMedia.h"
#include "design/shell/NamedControls.h"
#include "foundation/FormKit.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/BorderPen.h"
#include "platform/controls/Colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

// A white picture that draws its lines and answers a click.
class MediaPicture : public QWidget {
public:
    using Paint = std::function<void(QPainter &, const QRect &)>;
    // The paint function is kept as long as the widget and runs on every repaint, so whatever it
    // captures must live that long too.
    MediaPicture(QWidget *parent, const QString &name, Paint paint)
        : QWidget(parent), m_paint(std::move(paint)) {
        setObjectName(name);
    }
    // Set after construction; while it is empty, as for Picture1, clicks do nothing.
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_paint)
            m_paint(painter, rect());
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    Paint m_paint;
};

namespace {

constexpr int kStyleLeft[] = {360, 1440, 2520};
constexpr int kStyleTop = 840, kRowStep = 360, kStyleWidth = 900, kStyleHeight = 240;
constexpr int kSwatchLeft = 360, kSwatchTop = 2760, kSwatchSize = 270;
constexpr int kTwoLineGap = 60; // twips between the two lines of a double style

QPen mediaPen(vb::Long color, int borderStyle, int width) {
    return controls::borderPen(controls::fromVbColor(color), borderStyle, width);
}

// The one or two lines of a style across a picture, around height y.
void drawStroke(QPainter &painter, const QRect &area, int y, bool doubled, const QPen &pen) {
    const int gap = kv::TwipsToPixelsY(kTwoLineGap);
    // Centres the pair on y: with a gap of 4 pixels and y = 8 the lines run at 6 and 10. A single
    // line runs on y itself.
    const int top = doubled ? y - gap / 2 : y;
    painter.setPen(pen);
    painter.drawLine(area.left() + 4, top, area.right() - 4, top);
    if (doubled)
        painter.drawLine(area.left() + 4, top + gap, area.right() - 4, top + gap);
}

QFrame *selectionFrame(QWidget *parent, const char *name) {
    auto *frame = named<QFrame>(parent, QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    // The frame lies raised over the picture it surrounds. Without this attribute it would take
    // the clicks meant for that picture.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

} // namespace

// Copies the program palette into m_options at this moment and keeps a reference to it for
// apply(), so the palette must outlive the page. Only the controls are built here; the media list,
// the check marks and the frames get their contents in populate().
MediaOptionsPage::MediaOptionsPage(cMediaPalette &program, Program services, std::function<void()> edited,
                                   QWidget *parent)
    : QWidget(parent), m_program(program), m_options(program), m_services(std::move(services)),
      m_edited(std::move(edited)) {
    setObjectName(QStringLiteral("MediaOptionsPage"));
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"));
    Frame1->setTitle(kv::GetResString(3136));
    Frame1->setFixedSize(kv::TwipsSize(5520, 3600));
    cboMedia = named<QComboBox>(Frame1, QStringLiteral("cboMedia"));
    kv::PlaceInTwips(cboMedia, 360, 330, 3060, 330);
    shpMedAppear = selectionFrame(Frame1, "shpMedAppear");
    shpMedColor = selectionFrame(Frame1, "shpMedColor");
    for (int code = 0; code <= 19; ++code) {
        if (!MediaOptions::isOffered(code))
            continue;
        // Codes 0 to 4, 5 to 9 and 15 upwards fill the three columns, and code % 5 is the row.
        // Code 17 lands in column 2, row 2: left 2520, top 840 + 2 * 360 = 1560 twips.
        const int column = code < 5 ? 0 : code < 10 ? 1 : 2;
        auto *image =
            new MediaPicture(Frame1, indexed("imgMedAppear", code), [code](QPainter &p, const QRect &r) {
                // Below 15 the five border styles repeat, so code 7 is style 3 drawn as two lines.
                // From 15 on the line is solid and grows wider: code 17 is 3 wide.
                const int borderStyle = code < 15 ? code % 5 + 1 : 1;
                drawStroke(p, r, r.center().y(), code >= 5 && code <= 9,
                           mediaPen(0, borderStyle, code < 15 ? 1 : code - 14));
            });
        kv::PlaceInTwips(image, kStyleLeft[column], kStyleTop + (code % 5) * kRowStep, kStyleWidth,
                         kStyleHeight);
        // The code is captured by value, because the handler runs long after this loop has ended.
        image->clicked = [this, code] {
            kv::RunTraced({u"PREFERS", u"+imgMedAppear_Click"}, [&] { imgMedAppear_Click(code); });
        };
        // Keyed by style code, not by position, since the codes have a gap from 10 to 14.
        imgMedAppear[code] = image;
    }
    for (int i = 0; i < int(picMedColor.size()); ++i) {
        const vb::Long color = MediaOptions::kSwatchColors[std::size_t(i)];
        auto *swatch =
            new MediaPicture(Frame1, indexed("picMedColor", i), [color](QPainter &p, const QRect &r) {
                p.fillRect(r, controls::fromVbColor(color));
                p.setPen(Qt::gray);
                // A one-pixel outline reaches one pixel beyond the rectangle's width and height,
                // so it is shrunk to keep the right and lower edges inside the picture.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            });
        // Two rows of eight, one and a half swatches apart across. Swatch 9 is second in the lower
        // row: left 360 + 405 = 765, top 2760 + 337.5 = 3097.5 twips.
        kv::PlaceInTwips(swatch, kSwatchLeft + (i % 8) * 1.5 * kSwatchSize,
                         kSwatchTop + (i > 7 ? 1.25 * kSwatchSize : 0), kSwatchSize, kSwatchSize);
        swatch->clicked = [this, i] {
            kv::RunTraced({u"PREFERS", u"+picMedColor_Click"}, [&] { picMedColor_Click(i); });
        };
        picMedColor[std::size_t(i)] = swatch;
    }
    Picture1 = new MediaPicture(Frame1, QStringLiteral("Picture1"), [this](QPainter &p, const QRect &r) {
        // Read afresh at each repaint, so an update() of the picture is enough to show a changed
        // style, colour or selection.
        const MediaOptions::Sample look = m_options.sample();
        if (!look.shown)
            return;
        const QPen pen = mediaPen(look.color, look.borderStyle, look.width);
        drawStroke(p, r, r.top() + r.height() / 3, look.doubled, pen);
        const int lower = r.top() + 2 * r.height() / 3;
        // The upper stroke shows the type unselected, the lower one selected. The highlight goes
        // down first, as one solid line even for a double style; drawn after the stroke it would
        // cover it.
        drawStroke(p, r, lower, false, mediaPen(look.highlightColor, 1, look.highlightWidth));
        drawStroke(p, r, lower, look.doubled, pen);
    });
    kv::PlaceInTwips(Picture1, 3720, 840, 1560, 2520);

    Frame2 = named<QGroupBox>(this, QStringLiteral("Frame2"));
    Frame2->setTitle(kv::GetResString(3135));
    Frame2->setFixedSize(kv::TwipsSize(1680, 2280));
    shpHighlight = selectionFrame(Frame2, "shpHighlight");
    for (int i = 0; i < int(imgHighlight.size()); ++i) {
        const vb::Long color = MediaOptions::kHighlightColors[std::size_t(i)];
        auto *image =
            new MediaPicture(Frame2, indexed("imgHighlight", i), [color](QPainter &p, const QRect &r) {
                drawStroke(p, r, r.center().y(), false, mediaPen(color, 1, 5));
                drawStroke(p, r, r.center().y(), false, mediaPen(0, 1, 1));
            });
        kv::PlaceInTwips(image, 240, 360 + i * kRowStep, 1200, kStyleHeight);
        image->clicked = [this, i] {
            kv::RunTraced({u"PREFERS", u"+imgHighlight_Click"}, [&] { imgHighlight_Click(i); });
        };
        imgHighlight[std::size_t(i)] = image;
    }

    Frame3 = named<QGroupBox>(this, QStringLiteral("Frame3"));
    Frame3->setTitle(kv::GetResString(3133));
    auto *options = new QVBoxLayout(Frame3);
    for (int i = 0; i < 2; ++i) {
        chkOptions[std::size_t(i)] = named<QCheckBox>(Frame3, indexed("chkOptions", i));
        chkOptions[std::size_t(i)]->setText(kv::GetResString(i == 0 ? 3134 : 4009));
        options->addWidget(chkOptions[std::size_t(i)]);
        // clicked comes only from the user, so the setChecked calls in populate() do not count as
        // edits.
        connect(chkOptions[std::size_t(i)], &QCheckBox::clicked, this, [this] {
            if (m_edited)
                m_edited();
        });
    }
    cmdMediaDefault = named<QPushButton>(this, QStringLiteral("cmdMediaDefault"));
    cmdMediaDefault->setText(kv::GetResString(3132));
    // In a dialog an auto-default button can be pressed by the Enter key, which here would reset
    // the media by accident.
    cmdMediaDefault->setAutoDefault(false);
    connect(cmdMediaDefault, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"PREFERS", u"+cmdMediaDefault_Click"}, [this] { cmdMediaDefault_Click(); });
    });
    // activated is not sent when code changes the index, which is why populate() calls
    // cboMedia_GenericUpdate itself.
    connect(cboMedia, &QComboBox::activated, this, [this] {
        kv::RunTraced({u"PREFERS", u"+cboMedia_Click"}, [this] { cboMedia_GenericUpdate(); });
    });

    auto *side = new QVBoxLayout;
    side->addWidget(Frame2);
    side->addWidget(Frame3);
    side->addWidget(cmdMediaDefault);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 0, Qt::AlignTop);
    layout->addLayout(side);
}

// Takes the check marks from the settings but the media part from the copy in m_options, so it
// shows palette edits that are not yet applied. It does not call m_edited.
void MediaOptionsPage::populate() {
    chkOptions[0]->setChecked(kv::settings().automaticRollup);
    chkOptions[1]->setChecked(kv::settings().highlightWhiteboard);
    {
        // Keeps the combo silent while clear() and addItem() shift its current index. Each entry
        // carries its type number as data, which the lookup below and cboMedia_GenericUpdate rely
        // on.
        const QSignalBlocker quiet(cboMedia);
        cboMedia->clear();
        for (vb::Integer t = 0; t < m_options.copy().MediaCount(); ++t)
            cboMedia->addItem(modMedia::GetMediaName(t, -1), int(t));
    }
    // Runs before an entry is chosen, so when none matches, no type is selected, style 0 and
    // swatch 0 are framed and the sample stays blank.
    m_options.startPopulate();
    showFrames();
    const int current = m_services.currentMedia ? m_services.currentMedia() : 0;
    // Gives -1 when the current medium is not in the list; setCurrentIndex(-1) then leaves the
    // combo without a selection.
    const int entry = cboMedia->findData(current);
    cboMedia->setCurrentIndex(entry);
    if (entry >= 0)
        cboMedia_GenericUpdate();
    // Needed when no entry was found. Otherwise it repeats a request that Qt merges into a single
    // repaint.
    ShowSample();
}

void MediaOptionsPage::apply(const QList<cDesignSheet *> &designs) {
    m_options.apply(m_program, chkOptions[0]->isChecked(), chkOptions[1]->isChecked(),
                    {designs, m_services.updateSamples});
}

void MediaOptionsPage::cboMedia_GenericUpdate() {
    // Without an entry currentData() is invalid and toInt() would give 0, selecting type 0 by
    // mistake.
    if (cboMedia->currentIndex() < 0)
        return;
    m_options.selectType(cboMedia->currentData().toInt());
    showFrames();
    ShowSample();
}

void MediaOptionsPage::imgMedAppear_Click(int Index) {
    // The frame moves even when no type is selected, so showFrames() runs either way. The edit is
    // reported and the sample redrawn only when the copy has changed.
    const bool changed = m_options.clickStyle(Index);
    showFrames();
    if (changed) {
        if (m_edited)
            m_edited();
        ShowSample();
    }
}

void MediaOptionsPage::picMedColor_Click(int Index) {
    // Works as imgMedAppear_Click does, with the colour of the selected type.
    const bool changed = m_options.clickSwatch(Index);
    showFrames();
    if (changed) {
        if (m_edited)
            m_edited();
        ShowSample();
    }
}

void MediaOptionsPage::imgHighlight_Click(int Index) {
    // False only for an index outside the images; a valid click counts as an edit even without a
    // selected type.
    if (!m_options.clickHighlight(Index))
        return;
    showFrames();
    ShowSample();
    if (m_edited)
        m_edited();
}

void MediaOptionsPage::cmdMediaDefault_Click() {
    // The copy must be reset before populate() reads it. The program palette keeps its values
    // until apply().
    m_options.resetDefaults();
    populate();
    ShowSample();
    if (m_edited)
        m_edited();
}

// Only schedules a repaint; Picture1's paint function fetches the look from m_options itself.
void MediaOptionsPage::ShowSample() {
    Picture1->update();
}

// The frame and its target must share a parent, because geometry() is relative to it. A null
// target hides the frame. With margin 3 a target of 60 by 16 pixels gets a frame of 66 by 22.
void MediaOptionsPage::frameAround(QFrame *frame, QWidget *target, int margin) {
    frame->setVisible(target != nullptr);
    if (!target)
        return;
    frame->setGeometry(target->geometry().adjusted(-margin, -margin, margin, margin));
    frame->raise();
}

void MediaOptionsPage::showFrames() {
    // find() copes with kNone and with codes that have no image: both end in a hidden frame, and
    // no empty entry is added to the map.
    const auto style = imgMedAppear.find(m_options.styleFrame());
    frameAround(shpMedAppear, style == imgMedAppear.end() ? nullptr : style->second, 3);
    // Needs no check, because m_options accepts only swatch indices from 0 to 15.
    frameAround(shpMedColor, picMedColor[std::size_t(m_options.colorFrame())], 2);
    const int highlight = m_options.highlightFrame();
    frameAround(shpHighlight,
                highlight == MediaOptions::kNone ? nullptr : imgHighlight[std::size_t(highlight)], 3);
}

} // namespace kvdesign
