// ConnOptionsTest.cpp - the port-choice dialog of a connection, driven by its controls'
// names: accepting defaults on and off, whiteboard, alternative media, Cancel, and the
// group start.
#include "design/dialogs/ConnectionChoice.h"
#include "design/dialogs/frmAggList.h"
#include "design/dialogs/frmConnOptions.h"
#include "design/dialogs/tests/DialogsFixture.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/sheet/SheetContext.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/rules/RuleEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace kvdialogstest {
namespace {

using namespace kvdesign;

// Drives the choice of a port for a connection's start or end, on a twelve-port hub and with
// recording fakes for the shell and the states. DisplayStart and DisplayEnd either pick a port
// silently or open the form; the runner then shows it and passes it to the test's script, which
// presses controls found by name. The call returns the chosen port, or null, and SelectedMedia
// tells which media it was chosen for. UnloadConnOptions follows before the next case, so that
// each one starts with a newly loaded form.
class ConnOptionsTest : public DialogsTest {
protected:
    // The rules and settings are global to the program. Both settings are set anew for each test
    // because many tests turn booAcceptDefaults off to bring up the dialog.
    ConnOptionsTest() : pictures(kvf::KVFramework::instance()), model(shell, dialogs, pictures, states) {
        kvrule::installConnectionRules();
        kv::settings().booAcceptDefaults = true;
        kv::settings().booEvaluateAlternativeMedia = true;
        hub = device("CRV", "CRV-H812");
        surrogate = std::make_unique<cSurrogateDevice>(model);
        surrogate->setKFWDevice(hub);
        // Runs the script in place of a modal wait and returns when it ends. A script that presses
        // nothing leaves the form open.
        choice.setModalRunner([this](frmConnOptions &form) {
            ++shown;
            form.show();
            if (script)
                script(form);
        });
        // A known state to begin with, so that a test can tell whether it was put back.
        states.st_state = ST_LineDrawMode;
    }
    ~ConnOptionsTest() override {
        // The form is unloaded first, while the rules and the members it was built with still
        // exist; only then are the global rules removed.
        choice.UnloadConnOptions();
        kvf::setConnectionRules(nullptr);
    }
    static QListWidget &list(frmConnOptions &form, const char *name) {
        return *control<QListWidget>(form, QLatin1String(name));
    }
    static QString title(frmConnOptions &form, const char *name) {
        return control<QGroupBox>(form, QLatin1String(name))->title();
    }

