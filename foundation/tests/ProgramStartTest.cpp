// ProgramStartTest.cpp - a program's start: Qt's own texts in the chosen language, the
// program's icon on its windows, and the message boxes Qt's own dialogs show as plain text.
#include "FoundationFixtures.h"

#include "foundation/ProgramStart.h"

#include "testing/NamedFiles.h"
#include "testing/ShownText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

using kvtest::EnvScope;

namespace {

// The text Qt gives the standard Cancel button.
QString cancelCaption() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

class ProgramStart : public ::testing::Test {
protected:
    void TearDown() override {
        EnvScope english("KV_LANG", "en");
        kv::StartProgram(kv::ProgramId::Design);
    }
};

} // namespace

TEST_F(ProgramStart, QtsOwnTextsFollowTheChosenLanguage) {
    {
        EnvScope japanese("KV_LANG", "ja");
        kv::StartProgram(kv::ProgramId::Static);
        EXPECT_TRUE(cancelCaption().contains(QString::fromUtf8("キャンセル")))
            << cancelCaption().toStdString();
        kv::StartProgram(kv::ProgramId::Static); // once: a second start changes nothing
        EXPECT_TRUE(cancelCaption().contains(QString::fromUtf8("キャンセル")))
            << cancelCaption().toStdString();
    }
    EnvScope english("KV_LANG", "en");
    kv::StartProgram(kv::ProgramId::Static);
    EXPECT_EQ(cancelCaption().remove('&'), QStringLiteral("Cancel"));
}

TEST_F(ProgramStart, EveryProgramHasItsIconOnEveryWindow) {
    const kv::ProgramId programs[] = {kv::ProgramId::Design, kv::ProgramId::Dxf,    kv::ProgramId::Import,
                                      kv::ProgramId::Merge,  kv::ProgramId::Static, kv::ProgramId::Splash};
    for (kv::ProgramId id : programs) {
        SCOPED_TRACE(kv::programFileName(id).toStdString());
        const QImage drawn = kv::ProgramIcon(id).pixmap(32, 32).toImage();
        ASSERT_FALSE(drawn.isNull()) << "no icon for the program";
        EXPECT_NE(drawn.pixelColor(16, 16).alpha(), 0);
        kv::StartProgram(id);
        QWidget window;
        QWidget dialog(&window, Qt::Dialog);
        EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        EXPECT_EQ(dialog.windowIcon().pixmap(32, 32).toImage(), drawn);
    }
}

namespace {

// What the message box that ask() shows says, read as it shows and closed; and whether it
// was read with its words, not as rich text.
struct BoxShown {
    QString shown;
    bool plain = false;
};
BoxShown boxShown(const std::function<void()> &ask) {
    BoxShown seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (const auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            seen.shown = kvtest::shownText(*text);
            seen.plain = text->textFormat() == Qt::PlainText;
        }
        box->close();
    });
    poll.start(0);
    ask();
    return seen;
}

} // namespace

// Qt's own dialogs (the file dialog's questions, the print dialog's, the file list's) ask
// in message boxes of their own, which would read a file's name as rich text and load the
// pictures an <img> in it names: every program's start makes each box show its words.
TEST_F(ProgramStart, TheBoxesOfQtsOwnDialogsShowANameAsWrittenAndOpenNothing) {
    kvtest::RunDir run;
    kvtest::NamedFiles named(run);
    const auto holding = [](const QByteArray &path) {
        return QStringLiteral("<img src=%1>.kds")
            .arg(QFile::decodeName(path).replace(u'/', QLatin1String("&#47;")));
    };
    const struct {
        const char *what;
        std::function<void(const QString &name)> ask;
    } boxes[] = {
        {"a warning, as the file dialog asks before it deletes",
         [](const QString &name) {
             QMessageBox::warning(nullptr, QStringLiteral("Delete"),
                                  QStringLiteral("Are you sure you want to delete '%1'?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
         }},
        {"a question, as the print dialog asks before it replaces its file",
         [](const QString &name) {
             QMessageBox::question(
                 nullptr, QStringLiteral("Print"),
                 QStringLiteral("%1 already exists.\nDo you want to overwrite it?").arg(name));
         }},
        {"a box of Qt's own made and shown",
         [](const QString &name) {
             QMessageBox box(QMessageBox::Information, QStringLiteral("Rename"), name);
             box.exec();
         }},
        {"Qt's words marked up, as the file list refuses a name",
         [](const QString &name) {
             QMessageBox::information(nullptr, QStringLiteral("Invalid filename"),
                                      QStringLiteral("<b>The name \"%1\" cannot be used.</b><p>Try using "
                                                     "another name.")
                                          .arg(name));
         }},
    };
    const struct {
        const char *program;
        kv::ProgramId id;
    } programs[] = {{"kvdesign", kv::ProgramId::Design}, {"KVDXF", kv::ProgramId::Dxf},
                    {"kvimport", kv::ProgramId::Import}, {"devmerge", kv::ProgramId::Merge},
                    {"kvstatic", kv::ProgramId::Static}, {"kvsplash", kv::ProgramId::Splash}};
    for (const auto &program : programs) {
        SCOPED_TRACE(program.program);
        kv::StartProgram(program.id);
        for (const auto &box : boxes) {
            SCOPED_TRACE(box.what);
            for (const QByteArray &file : {named.local, named.fifo}) {
                const QString name = holding(file);
                const BoxShown seen = boxShown([&] { box.ask(name); });
                EXPECT_TRUE(seen.plain);
                EXPECT_TRUE(seen.shown.contains(name)) << seen.shown.toStdString();
                EXPECT_FALSE(seen.shown.contains(QLatin1String("<b>"))) << "Qt's marks go";
                EXPECT_FALSE(named.opened()) << "the file the name holds was opened";
            }
        }
    }
}
