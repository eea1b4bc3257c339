// frmExtraResources.cpp - the shared pictures, drawn from the program's resources once.
#include "design/model/frmExtraResources.h"

#include "platform/vb/VbError.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace kvdesign {

namespace {

// Every picture is drawn from the file named by its image and index: imgCollection 0 to 5
// and imgIcon 0 to 11 at 48 x 32 pixels, the drag pointers imgDragCursor 0 to 4 at 32 x
// 32, the sheet-notes mark imgNotes 0 and the locked-cell mark imgLocked 0 at 16 x 16,
// and the floor-plan frame marks
// DFBitmap 0 to 3 (XDF, MDF, IDF, JACK) at 9 x 9.
constexpr struct {
    const char *name;
    int count;
    QSize size; // pixels
} kPictureRows[] = {{"imgCollection", 6, QSize(48, 32)},
                    {"imgIcon", 12, QSize(48, 32)},
                    {"imgDragCursor", 5, QSize(32, 32)},
                    {"imgNotes", 1, QSize(16, 16)},
                    {"imgLocked", 1, QSize(16, 16)},
                    {"DFBitmap", 4, QSize(9, 9)}};

QImage draw(const QString &resource, QSize size) {
    QSvgRenderer renderer{resource};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

QImage frmExtraResources::picture(const QString &name, int index) {
    static QHash<QString, QImage> drawn;
    for (const auto &row : kPictureRows) {
        if (index < 0 || index >= row.count ||
            name.compare(QLatin1String(row.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = QLatin1String(row.name) + QString::number(index);
        auto it = drawn.find(key);
        if (it == drawn.end())
            it = drawn.insert(
                key, draw(QStringLiteral(":/kvdesign/pictures/") + key + QStringLiteral(".svg"), row.size));
        return *it;
    }
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

QImage frmExtraResources::imgCollection(int index) {
    return picture(QStringLiteral("imgCollection"), index);
}

QImage frmExtraResources::imgIcon(int index) {
    return picture(QStringLiteral("imgIcon"), index);
}

QImage frmExtraResources::imgDragCursor(int index) {
    return picture(QStringLiteral("imgDragCursor"), index);
}

} // namespace kvdesign
