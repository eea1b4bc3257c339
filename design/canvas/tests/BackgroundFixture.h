// BackgroundFixture.h - an open design with its canvas, pictures written by the test and
// a file dialog that answers the file the test names.
#pragma once

#include "design/canvas/tests/GestureFixture.h"
#include "design/sheet/SheetExtents.h"
#include "platform/controls/PictureBox.h"

#include <QImage>
#include <QPainter>

namespace kvcanvastest {

// The file dialog: the next file chosen (nothing: cancelled), and what it was asked.
class ChosenFile : public SaveAsDialog {
public:
    std::optional<QString> chooseFile(const SaveAsRequest &request, QWidget *) override {
        asked.append(request);
        return next;
    }
    std::optional<QString> next;
    QList<SaveAsRequest> asked;
};

class BackgroundTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        sheets.saveAsDialog = &files;
        kv::settings().showGrid = false;
        kv::settings().gridSize = 8;
    }

    // A picture of w x h pixels in one colour with a black pixel in its top-left corner,
    // written as fileName in the format the name says (or the format given).
    QString picture(const QString &fileName, int w, int h, QColor colour = QColor(40, 120, 200),
                    const char *format = nullptr) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        const QString path = run.path(fileName);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // An item whose right edge lies at right twips on the sheet (zoom 1).
    cScreenObject *itemReaching(double right) {
        cScreenObject *item = device(1500, 1000);
        const double now = modPrint::GetSheetExtents(*top, true, true).Width;
        item->Center(float(1500 + right - now), 1000);
        EXPECT_DOUBLE_EQ(modPrint::GetSheetExtents(*top, true, true).Width, right);
        return item;
    }

    // The drawing area as the view shows it, one pixel to a pixel of the screen.
    QImage shownArea() const {
        const QRectF area = form->picWorkarea->sceneBoundingRect();
        QImage image(int(area.width() / 15), int(area.height() / 15), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        form->picWorkarea->scene()->render(&painter, QRectF(0, 0, image.width(), image.height()), area);
        return image;
    }

    ChosenFile files;
};

} // namespace kvcanvastest
