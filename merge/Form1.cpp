// Form1.cpp - the window of the merge utility.
#include "merge/Form1.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "platform/common/Identity.h"
#include "platform/controls/PlainTextToolTip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kvmerge {

namespace {
constexpr int kPumpIntervalMs = 20;
constexpr kv::Caption kCaptions[] = {
    {"Data1", 1095}, {"Command3", 1096}, {"Command2", 1097}, {"Command1", 1098}, {"Form1", 1099},
};
} // namespace

Form1::Form1(Prompts &prompts, QString commandLine, QString executablePath, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(prompts, *this),
      m_utility(m_ctx), m_commandLine(std::move(commandLine)), m_executablePath(std::move(executablePath)) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kv::TwipsSize(9255, 4455));
    Label1 = kv::AddControl<QLabel>(this, "Label1", {480, 360, 4815, 495});
    // Two lines high: a phase text longer than the label, as the Japanese ones are, wraps
    // onto the second line instead of being cut off at the label's edge.
    Label1->setWordWrap(true);
    // The counters reach to the next control on their row: the designed widths (2775 and
    // 2655) held "Chassis Merged: 1500 of 1500" in the original's narrow face only, and cut
    // off its last digits in ours.
    CardsMerged = kv::AddControl<QLabel>(this, "CardsMerged", {480, 1080, 3120, 255});
    ChassisMerged = kv::AddControl<QLabel>(this, "ChassisMerged", {3720, 1080, 3000, 255});
    StatusText = kv::AddControl<QPlainTextEdit>(this, "StatusText", {480, 1560, 8295, 1935});
    StatusText->setLineWrapMode(QPlainTextEdit::NoWrap);
    StatusText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatusText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command1 = kv::AddControl<QPushButton>(this, "Command1", {480, 3720, 2415, 495});
    Command2 = kv::AddControl<QPushButton>(this, "Command2", {3000, 3720, 2535, 495});
    Command3 = kv::AddControl<QPushButton>(this, "Command3", {5640, 3720, 3135, 495});
    Data1 = kv::AddControl<QLabel>(this, "Data1", {6840, 1080, 1440, 345});
    Data1->setFrameShape(QFrame::Panel);
    Pic = kv::AddControl<MergePictureBox>(this, "Pic", {8040, 120, 705, 375});
    TempImage = kv::AddControl<QLabel>(this, "TempImage", {840, 3720, 855, 615});
    TempImage->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    m_ctx.log.attach(StatusText);
    m_ctx.log.setEventPump([this] { pumpEvents(); });
    m_ctx.programFolder = QFileInfo(m_executablePath).absolutePath();

    connect(Timer1, &QTimer::timeout, this, &Form1::timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    Form_Load();
}

void Form1::Form_Load() {
    kvcomm::KVSetAppIdentifier(2);
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kCaptions);
    m_ctx.state.strTempFolder = qEnvironmentVariable("TEMP");
    kv::CenterOnScreen(this);
    Timer1->start();
}

void Form1::timer1_Timer() {
    Timer1->stop();
    m_working = true;
    const std::optional<int> end = m_utility.DoMerge(m_commandLine, m_executablePath);
    m_working = false;
    if (end)
        endProgram(*end);
}

void Form1::endProgram(int exitCode) {
    m_ending = true;
    m_ctx.record.close();
    close();
    emit programEnded(exitCode);
}

void Form1::Command1_Click() {
    endProgram(0);
}

void Form1::Command2_Click() {
    printStatusLog(m_ctx, m_printer);
}

void Form1::Command3_Click() {
    saveStatusLog(m_ctx);
}

void Form1::closeEvent(QCloseEvent *event) {
    // The keyboard's close command during an installation update asks first; the
    // program's own closing never does.
    if (!m_ending && m_ctx.state.booInstallUpdate) {
        if (m_ctx.askUser(res(1070), kv::vbYesNo) != kv::vbYes) {
            event->ignore();
            return;
        }
        m_halted = true;
        event->accept();
        if (!m_working)
            endProgram(1);
        return;
    }
    event->accept();
    Timer1->stop();
    if (!m_ending && !m_working)
        emit programEnded(0);
    if (!m_ending && m_working)
        m_halted = true;
}

void Form1::setPhase(const QString &text) {
    Label1->setText(text);
}
void Form1::setCardsMerged(const QString &text) {
    CardsMerged->setText(text);
}
void Form1::setChassisMerged(const QString &text) {
    ChassisMerged->setText(text);
}
void Form1::setBusy(bool busy) {
    if (!busy)
        m_busy.reset();
    else if (!m_busy)
        m_busy.emplace();
}
void Form1::setButtonsEnabled(bool enabled) {
    Command1->setEnabled(enabled);
    Command2->setEnabled(enabled);
    Command3->setEnabled(enabled);
}
void Form1::setPictureSource(const QString &mergeFile) {
    Data1->setToolTip(controls::PlainTextToolTip(mergeFile));
}
void Form1::showPicture(const QByteArray &bytes) {
    // No one watches an unattended run: its pictures go into the device database undrawn.
    if (!m_ctx.unattended())
        Pic->showPicture(bytes);
}

void Form1::pumpEvents() {
    // Events run at most once a frame: a status line then costs the same however long
    // the log is, while the window still repaints and answers the keyboard.
    if (!m_pumpClock.isValid() || m_pumpClock.elapsed() >= kPumpIntervalMs) {
        QCoreApplication::processEvents();
        m_pumpClock.start();
    }
    // The window was closed during the work (the close question answered Yes): the
    // work stops where it stands.
    if (m_halted)
        throw ProgramEnd{1};
}

} // namespace kvmerge
