// The label layout dialogs driven by their controls' names over a real sheet window with
// the property-name catalogue: copies of an item's labels, new and unspecified labels,
// snapping and combining, the contents panel, the item fields, Apply Default and Make
// Default, the media dialog's zoomed sizes, and labels that survive saving the design.
#include "design/dialogs/ColorSwatches.h"
#include "design/dialogs/LabelDialogs.h"
#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/dialogs/frmLayout.h"
#include "design/dialogs/frmMediaLayout.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/StringTable.h"
#include "platform/controls/TwipsView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <map>

namespace kvsheettest {
namespace {

using kv::UserAnswer;

// A list holds one entry per label, ended by a tilde: its place, a colon, its contents and the
// look in brackets. Place 2 is above the picture and 6 below it; <0> shows as [Device Identifier]
// and <54> as [Product Short Name]. In the brackets S is the font size and D the displacement.
const QString kTwoLabels = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"
                                          "6:<54>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
const QString kOneLabel = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");

// Tests put a script under a dialog's object name, open the dialog through dialogs and check the
// answer. The script runs while that call is in progress and works on the preview, which holds
// copies of the item's labels. The answer is a list in text form, which a test applies with
// SerializeLabels() where it needs to.
class LabelLayout : public MediaTest {
protected:
    void SetUp() override {
        catalogue.install(model);
        MediaTest::SetUp();
        // Devices made after this start with the identifier above them, which the tests that set
        // no list of their own rely on.
        kv::settings().defaultDeviceLabel = kOneLabel;
        dialogs = std::make_unique<LabelDialogs>(catalogue, sheets);
        // Stands in for exec(): the dialog is shown, its script runs to the end, and the caller of
        // Layout() or MediaLayout() then gets its answer. A dialog without a script is just shown.
        dialogs->setModalRunner([this](QDialog &dialog) {
            dialog.show();
            const auto script = scripts.find(dialog.objectName());
            if (script != scripts.end())
                script->second(dialog);
        });
    }
    void TearDown() override {
        // The dialogs were built over the catalogue and the sheets, so they go first.
        dialogs.reset();
        // The catalogue is a member of this class and is destroyed before the base's members, so
        // the model must stop using it here.
        model.labels = &labels;
        model.newFreeText = nullptr;
    }

    frmLayout &layout() { return dialogs->layoutForm(); }
    LabelLayoutBody &body() { return *layout().body(); }
    // A missing control fails the test but does not stop it; the null pointer comes back, and
    // click() below checks it.
    template <class T> static T *find(QWidget &form, const QString &name) {
        T *found = form.findChild<T *>(name);
        EXPECT_TRUE(found) << "no control " << name.toStdString();
        return found;
    }
    static void click(QWidget &form, const QString &name) {
        if (auto *button = find<QAbstractButton>(form, name))
            button->click();
    }
    static QStringList captions(LabelPreview &preview) {
        QStringList list;
        for (cLabel *label : preview.labels())
            list.append(label->Caption());
        return list;
    }
    // Labels count from 1 in this collection, while preview.labels() is a list that counts from 0.
    static cLabel &labelOf(LabelOwner &owner, int index = 1) {
        return static_cast<cLabel &>(*owner.Labels.Item(index));
    }

    cPropertyName catalogue;
    std::unique_ptr<LabelDialogs> dialogs;
    // A script stays until another replaces it, so opening the same dialog again runs it again.
    std::map<QString, std::function<void(QDialog &)>> scripts;
    int beepsHere = 0;
};

TEST_F(LabelLayout, CopiesTheItemsLabelsAndAnEmptyPreviewGivesTheEmptyList) {
    cScreenObject *item = device(3000, 3000);
    // With a text, SerializeLabels() gives the item the labels of the list; with the item alone,
    // it returns the item's labels as such a list.
    catalogue.SerializeLabels(*item, kTwoLabels);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Layout"));
        LabelPreview &preview = body().preview;
        ASSERT_EQ(preview.Labels.Count(), 2);
        EXPECT_EQ(captions(preview), (QStringList{QStringLiteral("[Device Identifier]"),
                                                  QStringLiteral("[Product Short Name]")}));
        EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("Command1(1)"))->isEnabled())
            << "no active label";
        EXPECT_EQ(find<QLineEdit>(dialog, QStringLiteral("txtIdent"))->text(),
                  item->objActual()->Member(QStringLiteral("deviceIdentifier")).toString());
        // The label is made active first because Command1(1) deletes the active one. Both labels
        // go, which leaves an empty preview for OK.
        for (cLabel *label : preview.labels()) {
            body().ActiveLabel(label);
            click(dialog, QStringLiteral("Command1(1)"));
        }
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    // An accepted empty list means that the item is to have no labels. Cancel is told from it by
    // booReturn, not by the text.
    EXPECT_TRUE(answer.booReturn);
    EXPECT_EQ(answer.strResults, QString());
    EXPECT_FALSE(layout().isVisible());
    // The form lives on after use, so its copies must be gone once Layout() returns.
    EXPECT_EQ(layout().preview().Labels.Count(), 0);
}

