// main.cpp - the DXF import server KVDXF: a DXF viewer when the user starts it, the
// server of the class DXF when the bus starts it for a caller.
#include "dxf/server/modKVDXFImport.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVDXF"));
    return kvdxf::modKVDXFImport::Main(app.arguments().mid(1));
}
