// CollectionCommands.h - the commands of a drawing form that make and open nested
// collections and combined devices: a new collection from the collapse dialog (taking
// the selected items), a collection or a combined device from the selection, showing a
// collection's own sheet, deleting a collection, and importing and exporting collections
// as design sheet files.
#pragma once

#include <QObject>
#include <QString>

namespace kvdesign {

class cScreenObject;
class cSheetWindow;
class frmChild;

// The collapse dialog with its caption and, when it is accepted, a new collection of the
// window made from its answers (the selection moves into it); the new collection's item
// becomes the active item and is returned (nullptr when cancelled or failed). Shared with
// the spreadsheet view.
cScreenObject *NewCollectionFromDialog(cSheetWindow &window, const QString &caption);

class CollectionCommands : public QObject {
public:
    explicit CollectionCommands(frmChild &form);

    // The commands of a form (nullptr for a form without).
    static CollectionCommands *of(const frmChild &form);

    void miFileNewCollection_Click();
    // 0: a collection of the selection; 1: a combined device of it.
    void miMarqueeCreateCollection_Click(int Index);
    void miCollectionExpand_Click();
    void miCollectionDelete_Click();
    void miFileImportSheet_Click();
    void miCollectionExportAsSheet_Click();

private:
    // The insertion point at the centre of the selection rectangle, when items are selected.
    void pointAtSelection();
    // The last pointer position, or the middle of the visible drawing area when it is 0, 0.
    void pointInView();
    void combineSelection();

    frmChild &m_form;
};

} // namespace kvdesign
