// cClipboard.h - the program's internal clipboard: copies of sheet items that can be
// pasted into any window of any open design, any number of times. Each clip item keeps
// what it needs at copy time (its kind, labels, picture, text and the primary member of
// a combined device), and the framework objects are copied into a private framework
// sheet, so a paste works after the source was deleted or its design closed.
#pragma once

#include "platform/pictures/ShownPicture.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

namespace kvf {
class KVFramework;
class FrameworkDesignSheet;
class FrameworkRecord;
} // namespace kvf

namespace kvdesign {

class cScreenObject;

// One copied item.
struct cClipItem {
    vb::Long intType = 0;                            // the source item's kind
    QString SerialString;                            // its label list
    pictures::ShownPicture ItemPicture;              // devices, combined devices and free pictures
    std::shared_ptr<kvf::FrameworkRecord> KFWDevice; // the copy in the clipboard's sheet
    int primaryMember = 0; // combined device: index of its primary device among its members
    // Offset from the selection rectangle's left and top, and size at zoom 1.
    vb::Single sngX = 0, sngY = 0, sngWidth = 0, sngHeight = 0;
    // Free text.
    QString textCaption;
    vb::Integer textAlignment = 0, textBackStyle = 0;
    vb::Long textBackColor = 0, textForeColor = 0;
    vb::Single textWidth = 0, textHeight = 0;
    QString fontName;
    vb::Single fontSize = 0;
    bool fontBold = false, fontItalic = false;

    // SaveText: the text fields and font of the free text item.
    void SaveText(cScreenObject &item);
    // RestoreText: writes them to a new free text.
    void RestoreText(cScreenObject &item) const;
};

class cClipboard {
public:
    explicit cClipboard(kvf::KVFramework &framework);
    ~cClipboard();
    cClipboard(const cClipboard &) = delete;
    cClipboard &operator=(const cClipboard &) = delete;

    // The selection rectangle's size when the last item was copied; 0 after clearing.
    vb::Single sngClipboardExtentsX = 0, sngClipboardExtentsY = 0;
    bool booInitialized = false;

    const QList<cClipItem> &ClipboardContents() const { return m_items; }
    vb::Integer Count() const { return vb::Integer(m_items.size()); }

    // Clears first when asked, then adds sobDevice (nullptr adds none): a collection or
    // offpage connector beeps and is left out. Returns the number of clip items.
    vb::Integer ClipScreenObject(cScreenObject *sobDevice, bool booClearFirst);

private:
    void clear();
    // The private sheet, made on first use.
    kvf::FrameworkDesignSheet &sheet();

    kvf::KVFramework &m_framework;
    std::shared_ptr<kvf::FrameworkDesignSheet> m_sheet;
    QList<cClipItem> m_items;
};

} // namespace kvdesign
