// main.cpp - the DXF import server, started by the user as a viewer of DXF drawings.
#include "dxf/viewer/frmImport.h"
#include "foundation/Fonts.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Identity.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::setProgram(kv::ProgramId::Dxf);
    const QString title = kv::LoadResText(kvdxf::txtApplicationTitle, QStringLiteral("Kavolent DXF Import"));
    kv::setApplicationTitle(title);
    kvcomm::KVSetApplicationName(title);
    kvcomm::KVSetAppIdentifier(0);
    kv::InstallFontSubstitutes();
    // The folders of the open dialog and of the help file, the user name and the
    // organisation; the viewer uses no other setting.
    kv::ini_RestoreSettings();

    kvdxf::frmImport viewer;
    viewer.show();
    return app.exec();
}
