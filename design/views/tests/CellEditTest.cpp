// CellEditTest.cpp - cells of the device and media grids edited through their input
// boxes and written back when the cell is left, refusals with a beep and the old text,
// paste and clear.
#include "design/views/tests/SpreadsheetFixture.h"

#include "design/model/cMetaMedia.h"
#include "design/views/SpreadsheetColumns.h"
#include "design/views/SpreadsheetEdits.h"
#include "platform/framework/SheetRecords.h"
#include "testing/ForeignData.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

namespace kvsheettest {
namespace {

// Types into the cells of the device and media grids and checks what reaches the framework objects
// behind them. An edit has three steps: entering a cell enables its input box, typing shows the
// text in the grid, and moving to another cell writes it, or refuses it with a beep and puts the
// old text back. The edit helper walks through these steps, while hubARow and localRow find the
// rows by key, since edits and sorts can move them. Further tests cover sorting with an edit
// pending, paste, clear, and leaving for the drawing. The counter beeps is reset before the action
// it is to measure.
class CellEditTest : public SpreadsheetTest {
protected:
    // The clipboard is shared by the whole process, so it is emptied to keep a text left by an
    // earlier test out of a paste.
    void SetUp() override {
        SpreadsheetTest::SetUp();
        buildSheet();
        fillAll(*top);
        QGuiApplication::clipboard()->clear();
    }
    // Fields are identified by the column's key, which need not equal its position. A missing
    // field is recorded as a failure and column 0 is used.
    int columnOf(int g, int field) const {
        for (int c = 0; c < gridModel(g).columns(); ++c)
            if (gridModel(g).columnKey(c) == field)
                return c;
        ADD_FAILURE() << "no column for field " << field;
        return 0;
    }
    QLineEdit &input(int g) const {
        return *grid->findChild<QLineEdit *>(QStringLiteral("txtInput_%1").arg(g));
    }
    // Enters the cell, types the text into the input box and leaves the cell.
    void edit(int g, int row, int field, const QString &text) {
        chooseTab(g);
        controls::GridModel &m = gridModel(g);
        const int column = columnOf(g, field);
        // Entering the cell loads and enables the input box, so this must come before the text is
        // set. If the box is disabled, the assertion leaves this helper but not the test that
        // called it.
        m.setCurrentCell(row, column);
        ASSERT_TRUE(input(g).isEnabled());
        input(g).setText(text);
        EXPECT_EQ(m.text(row, column), text); // shown while typed
        // Leaving is what writes the edit. The cursor stays in the row and goes to column 1, or to
        // column 2 when column 1 is the one being edited, as it would otherwise not move.
        m.setCurrentCell(row, column == 1 ? 2 : 1);
    }
    QString cell(int g, int row, int field) const { return gridModel(g).text(row, columnOf(g, field)); }
    QVariant deviceMember(const char *name) const { return hubA->objActual()->Member(QLatin1String(name)); }
    // Hub A's row; the identifier column is edited too, so the row is found by key.
    int hubARow() const {
        // The row's key leads to its screen object, which is compared with hub A; -1 means that no
        // row belongs to it.
        for (int r = 1; r < gridModel(DeviceGrid).rows(); ++r)
            if (top->ScreenObjects.Item(gridModel(DeviceGrid).rowKey(r)).get() == hubA)
                return r;
        return -1;
    }
    kvf::FrameworkMedia &localMedia() const { return *local->kfwMedia(); }
    int localRow() const {
        for (int r = 1; r < gridModel(MediaGrid).rows(); ++r)
            if (top->Medias.Item(gridModel(MediaGrid).rowKey(r))->MetaMedia() == local.get())
                return r;
        return -1;
    }
    static QString shortDate(const QDate &day) { return QLocale().toString(day, QLocale::ShortFormat); }
};

TEST_F(CellEditTest, EveryEditableDeviceFieldIsWrittenToTheDevice) {
    // Day and month are different numbers, so a text read in the wrong order would give 3 May
    // instead of 5 March and fail.
    const QDate day(2024, 3, 5);
    // Each case gives the field, the device's member, the typed text and the value expected in the
    // member. The two can differ: 40 GB is stored as 40, a disk size of abc as 0, and an empty
    // warranty as the text 0.
    const struct {
        int field;
        const char *member;
        QString typed;
        QVariant stored;
    } cases[] = {
        {1, "deviceIdentifier", "core-1", "core-1"},
        {5, "SerialNumber", "SN-77", "SN-77"},
        {7, "UserLocation", "closet 4", "closet 4"},
        {14, "DatePurchased", shortDate(day), QDateTime(day.startOfDay())},
        {15, "InstallationDate", day.toString(Qt::ISODate), QDateTime(day.startOfDay())},
        {16, "Price", QLocale().toString(1234.5), 1234.5},
        {16, "Price", "", 0.0},
        {17, "PlacePurchased", "shop", "shop"},
        {19, "Applications", "mail, web", "mail, web"},
        {20, "OperatingSystem", "unix", "unix"},
        {21, "InternalReqNum", "IR1", "IR1"},
        {22, "PurchaseOrderNum", "PO1", "PO1"},
        {23, "Firmware", "2.1", "2.1"},
        {24, "BelongsTo", "ops", "ops"},
        {25, "CostCenter", "CC9", "CC9"},
        {26, "AssetTag", "A-1", "A-1"},
        {27, "WarrantyDuration", "3", "3"},
        {27, "WarrantyDuration", "", "0"},
        {28, "WarrantyStartDate", shortDate(day), QDateTime(day.startOfDay())},
        {29, "Processor", "x86", "x86"},
        {30, "ProcessorClock", "2400", "2400"},
        {32, "RAMInstalled", "64", "64"},
        {33, "DiskType", "SSD", "SSD"},
        {34, "DiskSize", "40 GB", 40.0},
        {34, "DiskSize", "abc", 0.0},
        {41, "Receptacle", "C13", "C13"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.member, c.typed).toStdString());
        if (c.typed.isEmpty())
            edit(DeviceGrid, hubARow(), c.field, QStringLiteral("x")); // so that the empty text is a change
        // Reset after the preparing edit, because the x typed there can itself be refused, as it
        // is for a price.
        beeps = 0;
        edit(DeviceGrid, hubARow(), c.field, c.typed);
        EXPECT_EQ(beeps, 0);
        const QVariant stored = deviceMember(c.member);
        // The expected type selects the comparison: dates by day without the time, numbers by
        // value, the rest as text.
        if (c.stored.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(stored.toDateTime().date(), c.stored.toDateTime().date());
        else if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
        else
            EXPECT_EQ(stored.toString(), c.stored.toString());
        // The cell keeps the text as typed even where the device stores something else, such as 40
        // for 40 GB.
        EXPECT_EQ(cell(DeviceGrid, hubARow(), c.field), c.typed);
    }
    // A user field, through the framework device.
    edit(DeviceGrid, hubARow(), 48, QStringLiteral("rack 2"));
    EXPECT_EQ(static_cast<cSurrogateDevice *>(hubA->objActual())->UData(1), QStringLiteral("rack 2"));
    edit(DeviceGrid, hubARow(), 57, QStringLiteral("tenth"));
    EXPECT_EQ(static_cast<cSurrogateDevice *>(hubA->objActual())->UData(10), QStringLiteral("tenth"));
}

TEST_F(CellEditTest, RefusedDeviceTextsBeepAndBringTheOldTextBack) {
    // Gives the price a value first, so that bringing the old text back can be told from emptying
    // the cell.
    edit(DeviceGrid, hubARow(), 16, QStringLiteral("12"));
    // A price must be a number and nothing more, so 12 dollars is refused, although a disk size
    // accepts a unit after the number.
    const struct {
        int field;
        const char *typed;
    } cases[] = {{14, "not a date"}, {15, "31/31/31"}, {28, "soon"}, {16, "abc"}, {16, "12 dollars"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = cell(DeviceGrid, hubARow(), c.field);
        // The field number is also the index into deviceColumns(), which supplies the member's
        // name. Text and stored value are both kept, since a refusal must change neither.
        const QVariant stored = deviceMember(deviceColumns()[size_t(c.field)].member);
        beeps = 0;
        edit(DeviceGrid, hubARow(), c.field, QLatin1String(c.typed));
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(cell(DeviceGrid, hubARow(), c.field), before);
        EXPECT_EQ(deviceMember(deviceColumns()[size_t(c.field)].member), stored);
        EXPECT_TRUE(logged(QStringLiteral("change was rejected...")));
    }
}

// A sort puts another row's text under the cursor: the input box shows it at once, an
// edit typed there goes to that row, and an edit pending on the row that moved away is
// written to its own device first.
TEST_F(CellEditTest, AfterASortTheInputBoxShowsTheCursorsCellAndItsEditGoesToThatRow) {
    chooseTab(DeviceGrid);
    controls::GridModel &m = gridModel(DeviceGrid);
    const int column = columnOf(DeviceGrid, 1);
    // Looks the item up by the row's key at the moment of the call, so the same row number gives
    // another item after the sort.
    const auto itemOn = [&](int row) { return top->ScreenObjects.Item(m.rowKey(row)).get(); };
    const auto identifier = [](cScreenObject *item) {
        return item->objActual()->Member(QStringLiteral("deviceIdentifier")).toString();
    };
    m.setCurrentCell(1, column);
    cScreenObject *edited = itemOn(1);
    input(DeviceGrid).setText(QStringLiteral("aaa edited")); // sorts last, descending

    // A double-click on the header sorts; the cursor stays on row 1.
    m.setSelection(1, column, m.rows() - 1, column);
    emit grid->Grid1[DeviceGrid]->cellDoubleClicked();
    ASSERT_EQ(grid->fill().varSortOrder[DeviceGrid].toInt(), 6);
    // The edit was still pending when the sort began. It must land on the device it was typed for,
    // not on the one now in row 1.
    EXPECT_EQ(identifier(edited), QStringLiteral("aaa edited"));
    cScreenObject *shown = itemOn(1);
    // The checks that follow mean something just when another item has come to row 1.
    ASSERT_NE(shown, edited);
    EXPECT_EQ(input(DeviceGrid).text(), m.text(1, column));
    EXPECT_EQ(top->objActiveItem(), shown);

    input(DeviceGrid).setText(QStringLiteral("bbb typed"));
    EXPECT_EQ(m.text(1, column), QStringLiteral("bbb typed"));
    // Moving to row 2 writes the second edit. The two checks after it show that it went to the
    // item shown and left the first device's text alone.
    m.setCurrentCell(2, column);
    EXPECT_EQ(identifier(shown), QStringLiteral("bbb typed"));
    EXPECT_EQ(identifier(edited), QStringLiteral("aaa edited"));

    // Unsorting with the cursor on the row numbers leaves the cursor where it is too.
    m.setCurrentCell(1, 0);
    grid->Command1->click();
    EXPECT_EQ(input(DeviceGrid).text(), m.text(1, 0));
}

TEST_F(CellEditTest, ACaseOnlyChangeIsNotWrittenAndReadOnlyColumnsAreLocked) {
    edit(DeviceGrid, hubARow(), 5, QStringLiteral("abc"));
    // The device is changed behind the grid's back. If typing ABC over abc were written, this
    // value would be overwritten, so its survival shows that nothing was stored.
    hubA->objActual()->SetMember(QStringLiteral("SerialNumber"), QStringLiteral("elsewhere"));
    edit(DeviceGrid, hubARow(), 5, QStringLiteral("ABC"));
    EXPECT_EQ(deviceMember("SerialNumber").toString(), QStringLiteral("elsewhere"));

    // Product Name is the device database's.
    controls::GridModel &m = gridModel(DeviceGrid);
    // A read-only column disables the input box and shows the lock mark; the end of the test
    // returns to an editable column to see both change back.
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 2));
    EXPECT_FALSE(input(DeviceGrid).isEnabled());
    EXPECT_FALSE(grid->imgLocked->isHidden());
    // The mark shows a picture, not an empty box.
    const QImage mark = grid->imgLocked->pixmap().toImage();
    ASSERT_FALSE(mark.isNull());
    // Samples one pixel in the middle, three quarters of the way down: for a picture of 16 by 16
    // that is (8, 12). It must not be fully transparent.
    EXPECT_GT(qAlpha(mark.pixel(mark.width() / 2, mark.height() * 3 / 4)), 0);
    EXPECT_EQ(grid->lblRowCol->text(), QStringLiteral("R%1 C%2").arg(hubARow()).arg(columnOf(DeviceGrid, 2)));
    // Entering a row makes its item the active one.
    EXPECT_EQ(top->objActiveItem(), hubA);
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 5));
    EXPECT_TRUE(input(DeviceGrid).isEnabled());
    EXPECT_TRUE(grid->imgLocked->isHidden());
}

