// FreeTextTest.cpp - free text made with the text tool through the drawing form's view,
// with the program's own neighbours: a click opens the editor on a new text, and the text
// is selected, moved, edited again and deleted like any item, keeping all of it through
// save and reopen. And the group commands the menus call by name with a tool's index.
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cLabel.h"

#include <QTest>

using namespace kvcanvastest;

namespace {

class FreeTextTest : public ProgramGestureTest {
protected:
    void SetUp() override {
        ProgramGestureTest::SetUp();
        dialogs.duringTxtEdit = [this](cScreenObject &item) {
            static_cast<cLabel *>(item.objActual())->setCaption(typed);
        };
    }

    // The view of the drawing form, found by its name, and a point of the drawing area
    // (twips) in it.
    QWidget *viewport() const {
        auto *port = form->findChild<controls::ViewPort *>(QStringLiteral("vsViewPort1"));
        EXPECT_NE(port, nullptr);
        return port->view()->viewport();
    }
    QPoint inView(QPointF twips) const {
        return form->vsViewPort1->view()->mapFromScene(form->picWorkarea->mapToScene(twips));
    }
    static QPointF centreOf(const cScreenObject &text) {
        return {text.Left() + text.Width() / 2, text.Top() + text.Height() / 2};
    }

    void click(QPointF twips) {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, inView(twips));
        settle();
    }
    void doubleClick(QPointF twips) {
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, inView(twips));
        settle();
    }

    // The free texts of the top window.
    QList<cScreenObject *> texts() const {
        QList<cScreenObject *> found;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            if (item->intType() == sotText)
                found.append(item.get());
        return found;
    }
    static QString captionOf(const cScreenObject *text) {
        return static_cast<const cLabel *>(text->objActual())->Caption();
    }

    // Places a text with the text tool at the point and goes back to the select tool.
    cScreenObject *placeText(QPointF at, const QString &text) {
        typed = text;
        states.SetState(ST_META_TEXT);
        click(at);
        states.SetState(ST_META_SELECT);
        return texts().isEmpty() ? nullptr : texts().last();
    }

    QString typed;
};

