// ReportFormTest.cpp - the Reports window offscreen, driven by its controls' names: what
// it shows at load, the choice of report, export only, the destinations and their save
// dialog, the run with its messages, and closing while a run is in progress.
#include "design/output/ReportForm.h"
#include "design/output/PredefinedReports.h"

#include "foundation/FormKit.h"
#include "foundation/Settings.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/tests/ReportFixture.h"
#include "platform/vb/MsgBoxConstants.h"
#include "testing/EnvScope.h"
#include "testing/LanguageScope.h"
#include "testing/ReplaceQuestion.h"
#include "testing/RunDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvdesign {
namespace {

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// alike. Comparing the result with some non-empty text therefore also proves that the file is
// there.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only, which is why the helper returns void: the failure is
// recorded, but the calling test goes on. Opening for writing cuts an existing file to nothing
// first, and the bytes are on disk by the return, when the QFile closes.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One call of the message box as the form made it. The fields follow the order of the callback's
// arguments, because services() fills them by position.
struct Message {
    QString text;
    int style;
    QString title;
};

// Each test builds its ReportForm from services(), whose callbacks record into the members below
// and take their replies from them. They capture the fixture itself, so a reply set after the form
// is built still counts. GoogleTest makes a new fixture for each test, so the counters and lists
// start empty.
class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings outlive a test, so the old folder is kept here and put back in TearDown;
        // otherwise later tests would look into a temporary directory that is gone.
        m_oldFolder = kv::settings().reportsFolder;
        // The folder ends in a slash because the tests append file names to it directly, as in
        // folder + "foo.mdb". The dialogs are expected to start without it, hence
        // folder.chopped(1) there.
        folder = dir.filePath(QStringLiteral("REPORTS")) + u'/';
        QDir().mkpath(folder);
        kv::settings().reportsFolder = folder;
        const QString source = kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/");
        // Copies, so that a test may damage or delete a report file without touching the source
        // tree. The browse test expects exactly these three names beside its own.
        for (const char *name : {"devdetl1.rpt", "devport1.rpt", "devsum2.rpt"})
            QFile::copy(source + QString::fromLatin1(name), folder + QString::fromLatin1(name));
        fixture = dir.filePath(QStringLiteral("fixture.mdb"));
        // The database that the replaced export hands out: exportData copies this file to the
        // export path instead of reading a design.
        kvtest::writeReportFixture(fixture, 13, 2);
        previewSurface.usePdfFile({});
    }
    void TearDown() override { kv::settings().reportsFolder = m_oldFolder; }

    ReportFormServices services() {
        ReportFormServices s;
        // Stands for the save dialog. It notes title, suffix and start folder as one string joined
        // by bars and answers with nextFile, where no value means that the dialog was cancelled.
        s.ReportDialog = [this](QWidget *, const QString &title, const QString &, const QString &suffix,
                                const QString &start) -> std::optional<QString> {
            dialogs.append(title + u'|' + suffix + u'|' + start);
            return nextFile;
        };
        // The message is recorded before whenAsked runs, and the answer is read after it. A test
        // can thus change files, or the answer itself, while the question counts as open.
        s.msgBox = [this](const QString &text, int style, const QString &title) {
            messages.append({text, style, title});
            if (whenAsked)
                whenAsked();
            return answer;
        };
        // The order matters: the call is counted first, duringExport then runs while the form is
        // still busy, and only afterwards does the export fail or deliver its file. A failing
        // export leaves the file at the export path as it was.
        s.exportData = [this](ReportExport &exporter) {
            ++exports;
            if (duringExport)
                duringExport();
            // A name of the user's own replaces the default path only when the check is set and a
            // name was given; otherwise the path already in the exporter stands.
            if (exporter.SetFileCheck && !exporter.ExportDBName.isEmpty())
                exporter.exportPath = exporter.ExportDBName;
            if (!exportSucceeds)
                return false;
            // QFile::copy refuses to write over an existing file, so a second run in one test
            // would fail without this. Removing a file that is not there does no harm.
            QFile::remove(exporter.exportPath);
            return QFile::copy(fixture, exporter.exportPath);
        };
        // The reference in the return type is needed: a deduced type would drop it and try to
        // return the surface by value, while the tests count the pages on the fixture's own
        // surface.
        s.previewSurface = [this]() -> print::PrintSurface & { return previewSurface; };
        s.showPreview = [this] { ++previews; };
        // The pointer is read when the form asks, so a test may set printer after building the
        // form. Left alone it is null, meaning no surface to print on.
        s.printerSurface = [this] { return printer; };
        s.showHelp = [this](kv::Help topic, QWidget *) { helpShown.append(kv::helpContext(topic).context); };
        s.setState = [this](int state) { states.append(state); };
        return s;
    }

    // EXPECT_NE rather than ASSERT_NE, since a fatal assertion needs a void function. On a wrong
    // name or type the failure names the control, and the caller receives null.
    template <typename T> T *find(ReportForm &form, const char *name) {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Nothing of a control stands on a destination choice beside it.
    void expectClearOfTheChoices(ReportForm &form, const char *name) {
        // Geometry is relative to a widget's parent, so the comparison holds for controls that
        // share their parent with the choices.
        const QRect control = find<QWidget>(form, name)->geometry();
        for (int i = 0; i < 3; ++i) {
            const QRect choice =
                find<QRadioButton>(form, QStringLiteral("ReportDestination(%1)").arg(i).toLatin1())
                    ->geometry();
            // True when the two share at least one pixel row; both edges count. A choice on rows
            // 20 to 39 meets a control starting at row 39 but not one starting at row 40. Only
            // then must the control begin to the right of the choice.
            if (choice.bottom() >= control.top() && choice.top() <= control.bottom()) {
                EXPECT_GT(control.left(), choice.right()) << name << " beside choice " << i;
            }
        }
    }

    // Chooses the File destination with `file` from the save dialog.
    void chooseFile(ReportForm &form, const QString &file) {
        // The reply must be in place before the click, because the form asks for the file while
        // the click is being handled.
        nextFile = file;
        find<QRadioButton>(form, "ReportDestination(2)")->click();
    }

    // Declared first and so destroyed last: the directory is removed only after the surfaces
    // below, which may write into it, are gone.
    QTemporaryDir dir;
    QString folder, fixture;
    std::optional<QString> nextFile;
    QStringList dialogs;
    QList<Message> messages;
    int answer = vb::vbOK;
    std::function<void()> whenAsked;
    int exports = 0, previews = 0;
    bool exportSucceeds = true;
    std::function<void()> duringExport;
    print::PrintSurface previewSurface;
    // Not owned. Tests point it at a surface of their own, which has to live until the run that
    // uses it is over.
    print::PrintSurface *printer = nullptr;
    QList<int> helpShown, states;

private:
    QString m_oldFolder;
};

