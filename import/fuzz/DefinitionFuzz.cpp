// DefinitionFuzz.cpp - fuzz target: an import definition file chosen on the wizard's first
// screen and applied, its source opened and its fields mapped. "%DATA%" in the input
// stands for a folder holding a text file of devices (devices.csv), which the seeds name.
#include "import/ImportWizard.h"
#include "import/tests/ImportFixture.h"
#include "platform/vb/VbError.h"
#include "testing/TestFiles.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>
#include <QFileInfo>

using namespace kvimport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    static test::Installation *installation = new test::Installation;
    static const QString devices = [] {
        const QString path = installation->data(QStringLiteral("sources/devices.csv"));
        kvtest::writeFile(path, test::csvLines({"HUB-A,100,200", "HUB-B,300,\"4,5\"", "RTR-1,,"}));
        return path;
    }();
    QByteArray input = kvfuzz::bytesOf(data, size);
    input.replace("%DATA%", QFileInfo(devices).absolutePath().toUtf8());
    const QString file = kvfuzz::writeInput(reinterpret_cast<const uint8_t *>(input.constData()),
                                            size_t(input.size()), QStringLiteral("devices.kdi"));
    test::FakeUi ui;
    ImportWizard wizard(ui);
    try {
        wizard.Form_Load();
        wizard.OptionButton_Click(1);
        wizard.Combo1_Change(file);
        wizard.NextButton_Click();
    } catch (const vb::VbError &) {
    }
    wizard.Form_Unload();
    return 0;
}
