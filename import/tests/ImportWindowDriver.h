// ImportWindowDriver.h - the wizard's window driven offscreen by its controls' names, as
// the window tests drive it: clicks, the list, the file dialog and field drags.
#pragma once

#include "import/Import.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/controls/Grid.h"
#include "testing/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace kvimport::test {

class ImportWindowDriver {
protected:
    template <typename T> T *control(const char *name) {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char *name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    // Answers the file dialog "ImportDialog" with a file once it is open.
    void answerFileDialog(const QString &path) {
        QTimer::singleShot(0, [path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "ImportDialog");
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // as the dialog's Open button does
        });
    }
    // Screens 1 to 3 with a new definition on the source of that type at path.
    void toSourceScreenThree(int type, const QString &path) {
        click("NextButton");
        control<QListWidget>("List2")->setCurrentRow(type);
        answerFileDialog(path);
        click("NextButton");
        ASSERT_EQ(form->wizard().currentScreen, 3);
    }
    // The same on the text file at path, its lines written first.
    void toTextScreenThree(const QString &path, const QStringList &lines) {
        kvtest::writeFile(path, csvLines(lines));
        toSourceScreenThree(srcText, path);
    }
    void chooseInList(const QString &entry) {
        auto *list = control<QListWidget>("List2");
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        list->setCurrentItem(found.first());
    }
    // The field dragged from List2 and dropped on a property row, at the row's real place.
    void dragField(const QString &field, int row) {
        chooseInList(field);
        auto *grid = control<controls::Grid>("Grid1");
        const QPoint at(grid->width() / 2, grid->rowTop(row) + grid->gridRowHeight(row) / 2);
        emit grid->dragOver(control<QListWidget>("List2"), at, controls::DragEnter);
        emit grid->dragOver(control<QListWidget>("List2"), at, controls::DragOver);
        emit grid->dropped(control<QListWidget>("List2"), at);
    }

    std::unique_ptr<Import> form;
};

} // namespace kvimport::test
