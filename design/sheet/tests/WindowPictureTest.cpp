// A picture of a sheet window as the user sees it: three devices from the sample
// database on the white drawing area, two of them selected inside the yellow selection
// rectangle, on the grey ground with the drop shadow. Set KV_SCREENSHOT_DIR to keep it.
#include "SheetFixture.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QDir>
#include <QImage>

namespace kvsheettest {

namespace {

// The pixel of the form's picture where a point of the drawing area (twips) shows.
QPoint pixelOf(frmChild &form, double x, double y) {
    controls::TwipsView *view = form.vsViewPort1->view();
    const QPointF scene = form.picWorkarea->mapToScene(QPointF(x, y));
    return view->viewport()->mapTo(&form, view->mapFromScene(scene));
}

bool hasColour(const QImage &picture, const QRect &box, const std::function<bool(QColor)> &wanted) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (picture.rect().contains(x, y) && wanted(picture.pixelColor(x, y)))
                return true;
    return false;
}

} // namespace

TEST_F(SheetTest, AGrabShowsThreeDevicesAndASelection) {
    auto design = newDesign();
    auto top = design->TopSheet();
    frmChild &form = *top->DesignForm();
    form.formWindow()->resize(900, 640);
    vb::Integer size = 1;
    form.SetSize(size);
    cScreenObject *devices[] = {addDevice(*top, "CRV-H812", 2000, 2500),
                                addDevice(*top, "CRV-R200", 5000, 2500),
                                addDevice(*top, "CRV-S1600", 8000, 5000)};
    for (cScreenObject *d : devices)
        ASSERT_NE(d, nullptr);
    top->intAddToSelectedItems(devices[0], true);
    top->intAddToSelectedItems(devices[1], false);
    settle();
    const QImage picture = form.grab().toImage();
    if (const QByteArray dir = qgetenv("KV_SCREENSHOT_DIR"); !dir.isEmpty())
        picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("sheet-window.png")));

    const auto notWhite = [](QColor c) { return c.lightness() < 200; };
    for (cScreenObject *d : devices) {
        SCOPED_TRACE(d->ID.toStdString());
        const QRect box(pixelOf(form, d->Left(), d->Top()),
                        pixelOf(form, d->Left() + d->Width(), d->Top() + d->Height()));
        EXPECT_TRUE(hasColour(picture, box.adjusted(2, 2, -2, -2), notWhite));
    }
    // The selection rectangle tints the white between the two selected devices yellow.
    const QPoint between = pixelOf(form, (devices[0]->Left() + devices[0]->Width() + devices[1]->Left()) / 2,
                                   devices[0]->Top() + 30);
    const QColor tint = picture.pixelColor(between);
    EXPECT_GT(tint.red(), 200);
    EXPECT_GT(tint.green(), 200);
    EXPECT_LT(tint.blue(), 245);
    // Outside it the drawing area stays white; beside it lies the grey ground.
    EXPECT_EQ(picture.pixelColor(pixelOf(form, 200, 6500)), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(128, 128, 128));
}

} // namespace kvsheettest
