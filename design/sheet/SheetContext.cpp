// SheetContext.cpp - the shared state of the designs and the do-nothing neighbours.
#include "design/sheet/SheetContext.h"

#include "design/model/ModelContext.h"

#include <QApplication>
#include <QScreen>

namespace kvdesign {

Navigator::~Navigator() = default;
QuickLook::~QuickLook() = default;
SheetNotesWindow::~SheetNotesWindow() = default;
Arranger::~Arranger() = default;
UndoStore::~UndoStore() = default;
SaveQuestion::~SaveQuestion() = default;
Ver2SheetReader::~Ver2SheetReader() = default;

namespace {
QSize primaryScreenPixels() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}
} // namespace

SheetContext::SheetContext(ModelContext &model, kvf::KVFramework &framework)
    : model(model), framework(framework), navigator(&m_noNavigator), quickLook(&m_noQuickLook),
      sheetNotes(&m_noSheetNotes), undoStore(&m_noUndoStore), saveQuestion(&m_noSaveQuestion),
      ver2Reader(&m_noVer2Reader), newArranger([](frmChild &) { return std::make_unique<Arranger>(); }),
      lngHighlightColor([] { return vb::Long(0xFFFF00); }), Beep([] { QApplication::beep(); }), screenPixels(primaryScreenPixels()) {}

ShellServices &SheetContext::shell() const {
    return model.shell;
}

States &SheetContext::states() const {
    return model.states;
}

} // namespace kvdesign
