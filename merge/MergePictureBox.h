// MergePictureBox.h - the merge window's picture box (Pic). A merge hands it every new
// picture it carries, many between two repaints of the window; the box keeps only the
// last one's bytes and draws it when it next paints, so that a merge draws only the
// pictures a person can see, and none while no window shows them.
#pragma once

#include <QByteArray>
#include <QLabel>
#include <functional>
#include <optional>

namespace kvmerge {

// Reads outside input: picture bytes of a merge file. The picture fitted in proportion
// inside box; a raster picture is decoded at that size, a metafile drawn by the
// program's picture reader and then fitted. A null image when the bytes cannot be shown.
QImage pictureFittedIn(const QByteArray &bytes, const QSize &box);

class MergePictureBox : public QLabel {
public:
    using Drawing = std::function<QImage(const QByteArray &, const QSize &)>;

    explicit MergePictureBox(QWidget *parent = nullptr);

    // The picture the box shows from its next paint on.
    void showPicture(const QByteArray &bytes);
    // How the box turns bytes into its picture: pictureFittedIn, or a test's counter.
    void setDrawing(Drawing drawing) { m_drawing = std::move(drawing); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Drawing m_drawing = pictureFittedIn;
    std::optional<QByteArray> m_waiting; // the last picture handed over, not drawn yet
};

} // namespace kvmerge
