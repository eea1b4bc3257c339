// ImportFixture.h - what the wizard's tests share: a run-time folder with an installation,
// message boxes answered by a script, a recording window, a wizard loaded on its first
// screen, and source files of each kind written by the tests.
#pragma once

#include "foundation/AnswerProvider.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"
#include "testing/RunDir.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kvimport::test {

// The window as a test sees it: file choices given in advance (nothing = Cancel), help and
// unloading recorded, and a hook that runs whenever the logic lets window events run.
class FakeUi : public ImportUi {
public:
    std::deque<std::optional<QString>> files;
    QList<FileDialogSetup> dialogs;
    QList<QPair<QString, int>> help;
    bool unloaded = false;
    bool hidden = false;
    int hiddenTimes = 0;
    int eventRuns = 0;
    QList<QPair<qsizetype, qsizetype>> progress; // each showing: done, total; total 0 ends it
    std::function<void()> onEvents;

    void processEvents() override;
    void showProgress(qsizetype done, qsizetype total) override { progress.append({done, total}); }
    std::optional<QString> chooseFile(const FileDialogSetup &dialog) override;
    void showHelp(const QString &helpFile, int context) override { help.append({helpFile, context}); }
    void unloadWindow() override { unloaded = true; }
    void hideWindow() override { hidden = true, ++hiddenTimes; }
    void showWindow() override { hidden = false; }
};

// A run-time folder with an installation: the common library's configuration naming a
// device database, WIN.INI naming the install folder, the wizard as the running program,
// message boxes answered by `answers` and log lines kept in `log`.
class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    // A path below the test's data folder; its folders are made.
    QString data(const QString &relative) const;
    // Every message box prompt shown so far.
    QStringList prompts() const;
    // The files below the install folder.
    QStringList installFiles() const;

    // The common library's configuration names the sample device database and this build's
    // version, so that kvdesign, started by the bus in these folders, starts with it too.
    void useSampleDeviceDatabase();

    kvtest::RunDir dir;
    QString install; // ends with "/"
    kv::ScriptedAnswers answers;
    QStringList log;

private:
    kv::ScopedAnswerProvider m_provider{&answers};
};

// Row tops of a grid whose rows are all 20 pixels high, the heading row from 0.
int rowTop(int row);
inline int rowMiddle(int row) {
    return rowTop(row) + 10;
}

// A loaded wizard on screen 1.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Screen 1 to screen 2 with a new definition, and the source type chosen.
    void toScreenTwo(int type);
    // On to screen 3 with the file chosen in the dialog; the wizard's screen afterwards.
    int toScreenThree(int type, const QString &file);
    // A field of the list dragged onto a property row.
    void map(int field, int row);
    void map(const QString &field, int row);
    // The device grid's column as texts, data rows only.
    QStringList deviceColumn(int column) const;

    std::unique_ptr<Installation> installation;
    FakeUi ui;
    std::unique_ptr<ImportWizard> wizard;
};

// Source files written by the tests.
QByteArray csvLines(const QStringList &lines, const char *lineEnd = "\r\n");
// The same three devices (name, X, Y, date bought, price; the third all empty but its
// name) in a file of each source type, and the file's name.
QByteArray devicesFile(int type);
QString fileNameOf(int type);

} // namespace kvimport::test
