// PrintDialog.h - Qt's print dialog, whose PDF file the program checks with its own
// questions. Qt's checks of that file read its name as rich text, which loads the pictures
// an <img> in it names, and open the file to see that it can be written, which holds the
// window for good on a FIFO.
#pragma once

#include <QPrintDialog>
#include <functional>

namespace print {

class PrintDialog : public QPrintDialog {
public:
    // Whether the PDF file at a path may be written, asked of the user when it must be.
    using OutputFileCheck = std::function<bool(const QString &path)>;

    PrintDialog(QPrinter *printer, QWidget *parent, OutputFileCheck outputFileMayBeWritten);

private:
    // The dialog's Print: the file, when the dialog prints to one, is checked here and
    // then hidden from Qt's own checks, which do the rest and accept.
    void printClicked();

    OutputFileCheck m_outputFileMayBeWritten;
};

} // namespace print