TEST_F(LabelLayout, UnspecifiedLabelsGoAtOkAndARealLabelReadingNewLabelStays) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item,
                              QStringLiteral("2:New Label here<55>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
    answers.then(UserAnswer::click(1)).then(UserAnswer::click(0)); // Cancel, then OK
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        // The two new labels have no contents yet; with the stored one the preview holds three.
        click(dialog, QStringLiteral("Command1(0)"));
        click(dialog, QStringLiteral("Command1(0)"));
        EXPECT_EQ(body().preview.Labels.Count(), 3);
        click(dialog, QStringLiteral("Command2(0)"));
        EXPECT_TRUE(dialog.isVisible()) << "Cancel at the question keeps the dialog open";
        EXPECT_EQ(body().preview.Labels.Count(), 3);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(2405));
    EXPECT_TRUE(answer.booReturn);
    // What is left out goes by whether a label was given contents, not by its text: "New Label
    // here" starts like the placeholder but is stored as free text, so it stays.
    EXPECT_EQ(answer.strResults,
              QStringLiteral("2:New Label here<55>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
}

TEST_F(LabelLayout, ANewLabelLiesClearOfTheLabelsThereAndTakesACornerWhereItIsClear) {
    cScreenObject *item = device(3000, 3000);
    struct Case {
        const char *name;
        QString labels;
        vb::Integer place;
    };
    const Case cases[] = {
        {"identifier above, name below", kTwoLabels, 4},
        {"identifier above alone", kOneLabel, 4},
        {"a short text above", QStringLiteral("2:I<55>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        catalogue.SerializeLabels(*item, c.labels);
        scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
            LabelPreview &preview = body().preview;
            const int before = preview.Labels.Count();
            click(dialog, QStringLiteral("Command1(0)"));
            ASSERT_EQ(preview.Labels.Count(), before + 1);
            cLabel &added = labelOf(preview, before + 1);
            EXPECT_EQ(added.Position(), c.place);
            for (int i = 1; i <= before; ++i)
                EXPECT_FALSE(
                    labelOf(preview, i).Control()->geometry().intersects(added.Control()->geometry()))
                    << "over " << labelOf(preview, i).Caption().toStdString();
            click(dialog, QStringLiteral("Command2(1)"));
        };
        dialogs->Layout(*item);
    }
}

TEST_F(LabelLayout, TheEighthLabelDisablesNewLabelAndANewOpeningStartsAfresh) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kTwoLabels);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        auto *newLabel = find<QPushButton>(dialog, QStringLiteral("Command1(0)"));
        // Two labels are there, and there are eight places round the picture: six clicks fill
        // them.
        for (int i = 0; i < 6; ++i)
            newLabel->click();
        EXPECT_FALSE(newLabel->isEnabled());
        QList<vb::Integer> places;
        for (cLabel *label : body().preview.labels())
            places.append(label->Position());
        // The identifier above and the name below reach over the corners beside them, so
        // the sides come first; the corners follow once no clear place is left.
        EXPECT_EQ(places, (QList<vb::Integer>{2, 6, 4, 8, 1, 3, 5, 7}));
        click(dialog, QStringLiteral("Command1(1)")); // the last one made is active
        EXPECT_TRUE(newLabel->isEnabled());
        newLabel->click();
        EXPECT_FALSE(newLabel->isEnabled());
        click(dialog, QStringLiteral("Command2(1)"));
    };
    EXPECT_FALSE(dialogs->Layout(*item).booReturn);
    EXPECT_EQ(catalogue.SerializeLabels(*item), kTwoLabels) << "Cancel changes nothing";
    // The second opening copies the item's two labels anew. The button, switched off when the
    // dialog last closed, has to follow that count.
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_EQ(body().preview.Labels.Count(), 2);
        EXPECT_TRUE(find<QPushButton>(dialog, QStringLiteral("Command1(0)"))->isEnabled());
        click(dialog, QStringLiteral("Command2(1)"));
    };
    dialogs->Layout(*item);
}

