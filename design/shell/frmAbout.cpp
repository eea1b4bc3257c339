// frmAbout.cpp - the About box over AboutInfo.
#include "design/shell/frmAbout.h"

#include "design/shell/AboutInfo.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/Launch.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kvdesign {

namespace {

// Pairs an object name with a string resource number. The names must match those the constructor
// gives its widgets.
constexpr kv::Caption kAboutCaptions[] = {
    {"frmAbout", 2979}, {"Command1(1)", 2977}, {"Command1(0)", 2978}, {"Command2", 2976}};

// At 100 ms a frame, the 20 frames make one turn in 2 seconds.
constexpr int kFrameCount = 20;
constexpr int kFrameMs = 100;
constexpr int kPictureSide = 41; // 615 twips at 15 twips per pixel

QString creditsText() {
    return QStringLiteral("Draftwell\r\n\r\nDesigned and built by the Kavolent design team.\r\n"
                          "Thanks to everyone who drew a network with it.");
}

} // namespace

// The ring turns 18 degrees a frame, so 20 frames make 360 and the stations run on smoothly from
// the last frame to the first. In frame 5, station 0 stands at 90 degrees and station 5 is the
// bright one, since 5 % 6 is 5.
QPixmap AboutAnimationFrame(int index, int side) {
    // A ring of stations around a hub, turning a little with every frame.
    QPixmap frame(side, side);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    // Orbit plus station radius is 0.36 + 0.09 = 0.45 of the side, which keeps the stations inside
    // the picture: 18.45 of the 20.5 pixels available at side 41.
    const double radius = side * 0.36;
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    for (int i = 0; i < 6; ++i) {
        const double angle = (i * 60.0 + index * 18.0) * 3.14159265358979 / 180.0;
        const QPointF station = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        p.drawLine(centre, station);
        p.setBrush(i == index % 6 ? QColor(255, 200, 0) : QColor(0, 128, 128));
        p.drawEllipse(station, side * 0.09, side * 0.09);
    }
    // The hub is drawn last so that it covers the inner ends of the six spokes.
    p.setBrush(QColor(128, 0, 128));
    p.drawRect(QRectF(centre - QPointF(side * 0.12, side * 0.12), QSizeF(side * 0.24, side * 0.24)));
    return frame;
}

frmAbout::frmAbout(Shell shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shell(std::move(shell)) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kPictureSide, kPictureSide);
    // A label has no signal for mouse presses, so eventFilter() picks them up.
    Image1->installEventFilter(this);
    Label1 = new QPlainTextEdit(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setReadOnly(true);
    Label1->setFrameShape(QFrame::NoFrame);
    Label1->viewport()->setCursor(Qt::ArrowCursor);
    Label1->setBackgroundRole(QPalette::Button);
    Label1->viewport()->setBackgroundRole(QPalette::Button);
    Label1->setMinimumSize(kv::TwipsSize(5100, 2300));
    for (int i = 0; i < 2; ++i) {
        Line1[std::size_t(i)] = new QFrame(this);
        Line1[std::size_t(i)]->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        Line1[std::size_t(i)]->setFrameShape(QFrame::HLine);
        Line1[std::size_t(i)]->setFrameShadow(QFrame::Sunken);
    }
    Line1[1]->hide(); // one sunken line draws the separator here
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // An auto-default button would take over the Enter key when focused. With this off for all
        // three buttons, Enter stays with Command1(1).
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMABOUT", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command2->setAutoDefault(false);
    Command1[1]->setDefault(true);
    connect(Command2, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMABOUT", u"+Command2_Click"}, [&] { Command2_Click(); });
    });
    for (QPushButton *button : {Command1[0], Command1[1], Command2}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command1[0]);
    buttons->addStretch();
    buttons->addWidget(Command1[1]);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(Line1[0]);
    column->addWidget(Line1[1]);
    column->addLayout(buttons);

    // Only created here; Image1_DblClick() starts it. It must exist before stopCredits() or
    // creditsRunning() can be called.
    m_creditsTimer = new QTimer(this);
    m_creditsTimer->setInterval(kFrameMs);
    connect(m_creditsTimer, &QTimer::timeout, this, [this] {
        kv::RunTraced({u"FRMABOUT", u"+FX"}, [&] { FX(); });
    });
    // Runs last because it fills, captions and measures the widgets and layouts built above.
    kv::RunTraced({u"FRMABOUT", u"+Form_Load"}, [&] { Form_Load(); });
}

