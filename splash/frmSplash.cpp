// frmSplash.cpp - the splash window: its picture, labels in twips, load, unload and timer.
#include "splash/frmSplash.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/ScreenMetrics.h"
#include "splash/SplashLayout.h"
#include "splash/modSplash.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace kvsplash {

namespace {

// Draws the splash picture, builds the labels in twips and ties the window's life to the shared
// program object. The constructor only builds; Form_Load then sets fonts, computes the size,
// places the window and starts the closing timer. Timer and window-system close both end in the
// program's unloadSplashWindow, which forgets the window before running Form_Unload, so a window
// is unloaded once.
constexpr int kPictureSide = 360; // pixels

QPixmap splashPicture() {
    // The picture is drawn as a vector graphic and kept, like the original, in 256 colours.
    QImage image(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill must come before the drawing; it also shows
    // through wherever the drawing is transparent.
    image.fill(Qt::white);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/kvsplash/splash.svg")).render(&painter);
    // The painter has to let go of the image before it is converted.
    painter.end();
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8));
}

} // namespace

frmSplash::frmSplash(SplashProgram &program, std::unique_ptr<controls::Timer> timer)
    : m_program(program), m_timer(std::move(timer)) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowIcon(QIcon(QStringLiteral(":/kvsplash/kvsplash-icon.svg")));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture());
    Image1->hide();

    TagPhrase = addLabel("TagPhrase", QStringLiteral("comments here"), QColor(128, 0, 128),
                         designFont("Arial", 12, true));
    kv::PlaceInTwips(TagPhrase, 720, 1800, 3870, 285);
    Label1 = addLabel("Label1", QStringLiteral("Version Information"), Qt::black,
                      designFont("MS Sans Serif", 9.75));
    kv::PlaceInTwips(Label1, 165, 3600, 4965, 240);
    StatusLabel = addLabel("StatusLabel", QString(), QColor(0, 128, 128), designFont("Small Fonts", 5.25));
    keepSize(StatusLabel); // the status line keeps its designed size
    kv::PlaceInTwips(StatusLabel, 240, 5040, 4950, 390);

    m_timer->onTimeout = [this] { Timer1_Timer(); };
}

frmSplash::~frmSplash() {
    m_timer->stop();
}

void frmSplash::Form_Load() {
    // The face is changed before the labels are sized, since their size depends on the font.
    // StatusLabel is left out of the sizing to keep its box.
    kv::ApplySystemFont(*this, true, kv::FontSizing::Keep);
    for (QLabel *label : {TagPhrase, Label1})
        autoSize(label);
    m_program.booSplashUp = true;
    // Must run before placeOverPicture, which takes both sides: at 15 twips per pixel each is 360
    // x 15 = 5400.
    m_program.computeSplashSize();

    placeOverPicture(Image1->pixmap(), m_program.sngSplashWidth, m_program.sngSplashHeight);
    m_hooked = true;
    m_timer->start(SplashLayout::kCloseAfterMs);
}

void frmSplash::Form_Unload() {
    m_timer->stop();
    // From here a lost activation no longer pulls the window to the front, although the object
    // lives on until its deferred deletion.
    m_hooked = false;
    m_program.booSplashUp = false;
}

void frmSplash::Timer1_Timer() {
    m_program.unloadSplashWindow();
}

void frmSplash::SubClass1_WndMessage(int msg) {
    if (msg == WM_KILLFOCUS && m_program.booSplashUp)
        kv::SetTopMost(this, true);
}

void frmSplash::closeEvent(QCloseEvent *e) {
    // Closed by the window system: unloaded like any other way out.
    if (m_program.splashWindow() == this)
        m_program.unloadSplashWindow();
    QWidget::closeEvent(e);
}

bool frmSplash::event(QEvent *e) {
    // Losing activation is this window system's WM_KILLFOCUS.
    if (m_hooked && e->type() == QEvent::WindowDeactivate)
        SubClass1_WndMessage(WM_KILLFOCUS);
    return QWidget::event(e);
}

} // namespace kvsplash
