// Tests of the device editor: driven by its controls' names, kept or cancelled, with the
// values seen in the framework device and after the sheet is saved and opened again.
#include "DialogsFixture.h"

#include "design/dialogs/frmDeviceEdit.h"
#include "platform/common/Identity.h"
#include "platform/framework/SheetRecords.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

namespace kvdialogstest {
namespace {

using DeviceEditTest = DialogsTest;

// Index 0 is read with no check, so the device passed in must have at least one port; the bare
// device of the port-less test must not come here.
QString ipOfFirstPort(const kvf::DevicePtr &d) {
    return d->AnyPort(0)->IP();
}

// drive() only installs the script. It runs when ObjectEdit opens the window, so the expectations
// on the device must come after that call.
TEST_F(DeviceEditTest, KeptChangesReachTheDeviceAndTheSavedFile) {
    kvf::DevicePtr hub = device();
    // The ID is noted because saveAndReopen() closes this sheet and puts another in its place; the
    // device is then found by its number.
    const qint64 id = hub->ID();
    drive([](QDialog &form) {
        type(form, "txtdeviceIdentifier", "Hub 7");
        type(form, "txtNickName", "edge hub");
        type(form, "txtUserNotes", "by the door");
        type(form, "txtMapLocation", "Floor 2");
        type(form, "txtPrice", "1234.5");
        type(form, "txtMinOpTemp", "-10");
        type(form, "txtDatePurchased", "2026-03-01");
        type(form, "txtWarrantyDuration", "36");
        type(form, "txtSysMgmtSystemContact", "noc@example.org");
        control<QCheckBox>(form, "chkTelnetAccess")->setChecked(true);
        type(form, "txtUData3", "rack 12");
        control<QTableWidget>(form, "grdPorts")->item(0, 2)->setText("10.0.0.7");
        click(form, "cmdOK");
    });
    EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello")));

    // The same expectations run twice, first on the device in memory and then on the one read from
    // the file, so a value that is kept but not saved fails in the second run alone.
    auto check = [](const kvf::DevicePtr &d) {
        EXPECT_EQ(d->deviceIdentifier(), "Hub 7");
        EXPECT_EQ(d->Member("NickName").toString(), "edge hub");
        // The notes box writes the member called Tag, so the control's name is no guide to where
        // its value is stored.
        EXPECT_EQ(d->Member("Tag").toString(), "by the door");
        EXPECT_EQ(d->SheetData().value("MapLocation").toString(), "Floor 2");
        EXPECT_DOUBLE_EQ(d->AssetDynamic().value("Price").toDouble(), 1234.5);
        EXPECT_DOUBLE_EQ(d->AssetStatic().value("MinOpTemp").toDouble(), -10);
        EXPECT_TRUE(d->AssetDynamic().value("DatePurchased").toString().startsWith("2026-03-01"));
        EXPECT_EQ(d->AssetDynamic().value("WarrantyDuration").toInt(), 36);
        EXPECT_EQ(d->SysMgmt().value("SystemContact").toString(), "noc@example.org");
        EXPECT_TRUE(d->AssetDynamic().value("TelnetAccess").toBool());
        // The controls count from 1 and UData from 0, so txtUData3 is value(2).
        EXPECT_EQ(d->UData().value(2).toString(), "rack 12");
        EXPECT_EQ(ipOfFirstPort(d), "10.0.0.7");
    };
    check(hub);
    saveAndReopen();
    check(sheet->DeviceSet().FindByID(id));

    // Opened again, the editor shows what was kept.
    drive([](QDialog &form) {
        EXPECT_EQ(control<QLineEdit>(form, "txtPrice")->text(), "1234.5");
        EXPECT_EQ(control<QLineEdit>(form, "txtDatePurchased")->text(), "2026-03-01");
        EXPECT_TRUE(control<QCheckBox>(form, "chkTelnetAccess")->isChecked());
        EXPECT_EQ(control<QLineEdit>(form, "txtUData3")->text(), "rack 12");
        click(form, "cmdCancel");
    });
    // A cancelled editor is no failure: the item shows no "Unable to configure" box.
    EXPECT_TRUE(sheet->DeviceSet().FindByID(id)->ObjectEdit(QStringLiteral("hello")));
}

// The three ways out share one device and one checkpoint, so a change left behind by one of them
// would also show in the cases after it.
TEST_F(DeviceEditTest, CancelAndTheCloseBoxChangeNothing) {
    const struct {
        const char *how;
        std::function<void(QDialog &)> leave;
    } cases[] = {
        {"Cancel", [](QDialog &form) { click(form, "cmdCancel"); }},
        {"close box", [](QDialog &form) { form.close(); }},
        {"Escape", [](QDialog &form) { form.reject(); }},
    };
    kvf::DevicePtr hub = device();
    const QString before = hub->deviceIdentifier();
    // The device made above already changed the sheet. The checkpoint draws a line under that, and
    // DirtySinceCheckpoint() then answers for the edits alone.
    sheet->Checkpoint();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        drive([&c](QDialog &form) {
            type(form, "txtdeviceIdentifier", "changed");
            type(form, "txtPrice", "99");
            type(form, "txtUData1", "changed");
            control<QTableWidget>(form, "grdPorts")->item(0, 2)->setText("10.9.9.9");
            c.leave(form);
        });
        EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello"))); // cancelled, not failed
        EXPECT_EQ(hub->deviceIdentifier(), before);
        EXPECT_EQ(hub->UData().value(0).toString(), "");
        EXPECT_EQ(ipOfFirstPort(hub), "");
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    }
}

TEST_F(DeviceEditTest, ADeviceWhoseStoredValuesCannotBeReadIsReportedAsNotEdited) {
    kvf::DevicePtr hub = device();
    // Words in a number field, as a damaged design file can hold.
    hub->AssetDynamic().setValue(QStringLiteral("WarrantyDuration"), QStringLiteral("three years"));
    // Set by the script alone, so it tells a window that was refused before it opened from one
    // that opened and was cancelled.
    bool shown = false;
    drive([&shown](QDialog &form) {
        shown = true;
        click(form, "cmdCancel");
    });
    EXPECT_FALSE(hub->ObjectEdit(QStringLiteral("hello"))) << "the caller says it cannot configure the device";
    EXPECT_FALSE(shown);

    // Readable again, the editor opens, and a cancelled one is no failure.
    hub->AssetDynamic().setValue(QStringLiteral("WarrantyDuration"), 36);
    // No new drive() is needed: the script installed above is still in place, and running it now
    // is what turns shown to true.
    EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello")));
    EXPECT_TRUE(shown);
}

TEST_F(DeviceEditTest, RefusedValuesAreNamedAndTheWindowStaysWithNothingWritten) {
    // Several of the texts sit just past a rule: 1e999 exceeds the range of a double, 31/02 lacks
    // a year, 2147483647 is the largest signed 32-bit number, and 51 and 21 characters are one
    // over the limits of 50 and 20.
    const struct {
        const char *control;
        QString text;
        const char *message; // a part of the message shown
    } cases[] = {
        {"txtPrice", "abc", "Price must be a number"},
        {"txtPrice", "1e999", "Price must be a number"},
        {"txtPrice", "-5", "Price cannot be negative"},
        {"txtACPowerInput", "12 volts", "AC Input (VAC) must be a number"},
        {"txtDatePurchased", "31/02", "Date Purchased must be a date"},
        {"txtDatePurchased", "2026-02-31", "Date Purchased must be a date"},
        {"txtWarrantyStartDate", "tomorrow", "Warranty Start must be a date"},
        {"txtWarrantyDuration", "-1", "Warranty Duration must be a whole number from 0 to 2147483647"},
        {"txtWarrantyDuration", "2.5", "Warranty Duration must be a whole number"},
        {"txtWarrantyDuration", "99999999999", "Warranty Duration must be a whole number"},
        {"txtNickName", QString(51, QLatin1Char('n')), "Product Short Name can hold at most 50 characters"},
        {"txtManufacturerTag", QString(21, QLatin1Char('m')), "at most 20 characters"},
    };
    kvf::DevicePtr hub = device();
    sheet->Checkpoint();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " = " + c.text.left(20).toStdString());
        // The recorder keeps its prompts for the whole test, so it is emptied here; otherwise the
        // count of one below would hold for the first case alone.
        recorder.prompts.clear();
        drive([&c](QDialog &form) {
            type(form, "txtSerialNumber", "SN-1"); // a good value typed before the bad one
            type(form, "txtUData1", "kept back");
            type(form, QLatin1String(c.control), c.text);
            // The message box is answered by the recorder at once, so click() returns with the
            // refusal done and the checks after it look at a window still open.
            click(form, "cmdOK");
            // The window stays, on the refused field's page, with the field in focus.
            EXPECT_TRUE(form.isVisible());
            auto *field = control<QWidget>(form, QLatin1String(c.control));
            EXPECT_TRUE(control<QTabWidget>(form, "tabPages")->currentWidget()->isAncestorOf(field));
        });
        EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello"))); // the refusal was the message
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(recorder.prompts.size(), 1);
        EXPECT_TRUE(recorder.prompts[0].contains(QLatin1String(c.message)))
            << recorder.prompts[0].toStdString();
        // The serial number was good and typed first, yet it is held back: one refused field stops
        // the writing of the others.
        EXPECT_EQ(hub->AssetDynamic().value("SerialNumber").toString(), "");
        EXPECT_EQ(hub->UData().value(0).toString(), "");
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    }
}