TEST_F(FreeTextTest, AClickWithTheTextToolOpensTheEditorOnANewTextThatIsSaved) {
    typed = QStringLiteral("Closet 4");
    states.SetState(ST_META_TEXT);
    click({2400, 1800});
    ASSERT_EQ(texts().size(), 1) << "the editor ran on a new text";
    cScreenObject *text = texts().first();
    EXPECT_EQ(dialogs.calls.filter(QStringLiteral("TxtEdit")), QStringList{"TxtEdit: " + text->ID});
    EXPECT_EQ(captionOf(text), QStringLiteral("Closet 4"));
    EXPECT_NEAR(text->Left(), 2400, 20);
    EXPECT_NEAR(text->Top(), 1800, 20);
    EXPECT_TRUE(text->Visible());
    EXPECT_EQ(states.st_state, ST_Text) << "the tool stays";

    // A click on the text with the tool edits it rather than making another.
    typed = QStringLiteral("Closet 4a");
    click(centreOf(*text));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(captionOf(texts().first()), QStringLiteral("Closet 4a"));

    // Nothing typed: no text is left behind.
    typed.clear();
    click({6000, 5000});
    EXPECT_EQ(texts().size(), 1);

    const QPointF at(text->Left(), text->Top());
    reopen(run.path(QStringLiteral("text.kds")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(captionOf(texts().first()), QStringLiteral("Closet 4a"));
    EXPECT_NEAR(texts().first()->Left(), at.x(), 20);
    EXPECT_NEAR(texts().first()->Top(), at.y(), 20);
}

TEST_F(FreeTextTest, AFreeTextIsSelectedMovedEditedAgainAndDeleted) {
    cScreenObject *text = placeText({2400, 1800}, QStringLiteral("Rack A"));
    ASSERT_NE(text, nullptr);
    click(centreOf(*text));
    EXPECT_EQ(selectedIds(), QStringList{text->ID});

    // Moved by its label.
    const int index = text->Control()->Index();
    const QPointF grab(text->Width() / 2, text->Height() / 2);
    const QPointF from(text->Left(), text->Top());
    gestures->lblLocked_MouseDown(index, controls::vbLeftButton, 0, float(grab.x()), float(grab.y()));
    for (const double step : {600.0, 1200.0, 1800.0})
        gestures->lblLocked_MouseMove(index, controls::vbLeftButton, 0, float(grab.x() + step),
                                      float(grab.y() + step / 2));
    gestures->lblLocked_MouseUp(index, controls::vbLeftButton, 0, float(grab.x() + 1800),
                                float(grab.y() + 900));
    settle();
    ASSERT_EQ(texts().size(), 1);
    text = texts().first();
    EXPECT_NEAR(text->Left(), from.x() + 1800, 20);
    EXPECT_NEAR(text->Top(), from.y() + 900, 20);

    // Edited again with a double click.
    typed = QStringLiteral("Rack B");
    doubleClick(centreOf(*text));
    EXPECT_EQ(captionOf(text), QStringLiteral("Rack B"));

    const QPointF moved(text->Left(), text->Top());
    reopen(run.path(QStringLiteral("moved.kds")));
    ASSERT_EQ(texts().size(), 1);
    text = texts().first();
    EXPECT_EQ(captionOf(text), QStringLiteral("Rack B"));
    EXPECT_NEAR(text->Left(), moved.x(), 20);
    EXPECT_NEAR(text->Top(), moved.y(), 20);

    // Deleted from its menu.
    top->setObjActiveItem(text);
    form->CallCommand(QStringLiteral("miTextDelete_Click"));
    EXPECT_TRUE(texts().isEmpty());
    reopen(run.path(QStringLiteral("moved.kds")));
    EXPECT_TRUE(texts().isEmpty());
}

// The menus call these by name with the tool's index.
TEST_F(FreeTextTest, TheGroupCommandsAnswerByName) {
    cScreenObject *first = device(1000, 1000);
    std::shared_ptr<cScreenObject> made = top->NewLabel();
    cScreenObject *text = made.get();
    auto *label = static_cast<cLabel *>(text->objActual());
    label->setCaption(QStringLiteral("Patch"));
    label->Save();

    top->setObjActiveItem(text);
    form->CallCommand(QStringLiteral("miTextAlignChoice_Click"), 0);
    EXPECT_EQ(label->Alignment(), 0);
    const float size = label->FontSize();
    form->CallCommand(QStringLiteral("miTextSizeChoice_Click"), 1);
    EXPECT_GT(label->FontSize(), size);
    form->CallCommand(QStringLiteral("miTextOrderChoice_Click"), 1);
    EXPECT_EQ(itemOrder(), (QStringList{text->ID, first->ID}));

    for (const char *name :
         {"miDeviceOrderChoice_Click", "miOffpageOrderChoice_Click", "miCollectionOrderChoice_Click"}) {
        SCOPED_TRACE(name);
        top->setObjActiveItem(text);
        form->CallCommand(QStringLiteral("miTextOrderChoice_Click"), 1);
        top->setObjActiveItem(first);
        form->CallCommand(QLatin1String(name), 1);
        EXPECT_EQ(itemOrder(), (QStringList{first->ID, text->ID}));
    }

    top->intAddToSelectedItems(first, true);
    const double width = first->Width();
    form->CallCommand(QStringLiteral("miMarqueeSizeChoice_Click"), 0);
    EXPECT_NEAR(first->Width(), width * 0.75, 1);

    top->setObjActiveItem(first);
    form->CallCommand(QStringLiteral("miOffpageGoto_Click"), 1); // the top sheet: this one
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
}

} // namespace