TEST_F(LabelLayout, DroppedLabelsSnapToTheNearestPlaceAndMayCombine) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kTwoLabels);
    answers.then(UserAnswer::click(1)).then(UserAnswer::click(0)); // No, then Yes
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        LabelPreview &preview = body().preview;
        cLabel *above = preview.labels()[0];
        cLabel *below = preview.labels()[1];
        const QRectF picture = preview.imgActiveDvc->geometry();
        // Beside the right edge, its centre exactly on the edge: the snapping halves the width
        // in whole twips, so the grab does too, whatever width the label's font gives it.
        const QPointF grab(qint64(above->Width()) / 2, qint64(above->Height()) / 2);
        // The label's middle lands on the picture's right edge. It snaps to side 4 and then lies
        // flush against the edge, as its displacement is 0.
        body().Picture1_DragDrop(*above, QPointF(picture.right(), picture.center().y()), grab);
        EXPECT_EQ(above->Position(), 4);
        EXPECT_DOUBLE_EQ(above->Left(), picture.right());
        EXPECT_EQ(body().activeLabel(), above);
        EXPECT_TRUE(answers.asked().isEmpty());

        // Onto the place of the other: No puts it back, Yes joins it to the other's lines.
        body().Picture1_DragDrop(*above, QPointF(picture.center().x(), picture.bottom() + 300), grab);
        EXPECT_EQ(answers.last().prompt, kv::LoadResText(2429));
        EXPECT_EQ(above->Position(), 4);
        EXPECT_EQ(preview.Labels.Count(), 2);
        body().Picture1_DragDrop(*above, QPointF(picture.center().x(), picture.bottom() + 300), grab);
        // After Yes the dragged label is no longer in the preview, so above must not be used from
        // here on.
        ASSERT_EQ(preview.Labels.Count(), 1);
        EXPECT_EQ(preview.labels()[0], below);
        // The dragged label's line goes after the lines already there, with %N between two lines.
        EXPECT_EQ(below->ContentString(), QStringLiteral("<54>%N<0>"));
        EXPECT_EQ(body().activeLabel(), below);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_EQ(answer.strResults, QStringLiteral("6:<54>%N<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
}

TEST_F(LabelLayout, TheDisplacementBoxMovesEveryLabelWithinTwentyPixels) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kTwoLabels);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        auto *box = find<QLineEdit>(dialog, QStringLiteral("txtDisplacement"));
        const QRectF picture = body().preview.imgActiveDvc->geometry();
        // 25 is beyond the limit of 20 pixels: the box beeps, shows a message and takes the limit.
        box->setText(QStringLiteral("25"));
        body().txtDisplacement_LostFocus();
        EXPECT_EQ(beepsHere, 1);
        EXPECT_EQ(answers.last().prompt, kv::LoadResText(2432));
        EXPECT_EQ(box->text(), QStringLiteral("20"));
        for (cLabel *label : body().preview.labels())
            EXPECT_EQ(label->Displacement(), 20);
        cLabel *above = body().preview.labels()[0];
        // A pixel is 15 twips, so 20 pixels are 300 twips between the label's lower edge and the
        // picture's top.
        EXPECT_DOUBLE_EQ(above->Top() + above->Height() + 20 * 15, picture.top());
        box->setText(QStringLiteral(" 07"));
        body().txtDisplacement_LostFocus();
        EXPECT_EQ(box->text(), QStringLiteral("7"));
        click(dialog, QStringLiteral("UpDown1(0)"));
        EXPECT_EQ(box->text(), QStringLiteral("8"));
        // A text that is no number is replaced by 0, not by the value before it, which was 8.
        box->setText(QStringLiteral("abc"));
        body().txtDisplacement_LostFocus();
        EXPECT_EQ(box->text(), QStringLiteral("0"));
        box->setText(QStringLiteral("-25"));
        body().txtDisplacement_LostFocus();
        EXPECT_EQ(box->text(), QStringLiteral("-20"));
        click(dialog, QStringLiteral("Command2(0)"));
    };
    // The script is already stored but has not run. The hook must be set before Layout() opens the
    // dialog, or the beep at 25 would go uncounted.
    body().Beep = [this] { ++beepsHere; };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_TRUE(answer.strResults.contains(QStringLiteral("D=-20")));
    EXPECT_EQ(layout().body()->txtDisplacement->text(), QStringLiteral("-20")) << "kept between uses";
}

