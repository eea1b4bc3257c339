// ReaderFixtures.h - what the tests of pictures hold the reader process to: the time it
// may take on a picture, which reader process takes each picture, and the locale it runs
// under, and the fonts it sees; and the memory the pictures of one open may keep.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/PictureReader.h"
#include "testing/EnvScope.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <atomic>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kvtest {

// The time the reader may take on each picture, for the scope.
class DrawingTime {
public:
    explicit DrawingTime(qint64 milliseconds) : m_before(pictures::PictureReader::instance().milliseconds()) {
        pictures::PictureReader::instance().setMilliseconds(milliseconds);
    }
    ~DrawingTime() { pictures::PictureReader::instance().setMilliseconds(m_before); }
    DrawingTime(const DrawingTime &) = delete;
    DrawingTime &operator=(const DrawingTime &) = delete;

private:
    qint64 m_before;
};

// The time the open of a window waits for its pictures in all, for the scope.
class OpenAnswerTime {
public:
    explicit OpenAnswerTime(qint64 milliseconds) : m_before(pictures::OpenAnswerMilliseconds()) {
        pictures::setOpenAnswerMilliseconds(milliseconds);
    }
    ~OpenAnswerTime() { pictures::setOpenAnswerMilliseconds(m_before); }
    OpenAnswerTime(const OpenAnswerTime &) = delete;
    OpenAnswerTime &operator=(const OpenAnswerTime &) = delete;

private:
    qint64 m_before;
};

// Pictures drawn later (PictureFill.h) held for the scope, each at a gate the test opens
// before it is drawn as ever; counted.
class HeldLaterPictures {
public:
    HeldLaterPictures() {
        pictures::PictureFill::setDecoder([this](const QByteArray &bytes, const QSize &box,
                                                 pictures::PictureFit fit, QSize &natural,
                                                 const QString &what) {
            ++started;
            gate.acquire();
            const auto counted = qScopeGuard([this] { ++finished; });
            return pictures::PictureFittedFor(bytes, box, fit, natural, what);
        });
    }
    ~HeldLaterPictures() {
        gate.release(1 << 20); // none is left waiting
        pictures::PictureFill::waitForAll();
        pictures::PictureFill::setDecoder({});
    }
    HeldLaterPictures(const HeldLaterPictures &) = delete;
    HeldLaterPictures &operator=(const HeldLaterPictures &) = delete;

    QSemaphore gate;
    std::atomic<int> started{0}, finished{0};
};

// The most the pixels of one open's pictures may take, for the scope.
class OpenPixelBound {
public:
    explicit OpenPixelBound(qint64 bytes) : m_before(pictures::OpenPixelBytes()) {
        pictures::setOpenPixelBytes(bytes);
    }
    ~OpenPixelBound() { pictures::setOpenPixelBytes(m_before); }
    OpenPixelBound(const OpenPixelBound &) = delete;
    OpenPixelBound &operator=(const OpenPixelBound &) = delete;

private:
    qint64 m_before;
};

// The reader process that takes each picture in the scope (its process id, as the fault
// point is told it, on whichever thread), and a signal it is sent there: 0 for none. The
// refusals that signal caused (SIGXCPU's are kept as the drawing's own) end with the scope,
// so that the sound pictures it stopped draw again in the tests after it.
class ReaderWatch {
public:
    explicit ReaderWatch(int signal = 0)
        : m_signal(signal),
          m_faults([this, signal](win::faults::Point point, const QString &program, qint64 processId) {
              if (point != win::faults::Point::HelperStarted || !program.endsWith("kv_metafile_reader"))
                  return 0;
              std::lock_guard lock(m_mutex);
              processIds.append(processId);
              return signal;
          }) {}
    ~ReaderWatch() {
        if (m_signal)
            pictures::PictureReader::instance().waits().forget();
    }
    ReaderWatch(const ReaderWatch &) = delete;
    ReaderWatch &operator=(const ReaderWatch &) = delete;

    QList<qint64> processIds; // read once the pictures are drawn

private:
    const int m_signal;
    std::mutex m_mutex;
    FaultScope m_faults;
};

// For the scope, the reader runs with environment variables of its own: a fresh reader
// starts under them once they are set, and under the environment before once the scope ends.
class ReaderEnvironment {
public:
    ReaderEnvironment() = default;
    ~ReaderEnvironment() {
        while (!m_variables.empty()) // the last set first, so that each restores its own
            m_variables.pop_back();
        restartReader();
    }
    ReaderEnvironment(const ReaderEnvironment &) = delete;
    ReaderEnvironment &operator=(const ReaderEnvironment &) = delete;

protected:
    // Sets the variables, then ends the reader: the next picture starts one under them.
    void set(std::initializer_list<std::pair<const char *, QByteArray>> variables) {
        for (const auto &[name, value] : variables)
            m_variables.push_back(std::make_unique<EnvScope>(name, value));
        restartReader();
    }

private:
    static void restartReader() {
        pictures::PictureReader::instance().setIdleMilliseconds(pictures::kIdleReaderMilliseconds);
    }
    std::vector<std::unique_ptr<EnvScope>> m_variables;
};

// For the scope, the reader runs under a locale whose numbers have a decimal comma: the
// numbers of German, the rest of it the C locale's, which localedef builds from the
// system's locale sources (the locales package) into the run's folder. A fresh reader
// starts under it, and under the locale before once the scope ends.
class CommaLocaleReader : public ReaderEnvironment {
public:
    explicit CommaLocaleReader(const RunDir &run) : m_folder(run.path(QStringLiteral("locales"))) {
        const QString source = run.path(QStringLiteral("locales/comma.def"));
        writeFile(source, "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n");
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        // -c: it warns of the categories left out, which stay the C locale's.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
                         QStringLiteral("ANSI_X3.4-1968"), m_folder + u'/' + QLatin1String(kName)});
        localedef.waitForFinished(60000);
        m_said = localedef.errorString() + u'\n' + QString::fromLocal8Bit(localedef.readAll());
        set({{"LOCPATH", QFile::encodeName(m_folder)}, {"LC_ALL", kName}});
    }

    // What localedef said as it built the locale.
    QString said() const { return m_said; }
    // Whether the locale was built, with a comma before the decimals.
    bool writesDecimalComma() const {
        const locale_t comma = newlocale(LC_NUMERIC_MASK, kName, locale_t(nullptr));
        if (!comma)
            return false;
        const bool written = QByteArray(nl_langinfo_l(RADIXCHAR, comma)) == ",";
        freelocale(comma);
        return written;
    }

private:
    static constexpr char kName[] = "de_DE";

    QString m_folder, m_said;
};

// For the scope, the reader sees only the fonts of the folders given (a fontconfig file of
// its own in the run's folder, with the system's font rules); a fresh reader starts under
// it, and under the fonts before once the scope ends.
class FontsReader : public ReaderEnvironment {
public:
    FontsReader(const RunDir &run, const QStringList &folders) {
        QByteArray conf =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/conf.d</include><reset-dirs/>";
        for (const QString &folder : folders)
            conf += "<dir>" + QFile::encodeName(folder) + "</dir>";
        conf += "<cachedir>" + QFile::encodeName(run.path(QStringLiteral("fontcache"))) +
                "</cachedir></fontconfig>\n";
        const QString file = run.path(QStringLiteral("fonts.conf"));
        writeFile(file, conf);
        set({{"FONTCONFIG_FILE", QFile::encodeName(file)}});
    }
};

} // namespace kvtest
