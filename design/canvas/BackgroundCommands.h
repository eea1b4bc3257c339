// BackgroundCommands.h - the background command of a drawing form: a picture, a DXF
// drawing or a mapped floor plan chosen as the sheet's background, a loaded one
// reloaded, or the background removed.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace kvdesign {

class CanvasContext;
class frmChild;

class BackgroundCommands : public QObject {
public:
    BackgroundCommands(frmChild &form, CanvasContext &canvas);
    static BackgroundCommands *of(const frmChild &form);

    // 0 Specify Map on CD, 1 Specify Groundview, 2 Reload Background (these choose a
    // file), 3 Remove Background; any other index only ends the command.
    void miScreenBackgroundChoice_Click(int Index);

    // The DXF import server's bitmap of a drawing (GetDXFBitmap unless a test gives its
    // own).
    std::function<QString(const QString &)> dxfBitmap;

private:
    void chooseAndLoad(int Index);
    // replacePlan: a reload, whose loaded floor plan goes once the new file is in place.
    void loadFile(const QString &fileName, bool replacePlan);
    void loadDrawing(const QString &fileName, bool replacePlan);
    void loadFloorPlan(const QString &fileName, bool replacePlan);
    // A picture or drawing is the background now.
    void pictureLoaded(bool replacePlan);
    void removeBackground();

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