TEST_F(LabelLayout, TheContentsPanelBuildsTheLabelsLines) {
    cScreenObject *item = device(3000, 3000);
    // An empty list takes away the label that a new device starts with, so the label made in the
    // dialog is the first and gets place 1.
    catalogue.SerializeLabels(*item, QString());
    // The first answer is the free text, which is refused for its "<"; the second closes the
    // message about that.
    answers.then(UserAnswer::enter(QStringLiteral("a<b"))).then(UserAnswer::click(0));
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        click(dialog, QStringLiteral("Command1(0)"));
        click(dialog, QStringLiteral("Command1(2)"));
        auto *available = find<QListWidget>(dialog, QStringLiteral("lstAvailable"));
        auto *selected = find<QListWidget>(dialog, QStringLiteral("lstSelected"));
        ASSERT_TRUE(find<QWidget>(dialog, QStringLiteral("picContents"))->isVisible());
        EXPECT_EQ(selected->count(), 0);
        EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("Command4(0)"))->isEnabled());
        EXPECT_EQ(available->item(0)->data(Qt::UserRole).toInt(), 55);
        EXPECT_FALSE(body().btnEnabled(0));
        // Free text holding a reserved character is refused; two fields go in list order.
        available->item(0)->setSelected(true);
        body().addSelected();
        EXPECT_EQ(selected->count(), 0);
        EXPECT_EQ(answers.last().prompt, kv::LoadResText(4190));
        // Looks a field up by its number, because the row in the list is a different thing: 55,
        // the free text, is in row 0.
        const auto select = [&](int field) {
            for (int i = 0; i < available->count(); ++i)
                if (available->item(i)->data(Qt::UserRole).toInt() == field)
                    available->item(i)->setSelected(true);
        };
        // Picked as 5 and then 0, yet 0 comes out first below: the order of picking does not
        // count.
        select(5);
        select(0);
        EXPECT_TRUE(body().btnEnabled(0));
        body().addSelected();
        ASSERT_EQ(selected->count(), 2);
        EXPECT_EQ(selected->item(0)->text(), QStringLiteral("[Device Identifier]"));
        EXPECT_TRUE(find<QPushButton>(dialog, QStringLiteral("Command4(0)"))->isEnabled());
        // The second line gets "IP" before it, spaced automatically.
        selected->setCurrentRow(1);
        // Number 2 is the down arrow and 3 the up arrow.
        EXPECT_FALSE(body().btnEnabled(2)) << "the last line cannot move down";
        EXPECT_TRUE(body().btnEnabled(3));
        click(dialog, QStringLiteral("cmdAdvanced(0)"));
        ASSERT_TRUE(find<QWidget>(dialog, QStringLiteral("picAdvanced"))->isVisible());
        EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("lblPropName"))->text(),
                  QStringLiteral("[First IP Address]"));
        find<QLineEdit>(dialog, QStringLiteral("txtAdvanced(0)"))->setText(QStringLiteral("IP"));
        // With the box checked a blank is put between the text and the field, so IP before field 5
        // is written as "IP <5>".
        find<QCheckBox>(dialog, QStringLiteral("chkAddSpaces"))->setChecked(true);
        click(dialog, QStringLiteral("cmdAdvanced(1)"));
        EXPECT_EQ(selected->item(1)->text(), QStringLiteral("IP [First IP Address]"));
        click(dialog, QStringLiteral("Command4(0)"));
        EXPECT_TRUE(find<QWidget>(dialog, QStringLiteral("picMain"))->isVisible());
        // Line one is <0>, %N ends it, and line two is "IP <5>". The caption below shows the same
        // two lines with the fields' names and a line break.
        EXPECT_EQ(body().activeLabel()->ContentString(), QStringLiteral("<0>%NIP <5>"));
        EXPECT_EQ(body().activeLabel()->Caption(),
                  QStringLiteral("[Device Identifier]\r\nIP [First IP Address]"));
        // Moving the first line up does nothing: its arrow is off.
        click(dialog, QStringLiteral("Command1(2)"));
        selected->setCurrentRow(0);
        EXPECT_FALSE(body().btnEnabled(3));
        // The other arrow, down, does work on the first line and moves it below the second.
        body().moveSelected(2);
        EXPECT_EQ(selected->item(1)->text(), QStringLiteral("[Device Identifier]"));
        // Without lines the label would say nothing, so OK is switched off, and Cancel is the way
        // back to the label's old contents.
        selected->selectAll();
        body().removeSelected();
        EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("Command4(0)"))->isEnabled());
        click(dialog, QStringLiteral("Command4(1)"));
        EXPECT_EQ(body().activeLabel()->ContentString(), QStringLiteral("<0>%NIP <5>")) << "Cancel keeps it";
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_EQ(answer.strResults, QStringLiteral("1:<0>%NIP <5>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));
}

TEST_F(LabelLayout, ArrowsActOnReleaseInsideAndListsDragBetweenThemselves) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    answers.then(UserAnswer::enter(QStringLiteral("Rack")));
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        body().ActiveLabel(body().preview.labels()[0]);
        click(dialog, QStringLiteral("Command1(2)"));
        auto *available = find<QListWidget>(dialog, QStringLiteral("lstAvailable"));
        auto *selected = find<QListWidget>(dialog, QStringLiteral("lstSelected"));
        auto *add = find<QLabel>(dialog, QStringLiteral("imgMove(0)"));
        // Free text with two fields in one step: the text first, then all in list order.
        for (int row : {0, 1, 2})
            available->item(row)->setSelected(true);
        const QPoint inside(16, 16);
        QTest::mousePress(add, Qt::LeftButton, {}, inside);
        // The picture while pressed is kept for comparison; the arrow has to show it again when
        // the pointer comes back inside with the button down.
        const QImage held = add->pixmap().toImage();
        QTest::mouseMove(add, QPoint(60, 60));
        EXPECT_NE(add->pixmap().toImage(), held) << "raised again outside the arrow";
        QTest::mouseMove(add, inside);
        EXPECT_EQ(add->pixmap().toImage(), held);
        QTest::mouseRelease(add, Qt::LeftButton, {}, inside);
        // The label's own line plus the three added make four. The identifier is then there twice,
        // so a field already in use can be added again.
        ASSERT_EQ(selected->count(), 4);
        EXPECT_EQ(selected->item(1)->text(), QStringLiteral("Rack"));
        EXPECT_EQ(selected->item(2)->text(), QStringLiteral("[Device Identifier]"));
        EXPECT_EQ(selected->item(3)->text(), QStringLiteral("[Alternate Identifier]"));
        EXPECT_FALSE(body().btnEnabled(0));
        // Released outside, an arrow does nothing.
        available->item(3)->setSelected(true);
        QTest::mousePress(add, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(add, Qt::LeftButton, {}, QPoint(60, 60));
        EXPECT_EQ(selected->count(), 4);

        // A drag from the available fields dropped on the selected lines adds them.
        const QPoint from = available->visualItemRect(available->item(3)).center();
        QWidget *source = available->viewport();
        // The mouse stays with the list where it was pressed, so the middle of the other list is
        // expressed in the source's coordinates.
        const QPoint onSelected =
            source->mapFromGlobal(selected->viewport()->mapToGlobal(selected->viewport()->rect().center()));
        QTest::mousePress(source, Qt::LeftButton, {}, from);
        // Selected after the press, so that the row is part of the drag whatever the press did to
        // the selection.
        available->item(3)->setSelected(true);
        // A short move comes first and then the long one, so that the list sees a drag begin
        // before the pointer leaves it.
        QTest::mouseMove(source, from + QPoint(0, 12));
        QTest::mouseMove(source, onSelected);
        QTest::mouseRelease(source, Qt::LeftButton, {}, onSelected);
        ASSERT_EQ(selected->count(), 5);
        EXPECT_EQ(selected->item(4)->text(), QStringLiteral("[Device Category]"));
        // Selected lines dragged out of their list go.
        selected->clearSelection();
        selected->item(1)->setSelected(true);
        QWidget *lines = selected->viewport();
        const QPoint line = selected->visualItemRect(selected->item(1)).center();
        QTest::mousePress(lines, Qt::LeftButton, {}, line);
        selected->item(1)->setSelected(true);
        QTest::mouseMove(lines, line + QPoint(12, 0));
        // 40 pixels left of the list's edge, so the drop is outside. The free text line goes, the
        // five lines become four, and the identifier moves up into row 1.
        QTest::mouseMove(lines, QPoint(-40, line.y()));
        QTest::mouseRelease(lines, Qt::LeftButton, {}, QPoint(-40, line.y()));
        EXPECT_EQ(selected->count(), 4);
        EXPECT_EQ(selected->item(1)->text(), QStringLiteral("[Device Identifier]"));
        // The first Cancel leaves the contents panel, the second the dialog.
        click(dialog, QStringLiteral("Command4(1)"));
        click(dialog, QStringLiteral("Command2(1)"));
    };
    dialogs->Layout(*item);
}

