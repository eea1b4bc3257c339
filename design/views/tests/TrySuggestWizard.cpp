// TrySuggestWizard.cpp - the Device Suggestion Wizard over the sample device database,
// to look at in a real X window (tools' try-window): Return presses Next, Alt+B Back,
// and Esc Cancel or Stop.
#include "design/model/fakes/RecordingStates.h"
#include "design/views/frmSuggestWizard.h"
#include "testing/RunDir.h"

#include <QApplication>

using namespace kvdesign;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::RunDir run;
    fakes::RecordingStates states;
    SuggestWizardServices services;
    services.deviceDatabase = kvtest::sampleDeviceDatabase();
    services.states = &states;
    auto *wizard = new frmSuggestWizard(std::move(services));
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(wizard, &QObject::destroyed, &app, &QApplication::quit);
    wizard->show();
    return app.exec();
}
