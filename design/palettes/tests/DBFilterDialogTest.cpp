// DBFilterDialogTest.cpp - the Filter Device Database dialog driven by its controls'
// names over a copy of the sample device database: what it shows of a filter, the list
// rules, OK, Cancel, Remove Filter, the close box, and a database it cannot read.
#include "design/palettes/cDBFilter.h"
#include "design/palettes/frmDBFilter.h"
#include "design/palettes/tests/SampleCopy.h"
#include "foundation/AnswerProvider.h"
#include "platform/dao/Database.h"
#include "testing/RunDir.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kvdesign::cDBFilter;
using kvdesign::frmDBFilter;

// Each test drives a real frmDBFilter over its own copy of the database, and the choices end up in
// the cDBFilter that the fixture owns. open() hands the form a pointer to that filter, so a test
// prepares the filter before open(), works the controls through the helpers, and then reads the
// filter back to see what was applied. The helpers find controls by object name, where a number in
// brackets is the index of the list they belong to. Questions the dialog asks are answered from
// the script, which also records them.
class DBFilterDialog : public ::testing::Test {
protected:
    // The two added rows give ListsFilledWithAllFirst something to catch: a connector type holding
    // a star, and an existing manufacturer's name again in capitals under the tag ZZ. The
    // connection is closed before any dialog gets the path.
    DBFilterDialog() : answers(&script) {
        path = kvpalettestest::copyOfSampleDatabase(run);
        dao::Database db = dao::OpenDatabase(path);
        db.Execute("INSERT INTO ConnectorType (AttributeValue) VALUES (?)", {"RJ-*"});
        db.Execute("INSERT INTO product_family (ManufacturerTag, ManufacturerName) "
                   "SELECT 'ZZ', upper(ManufacturerName) FROM product_family LIMIT 1");
        db.Close();
    }
    // An empty name means the fixture's copy. Calling it again replaces the form, so one test can
    // reopen the dialog over the same filter. The filter is set before show(), so the controls
    // already reflect it when the window appears.
    void open(const QString &database = {}) {
        form = std::make_unique<frmDBFilter>(database.isEmpty() ? path : database);
        form->setFilter(&filter);
        form->show();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. A missing name
    // is recorded as a failure with that name, and null is returned.
    template <class T> T *control(const QString &name) {
        T *widget = form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QListWidget *list(int n) { return control<QListWidget>(QStringLiteral("List1(%1)").arg(n)); }
    // For example, option("optAll", 2) looks up "optAll(2)", the button that goes with list 2.
    QRadioButton *option(const char *name, int n) {
        return control<QRadioButton>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n));
    }
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates, so the click must go there and not to the list itself. A click toggles a row,
    // as ListRules shows.
    void click(int n, int row) {
        QListWidget *l = list(n);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    void press(const QString &button) { control<QPushButton>(button)->click(); }
    // Gives the texts in row order, not in the order they were clicked or stand in the filter.
    QStringList selected(int n) {
        QStringList texts;
        for (int row = 0; row < list(n)->count(); ++row)
            if (list(n)->item(row)->isSelected())
                texts << list(n)->item(row)->text();
        return texts;
    }
    QStringList texts(int n) {
        QStringList all;
        for (int row = 0; row < list(n)->count(); ++row)
            all << list(n)->item(row)->text();
        return all;
    }

    // Members are destroyed in reverse order: the form goes before the filter it points to, and
    // the answer provider before its script. Keep this order when adding members.
    kvtest::RunDir run;
    kv::ScriptedAnswers script;
    kv::ScopedAnswerProvider answers;
    QString path;
    cDBFilter filter;
    std::unique_ptr<frmDBFilter> form;
};

TEST_F(DBFilterDialog, ListsFilledWithAllFirst) {
    open();
    EXPECT_EQ(form->windowTitle(), "Filter Device Database");
    for (int n = 0; n < cDBFilter::listCount; ++n) {
        SCOPED_TRACE(n);
        // At least one value besides "[all]" is needed, or the checks below would pass on a list
        // that was never filled.
        ASSERT_GT(list(n)->count(), 1);
        EXPECT_EQ(list(n)->item(0)->text(), "[all]");
        EXPECT_EQ(selected(n), QStringList{"[all]"});
        if (n != cDBFilter::ManufacturerList) {
            EXPECT_TRUE(texts(n).filter("*").isEmpty()) << "a value holding * is never listed";
        }
    }
    EXPECT_TRUE(texts(cDBFilter::ConnectorTypes).contains("RJ-45"));
    QStringList manufacturers = texts(cDBFilter::ManufacturerList);
    // This drops exact repeats only. If one name were listed in two cases, both spellings would
    // survive here but fold to one below, and the two sizes would differ.
    manufacturers.removeDuplicates();
    QStringList folded;
    for (const QString &m : manufacturers)
        folded << m.toCaseFolded();
    folded.removeDuplicates();
    EXPECT_EQ(folded.size(), manufacturers.size()) << "a name in two cases is offered once";
    // With just "[all]" selected there is nothing to invert or combine, so these controls are
    // disabled while "any" stays the preset choice.
    EXPECT_FALSE(control<QCheckBox>("chkInvert(0)")->isEnabled());
    EXPECT_FALSE(option("optAll", 2)->isEnabled());
    EXPECT_TRUE(option("optAny", 2)->isChecked());
    EXPECT_FALSE(control<QPushButton>("Command3(1)")->isVisible());
}

TEST_F(DBFilterDialog, ShowsTheFiltersChoices) {
    {
        // A first dialog supplies two manufacturer names that are really in the list, so the test
        // doesn't depend on the sample's contents. It is gone before the filter changes.
        frmDBFilter probe(path);
        probe.setFilter(&filter);
        const QListWidget *makers = probe.findChild<QListWidget *>("List1(1)");
        ASSERT_GT(makers->count(), 2);
        // The first name is written in capitals to show that stored choices match the list's rows
        // whatever their case. The NOT prefix should come back as the ticked invert box.
        filter.setManufacturers("NOT~" + makers->item(1)->text().toUpper() + "~" + makers->item(2)->text() +
                                "~");
    }
    filter.setConnectors("ALL~RJ-45~AUI~");
    filter.setDescription("stack");
    open();
    EXPECT_EQ(selected(1).size(), 2);
    EXPECT_FALSE(selected(1).contains("[all]"));
    EXPECT_TRUE(control<QCheckBox>("chkInvert(1)")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkInvert(1)")->isEnabled());
    EXPECT_EQ(selected(0), QStringList{"[all]"});
    // The filter names RJ-45 first, but the selection is read in row order, so AUI leads.
    EXPECT_EQ(selected(2), (QStringList{"AUI", "RJ-45"}));
    EXPECT_TRUE(option("optAll", 2)->isChecked());
    EXPECT_TRUE(option("optAll", 2)->isEnabled());
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(), "stack");
}

TEST_F(DBFilterDialog, ListRules) {
    open();
    const int n = cDBFilter::LogicalProtocols;
    click(n, 1);
    click(n, 2);
    EXPECT_EQ(selected(n).size(), 2);
    EXPECT_TRUE(option("optAll", n)->isEnabled());
    option("optAll", n)->setChecked(true);
    // A second click on row 2 deselects it. One value is left, and choosing between any and all
    // needs two, so the buttons are disabled without losing their setting.
    click(n, 2);
    EXPECT_EQ(selected(n).size(), 1);
    EXPECT_FALSE(option("optAll", n)->isEnabled());
    EXPECT_TRUE(option("optAll", n)->isChecked()) << "the option that was set stays";
    click(n, 1);
    EXPECT_EQ(selected(n), QStringList{"[all]"}) << "nothing selected falls back to [all]";

    click(cDBFilter::ConnectorTypes, 3);
    click(cDBFilter::ConnectorTypes, 4);
    // Row 0 is "[all]"; clicking it drops the two values selected just before.
    click(cDBFilter::ConnectorTypes, 0);
    EXPECT_EQ(selected(cDBFilter::ConnectorTypes), QStringList{"[all]"});
    EXPECT_FALSE(option("optAny", cDBFilter::ConnectorTypes)->isEnabled());

    // Inverting makes sense for a single value, so one selection enables the box, unlike the
    // any/all buttons.
    click(cDBFilter::DeviceTypes, 1);
    EXPECT_TRUE(control<QCheckBox>("chkInvert(0)")->isEnabled());
}

TEST_F(DBFilterDialog, OkWritesTheChoices) {
    open();
    click(cDBFilter::DeviceTypes, 1);
    control<QCheckBox>("chkInvert(0)")->setChecked(true);
    click(cDBFilter::PhysicalProtocols, 1);
    click(cDBFilter::PhysicalProtocols, 2);
    option("optAll", cDBFilter::PhysicalProtocols)->setChecked(true);
    control<QPlainTextEdit>("Text1")->setPlainText("O'Brien");
    // The expected texts are taken from the lists before OK hides the form.
    const QString type = list(0)->item(1)->text();
    const QStringList protocols{list(4)->item(1)->text(), list(4)->item(2)->text()};
    press("Command2(0)");
    EXPECT_TRUE(form->booReturn());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(filter.Dirty());
    EXPECT_TRUE(filter.booInvertDeviceCategories());
    EXPECT_EQ(filter.items(cDBFilter::DeviceTypes), QStringList{type});
    EXPECT_TRUE(filter.booAllPhysProtocols());
    EXPECT_EQ(filter.items(cDBFilter::PhysicalProtocols), protocols);
    EXPECT_TRUE(filter.items(cDBFilter::ManufacturerList).isEmpty());
    EXPECT_EQ(filter.Description(), "O'Brien");
}

TEST_F(DBFilterDialog, OkWithNothingChosenMarksOnlyARealChange) {
    open();
    press("Command2(0)");
    EXPECT_TRUE(form->booReturn());
    // OK counts as accepted even when nothing changed, so booReturn() and the dirty mark are
    // separate answers.
    EXPECT_FALSE(filter.Dirty()) << "the filter held no criteria before";
    EXPECT_EQ(filter.whereClause(), "");

    filter.setConnectors("RJ-45~");
    // setConnectors() has just marked the filter, so the mark is reset to make sure that what
    // follows comes from the dialog.
    filter.setClean(true);
    open();
    click(cDBFilter::ConnectorTypes, 0);
    press("Command2(0)");
    EXPECT_TRUE(filter.Dirty());
    EXPECT_FALSE(filter.Filtered());
}

TEST_F(DBFilterDialog, RemoveFilterThenCancel) {
    filter.setManufacturers("NOT~CRV~");
    filter.setDescription("hub");
    filter.setClean(true);
    open();
    // Remove Filter resets the controls and marks the filter dirty at once, but the criteria
    // themselves stay until OK. Cancel therefore leaves CRV and "hub" in place with the mark set.
    press("Command3(0)");
    for (int n = 0; n < cDBFilter::listCount; ++n)
        EXPECT_EQ(selected(n), QStringList{"[all]"});
    EXPECT_FALSE(control<QCheckBox>("chkInvert(1)")->isEnabled());
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().isEmpty());
    EXPECT_TRUE(form->isVisible()) << "nothing applies before OK";
    press("Command2(1)");
    EXPECT_FALSE(form->booReturn());
    EXPECT_EQ(filter.items(cDBFilter::ManufacturerList), QStringList{"CRV"});
    EXPECT_EQ(filter.Description(), "hub");
    EXPECT_TRUE(filter.Dirty()) << "Remove Filter marked it";
}