TEST_F(LabelLayout, FreeTextGoesInThroughTheInputBox) {
    std::shared_ptr<cScreenObject> offpage = top->NewScreenDevice(nullptr, sotOffpage);
    answers.then(UserAnswer::enter(QStringLiteral("Offpage")));
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Offpage Connector Layout"));
        click(dialog, QStringLiteral("Command1(0)"));
        click(dialog, QStringLiteral("Command1(2)"));
        auto *available = find<QListWidget>(dialog, QStringLiteral("lstAvailable"));
        // An offpage connector offers free text and the sheet's identifier and nothing of a
        // device's fields.
        ASSERT_EQ(available->count(), 2);
        EXPECT_EQ(available->item(1)->text(), QStringLiteral("Sheet Identifier"));
        available->item(0)->setSelected(true);
        body().addSelected();
        click(dialog, QStringLiteral("Command4(0)"));
        // Free text is stored as the typed words followed by <55>, the number of the free text
        // field.
        EXPECT_EQ(body().activeLabel()->ContentString(), QStringLiteral("Offpage<55>"));
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*offpage);
    EXPECT_TRUE(answer.strResults.startsWith(QStringLiteral("1:Offpage<55>[")));
}

TEST_F(LabelLayout, TheOffpagePictureSizeClimbsToTheNextStep) {
    std::shared_ptr<cScreenObject> offpage = top->NewScreenDevice(nullptr, sotOffpage);
    // The size goes in steps of 5 from 50 to 100: 52 climbs to 55, 200 stops at 100, and 0 starts
    // at 50.
    struct Case {
        int stored, shown;
    } cases[] = {{52, 55}, {200, 100}, {0, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        kv::settings().offpageConnectorSize = c.stored;
        scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
            EXPECT_FALSE(find<QWidget>(dialog, QStringLiteral("framIdent"))->isVisible());
            EXPECT_TRUE(find<QWidget>(dialog, QStringLiteral("FramPicSize"))->isVisible());
            EXPECT_EQ(find<QSlider>(dialog, QStringLiteral("Slider1"))->value(), c.shown);
            EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("lblPicSize"))->text(),
                      QString::number(c.shown) + u'%');
            click(dialog, QStringLiteral("Command2(0)"));
        };
        dialogs->Layout(*offpage);
        // OK writes the shown value back, so an odd stored size is corrected by opening and
        // accepting the dialog.
        EXPECT_EQ(kv::settings().offpageConnectorSize, c.shown);
    }
    // A value the slider is moved to off its steps climbs too.
    layout().setActiveDevice(offpage.get());
    layout().Slider1->setValue(81);
    EXPECT_EQ(layout().Slider1->value(), 85);
    EXPECT_EQ(layout().lblPicSize->text(), QStringLiteral("85%"));
}

TEST_F(LabelLayout, ACollectionsIdentifierAndTypeAreWrittenAtOk) {
    cScreenObject *item = top->AddNewCollection(QStringLiteral("Rack"), 3000, 3000);
    ASSERT_NE(item, nullptr);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Collection Layout"));
        EXPECT_TRUE(find<QLineEdit>(dialog, QStringLiteral("txtType"))->isEnabled());
        find<QLineEdit>(dialog, QStringLiteral("txtIdent"))->setText(QStringLiteral("Rack 7"));
        find<QLineEdit>(dialog, QStringLiteral("txtType"))->setText(QStringLiteral("Cabinet"));
        click(dialog, QStringLiteral("Command2(0)"));
    };
    // The answer is not looked at: identifier and type do not travel in the list of labels but are
    // written to the object itself.
    dialogs->Layout(*item);
    EXPECT_EQ(item->objActual()->Member(QStringLiteral("deviceIdentifier")).toString(),
              QStringLiteral("Rack 7"));
    EXPECT_EQ(item->objActual()->Member(QStringLiteral("DeviceCategory")).toString(),
              QStringLiteral("Cabinet"));
}

TEST_F(LabelLayout, ApplyDefaultFillsThePreviewFromTheKindsList) {
    // At zoom 2 a label of size 8 reads 16 on the sheet and in the preview; the written list must
    // still say 8.
    form->setSngZoomFactor(2);
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    // Set after the item was made and labelled, so the item's one label and the default's two can
    // be told apart.
    kv::settings().defaultDeviceLabel = kTwoLabels;
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        ASSERT_EQ(body().preview.Labels.Count(), 1);
        EXPECT_EQ(body().preview.labels()[0]->FontSize(), 16) << "shown as on the sheet";
        click(dialog, QStringLiteral("Command3(0)"));
        ASSERT_EQ(body().preview.Labels.Count(), 2);
        for (cLabel *label : body().preview.labels())
            EXPECT_EQ(label->FontSize(), 16);
        click(dialog, QStringLiteral("Command2(1)"));
    };
    dialogs->Layout(*item);
    EXPECT_EQ(catalogue.SerializeLabels(*item), kOneLabel) << "Cancel leaves the item alone";
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        click(dialog, QStringLiteral("Command3(0)"));
        click(dialog, QStringLiteral("Command2(0)"));
    };
    EXPECT_EQ(dialogs->Layout(*item).strResults, kTwoLabels) << "written unzoomed";
    form->setSngZoomFactor(1);
}

