// frmExtraResources.cpp - the shared pictures, drawn from the program's resources once.
#include "design/model/frmExtraResources.h"

#include "platform/vb/VbError.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace kvdesign {

namespace {

struct SharedPicture {
    const char *name;
    int index;
    const char *resource;
    QSize size; // pixels
};

const SharedPicture kPictures[] = {
    {"imgCollection", 5, ":/kvdesign/pictures/imgCollection5.svg", QSize(48, 32)},
    {"imgDragCursor", 1, ":/kvdesign/pictures/imgDragCursor1.svg", QSize(32, 32)},
    {"imgNotes", 0, ":/kvdesign/pictures/imgNotes0.svg", QSize(16, 16)},
};

QImage draw(const SharedPicture &p) {
    QSvgRenderer renderer{QString::fromLatin1(p.resource)};
    QImage image(p.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

QImage frmExtraResources::picture(const QString &name, int index) {
    static QHash<QString, QImage> drawn;
    for (const SharedPicture &p : kPictures) {
        if (p.index != index || name.compare(QLatin1String(p.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = QLatin1String(p.name) + QString::number(index);
        auto it = drawn.find(key);
        if (it == drawn.end())
            it = drawn.insert(key, draw(p));
        return *it;
    }
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

QImage frmExtraResources::imgCollection(int index) {
    return picture(QStringLiteral("imgCollection"), index);
}

QImage frmExtraResources::imgDragCursor(int index) {
    return picture(QStringLiteral("imgDragCursor"), index);
}

} // namespace kvdesign
