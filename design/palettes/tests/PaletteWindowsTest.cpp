// How palette windows are opened (new, recent, given or chosen files), numbered and
// docked, and the shut-down's save question over all of them.
#include "design/palettes/PaletteWindows.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmPalMenu.h"
#include "design/palettes/frmPalette.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "foundation/modResource.h"

namespace kvpalettetest {
namespace {

// Tests PaletteWindows with real windows but without real dialogs. It is given one function that
// builds a window and one that asks for a file; this class supplies both and also acts as the host
// with room for two docked windows.
class PaletteWindowsTest : public PaletteTest, public HelperHost {
protected:
    PaletteWindowsTest()
        : helpers(*this), windows(
                              context,
                              [this](int number) {
                                  PaletteFormServices services;
                                  // A window's own file dialog is always cancelled here; the
                                  // shut-down test relies on this when it answers Yes.
                                  services.fileDialog = [](const SaveAsRequest &, bool, QWidget *) {
                                      return std::optional<QString>();
                                  };
                                  auto *form = new frmPalette(context, menus, services, number);
                                  // Unlike a window that is merely hidden, one that closes here is
                                  // deleted by Qt, so a pointer to it must not be used after
                                  // close().
                                  form->setAttribute(Qt::WA_DeleteOnClose);
                                  form->registerHelper(helpers);
                                  form->show();
                                  return form;
                              },
                              [this](const SaveAsRequest &request) {
                                  // Keeps the request for checking and hands out chosen once;
                                  // without one the user has cancelled.
                                  asked.append(request);
                                  return std::exchange(chosen, std::nullopt);
                              }) {
        menus.services.showStatus = [this](const QString &text) { shell.ShowStatusMessage(text); };
    }
    // Windows go first, while the holders and the helper collection still exist for them to refer
    // to; the holders that are left follow.
    ~PaletteWindowsTest() override {
        for (frmPalette *form : windows.forms())
            delete form;
        qDeleteAll(holders);
    }

    QWidget *DockLeftPosition() override {
        // Two holders is the limit, and null tells the caller there is no room. The list counts
        // holders in use, so a released one makes room again.
        if (holders.size() >= 2)
            return nullptr;
        holders.append(new QWidget);
        return holders.last();
    }
    void releaseDockPosition(QWidget *holder) override {
        // Taken off the list before it is deleted, or the destructor would delete it a second
        // time.
        holders.removeAll(holder);
        delete holder;
    }
    void ShowStatusMessage(const QString &text) override { shell.ShowStatusMessage(text); }

    // Writes a palette file with one device and returns its path. It is made in a palette outside
    // the window list, so it does not count in windows.forms(), and cleared at the end so that the
    // file is free to be opened.
    QString savedPalette(const QString &name) {
        ShownPalette &p = newPalette();
        EXPECT_NE(p.palette.CreateDeviceFromDBRow(1), nullptr);
        const QString file = run.path(name);
        EXPECT_TRUE(p.palette.SaveAs(file));
        p.palette.clear_DesignSheet();
        return file;
    }

    frmPalMenu menus;
    colHelperWindows helpers;
    // Declared after menus and helpers, which the windows it builds refer to.
    PaletteWindows windows;
    QList<QWidget *> holders;
    std::optional<QString> chosen;
    QList<SaveAsRequest> asked;
};

TEST_F(PaletteWindowsTest, TwoPalettesDockAndTheThirdFloats) {
    kv::settings().booDockTwoPalettes = true;
    // No third argument is given, so the setting above decides about docking.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(windows.LoadDevicePalette(-1), nullptr);
    const QList<frmPalette *> forms = windows.forms();
    ASSERT_EQ(forms.size(), 3);
    EXPECT_TRUE(forms[0]->ObjHelper()->booDocked);
    EXPECT_TRUE(forms[1]->ObjHelper()->booDocked);
    EXPECT_FALSE(forms[2]->ObjHelper()->booDocked);
    // The window that found no room says so in the status bar, and still opens as a normal empty
    // palette.
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2122));
    EXPECT_EQ(forms[2]->objPalette()->strFileName(), QStringLiteral("[Empty]"));
    // The third argument, false, asks for a floating window.
    EXPECT_FALSE(windows.LoadDevicePalette(-1, {}, false)->PaletteForm() == nullptr);
    EXPECT_FALSE(windows.forms().last()->ObjHelper()->booDocked) << "the caller's choice wins";
}

TEST_F(PaletteWindowsTest, WindowNumbersAreNeverUsedTwice) {
    cDevicePalette *first = windows.LoadDevicePalette(-1, {}, false);
    cDevicePalette *second = windows.LoadDevicePalette(-1, {}, false);
    EXPECT_EQ(first->ID(), QStringLiteral("1Palette"));
    EXPECT_EQ(second->ID(), QStringLiteral("2Palette"));
    EXPECT_EQ(windows.paletteWithID(QStringLiteral("2Palette")), second);
    // Leaves one window open. A number taken from the count of windows would now give 2 again,
    // whereas the next window must be 3.
    ASSERT_TRUE(windows.formOf(second)->close());
    cDevicePalette *third = windows.LoadDevicePalette(-1, {}, false);
    EXPECT_EQ(third->ID(), QStringLiteral("3Palette"));
    // The helper's ID carries the same number as the palette's.
    EXPECT_EQ(windows.formOf(third)->ObjHelper()->ID, QStringLiteral("frmPalette3"));
}

