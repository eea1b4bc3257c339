// ViewerTestSupport.h - what the viewer's tests share: a window stand-in that records
// what the commands ask of it, the renderer tests' recording feedback with the
// pointer, a progress bar whose pump runs commands, and a small drawing.
#pragma once

#include "dxf/render/RenderTarget.h"
#include "dxf/render/tests/RenderTestSupport.h"
#include "dxf/viewer/ViewerUi.h"

#include <QImage>
#include <QSet>
#include <functional>

namespace kvdxf::test {

// A progress bar whose event pump runs a test's commands.
class PumpingProgress : public LoadProgress {
public:
    void setVisible(bool) override {}
    void setValue(float) override {}
    void processEvents() override {
        if (duringLoad)
            duringLoad();
    }
    std::function<void()> duringLoad;
};

class RecordingUi : public ViewerUi {
public:
    QString chooseDxfFile(const QString &folder, const QString &title, const QString &filter) override {
        dialogs << QStringList{folder, title, filter};
        return fileToChoose;
    }
    std::optional<QColor> chooseColor(const QColor &) override { return colorToChoose; }
    void setCaption(const QString &text) override { caption = text; }
    void setZoomButtonsEnabled(bool enabled) override { zoomButtons = enabled; }
    void setMagPlusPressed(bool pressed) override { magPlus = pressed; }
    void setMagnifierPointer(bool on) override { magnifier = on; }
    void showRubberBand(const QRect &box) override { rubberBands << box; }
    LoadProgress *progress() override { return &loadProgress; }
    void refreshPicture() override { ++refreshes; }
    void showHelp(const QString &file, int context) override {
        help << QStringLiteral("%1#%2").arg(file).arg(context);
    }

    QString chooseBitmapFile(const QString &title, const QString &filter) override {
        dialogs << QStringList{QString(), title, filter};
        return bitmapToChoose;
    }
    void showReducedPicture(const QImage *image) override { reducedShown = image ? *image : QImage(); }
    void setReduceChecked(int index) override { reduceChecked = index; }
    void pictureResized() override { ++resizes; }
    void showSizeDialog() override {
        shownDialogs << QStringLiteral("size");
        if (duringDialog)
            duringDialog();
    }
    void showLayerDialog() override {
        shownDialogs << QStringLiteral("layers");
        if (duringDialog)
            duringDialog();
    }
    void showAbout() override { shownDialogs << QStringLiteral("about"); }

    QString fileToChoose;
    QString bitmapToChoose;
    QImage reducedShown;
    int reduceChecked = -1;
    int resizes = 0;
    QStringList shownDialogs;
    std::function<void()> duringDialog;
    std::optional<QColor> colorToChoose;
    QList<QStringList> dialogs;
    QString caption;
    bool zoomButtons = false, magPlus = false, magnifier = false;
    QList<QRect> rubberBands;
    PumpingProgress loadProgress;
    int refreshes = 0;
    QStringList help;
};

// The renderer tests' feedback, with the mouse pointer.
class RecordingViewerFeedback : public RecordingFeedback, public ScreenPointer {
public:
    void restorePointer() override { normal(); }
    void hourglass() override { busyPointer = true; }
    void normal() override { busyPointer = false; }
    bool busyPointer = false;
};

// The number of different colours of a picture.
inline int distinctColors(const QImage &image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colors;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            colors.insert(pixels.pixel(x, y));
    return int(colors.size());
}

// A red square of 100 units on a layer table, with its diagonal.
inline QByteArray squareDrawing() {
    return Dxf()
        .layerTable({{"0", 1}})
        .section("ENTITIES")
        .lineEntity(0, 0, 100, 0)
        .lineEntity(100, 0, 100, 100)
        .lineEntity(100, 100, 0, 100)
        .lineEntity(0, 100, 0, 0)
        .lineEntity(0, 0, 100, 100)
        .endsec()
        .eof()
        .bytes();
}

} // namespace kvdxf::test