TEST_F(CellEditTest, MediaFieldsAreWrittenToTheFrameworkMedia) {
    const int row = localRow();
    // localRow gives -1 when the media has no row, and the edits below would then have no cell to
    // go to.
    ASSERT_GE(row, 1);
    edit(MediaGrid, row, 2, QStringLiteral("uplink"));
    EXPECT_EQ(localMedia().Caption(), QStringLiteral("uplink"));
    // The number is stored without its unit, while the cell keeps the text as typed, as the
    // refusals below confirm.
    edit(MediaGrid, row, 3, QStringLiteral("10 Mbit"));
    EXPECT_DOUBLE_EQ(localMedia().MediaSpeed(), 10);
    edit(MediaGrid, row, 6, QStringLiteral("C-in"));
    EXPECT_EQ(localMedia().CircutIDInternal(), QStringLiteral("C-in"));
    edit(MediaGrid, row, 7, QStringLiteral("C-out"));
    EXPECT_EQ(localMedia().CircutIDExternal(), QStringLiteral("C-out"));
    edit(MediaGrid, row, 8, QStringLiteral("local co"));
    EXPECT_EQ(localMedia().Text(QStringLiteral("LEC")), QStringLiteral("local co"));
    edit(MediaGrid, row, 9, QStringLiteral("long co"));
    EXPECT_EQ(localMedia().Text(QStringLiteral("IEC")), QStringLiteral("long co"));
    // Entering a media row makes that media the active one, as entering a device row does for its
    // item.
    EXPECT_EQ(top->ActiveMedia(), top->Medias.Item(gridModel(MediaGrid).rowKey(row)).get());

    // Speeds without a number, or of 0, are refused.
    for (const char *typed : {"0", "abc"}) {
        SCOPED_TRACE(typed);
        beeps = 0;
        edit(MediaGrid, row, 3, QLatin1String(typed));
        EXPECT_EQ(beeps, 1);
        EXPECT_DOUBLE_EQ(localMedia().MediaSpeed(), 10);
        EXPECT_EQ(cell(MediaGrid, row, 3), QStringLiteral("10 Mbit"));
    }
}