TEST_F(ReportFormTest, OpensOnTheFirstReportToPreviewForTheWholeDesign) {
    // A leftover at the default export path. The form has to remove it while loading, which the
    // check after exportPath() confirms.
    writeFile(folder + "foo.mdb", "an old default export");
    ReportForm form(services());
    EXPECT_EQ(form.windowTitle(), "Reports");
    EXPECT_EQ(find<QLineEdit>(form, "Text1")->text(), folder + "devdetl1.rpt");
    // The 45 entries have the rows 0 to 44, which makes 45 the first row out of range for
    // SetReportField.
    EXPECT_EQ(find<QListWidget>(form, "List1")->count(), 45);
    EXPECT_EQ(find<QListWidget>(form, "List1")->currentRow(), 0);
    EXPECT_EQ(find<QPlainTextEdit>(form, "ReportDescription")->toPlainText(), kv::GetResString(3297));
    EXPECT_TRUE(find<QRadioButton>(form, "ReportDestination(0)")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(form, "ReportFilter(0)")->isChecked());
    EXPECT_EQ(form.destination(), 0);
    QPushButton *run = find<QPushButton>(form, "Command1");
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(run->text(), "Run Report");
    EXPECT_EQ(find<QPushButton>(form, "ReportBrowse")->text(), "Browse for RPT Files");
    QComboBox *types = find<QComboBox>(form, "OutputFileType");
    EXPECT_FALSE(types->isEnabled());
    QList<int> codes;
    // The codes are the items' data and not their rows: the row order gives 4, 1, 0, 2, 3, 6. Row
    // 3, which other tests choose as the text format, thus carries code 2. Reordering the box
    // means changing those tests as well.
    for (int i = 0; i < types->count(); ++i)
        codes.append(types->itemData(i).toInt());
    EXPECT_EQ(codes, (QList<int>{4, 1, 0, 2, 3, 6}));
    EXPECT_EQ(types->currentText(), "Comma Separated");
    EXPECT_FALSE(find<QLineEdit>(form, "ReportFileName")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(form, "ExportDBName")->isEnabled());
    // The form is never shown here, so isVisible() would be false for every control. isVisibleTo()
    // tells whether the control would appear once the form does.
    EXPECT_FALSE(find<QListWidget>(form, "File1")->isVisibleTo(&form));
    EXPECT_EQ(form.exportPath(), folder + "foo.mdb");
    EXPECT_FALSE(QFile::exists(folder + "foo.mdb"));
    for (const char *name : {"Label2", "Label1", "Frame1", "Frame2", "Frame3", "Frame4", "Label4", "Label7",
                             "Label8", "ReportFilter(1)", "ReportFilter(2)", "ReportDestination(1)",
                             "ExportOnlyCheck", "SetFileCheck", "Command2", "Command3"})
        EXPECT_NE(form.findChild<QWidget *>(name), nullptr) << name;
}