TEST_F(PaletteWindowsTest, RecentGivenAndChosenFiles) {
    const QString file = savedPalette(QStringLiteral("recent.kdp"));
    // From mode 3 on, the mode less 3 is the index in this list: mode 3 reads entry 0, which is
    // empty, and mode 4 reads entry 1, the saved file.
    kv::settings().strRecentPalettes = {QString(), file, QString(), QString(), QString()};
    // An empty entry gives a new palette.
    EXPECT_EQ(windows.LoadDevicePalette(3, {}, false)->strFileName(), QStringLiteral("[Empty]"));
    cDevicePalette *recent = windows.LoadDevicePalette(4, {}, false);
    EXPECT_EQ(recent->strFileName(), file);
    EXPECT_EQ(recent->ScreenObjects.Count(), 1);
    // From now on mode 3 names this file, which the next request uses.
    EXPECT_EQ(kv::settings().strRecentPalettes[0], file) << "a load moves the file to the front";
    // The same recent palette again: said so, and the window that shows it is the answer;
    // no second window, empty and named "[Error]", is left behind.
    answers.then(kv::UserAnswer::click(0));
    EXPECT_EQ(windows.LoadDevicePalette(3, {}, false), recent);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Requested palette %1 is already open.").arg(file));
    // The empty palette and the recent one; the repeated request added none.
    EXPECT_EQ(windows.forms().size(), 2);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: ")) << "no longer loading";
    // Mode 1 without a file asks; cancelling makes no window.
    EXPECT_EQ(windows.LoadDevicePalette(1, {}, false), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.last().title, QStringLiteral("Load Device Palette"));
    EXPECT_TRUE(asked.last().mustExist);
    EXPECT_EQ(windows.forms().size(), 2);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: ")) << "no longer loading";
    // Modes no caller passes act as 1.
    const QString other = savedPalette(QStringLiteral("other.kdp"));
    // Mode 12 lies past the five recent entries, so the file comes from the dialog, which returns
    // this one.
    chosen = other;
    EXPECT_EQ(windows.LoadDevicePalette(12, {}, false)->strFileName(), other);
}

TEST_F(PaletteWindowsTest, AMissingFileLeavesAnEmptyWindowNamedError) {
    answers.then(kv::UserAnswer::click(0));
    const QString missing = run.path(QStringLiteral("palettes/default1.kdp"));
    cDevicePalette *palette = windows.LoadDevicePalette(1, missing, false);
    // A file that fails to load still yields a window, in contrast to a cancelled dialog, which
    // yields null.
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->strFileName(), QStringLiteral("[Error]"));
    // Only the first 30 characters are compared, since the last value put into the text is left
    // empty here.
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2117, {missing, 53, QString()}).left(30)));
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: ") + kv::GetResString(3032, {missing}));
}

TEST_F(PaletteWindowsTest, TheShutDownAsksOnceForEveryChangedPalette) {
    cDevicePalette *changed = windows.LoadDevicePalette(-1, {}, false);
    cDevicePalette *unchanged = windows.LoadDevicePalette(-1, {}, false);
    ASSERT_NE(changed->CreateDeviceFromDBRow(1), nullptr);
    ASSERT_NE(unchanged, nullptr);
    answers.then(kv::UserAnswer::click(2)); // Cancel
    // True means the shut-down must stop.
    EXPECT_TRUE(windows.AskToSavePalettes());
    answers.then(kv::UserAnswer::click(0)); // Yes, then the Save As dialog is cancelled
    // Yes leads to Save As because the palette has no file yet. That dialog is cancelled, so
    // nothing was saved and the shut-down stops too.
    EXPECT_TRUE(windows.AskToSavePalettes());
    EXPECT_TRUE(changed->sheet()->DirtySinceCheckpoint()) << "not marked unchanged";
    answers.then(kv::UserAnswer::click(1)); // No
    EXPECT_FALSE(windows.AskToSavePalettes());
    // One question for each of the three calls: the unchanged palette was never asked about.
    EXPECT_EQ(answers.asked().size(), 3);
    // No marks the palette as unchanged, and that is what keeps the windows from asking again as
    // they close below.
    EXPECT_FALSE(changed->sheet()->DirtySinceCheckpoint());
    for (frmPalette *form : windows.forms())
        EXPECT_TRUE(form->close());
    EXPECT_EQ(answers.asked().size(), 3) << "the windows' closing asks no more";
}

} // namespace
} // namespace kvpalettetest