TEST_F(CellEditTest, CalculateLengthAndLengthRewriteEachOther) {
    const int row = localRow();
    // The texts shown come from the resources, while the test types plain English words, so the
    // comparison with these shows that the cell is rewritten.
    const QString yes = kv::GetResString(2396), no = kv::GetResString(2397);
    edit(MediaGrid, row, 5, QStringLiteral("5.5 kilometers"));
    // 5.5 kilometers become 5500 metres, and the cell is rewritten in metres with one decimal.
    EXPECT_DOUBLE_EQ(localMedia().MediaLength(), 5500);
    EXPECT_EQ(localMedia().MediaUnits(), 1);
    EXPECT_EQ(cell(MediaGrid, row, 5), QStringLiteral("5500.0 m"));
    // Units are known by their names; a length without one is in metres.
    edit(MediaGrid, row, 5, QStringLiteral("5.5 km"));
    EXPECT_EQ(cell(MediaGrid, row, 5), QStringLiteral("5.5 m"));
    // Miles are turned into feet: 2 * 5280 = 10560.
    edit(MediaGrid, row, 5, QStringLiteral("2 miles"));
    EXPECT_EQ(cell(MediaGrid, row, 5), QStringLiteral("10560.0 ft"));
    edit(MediaGrid, row, 5, QStringLiteral("12 feet"));
    EXPECT_EQ(cell(MediaGrid, row, 5), QStringLiteral("12.0 ft"));

    // The answer is accepted in capitals and the cell then shows the resource's text. Switching
    // the calculation on also replaces the length cell with the calculated length.
    edit(MediaGrid, row, 4, QStringLiteral("YES"));
    EXPECT_TRUE(localMedia().UseScaleForLength());
    EXPECT_EQ(cell(MediaGrid, row, 4), yes);
    EXPECT_EQ(cell(MediaGrid, row, 5), localMedia().GetMediaLengthString(localMedia().MediaUnits()));

    // A typed length stops the calculation.
    edit(MediaGrid, row, 5, QStringLiteral("30 m"));
    EXPECT_FALSE(localMedia().UseScaleForLength());
    EXPECT_EQ(cell(MediaGrid, row, 4), no);
    EXPECT_EQ(cell(MediaGrid, row, 5), QStringLiteral("30.0 m"));

    // Switched on again first, because the length typed above had turned it off and no would
    // otherwise change nothing.
    edit(MediaGrid, row, 4, QStringLiteral("yes"));
    edit(MediaGrid, row, 4, QStringLiteral("no"));
    EXPECT_FALSE(localMedia().UseScaleForLength());
    EXPECT_EQ(cell(MediaGrid, row, 4), no);
    beeps = 0;
    edit(MediaGrid, row, 4, QStringLiteral("maybe"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cell(MediaGrid, row, 4), no);
}

TEST_F(CellEditTest, PasteFillsAnEditableCellAndBeepsElsewhere) {
    QClipboard &clipboard = *QGuiApplication::clipboard();
    controls::GridModel &m = gridModel(DeviceGrid);
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 5));
    // The tab and the line end each become a blank, so the whole text stays in the one cell; the
    // result therefore ends with a blank.
    clipboard.setText(QStringLiteral("pasted\tserial\n"));
    grid->CallCommand(QStringLiteral("miEditPaste_Click"));
    EXPECT_EQ(m.text(hubARow(), columnOf(DeviceGrid, 5)), QStringLiteral("pasted serial "));
    // A paste behaves like typing: the cell shows the text at once, and the device gets it when
    // the cursor leaves.
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 7)); // written when left
    EXPECT_EQ(deviceMember("SerialNumber").toString(), QStringLiteral("pasted serial "));

    // Each case prepares one reason for refusing a paste. The last two change the tab and hide the
    // grids, which the loop does not undo, so they have to stay at the end.
    const struct {
        const char *name;
        std::function<void()> prepare;
    } cases[] = {
        {"read-only column", [&] { m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 2)); }},
        {"no text", [&] { clipboard.clear(); }},
        {"ten megabytes", [&] { clipboard.setText(QString(10 * 1024 * 1024, u'x')); }},
        {"port grid", [&] { chooseTab(PortGrid); }},
        {"no grid",
         [&] {
             for (controls::Grid *g : grid->Grid1)
                 g->hide();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cursor and clipboard are put back to a state in which a paste could work before a case
        // spoils one condition.
        m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 7));
        clipboard.setText(QStringLiteral("text"));
        c.prepare();
        beeps = 0;
        const QString before = m.text(hubARow(), columnOf(DeviceGrid, 7));
        grid->CallCommand(QStringLiteral("miEditPaste_Click"));
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(m.text(hubARow(), columnOf(DeviceGrid, 7)), before);
    }
}

