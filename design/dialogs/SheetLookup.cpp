// SheetLookup.cpp - finding the sheet of a device or work-order log among the open ones.
#include "design/dialogs/SheetLookup.h"

#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FrameworkWindows.h"
#include "foundation/modResource.h"
#include "platform/framework/KVFramework.h"

namespace kvdesign {

// Finds which open sheet an object belongs to by walking the framework's open sheets and comparing
// addresses, and reads user field titles from the sheet found.
kvf::KVFramework &lookupFramework() {
    const FrameworkWindows *windows = registeredFrameworkWindows();
    return windows ? windows->framework() : kvf::KVFramework::instance();
}

kvf::SheetPtr sheetOfDevice(const kvf::FrameworkDevice &device) {
    // An ID can occur in several designs, so the ID only picks a candidate and the address
    // decides.
    for (const kvf::SheetPtr &sheet : lookupFramework().openSheets())
        if (sheet->DeviceSet().FindByID(device.ID()).get() == &device) // one object per row
            return sheet;
    return nullptr;
}

kvf::SheetPtr sheetOfLog(const kvf::KFWLog &log) {
    for (const kvf::SheetPtr &sheet : lookupFramework().openSheets())
        if (&sheet->WorkorderLog() == &log)
            return sheet;
    return nullptr;
}

QString userFieldTitle(const kvf::SheetPtr &sheet, int n) {
    if (sheet)
        if (const kvf::CollectionRecordPtr top = sheet->CollectionSet().FindByID(1)) {
            const QString title = top->GetProperty(QStringLiteral("UserField%1Name").arg(n));
            if (!title.isEmpty())
                return title;
        }
    // Reached without a sheet, without record 1 or with an empty title; the default texts are
    // numbered consecutively, field 1 at txtUserFieldDefault itself.
    return kv::GetResString(txtUserFieldDefault + n - 1);
}

} // namespace kvdesign
