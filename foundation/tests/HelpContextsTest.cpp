// HelpContextsTest.cpp - every help topic a window opens has its page, and F1 opens what
// the window's Help button opens.
#include "foundation/HelpContexts.h"
#include "SettingsFixture.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

using kvtest::SettingsTest;

// Walks the table of help contexts and opens each entry, then presses F1 in a small dialog to see
// which topic comes up. Both ways end in the one shared help window, whose context number tells
// what was opened. The F1 tests therefore have to start without a help window, and with the dialog
// active so that the key has a target.
TEST_F(SettingsTest, EveryHelpContextOfTheTableHasItsPage) {
    for (const kv::HelpContext &entry : kv::kHelpContexts)
        for (int screen = 0; screen < entry.count; ++screen) {
            const int context = kv::helpContextOf(entry.topic, screen);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(entry.file).arg(context).toStdString());
            EXPECT_FALSE(kv::FindHelpTopic(entry.file.toString(), context).isEmpty());
            kv::OpenHelp(entry.topic, nullptr, screen);
            // Stops before the window is used in the next lines if none was opened.
            ASSERT_NE(kv::helpWindow(), nullptr);
            EXPECT_TRUE(kv::helpWindow()->topicFound());
            EXPECT_FALSE(kv::helpWindow()->windowTitle().isEmpty());
        }
}

namespace {

// Sets up a dialog with two help buttons that open different topics. No help key is set here; each
// test chooses that itself.
class HelpKeyTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Help windows are shared by the whole process, so one left from an earlier test would
        // make the checks for "no help" fail. Deleting a null pointer does nothing.
        delete kv::helpWindow(); // each test starts with no help open
        auto *layout = new QVBoxLayout(&window);
        for (QPushButton *button : {&contentsHelp, &windowHelp}) {
            button->setParent(&window);
            layout->addWidget(button);
        }
        QObject::connect(&contentsHelp, &QPushButton::clicked,
                         [] { kv::OpenHelp(kv::Help::LabelContents, nullptr); });
        QObject::connect(&windowHelp, &QPushButton::clicked,
                         [] { kv::OpenHelp(kv::Help::DeviceLabelLayout, nullptr); });
        window.show();
        window.activateWindow();
        // Qt reports a focus widget only while a window of the program is active, and activation
        // can arrive late, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // F1 where the focus is, as the user presses it.
    void pressF1() {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, Qt::Key_F1);
    }
    // Gives 0 when no help window exists, so a press that opened nothing fails the comparison
    // without a null pointer being used.
    int shownContext() const { return kv::helpWindow() ? kv::helpWindow()->context() : 0; }

    // The dialog must stay declared before the buttons. Members are destroyed in reverse order, so
    // the buttons leave their parent first; otherwise the dialog would delete children that were
    // not made with new.
    QDialog window;
    QPushButton contentsHelp, windowHelp;
};

} // namespace

TEST_F(HelpKeyTest, F1PressesTheShownHelpButton) {
    kv::SetHelpKey(window, {&contentsHelp, &windowHelp});
    // Hidden after the help key was set: which button F1 presses is decided at the time of the
    // press. With the first one hidden, the second opens 11848; once both are shown, the first in
    // the list wins with 11858.
    contentsHelp.hide();
    pressF1();
    EXPECT_EQ(shownContext(), 11848);
    contentsHelp.show();
    pressF1();
    EXPECT_EQ(shownContext(), 11858);
}

TEST_F(HelpKeyTest, F1OpensTheTopicOfAWindowWithoutAHelpButton) {
    // Here the help key is given a topic in place of buttons, so F1 opens it without clicking
    // anything.
    kv::SetHelpKey(window, kv::Help::Contents);
    pressF1();
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_EQ(kv::helpWindow()->helpFile(), kv::kDesignHelpFile);
    EXPECT_EQ(shownContext(), 11000);
    EXPECT_TRUE(kv::helpWindow()->topicFound());
}

TEST_F(HelpKeyTest, WithoutAHelpKeyF1OpensNothing) {
    pressF1();
    EXPECT_EQ(kv::helpWindow(), nullptr);
}
