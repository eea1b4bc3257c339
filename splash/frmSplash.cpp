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

constexpr int kPictureSide = 360; // pixels

QPixmap splashPicture() {
    // The picture is drawn as a vector graphic and kept, like the original, in 256 colours.
    QImage image(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/kvsplash/splash.svg")).render(&painter);
    painter.end();
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour,
                  const QFont &font) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // no access-key underlining
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setFont(font);
    return label;
}

QFont designFont(const char *face, double points, bool bold = false) {
    QFont font(QString::fromLatin1(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

frmSplash::frmSplash(SplashProgram &program, std::unique_ptr<controls::Timer> timer)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_program(program), m_timer(std::move(timer)) {
    setObjectName(QStringLiteral("frmSplash"));
    setCursor(Qt::WaitCursor);
    setWindowIcon(QIcon(QStringLiteral(":/kvsplash/kvsplash-icon.svg")));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture());
    Image1->hide();

    TagPhrase = makeLabel(this, "TagPhrase", QStringLiteral("comments here"), QColor(128, 0, 128),
                          designFont("Arial", 12, true));
    kv::PlaceInTwips(TagPhrase, 720, 1800, 3870, 285);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Version Information"), Qt::black,
                       designFont("MS Sans Serif", 9.75));
    kv::PlaceInTwips(Label1, 165, 3600, 4965, 240);
    StatusLabel =
        makeLabel(this, "StatusLabel", QString(), QColor(0, 128, 128), designFont("Small Fonts", 5.25));
    kv::PlaceInTwips(StatusLabel, 240, 5040, 4950, 390);

    m_timer->onTimeout = [this] { Timer1_Timer(); };
}

frmSplash::~frmSplash() {
    m_timer->stop();
}

QRectF frmSplash::twips(const QWidget *control) {
    return kv::TwipsRectOf(control);
}

void frmSplash::moveTwips(QWidget *control, double left, double top) {
    QRectF t = twips(control);
    t.moveTo(left, top);
    kv::PlaceInTwips(control, t);
}

void frmSplash::setWidthTwips(QLabel *label, double width) {
    QRectF t = twips(label);
    t.setWidth(width);
    kv::PlaceInTwips(label, t);
    autoSize(label);
}

void frmSplash::autoSize(QLabel *label) {
    if (label == StatusLabel)
        return; // the status line keeps its designed size
    QRectF t = twips(label);
    t.setHeight(kv::PixelsToTwipsY(label->heightForWidth(label->width())));
    kv::PlaceInTwips(label, t);
}

void frmSplash::setCaption(QLabel *label, const QString &text) {
    label->setText(text);
    autoSize(label);
}

void frmSplash::setFontSize(QLabel *label, double points) {
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    autoSize(label);
}

void frmSplash::Form_Load() {
    kv::ApplySystemFont(*this, true, kv::FontSizing::Keep);
    for (QLabel *label : {TagPhrase, Label1})
        autoSize(label);
    m_program.booSplashUp = true;
    m_program.computeSplashSize();

    QPalette background = palette();
    background.setBrush(QPalette::Window, Image1->pixmap());
    setPalette(background);
    setAutoFillBackground(true);

    const QRect screen = this->screen()->geometry();
    const long left =
        SplashLayout::centredOrigin(kv::PixelsToTwipsX(screen.width()), m_program.sngSplashWidth);
    const long top =
        SplashLayout::centredOrigin(kv::PixelsToTwipsY(screen.height()), m_program.sngSplashHeight);
    kv::PlaceInTwips(this, double(left), double(top), m_program.sngSplashWidth, m_program.sngSplashHeight);
    m_hooked = true;
    m_timer->start(SplashLayout::kCloseAfterMs);
}

void frmSplash::Form_Unload() {
    m_timer->stop();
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