TEST_F(ReportFormTest, TheDestinationsShowTheirWholeCaptions) {
    // As the Japanese "preview window" in its 9-point face, a caption wider than the choice.
    const QString table = dir.filePath(QStringLiteral("long.tsv"));
    writeFile(table, "3393\tPreview in a Window of its Own\n3394\tPrinter\n3395\tFile\n");
    ASSERT_TRUE(kv::StringTable::loadFromFile(table));
    ReportForm longer(services());
    // The string table is shared by the whole program. Resetting it here gives the next form the
    // English captions, while the form already built keeps its long ones.
    kv::StringTable::reset();
    ReportForm english(services());
    // The room a choice gives its caption's text, and the text's width.
    const auto room = [](const QRadioButton *choice) {
        QStyleOptionButton option;
        option.initFrom(choice);
        // The contents rectangle is what the style leaves for the caption beside the round
        // indicator, so it is narrower than the control itself.
        return choice->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, choice).width();
    };
    const auto textWidth = [](const QRadioButton *choice) {
        return choice->fontMetrics().horizontalAdvance(choice->text());
    };
    // Guards the test itself: if the long caption fitted into the English room, the checks below
    // would pass without any layout having changed.
    ASSERT_GT(textWidth(find<QRadioButton>(longer, "ReportDestination(0)")),
              room(find<QRadioButton>(english, "ReportDestination(0)")))
        << "the longer caption needs more room than designed";
    // What stands beside the choices, and where its right edge was designed: the file
    // type box and its label keep it, or reach further into the frame to show every type.
    const std::pair<const char *, QRectF> beside[] = {{"Label4", {2010, 270, 2000, 255}},
                                                      {"ReportFileName", {2010, 510, 2010, 315}},
                                                      {"Label7", {2010, 870, 2000, 255}},
                                                      {"OutputFileType", {2010, 1110, 2010, 315}}};
    // The designed rectangles are left, top, width and height in twips, so ReportFileName ends at
    // 2010 + 2010 = 4020 twips. The first two controls must keep that edge to the pixel; the type
    // box and its label may go beyond it, but not out of Frame2.
    const auto expectRightEdge = [this](ReportForm &form, const char *name, const QRectF &designed) {
        const int right = find<QWidget>(form, name)->geometry().right();
        if (QByteArray(name) == "Label4" || QByteArray(name) == "ReportFileName") {
            EXPECT_EQ(right, kv::TwipsToPixels(designed).right());
            return;
        }
        EXPECT_GE(right, kv::TwipsToPixels(designed).right());
        EXPECT_LE(right, find<QGroupBox>(form, "Frame2")->contentsRect().right());
    };
    for (ReportForm *form : {&longer, &english}) {
        SCOPED_TRACE(form == &longer ? "longer" : "English");
        for (int i = 0; i < 3; ++i) {
            auto *choice =
                find<QRadioButton>(*form, QStringLiteral("ReportDestination(%1)").arg(i).toLatin1());
            EXPECT_LE(textWidth(choice), room(choice)) << i;
        }
        for (const auto &[name, designed] : beside) {
            SCOPED_TRACE(name);
            expectClearOfTheChoices(*form, name);
            expectRightEdge(*form, name, designed);
        }
    }
    // Compared with English, the longer captions push the left edge of the file name box to the
    // right. As its right edge is fixed, the box pays for the room with its width.
    EXPECT_GT(find<QWidget>(longer, "ReportFileName")->x(), find<QWidget>(english, "ReportFileName")->x());
    EXPECT_EQ(find<QWidget>(english, "ReportFileName")->geometry(), kv::TwipsToPixels({2010, 510, 2010, 315}))
        << "English as designed";

    // A caption longer than the whole window cuts short rather than squeeze out the
    // controls beside the choices: these keep a quarter of their width, right of the choices.
    writeFile(table, "3393\t" + QByteArray(200, 'W') + '\n');
    ASSERT_TRUE(kv::StringTable::loadFromFile(table));
    ReportForm longest(services());
    kv::StringTable::reset();
    const int right = find<QRadioButton>(longest, "ReportDestination(0)")->geometry().right();
    // The choices must still have grown before being cut short; a layout that ignored long
    // captions altogether would fail here.
    EXPECT_GT(right, find<QRadioButton>(english, "ReportDestination(0)")->geometry().right());
    for (const auto &[name, designed] : beside) {
        SCOPED_TRACE(name);
        const QRect place = find<QWidget>(longest, name)->geometry();
        expectClearOfTheChoices(longest, name);
        // Whole-number division rounds down: a control designed 134 pixels wide must keep at least
        // 33.
        EXPECT_GE(place.width(), kv::TwipsToPixels(designed).width() / 4);
        expectRightEdge(longest, name, designed);
    }
}

