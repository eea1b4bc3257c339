// LogoOptionsTest.cpp - the Logo Preview dialog driven by its controls' names: the size
// and picture it starts with, the size reset when the box is left, a chosen picture and one
// that cannot be read, the sample page from the page setup's parts, and OK and Cancel with
// and without a chosen file.
#include "design/output/LogoOptions.h"
#include "design/output/LogoPicture.h"
#include "design/output/PrintContext.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Settings.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/print/PreviewView.h"
#include "platform/print/RecordedDocument.h"
#include "platform/win/ScreenTwips.h"
#include "testing/LanguageScope.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Opens the logo dialog on a fixed page setup, works its controls by object name and checks what
// it shows, what it draws on the sample page and what it leaves in the settings and the print
// context. The file dialog is replaced by a function that returns the test's answer, and message
// boxes go to scripted answers that keep a record of each prompt. Settings and page setup parts
// are filled in before open(), because the dialog takes its starting state from them. The
// program's logo and its settings change only when OK is clicked.
class EditedPageSetup : public PageSetupTexts {
public:
    QString parts[6];
    QString headerFooterText(int position) const override { return parts[position]; }
};

class LogoOptionsTest : public ::testing::Test {
protected:
    LogoOptionsTest() {
        // Fixes the screen scale, so the sizes expected in twips do not depend on the machine
        // running the tests.
        win::setTwipsPerPixel(15, 15);
        // The settings are shared by the whole program. After the reset the logo file name is
        // "none", which later checks rely on.
        kv::resetSettings();
        logoFile = run.path(QStringLiteral("logo.png"));
        // Width and height differ, so a swap of the two would show in the size checks.
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(logoFile);
    }

    // Builds the dialog with this fixture's context and page setup, both of which must outlive it.
    // The function at the end stands for the file dialog: it notes the title and filter it was
    // given and returns answer.
    std::unique_ptr<LogoOptions> open() {
        return std::make_unique<LogoOptions>(context, &setup, nullptr,
                                             [this](QWidget *, const QString &title, const QString &filter) {
                                                 asked.append(title + QStringLiteral(" / ") + filter);
                                                 return answer;
                                             });
    }
    // The tests use index 0 for loading a logo, 2 for OK and 3 for Cancel.
    static QPushButton *button(LogoOptions &dialog, int index) {
        return dialog.findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(index));
    }
    static QLineEdit *sizeBox(LogoOptions &dialog) {
        return dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    }
    // The surface belongs to the dialog's preview control, so the reference is good only while the
    // dialog lives.
    static const print::PrintSurface &sample(LogoOptions &dialog) {
        return dialog.findChild<print::PreviewView *>(QStringLiteral("vsPrinter1"))->surface();
    }
    // Collects the pictures of the first page in the order they were drawn, which the tests use to
    // tell the header's logo from the footer's.
    static std::vector<print::DrawOp> pictures(const print::PrintSurface &surface) {
        std::vector<print::DrawOp> found;
        for (const print::DrawOp &op : surface.document().page(0).ops)
            if (op.kind == print::DrawKind::Picture)
                found.push_back(op);
        return found;
    }

    kvtest::RunDir run;
    QString logoFile;
    PrintContext context;
    EditedPageSetup setup;
    // The path the file dialog returns; no value means the user cancelled it.
    std::optional<QString> answer;
    QStringList asked;
    kv::ScriptedAnswers answers; // the message boxes shown
    // Declared after answers, whose address it takes, so it is also destroyed before them.
    kv::ScopedAnswerProvider provider{&answers};
};

TEST_F(LogoOptionsTest, ItStartsWithTheLogoSettingsAndItsCaptions) {
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("50%");
    kv::settings().PrintLayoutDefaults.LogoFilename = logoFile;
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Logo Preview"));
    EXPECT_EQ(button(*dialog, 0)->text(), QStringLiteral("Load Logo..."));
    EXPECT_EQ(button(*dialog, 3)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->findChild<QGroupBox *>(QStringLiteral("Frame2"))->title(), QStringLiteral("Logo Size"));
    EXPECT_EQ(sizeBox(*dialog)->text(), QStringLiteral("50%"));
    EXPECT_EQ(dialog->logic().picture.size(), QSize(24, 12));
    // A missing file, "none" and a picture Qt cannot read all give the main icon.
    const QString notAPicture = run.path(QStringLiteral("logo.wmf"));
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length of 26 covers the 4 leading bytes and the 22 characters after them, so it has to
    // change along with the text.
    file.write(QByteArray("\xD7\xCD\xC6\x9A not really a metafile", 26));
    file.close();
    for (const QString &name :
         {QStringLiteral("none"), run.path(QStringLiteral("missing.bmp")), notAPicture}) {
        SCOPED_TRACE(name.toStdString());
        kv::settings().PrintLayoutDefaults.LogoFilename = name;
        EXPECT_EQ(open()->logic().picture, MainIconPicture());
    }
}

