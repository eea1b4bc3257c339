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
    {"imgDragCursor", 1, ":/kvdesign/pictures/imgDragCursor1.svg", QSize(32, 32)},
    {"imgNotes", 0, ":/kvdesign/pictures/imgNotes0.svg", QSize(16, 16)},
};

// imgCollection 0 to 5 and imgIcon 0 to 11: every one 48 x 32 pixels, its file named by
// its image and index.
constexpr struct {
    const char *name;
    int count;
} kPictureRows[] = {{"imgCollection", 6}, {"imgIcon", 12}};
constexpr QSize kRowPictureSize(48, 32);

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
    for (const auto &row : kPictureRows) {
        if (index < 0 || index >= row.count ||
            name.compare(QLatin1String(row.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = QLatin1String(row.name) + QString::number(index);
        auto it = drawn.find(key);
        if (it == drawn.end()) {
            const QByteArray resource =
                (QStringLiteral(":/kvdesign/pictures/") + key + QStringLiteral(".svg")).toLatin1();
            it = drawn.insert(key, draw({row.name, index, resource.constData(), kRowPictureSize}));
        }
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
