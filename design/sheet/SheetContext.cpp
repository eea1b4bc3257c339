// SheetContext.cpp - the shared state of the designs and the do-nothing neighbours.
#include "design/sheet/SheetContext.h"

#include "design/model/ModelContext.h"
#include "design/model/cFreePic.h"
#include "design/model/cMetaMedia.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/frmChild.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QScreen>

namespace kvdesign {

// Builds the state that designs, sheet windows and drawing forms share, and gives the neighbour
// classes their destructors. The constructor points each neighbour at a do-nothing member of the
// context, so callers need no null test before the program sets its own. It also hooks the context
// into the model: free pictures get their image from a drawing form, and a palette change reaches
// the media of the designs in DesignSheets.
Navigator::~Navigator() = default;
QuickLook::~QuickLook() = default;
SheetNotesWindow::~SheetNotesWindow() = default;
Arranger::~Arranger() = default;
UndoStore::~UndoStore() = default;
SaveQuestion::~SaveQuestion() = default;
SheetBackgrounds::~SheetBackgrounds() = default;
Ver2SheetReader::~Ver2SheetReader() = default;
SpreadsheetView::~SpreadsheetView() = default;
SpreadsheetForms::~SpreadsheetForms() = default;

namespace {
QSize primaryScreenPixels() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a size of 1024 by 768 stands in, so choosing an automatic sheet size still
    // has something to work from.
    return screen ? screen->size() : QSize(1024, 768);
}
} // namespace

// The neighbour pointers aim into this very object, which is why it cannot be copied. The
// palette's hook keeps `this`, so the context must live as long as the palette may call it. The
// highlight colour is read from the palette at each call and follows later changes.
SheetContext::SheetContext(ModelContext &model, kvf::KVFramework &framework)
    : model(model), framework(framework), navigator(&m_noNavigator), quickLook(&m_noQuickLook),
      sheetNotes(&m_noSheetNotes), undoStore(&m_noUndoStore), saveQuestion(&m_noSaveQuestion),
      saveAsDialog(&m_fileDialog), backgrounds(&m_noBackgrounds), ver2Reader(&m_noVer2Reader),
      spreadsheetForms(&m_noSpreadsheetForms),
      newArranger([](frmChild &) { return std::make_unique<Arranger>(); }),
      lngHighlightColor([&model] { return model.MediaPalette.lngHighlightColor; }),
      Beep([] { QApplication::beep(); }), screenPixels(primaryScreenPixels()) {
    // A free picture shows in an image of the drawing form that holds the work area.
    model.newFreePicture = [](cScreenObject &, controls::PictureBox &workArea) -> std::shared_ptr<ItemActual> {
        frmChild *form = frmChild::fromControl(&workArea);
        if (!form)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A free picture needs a drawing form."));
        // The image comes from the form that owns the work area, so the picture appears on the
        // sheet it was made for.
        return std::make_shared<cFreePic>(*form->NewImage(), workArea);
    };
    // A change of the media palette restyles the media of every open design.
    model.MediaPalette.setOpenMedia([this](const std::function<void(cMetaMedia &)> &visit) {
        // Reads DesignSheets at the time of the call, so designs opened later are included; media
        // of another type are passed over.
        for (const std::shared_ptr<cDesignSheet> &design : DesignSheets)
            for (const std::shared_ptr<DesignMedia> &media : design->MetaMedias)
                if (auto *meta = dynamic_cast<cMetaMedia *>(media.get()))
                    visit(*meta);
    });
}

ShellServices &SheetContext::shell() const {
    return model.shell;
}

States &SheetContext::states() const {
    return model.states;
}

} // namespace kvdesign
