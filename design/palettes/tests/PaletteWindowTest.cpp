// The device palette window offscreen: its controls, how it opens, drags from it, its
// menus through the menu host, the Rename dialog, and closing with the save question.
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmPalDvcRename.h"
#include "design/palettes/frmPalMenu.h"
#include "design/palettes/frmPalette.h"
#include "design/palettes/tests/PaletteFixture.h"
#include "foundation/modResource.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "testing/ForeignData.h"
#include "testing/LogCatcher.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace kvpalettetest {
namespace {

// The menu as it was when it popped up: each item's name, shown and enabled.
struct ShownMenu {
    // Object name of the menu that popped up, while items covers the named actions of every menu.
    // A name that is not in items reads as neither shown nor enabled.
    QString menu;
    QMap<QString, QPair<bool, bool>> items;
};

// Runs real palette windows against one shared menu form. Hooks replace whatever would wait for a
// user: a popup is recorded in popups, a file dialog is answered from openAnswer or saveAnswer,
// and status texts go to the fixture's shell. The class is also the windows' HelperHost, one that
// has no dock position to give.
class PaletteWindowTest : public PaletteTest, public HelperHost {
protected:
    PaletteWindowTest() : helpers(*this) {
        menus.services.showStatus = [this](const QString &text) { shell.ShowStatusMessage(text); };
        // Runs in place of showing the menu. The state is copied at this moment because the form
        // enables its items again once the menu is done, so a test that looked afterwards would
        // miss what was disabled.
        menus.services.popupMenu = [this](QMenu &menu, const QPoint &) {
            ShownMenu shown{menu.objectName(), {}};
            // Searches the whole menu form rather than only the popped menu, so items of submenus
            // are found too. Actions without an object name are left out, since nothing could look
            // them up.
            for (QAction *action : menus.findChildren<QAction *>())
                if (!action->objectName().isEmpty())
                    shown.items.insert(action->objectName(), {action->isVisible(), action->isEnabled()});
            // Recorded before the choice is triggered, so popups keeps the order in which menus
            // opened even if the chosen action opens another one. The choice is cleared before it
            // runs, so it cannot fire twice.
            popups.append(shown);
            if (QAction *choose = std::exchange(chosen, nullptr))
                choose->trigger();
        };
        menus.services.anotherPalette = [this] { ++anotherAsked; };
    }
    // The windows refer to menus, helpers and this fixture's hooks, so they are deleted here,
    // before any member goes. A window that is already gone leaves a null QPointer, and deleting
    // null does nothing.
    ~PaletteWindowTest() override {
        for (QPointer<frmPalette> &form : forms)
            delete form.data();
    }

    // No place to dock is offered, so releaseDockPosition() has nothing to free.
    QWidget *DockLeftPosition() override { return nullptr; }
    void releaseDockPosition(QWidget *) override {}
    void ShowStatusMessage(const QString &text) override { shell.ShowStatusMessage(text); }

    // Opens a window the way the tests need it: a new palette without a file, or a load of the
    // given one. The window stays owned by the fixture through forms.
    frmPalette &newWindow(const QString &file = {}) {
        PaletteFormServices services;
        // Keeps each request in the list for its direction, then hands out the prepared answer.
        services.fileDialog = [this](const SaveAsRequest &request, bool open, QWidget *) {
            (open ? openRequests : saveRequests).append(request);
            // The exchange empties the answer it returns, so each prepared answer serves one
            // dialog. With none prepared the dialog counts as cancelled.
            return std::exchange(open ? openAnswer : saveAnswer, std::nullopt);
        };
        // Numbers start at 1, so the first window's palette is "1Palette" and its helper
        // "frmPalette1".
        auto *form = new frmPalette(context, menus, services, ++number);
        form->objPalette()->setID(QStringLiteral("%1Palette").arg(number));
        context.colDevicePalettes.append(form->objPalette());
        // The name has to be in place before setIntType() below, which is given only a mode and no
        // file.
        form->objPalette()->setStrFileName(file);
        form->registerHelper(helpers);
        form->onUnload = [this] { ++unloaded; };
        form->show();
        // This call starts the work: -1 makes a new palette, 1 loads the file named above. It
        // comes last so that the ID, the helper and the hooks are ready for it.
        form->setIntType(file.isEmpty() ? -1 : 1);
        forms.append(form);
        return *form;
    }
    // Reads the caption from the button by its object name; the button must exist, as the result
    // is not checked for null.
    QString dockedCaption(frmPalette &form) const {
        return form.findChild<QPushButton *>(QStringLiteral("cmdDockedName"))->text();
    }

