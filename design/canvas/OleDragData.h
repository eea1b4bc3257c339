// OleDragData.h - what data dragged from another window or program holds, as the drops
// of a drawing form ask for it: the program's own item drags, a network transfer record,
// files, text and pictures. Everything but the item drags comes from outside the
// program: file lists are read as local paths only, and pictures are decoded by their
// content under the pictures' allocation limit.
#pragma once

#include <QImage>
#include <QStringList>

class QMimeData;

namespace kvdesign {

class OleDragData {
public:
    // ownItemDrag: the data of the item drag this program has in progress, nullptr for
    // none; item drags, and images taken as they are, are recognised only on those very
    // data: any other data are another program's, and their image is read as bytes.
    OleDragData(const QMimeData &data, const QMimeData *ownItemDrag);

    // The formats the drops ask for: one selected item or several of a sheet window of
    // this program ("KVXMD Single Device", "KVXMD Multi Device", which carry nothing), a
    // network ("KVXfNet"), local files (a URI list), text, a drawing (SVG, which this
    // program offers in place of the metafiles), a bitmap or a metafile (image data).
    bool hasSingleItem() const { return m_singleItem; }
    bool hasSeveralItems() const { return m_severalItems; }
    bool hasNetwork() const;
    bool hasFiles() const { return !m_files.isEmpty(); }
    const QStringList &files() const { return m_files; }
    bool hasText() const;
    QString text() const;
    bool hasDrawing() const;
    bool hasBitmap() const;

    // The dropped drawing or bitmap; error 481 (Invalid picture) for content that cannot
    // be decoded or would pass the allocation limit.
    QImage picture() const;

    // Whether a file's name ends in one of the endings taken for pictures (.bmp, .ico,
    // .wmf, .gif, .jpg, .emf), without regard to case. The file is still decoded by its
    // content: an enhanced metafile, which cannot be, is refused at the drop.
    static bool isPictureFileName(const QString &path);

    const QMimeData &data() const { return m_data; }

private:
    const QMimeData &m_data;
    bool m_madeHere; // the data are ownItemDrag's
    bool m_singleItem = false;
    bool m_severalItems = false;
    QStringList m_files;
};

} // namespace kvdesign