TEST_F(ReportFormTest, TheFileTypeBoxShowsEveryTypeWhole) {
    // English as it is and Japanese; and a type longer than the frame leaves room for, which
    // is cut short rather than have the box cover the choices or leave the frame.
    const QString table = dir.filePath(QStringLiteral("types.tsv"));
    // An empty texts field leaves the language's own table in use. The whole flag tells whether
    // the last type, row 5, must fit; the overlong case replaces that type's text, number 3295, by
    // sixty wide letters.
    const struct {
        const char *language;
        QByteArray texts;
        bool whole;
    } cases[] = {{"English", {}, true},
                 {"Japanese", {}, true},
                 {"overlong", "3295\t" + QByteArray(60, 'W') + '\n', false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const kvtest::EnvScope language("KV_LANG", QByteArray(c.language) == "Japanese" ? "ja" : "en");
        kv::StringTable::reset();
        if (!c.texts.isEmpty()) {
            // The first text of a number counts: the rest of the English table follows.
            writeFile(table, c.texts + fileBytes(kvtest::sourceDir() +
                                                 QStringLiteral("/resources/kvdesign/strings.en.tsv")));
            ASSERT_TRUE(kv::StringTable::loadFromFile(table));
        }
        ReportForm form(services());
        // The form has its texts by now, so the table can go back at once and the overlong text
        // does not reach the next case.
        kv::StringTable::reset();
        auto *types = find<QComboBox>(form, "OutputFileType");
        ASSERT_EQ(types->count(), 6);
        QStyleOptionComboBox option;
        option.initFrom(types);
        // The edit field is the part of the box left for text, without the drop-down arrow; the
        // width of the whole box would let texts pass that are cut short.
        const int field =
            types->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, types)
                .width();
        // The first five types must fit in every case, with two pixels to spare, even when the
        // sixth is too long for the frame.
        for (int i = 0; i < types->count() - 1; ++i)
            EXPECT_LE(types->fontMetrics().horizontalAdvance(types->itemText(i)) + 2, field) << i;
        // An equality, so that the overlong text must really not fit. Were the check skipped for
        // that case, a frame with room for it would go unnoticed.
        EXPECT_EQ(types->fontMetrics().horizontalAdvance(types->itemText(5)) + 2 <= field, c.whole);
        expectClearOfTheChoices(form, "Label7");
        expectClearOfTheChoices(form, "OutputFileType");
        for (int i = 0; i < 3; ++i) {
            // The choices beside it keep the room their captions need.
            auto *choice =
                find<QRadioButton>(form, QStringLiteral("ReportDestination(%1)").arg(i).toLatin1());
            QStyleOptionButton button;
            button.initFrom(choice);
            const QRect room =
                choice->style()->subElementRect(QStyle::SE_RadioButtonContents, &button, choice);
            EXPECT_LE(choice->fontMetrics().horizontalAdvance(choice->text()), room.width()) << i;
        }
        EXPECT_LE(types->geometry().right(), find<QGroupBox>(form, "Frame2")->contentsRect().right());
        EXPECT_EQ(find<QWidget>(form, "Label7")->x(), types->x()) << "the label stays over the box";
    }
}

