// PdfFileQuestion.cpp - the save dialog of the PDF file printer.
#include "design/output/PdfFileQuestion.h"

#include "foundation/AnswerProvider.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/print/PrintSurface.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace kvdesign {

namespace {
QString &lastPdfFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString askForPdfFile(QWidget *owner, const QString &documentName) {
    if (kv::answerProvider())
        return {};
    QString folder = lastPdfFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = kv::settings().sheetFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name = QFileInfo(documentName).completeBaseName();
    QFileDialog dialog(owner, kv::LoadResText(3769), folder, QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile((name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    lastPdfFolder() = QFileInfo(file).absolutePath();
    return file;
}

void askForPdfFilesOver(QWidget *owner) {
    print::PrintSurface::setPdfFileQuestion([owner = QPointer<QWidget>(owner)](const QString &documentName) {
        return askForPdfFile(owner, documentName);
    });
}

} // namespace kvdesign
