// ExtendedMedia.cpp - common parents, offpage connectors and typed lengths.
#include "design/sheet/ExtendedMedia.h"

#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QIcon>
#include <cmath>

namespace kvdesign::ExtendedMedia {

namespace {

cSheetWindow *windowOf(const cScreenObject &item) {
    return dynamic_cast<cSheetWindow *>(item.Parent());
}

// Gives the connector's labels from a label string, with font size changes allowed.
void serializeLabels(cScreenObject &item, const QString &labels) {
    ModelContext &model = item.context();
    if (!model.labels)
        return;
    item.FontSizeChangeEnabled = true;
    model.labels->SerializeLabels(item, labels);
    item.FontSizeChangeEnabled = false;
}

// Binds a stored offpage record: its picture by its DisplayIcon, its labels, its place.
void bindStoredRecord(cScreenObject &item, cOffpage &offpage, cSheetWindow &from) {
    cDesignSheet *design = from.DesignSheet();
    vb::ResumeNext(
        [&] { item.setItemPicture(design->StoredPicture(int(offpage.DisplayIcon()), DefaultItemPixels())); });
    vb::ResumeNext([&] {
        const QString labels = item.RestoreSerialString();
        if (!labels.isEmpty())
            serializeLabels(item, labels);
    });
    vb::ResumeNext([&] {
        item.setZoomFactor(from.sngZoomFactor());
        item.Move({item.RestoreLeft(), item.RestoreTop()});
    });
}

// The picture of a new connector: that of the item that shows the window it leads to, or
// the drawing form's icon.
void giveNewPicture(cScreenObject &item, cSheetWindow &from, cSheetWindow &to) {
    cDesignSheet *design = from.DesignSheet();
    if (const cScreenObject *shown = to.AssociatedScreenObject; shown && shown->ItemPicture()) {
        item.setItemPicture(shown->ItemPicture());
        return;
    }
    const QWidget *form = from.DesignForm();
    const QImage icon = form ? form->windowIcon().pixmap(32, 32).toImage() : QImage();
    item.setItemPicture(design->AddPicture(icon, {}));
}

// Down the left edge in columns of 48 pixels and rows of 64: the (n + 1)th connector's
// centre in twips at zoom 1, starting a new column when the sheet's height is used up.
QPointF offpagePlace(int n, vb::Single sheetHeight) {
    const int tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    const double rowHeight = 64.0 * ty;
    int column = 1;
    if (sheetHeight > 100) {
        const vb::Long rows = vb::IntDiv(sheetHeight, rowHeight);
        // A sheet lower than one row keeps every connector in the first column.
        while (rows > 0 && rowHeight * (n + 1) > sheetHeight) {
            n -= rows;
            ++column;
        }
    }
    return QPointF(tx * (48.0 * column - 16), rowHeight * (n + 1));
}

} // namespace

cSheetWindow *shtCommonParent(cScreenObject &item1, cScreenObject &item2) {
    cSheetWindow *w1 = windowOf(item1);
    cSheetWindow *w2 = windowOf(item2);
    if (!w1 || !w2 || w1->DesignSheet() != w2->DesignSheet()) {
        kv::LogTrace(QStringLiteral("Called shtCommonParent for two objects in different design sheets."));
        return nullptr;
    }
    if (w1 == w2)
        return w1;
    cSheetWindow *common = nullptr;
    for (cSheetWindow *a = w1; a && !common; a = a->ParentWindow())
        for (cSheetWindow *b = w2; b; b = b->ParentWindow())
            if (a == b) {
                common = a;
                break;
            }
    if (!common) {
        kv::LogMessage(
            QStringLiteral("Called shtCommonParent for two objects -- cannot determine their parentage."));
        return nullptr;
    }
    if (w1 != common)
        FindOrCreateOffpage(*w1, *w2);
    if (w2 != common)
        FindOrCreateOffpage(*w2, *w1);
    return common;
}

cScreenObject *FindOrCreateOffpage(cSheetWindow &from, cSheetWindow &to) {
    int n = 0;
    for (const std::shared_ptr<cScreenObject> &item : from.ScreenObjects) {
        if (item->intType() != sotOffpage)
            continue;
        const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
        if (offpage && offpage->AssociatedSheet == &to)
            return item.get();
        ++n;
    }
    const std::shared_ptr<cScreenObject> item = from.NewScreenDevice(nullptr, sotOffpage);
    auto &offpage = static_cast<cOffpage &>(*item->objActual());
    if (const kvf::ForeignObjectPtr stored = from.find_oldOffpage(from, to)) {
        offpage.setKFWDevice(stored);
        offpage.AssociatedSheet = &to;
        bindStoredRecord(*item, offpage, from);
    } else {
        offpage.setKFWDevice(from.find_kfwOffpage(from, to));
        offpage.AssociatedSheet = &to;
        // A connector without its picture or labels is still shown.
        vb::ResumeNext([&] { giveNewPicture(*item, from, to); });
        if (kv::settings().offpageConnectorSize == 0)
            kv::settings().offpageConnectorSize = 100;
        vb::ResumeNext([&] { serializeLabels(*item, kv::GetOffpageLabelString()); });
        vb::ResumeNext([&] { item->ResetAspectRatio(); });
        const QPointF centre = offpagePlace(n, from.SheetHeight());
        item->Center(vb::Single(centre.x()), vb::Single(centre.y()));
        item->setZoomFactor(from.sngZoomFactor());
    }
    item->setVisible(true);
    return item.get();
}

vb::Integer ScaleUnitsFromText(const QString &text) {
    static constexpr struct {
        int textNumber;
        vb::Integer units;
    } kUnits[] = {{3008, 2}, {3004, 0}, {3006, 1}, {3010, 3}};
    for (const auto &u : kUnits)
        if (text.contains(kv::GetResString(u.textNumber), Qt::CaseInsensitive))
            return u.units;
    return 0;
}

double ParseLength(const QString &text) {
    const float length = kv::JValue(text); // 0, logged, beyond a Single
    if (!(length >= 0) || !std::isfinite(length)) {
        kv::LogMessage(QStringLiteral("\"%1\" holds no length").arg(text));
        return 0;
    }
    return length;
}

} // namespace kvdesign::ExtendedMedia