TEST_F(ReportFormTest, EveryEntryShowsItsOwnFileAndDescription) {
    ReportForm form(services());
    QListWidget *list = find<QListWidget>(form, "List1");
    for (int entry = 0; entry < list->count(); ++entry) {
        SCOPED_TRACE(entry);
        // Changing the row is enough: the form follows the list's selection and fills both fields
        // without a click.
        list->setCurrentRow(entry);
        EXPECT_EQ(form.Text1->text(), predefinedReportFile(entry, folder));
        EXPECT_EQ(form.ReportDescription->toPlainText(), predefinedReportDescription(entry));
    }
    list->setCurrentRow(7);
    EXPECT_EQ(form.Text1->text(), folder + "devport1.rpt");
    // One past the last row, and then the value a list reports for no selection. Both must be
    // ignored, leaving the file of row 7 in the field.
    form.SetReportField(45);
    form.SetReportField(-1);
    EXPECT_EQ(form.Text1->text(), folder + "devport1.rpt");
}

TEST_F(ReportFormTest, BrowsingListsTheFolderReportFilesAndReturningClearsTheChoice) {
    writeFile(folder + "notes.txt", "not a report");
    // A small but complete report, with a query and one column, because the test runs it as well
    // as listing it.
    writeFile(folder + "mine.rpt",
              "[Report]\nQuery=SELECT DeviceName FROM chassisObjects\n[Column1]\nField=DeviceName\n");
    ReportForm form(services());
    QPushButton *browse = find<QPushButton>(form, "ReportBrowse");
    browse->click();
    QListWidget *files = find<QListWidget>(form, "File1");
    EXPECT_TRUE(files->isVisibleTo(&form));
    EXPECT_FALSE(form.List1->isVisibleTo(&form));
    EXPECT_FALSE(form.Frame1->isVisibleTo(&form));
    EXPECT_EQ(browse->text(), "Return to Predefined List");
    EXPECT_TRUE(form.Text1->text().isEmpty());
    EXPECT_FALSE(form.Command1->isEnabled());
    QStringList names;
    for (int i = 0; i < files->count(); ++i)
        names.append(files->item(i)->text());
    EXPECT_EQ(names, (QStringList{"devdetl1.rpt", "devport1.rpt", "devsum2.rpt", "mine.rpt"}));
    // The names are sorted, so mine.rpt is the fourth, at row 3. The text file never reaches the
    // list.
    files->setCurrentRow(3);
    EXPECT_EQ(form.Text1->text(), folder + "mine.rpt");
    EXPECT_TRUE(form.Command1->isEnabled());
    form.Command1->click();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages.isEmpty());

    browse->click();
    EXPECT_EQ(browse->text(), "Browse for RPT Files");
    // No row is current after returning, so a report has to be chosen again before one can run.
    EXPECT_EQ(form.List1->currentRow(), -1);
    EXPECT_TRUE(form.Text1->text().isEmpty());
    EXPECT_TRUE(form.List1->isVisibleTo(&form));
    EXPECT_FALSE(files->isVisibleTo(&form));
}

