// TransferFuzz.cpp - fuzz target: data dropped on a drawing form by another program. The
// input's parts, split at lines "--part--", are the network transfer record (the
// "KVXfNet" format), the plain text beside it, a file list and a picture.
#include "design/canvas/OleDragData.h"
#include "design/canvas/xferNet.h"
#include "platform/vb/VbError.h"
#include "testing/fuzz/FuzzInput.h"

#include <QMimeData>

using namespace kvdesign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    const QList<QByteArray> parts = kvfuzz::bytesOf(data, size).split('\n');
    QByteArray record, text, files, picture;
    QByteArray *into[] = {&record, &text, &files, &picture};
    int part = 0;
    for (const QByteArray &line : parts) {
        if (line == "--part--" && part < 3) {
            ++part;
            continue;
        }
        if (!into[part]->isEmpty())
            into[part]->append('\n');
        into[part]->append(line);
    }
    QMimeData mime;
    mime.setData(xferNet::mimeType(), record);
    if (!text.isEmpty())
        mime.setText(QString::fromUtf8(text));
    if (!files.isEmpty())
        mime.setData(QStringLiteral("text/uri-list"), files);
    if (!picture.isEmpty())
        mime.setData(QStringLiteral("image/bmp"), picture);
    const OleDragData drop(mime, nullptr);
    drop.hasNetwork();
    if (drop.hasText())
        drop.text();
    drop.hasDrawing();
    try {
        if (drop.hasBitmap())
            drop.picture(); // 481 for one that cannot be shown
    } catch (const vb::VbError &) {
    }
    xferNet network;
    try {
        network.AssignFromDataObject(mime);
    } catch (const vb::VbError &) {
    }
    return 0;
}
