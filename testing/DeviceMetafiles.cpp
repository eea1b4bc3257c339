// DeviceMetafiles.cpp - device pictures as Windows metafiles, written record by record.
#include "testing/DeviceMetafiles.h"

#include "testing/MetafileWriter.h"

namespace kvtest {

namespace {

// A colour of its own for each picture and part, none too pale on a white ground.
quint32 colourOf(int n, int part) {
    const auto channel = [&](int salt) { return quint32(30 + (n * salt + part * 71) % 190); };
    return channel(37) << 16 | channel(59) << 8 | channel(83);
}

QByteArray deviceMetafile(int n, LabelPlace labelPlace) {
    const int width = 48 + (n * 7) % 53;
    const int height = 48 + (n * 11) % 53;
    MetafileWriter wmf(width, height);
    const int outline = wmf.pen(colourOf(n, 1), 1 + n % 2);
    wmf.select(outline);
    wmf.select(wmf.brush(colourOf(n, 2)));
    const QRect body(2, 2, width - 4, height * 2 / 3);
    if (n % 3 == 0)
        wmf.rectangle(body);
    else
        wmf.polygon({body.topLeft() + QPoint(body.width() / 6, 0), body.topRight(), body.bottomRight(),
                     body.bottomLeft(), body.topLeft() + QPoint(0, body.height() / 4)});
    // The face: lamps or ports in a row, as many as the picture is wide.
    const int brush = wmf.brush(colourOf(n, 3));
    wmf.select(brush);
    const int lamps = 2 + n % 5;
    const int step = body.width() / (lamps + 1);
    for (int i = 1; i <= lamps; ++i) {
        const QRect lamp(body.left() + i * step - 3, body.top() + body.height() / 3, 6, 6);
        if ((n + i) % 2)
            wmf.ellipse(lamp);
        else
            wmf.rectangle(lamp);
    }
    // A foot under the case, on the right: the label takes the left.
    wmf.select(wmf.brush(colourOf(n, 5)));
    wmf.rectangle(QRect(width * 2 / 3 - 4, body.bottom() + 1, width / 4, height - body.bottom() - 4));
    wmf.select(wmf.font("Arial", 10 + n % 4));
    wmf.textColour(colourOf(n, 4));
    const QByteArray label = "D-" + QByteArray::number(n);
    QPoint at(4, body.bottom() + 2);
    if (labelPlace == LabelPlace::BottomRight) {
        wmf.textAlign(2 | 8); // TA_RIGHT | TA_BOTTOM
        at = QPoint(width * 2 / 3 - 6, height - 1);
    }
    if (n % 2)
        wmf.textOut(at, label);
    else
        wmf.extTextOut(at, label);
    return wmf.bytes();
}

} // namespace

QList<QByteArray> deviceMetafiles(int count, LabelPlace labels) {
    QList<QByteArray> metafiles;
    for (int n = 1; n <= count; ++n)
        metafiles.append(deviceMetafile(n, labels));
    return metafiles;
}

} // namespace kvtest
