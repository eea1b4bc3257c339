// CustomMenuEntries.h - the five entries of one of the three custom menus (Tools,
// Device, Help) as the Customization tab edits them: a caption and program per entry
// (and a device field for the Device menu), shown in paired lists where an entry not
// in use stands as its placeholder "1:" .. "5:", and packed when applied.
#pragma once

#include "foundation/Settings.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kvdesign {

struct CustomEntry {
    QString caption;
    QString program;
    int parameter = -1; // Device menu: the device field 0..20, -1 none
};
using CustomMenu = std::array<CustomEntry, kv::kLaunchEntryCount>;

enum class CustomMenuKind { Tools, Device, Help };

// The placeholder of entry n (1..5), or the text itself when it is not empty.
QString customEntry(const QString &text, int n);

// The entries in use, in their order, moved to the front; the rest emptied. An entry
// is in use when it has a program that is not its placeholder and a caption.
CustomMenu PackCustomMenu(const CustomMenu &entries);

CustomMenu ReadCustomMenu(CustomMenuKind kind);
void StoreCustomMenu(CustomMenuKind kind, const CustomMenu &entries);

// The working state of one menu while the tab is up.
class CustomMenuEditor {
public:
    // Entries without a program lose their caption and parameter here.
    explicit CustomMenuEditor(const CustomMenu &stored);

    // What the caption and program lists show: each entry as edited, or its placeholder
    // while it has neither a program nor a caption.
    QStringList captionItems() const;
    QStringList programItems() const;

    // A click on item `index` of the caption or the program list makes it current; the
    // clicked list's value of it becomes the item's text (so an entry not in use takes
    // its placeholder, and one in use keeps what it has, an empty caption too).
    void clickCaption(int index);
    void clickProgram(int index);
    void typeCaption(const QString &text);
    void typeProgram(const QString &text);
    // Device parameter list: 0..20 the fields, 21 "none".
    void chooseParameter(int listIndex);
    int parameterListIndex() const;

    int current() const { return m_current; }
    const CustomMenu &entries() const { return m_entries; }

    static constexpr int kNoneIndex = 21;

private:
    CustomMenu m_entries;
    int m_current = -1;
};

} // namespace kvdesign
