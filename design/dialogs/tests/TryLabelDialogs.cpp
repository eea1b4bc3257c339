// TryLabelDialogs.cpp - opens one of the label dialogs over a small design, to look at it
// in a real X window (tools' try-window), not a test:
//   kv_try_label_dialogs layout|active|contents|line|collection|offpage|media|options|text
// The label panels open on the item's first label; the program ends when the dialog closes.
#include "design/dialogs/LabelDialogs.h"
#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/dialogs/frmLayout.h"
#include "design/dialogs/frmMediaLayout.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/tests/TrySheetRig.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

using namespace kvdesign;

// The sheet gets two devices, then one branch opens its dialog and blocks until it closes. The
// choices active, contents and line have no dialog of their own: they queue steps first, then fall
// to the last branch, which opens the plain layout dialog in which those steps run. An unknown
// word opens that dialog too, with no steps queued.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString which = app.arguments().value(1, QStringLiteral("layout"));
    kv::setApplicationTitle(QStringLiteral("Kavolent Draftwell"));
    tryout::SheetRig rig(QSize(700, 500));
    // Set before the devices are added, so that it is in force when they are created. It holds
    // three label entries, each with its font and style in brackets and closed by a tilde.
    kv::settings().defaultDeviceLabel =
        QStringLiteral("2:<0>[Arial; S=9 BOLD CENTER D=2 B=16777215 F=0]~"
                       "4:IP <5>%N<3>[Arial; S=8 BORDER OPAQUE LEFT D=2 "
                       "B=13434879 F=128]~"
                       "6:<54>[Arial; S=8 ITALIC CENTER D=2 B=16777215 F=8388608]~");
    const std::shared_ptr<cDesignSheet> design = rig.newDesign();
    const std::shared_ptr<cSheetWindow> top = design->TopSheet();
    cScreenObject *a = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 2500, 2500);
    // Only the media choice uses this second device, but it is made for all of them, so the
    // program ends with code 1 for any choice if it cannot be added.
    cScreenObject *b = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 6500, 2500);
    if (!a || !b)
        return 1;

    LabelDialogs dialogs(rig.catalogue, rig.sheets);
    // The steps must be queued before the dialog call, which does not return until the dialog
    // closes. The single-shot timer fires 400 ms into the dialog's own event loop, and because the
    // form is its context object, a step is dropped if the form is destroyed first.
    frmLayout &layout = dialogs.layoutForm();
    // The panels open once the dialog is up, as the user would reach them.
    const auto later = [&](std::function<void()> step) { QTimer::singleShot(400, &layout, std::move(step)); };
    if (which == QLatin1String("active"))
        later([&] { layout.body()->ActiveLabel(layout.body()->preview.labels().value(1)); });
    // The line choice is the contents choice plus one more step: the label is made active, the
    // contents panel is opened from it, and only then is the line panel opened from there.
    if (which == QLatin1String("contents") || which == QLatin1String("line"))
        later([&] {
            LabelLayoutBody &body = *layout.body();
            body.ActiveLabel(body.preview.labels().value(1));
            body.Command1_Click(2);
            if (which == QLatin1String("line")) {
                // A row is made current first, so that the click on the next line has an entry to
                // work on.
                body.lstSelected->setCurrentRow(0);
                body.cmdAdvanced_Click(0);
            }
        });
    if (which == QLatin1String("media")) {
        // The palette is sized, then filled with defaults, before the segment is drawn with the
        // same model.
        rig.model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        rig.model.MediaPalette.ResetDefaults();
        cMediaSegment *segment =
            fakes::drawMedia(rig.model, *top, *a, *b, fakes::joinDevices(*design, *a, *b, true), QString());
        dialogs.MediaLayout(*segment);
    } else if (which == QLatin1String("options")) {
        // This form is built and run directly, without going through LabelDialogs.
        frmDefaultLayoutOptions options(1);
        options.exec();
    } else if (which == QLatin1String("text")) {
        // The shared pointer keeps the new label alive until the text dialog has closed. The
        // caption is set only if the item really holds a cLabel.
        std::shared_ptr<cScreenObject> note = top->NewLabel();
        if (auto *text = dynamic_cast<cLabel *>(note->objActual()))
            text->setCaption(QStringLiteral("Second floor closet"));
        dialogs.TxtEdit(*note);
    } else if (which == QLatin1String("offpage")) {
        dialogs.Layout(*top->NewScreenDevice(nullptr, sotOffpage));
    } else if (which == QLatin1String("collection")) {
        dialogs.Layout(*top->AddNewCollection(QStringLiteral("Rack 4"), 4000, 5000));
    } else {
        dialogs.Layout(*a);
    }
    return 0;
}
