// main.cpp - kv_source_reader, the process in which the Access and Excel libraries read a
// file for the import sources, so that a crash or a runaway read on a damaged file ends
// this process and never the program that asked.
//
//   kv_source_reader access list FILE          the tables of an Access file
//   kv_source_reader access rows FILE INDEX    one table and its records
//   kv_source_reader excel all FILE            every worksheet and its records
//   kv_source_reader excel freexl FILE         the same with FreeXL's own dates, slower: what
//                                              the tests hold the dates read here against
//
// Frames (ReaderProtocol.h) go to standard output; what the libraries print goes to
// standard error or nowhere.
#include "platform/common/Sanitizers.h"
#include "platform/dao/sources/reader/ReaderOutput.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dao::reader;

namespace {

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

// Bounds on this run, scaled by the file: CPU time for a read that loops, memory for a
// length in the file that asks for more than the file could hold.
void limitResources(const char *path) {
    struct stat st {};
    const rlim_t size = stat(path, &st) == 0 ? static_cast<rlim_t>(st.st_size) : 0;
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_CPU, 20 + size / (2 << 20));
    // AddressSanitizer holds terabytes of address space from the start, so that under it
    // any bound on the address space fails every allocation.
    if (!KV_ADDRESS_SANITIZER)
        limit(RLIMIT_AS, (rlim_t(2) << 30) + 16 * size);
}

int usage() {
    static const char text[] =
        "usage: kv_source_reader access list|rows FILE [INDEX] | excel all|freexl FILE\n";
    (void)!write(2, text, sizeof text - 1);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4)
        return usage();
    const bool access = std::strcmp(argv[1], "access") == 0, excel = std::strcmp(argv[1], "excel") == 0;
    const bool list = std::strcmp(argv[2], "list") == 0, rows = std::strcmp(argv[2], "rows") == 0;
    const bool all = std::strcmp(argv[2], "all") == 0, freexl = std::strcmp(argv[2], "freexl") == 0;
    if (!(access && (list || (rows && argc >= 5))) && !(excel && (all || freexl)))
        return usage();
    const char *path = argv[3];
    limitResources(path);

    // The frames get their own copy of standard output; the libraries' own prints to
    // standard output go nowhere.
    const int frames = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    if (frames < 0 || devNull < 0 || dup2(devNull, 1) < 0)
        return ExitFailure;
    ReaderOutput out(frames);

    char *end = nullptr;
    const long index = rows ? std::strtol(argv[4], &end, 10) : 0;
    if (rows && (end == argv[4] || *end))
        return usage();
    if (excel)
        return readExcel(path, all, out);
    return list ? listAccess(path, out) : readAccessTable(path, index, out);
}