// On X every question to the clipboard's owner waits Qt's bound for one that does not
// answer: a paste asks such an owner once, and beeps.
TEST_F(CellEditTest, APasteAsksAClipboardOwnerThatAnswersNothingOnce) {
    using Owner = kvtest::AskedOwnerData::Owner;
    controls::GridModel &m = gridModel(DeviceGrid);
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 5));
    const QString before = m.text(hubARow(), columnOf(DeviceGrid, 5));
    // The clipboard takes ownership, so the pointer may be read as long as this data stays on the
    // clipboard.
    auto *silent = new kvtest::AskedOwnerData(Owner::AnswersNothing, {{"text/plain", "pasted"}});
    QGuiApplication::clipboard()->setMimeData(silent);
    beeps = 0;
    grid->CallCommand(QStringLiteral("miEditPaste_Click"));
    // A single question for the list of types is allowed; a request for the text itself would
    // appear after a bar.
    EXPECT_EQ(silent->questions.join(u'|').toStdString(), "types");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(m.text(hubARow(), columnOf(DeviceGrid, 5)), before);
}

// An owner that answers each question for bytes after 4.5 s (just under Qt's bound) costs
// a paste one such wait: once the owner took that long, nothing more is asked of it.
TEST_F(CellEditTest, APasteAsksASlowClipboardOwnerForOneTextType) {
    controls::GridModel &m = gridModel(DeviceGrid);
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 5));
    const QString before = m.text(hubARow(), columnOf(DeviceGrid, 5));
    // The time is a plain variable read through the clock function, so the waiting is simulated
    // and the test itself runs without delay.
    qint64 now = 0;
    sheets.clipboardClock = [&] { return now; };
    // The first type answers with nothing and the second has the text, so a paste that kept asking
    // would succeed and be noticed.
    auto *slow = new kvtest::SlowOwnerData(
        {{"text/plain;charset=utf-8", QByteArray()}, {"text/plain", "pasted"}}, now, 4500);
    QGuiApplication::clipboard()->setMimeData(slow);
    beeps = 0;
    grid->CallCommand(QStringLiteral("miEditPaste_Click"));
    EXPECT_EQ(slow->typesAsked(), 1);
    // One answer brings the clock to 4500; a second would bring it to 9000 and break this limit.
    EXPECT_LE(now, 5000);
    EXPECT_EQ(beeps, 1) << "it gave no text in time";
    EXPECT_EQ(m.text(hubARow(), columnOf(DeviceGrid, 5)), before);
}