TEST_F(DeviceEditTest, EmptyNumbersAndDatesAreAcceptedAndAClearedDateIsRemoved) {
    kvf::DevicePtr hub = device();
    hub->AssetDynamic().setValue("DatePurchased", QStringLiteral("2020-01-02T00:00:00"));
    hub->AssetDynamic().setValue("Price", 10.0);
    drive([](QDialog &form) {
        EXPECT_EQ(control<QLineEdit>(form, "txtDatePurchased")->text(), "2020-01-02");
        EXPECT_EQ(control<QLineEdit>(form, "txtInstallationDate")->text(), ""); // never set: no day 0
        type(form, "txtDatePurchased", "");
        type(form, "txtPrice", "");
        type(form, "txtInstallationDate", "2026/7/4");
        click(form, "cmdOK");
    });
    EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello")));
    // The two cleared fields end differently: the date reads back as empty text, while the price
    // becomes the number 0.
    EXPECT_EQ(hub->AssetDynamic().value("DatePurchased").toString(), "");
    EXPECT_DOUBLE_EQ(hub->AssetDynamic().value("Price").toDouble(), 0);
    EXPECT_TRUE(hub->AssetDynamic().value("InstallationDate").toString().startsWith("2026-07-04"));
}

TEST_F(DeviceEditTest, AFailedWriteUndoesTheWritesBeforeIt) {
    // The last port goes away while the editor is open; its address can no longer be
    // written, and the identifier written before it is put back.
    kvf::DevicePtr hub = device();
    const int last = hub->GetCountOfEveryPort() - 1;
    const QString before = hub->deviceIdentifier();
    drive([&hub, last](QDialog &form) {
        type(form, "txtdeviceIdentifier", "renamed");
        control<QTableWidget>(form, "grdPorts")->item(last, 2)->setText("10.1.1.1");
        // The port goes after its cell was edited and before OK, so the grid still offers an
        // address for a port that the device no longer has.
        hub->RemovePort(last);
        click(form, "cmdOK");
    });
    EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello"))); // the failed write was the message
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(hub->deviceIdentifier(), before);
    ASSERT_EQ(recorder.prompts.size(), 1);
    EXPECT_TRUE(recorder.prompts[0].contains("Nothing has been changed"))
        << recorder.prompts[0].toStdString();
}

