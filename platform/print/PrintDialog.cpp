// PrintDialog.cpp - Qt's print dialog with the program's own checks of its PDF file.
#include "platform/print/PrintDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>

namespace print {

namespace {

// The parts of Qt's dialog that its Print goes through: its button box, which Qt connects
// to a private slot that checks the fields and accepts, and the PDF file's name.
QDialogButtonBox *printButtons(QPrintDialog &dialog) {
    return dialog.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
}
QLineEdit *pdfFileField(QPrintDialog &dialog) {
    return dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
}
constexpr const char *kQtChecksThenAccepts = "_q_checkFields";

} // namespace

PrintDialog::PrintDialog(QPrinter *printer, QWidget *parent, OutputFileCheck outputFileMayBeWritten)
    : QPrintDialog(printer, parent), m_outputFileMayBeWritten(std::move(outputFileMayBeWritten)) {
    QDialogButtonBox *buttons = printButtons(*this);
    if (!buttons || !pdfFileField(*this) || metaObject()->indexOfMethod("_q_checkFields()") < 0)
        return; // another Qt: its own checks stay
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { printClicked(); });
}

void PrintDialog::printClicked() {
    QLineEdit *file = pdfFileField(*this);
    // Qt looks at the file only while its field is enabled, as it is for the PDF printer.
    const bool toFile = file->isEnabled();
    if (toFile) {
        QString path = file->text();
        if (QDir::isRelativePath(path))
            path = QDir::home().filePath(path); // where Qt writes a relative name
        if (!m_outputFileMayBeWritten(path))
            return;
        file->setEnabled(false);
    }
    QMetaObject::invokeMethod(this, kQtChecksThenAccepts);
    if (toFile)
        file->setEnabled(true);
}

} // namespace print
