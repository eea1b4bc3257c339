// SheetFuzz.cpp - fuzz target: a design sheet opened by the design manager, every device,
// port and media walked, a property edited, a grey port added, the sheet saved under
// another name and closed, as a session with an outside file goes.
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>

namespace {

// A chassis with cards and a hub joined by a media, saved.
QString soundSheet(kvf::KVFramework &framework) {
    const QString path = QDir::temp().filePath(QStringLiteral("sound.kds"));
    kvf::SheetPtr sheet = framework.NewSheet();
    kvf::DevicePtr chassis =
        sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-C5000"));
    kvf::DevicePtr hub =
        sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
    kvf::PortPtr ends[2];
    for (int d = 0; d < 2; ++d) {
        const kvf::DevicePtr &device = d == 0 ? chassis : hub;
        for (int i = 0; i < device->GetAllPortCount() && !ends[d]; ++i)
            if (device->AnyPort(i)->PhysicalProtocol() == QLatin1String("10BASET"))
                ends[d] = device->AnyPort(i);
    }
    if (ends[0] && ends[1])
        sheet->MediaSet().Connect(ends[0], ends[1], 2, 2);
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Notes"), QStringLiteral("sound"));
    sheet->SaveSheetAs(path);
    sheet->CloseSheet(false);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare();
    static kvf::KVFramework *framework = [] {
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        return new kvf::KVFramework;
    }();
    static const QString sound = soundSheet(*framework);
    const QString path = kvfuzz::writeDatabaseInput(data, size, QStringLiteral("input.kds"), sound);
    if (path.isEmpty())
        return 0;
    kvf::SheetPtr sheet;
    try {
        sheet = framework->OpenSheetFile(path);
        for (kvf::DevicePtr d = sheet->DeviceSet().GetFirst(); d; d = sheet->DeviceSet().GetNext())
            for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
                d->AnyPort(i)->IsConnected();
        for (kvf::MediaPtr m = sheet->MediaSet().GetFirst(); m; m = sheet->MediaSet().GetNext())
            m->Caption();
        if (kvf::DevicePtr first = sheet->DeviceSet().GetFirst()) {
            first->SetProperty(QStringLiteral("Mark"), QStringLiteral("edited"));
            try {
                first->AddGreyPort(false); // as a connection to a device without a free port does
            } catch (const vb::VbError &) {
            }
        }
        sheet->SaveSheetAs(QDir::temp().filePath(QStringLiteral("saved.kds")));
    } catch (const vb::VbError &) {
    }
    if (sheet)
        sheet->CloseSheet(false);
    return 0;
}
