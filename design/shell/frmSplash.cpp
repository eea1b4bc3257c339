// frmSplash.cpp - the start-up splash window and its loading and unloading.
#include "design/shell/frmSplash.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

namespace kvdesign {

namespace {

constexpr float kPictureWidth = 7200; // twips
constexpr float kPictureHeight = 4320;
constexpr int kFirstTip = 103;
constexpr int kTipCount = 29;
constexpr int kExposeWaitMs = 1000;

QImage productPicture() {
    QImage image(kv::TwipsSize(kPictureWidth, kPictureHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/kvdesign/splash.svg")).render(&painter);
    return image;
}

QPixmap fewColours(const QImage &picture) {
    // The sixteen colours of the oldest displays.
    static const QList<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return QPixmap::fromImage(picture.convertToFormat(QImage::Format_Indexed8, vga, Qt::ThresholdDither));
}

// Ends a wait once the window it watches is on the screen.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, QEventLoop *wait) : m_window(window), m_wait(wait) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_wait->quit();
        return false;
    }

private:
    QWindow *m_window;
    QEventLoop *m_wait;
};

} // namespace

frmSplash::frmSplash(std::function<void()> unload) : m_unload(std::move(unload)) {
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);
    const QImage picture = productPicture();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(picture));
    // The picture in sixteen colours is made only for a display that shows no more: it
    // would be another copy of the whole picture, held while a design opens.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    for (QLabel *image : {Image1, Image2}) {
        kv::PlaceInTwips(image, 0, 0, kPictureWidth, kPictureHeight);
        image->hide();
    }
    lblPhrase = addLabel("lblPhrase", QString(), QColor(128, 0, 128), designFont("Arial", 12, true),
                         Qt::AlignRight | Qt::AlignTop);
    kv::PlaceInTwips(lblPhrase, 3600, 120, 3405, 285);
    lblIdent = addLabel("lblIdent", QString(), Qt::black, designFont("MS Sans Serif", 8.25));
    kv::PlaceInTwips(lblIdent, 120, 3660, 6945, 195);
    lblStatusMsg =
        addLabel("lblStatusMsg", QString(), QColor(0, 128, 128), designFont("MS Sans Serif", 8.25));
    kv::PlaceInTwips(lblStatusMsg, 105, 4080, 6975, 195);
    lblStatusMsg->hide(); // status texts are kept, not shown
    for (QLabel *label : {lblPhrase, lblIdent, lblStatusMsg})
        label->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on a label closes too
}

void frmSplash::Form_Load(int bitsPerPixel) {
    const QString face = kv::ApplyDialogFont(*this, false);
    for (QLabel *label : {lblPhrase, lblIdent, lblStatusMsg}) {
        QFont font = label->font();
        font.setFamily(face);
        label->setFont(font);
        autoSize(label);
    }
    QLabel *picture = bitsPerPixel > 7 ? Image1 : Image2;
    if (picture == Image2)
        Image2->setPixmap(fewColours(productPicture()));
    placeOverPicture(picture->pixmap(), kPictureWidth, kPictureHeight);
    picture->show();
    picture->lower();
    showAtOnce();
}

// The splash is shown while the start-up runs, before the program's event loop does:
// it waits for the window system to put it on the screen (a second at most) and draws
// it there and then, as its labels are redrawn when their texts change. Key and mouse
// input stays queued meanwhile; timers, queued calls and window events do run. That is
// safe here: a program the bus starts shows no splash, a client's calls that would change
// the program are refused until the main window has loaded, and only a key or a click
// closes the splash.
void frmSplash::showAtOnce() {
    show();
    QWindow *window = windowHandle();
    if (window && !window->isExposed()) {
        QEventLoop wait;
        ExposeWatch watch(window, &wait);
        QTimer::singleShot(kExposeWaitMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    repaint();
}

void frmSplash::Ident(const QString &text) {
    setCaption(lblIdent, text);
    // A long text wraps and grows upwards from the bottom edge.
    const double bottom = twips(this).height() - kv::PixelsToTwipsY(2);
    moveTwips(lblIdent, twips(lblIdent).left(), bottom - twips(lblIdent).height());
    lblIdent->repaint();
}

void frmSplash::StatusMsg(const QString &text) {
    setCaption(lblStatusMsg, text);
    const double bottom = twips(Image1).bottom() - kv::PixelsToTwipsY(2);
    moveTwips(lblStatusMsg, twips(lblStatusMsg).left(), bottom - twips(lblStatusMsg).height());
}

void frmSplash::Phrase(const QString &text) {
    setCaption(lblPhrase, text);
    lblPhrase->repaint();
}

void frmSplash::keyPressEvent(QKeyEvent *) {
    m_unload();
}

void frmSplash::mousePressEvent(QMouseEvent *) {
    m_unload();
}

StartupSplash::~StartupSplash() {
    delete m_form;
}

frmSplash &StartupSplash::loaded() {
    if (!m_form) {
        m_form = new frmSplash([this] { Unload(); });
        m_shown.start();
        m_form->Form_Load(m_form->screen() ? m_form->screen()->depth() : 24);
    }
    return *m_form;
}

void StartupSplash::setStatusMsg(const QString &text) {
    if (m_form)
        m_form->StatusMsg(text);
}

void StartupSplash::Ident(const QString &text) {
    if (!m_unloaded)
        loaded().Ident(text);
}

void StartupSplash::Phrase(const QString &text) {
    if (!m_unloaded)
        loaded().Phrase(text);
}

void StartupSplash::Unload() {
    m_unloaded = true;
    if (m_form) {
        m_form->hide();
        m_form->deleteLater(); // it may be inside its own event handler
        m_form.clear();
    }
}

// A start-up of a fraction of a second would only flash the splash: the window system
// has barely put it on the screen when the first sheet window takes over.
void StartupSplash::UnloadWhenSeen() {
    if (!m_form || m_unloadPending)
        return;
    const qint64 left = minimumShowMs - m_shown.elapsed();
    if (left <= 0) {
        Unload();
        return;
    }
    m_unloadPending = true;
    QTimer::singleShot(int(left), m_form.data(), [this] { Unload(); });
}

void StartupSplash::ShowOwnedBy(QWidget *owner) {
    if (!m_form)
        return;
    // Owned through the window system, not by a new parent, which would make the splash a
    // child window. The window system learns the owner as the splash is mapped: the splash
    // already on the screen is mapped again.
    owner->winId();
    m_form->hide();
    if (QWindow *window = m_form->windowHandle())
        window->setTransientParent(owner->windowHandle());
    m_form->showAtOnce();
    m_form->raise();
}

int StartupSplash::tipNumber(double random) {
    return kFirstTip + int(kTipCount * random);
}

void StartupSplash::ShowStartupSplash() {
    if (!kv::ReadIniBool(QStringLiteral("Miscellaneous"), QStringLiteral("Startup Splash"), true))
        return;
    const QString loading = kv::GetResString(3);
    Ident(loading);
    loaded().StatusMsg(loading);
    Phrase(kv::GetResString(tipNumber(QRandomGenerator::global()->generateDouble())));
}

} // namespace kvdesign
