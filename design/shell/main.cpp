// main.cpp - kvdesign, the design application.
#include "design/shell/modKVDesign.h"
#include "platform/win/HeapPages.h"

int main(int argc, char **argv) {
    // A large design is opened much faster on large pages.
    win::restartWithLargeHeapPages(argv);
    return kvdesign::Main(argc, argv);
}
