// Form1.h - the merge utility's one window: the phase, the two counters, the status log
// and the Quit, Print and Save buttons. It starts the work 500 ms after it has loaded and
// shows what the work reports; the work itself lives in MergeUtility.
#pragma once

#include "foundation/LoggedPictureOpen.h"
#include "foundation/ScreenPointer.h"
#include "merge/LogCommands.h"
#include "merge/MergeContext.h"
#include "merge/MergePictureBox.h"
#include "merge/MergeUtility.h"

#include <QElapsedTimer>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kvmerge {

class Form1 : public QWidget, public MergeView {
    Q_OBJECT
public:
    // The command line is read whole; the executable's path decides the silent mode.
    Form1(Prompts &prompts, QString commandLine, QString executablePath, QWidget *parent = nullptr);

    MergeContext &context() { return m_ctx; }
    // Where Print sends the log (the system's default printer unless a test sets another).
    void setPrinterFactory(PrinterFactory factory) { m_printer = std::move(factory); }

    // MergeView
    void setPhase(const QString &text) override;
    void setCardsMerged(const QString &text) override;
    void setChassisMerged(const QString &text) override;
    void setBusy(bool busy) override;
    void setButtonsEnabled(bool enabled) override;
    void setPictureSource(const QString &mergeFile) override;
    void showPicture(const QByteArray &bytes) override; // drawn when Pic next paints, if watched
    void pumpEvents() override;

signals:
    // The program ends with this exit code ("End", or the close question answered Yes).
    void programEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void endProgram(int exitCode);

    MergeContext m_ctx;
    MergeUtility m_utility;
    QString m_commandLine, m_executablePath;
    PrinterFactory m_printer = defaultPrinter;
    bool m_ending = false;  // the program closes the window itself: no question
    bool m_halted = false;  // the user halted the work from the close question
    bool m_working = false; // DoMerge is running
    QElapsedTimer m_pumpClock;
    std::optional<kv::WaitPointer> m_busy; // the hourglass while the work runs
    // The pictures Pic draws wait at most one picture's time together.
    kv::LoggedPictureOpen m_pictures{QStringLiteral("The merge window")};

    QLabel *Label1, *CardsMerged, *ChassisMerged, *Data1, *TempImage;
    MergePictureBox *Pic;
    QPlainTextEdit *StatusText;
    QPushButton *Command1, *Command2, *Command3;
    QTimer *Timer1;
};

} // namespace kvmerge
