// TryLargeImport.cpp - a large text source (the file named on the command line) taken
// through the wizard's window to Finish Import in a real X window (tools' try-window),
// with a running kvdesign: identifier, serial number and location mapped, every row
// marked as Ctrl+A marks them and one device type dropped on all, each long step timed on
// standard error.
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "import/Import.h"
#include "import/SourceTypes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>

using namespace kvimport;

namespace {

QElapsedTimer g_step;

void lap(const char *what) {
    std::fprintf(stderr, "%s: %.1f s\n", what, double(g_step.elapsed()) / 1000.0);
    g_step.start();
}

// The file dialog the wizard opens next is answered with the file, once it shows.
void answerFileDialog(const QString &path) {
    QTimer::singleShot(300, [path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return answerFileDialog(path);
        // selectFile leaves alone a file name field that has the focus.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

void mapField(ImportWizard &wizard, int field, int propertyRow) {
    wizard.List2_Click(field);
    wizard.list2_MouseDown(1);
    wizard.Grid1_DragOver(20 * propertyRow + 10, [](int row) { return 20 * row; });
    wizard.Grid1_DragDrop();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.csv\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    kv::StartProgram(kv::ProgramId::Import);
    kv::setApplicationTitle(QStringLiteral("Import"));
    QApplication::setQuitOnLastWindowClosed(false); // kvimport ends where its window unloads
    Import form;
    QElapsedTimer finish;
    form.setProgramEnd([&finish] {
        std::fprintf(stderr, "Finish Import to the end: %.1f s\n", double(finish.elapsed()) / 1000.0);
        QCoreApplication::quit();
    });
    form.show();
    form.resize(1100, 760); // a window larger than designed: the grids take the room
    QTimer::singleShot(1500, &form, [&form, &finish, source] {
        ImportWizard &wizard = form.wizard();
        wizard.NextButton_Click();
        wizard.List2_Click(srcText);
        form.showState();
        answerFileDialog(source);
        g_step.start();
        wizard.NextButton_Click(); // the dialog, the copy and the analysis
        lap("source chosen and analysed");
        mapField(wizard, 0, 4); // Device Identifier
        mapField(wizard, 1, 3); // Serial Number
        mapField(wizard, 2, 5); // Location
        form.showState();
        g_step.start();
        wizard.NextButton_Click();
        lap("records read into the device grid");
        std::fprintf(stderr, "screen %d, %d rows\n", wizard.currentScreen,
                     wizard.deviceGrid().grid().rows() - 1);
        wizard.Grid2_MarkAll();
        form.showState();
        g_step.start();
        wizard.Grid2_DragDrop(1); // the sample device database's first device type
        lap("device type dropped on every row");
        form.showState();
        QTimer::singleShot(2000, &form, [&form, &finish] {
            finish.start();
            if (auto *next = form.findChild<QAbstractButton *>(QStringLiteral("NextButton")))
                next->click(); // Finish Import
        });
    });
    return QApplication::exec();
}