TEST_F(LabelLayout, MakeDefaultReachesNewAndExistingItemsAtOnce) {
    cScreenObject *item = device(3000, 3000);
    cScreenObject *other = device(6000, 3000);
    // A second design is open as well, because the default has to reach its devices too.
    auto second = newDesign();
    cScreenObject *elsewhere = addDevice(*second->TopSheet(), "CRV-H812", 2000, 2000);
    std::shared_ptr<cScreenObject> offpage = top->NewScreenDevice(nullptr, sotOffpage);
    QStringList shownBoxes;
    // This dialog opens inside the other: Command3(1) asks for it while the layout script is still
    // running.
    scripts[QStringLiteral("frmDefaultLayoutOptions")] = [&](QDialog &options) {
        auto *first = find<QCheckBox>(options, QStringLiteral("chkApplyTo(0)"));
        auto *all = find<QCheckBox>(options, QStringLiteral("chkApplyTo(1)"));
        shownBoxes << first->text() << all->text();
        EXPECT_TRUE(first->isChecked()) << "a fresh question each time";
        // The first box starts checked, so one click clears it, and one click on the second checks
        // that. New devices are then left out and existing ones included.
        first->click();
        all->click();
        click(options, QStringLiteral("Command2(0)"));
    };
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        click(dialog, QStringLiteral("Command1(0)"));
        body().activeLabel()->setContentString(QStringLiteral("<3>"));
        click(dialog, QStringLiteral("Command3(1)"));
        // Cancel comes after the default was applied and does not take it back; it drops the
        // preview's copies alone.
        click(dialog, QStringLiteral("Command2(1)"));
    };
    dialogs->Layout(*item);
    EXPECT_EQ(shownBoxes, (QStringList{QStringLiteral("Apply to new devices"),
                                       QStringLiteral("Apply to all existing devices")}));
    // The label from the fixture's default comes first, then the one made in the dialog, which
    // took side 4.
    const QString list = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"
                                        "4:<3>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
    for (cScreenObject *each : {item, other, elsewhere}) {
        SCOPED_TRACE(each->ID.toStdString());
        EXPECT_EQ(catalogue.SerializeLabels(*each), list) << "kept after Cancel";
    }
    EXPECT_EQ(offpage->Labels.Count(), 0) << "other kinds keep theirs";
    EXPECT_EQ(kv::settings().defaultDeviceLabel, kOneLabel) << "only the second box was checked";
}

TEST_F(LabelLayout, TheCloseBoxAsksWhetherToApply) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kTwoLabels);
    answers.then(UserAnswer::click(1)); // No
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        click(dialog, QStringLiteral("Command1(0)"));
        // close() brings up the question before the dialog goes. With No it hides and the answer
        // is that of Cancel.
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(2007));
    EXPECT_FALSE(answer.booReturn);
    EXPECT_TRUE(layout().findChild<QWidget *>(QStringLiteral("picMain"))) << "hidden, not unloaded";
}

TEST_F(LabelLayout, ZoomedCopiesWriteTheirUnzoomedSize) {
    form->setSngZoomFactor(2);
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_EQ(body().preview.labels()[0]->FontSize(), 16);
        click(dialog, QStringLiteral("Command1(0)"));
        body().activeLabel()->setContentString(QStringLiteral("<1>"));
        // The copied label also read 16 and is written as 8, since its size was zoomed. A size set
        // while the dialog is open is taken as it is and written as 16.
        body().activeLabel()->setFontSize(16);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_EQ(answer.strResults, QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"
                                                "4:<1>[Arial; S=16 CENTER D=0 B=16777215 F=0]~"));
    form->setSngZoomFactor(1);
}

TEST_F(LabelLayout, LabelsChangedThroughTheDialogSurviveSavingTheDesign) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    // Copied, because item belongs to the design that Unload() takes away, and the ID is what
    // finds the device in the design read from the file.
    const QString id = item->ID;
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        body().ActiveLabel(body().preview.labels()[0]);
        find<QCheckBox>(dialog, QStringLiteral("chkLabel(0)"))->click();
        find<QCheckBox>(dialog, QStringLiteral("chkLabel(1)"))->click();
        // Swatch 12 gives the colour 255, the F of the expected list; the two boxes give BORDER
        // and OPAQUE, the alignment button LEFT.
        body().Frame2_0->onPress(12);
        click(dialog, QStringLiteral("rbnAlignment(0)"));
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    const QString expected = QStringLiteral("2:<0>[Arial; S=8 BORDER OPAQUE LEFT D=0 B=16777215 F=255]~");
    ASSERT_EQ(answer.strResults, expected);
    // Layout() hands back the list and leaves the item's labels as they were, so the caller
    // applies it. The flag is up for that one call and down again after it.
    item->FontSizeChangeEnabled = true;
    catalogue.SerializeLabels(*item, answer.strResults);
    item->FontSizeChangeEnabled = false;

    const QString path = run.path(QStringLiteral("labels.kds"));
    ASSERT_TRUE(design->SaveWithName(path));
    design->KVDesignSheet()->Checkpoint();
    ASSERT_TRUE(design->Unload());
    // A new design object with a number of its own reads the file, so nothing of the old one in
    // memory can answer the checks.
    auto reopened = std::make_shared<cDesignSheet>(sheets);
    reopened->setID(QString::number(++sheets.designNumber));
    ASSERT_TRUE(reopened->init_DesignSheet(path));
    ASSERT_TRUE(reopened->Populate(0));
    sheets.DesignSheets.Add(reopened, reopened->ID());
    cScreenObject *back = reopened->TopSheet()->ScreenObjects.Item(id).get();
    EXPECT_EQ(catalogue.SerializeLabels(*back), expected);
    // BORDER in the list has to come back as border style 1 on the label itself, not just as text.
    EXPECT_EQ(labelOf(*back).BorderStyle(), 1);
}