// The box is judged by the number in it: zero, a negative number or no number at all brings back
// "100%". Other text stays as typed, so "75" gains no per cent sign and "2%" is kept although it
// is tiny.
TEST_F(LogoOptionsTest, ASizeOfNothingOrLessIsReset) {
    auto dialog = open();
    const struct {
        const char *typed, *kept;
    } cases[] = {{"abc", "100%"}, {"0", "100%"}, {"-20%", "100%"}, {"2%", "2%"}, {"75", "75"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        sizeBox(*dialog)->setText(QLatin1String(c.typed));
        // Setting the text from code does not move the focus, so the handler is called directly.
        dialog->Text1_LostFocus();
        EXPECT_EQ(sizeBox(*dialog)->text(), QLatin1String(c.kept));
    }
}

TEST_F(LogoOptionsTest, TheSamplePageShowsTheLogoWhereThePageSetupAsksForIt) {
    kv::settings().PrintLayoutDefaults.LogoFilename = logoFile;
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("100%");
    setup.parts[2] = QStringLiteral("&L");
    // The logo code stands between words here and in lower case. The whole part is still given
    // over to the logo, which is why the left part of the footer is empty below.
    setup.parts[3] = QStringLiteral("logo &l here");
    auto dialog = open();
    const print::PrintSurface &page = sample(*dialog);
    // The three parts are joined by bars. A part with the logo code is left blank and another one
    // reads Sample.
    EXPECT_EQ(page.header(), QStringLiteral("Sample|Sample|"));
    EXPECT_EQ(page.footer(), QStringLiteral("|Sample|Sample"));
    const std::vector<print::DrawOp> drawn = pictures(page);
    ASSERT_EQ(drawn.size(), 2u);
    // 24 x 12 pixels at 20 twips each, on the top right and bottom left edges.
    EXPECT_EQ(drawn[0].rect.size(), QSizeF(480, 240));
    // The logo touches the paper's edge vertically but keeps to the margin sideways.
    EXPECT_DOUBLE_EQ(drawn[0].rect.top(), 0);
    EXPECT_DOUBLE_EQ(drawn[0].rect.right(), page.pageWidth() - page.marginRight());
    EXPECT_DOUBLE_EQ(drawn[1].rect.bottom(), page.pageHeight());
    // 240 twips of logo and 144 clear make 384, less than the minimum of 720.
    EXPECT_DOUBLE_EQ(page.marginTop(), 720); // a small logo keeps half an inch
    // At 50 per cent the logo is half as large.
    sizeBox(*dialog)->setText(QStringLiteral("50%"));
    // Leaving the box draws the sample page again, so the pictures are fetched anew afterwards.
    // Half size means 10 twips per pixel: 24 x 12 pixels become 240 x 120.
    dialog->Text1_LostFocus();
    EXPECT_EQ(pictures(sample(*dialog))[0].rect.size(), QSizeF(240, 120));
    // The sample control has the page's proportions.
    const auto *view = dialog->findChild<print::PreviewView *>(QStringLiteral("vsPrinter1"));
    // The control is sized in whole pixels, so its proportions can only come close to the page's.
    EXPECT_NEAR(double(view->width()) / view->height(), page.pageWidth() / page.pageHeight(), 0.02);
}

TEST_F(LogoOptionsTest, OkWithoutAChosenFileKeepsTheLogoAndTakesTheSize) {
    kv::settings().PrintLayoutDefaults.LogoFilename = logoFile;
    auto dialog = open();
    sizeBox(*dialog)->setText(QStringLiteral("40%"));
    button(*dialog, 2)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.LogoFilename, logoFile);
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.LogoSize, QStringLiteral("40%"));
    // The context's logo is replaced only when a file was chosen, so without one it stays as empty
    // as it began.
    EXPECT_TRUE(context.imgLogo.isNull()); // the program's logo was not touched
}

