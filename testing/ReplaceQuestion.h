// ReplaceQuestion.h - what a save dialog does when the user picks a file that exists: the
// dialog is driven on screen (offscreen), the file chosen and Save pressed, the box that
// asks before replacing it read as it shows its text and answered No, and the dialog then
// cancelled. Header only: the test programs that include it link the foundation.
#pragma once

#include "foundation/AnswerProvider.h"
#include "foundation/FileDialog.h"
#include "testing/ShownText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kvtest {

struct ReplaceQuestion {
    bool suitesDialog = false;    // the dialog was the suite's own (kv::FileDialog)
    bool asked = false;           // a box asked before the file was replaced
    QString shown;                // what that box showed, as its label lays the text out
    bool backInTheDialog = false; // after No the dialog was still open
    bool suitesBox = false;       // the box was the program's own (MsgBox)
};

// Drives the modal dialog that open() opens: proceed(dialog) chooses the existing file and
// presses the dialog's own button; the box that follows is read and answered No, and the
// dialog left open is cancelled.
inline ReplaceQuestion replaceQuestionOf(const std::function<void()> &open,
                                         const std::function<void(QDialog &)> &proceed) {
    const kv::ScopedAnswerProvider onScreen(nullptr);
    ReplaceQuestion seen;
    QDialog *dialog = nullptr;
    bool pressed = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (!box->isVisible() || seen.asked)
                return;
            seen.asked = true;
            seen.suitesBox = box->objectName() == QLatin1String("MsgBox");
            if (const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                seen.shown = shownText(*text);
            if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click(); // Qt's own box
            else if (auto *suitesNo = box->findChild<QPushButton *>(QStringLiteral("MsgBoxButton7")))
                suitesNo->click();
            else
                box->close();
            return;
        }
        auto *shown = qobject_cast<QDialog *>(modal);
        if (!shown || !shown->isVisible())
            return;
        if (!dialog) {
            dialog = shown;
            seen.suitesDialog = dynamic_cast<kv::FileDialog *>(shown) != nullptr;
            // Pressed from the event loop, not from this timer: Qt holds a timer that is
            // still running, and the box that follows opens within.
            QTimer::singleShot(0, shown, [shown, &proceed, &pressed] {
                proceed(*shown);
                pressed = true;
            });
        } else if (shown == dialog && pressed) {
            seen.backInTheDialog = seen.asked;
            poll.stop();
            dialog->reject();
        }
    });
    poll.start();
    open();
    return seen;
}

// The same for a file dialog: the file's path is typed and Save pressed. (selectFile would
// leave the name field as it is while the field has the focus.)
inline ReplaceQuestion replaceQuestionOfFileDialog(const std::function<void()> &open,
                                                   const QString &existing) {
    return replaceQuestionOf(open, [existing](QDialog &dialog) {
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(existing);
        dialog.accept(); // as the dialog's Save button does
    });
}

} // namespace kvtest
