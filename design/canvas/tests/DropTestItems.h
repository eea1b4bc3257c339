// DropTestItems.h - items the drop tests place on their sheets: a free picture as its own
// part of the program makes one, and a collection item with its own window.
#pragma once

#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "platform/framework/SheetRecords.h"

namespace kvcanvastest {

using namespace kvdesign;

// A free picture: an image of the form it is made on.
class FakeFreePicture : public ItemActual {
public:
    explicit FakeFreePicture(controls::Image *image) : m_image(image) {}
    sotType kind() const override { return sotPicture; }
    QString className() const override { return QStringLiteral("FakeFreePicture"); }
    controls::Control *Control() const override { return m_image; }
    void Save() override {}
    void setBooInitComplete(bool) override {}
    void setZoomFactor(vb::Single) override {}

private:
    controls::Image *m_image;
};

// A collection item on the parent sheet with its own window, as the sheets nest them.
inline std::shared_ptr<cSheetWindow> addCollection(cDesignSheet &design, cSheetWindow &parent, float x,
                                                   float y) {
    std::shared_ptr<cSheetWindow> window = design.NewWindow(1);
    window->setParentWindow(&parent);
    parent.CollectionWindows.Add(window, window->ID());
    std::shared_ptr<cScreenObject> item = parent.NewScreenDevice(nullptr, sotCollection);
    static_cast<cSurrogateColl *>(item->objActual())->setKFWDevice(window->KFWDevice);
    window->KFWDevice->setExtraData(item->ID);
    window->KFWDevice->setAssociatedForm(window->DesignForm());
    window->AssociatedScreenObject = item.get();
    item->setItemPicture(design.AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
    item->Move({x, y, 480.0, 320.0});
    item->setVisible(true);
    return window;
}

} // namespace kvcanvastest
