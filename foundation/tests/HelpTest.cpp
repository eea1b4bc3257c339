// HelpTest.cpp - help topics found by context and shown in the help window.
#include "foundation/Help.h"
#include "SettingsFixture.h"
#include "foundation/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QTextBrowser>

using kvtest::SettingsTest;

namespace {
// Asks for help by number and reads the result from the shared help window: its file, its context
// and the text shown in its browser. The application's help adds 11000 to the number it is given,
// while the rules' help uses its number as it is. A page comes from the install folder if it is
// there and otherwise from the built-in resources. One window serves the calls in turn, changing
// its owner as needed, so the later tests follow its lifetime and place.
QString shownText() {
    auto *browser = kv::helpWindow()->findChild<QTextBrowser *>("txtTopic");
    return browser ? browser->toPlainText() : QString();
}
} // namespace

TEST_F(SettingsTest, HelpOpensTheTopicOfAContext) {
    kv::ShowHelp(0); // the contents of the application's help at context 11000
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_TRUE(kv::helpWindow()->isVisible());
    EXPECT_TRUE(kv::helpWindow()->topicFound());
    EXPECT_EQ(kv::helpWindow()->helpFile(), "KVDESIGN.HLP");
    EXPECT_EQ(kv::helpWindow()->context(), 11000);
    EXPECT_TRUE(shownText().contains("Kavolent Draftwell Help"));

    // The window is already open; the same one now shows context 11000 + 649 = 11649.
    kv::ShowHelp(649);
    EXPECT_TRUE(shownText().contains("Reports"));

    // No offset is added here: 501 stays 501.
    kv::ShowRulesHelp(501);
    EXPECT_EQ(kv::helpWindow()->context(), 501);
    EXPECT_TRUE(shownText().contains("No port supports the connection"));
    EXPECT_TRUE(logged("looking for help in " + install() + "KVRULES.HLP with context 501"));

    // Validation errors have a starting point of their own, so 0 leads to 10000 in their file.
    kv::ShowValidationErrorHelp(0);
    EXPECT_EQ(kv::helpWindow()->helpFile(), "KVVERR.HLP");
    EXPECT_EQ(kv::helpWindow()->context(), 10000);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
}

TEST_F(SettingsTest, MissingHelpTopicIsReported) {
    // 98765 + 11000 = 109765, the number in both messages. The window opens even without a page
    // and shows the message as its text.
    kv::ShowHelp(98765);
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_FALSE(kv::helpWindow()->topicFound());
    EXPECT_EQ(shownText(), "The help topic 109765 of KVDESIGN.HLP is not available.");
    EXPECT_TRUE(logged("help topic 109765 of KVDESIGN.HLP not found"));
    // A help file that is not known gives an empty address and not an error.
    EXPECT_TRUE(kv::FindHelpTopic("NOSUCH.HLP", 1).isEmpty());
}

TEST_F(SettingsTest, InstalledTopicsOfTheHelpFolderComeFirst) {
    // The folder is named after the help file, in lower case and without its ending. It must exist
    // before the pages are written into it.
    QDir().mkpath(install() + "kvdesign");
    writeFile(install() + "kvdesign/11000.html", "<html><body><p>Site help contents</p></body></html>");
    writeFile(install() + "kvdesign/11999.html", "<html><body><p>An added topic</p></body></html>");
    EXPECT_EQ(kv::FindHelpTopic("KVDESIGN.HLP", 11000),
              QUrl::fromLocalFile(install() + "kvdesign/11000.html"));
    // 999 + 11000 = 11999, a page that was added only in the folder, so new topics work as well as
    // replaced ones.
    kv::ShowHelp(999);
    EXPECT_TRUE(shownText().contains("An added topic"));
    // This help file has no folder here, so its built-in page is used. The name is given in lower
    // case and is still found.
    EXPECT_EQ(kv::FindHelpTopic("kvrules.hlp", 501), QUrl("qrc:/help/kvrules/501.html"));
}

TEST_F(SettingsTest, HelpBelongsToTheMainWindow) {
    {
        QMainWindow main;
        main.setCentralWidget(new QMdiArea);
        // No owner is named, so the main window becomes the parent; naming the dialog below moves
        // the help window over to it.
        kv::ShowHelp(0);
        ASSERT_NE(kv::helpWindow(), nullptr);
        EXPECT_EQ(kv::helpWindow()->parentWidget(), &main);
        QWidget dialog;
        kv::ShowHelp(649, &dialog);
        EXPECT_EQ(kv::helpWindow()->parentWidget(), &dialog);
    }
    // The dialog is destroyed first and takes the help window with it as its child. The shared
    // pointer must then read null, or the next call would use a deleted window.
    EXPECT_EQ(kv::helpWindow(), nullptr); // went with its owner
    kv::ShowHelp(0);
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
}

TEST_F(SettingsTest, HelpOpensCentredOnItsOwnerAndEscapeClosesIt) {
    QWidget owner;
    owner.setGeometry(300, 200, 640, 480);
    owner.show();
    kv::ShowHelp(0, &owner);
    kv::HelpWindow *help = kv::helpWindow();
    ASSERT_NE(help, nullptr);
    const QPoint ownerCentre = owner.frameGeometry().center();
    EXPECT_LE((help->frameGeometry().center() - ownerCentre).manhattanLength(), 10); // the frame's width

    // Escape in the topic text closes the window; the next help opens it centred again.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the browser itself, since that is where the focus is while reading; the key has to
    // close the window from there.
    QApplication::sendEvent(help->findChild<QTextBrowser *>("txtTopic"), &escape);
    EXPECT_FALSE(help->isVisible());
    // Moved while the help is closed, so that centring again gives a different place from the
    // first time. The kept pointer stays valid, because closing only hides the window.
    owner.move(100, 50);
    kv::ShowHelp(649, &owner);
    EXPECT_TRUE(help->isVisible());
    EXPECT_LE((help->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              10); // the frame's width
    // A window already on the screen stays where the user put it.
    help->move(0, 0);
    kv::ShowHelp(0, &owner);
    EXPECT_EQ(help->pos(), QPoint(0, 0));
}