TEST_F(ReportFormTest, AMissingReportsDirectoryListsNoFiles) {
    ReportForm form(services());
    // Changed after the form was built: the folder must be read when browsing starts, or the three
    // copied reports would be listed.
    kv::settings().reportsFolder = dir.filePath("gone") + u'/';
    form.ReportBrowse->click();
    EXPECT_EQ(form.File1->count(), 0);
    EXPECT_FALSE(form.Command1->isEnabled());
}

TEST_F(ReportFormTest, ExportOnlyRunsTheExportWithoutAReport) {
    ReportForm form(services());
    form.ReportBrowse->click(); // Text1 empty
    QCheckBox *only = find<QCheckBox>(form, "ExportOnlyCheck");
    only->click();
    EXPECT_EQ(form.Command1->text(), "Export");
    // Text1 is empty, yet the button works, because an export alone needs no report. Clearing the
    // check below brings back the usual rule, and the button is disabled again.
    EXPECT_TRUE(form.Command1->isEnabled());
    EXPECT_FALSE(form.List1->isEnabled());
    EXPECT_FALSE(form.ReportBrowse->isEnabled());
    form.Command1->click();
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "foo.mdb"));
    only->click();
    EXPECT_EQ(form.Command1->text(), "Run Report");
    EXPECT_FALSE(form.Command1->isEnabled());
}

TEST_F(ReportFormTest, ACancelledFileDialogKeepsTheDestinationInForce) {
    ReportForm form(services());
    find<QRadioButton>(form, "ReportDestination(1)")->click();
    EXPECT_EQ(form.destination(), 1);
    find<QRadioButton>(form, "ReportDestination(0)")->click();
    // The braces make a default QString here, so the dialog returns a value without a name instead
    // of no value. The form has to treat this as a cancel too; nextFile.reset() in the next test
    // covers the other way.
    chooseFile(form, {});
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], "Save Report To File|txt|" + folder.chopped(1));
    EXPECT_EQ(form.destination(), 0);
    EXPECT_TRUE(form.ReportDestination[0]->isChecked());
    EXPECT_FALSE(form.ReportDestination[2]->isChecked());
    EXPECT_FALSE(form.OutputFileType->isEnabled());
    // The run must agree with the buttons: after the cancel it still goes to the preview and puts
    // pages on its surface.
    form.Command1->click();
    EXPECT_EQ(previews, 1);
    EXPECT_GT(previewSurface.pageCount(), 0);
}

TEST_F(ReportFormTest, ChoosingExistingFilesDeletesNothing) {
    const QString print = dir.filePath("kept.txt"), exportFile = dir.filePath("kept.mdb");
    writeFile(print, "my notes");
    writeFile(exportFile, "my database");
    ReportForm form(services());
    chooseFile(form, print);
    EXPECT_EQ(form.ReportFileName->text(), print);
    EXPECT_TRUE(form.OutputFileType->isEnabled());
    EXPECT_EQ(form.destination(), 2);
    // One callback serves both save dialogs, so the reply has to be changed between them, or the
    // export would be given the print file's name.
    nextFile = exportFile;
    find<QCheckBox>(form, "SetFileCheck")->click();
    EXPECT_EQ(form.ExportDBName->text(), exportFile);
    EXPECT_EQ(dialogs.last(), "Database File for Export|mdb|" + folder.chopped(1));
    EXPECT_EQ(fileBytes(print), "my notes");
    EXPECT_EQ(fileBytes(exportFile), "my database");
    // Unchecking forgets the name; a cancelled dialog keeps what was there.
    form.SetFileCheck->click();
    EXPECT_TRUE(form.ExportDBName->text().isEmpty());
    nextFile.reset();
    form.SetFileCheck->click();
    EXPECT_TRUE(form.ExportDBName->text().isEmpty());
}

