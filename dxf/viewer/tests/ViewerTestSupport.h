// ViewerTestSupport.h - what the viewer's tests share: a window stand-in that records
// what the commands ask of it, the renderer tests' recording feedback with the
// pointer, and small DXF files written into the test's folder.
#pragma once

#include "dxf/render/RenderTarget.h"
#include "dxf/render/tests/RenderTestSupport.h"
#include "dxf/viewer/ViewerUi.h"

#include <QFile>
#include <functional>

namespace kvdxf::test {

class RecordingProgress : public LoadProgress {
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

    QString fileToChoose;
    std::optional<QColor> colorToChoose;
    QList<QStringList> dialogs;
    QString caption;
    bool zoomButtons = false, magPlus = false, magnifier = false;
    QList<QRect> rubberBands;
    RecordingProgress loadProgress;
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

// DXF text: group code and value lines.
class DxfText {
public:
    DxfText &pair(int code, const QString &value) {
        m_text += QStringLiteral("%1\n%2\n").arg(code, 3).arg(value);
        return *this;
    }
    DxfText &pair(int code, double value) { return pair(code, QString::number(value, 'g', 9)); }
    DxfText &layerTable(const QString &name, int color) {
        pair(0, "SECTION").pair(2, "TABLES").pair(0, "TABLE").pair(2, "LAYER").pair(70, 1.0);
        pair(0, "LAYER").pair(2, name).pair(70, 0.0).pair(62, color).pair(6, "CONTINUOUS");
        return pair(0, "ENDTAB").pair(0, "ENDSEC");
    }
    DxfText &entities() { return pair(0, "SECTION").pair(2, "ENTITIES"); }
    DxfText &line(double x1, double y1, double x2, double y2, const QString &layer = "0") {
        return pair(0, "LINE").pair(8, layer).pair(10, x1).pair(20, y1).pair(11, x2).pair(21, y2);
    }
    DxfText &end() { return pair(0, "ENDSEC").pair(0, "EOF"); }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

inline QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// A red square of 100 units on a layer table, with its diagonal.
inline QByteArray squareDrawing() {
    return DxfText()
        .layerTable("0", 1)
        .entities()
        .line(0, 0, 100, 0)
        .line(100, 0, 100, 100)
        .line(100, 100, 0, 100)
        .line(0, 100, 0, 0)
        .line(0, 0, 100, 100)
        .end()
        .bytes();
}

} // namespace kvdxf::test