    // Declaration order matters: model is constructed from the shell, dialogs, pictures and states
    // above it, and choice from model and remedies. Destruction runs the other way round.
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    RemedyChooser remedies;
    ConnectionChoice choice{model, remedies};
    kvf::DevicePtr hub;
    std::unique_ptr<cSurrogateDevice> surrogate;
    std::function<void(frmConnOptions &)> script;
    int shown = 0;
};

TEST_F(ConnOptionsTest, TheFirstPortWithoutADialogWhenDefaultsAreAccepted) {
    // Media type 2 with subtype 2 fits the hub's first port, so no question arises. SelectedMedia
    // gives the pair as one number, 2002.
    EXPECT_EQ(choice.DisplayStart(*surrogate, 2, 2, false), hub->AnyPort(0));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(choice.SelectedMedia(), 2002);
    // The state was Working while the framework was asked, and is back.
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_Working")));
    EXPECT_EQ(states.st_state, ST_LineDrawMode);
    // Asked for no dialog, a device without a port for the media gives nothing.
    EXPECT_EQ(choice.DisplayStart(*surrogate, 8, 0, true), nullptr);
    EXPECT_EQ(shown, 0);
}

TEST_F(ConnOptionsTest, TheButtonsOfTheDialog) {
    kv::settings().booAcceptDefaults = false;
    struct Case {
        const char *name;
        std::function<void(frmConnOptions &)> script;
        int port; // AnyPort index; -1 none, -2 a new unconfigured port
    } cases[] = {
        {"Accept the third port",
         [](frmConnOptions &f) {
             // The options are listed in port order, so row 2 stands for AnyPort(2).
             list(f, "lstOptions").setCurrentRow(2);
             click(f, QStringLiteral("Command1_0"));
         },
         2},
        {"Accept at once", [](frmConnOptions &f) { click(f, QStringLiteral("Command1_0")); }, 0},
        {"Cancel", [](frmConnOptions &f) { click(f, QStringLiteral("Command1_1")); }, -1},
        {"closed by the window", [](frmConnOptions &f) { f.reject(); }, -1},
        {"Whiteboard", [](frmConnOptions &f) { click(f, QStringLiteral("Command1_3")); }, -2},
        {"whiteboard ticked, then Cancel",
         [](frmConnOptions &f) {
             // Cancel does not undo the tick. The mode is already on when the form closes, so the
             // result is a new unconfigured port instead of none.
             click(f, QStringLiteral("Check1_1"));
             click(f, QStringLiteral("Command1_1"));
         },
         -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since a whiteboard mode left on by one would keep the dialog of the
        // next from opening.
        shell.whiteboard = false;
        script = c.script;
        const kvf::PortPtr port = choice.DisplayStart(*surrogate, 2, 2, false);
        // Unloaded only after the port has been returned; the checks below no longer need the
        // form.
        choice.UnloadConnOptions();
        if (c.port >= 0) {
            EXPECT_EQ(port, hub->AnyPort(c.port));
        } else if (c.port == -1) {
            // Closing the window counts as Cancel: no port is chosen.
            EXPECT_EQ(port, nullptr);
        } else {
            ASSERT_TRUE(port);
            EXPECT_EQ(port->PortKind(), kvf::portNewGrey);
        }
    }
    EXPECT_EQ(shown, int(std::size(cases)));
    // Relies on the ticking case being the last one, as the loop resets the mode only at the start
    // of a pass. The call below needs it on too: no port of the hub takes media 8, 0, yet a new
    // port comes back.
    EXPECT_TRUE(shell.whiteboard) << "the ticked box is the program's whiteboard mode";
    // In whiteboard mode no dialog is shown and the framework is not asked.
    EXPECT_EQ(choice.DisplayStart(*surrogate, 8, 0, false)->PortKind(), kvf::portNewGrey);
    EXPECT_EQ(shown, int(std::size(cases)));
}

TEST_F(ConnOptionsTest, ConfigureDeviceWaitsWhileACombinedDevicesContentsAreOpen) {
    kv::settings().booAcceptDefaults = false;
    SheetContext sheets(model, kvf::KVFramework::instance());
    // Starts empty, so a script that never ran fails the first check instead of passing for a
    // disabled button. Later the expected value alternates, so a stale one would show as well.
    std::optional<bool> configurable;
    script = [&](frmConnOptions &f) {
        configurable = control<QPushButton>(f, QStringLiteral("Command2"))->isEnabled();
        click(f, QStringLiteral("Command1_1"));
    };
    choice.DisplayStart(*surrogate, 2, 2, false);
    choice.UnloadConnOptions();
    EXPECT_EQ(configurable, true);
    {
        // Building the contents form is enough to hold Command2 back; it is never shown. The block
        // ends its life, after which the button is enabled again.
        frmAggList contents(sheets);
        choice.DisplayStart(*surrogate, 2, 2, false);
        choice.UnloadConnOptions();
        EXPECT_EQ(configurable, false);
    }
    choice.DisplayStart(*surrogate, 2, 2, false);
    choice.UnloadConnOptions();
    EXPECT_EQ(configurable, true);
}

TEST_F(ConnOptionsTest, AlternativeMediaChangeTheMediaOfTheConnection) {
    // FDDI: no port of the hub takes it; the media it takes are offered instead.
    script = [](frmConnOptions &f) {
        EXPECT_EQ(title(f, "Frame4"), QStringLiteral("No ports support this connection."));
        EXPECT_EQ(list(f, "lstOptions").count(), 0);
        QListWidget &media = list(f, "lstMedia");
        // A value of -1 means that no such entry was found.
        int change = -1, adaptor = -1;
        for (int i = 0; i < media.count(); ++i) {
            // The entry that changes the media is recognised by its full text, built from the same
            // resource and media name; adaptor entries are known by how they begin.
            if (media.item(i)->text() == kv::GetResString(2167, {modMedia::GetMediaName(2, 2)}))
                change = i;
            if (media.item(i)->text().startsWith(QLatin1String("To use ")))
                adaptor = i;
        }
        // Ends the script if the entry is missing, because its row is used below. The adaptor row
        // is only checked for presence, so an EXPECT is enough there.
        ASSERT_GE(change, 0);
        EXPECT_GE(adaptor, 0) << "thin coax with an adaptor";
        media.setCurrentRow(change);
        // Selecting a row in code emits no click, so the signal is sent by hand to make the form
        // react.
        emit media.itemClicked(media.item(change));
        // From none to all twelve: the port list is refilled for the new media while the form
        // stays open.
        EXPECT_EQ(list(f, "lstOptions").count(), 12);
        click(f, QStringLiteral("Command1_0"));
    };
    kv::settings().booAcceptDefaults = false;
    EXPECT_EQ(choice.DisplayStart(*surrogate, 8, 0, false), hub->AnyPort(0));
    // The connection was asked for with 8, 0 but goes on with 2002, so a caller has to read the
    // media back after the choice.
    EXPECT_EQ(choice.SelectedMedia(), 2002);
}

TEST_F(ConnOptionsTest, AnAdaptorMediaWithoutAdaptorDevicesListsNoneAndAcceptMakesNone) {
    script = [](frmConnOptions &f) {
        QListWidget &media = list(f, "lstMedia");
        // Takes the first adaptor entry. Should there be none, nothing is clicked and the title
        // check below reports it.
        for (int i = 0; i < media.count(); ++i)
            if (media.item(i)->text().startsWith(QLatin1String("To use "))) {
                media.setCurrentRow(i);
                emit media.itemClicked(media.item(i));
                break;
            }
        EXPECT_EQ(title(f, "Frame4"), QStringLiteral("Available Devices"));
        // Must hold before item(0) is read. The one row is a message, not a device that could be
        // chosen.
        ASSERT_EQ(list(f, "lstOptions").count(), 1);
        EXPECT_EQ(list(f, "lstOptions").item(0)->text(), QStringLiteral("No compatible devices found."));
        QListWidget &options = list(f, "lstOptions");
        // Disabled at first, but a press on any entry enables it, even on the message. That is why
        // Accept has to cope with a row that stands for no device.
        EXPECT_FALSE(control<QAbstractButton>(f, QStringLiteral("Command1_0"))->isEnabled());
        options.setCurrentRow(0);
        emit options.itemPressed(options.item(0)); // a press on an entry enables Accept
        click(f, QStringLiteral("Command1_0"));
        EXPECT_TRUE(f.isVisible()) << "nothing chosen: the dialog stays open";
        EXPECT_TRUE(control<QAbstractButton>(f, QStringLiteral("Command1_0"))->isEnabled());
        // Accept left the form open, so Cancel is needed to end the dialog, and the result is
        // null.
        click(f, QStringLiteral("Command1_1"));
    };
    kv::settings().booAcceptDefaults = false;
    EXPECT_EQ(choice.DisplayStart(*surrogate, 8, 0, false), nullptr);
}

// The title names the media the connection begins with; with no media to name, the
// dialog keeps its own title.
TEST_F(ConnOptionsTest, TheTitleNamesTheMediaWhenThereIsOne) {
    kv::settings().booAcceptDefaults = false;
    const struct {
        const char *name;
        // Type -1 stands for no media, which leaves no name to put in the title.
        vb::Integer type, subtype;
        QString title;
    } cases[] = {
        {"a media", 2, 2, QStringLiteral("Begin connection using %1").arg(modMedia::GetMediaShortName(2, 2))},
        {"no media", -1, 0, QStringLiteral("Start Connection")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script = [&](frmConnOptions &f) {
            // Read while the form is open, as the form is unloaded at the end of each pass.
            EXPECT_EQ(f.windowTitle(), c.title);
            click(f, QStringLiteral("Command1_1"));
        };
        choice.DisplayStart(*surrogate, c.type, c.subtype, false);
        choice.UnloadConnOptions();
    }
    EXPECT_EQ(shown, int(std::size(cases)));
}

TEST_F(ConnOptionsTest, AGroupStartHidesTheOptionsAndListsNoAdaptors) {
    // Set before the call, because the form decides from the state what it shows.
    states.st_state = ST_GroupConnectStarting;
    kv::settings().booAcceptDefaults = false;
    script = [](frmConnOptions &f) {
        // A child reports itself visible only when its window is shown too. The runner has shown
        // the form by now, so false means that the frame itself is hidden.
        EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Frame2"))->isVisible());
        EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Frame3"))->isVisible());
        EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Command1_3"))->isEnabled());
        EXPECT_EQ(title(f, "Frame1"), QStringLiteral("Group Connect"));
        EXPECT_NE(title(f, "Frame4"), QStringLiteral("Available Devices"));
        click(f, QStringLiteral("Command1_1"));
    };
    // Thin coax: only with an adaptor (a "W" message).
    EXPECT_EQ(choice.DisplayStart(*surrogate, 1, 0, false), nullptr);
    // The dialog does open in a group start, even though no port takes the media directly.
    EXPECT_EQ(shown, 1);
    // Unlike a plain start, this one never switches the state to Working, so the group state is
    // not disturbed on the way.
    EXPECT_FALSE(states.calls.contains(QStringLiteral("SetState: ST_Working")));
}

TEST_F(ConnOptionsTest, TheEndOfAConnectionAndExplainsHelpTopic) {
    kvf::DevicePtr pc = device("QRT", "QRT-Q1");
    const kvf::PortPtr source = pc->AnyPort(0);
    // Defaults are still accepted here, so the end of the connection takes the first port without
    // showing the form.
    EXPECT_EQ(choice.DisplayEnd(*surrogate, source, 2, 2), hub->AnyPort(0));
    frmConnOptions *form = choice.form();
    // The form is loaded even when it is not shown and stays so until it is unloaded, which lets
    // its caption and help topic be read here.
    ASSERT_TRUE(form);
    EXPECT_EQ(form->logic().lngHelpContext, 12998) << "an E0 message has no number to explain";
    EXPECT_EQ(form->logic().caption,
              QStringLiteral("Complete connection using %1").arg(modMedia::GetMediaShortName(2, 2)));
    // In a group connection no dialog is shown for a device without a port.
    states.st_state = ST_GroupConnect;
    // With defaults off, a dialog would normally open for a device without a fitting port; the
    // group state alone prevents it.
    kv::settings().booAcceptDefaults = false;
    EXPECT_EQ(choice.DisplayEnd(*surrogate, source, 8, 0), nullptr);
    // Covers both calls of the test.
    EXPECT_EQ(shown, 0);
}

TEST_F(ConnOptionsTest, EnterAcceptsAndEachOptionShowsOneCheckMark) {
    kv::settings().booAcceptDefaults = false;
    QString focused;
    script = [&](frmConnOptions &f) {
        // Without an active window Qt reports no focus widget, and the key press below would have
        // no target.
        QApplication::setActiveWindow(&f);
        QWidget *focus = QApplication::focusWidget();
        // Stays empty when nothing has the focus, so the check after the call fails with a clear
        // message instead of a crash on a null pointer.
        focused = focus ? focus->objectName() : QString();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            auto *ribbon = control<QAbstractButton>(f, QStringLiteral("SSRibbon1_%1").arg(i));
            auto *box = control<QCheckBox>(f, QStringLiteral("Check1_%1").arg(i));
            // Each option has two controls, a ribbon button and a check box, which must agree on
            // its state.
            EXPECT_EQ(ribbon->isChecked(), box->isChecked());
            EXPECT_TRUE(ribbon->text().isEmpty()) << "the check box alone shows the check mark";
        }
        // Sent to whichever control has the focus, as a user's key would be. It accepts because
        // the focus starts on Command1_0.
        if (focus)
            QTest::keyClick(focus, Qt::Key_Return);
    };
    const kvf::PortPtr port = choice.DisplayStart(*surrogate, 2, 2, false);
    EXPECT_EQ(focused, QStringLiteral("Command1_0"));
    EXPECT_EQ(port, hub->AnyPort(0)) << "Enter took the first port, as Accept does";
}

// A connection whose port was taken without the dialog loads and unloads it all the same:
// the place it leaves is where the dialog opens, not the screen's top left corner.
TEST_F(ConnOptionsTest, TheDialogOpensCentredAfterConnectionsMadeWithoutIt) {
    // This first connection has to go without a dialog: the form is loaded but never shown, and
    // the unload after it is what could leave a wrong place behind.
    EXPECT_EQ(choice.DisplayStart(*surrogate, 2, 2, false), hub->AnyPort(0));
    EXPECT_EQ(shown, 0);
    choice.UnloadConnOptions();
    kv::settings().booAcceptDefaults = false;
    QRect frame;
    script = [&](frmConnOptions &f) {
        // Taken while the form is visible and includes the window's border, so it is the place the
        // user sees.
        frame = f.frameGeometry();
        click(f, QStringLiteral("Command1_1"));
    };
    choice.DisplayStart(*surrogate, 2, 2, false);
    ASSERT_EQ(shown, 1);
    const QScreen *screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(screen->availableGeometry().contains(frame)) << frame.x() << "," << frame.y();
    // Two pixels are allowed for halving odd widths. Only the horizontal centre is compared;
    // vertically the frame just has to fit on the screen.
    EXPECT_LE(std::abs(frame.center().x() - screen->geometry().center().x()), 2) << frame.x();
    EXPECT_NE(frame.topLeft(), screen->availableGeometry().topLeft());
}

} // namespace
} // namespace kvdialogstest
