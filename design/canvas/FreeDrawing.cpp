// FreeDrawing.cpp - saving the shapes of every window of every open design.
#include "design/canvas/FreeDrawing.h"

#include "design/model/cShape.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "platform/vb/VbError.h"

namespace kvdesign::FreeDrawing {

void SaveAllShapes(SheetContext &sheets) {
    for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets) {
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows) {
            window->Reorder(false);
            for (const std::shared_ptr<cShape> &shape : window->ShapesCollection) {
                try {
                    shape->Save();
                } catch (const vb::VbError &e) {
                    kv::LogMessage(QStringLiteral("error saving shape %1 -- %2: %3")
                                       .arg(shape->ID)
                                       .arg(e.number())
                                       .arg(e.description()));
                }
            }
            // The stacking leaves the shapes' places unstored while the draw tool is still
            // active, and a shape saved for the first time has its record only now: the
            // places are stored here, or the order would be lost on the next open.
            window->storeShapeZOrder();
        }
    }
}

} // namespace kvdesign::FreeDrawing
