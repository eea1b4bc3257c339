// TryStartWindows.cpp - the start-up splash and the Scale Options dialog to look at in a
// real X window (tools' try-window): the splash stays until a key or click closes it,
// then the Scale Options dialog opens over a sheet scaled "250 feet", and after it the
// Options dialog.
#include "design/shell/ScaleOptions.h"
#include "design/shell/frmPreferences.h"
#include "design/shell/frmSplash.h"
#include "design/shell/modKVDesign.h"
#include "foundation/ProgramStart.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"

#include <QApplication>
#include <QTimer>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Design);
    SetApplicationTitle();
    kv::LoadAllSettings();
    StartupSplash splash;
    splash.ShowStartupSplash();
    splash.Ident(kv::GetResString(5) + QStringLiteral(" ") +
                 kv::GetResString(4, {kv::settings().strLastRevision}));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (splash.isShown())
            return;
        poll.stop();
        ScaleOptions dialog(QStringLiteral("250 feet"), 15);
        dialog.exec();
        frmPreferences::Shell shell;
        shell.designs = [] { return QList<cDesignSheet *>{}; };
        frmPreferences preferences(std::move(shell));
        preferences.exec();
        app.quit();
    });
    poll.start(100);
    return app.exec();
}