TEST_F(CellEditTest, ClearEmptiesEditableCellsAndBeepsOnceForEachRefusal) {
    edit(DeviceGrid, hubARow(), 16, QStringLiteral("12"));
    edit(DeviceGrid, hubARow(), 14, shortDate(QDate(2024, 3, 5)));
    edit(DeviceGrid, hubARow(), 15, shortDate(QDate(2024, 4, 1)));
    edit(DeviceGrid, hubARow(), 5, QStringLiteral("SN"));
    controls::GridModel &m = gridModel(DeviceGrid);
    const QString productName = cell(DeviceGrid, hubARow(), 2);
    // Serial number to price, across the read-only columns between.
    m.setSelection(hubARow(), columnOf(DeviceGrid, 5), hubARow(), columnOf(DeviceGrid, 16));
    // Emptied so that the first and last calls recorded below belong to the clear command and not
    // to the edits above.
    states.calls.clear();
    beeps = 0;
    grid->CallCommand(QStringLiteral("miEditClear_Click"));
    // The read-only columns are passed over in silence, so they add nothing to this count.
    EXPECT_EQ(beeps, 2); // the two dates cannot be empty
    EXPECT_EQ(cell(DeviceGrid, hubARow(), 5), QString());
    EXPECT_EQ(deviceMember("SerialNumber").toString(), QString());
    EXPECT_EQ(cell(DeviceGrid, hubARow(), 16), QString());
    // An emptied price is stored as 0, although its cell shows no text.
    EXPECT_DOUBLE_EQ(deviceMember("Price").toDouble(), 0);
    EXPECT_EQ(cell(DeviceGrid, hubARow(), 14), shortDate(QDate(2024, 3, 5)));
    EXPECT_EQ(cell(DeviceGrid, hubARow(), 2), productName);
    // The working state must come before the changes and be taken back after them, so the first
    // and the last call are compared.
    EXPECT_EQ(states.calls.constFirst(), QStringLiteral("SetState: ") + StateName(ST_Working));
    EXPECT_EQ(states.calls.constLast(), QStringLiteral("ResetToBaseState"));
    // Clearing writes cell by cell, yet the cursor has to end on the first cell of the selection.
    EXPECT_EQ(m.row(), hubARow());
    EXPECT_EQ(m.column(), columnOf(DeviceGrid, 5));
}

