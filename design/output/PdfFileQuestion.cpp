// PdfFileQuestion.cpp - the save dialog of the PDF file printer.
#include "design/output/PdfFileQuestion.h"

#include "design/sheet/SheetNeighbours.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/print/PrintSurface.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace kvdesign {

namespace {
// Asks where a PDF print should be saved and installs that question for the print surfaces. The
// folder of the last accepted answer lives in a static shared by all calls, so it lasts until the
// program ends and is not stored.
QString &lastPdfFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString askForPdfFile(QWidget *owner, const QString &documentName) {
    QString folder = lastPdfFolder();
    // The folder may have been removed since it was remembered, so each candidate is checked
    // before the next is tried.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = kv::settings().sheetFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // Only the last suffix is dropped: "plan.v2.dsn" suggests "plan.v2.pdf".
    const QString name = QFileInfo(documentName).completeBaseName();
    SaveAsRequest request;
    request.title = kv::LoadResText(3769);
    request.folder = folder;
    request.fileName = (name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf");
    request.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const QString file = SaveAsDialog().chooseFile(request, owner).value_or(QString());
    if (!file.isEmpty())
        lastPdfFolder() = QFileInfo(file).absolutePath();
    return file;
}

void askForPdfFilesOver(QWidget *owner) {
    // The QPointer turns null if the owner is destroyed first, so the stored question never holds
    // a dangling widget.
    print::PrintSurface::setPdfFileQuestion([owner = QPointer<QWidget>(owner)](const QString &documentName) {
        return askForPdfFile(owner, documentName);
    });
}

} // namespace kvdesign