    // Shared by all windows of a test; menus.host says which window its commands act on.
    frmPalMenu menus;
    colHelperWindows helpers;
    QList<QPointer<frmPalette>> forms;
    int number = 0;
    int unloaded = 0;
    int anotherAsked = 0;
    QList<ShownMenu> popups;
    QAction *chosen = nullptr; // triggered when the next menu pops up
    // One-shot answers for the next open or save dialog; an empty one means Cancel.
    std::optional<QString> openAnswer, saveAnswer;
    QList<SaveAsRequest> openRequests, saveRequests;
};

TEST_F(PaletteWindowTest, ANewWindowShowsAnEmptyPaletteOfFixedWidth) {
    frmPalette &form = newWindow();
    EXPECT_EQ(form.objectName(), QStringLiteral("frmPalette"));
    // 2400 twips at 15 twips to the pixel give 160 pixels.
    EXPECT_EQ(form.width(), 2400 / 15);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label1(0)"))->text(), QStringLiteral(" File  "));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral(" View  "));
    EXPECT_EQ(form.objPalette()->strFileName(), QStringLiteral("[Empty]"));
    EXPECT_EQ(dockedCaption(form), QStringLiteral("[Empty]"));
    // The window was opened with -1, yet reads 1 once the new palette is made.
    EXPECT_EQ(form.intType(), 1);
    ASSERT_NE(form.objPalette()->sheet(), nullptr);
    ASSERT_NE(form.ObjHelper(), nullptr);
    EXPECT_EQ(form.ObjHelper()->ID, QStringLiteral("frmPalette1"));
    EXPECT_TRUE(form.layoutTail() == QStringLiteral("[Empty]"));
    // The file name is also part of the helper's serial string, not only of the layout tail.
    EXPECT_NE(form.ObjHelper()->SerialString().indexOf(QStringLiteral(",File:[Empty]")), -1);
}

TEST_F(PaletteWindowTest, AWindowGivenAFileLoadsItAndSaysSo) {
    // This window only produces the file that the other two load.
    frmPalette &first = newWindow();
    ASSERT_NE(first.objPalette()->CreateDeviceFromDBRow(1), nullptr);
    const QString file = run.path(QStringLiteral("one.kdp"));
    ASSERT_TRUE(first.objPalette()->SaveAs(file));
    // Lets go of the file. Were it still open here, the second window would be refused it just as
    // the third one is below.
    first.objPalette()->clear_DesignSheet();
    frmPalette &second = newWindow(file);
    EXPECT_EQ(second.objPalette()->ScreenObjects.Count(), 1);
    EXPECT_EQ(dockedCaption(second), QStringLiteral("one.kdp"));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: one.kdp has been loaded.")));
    // The same file in a third window is refused there, named "[Error]".
    answers.then(kv::UserAnswer::click(0));
    frmPalette &third = newWindow(file);
    EXPECT_EQ(third.objPalette()->strFileName(), QStringLiteral("[Error]"));
    // The refusal still ends in a status text, the resource string 3032 with the file's path in
    // it.
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: ") + kv::GetResString(3032, {file}));
}

TEST_F(PaletteWindowTest, ADragLeavesThePaletteOnlyInTheSelectState) {
    frmPalette &form = newWindow();
    cScreenObject *item = form.objPalette()->CreateDeviceFromDBRow(1)->objScreenObject;
    // Any drag begun in this state must give no data and explain itself in the status bar.
    model.states.st_state = ST_Connect;
    EXPECT_EQ(form.startItemDrag(*item), nullptr);
    EXPECT_EQ(shell.calls.last(),
              QStringLiteral("ShowStatusMessage: Cannot drag from the palette -- switch to Select mode."));
    model.states.st_state = ST_Select;
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(form.startItemDrag(*item));
    ASSERT_NE(data, nullptr);
    const std::optional<controls::ControlDrag> drag = controls::controlDragOf(data.get());
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->window, QStringLiteral("frmPalette"));
    EXPECT_EQ(drag->control, QStringLiteral("imgDevice"));
    // The drag carries the palette's ID, not the device. Which device is meant is told by
    // ActiveDevice, checked next.
    EXPECT_EQ(drag->item.toString(), form.objPalette()->ID());
    EXPECT_EQ(form.ActiveDevice, item);
    // No drop follows that would finish this drag, so the test ends it itself.
    controls::endControlDrag();
}

