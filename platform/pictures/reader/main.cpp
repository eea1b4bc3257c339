// main.cpp - kv_metafile_reader, the process in which pictures that need drawing are drawn:
// libwmf draws a Windows metafile as SVG, and Qt Svg draws SVG into pixels, so that a
// crash, a runaway drawing or a drawing that names other files on a hostile picture ends
// or holds this process and never the program that asked.
//
//   kv_metafile_reader svg          the metafile's bytes on standard input, its drawing as
//                                   SVG on standard output (at 96 pixels an inch); exit
//                                   status 0 when standard output holds the whole drawing,
//                                   else the reason is the last line on standard error
//   kv_metafile_reader serve [MS]   draws picture after picture (DrawingProtocol.h), or tells
//                                   the size it would draw one at, each a frame on standard
//                                   input (ServingHelper.h), its answer a frame on standard
//                                   output; ends when its input closes or after MS
//                                   milliseconds without a request (5000)
#include "platform/common/Sanitizers.h"
#include "platform/pictures/DrawingProtocol.h"
#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/PictureDrawing.h"
#include "platform/pictures/reader/WmfToSvg.h"

#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace pictures::metafile;

namespace {

// Processor time each picture may take, on top of what the process used before it.
constexpr rlim_t kSecondsAPicture = 10;
// A request holds the picture and a few numbers.
constexpr size_t kRequestLimit = kInputLimit + 64;

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

// Bounds on the whole process: no core file, and memory for a record that asks for more
// than the file could hold.
void limitMemory() {
    limit(RLIMIT_CORE, 0);
    // AddressSanitizer holds terabytes of address space from the start, so that under it
    // any bound on the address space fails every allocation.
    if (!KV_ADDRESS_SANITIZER)
        limit(RLIMIT_AS, rlim_t(2) << 30);
}

// Processor time for one picture that loops: the soft bound ends the process by SIGXCPU.
void limitProcessorTime(rlim_t seconds) {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const rlim_t spent = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1;
    rlimit bound{};
    getrlimit(RLIMIT_CPU, &bound);
    bound.rlim_cur = std::min(spent + seconds, bound.rlim_max);
    setrlimit(RLIMIT_CPU, &bound);
}

bool readInput(std::string &bytes) {
    char block[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, block, sizeof block);
        if (n == 0)
            return true;
        if (n < 0 || bytes.size() + size_t(n) > kInputLimit)
            return false;
        bytes.append(block, size_t(n));
    }
}

bool readAll(void *data, size_t size) {
    auto *at = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = read(STDIN_FILENO, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int refuse(const char *reason) {
    std::fprintf(stderr, "%s\n", reason);
    return kExitRefused;
}

// kv_metafile_reader svg
int writeSvg() {
    limit(RLIMIT_CPU, kSecondsAPicture);
    limitMemory();
    std::string bytes;
    if (!readInput(bytes))
        return refuse("it is too large, or cannot be read");
    std::string svg;
    if (const std::optional<WmfRefusal> refusal = WmfToSvg(bytes, svg))
        return refuse(refusal->detail);
    return writeAll(svg.data(), svg.size()) ? 0 : refuse("the drawing cannot be handed over");
}

// One request's answer: the pixels or their size, or why not.
QByteArray answer(const QByteArray &frame) {
    pictures::drawing::Request request;
    QByteArray bytes;
    if (!pictures::drawing::decodeRequest(frame, request, bytes))
        return pictures::drawing::encodeRefusal(
            {pictures::RefusalReason::DrawingFailed, QStringLiteral("the request cannot be read")});
    pictures::drawing::Refusal refusal;
    if (request.asked == pictures::drawing::Asked::Size) {
        const std::optional<QSize> size = pictures::reader::DrawingSize(request, std::move(bytes), refusal);
        return size ? pictures::drawing::encodeSize(*size) : pictures::drawing::encodeRefusal(refusal);
    }
    const QImage picture = pictures::reader::DrawPicture(request, std::move(bytes), refusal);
    return picture.isNull() ? pictures::drawing::encodeRefusal(refusal)
                            : pictures::drawing::encodePicture(picture);
}

// kv_metafile_reader serve
int serve(char *program, int idleMilliseconds) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // should the program die without closing its end
    if (chdir("/") != 0)              // a drawing's relative names lead nowhere of the program's
        return kExitRefused;
    limitMemory();
    // Texts need fonts, which need an application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    int argc = 1;
    char *argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    for (;;) {
        pollfd request{STDIN_FILENO, POLLIN, 0};
        if (poll(&request, 1, idleMilliseconds) == 0)
            return 0;
        char length[4];
        if (!readAll(length, sizeof length))
            return 0; // the program let go
        const size_t size = qFromLittleEndian<quint32>(length);
        if (size > kRequestLimit)
            return kExitRefused;
        QByteArray frame(qsizetype(size), Qt::Uninitialized);
        if (!readAll(frame.data(), size))
            return 0;
        limitProcessorTime(kSecondsAPicture);
        const QByteArray reply = answer(frame);
        qToLittleEndian(quint32(reply.size()), length);
        if (!writeAll(length, sizeof length) || !writeAll(reply.constData(), size_t(reply.size())))
            return 0;
    }
}

int usage() {
    static const char text[] = "usage: kv_metafile_reader svg < METAFILE > SVG | serve [IDLE_MS]\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "svg") == 0)
        return writeSvg();
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "serve") == 0) {
        char *end = nullptr;
        const long idle = argc == 3 ? std::strtol(argv[2], &end, 10) : 5000;
        if ((argc == 3 && (end == argv[2] || *end)) || idle <= 0 || idle > 3600000)
            return usage();
        return serve(argv[0], int(idle));
    }
    return usage();
}
