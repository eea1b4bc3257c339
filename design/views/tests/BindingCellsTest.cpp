// BindingCellsTest.cpp - the protocol columns of the port grid: their titles, the
// binding cells of bound, unbound and not-bindable ports, binding by double-click and
// unbinding by clear, checked in the framework and after a save and reopen.
#include "design/views/tests/SpreadsheetFixture.h"

#include "design/views/SpreadsheetBindings.h"
#include "design/views/SpreadsheetColumns.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QLabel>
#include <QLineEdit>

namespace kvsheettest {
namespace {

// Checks that the port grid's protocol columns agree with the bindings held by the framework. The
// fixture binds a port of hub A to IP and a port of hub B to IPX and then fills the grids; the
// tests find a column by protocol and title and a row by port id, and compare cell texts with the
// framework's answers. Double-clicks and menu commands act on the current cell or selection, so
// the tests set that first. The last test also saves the sheet and reads the bindings back from
// the reopened file.
class BindingCellsTest : public SpreadsheetTest {
protected:
    // The bindings are made before fillAll, so the first filling of the grid already shows them.
    // Tests that need an unbound port use port 1 of hub A.
    void SetUp() override {
        SpreadsheetTest::SetUp();
        buildSheet();
        factory = design->KFWProties;
        // A null factory ends the setup here, before it is dereferenced, and the test body is then
        // not run.
        ASSERT_NE(factory, nullptr);
        ipBinding = factory->Protocol(kvf::protocolIP)->CreateNewBinding(chassisPort(hubA, 0));
        // Attribute 1 gets two values, so the Address cell has a list to join; attribute 2 appears
        // in the SubnetMask column. No other attribute is added, which leaves Gateway empty.
        ipBinding->addAttributeValue(1, QStringLiteral("10.0.0.1"));
        ipBinding->addAttributeValue(1, QStringLiteral("10.0.0.2"));
        ipBinding->addAttributeValue(2, QStringLiteral("255.255.255.0"));
        factory->Protocol(kvf::protocolIPX)
            ->CreateNewBinding(chassisPort(hubB, 1))
            ->addAttributeValue(1, QStringLiteral("0000ABCD"));
        fillAll(*top);
    }
    // The port grid's column titled title within the protocol's columns.
    int protocolColumn(int protocol, const QString &title) const {
        // Row 0 holds the titles. The column's key, not its position, indexes lngPortColProtocol,
        // and the protocol is compared too, so that a title used by two protocols cannot give the
        // wrong column.
        const controls::GridModel &g = gridModel(PortGrid);
        for (int c = kFixedPortColumnCount; c < g.columns(); ++c)
            if (grid->fill().lngPortColProtocol[size_t(g.columnKey(c))] == protocol && g.text(0, c) == title)
                return c;
        // This records a failure without stopping the test, which goes on with column 0.
        ADD_FAILURE() << "no column " << title.toStdString();
        return 0;
    }
    // The rows of a port, in grid order (port ids are unique within the sheet).
    QList<int> rowsOf(const PortPtr &port) const {
        // Starts at row 1 to pass over the titles. A port with a T-connector yields two rows,
        // other callers take the first.
        QList<int> rows;
        const controls::GridModel &g = gridModel(PortGrid);
        for (int r = 1; r < g.rows(); ++r)
            if (PortRowKey::fromValue(g.rowKey(r)).portId == port->PortID())
                rows << r;
        return rows;
    }
    QString cellOf(const PortPtr &port, int column, int which = 0) const {
        // If the port has fewer rows than asked for, value() gives 0 and the result is a column
        // title, which then fails the comparison instead of reading out of range.
        return gridModel(PortGrid).text(rowsOf(port).value(which), column);
    }
    void doubleClick(int row, int column) {
        // The signal carries no cell, so the current cell must be set before it is emitted.
        gridModel(PortGrid).setCurrentCell(row, column);
        emit grid->Grid1[PortGrid]->cellDoubleClicked();
    }