TEST_F(CellEditTest, APendingEditIsWrittenBeforeTheSwitchToTheDrawing) {
    controls::GridModel &m = gridModel(DeviceGrid);
    m.setCurrentCell(hubARow(), columnOf(DeviceGrid, 7));
    input(DeviceGrid).setText(QStringLiteral("rack room"));
    // The cursor is still in the edited cell here, so the switch itself has to write the pending
    // text.
    grid->miViewSpreadsheet_Click();
    EXPECT_EQ(deviceMember("UserLocation").toString(), QStringLiteral("rack room"));
}

TEST_F(CellEditTest, DatesAreReadInTheLocalesFormsAndIso) {
    // With a day of 30, a form that swaps day and month cannot be read as another valid date.
    const QDate day(2023, 11, 30);
    EXPECT_EQ(dateFromUserText(QLocale().toString(day, QLocale::ShortFormat)), day);
    EXPECT_EQ(dateFromUserText(QLocale().toString(day, QLocale::LongFormat)), day);
    // Blanks around the text are ignored.
    EXPECT_EQ(dateFromUserText(QStringLiteral(" 2023-11-30 ")), day);
    // An empty text is an error, not an empty date, which is why clearing a date cell is refused.
    // A month of 13 is likewise an error and is not carried into the next year.
    EXPECT_THROW(dateFromUserText(QStringLiteral("")), vb::VbError);
    EXPECT_THROW(dateFromUserText(QStringLiteral("2023-13-01")), vb::VbError);
}

} // namespace
} // namespace kvsheettest
