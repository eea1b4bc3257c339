// main.cpp - kvstatic, the static field editor.
#include "staticedit/StartUp.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return kvstatic::Main();
}
