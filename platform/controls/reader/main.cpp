// main.cpp - kv_metafile_reader, the process in which libwmf draws a Windows metafile as
// SVG, so that a crash or a runaway drawing on a damaged file ends this process and never
// the program that asked.
//
//   kv_metafile_reader svg     the metafile's bytes on standard input, its drawing as SVG
//                              on standard output (at 96 pixels an inch)
//
// Exit status 0: standard output holds the whole drawing. Otherwise the drawing is
// refused; the reason is the last line on standard error, to follow "…cannot be shown: ".
#include "platform/common/Sanitizers.h"
#include "platform/controls/MetafileReader.h"
#include "platform/controls/reader/WmfToSvg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace controls::metafile;

namespace {

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

// Bounds on this run: processor time for a drawing that loops, memory for a record
// that asks for more than the file could hold.
void limitResources() {
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_CPU, 10);
    // AddressSanitizer holds terabytes of address space from the start, so that under it
    // any bound on the address space fails every allocation.
    if (!KV_ADDRESS_SANITIZER)
        limit(RLIMIT_AS, rlim_t(2) << 30);
}

int refuse(const char *reason) {
    std::fprintf(stderr, "%s\n", reason);
    return kExitRefused;
}

bool readInput(std::string &bytes) {
    char block[65536];
    for (;;) {
        const ssize_t n = read(0, block, sizeof block);
        if (n == 0)
            return true;
        if (n < 0 || bytes.size() + size_t(n) > kInputLimit)
            return false;
        bytes.append(block, size_t(n));
    }
}

bool writeAll(const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(1, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 || std::strcmp(argv[1], "svg") != 0) {
        static const char text[] = "usage: kv_metafile_reader svg < METAFILE > SVG\n";
        (void)!write(2, text, sizeof text - 1);
        return 2;
    }
    limitResources();
    std::string bytes;
    if (!readInput(bytes))
        return refuse("it is too large, or cannot be read");
    std::string svg;
    if (const char *reason = WmfToSvg(bytes, svg))
        return refuse(reason);
    return writeAll(svg.data(), svg.size()) ? 0 : refuse("the drawing cannot be handed over");
}
