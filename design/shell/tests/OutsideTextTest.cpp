// Names from outside the program (a file's, a device's, a printer's) holding an <img> of a
// local picture or of a FIFO, each shown by a route the program shows such names by: a
// message box (its own, or one of Qt's own dialogs), a tooltip, a label, a menu. Each
// shows the name as written and opens nothing.
#include "design/sheet/tests/SheetFixture.h"

#include "design/dialogs/frmPicChoice.h"
#include "design/model/cScreenObject.h"
#include "design/output/FrmPrint.h"
#include "design/output/LogoOptions.h"
#include "design/output/PrintContext.h"
#include "design/output/frmPrintChoice.h"
#include "design/shell/ProgramChooser.h"
#include "design/shell/modKVDesign.h"
#include "foundation/FileDialog.h"
#include "foundation/ProgramStart.h"
#include "platform/bars/Bar.h"
#include "platform/controls/Control.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "testing/FileListDelete.h"
#include "testing/NamedFiles.h"
#include "testing/ReplaceQuestion.h"
#include "testing/ShownText.h"
#include "testing/TestFiles.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <type_traits>

namespace kvsheettest {
namespace {

// A name a file can have that holds an <img> of the file at path: entities stand for "/".
QString nameHoldingImage(const QByteArray &path) {
    return QStringLiteral("<img src=%1>").arg(QFile::decodeName(path).replace(u'/', QLatin1String("&#47;")));
}

class OutsideTextTest : public OpenSheetTest {
protected:
    // What the message box that open opens shows; the box is closed again. boxName, when
    // given, is set to the box's object name ("MsgBox" for the program's own).
    static QString messageBoxShown(const std::function<void()> &open, QString *boxName = nullptr) {
        const kv::ScopedAnswerProvider onScreen(nullptr);
        QString shown;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            if (const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                shown = kvtest::shownText(*text);
            if (boxName)
                *boxName = box->objectName();
            box->close();
        });
        poll.start();
        open();
        return shown;
    }
    // What the tooltip of a widget shows, asked for at a point as a resting pointer asks.
    static QString toolTipShown(QWidget &widget, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
        QCoreApplication::sendEvent(&widget, &help);
        const QLabel *tip = kvtest::shownToolTipLabel();
        const QString shown = tip ? kvtest::shownToolTip(tip->text()) : QString();
        QToolTip::hideText();
        return shown;
    }
    // What a menu shows of the recent entry that a file named name fills: its caption
    // without the marks of its key.
    QString recentEntryShown(const QString &name, std::array<QString, kv::kRecentCount> &list,
                             const char *band, const char *entry) {
        list = {fileNamed(name)};
        modKVDesign program;
        program.menus.InitMenuBar();
        program.menus.ShowRecentFiles();
        program.menus.ShowRecentPalettes();
        const bars::Tool *tool = program.menus.bar()->band(QLatin1String(band))->tool(QLatin1String(entry));
        return bars::plainCaption(tool->action()->text());
    }
    // What the question before a file named name is deleted from the list of a file dialog
    // of that class shows; the box is closed, which answers No.
    template <class Dialog> QString deleteQuestionShown(const QString &name, kvtest::DeleteBy by) {
        const QString file = fileNamed(name + QStringLiteral(".kds"));
        Dialog dialog(nullptr, QStringLiteral("Open"), QFileInfo(file).path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        bool offered = false;
        QString box;
        const QString shown =
            messageBoxShown([&] { offered = kvtest::deleteFromFileList(dialog, file, by); }, &box);
        EXPECT_TRUE(offered);
        EXPECT_TRUE(QFileInfo::exists(file));
        if constexpr (std::is_base_of_v<kv::FileDialog, Dialog>) {
            EXPECT_EQ(box, QStringLiteral("MsgBox")) << "the program's own box";
        }
        return shown;
    }
    // A file of bytes that are no picture and no design, named name in a folder of its own.
    QString fileNamed(const QString &name) {
        const QString folder = run.path(QStringLiteral("files%1").arg(++m_folders));
        QDir().mkpath(folder);
        kvtest::writeFile(folder + u'/' + name, "plain words");
        return folder + u'/' + name;
    }

    kvtest::NamedFiles named{run};

private:
    int m_folders = 0;
};

TEST_F(OutsideTextTest, ANameHoldingAPictureIsShownAsWrittenByEveryRoute) {
    const struct {
        const char *route;
        std::function<QString(const QString &name)> show;
    } routes[] = {
        {"the box of a design that cannot be opened",
         [&](const QString &name) {
             const QString file = fileNamed(name + QStringLiteral(".kds"));
             return messageBoxShown([&] { cDesignSheet(sheets).init_DesignSheet(file); });
         }},
        {"the box of a picture that cannot be the logo",
         [&](const QString &name) {
             const QString file = fileNamed(name + QStringLiteral(".bmp"));
             PrintContext context;
             LogoOptions logo(context, nullptr, nullptr,
                              [&](QWidget *, const QString &, const QString &) { return file; });
             return messageBoxShown(
                 [&] { logo.findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click(); });
         }},
        {"the tooltip of a folder's picture the browser cannot show",
         [&](const QString &name) {
             const QString file = fileNamed(name + QStringLiteral(".bmp"));
             frmPicChoice browser(run.path(QStringLiteral("none.kdt")), QFileInfo(file).path());
             browser.show();
             QLabel *cell = browser.findChild<QLabel *>(QStringLiteral("imgDisk_0"));
             return toolTipShown(*cell, cell->rect().center());
         }},
        {"the tooltip of a device on the sheet",
         [&](const QString &name) {
             cScreenObject *device = addDevice(*top, "CRV-H812", 1500, 1500);
             device->setToolTipText(name + QStringLiteral(" carries no such media."));
             QGraphicsView *view = form->vsViewPort1->view();
             const QPoint at = view->mapFromScene(device->Control()->sceneBoundingRect().center());
             return toolTipShown(*view->viewport(), at);
         }},
        {"the question before Save As replaces a file",
         [&](const QString &name) {
             const QString file = fileNamed(name + QStringLiteral(".kds"));
             SaveAsRequest request;
             request.folder = QFileInfo(file).path();
             request.nameFilters = {QStringLiteral("Design (*.kds)")};
             request.defaultSuffix = QStringLiteral("kds");
             return kvtest::replaceQuestionOfFileDialog([&] { SaveAsDialog().chooseFile(request, nullptr); },
                                                        file)
                 .shown;
         }},
        {"the question before the print dialog replaces its PDF file",
         [&](const QString &name) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(fileNamed(name + QStringLiteral(".pdf")));
             return kvtest::replaceQuestionOf(
                        [&] { showPrinterSetupDialog(printer, nullptr); },
                        [](QDialog &dialog) {
                            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                        })
                 .shown;
         }},
        {"the file dialog's question before it deletes a file of its list",
         [&](const QString &name) {
             return deleteQuestionShown<kv::FileDialog>(name, kvtest::DeleteBy::ContextMenu);
         }},
        {"the same question, asked by the Delete key",
         [&](const QString &name) {
             return deleteQuestionShown<kv::FileDialog>(name, kvtest::DeleteBy::Key);
         }},
        {"the question of Qt's own file dialog (the print dialog's file chooser) before it deletes",
         [&](const QString &name) {
             kv::StartProgram(kv::ProgramId::Design); // as the program starts
             return deleteQuestionShown<QFileDialog>(name, kvtest::DeleteBy::ContextMenu);
         }},
        {"a recent design in the File menu",
         [&](const QString &name) {
             return recentEntryShown(name + QStringLiteral(".kds"), kv::settings().strRecentFiles,
                                     "mnuMainFile", "miFileRecent1");
         }},
        {"a recent palette in the Load Palette menu",
         [&](const QString &name) {
             return recentEntryShown(name + QStringLiteral(".kdp"), kv::settings().strRecentPalettes,
                                     "mnuLoad", "miFileLoadDevicePalette1");
         }},
        {"the printer's name in the print dialog",
         [&](const QString &name) {
             PrintChoiceServices services;
             services.currentPrinter = [&] {
                 return std::make_optional(std::pair{name, QStringLiteral("ipp")});
             };
             frmPrintChoice dialog(services);
             dialog.show();
             QLabel *printer = dialog.findChild<QLabel *>(QStringLiteral("lblPrinterName"));
             printer->grab(); // laid out and painted as the screen shows it
             return kvtest::shownText(*printer);
         }},
    };
    const struct {
        const char *what;
        QString name;
    } names[] = {
        {"a local picture", nameHoldingImage(named.local) + QStringLiteral(".x")},
        {"a FIFO", nameHoldingImage(named.fifo) + QStringLiteral(".x")},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.route);
        for (const auto &n : names) {
            SCOPED_TRACE(n.what);
            const QString shown = route.show(n.name);
            // The recent lists show paths in lower case.
            EXPECT_TRUE(shown.contains(n.name, Qt::CaseInsensitive)) << shown.toStdString();
            EXPECT_FALSE(named.opened()) << "the file the name holds was opened";
        }
    }
}

// Every file dialog of the design application is the suite's own, whose questions are the
// program's plain boxes: File > Open, the program of a custom menu entry, the logo's
// picture.
TEST_F(OutsideTextTest, EveryFileDialogIsTheSuitesOwn) {
    const struct {
        const char *dialog;
        std::function<void()> open;
    } dialogs[] = {
        {"File > Open",
         [] {
             modKVDesign program;
             program.MDIForm.miFileOpen_Click();
         }},
        {"the program of a custom menu entry",
         [&] { ChooseProgram(nullptr, QStringLiteral("Program"), run.path(QString()), QString()); }},
        {"the logo's picture",
         [] {
             PrintContext context;
             LogoOptions logo(context, nullptr, nullptr);
             logo.findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
         }},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.dialog);
        bool suitesOwn = false, opened = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            suitesOwn = dynamic_cast<kv::FileDialog *>(dialog) != nullptr;
            if (dialog)
                dialog->reject();
        });
        d.open();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(suitesOwn);
    }
}

} // namespace
} // namespace kvsheettest