TEST_F(ReportFormTest, TheSaveDialogAsksBeforeReplacingAFileInTheProgramsOwnBox) {
    const QString existing = dir.filePath("kept.txt");
    writeFile(existing, "my notes");
    ReportFormServices own = services();
    own.ReportDialog = {}; // the program's own
    ReportForm form(own);
    // The click goes in as a function because it opens the dialog and does not return until that
    // is closed; the helper has to act in between.
    const kvtest::ReplaceQuestion asked = kvtest::replaceQuestionOfFileDialog(
        [&] { find<QRadioButton>(form, "ReportDestination(2)")->click(); }, existing);
    EXPECT_TRUE(asked.suitesDialog);
    EXPECT_TRUE(asked.suitesBox);
    EXPECT_EQ(asked.shown, "kept.txt already exists. Do you want to overwrite it?");
    EXPECT_TRUE(asked.backInTheDialog);
    EXPECT_EQ(fileBytes(existing), "my notes");
}

TEST_F(ReportFormTest, ASecondRunIntoTheSamePrintFileAsksBeforeReplacingIt) {
    const QString print = dir.filePath("ports.txt");
    ReportForm form(services());
    form.List1->setCurrentRow(7);
    chooseFile(form, print);
    form.OutputFileType->setCurrentIndex(3); // Text Format
    form.Command1->click();
    // No question on the first run, since ports.txt does not exist yet. Its bytes are kept to
    // compare with the run that replaces the file.
    ASSERT_TRUE(messages.isEmpty());
    const QByteArray first = fileBytes(print);
    EXPECT_TRUE(first.startsWith("Device Ports 1\n"));

    writeFile(print, "changed since");
    answer = vb::vbNo;
    form.Command1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, print + " already exists. Do you want to overwrite it?");
    EXPECT_EQ(messages[0].title, "Save Report To File");
    EXPECT_EQ(messages[0].style, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
    EXPECT_EQ(fileBytes(print), "changed since");

    answer = vb::vbYes;
    form.Command1->click();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(fileBytes(print), first);
}

TEST_F(ReportFormTest, AReplacingRunThatFailsKeepsThePrintFileThatWasThere) {
    const QString print = dir.filePath("ports.txt");
    ReportForm form(services());
    form.List1->setCurrentRow(7);
    chooseFile(form, print);
    form.OutputFileType->setCurrentIndex(3); // Text Format
    // Written after the name was chosen and before the run, so the question about replacing comes
    // from the run itself.
    writeFile(print, "the planner's file");
    answer = vb::vbYes;
    // The report file is damaged while the question is open, so the second run fails.
    whenAsked = [&] { writeFile(form.Text1->text(), "not a report"); };
    form.Command1->click();
    whenAsked = nullptr;
    // At least two: the question, then the failure. With one message the run would have stopped
    // before or at the question and proved nothing about the file's survival.
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(fileBytes(print), "the planner's file");
    // No set-aside copy under the .old name may stay beside the file once the run is over.
    EXPECT_FALSE(QFile::exists(print + ".old"));
}

TEST_F(ReportFormTest, FailuresShowTheirMessages) {
    ReportForm form(services());
    exportSucceeds = false;
    form.Command1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Problem exporting data");

    exportSucceeds = true;
    form.ReportBrowse->click(); // no report chosen
    form.ExportOnlyCheck->click();
    form.ExportOnlyCheck->click();
    // Called directly because the button is disabled without a report and click() would do
    // nothing. The handler must check for itself, as it can be reached by other ways than the
    // button.
    form.Command1_Click();
    EXPECT_EQ(messages.last().text, "Please select a report");

    form.ReportBrowse->click();
    form.List1->setCurrentRow(0);
    // Deleted after it was chosen, so the error arises in the run and not in the selection.
    QFile::remove(folder + "devdetl1.rpt");
    form.Command1->click();
    EXPECT_EQ(messages.last().title, "Report Failure");
    EXPECT_TRUE(messages.last().text.contains("Error code 53: The report file " + folder +
                                              "devdetl1.rpt does not exist."))
        << messages.last().text.toStdString();
    EXPECT_TRUE(form.Command2->isEnabled());

    form.List1->setCurrentRow(7);
    find<QRadioButton>(form, "ReportDestination(1)")->click();
    print::PrintSurface failing;
    // The folder does not exist, so the PDF cannot be opened and printing fails on a surface that
    // is otherwise set up.
    failing.usePdfFile(dir.filePath("no/folder/out.pdf"));
    printer = &failing;
    form.Command1->click();
    EXPECT_EQ(messages.last().title, "Printer Unavailable");
    print::PrintSurface none;
    // Depends on the machine: only where no printer can be taken up is the second message checked.
    if (!none.usePrinter()) {
        printer = &none;
        form.Command1->click();
        EXPECT_EQ(messages.last().title, "No Printer Defined");
    }
}