TEST_F(DeviceEditTest, ADeviceWithoutPortsSaysSoAndStillKeepsItsFields) {
    // Create() gives a device with no ports, unlike device(), which takes one from the catalogue
    // by part number.
    kvf::DevicePtr bare = sheet->DeviceSet().Create();
    ASSERT_EQ(bare->GetCountOfEveryPort(), 0);
    drive([](QDialog &form) {
        // findChild is called directly, because control() would count the missing grid as a
        // failure.
        EXPECT_EQ(form.findChild<QTableWidget *>("grdPorts"), nullptr);
        EXPECT_EQ(control<QLabel>(form, "lblNoPorts")->text(), "This device has no ports.");
        type(form, "txtdeviceIdentifier", "bare");
        click(form, "cmdOK");
    });
    EXPECT_TRUE(bare->ObjectEdit(QStringLiteral("hello")));
    EXPECT_EQ(bare->deviceIdentifier(), "bare");
}

TEST_F(DeviceEditTest, UserFieldsCarryTheDesignsTitles) {
    // The titles come from the collection with ID 1. If the sheet has none, the first one created
    // must get that ID, or the test stops at the assertion.
    kvf::CollectionRecordPtr top = sheet->CollectionSet().FindByID(1);
    if (!top)
        top = sheet->CollectionSet().Create();
    ASSERT_EQ(top->ID(), 1);
    // Just the second title is set, so the first field shows that an unset title falls back to its
    // numbered text.
    top->SetProperty("UserField2Name", "Rack");
    kvf::DevicePtr hub = device();
    drive([](QDialog &form) {
        EXPECT_EQ(control<QLabel>(form, "lblUData1")->text(), "User Field 1");
        EXPECT_EQ(control<QLabel>(form, "lblUData2")->text(), "Rack");
        click(form, "cmdCancel");
    });
    hub->ObjectEdit(QStringLiteral("hello"));
}

TEST_F(DeviceEditTest, TheEditorIsOwnedByTheWindowTheCommonLibraryNames) {
    QWidget mainWindow;
    kvcomm::KVSetMDIFormHWnd(&mainWindow);
    kvf::DevicePtr hub = device();
    // The parent is noted while the form is open, because the form need not exist once ObjectEdit
    // has returned.
    QWidget *parent = nullptr;
    drive([&parent](QDialog &form) {
        parent = form.parentWidget();
        click(form, "cmdCancel");
    });
    hub->ObjectEdit(QStringLiteral("hello"));
    EXPECT_EQ(parent, &mainWindow);
    // mainWindow is a local of this test, so the library must let go of it before it is destroyed.
    kvcomm::KVSetMDIFormHWnd(nullptr);
}

} // namespace
} // namespace kvdialogstest
