// PdfFileQuestion.h - how the design application asks for the file of the PDF file printer
// (the default printer where the system has no print queue): a save dialog that starts in
// the folder of the last PDF file written, else the sheet folder, on the document's name.
#pragma once

#include <QString>

class QWidget;

namespace kvdesign {

// The file chosen, or empty when the planner cancelled. While an answer provider stands in
// for the user (tests, automation) the dialog counts as cancelled.
QString askForPdfFile(QWidget *owner, const QString &documentName);

// Makes askForPdfFile, over owner, the question of every print surface of the program.
void askForPdfFilesOver(QWidget *owner);

} // namespace kvdesign
