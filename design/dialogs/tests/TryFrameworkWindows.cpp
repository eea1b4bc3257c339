// TryFrameworkWindows.cpp - opens one of the framework's windows over a small design
// built from the sample device database, for looking at it in a real X window:
//   kv_try_framework_windows device|media|type|workorder|bom [--bare]
// It prints what the window answered and ends when the window closes.
#include "design/dialogs/FrameworkWindows.h"
#include "foundation/Program.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QTextStream>

// The windows are not created here: main registers them with the framework, then calls the log,
// device or media object, which brings up its own window. With no argument the choice is device.
// The media and type choices share the last branch, and so does any unknown word, which ends in
// ChangeMediaType.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("device"));
    kv::setApplicationTitle(QStringLiteral("Kavolent Draftwell"));
    // Set before the first sheet and device are made, because CreateFromPartNumber needs a
    // database to find its part numbers in.
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    kvf::SheetPtr sheet = kvf::KVFramework::instance().NewSheet();
    kvf::DevicePtr chassis =
        args.contains(QStringLiteral("--bare"))
            ? sheet->DeviceSet().Create()
            : sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-C5000"));
    kvf::DevicePtr pc =
        sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("KST"), QStringLiteral("KST-PW166"));
    chassis->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Core switch"));
    pc->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Desk 12"));
    kvdesign::registerFrameworkWindows();

    QTextStream out(stdout);
    kvf::KFWLog &log = sheet->WorkorderLog();
    if (which == QLatin1String("workorder") || which == QLatin1String("bom")) {
        chassis->AssetDynamic().setValue(QStringLiteral("Price"), 4995.0);
        // Entries go to the workorder started last, so the three below belong to WO-2026-14.
        // WO-2026-15 stays empty, which lets the view be seen both with a filled list and without
        // entries.
        log.StartWorkorder(QStringLiteral("WO-2026-14"), QStringLiteral("Kim Ito"),
                           QStringLiteral("Second floor"));
        log.Connect(chassis.get(), pc.get(), nullptr, QStringLiteral("patch panel B"));
        log.LocationChanged(pc.get(), QStringLiteral("moved to room 214"));
        log.DeleteDevice(pc.get(), QString());
        log.StartWorkorder(QStringLiteral("WO-2026-15"), QStringLiteral("Lee"), QString());
        log.StartWorkorder(QString(), QString(), QString()); // none active: the view opens on the first
    }
    if (which == QLatin1String("workorder")) {
        log.ViewWorkorder(0, QString());
    } else if (which == QLatin1String("bom")) {
        log.ViewBillOfMaterials();
    } else if (which == QLatin1String("device")) {
        out << "ObjectEdit: " << chassis->ObjectEdit(QStringLiteral("hello")) << "\n";
    } else {
        // Joins the chassis's last port to the first PC port with the same physical protocol. The
        // loop stops as soon as b is set; if no port matches, b stays null and port 0 of the PC is
        // used instead.
        kvf::PortPtr a = chassis->AnyPort(chassis->GetAllPortCount() - 1), b;
        for (int i = 0; i < pc->GetAllPortCount() && !b; ++i)
            if (pc->AnyPort(i)->PhysicalProtocol() == a->PhysicalProtocol())
                b = pc->AnyPort(i);
        kvf::MediaPtr media = sheet->MediaSet().Connect(a, b ? b : pc->AnyPort(0), 2, 2);
        media->setCaption(QStringLiteral("Desk drop"));
        if (which == QLatin1String("media"))
            out << "EditMedia: " << media->EditMedia() << "\n";
        else
            out << "ChangeMediaType: " << media->ChangeMediaType() << "\n";
    }
    out.flush();
    // The windows are taken out of the framework before the sheet they showed is closed.
    kvdesign::unregisterFrameworkWindows();
    sheet->CloseSheet(false);
    return 0;
}
