// LogCommands.cpp - record file, saved log and printed log.
#include "merge/LogCommands.h"

#include <QDir>
#include <QFont>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTextDocument>

namespace kvmerge {

// Each path sets booRecordUpdates. Silent mode is tested first, so a run that is both silent and
// an installation update makes no record file.
void openRecordFile(MergeContext &ctx) {
    RunState &s = ctx.state;
    if (s.booSilentMode) {
        s.booRecordUpdates = false;
        return;
    }
    if (s.booInstallUpdate) {
        s.strRecordFile = QDir(ctx.programFolder).filePath(QStringLiteral("update.txt"));
        s.booRecordUpdates = ctx.record.open(s.strRecordFile);
        // An installer has no one to ask; the log at least says why the list is missing.
        if (!s.booRecordUpdates)
            ctx.status(res(1100, {QDir::toNativeSeparators(s.strRecordFile)}));
        return;
    }
    // Reached only in an attended run, since both unattended modes have returned above; the
    // question is therefore really shown and not answered by default.
    if (ctx.message(res(1001), kv::vbYesNo, res(1002)) != kv::vbYes) {
        s.booRecordUpdates = false;
        return;
    }
    FileDialogSpec spec;
    spec.save = true;
    spec.title = res(1005);
    spec.filter = res(1003);
    spec.defaultSuffix = res(1004);
    spec.fileName = res(1006);
    const auto chosen = ctx.prompts.chooseFile(spec);
    if (!chosen) {
        s.booRecordUpdates = false;
        return;
    }
    s.strRecordFile = *chosen;
    s.booRecordUpdates = ctx.record.open(s.strRecordFile);
}

QByteArray savedLogBytes(const QString &text) {
    QString all = text + QLatin1String("\r\n");
    // The test looks at text, not all, because all already ends with CR LF. "abc" becomes abc, CR
    // LF, Ctrl-Z, CR LF, while a text already ending in Ctrl-Z only gains one CR LF.
    if (!text.endsWith(QChar(26)))
        all += QChar(26) + QLatin1String("\r\n");
    QStringEncoder encode(QStringConverter::System);
    return encode(all);
}

void saveStatusLog(MergeContext &ctx) {
    FileDialogSpec spec;
    spec.save = true;
    spec.title = res(1068);
    spec.filter = res(1066);
    spec.defaultSuffix = res(1067);
    spec.fileName = res(1069);
    const auto chosen = ctx.prompts.chooseFile(spec);
    if (!chosen)
        return;
    // QSaveFile writes to a temporary file and replaces the chosen one only in commit(). After a
    // failed write an existing log of that name stays as it was.
    QSaveFile file(*chosen);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(savedLogBytes(ctx.log.text()));
    file.commit();
}

std::unique_ptr<QPrinter> defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info);
}

bool printStatusLog(MergeContext &ctx, const PrinterFactory &factory) {
    ctx.view.setBusy(true);
    // An empty factory counts as having no printer, as does a null result from defaultPrinter, so
    // both end in the status line below.
    std::unique_ptr<QPrinter> printer = factory ? factory() : nullptr;
    if (!printer || !printer->isValid()) {
        ctx.view.setBusy(false);
        ctx.status(res(1101));
        return false;
    }
    // Fonts are embedded, so the printout looks alike on every printer.
    printer->setFontEmbeddingEnabled(true);
    QTextDocument document;
    document.setDefaultFont(QFont(res(1065), 10));
    QString text = ctx.log.text();
    // Works on a copy of the log, so the line ends of the log itself stay CR LF for saving.
    document.setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    document.print(printer.get());
    ctx.view.setBusy(false);
    return true;
}

} // namespace kvmerge