TEST_F(LabelLayout, ALabelIsDraggedWithTheMouseAndSnapsOnlyAfterThreePixels) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &) {
        // Labels and picture are measured in twips and the mouse in pixels of the view, so points
        // go through toPixels() first.
        controls::TwipsView &view = *body().previewView;
        cLabel *label = body().preview.labels()[0];
        const QRectF picture = body().preview.imgActiveDvc->geometry();
        const QPoint start = view.toPixels(label->Control()->geometry().center());
        QWidget *surface = view.viewport();
        // A wobble of two pixels is no drag: the label stays where it is.
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        QTest::mouseMove(surface, start + QPoint(2, 2));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start + QPoint(2, 2));
        EXPECT_EQ(label->Position(), 2);
        // The press alone has made the label active, though it did not move.
        EXPECT_EQ(body().activeLabel(), label);
        // Dragged down to the right of the picture, it snaps to place 4.
        const QPoint target = view.toPixels(QPointF(picture.right() + 400, picture.center().y()));
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        // Four moves, each a quarter of the way, bring the pointer to the target: step 4 gives
        // start plus the whole distance.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(surface, start + (target - start) * step / 4);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, target);
        EXPECT_EQ(label->Position(), 4);
        EXPECT_FALSE(body().preview.shpDrag->isVisible());
        // A press on the empty preview lets the label go.
        QTest::mouseClick(surface, Qt::LeftButton, {}, view.toPixels(QPointF(200, 200)));
        EXPECT_EQ(body().activeLabel(), nullptr);
        click(layout(), QStringLiteral("Command2(0)"));
    };
    EXPECT_TRUE(dialogs->Layout(*item).strResults.startsWith(QStringLiteral("4:<0>")));
}

TEST_F(LabelLayout, OddFontsColoursAndDefaultListsDoNoHarm) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item,
                              QStringLiteral("2:<0>[No Such Font; S=8 CENTER D=0 B=16777215 F=1193046]~"));
    // A stored default list that breaks off: the first label reads nothing from it and
    // keeps what it says; the second is a label that says nothing.
    kv::settings().defaultDeviceLabel = QStringLiteral("2:abc~<9>~");
    // One of the two labels ends up without contents, so OK asks its question; this answer lets it
    // be dropped.
    answers.then(UserAnswer::click(0));
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        cLabel *label = body().preview.labels()[0];
        body().ActiveLabel(label);
        // The stored name is shown even though no such font need exist, and it is written back
        // unchanged.
        EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("lblFont(0)"))->text(), QStringLiteral("No Such Font"));
        EXPECT_EQ(body().Frame2_0->markedIndex(), 0) << "a colour of none of the swatches leaves the marker";
        click(dialog, QStringLiteral("Command3(0)"));
        // The broken list still has two entries, "2:abc" and "<9>", and so asks for two labels.
        EXPECT_EQ(body().preview.Labels.Count(), 2);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const LayoutAnswer answer = dialogs->Layout(*item);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(2405));
    EXPECT_EQ(answer.strResults, QStringLiteral("2:<0>[No Such Font; S=8 CENTER D=0 B=16777215 F=1193046]~"))
        << "the label keeps its own font and colour";
}

TEST_F(LabelLayout, TheCloseBoxOnEveryPanelEndsOnTheMainPanelNextTime) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    for (const char *panel : {"picContents", "picAdvanced"}) {
        SCOPED_TRACE(panel);
        answers.then(UserAnswer::click(1)); // No
        scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
            // In the second pass this also checks the close from the contents panel made in the
            // first.
            EXPECT_TRUE(find<QWidget>(dialog, QStringLiteral("picMain"))->isVisible());
            body().ActiveLabel(body().preview.labels()[0]);
            body().openContents();
            if (QLatin1String(panel) == QLatin1String("picAdvanced")) {
                // The line panel works on the current line of the contents panel, so a row is
                // chosen before it opens.
                body().lstSelected->setCurrentRow(0);
                body().openLinePanel();
            }
            EXPECT_TRUE(find<QWidget>(dialog, QLatin1String(panel))->isVisible());
            dialog.close();
        };
        EXPECT_FALSE(dialogs->Layout(*item).booReturn);
        EXPECT_EQ(answers.last().prompt, kv::LoadResText(2007));
    }
    scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
        EXPECT_TRUE(find<QWidget>(dialog, QStringLiteral("picMain"))->isVisible());
        click(dialog, QStringLiteral("Command2(1)"));
    };
    dialogs->Layout(*item);
}

TEST_F(LabelLayout, LabelsThatSayNothingAreFoundInEitherLanguage) {
    cScreenObject *item = device(3000, 3000);
    catalogue.SerializeLabels(*item, kOneLabel);
    for (const char *lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        qputenv("KV_LANG", lang);
        // The strings must be read afresh after the language changes, or the placeholder would
        // stay in the language loaded before.
        kv::StringTable::reset();
        answers.then(UserAnswer::click(0));
        scripts[QStringLiteral("frmLayout")] = [&](QDialog &dialog) {
            click(dialog, QStringLiteral("Command1(0)"));
            EXPECT_EQ(body().activeLabel()->Caption(), kv::LoadResText(2439));
            click(dialog, QStringLiteral("Command2(0)"));
        };
        // The placeholder label is left out whichever language its caption is in, and the
        // identifier's label alone is written.
        EXPECT_EQ(dialogs->Layout(*item).strResults, kOneLabel);
        EXPECT_EQ(answers.last().prompt, kv::LoadResText(2405));
    }
    // The variable belongs to the process, so English is set again for the tests that follow.
    qputenv("KV_LANG", "en");
    kv::StringTable::reset();
}