// The child widgets are deleted by the base class after this body, so the label and the timer can
// still be used here.
frmAbout::~frmAbout() {
    stopCredits();
    kv::SaveFormPosition(*this);
}

void frmAbout::Form_Load() {
    Command2->setEnabled(!SystemInfoProgram().isEmpty());
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kAboutCaptions);
    // The icon has to be taken over before m_picture is made from it below. Without a parent the
    // box uses the icon it already has.
    if (QWidget *main = parentWidget())
        setWindowIcon(main->windowIcon());
    Label1->setPlainText(AboutText(kv::settings().strLastRevision, kv::programVersion(),
                                   DatabaseVersionInfo(kv::settings().strDeviceDatabasePath)));
    // Replaces the title that SetCaptions() has just set for the form.
    setWindowTitle(kv::applicationTitle());
    m_picture = windowIcon().pixmap(kPictureSide, kPictureSide);
    Image1->setPixmap(m_picture);
    // The size must be settled before the box is centred, which happens only when no position
    // could be restored.
    adjustSize();
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOnScreen(this);
}

// Either button ends the credits. Index 1 closes the box; the other opens the web page and leaves
// the box open.
void frmAbout::Command1_Click(int Index) {
    stopCredits();
    if (Index == 1) {
        accept();
        return;
    }
    const QString address = WebSiteAddress();
    // Results up to 32 count as failure, as with the Windows shell call. An empty address is not
    // launched: 11 sends it down the same path, to the beep and the status message.
    const int result = address.isEmpty() ? 11 : kv::LaunchProgram(address, QDir::currentPath(), this);
    if (result <= 32) {
        // Either callback may be left empty, and calling an empty std::function would throw.
        if (m_shell.beep)
            m_shell.beep();
        if (m_shell.status)
            m_shell.status(kv::GetResString(2973));
    }
}

void frmAbout::Command2_Click() {
    ShowSystemInfo();
}

// Looks the program up again, as this can be called without the button. A missing program and a
// failed start give the same message.
void frmAbout::ShowSystemInfo() {
    const QString program = SystemInfoProgram();
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        kv::MsgBox(kv::GetResString(2211), kv::vbOKOnly);
}

// Qt reports the second press of a double-click as a double-click event, not as a press, so this
// holds the button of the first press when Image1_DblClick() runs.
void frmAbout::Image1_MouseDown(int Button) {
    intLastButton = Button;
}

// Button 2 is the right one; double-clicks that began with another button do nothing.
void frmAbout::Image1_DblClick() {
    if (intLastButton != 2)
        return;
    // Cleared before the timer starts, or the first FX() would end the credits at once. A further
    // right double-click while they play starts again from frame 0.
    booStopCredits = false;
    Label1->setPlainText(creditsText());
    m_frame = 0;
    // A timer, not a loop that pumps messages: the box stays usable while it plays.
    m_creditsTimer->start();
}

// Shows the current frame, then moves on, with 19 followed by 0. Setting booStopCredits elsewhere
// ends the animation at the next tick, at most about 100 ms later.
void frmAbout::FX() {
    if (booStopCredits) {
        stopCredits();
        return;
    }
    Image1->setPixmap(AboutAnimationFrame(m_frame, kPictureSide));
    m_frame = (m_frame + 1) % kFrameCount;
}

bool frmAbout::creditsRunning() const {
    return m_creditsTimer->isActive();
}

// May be called when nothing is playing. It puts the still picture back but leaves the credits
// text in Label1.
void frmAbout::stopCredits() {
    booStopCredits = true;
    m_creditsTimer->stop();
    Image1->setPixmap(m_picture);
}

// accept() and reject() both end here, so the timer is stopped however the dialog is closed.
void frmAbout::done(int result) {
    stopCredits();
    QDialog::done(result);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Translates Qt's buttons to the numbers the handlers use: 1 left, 2 right, and 4 for
            // any other.
            const int button = mouse->button() == Qt::RightButton  ? 2
                               : mouse->button() == Qt::LeftButton ? 1
                                                                   : 4;
            kv::RunTraced({u"FRMABOUT", u"+Image1_MouseDown"}, [&] { Image1_MouseDown(button); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            kv::RunTraced({u"FRMABOUT", u"+Image1_DblClick"}, [&] { Image1_DblClick(); });
        }
    }
    // The event is passed on, not consumed, so the label still gets its normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