TEST_F(DBFilterDialog, CloseBox) {
    struct Case {
        const char *name;
        const char *text;
        std::optional<int> answer; // button of the question, when one is asked
        bool applied;
    } cases[] = {
        {"an empty string asks nothing", "", std::nullopt, false},
        {"Yes applies", "rack", 0, true},
        {"No discards", "rack", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is reset in place, so its address stays the same for the form that still
        // points to it until open() replaces it.
        filter = cDBFilter();
        // The script keeps its record across the cases, so each one counts the questions added
        // since this point.
        const auto askedBefore = script.asked().size();
        if (c.answer)
            script.then(kv::UserAnswer::click(*c.answer));
        open();
        control<QPlainTextEdit>("Text1")->setPlainText(c.text);
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(script.asked().size() - askedBefore, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(script.last().prompt, "Apply pending changes?");
        }
        EXPECT_EQ(form->booReturn(), c.applied);
        EXPECT_EQ(filter.Description(), c.applied ? QString(c.text) : QString());
    }
}

TEST_F(DBFilterDialog, UnreadableDatabaseLeavesTheListsEmpty) {
    const QString notADatabase = run.path("broken.kdt");
    QFile file(notADatabase);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a database");
    file.close();
    // Two ways to fail: a file that exists but holds plain text, and a path with no file. Both
    // must still give a working dialog.
    for (const QString &database : {notADatabase, run.path("missing.kdt")}) {
        SCOPED_TRACE(database.toStdString());
        filter.setManufacturers("CRV~");
        filter.setClean(true);
        open(database);
        // Not even the "[all]" row is present here.
        for (int n = 0; n < cDBFilter::listCount; ++n)
            EXPECT_EQ(list(n)->count(), 0);
        // With no rows there is nothing selected to write back, so OK clears the manufacturer the
        // filter held.
        press("Command2(0)");
        EXPECT_TRUE(form->booReturn());
        EXPECT_FALSE(filter.Filtered());
    }
}

} // namespace
