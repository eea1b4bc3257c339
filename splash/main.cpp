// kvsplash: the splash-screen server. Started by the bus it serves Splash objects;
// started by hand it registers itself for activation and ends.
#include "splash/modSplash.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvsplash"));
    return kvsplash::modSplash::Main(app.arguments().mid(1));
}