// Qt sends a widget the moves and the drop of a drag only once it took the drag's enter,
// and the palette's devices all lie in one widget: another program's picture or file that
// comes in over a gap offers no drop there, offers one over a device, and dropped there
// reaches it, which asks whether to take the picture.
TEST_F(PaletteWindowTest, AnotherProgramsDragThatComesInOverAGapDropsOnADevice) {
    const QString metafile = run.path(QStringLiteral("device.wmf"));
    kvtest::writeFile(metafile, kvtest::sampleMetafile());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Pictures reach the palette in two ways: as bytes under an image type, or as a list of file
    // URLs that names a picture's file.
    const struct {
        const char *what;
        QString type;
        QByteArray bytes;
    } drags[] = {
        {"a PNG", QStringLiteral("image/png"), kvtest::pngOf(red)},
        {"a metafile", QStringLiteral("image/x-wmf"), kvtest::sampleMetafile()},
        {"a metafile's file", QStringLiteral("text/uri-list"),
         QUrl::fromLocalFile(metafile).toEncoded() + "\r\n"},
    };
    frmPalette &form = newWindow();
    cScreenObject *item = form.objPalette()->CreateDeviceFromDBRow(1)->objScreenObject;
    QGraphicsView *view = form.findChild<controls::ViewPort *>(QStringLiteral("vsViewPort1"))->view();
    QWidget *viewport = view->viewport();
    // Turns a viewport pixel into the coordinates itemAt() takes: first into the scene, then
    // relative to the origin of the container that holds the device.
    const auto twipsAt = [&](QPoint pixel) {
        return view->mapToScene(pixel) - item->Control()->Container()->scenePos();
    };
    const QPoint onDevice = view->mapFromScene(item->Control()->sceneBoundingRect().center());
    // Two pixels in from the bottom right corner, far from the single device.
    const QPoint gap(viewport->width() - 2, viewport->height() - 2);
    // Both points are verified first. If the layout changed so that they no longer hit a device
    // and a gap, the checks below would prove nothing.
    ASSERT_EQ(form.itemAt(twipsAt(onDevice)), item);
    ASSERT_EQ(form.itemAt(twipsAt(gap)), nullptr);
    for (const auto &d : drags) {
        SCOPED_TRACE(d.what);
        const kvtest::PlatformMimeData data(d.type, d.bytes);
        answers.then(kv::UserAnswer::click(1)); // No: the device keeps its picture
        // Counted anew for each kind of data, as the questions of earlier passes stay in the list.
        const qsizetype asked = answers.asked().size();
        QDragEnterEvent enter(gap, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the viewport, so the handlers have run when the call returns.
        QCoreApplication::sendEvent(viewport, &enter);
        // The refusal is looked for in the drop action, not in the accepted flag: the enter itself
        // may be taken so that the moves which follow arrive.
        EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction) << "no drop over the gap";
        QDragMoveEvent overGap(gap, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &overGap);
        EXPECT_FALSE(overGap.isAccepted());
        // Same drag, no second enter: the offer must change as soon as the pointer is over the
        // device.
        QDragMoveEvent overDevice(onDevice, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &overDevice);
        EXPECT_TRUE(overDevice.isAccepted());
        EXPECT_EQ(overDevice.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(onDevice), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        // Exactly one question more than before shows that the drop reached the device once. It is
        // an ASSERT because the next line reads the last question.
        ASSERT_EQ(answers.asked().size(), asked + 1) << "the drop arrived";
        EXPECT_EQ(answers.last().prompt, kv::GetResString(2308));
    }
}

TEST_F(PaletteWindowTest, APressOnAnItemLogsItsTagAndALeftPressSaysWhereToDragIt) {
    frmPalette &form = newWindow();
    cScreenObject *item = form.objPalette()->CreateDeviceFromDBRow(1)->objScreenObject;
    // The manufacturer's tag and the device name with a space between, as the status text is
    // expected to show them.
    const QString device = item->objActual()->Member("ManufacturerTag").toString() + " " +
                           item->objActual()->Member("DeviceName").toString();
    // With both members empty the expected message would name no device, so the test stops here
    // instead.
    ASSERT_NE(device.trimmed(), QString());
    model.states.st_state = ST_Select;
    {
        // Catches the log for this press only; the right press below gets a catcher of its own, so
        // the first press's entry cannot satisfy it.
        kvtest::LogCatcher log;
        form.imgDevice_MouseDown(*item, Qt::LeftButton);
        EXPECT_TRUE(log.holds("tag is " + item->ID));
    }
    EXPECT_TRUE(shell.calls.contains("ShowStatusMessage: Drag this " + device + " to a Design Sheet."));
    EXPECT_EQ(form.ActiveDevice, item);

    // Emptied so that the check at the end sees only what the right press reports, which must be
    // nothing.
    shell.calls.clear();
    kvtest::LogCatcher log;
    form.imgDevice_MouseDown(*item, Qt::RightButton);
    EXPECT_TRUE(log.holds("tag is " + item->ID));
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(PaletteWindowTest, ARightClickOnTheEmptyAreaOffersOnlyFileAndView) {
    frmPalette &form = newWindow();
    // A press on the background passes no item, so the device commands have nothing to act on.
    form.picContents_MouseDown(Qt::RightButton, QPoint());
    ASSERT_EQ(popups.size(), 1);
    const ShownMenu &menu = popups.last();
    EXPECT_EQ(menu.menu, QStringLiteral("mnuDevice"));
    // The second value of each pair is the enabled flag, the first the shown flag.
    for (const char *disabled : {"mnuDeviceQuickLook", "mnuDeviceRename", "mnuDeviceDelete", "mnuDeviceEdit"})
        EXPECT_FALSE(menu.items.value(QLatin1String(disabled)).second) << disabled;
    EXPECT_TRUE(menu.items.value(QStringLiteral("mnuDFileOpen")).second);
    EXPECT_TRUE(menu.items.value(QStringLiteral("mnuDViewDock(0)")).first) << "a floating window can dock";
    // Of the two dock items just the one that applies is shown: index 0 while the window floats,
    // not index 1.
    EXPECT_FALSE(menu.items.value(QStringLiteral("mnuDViewDock(1)")).first);
    EXPECT_EQ(form.ActiveDevice, nullptr);
    // Asks the live action rather than the recorded one: the disabling lasts only as long as the
    // menu is up.
    EXPECT_TRUE(menus.item(QStringLiteral("mnuDeviceRename"))->isEnabled()) << "enabled again afterwards";
    // Label 1 is "View", which opens its menu without any device being involved.
    form.Label1_Menu(1);
    EXPECT_EQ(popups.last().menu, QStringLiteral("mnuView"));
    EXPECT_FALSE(popups.last().items.value(QStringLiteral("mnuViewFilter(0)")).first);
    EXPECT_FALSE(popups.last().items.value(QStringLiteral("mnuViewSuggest")).first);
}

TEST_F(PaletteWindowTest, AClickOnTheCaptionOrItsStripOpensTheWholeMenuButADragOrAButtonDoesNot) {
    frmPalette &form = newWindow();
    auto *strip = form.findChild<QWidget *>(QStringLiteral("Shape1"));
    auto *caption = form.findChild<QLabel *>(QStringLiteral("lblCaption"));
    auto *rollup = form.findChild<QLabel *>(QStringLiteral("imgRollup"));
    // The clicks below need all three controls, which are found by object name.
    ASSERT_TRUE(strip && caption && rollup);

    QTest::mouseClick(caption, Qt::LeftButton);
    ASSERT_EQ(popups.size(), 1) << "the caption text covers most of the strip";
    EXPECT_EQ(popups.last().menu, QStringLiteral("MainMenu"));
    // The corner pixel belongs to the strip itself, not to the caption text lying on it.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(popups.size(), 2);
    EXPECT_EQ(popups.last().menu, QStringLiteral("MainMenu"));

    const QPoint from = caption->rect().center();
    // Press, a move of 40 pixels and release make a drag, although it starts and ends with the
    // same button on the same label.
    QTest::mousePress(caption, Qt::LeftButton, {}, from);
    QTest::mouseMove(caption, from + QPoint(40, 0));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(popups.size(), 2) << "a move of the window is no click";
    QTest::mouseClick(rollup, Qt::LeftButton);
    EXPECT_EQ(popups.size(), 2) << "the roll-up image has its own click";
}

TEST_F(PaletteWindowTest, FileOpenAsksFirstAndACancelledDialogEmptiesThePalette) {
    frmPalette &form = newWindow();
    ASSERT_NE(form.objPalette()->CreateDeviceFromDBRow(1), nullptr);
    // The command is called directly, with no menu popped up first, so the test has to name the
    // window it acts on.
    menus.host = &form;
    answers.then(kv::UserAnswer::click(2)); // Cancel the save question
    menus.mnuFileOpen_Click();
    EXPECT_EQ(form.objPalette()->ScreenObjects.Count(), 1);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: Palette load cancelled."));
    // Cancelling the question stops before any file dialog appears.
    EXPECT_TRUE(openRequests.isEmpty());
    answers.then(kv::UserAnswer::click(1)); // No: not saved
    menus.mnuFileOpen_Click();
    // openAnswer was never set, so this dialog is cancelled as well.
    ASSERT_EQ(openRequests.size(), 1);
    EXPECT_EQ(openRequests.last().title, QStringLiteral("Load Device Palette"));
    EXPECT_EQ(openRequests.last().folder, kv::settings().strPaletteDirectory);
    // By the time the dialog is cancelled the old contents are gone. The palette does not return
    // to them but stands as a new one, with a sheet and the name "[Empty]".
    EXPECT_EQ(form.objPalette()->ScreenObjects.Count(), 0);
    ASSERT_NE(form.objPalette()->sheet(), nullptr);
    EXPECT_EQ(form.objPalette()->strFileName(), QStringLiteral("[Empty]"));
}

TEST_F(PaletteWindowTest, SaveGoesInPlaceOnlyForAPaletteReadFromACurrentFile) {
    frmPalette &form = newWindow();
    ASSERT_NE(form.objPalette()->CreateDeviceFromDBRow(1), nullptr);
    menus.host = &form;
    const QString file = run.path(QStringLiteral("saved/mine.kdp"));
    // Used up by the first dialog, which is why the Save As further down counts as cancelled.
    saveAnswer = file;
    menus.mnuFileSave_Click(); // a new palette: through Save As
    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests.last().title, QStringLiteral("Save Palette As"));
    EXPECT_EQ(saveRequests.last().fileName, QString()) << "[Empty] proposes no name";
    EXPECT_EQ(saveRequests.last().folder, kv::settings().strPaletteDirectory);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(form.objPalette()->strFileName(), file);
    menus.mnuFileSaveAs_Click(); // cancelled
    EXPECT_EQ(saveRequests.last().fileName, QStringLiteral("mine.kdp"));
    // Canonical paths are compared because the same folder can be spelled in several ways, for
    // instance through a symbolic link to the temporary directory.
    EXPECT_EQ(QDir(saveRequests.last().folder).canonicalPath(),
              QDir(run.path(QStringLiteral("saved"))).canonicalPath());

    // Closes the file in this palette so that opening it again is a real load and not a request
    // for a palette already open.
    form.objPalette()->clear_DesignSheet();
    ASSERT_TRUE(menus.OpenFile(file));
    // Adds a device after the load, so the save has a change to store.
    ASSERT_NE(form.objPalette()->CreateDeviceFromDBRow(2), nullptr);
    const qsizetype asked = saveRequests.size();
    menus.mnuFileSave_Click();
    EXPECT_EQ(saveRequests.size(), asked) << "saved in place";
    // Saving in place also moves the checkpoint, so a later close has nothing to ask about.
    EXPECT_FALSE(form.objPalette()->sheet()->DirtySinceCheckpoint());
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowStatusMessage: Device palette has been saved."));
}

TEST_F(PaletteWindowTest, RenameStoresTheIdentifiersAndTheCaptionsFollow) {
    frmPalette &form = newWindow();
    cSurrogateDevice *device = form.objPalette()->CreateDeviceFromDBRow(1);
    form.ActiveDevice = device->objScreenObject;
    menus.host = &form;
    // Runs in place of the modal dialog: it fills in the fields and presses the first button, as a
    // user would.
    menus.services.runRename = [](frmPalDvcRename &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename"));
        // Text1[0] holds the device identifier and Text1[1] the alternate one, as the members read
        // back below show.
        dialog.Text1[0]->clear();
        dialog.Text1[1]->setText(QStringLiteral("spare"));
        dialog.Command1_Click(0);
    };
    menus.mnuDeviceRename_Click();
    EXPECT_EQ(device->Member(QStringLiteral("deviceIdentifier")).toString(), QString());
    EXPECT_EQ(device->Member(QStringLiteral("AlternateIdentifier")).toString(), QStringLiteral("spare"));
    EXPECT_EQ(captionOf(*device->objScreenObject, 1),
              device->Member(QStringLiteral("ManufacturerTag")).toString());
    // With the device identifier empty, the second caption shows the alternate one.
    EXPECT_EQ(captionOf(*device->objScreenObject, 2), QStringLiteral("spare"));

    // Set on the device directly, past the dialog's field. Opening the dialog and confirming it
    // untouched must neither cut the text short nor change it.
    device->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("A-very-long-identifier-of-30"));
    menus.services.runRename = [](frmPalDvcRename &dialog) {
        EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("A-very-long-identifier-of-30"));
        dialog.Command1_Click(0);
    };
    menus.mnuDeviceRename_Click();
    EXPECT_EQ(device->Member(QStringLiteral("deviceIdentifier")).toString(),
              QStringLiteral("A-very-long-identifier-of-30"));
}

