// TryFinish.cpp - the wizard's window brought to screen 4 on a small text source with
// device types set, then Finish Import pressed, to look at in a real X window (tools'
// try-window) with or without a running kvdesign. The script types the text file's name
// into the file dialog.
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "import/DeviceTypes.h"
#include "import/Import.h"
#include "import/SourceTypes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdio>

using namespace kvimport;

namespace {

void click(Import &form, const char *name) {
    if (auto *button = form.findChild<QAbstractButton *>(QString::fromLatin1(name)))
        button->click();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Import);
    kv::setApplicationTitle(QStringLiteral("Import"));
    QApplication::setQuitOnLastWindowClosed(false); // kvimport ends where its window unloads
    Import form;
    form.setProgramEnd([] { QCoreApplication::quit(); });
    form.show();
    QTimer::singleShot(1500, &form, [&form] {
        ImportWizard &wizard = form.wizard();
        wizard.NextButton_Click();
        wizard.List2_Click(srcText);
        form.showState();
        // The file dialog that opens now is answered by the try-window script.
        wizard.NextButton_Click();
        for (int n = 1; n <= 3; ++n) { // X, Y and the Serial Number
            wizard.List2_Click(n - 1);
            wizard.list2_MouseDown(1);
            wizard.Grid1_DragOver(20 * n + 10, [](int row) { return 20 * row; });
            wizard.Grid1_DragDrop();
        }
        wizard.NextButton_Click();
        for (int row = 1; row < wizard.deviceGrid().grid().rows(); ++row)
            if (!wizard.deviceTypes().ReadDeviceDefinition(row, row))
                std::fprintf(stderr, "no device type %d in the device database\n", row);
        wizard.view.NextButton.enabled = true;
        form.showState();
        std::fprintf(stderr, "screen %d, Finish Import in 4 s\n", wizard.currentScreen);
        QTimer::singleShot(4000, &form, [&form] { click(form, "NextButton"); }); // Finish Import
    });
    return QApplication::exec();
}
