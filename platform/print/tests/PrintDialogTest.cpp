// PrintDialogTest.cpp - the print dialog's Print with the PDF file printer: the program's
// check decides whether the file may be written, and Qt's own questions about it (which
// read its name as rich text) never come.
#include "platform/print/PrintDialog.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closes every box Qt's dialog opens, and counts them.
class QtBoxes {
public:
    QtBoxes() {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                ++shown;
                box->reject();
            }
        });
        m_poll.start();
    }
    int shown = 0;

private:
    QTimer m_poll;
};

TEST(PrintDialog, ThePdfFileIsCheckedByTheProgramAndNeverByQt) {
    kvtest::RunDir run;
    const QString existing = run.path("<b>plan</b>.pdf");
    kvtest::writeFile(existing, "an earlier print");
    const struct {
        const char *what;
        QString file;    // as the dialog's field shows it
        QString checked; // the path the check is asked about
        bool mayBeWritten;
    } cases[] = {
        {"an existing file the user keeps", existing, existing, false},
        {"an existing file the user replaces", existing, existing, true},
        {"a new file", run.path("new.pdf"), run.path("new.pdf"), true},
        {"a name without a folder, which is written in the home folder", "plan-of-the-test.pdf",
         QDir::home().filePath("plan-of-the-test.pdf"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.file);
        QStringList asked;
        print::PrintDialog dialog(&printer, nullptr, [&](const QString &path) {
            asked.append(path);
            return c.mayBeWritten;
        });
        const QtBoxes qtBoxes;
        dialog.show();
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled()) << "the PDF file printer is chosen";
        field->setText(c.file);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, QStringList{c.checked});
        EXPECT_EQ(qtBoxes.shown, 0);
        EXPECT_EQ(dialog.isVisible(), !c.mayBeWritten) << "the dialog stays for another name";
        EXPECT_TRUE(field->isEnabled());
        if (c.mayBeWritten) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(printer.outputFileName(), c.checked);
        }
        EXPECT_EQ(kvtest::readFile(existing), "an earlier print");
        dialog.reject();
    }
}

} // namespace