    kvf::FrameworkProtocolFactory *factory = nullptr;
    kvf::BindingPtr ipBinding;
};

TEST_F(BindingCellsTest, EveryParameterOfEveryProtocolHasAColumnAfterTheFixedOnes) {
    chooseTab(PortGrid);
    const controls::GridModel &g = gridModel(PortGrid);
    QStringList expected;
    QList<qint64> protocols;
    // The expected titles come from the same function that lays out the columns; the fixed count
    // of 5 + 3 * 4 = 17 below guards against both being wrong together.
    for (const ProtocolColumn &c : protocolColumns(factory)) {
        expected << c.entity->GetProtParamName(c.parameter);
        protocols << c.entity->GetID();
    }
    ASSERT_EQ(expected.size(), 17); // IP 5, IPX, DECnet and AppleTalk 4 each
    ASSERT_EQ(g.columns(), kFixedPortColumnCount + expected.size());
    EXPECT_EQ(g.text(0, 6), QStringLiteral("Connected"));
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const int c = kFixedPortColumnCount + i;
        EXPECT_EQ(g.text(0, c), expected[i]);
        // Checks the order as well: the i-th parameter must stand i columns after the fixed ones
        // and lead back to its own protocol through the column key.
        EXPECT_EQ(grid->fill().lngPortColProtocol[size_t(g.columnKey(c))], protocols[i]);
        EXPECT_EQ(g.displayCode(c), controls::DisplayLeft);
    }
    // Without a factory the result is empty, so a grid can be laid out with its fixed columns
    // alone.
    EXPECT_TRUE(protocolColumns(nullptr).empty());
}

TEST_F(BindingCellsTest, BindingCellsShowTheValuesOfBoundPortsAndNothingForUnboundOnes) {
    const int address = protocolColumn(kvf::protocolIP, QStringLiteral("Address"));
    const int mask = protocolColumn(kvf::protocolIP, QStringLiteral("SubnetMask"));
    const int gateway = protocolColumn(kvf::protocolIP, QStringLiteral("Gateway"));
    const int network = protocolColumn(kvf::protocolIPX, QStringLiteral("NetworkNumber"));
    // Two values of one attribute share a cell, joined by a comma and a blank.
    EXPECT_EQ(cellOf(chassisPort(hubA, 0), address), QStringLiteral("10.0.0.1, 10.0.0.2"));
    EXPECT_EQ(cellOf(chassisPort(hubA, 0), mask), QStringLiteral("255.255.255.0"));
    // Three ways to an empty cell: a bound port with no value for the parameter, a port bound to
    // another protocol, and a port with no binding.
    EXPECT_EQ(cellOf(chassisPort(hubA, 0), gateway), QString());
    EXPECT_EQ(cellOf(chassisPort(hubA, 0), network), QString());
    EXPECT_EQ(cellOf(chassisPort(hubA, 1), address), QString());
    // Both rows of the T-connector port show its binding.
    ASSERT_EQ(rowsOf(chassisPort(hubB, 1)).size(), 2);
    EXPECT_EQ(cellOf(chassisPort(hubB, 1), network, 0), QStringLiteral("0000ABCD"));
    EXPECT_EQ(cellOf(chassisPort(hubB, 1), network, 1), QStringLiteral("0000ABCD"));

    // Only the first value, when asked so.
    const kvf::FrameworkProtocol &ip = *factory->Protocol(kvf::protocolIP);
    EXPECT_EQ(strGetMultiAddresses(chassisPort(hubA, 0), ip, QStringLiteral("; "), 0, false),
              QStringLiteral("10.0.0.1"));
    EXPECT_EQ(strGetMultiAddresses(chassisPort(hubA, 0), ip, QStringLiteral("; "), 0, true),
              QStringLiteral("10.0.0.1; 10.0.0.2"));
    // A port without a binding: the walk ends at once, logged.
    EXPECT_EQ(strGetMultiAddresses(chassisPort(hubA, 1), ip, QStringLiteral(", "), 0, true), QString());
    // The missing binding is met as error 91, which is logged and not passed to the caller; the
    // caller just gets an empty text.
    EXPECT_TRUE(logged(QStringLiteral("frmGrid:strGetMultiAddresses error#91")));
}

TEST_F(BindingCellsTest, NotBindableCellsAreGreyAndOthersKeepTheGridsColour) {
    // Uses a bare model instead of the sheet, so that the row's texts and colours are known. The
    // trailing tab makes the fourth cell empty.
    controls::GridModel g;
    g.setColumns(4);
    g.addRow(QStringLiteral("1\tx\tnot bindable\t"));
    // A colour set beforehand shows that the function also resets cells: column 1 must lose its
    // red, not merely stay untouched.
    g.setCellBackground(0, 1, Qt::red);
    // The cell is recognised by comparing its text with this resource, so the literal in the row
    // above has to equal it.
    const QString notBindable = kv::GetResString(3708);
    SetNotbindableBackColor(g, 0, notBindable);
    EXPECT_EQ(g.cellBackground(0, 2), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(g.cellBackground(0, 1).isValid());
    EXPECT_FALSE(g.cellBackground(0, 3).isValid());
}

TEST_F(BindingCellsTest, ADoubleClickBindsAndRebuildsTheRowInPlace) {
    chooseTab(PortGrid);
    const int address = protocolColumn(kvf::protocolIP, QStringLiteral("Address"));
    const PortPtr port = chassisPort(hubA, 1);
    const int row = rowsOf(port).value(0);
    controls::GridModel &g = gridModel(PortGrid);
    // Remembered before the double-click, to show afterwards that the row was rebuilt where it
    // stood, with its key, number and description unchanged.
    const qint64 key = g.rowKey(row);
    const QString number = g.text(row, 0);
    const QString description = g.text(row, 1);

    g.setCurrentCell(row, 1); // a fixed column offers no binding
    EXPECT_TRUE(grid->txtDblClick->isHidden());
    EXPECT_FALSE(grid->imgLocked->isHidden());
    g.setCurrentCell(row, address);
    EXPECT_FALSE(grid->txtDblClick->isHidden());
    EXPECT_TRUE(grid->imgLocked->isHidden());
    // A protocol column takes no typed text, so its input box stays disabled even though the cell
    // is not shown as locked.
    EXPECT_FALSE(grid->txtInput[PortGrid]->isEnabled());
    EXPECT_EQ(top->objActiveItem(), hubA);

    // Makes sure the port starts unbound; otherwise the check after the double-click would prove
    // nothing.
    ASSERT_FALSE(factory->Protocol(kvf::protocolIP)->IsBound(port));
    emit grid->Grid1[PortGrid]->cellDoubleClicked();
    EXPECT_TRUE(factory->Protocol(kvf::protocolIP)->IsBound(port));
    EXPECT_EQ(g.rowKey(row), key);
    EXPECT_EQ(g.text(row, 0), number);
    EXPECT_EQ(g.text(row, 1), description);
    // Compared with the function's own result, because the values of a fresh binding come from the
    // framework and are not fixed by this test.
    EXPECT_EQ(g.text(row, address),
              strGetMultiAddresses(port, *factory->Protocol(kvf::protocolIP), QStringLiteral(", "), 0, true));

    // The second row of a T-connector port stays the second personality's.
    const PortPtr tPort = chassisPort(hubB, 1);
    const int second = rowsOf(tPort).value(1);
    const QString secondDescription = g.text(second, 1);
    const QString farEnd = g.text(second, 6);
    // The port's two rows are neighbours, so second - 1 is the first one. Their descriptions must
    // differ, or the later check could not tell which personality the rebuilt row shows.
    ASSERT_NE(secondDescription, g.text(second - 1, 1));
    doubleClick(second, address);
    EXPECT_TRUE(factory->Protocol(kvf::protocolIP)->IsBound(tPort));
    EXPECT_EQ(g.text(second, 1), secondDescription);
    // The far end is checked as well, since rebuilding the row from the first personality could
    // change it.
    EXPECT_EQ(g.text(second, 6), farEnd);

    // Leaving the cell hides the hint; a whole-column selection still sorts.
    g.setCurrentCell(row, 1);
    EXPECT_TRUE(grid->txtDblClick->isHidden());
}

TEST_F(BindingCellsTest, ClearingABoundCellRemovesTheWholeBindingAndSurvivesASave) {
    chooseTab(PortGrid);
    const int address = protocolColumn(kvf::protocolIP, QStringLiteral("Address"));
    const int mask = protocolColumn(kvf::protocolIP, QStringLiteral("SubnetMask"));
    controls::GridModel &g = gridModel(PortGrid);
    const PortPtr bound = chassisPort(hubA, 0);
    const int row = rowsOf(bound).value(0);

    // An empty cell and a fixed cell: nothing happens.
    g.setSelection(rowsOf(chassisPort(hubA, 1)).value(0), 1, rowsOf(chassisPort(hubA, 1)).value(0), address);
    grid->CallCommand(QStringLiteral("miEditDelete_Click"));
    EXPECT_TRUE(factory->Protocol(kvf::protocolIP)->IsBound(bound));

    // One selected cell is enough: the command removes the binding as a whole, so the SubnetMask
    // cell becomes empty together with the address.
    g.setSelection(row, address, row, address);
    grid->CallCommand(QStringLiteral("miEditClear_Click"));
    EXPECT_FALSE(factory->Protocol(kvf::protocolIP)->IsBound(bound));
    EXPECT_EQ(g.text(row, address), QString());
    EXPECT_EQ(g.text(row, mask), QString());
    // Rebuilding the row must leave the cursor on the cell that was cleared.
    EXPECT_EQ(g.row(), row);
    EXPECT_EQ(g.column(), address);

    // Bound again by double-click on another port; kept through a save and a reopen.
    const PortPtr other = chassisPort(hubA, 1);
    // The saved file thus has both a removed binding and a new one to bring back, beside the IPX
    // binding that was never touched.
    doubleClick(rowsOf(other).value(0), address);
    const QString path = run.path(QStringLiteral("bound.kds"));
    ASSERT_TRUE(design->sheet()->SaveSheetAs(path));
    kvf::SheetPtr reopened = framework.OpenSheetFile(path);
    // The reopened sheet has its own device objects, so the hubs are looked up by the ids of the
    // originals.
    const auto hubADevice = reopened->DeviceSet().FindByID(deviceOf(hubA)->ID());
    const auto hubBDevice = reopened->DeviceSet().FindByID(deviceOf(hubB)->ID());
    ASSERT_TRUE(hubADevice && hubBDevice);
    kvf::FrameworkProtocolFactory &again = reopened->GetProtocolFactory();
    // Port 0 was cleared, port 1 was bound by the double-click, and hub B's port keeps the binding
    // from the setup.
    EXPECT_FALSE(again.Protocol(kvf::protocolIP)->IsBound(hubADevice->AnyPort(0)));
    EXPECT_TRUE(again.Protocol(kvf::protocolIP)->IsBound(hubADevice->AnyPort(1)));
    EXPECT_TRUE(again.Protocol(kvf::protocolIPX)->IsBound(hubBDevice->AnyPort(1)));
    reopened->CloseSheet(false);
}

} // namespace
} // namespace kvsheettest
