// PaletteSurface.h - the contents of a device palette's window without the window: the
// white picture the items sit on (picContents), the model image and caption label the
// items' controls are loaded from, and the grid lines of the 960-twip cells. The window
// shows it in its view port; tests drive it without a screen.
#pragma once

#include "design/palettes/PaletteWindow.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"

#include <QObject>

class QGraphicsScene;

namespace kvdesign {

class PaletteSurface : public PaletteWindow {
public:
    PaletteSurface();
    ~PaletteSurface() override;
    PaletteSurface(const PaletteSurface &) = delete;
    PaletteSurface &operator=(const PaletteSurface &) = delete;

    QGraphicsScene *scene() const { return m_scene; }

    controls::Image *NewImage() override;
    controls::Label *NewLabel(bool visible) override;
    controls::PictureBox *picContents() override { return m_contents; }
    double contentsHeight() const override;
    void setContentsHeight(double twips) override;
    void picContents_Resize() override;

    // The grid: horizontal lines at every 960 twips down to the contents' height + 960,
    // and the line between the two columns.
    int gridLineCount() const { return m_horz->Count() - 1; }
    controls::Line *linVert() const { return m_vert; }
    controls::ControlArray<controls::Image> &imgDevice() const { return *m_images; }
    controls::ControlArray<controls::Label> &lblLocked() const { return *m_labels; }

protected:
    // After the contents changed height: the view port follows (scroll height, top).
    virtual void contentsResized() {}

private:
    QObject m_owner; // parent of the control arrays
    QGraphicsScene *m_scene;
    controls::PictureBox *m_contents;
    controls::ControlArray<controls::Image> *m_images;
    controls::ControlArray<controls::Label> *m_labels;
    controls::ControlArray<controls::Line> *m_horz;
    controls::Line *m_vert;
    // The last element loaded; indexes are never used twice while the window is open.
    int m_lastImage = 0;
    int m_lastLabel = 0;
};

// A palette's contents without a window: nothing to show, no dialog to ask.
class HiddenPaletteSurface : public PaletteSurface {
public:
    void showCaption(const QString &) override {}
    std::optional<QString> ShowSave(const SaveAsRequest &) override { return std::nullopt; }
    std::optional<QString> ShowOpen(const SaveAsRequest &) override { return std::nullopt; }
};

} // namespace kvdesign