TEST_F(LogoOptionsTest, AChosenPictureBecomesTheLogoOnOkOnly) {
    const QString other = run.path(QStringLiteral("other.png"));
    QImage picture(10, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(other);
    {
        auto dialog = open();
        answer = other;
        button(*dialog, 0)->click();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Select Logo Picture / All Pictures (*.bmp *.wmf")));
        EXPECT_EQ(dialog->logic().picture.size(), QSize(10, 30));
        button(*dialog, 3)->click(); // Cancel: nothing changes
        // The chosen picture was visible in the dialog, but Cancel leaves the setting at the value
        // the reset gave it.
        EXPECT_EQ(kv::settings().PrintLayoutDefaults.LogoFilename, QStringLiteral("none"));
        EXPECT_TRUE(context.imgLogo.isNull());
    }
    auto dialog = open();
    answer = other;
    button(*dialog, 0)->click();
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.LogoFilename, other);
    EXPECT_EQ(context.imgLogo.size(), QSize(10, 30));
}

TEST_F(LogoOptionsTest, AFileWithoutAPictureLeavesTheShownOne) {
    const QString text = run.path(QStringLiteral("notes.jpg"));
    // The extension is one for pictures but the content is not, so the file passes as a choice and
    // fails on reading.
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words");
    file.close();
    auto dialog = open();
    const QImage before = dialog->logic().picture;
    answer = text;
    button(*dialog, 0)->click();
    EXPECT_EQ(dialog->logic().picture, before);
    // OK after a refused file acts as if none had been chosen: the name stays "none" and does not
    // become the refused path.
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.LogoFilename, QStringLiteral("none"));
    // A cancelled file dialog changes nothing either.
    auto again = open();
    answer.reset();
    // The refused file above has already added a message, so the check compares counts and does
    // not expect zero.
    const qsizetype shown = answers.asked().size();
    button(*again, 0)->click();
    EXPECT_TRUE(again->logic().chosenFile.isEmpty());
    EXPECT_EQ(answers.asked().size(), shown) << "nothing to say";
}

// A chosen file that cannot be the logo is named in a message box that says why, in the
// program's language.
TEST_F(LogoOptionsTest, AFileThatCannotBeTheLogoIsNamedWithTheReason) {
    const QString text = run.path(QStringLiteral("notes.jpg"));
    kvtest::writeFile(text, "plain words");
    const QString damaged = run.path(QStringLiteral("crest.wmf"));
    kvtest::writeFile(damaged, kvtest::damagedMetafile());
    const QString drawing = run.path(QStringLiteral("crest.svg"));
    // The file the drawing names does exist, so the drawing is refused for referring to it and not
    // because it is missing.
    kvtest::writeFile(drawing, kvtest::drawingNaming(logoFile));
    const struct {
        const char *name;
        QString file;
        const char *language;
        const char *shown;
    } cases[] = {
        {"no picture", text, "en",
         "notes.jpg cannot be used as the logo. It is not a kind of picture this "
         "program can read."},
        {"a damaged metafile", damaged, "en",
         "crest.wmf cannot be used as the logo. The picture is damaged "
         "or incomplete."},
        {"a drawing naming a file", drawing, "en",
         "crest.svg cannot be used as the logo. The drawing refers "
         "to another file, which is not allowed."},
        {"no picture, in Japanese", text, "ja",
         "notes.jpg はロゴとして使用できません。このプログラムで読み込める種類の画像ではありません。"},
        {"a drawing naming a file, in Japanese", drawing, "ja",
         "crest.svg "
         "はロゴとして使用できません。この図は別のファイルを参照しています。このような図は使用できません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the dialog, so the language is in force both when the dialog is built and
        // when the message is put together.
        kvtest::LanguageScope language(c.language);
        auto dialog = open();
        const QImage before = dialog->logic().picture;
        answer = c.file;
        // The answers collect messages across all the cases, so each case counts from where the
        // one before it stopped.
        const qsizetype shown = answers.asked().size();
        button(*dialog, 0)->click();
        // Stops the test if no message appeared, since the next check reads the last one.
        ASSERT_EQ(answers.asked().size(), shown + 1);
        EXPECT_EQ(answers.last().prompt.toStdString(), c.shown);
        EXPECT_EQ(dialog->logic().picture, before);
    }
}

} // namespace
