// PaletteFuzz.cpp - fuzz target: a device palette file loaded into a palette without a
// window (a version-3 palette, or a version-2 one converted), its items walked, cleared.
// SQL text in place of a file image runs on a copy of a sample palette.
#include "design/model/ItemActual.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/SamplePalettes.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>

using namespace kvdesign;

namespace {

// Built once and shared by all inputs. The members are built in the order they are declared, and
// that order matters: pictures takes framework, model takes shell, dialogs, pictures and states,
// and context refers to model and framework.
struct Palettes {
    Palettes() : pictures(framework), model(shell, dialogs, pictures, states), context{model, framework, {}} {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::resetSettings();
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        kv::settings().strPaletteDirectory = QDir::temp().filePath(QStringLiteral("palettes"));
        QDir().mkpath(kv::settings().strPaletteDirectory);
        catalogue.install(model);
        sample = QDir::temp().filePath(QStringLiteral("sample.kdp"));
        // The scripted answers are already installed here, because the constructor body runs after
        // all the members are built.
        writeSamplePalette(context, kvtest::sampleDeviceDatabase(), samplePalettes().first().categories,
                           sample);
    }
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    cPropertyName catalogue;
    PaletteContext context;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider answering{&answers};
    QString sample;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    // Built on the first call, after prepare, and never deleted, so no teardown runs at exit.
    static Palettes *palettes = new Palettes;
    const QString file =
        kvfuzz::writeDatabaseInput(data, size, QStringLiteral("input.kdp"), palettes->sample);
    if (file.isEmpty())
        return 0;
    // Declared before the palette so that it is destroyed after it; the palette holds a pointer to
    // it.
    HiddenPaletteSurface surface;
    cDevicePalette palette(palettes->context);
    palette.setPaletteForm(&surface);
    // The context keeps a bare pointer to this local palette, so it has to be removed again before
    // the function returns.
    palettes->context.colDevicePalettes.append(&palette);
    try {
        // Items count from 1. Reading a member through objActual reaches the loaded item's data,
        // not just the list.
        if (palette.LoadPalette(file))
            for (int k = 1; k <= palette.ScreenObjects.Count(); ++k)
                palette.ScreenObjects.Item(k)->objActual()->Member(QStringLiteral("DeviceCategory"));
        // Also runs when LoadPalette returned False; a VbError skips it. Such an error is an
        // ordinary refusal of bad input, while other exceptions escape and count as a finding.
        palette.clear_DesignSheet();
    } catch (const vb::VbError &) {
    }
    palettes->context.colDevicePalettes.removeAll(&palette);
    // The recorded calls would otherwise pile up from one input to the next.
    palettes->shell.calls.clear();
    return 0;
}