TEST_F(PaletteWindowTest, CtrlLLooksAtThePressedDeviceWithoutTheMenuUp) {
    frmPalette &form = newWindow();
    frmPalette &other = newWindow();
    cScreenObject *item = form.objPalette()->CreateDeviceFromDBRow(1)->objScreenObject;
    form.ActiveDevice = item;
    // Deliberately the wrong window, so that the later check of menus.host shows the key press
    // itself made its own window the host.
    menus.host = &other;
    bool loaded = false;
    QList<cScreenObject *> looked;
    // Captures the flag by reference, so changing it further down takes effect without a new hook.
    menus.services.quickLookLoaded = [&] { return loaded; };
    menus.services.showQuickLook = [&](cScreenObject *subject) { looked << subject; };
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(looked, QList<cScreenObject *>{item});
    EXPECT_EQ(menus.host, &form);
    EXPECT_TRUE(popups.isEmpty());
    loaded = true; // an open Quick Look already follows the pressed device
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    // Still the one call from before: no second look is asked for.
    EXPECT_EQ(looked.size(), 1);
}

TEST_F(PaletteWindowTest, DeleteAndAnotherWindowFromTheDeviceMenu) {
    frmPalette &form = newWindow();
    cScreenObject *item = form.objPalette()->CreateDeviceFromDBRow(1)->objScreenObject;
    // Takes effect when the next menu pops up, which the release of the right button causes.
    chosen = menus.item(QStringLiteral("mnuDeviceDelete"));
    form.imgDevice_MouseUp(*item, Qt::RightButton, QPoint());
    EXPECT_EQ(popups.last().menu, QStringLiteral("mnuDevice"));
    // The deletion has to reach all three places: the shown item, the window's active device and
    // the device record. From here on item must not be used.
    EXPECT_EQ(form.objPalette()->ScreenObjects.Count(), 0);
    EXPECT_EQ(form.ActiveDevice, nullptr);
    EXPECT_EQ(form.objPalette()->KFWDevices().Count(), 0);
    // The window only passes the wish on; the service here counts it and opens nothing.
    menus.item(QStringLiteral("mnuDFileAnother"))->trigger();
    EXPECT_EQ(anotherAsked, 1);
}

TEST_F(PaletteWindowTest, ClosingAChangedPaletteAsksAndCancelKeepsItOpen) {
    frmPalette &form = newWindow();
    ASSERT_NE(form.objPalette()->CreateDeviceFromDBRow(1), nullptr);
    answers.then(kv::UserAnswer::click(2));
    // close() returns false when the question is cancelled, and onUnload must not have run.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(unloaded, 0);
    answers.then(kv::UserAnswer::click(1));
    EXPECT_TRUE(form.close());
    EXPECT_EQ(unloaded, 1);
    // A closed window takes its helper out of the shared collection.
    EXPECT_TRUE(helpers.items().isEmpty());
    // The form can still be read after closing because newWindow() does not set it to delete
    // itself; only its sheet is gone.
    EXPECT_EQ(form.objPalette()->sheet(), nullptr);
}

} // namespace
} // namespace kvpalettetest