// --- the media dialog ---

TEST_F(LabelLayout, AMediaLabelShowsTheZoomedSizeAndWritesTheUnzoomedOne) {
    cMediaSegment *segment = connect(*device(2000, 2000), *device(6000, 4000));
    // At 1.5 a label of size 8 shows as 12.
    segment->setZoomFactor(1.5);
    answers.then(UserAnswer::enter(QStringLiteral("Backbone")));
    scripts[QStringLiteral("frmMediaLayout")] = [&](QDialog &dialog) {
        frmMediaLayout &media = dialogs->mediaLayoutForm();
        auto *show = find<QCheckBox>(dialog, QStringLiteral("chkShowMedLabel"));
        EXPECT_FALSE(show->isChecked());
        EXPECT_EQ(media.preview().Labels.Count(), 0);
        // Looked up with findChild, since find() would report the missing New Label button as a
        // failure.
        EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("Command1(0)")));
        // In this dialog the box stands in for that button: checking it makes the one label, on
        // the label point itself, which is place 0.
        show->click();
        ASSERT_EQ(media.preview().Labels.Count(), 1);
        cLabel *label = media.preview().labels()[0];
        EXPECT_EQ(label->Caption(), QStringLiteral("New Label"));
        EXPECT_EQ(label->Position(), 0);
        EXPECT_EQ(label->FontSize(), 12);
        // Dropped on the label point it stays; dropped below it, it snaps there.
        controls::TwipsView &view = *media.body()->previewView;
        const QRectF point = media.preview().imgDummy->geometry();
        // start is worked out anew at each call, because the label has moved since the last drag.
        const auto drag = [&](QPointF to) {
            const QPoint start = view.toPixels(label->Control()->geometry().center());
            const QPoint end = view.toPixels(to);
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
            QTest::mouseMove(view.viewport(), start + (end - start) / 2);
            QTest::mouseMove(view.viewport(), end);
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, end);
        };
        // 400 twips under the label point is nearest to place 6.
        drag(QPointF(point.center().x(), point.bottom() + 400));
        EXPECT_EQ(label->Position(), 6);
        drag(point.center());
        // A drop on the point itself does not bring back place 0: the label keeps the place it
        // had.
        EXPECT_EQ(label->Position(), 6);
        click(dialog, QStringLiteral("Command1(2)"));
        auto *available = find<QListWidget>(dialog, QStringLiteral("lstAvailable"));
        EXPECT_EQ(available->count(), 10);
        available->item(0)->setSelected(true);
        media.body()->addSelected();
        click(dialog, QStringLiteral("Command4(0)"));
        EXPECT_EQ(media.preview().Labels.Count(), 1) << "no label doubled";
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const MediaLayoutAnswer answer = dialogs->MediaLayout(*segment);
    EXPECT_TRUE(answer.booReturn);
    // The text is "Backbone" followed by the free text marker, and the size is 8 again, 12 divided
    // by 1.5.
    EXPECT_EQ(answer.strResults, QStringLiteral("6:Backbone<55>[Arial; S=8 CENTER D=0 B=16777215 F=0]~"));

    // Applied, the segment shows 12 again; the next opening copies it and nothing more.
    segment->FontSizeChangeEnabled = true;
    catalogue.SerializeLabels(*segment, answer.strResults);
    segment->FontSizeChangeEnabled = false;
    EXPECT_EQ(labelOf(*segment).FontSize(), 12);
    scripts[QStringLiteral("frmMediaLayout")] = [&](QDialog &dialog) {
        EXPECT_TRUE(find<QCheckBox>(dialog, QStringLiteral("chkShowMedLabel"))->isChecked());
        EXPECT_EQ(captions(dialogs->mediaLayoutForm().preview()), QStringList{QStringLiteral("Backbone")});
        // Unchecking takes the label out of the preview, and OK then accepts an empty list.
        find<QCheckBox>(dialog, QStringLiteral("chkShowMedLabel"))->click();
        EXPECT_EQ(dialogs->mediaLayoutForm().preview().Labels.Count(), 0);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    EXPECT_EQ(dialogs->MediaLayout(*segment).strResults, QString()) << "unchecked: the label goes";
}

TEST_F(LabelLayout, AMediaLabelWithoutContentsIsAskedAbout) {
    cMediaSegment *segment = connect(*device(2000, 2000), *device(6000, 4000));
    answers.then(UserAnswer::click(0));
    scripts[QStringLiteral("frmMediaLayout")] = [&](QDialog &dialog) {
        find<QCheckBox>(dialog, QStringLiteral("chkShowMedLabel"))->click();
        // No zoom was set on this segment, so the new label shows the plain size of 8.
        EXPECT_EQ(dialogs->mediaLayoutForm().preview().labels()[0]->FontSize(), 8);
        click(dialog, QStringLiteral("Command2(0)"));
    };
    const MediaLayoutAnswer answer = dialogs->MediaLayout(*segment);
    EXPECT_EQ(answers.last().prompt, kv::LoadResText(2405));
    // The label without contents is dropped after the question, yet the dialog counts as accepted:
    // the segment is to have no label.
    EXPECT_TRUE(answer.booReturn);
    EXPECT_EQ(answer.strResults, QString());
}

} // namespace
} // namespace kvsheettest
