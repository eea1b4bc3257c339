// main.cpp - kvdesign, the design application.
#include "design/shell/modKVDesign.h"

int main(int argc, char **argv) {
    return kvdesign::Main(argc, argv);
}