// The failure box ends its sentence once, whether the error's own text ends in a stop (a
// database's) or not (the report engine's).
TEST_F(ReportFormTest, AFailureEndsInOneStopInEitherLanguage) {
    const QString report = folder + QStringLiteral("devdetl1.rpt");
    const QString dataFile = folder + QStringLiteral("foo.mdb");
    const struct {
        const char *failure;
        std::function<void()> make;
        QString stem; // the end of the error's text, without a stop
    } cases[] = {
        {"a data file that is no database", [&] { writeFile(fixture, QByteArray(4096, 'x')); },
         QStringLiteral("Unrecognized database format '%1'").arg(dataFile)},
        {"a report file that is gone", [&] { QFile::remove(report); },
         QStringLiteral("%1 does not exist").arg(report)},
    };
    const struct {
        const char *language;
        QString stop;
    } languages[] = {{"en", QStringLiteral(".")}, {"ja", QStringLiteral("。")}};
    for (const auto &c : cases) {
        for (const auto &l : languages) {
            SCOPED_TRACE(std::string(c.failure) + ", " + l.language);
            const kvtest::LanguageScope language(l.language);
            ReportForm form(services());
            form.List1->setCurrentRow(0);
            // Done after the form is built and the report chosen, so the failure occurs while
            // running. The messages are cleared because the four rounds share one fixture.
            c.make();
            messages.clear();
            form.Command1->click();
            ASSERT_EQ(messages.size(), 1);
            // Stem and stop together at the very end catch both mistakes: a missing stop, and a
            // doubled one such as "..", where the text before the last stop would no longer be the
            // stem.
            EXPECT_TRUE(messages[0].text.endsWith(c.stem + l.stop)) << messages[0].text.toStdString();
            EXPECT_EQ(form.exportPath(), dataFile);
            // Both files are restored whichever was damaged, so each round starts with a working
            // database and report.
            kvtest::writeReportFixture(fixture, 13, 2);
            QFile::remove(report);
            QFile::copy(kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/devdetl1.rpt"),
                        report);
        }
    }
}

TEST_F(ReportFormTest, OneReportIsPrintedToPdf) {
    ReportForm form(services());
    form.List1->setCurrentRow(2); // grouped by category
    print::PrintSurface pdf;
    const QString pdfPath = dir.filePath("devices.pdf");
    pdf.usePdfFile(pdfPath);
    printer = &pdf;
    find<QRadioButton>(form, "ReportDestination(1)")->click();
    form.Command1->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(fileBytes(pdfPath).startsWith("%PDF"));
}

TEST_F(ReportFormTest, ClosingAndDoubleClicksWaitForTheRun) {
    ReportForm form(services());
    // Shown for real, as isVisible() below has to tell an open form from a closed one.
    form.show();
    bool stillOpen = false, closeDisabled = false;
    // Runs inside the export, in the middle of the click on Command1. Closing the window and
    // rejecting the dialog are separate ways out, so both are tried.
    duringExport = [&] {
        closeDisabled = !form.Command2->isEnabled();
        form.close();
        form.reject();
        form.List1_DblClick(); // a second run is not started inside the first
        stillOpen = form.isVisible();
    };
    form.Command1->click();
    EXPECT_TRUE(closeDisabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(exports, 1);
    EXPECT_TRUE(form.Command2->isEnabled());
    duringExport = nullptr;
    // With the run over, the same button must close the form, so the block on closing lasts no
    // longer than the run.
    form.Command2->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ReportFormTest, HelpOpensItsTopic) {
    ReportForm form(services());
    find<QPushButton>(form, "Command3")->click();
    EXPECT_EQ(helpShown, QList<int>{11649});
}

} // namespace
} // namespace kvdesign
