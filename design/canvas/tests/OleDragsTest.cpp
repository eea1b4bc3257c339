// OleDragsTest.cpp - drags with other windows and programs through a drawing form's view:
// what the drag-over says and lets through, drops of text, files and pictures on the
// area and on items, networks, and selected items moved or copied to other windows.
#include "design/canvas/SheetOleDrags.h"
#include "design/canvas/tests/DropTestItems.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/canvas/xferNet.h"
#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateColl.h"
#include "foundation/ClipboardFormats.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/SheetRecords.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "testing/ForeignData.h"
#include "testing/LanguageScope.h"
#include "testing/TestFiles.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <csignal>

namespace {

using namespace kvcanvastest;

// The bindings a network drop asks for.
class RecordingBinding : public ProtocolBinding {
public:
    // Filled in the order of the calls, so a test can also check that the network is kept before
    // it is bound.
    QStringList calls;
    void KeepDroppedNetwork(const QMimeData *data) override {
        xferNet network;
        // The data is read back into a network before it is logged, so the entry shows the content
        // that arrived and not merely that a call was made.
        network.AssignFromDataObject(*data);
        calls.append(QStringLiteral("KeepDroppedNetwork: ") + network.recordText());
    }
    bool BindProtocolToDevice(const std::shared_ptr<kvf::FrameworkRecord> &device, vb::Integer id,
                              bool fromDrop) override {
        // A missing device is logged as 0, and the flag prints as 1 or 0. A drop on a device with
        // record 12 would read "BindProtocolToDevice: 12 -1 1".
        calls.append(QStringLiteral("BindProtocolToDevice: %1 %2 %3")
                         .arg(device ? device->ID() : 0)
                         .arg(id)
                         .arg(fromDrop));
        // Reports the binding as made, which the drop needs in order to end as a copy.
        return true;
    }
    bool BindProtocolToSelection(const QList<cScreenObject *> &items, vb::Integer id,
                                 bool fromDrop) override {
        QStringList ids;
        for (cScreenObject *item : items)
            ids.append(item->ID);
        // Item IDs are logged here, not record IDs as for a single device, and in the order the
        // items are given.
        calls.append(
            QStringLiteral("BindProtocolToSelection: %1 %2 %3").arg(ids.join(u',')).arg(id).arg(fromDrop));
        return true;
    }
};

// Encodes a plain blue image in memory. Tests recognise the picture later by its size, so a test
// that compares sizes should use one that differs from the other pictures around it.
QByteArray pictureBytes(const char *format, QSize size = QSize(40, 20)) {
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels until it is filled.
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Its 30 by 10 size differs from the 40 by 20 of pictureBytes, so the size of the result tells
// which data was used.
const QByteArray kDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"10\">"
                            "<rect width=\"30\" height=\"10\" fill=\"green\"/></svg>";

// Plays the part of the window system: it sends drag events straight to a form's viewport and,
// through onDrag, takes the place of the drag loop that StartDrag would enter. Tests then compare
// the effect the drag learns, the status texts logged by the shell and the items on the sheets.
class OleDragsTest : public GestureTest {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, so the binding is already there for what that creates.
        canvas.protocols = &binding;
        GestureTest::SetUp();
        // Puts a fake in place of the real maker of free pictures. The form is found from the work
        // area it is given, so a picture dropped on another form gets its image from that form.
        model.newFreePicture = [](cScreenObject &, controls::PictureBox &workArea) {
            frmChild *on = frmChild::fromControl(&workArea);
            return std::make_shared<FakeFreePicture>(on->NewImage());
        };
        // Drops what the set-up itself reported, so a test starts with an empty log.
        shell.calls.clear();
    }
    void TearDown() override {
        GestureTest::TearDown();
        // Both makers are cleared after the base has torn down. The text maker is installed by a
        // cPropertyName that is local to a test, so it must not remain in the model once that
        // object is gone.
        model.newFreePicture = nullptr;
        model.newFreeText = nullptr;
    }

    // A form shown at the size of the first, so that its points lie inside its view.
    frmChild *shown(cSheetWindow &window) {
        frmChild *f = window.DesignForm();
        // The window has its size and is shown, with its events worked off, before a point is
        // converted to pixels; otherwise the point could fall outside the view.
        f->formWindow()->resize(900, 700);
        f->formWindow()->show();
        settle();
        return f;
    }
    // Goes from twips on the work area to the scene and then to whole pixels. The rounding is why
    // drop positions are compared with a tolerance of 8 twips.
    static QPoint pixelOf(frmChild &on, QPointF areaTwips) {
        return on.vsViewPort1->view()->toPixels(on.picWorkarea->mapToScene(areaTwips));
    }
    // Drag events of a scroll area arrive at its viewport, so the events are sent there and not to
    // the view.
    static QWidget *viewportOf(frmChild &on) { return on.vsViewPort1->view()->viewport(); }
    // The status texts shown, the last one, and those that are not blank, as text.
    QStringList statusTexts() const {
        QStringList texts;
        // The prefix "ShowStatusMessage: " is 19 characters long, so mid(19) leaves only the text.
        for (const QString &call : shell.callsTo(QStringLiteral("ShowStatusMessage: ")))
            texts.append(call.mid(19));
        return texts;
    }
    // "(none)" means that no status was shown. An empty string or a single blank is a status of
    // its own, and some tests expect exactly those.
    std::string lastStatus() const {
        const QStringList texts = statusTexts();
        return texts.isEmpty() ? "(none)" : texts.last().toStdString();
    }
    // Blank texts are left out and the others joined with " | ", so a whole sequence can be
    // compared as one string.
    std::string shownTexts() const {
        return statusTexts().filter(QRegularExpression(QStringLiteral("\\S"))).join(" | ").toStdString();
    }

    // The effect a drag moved over a point of a form shows: none when it is refused.
    Qt::DropAction dragOver(const QMimeData &data, frmChild &on, QPointF at,
                            Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction) {
        // A drag enters before it moves: the view it entered takes its moves.
        QDragEnterEvent enter(pixelOf(on, at), allowed, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns only after the event is handled, so what the view decided can be read
        // from the event straight away.
        QCoreApplication::sendEvent(viewportOf(on), &enter);
        // Cleared between entering and moving, so the status read afterwards comes from the move
        // alone.
        shell.calls.clear();
        QDragMoveEvent move(pixelOf(on, at), allowed, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewportOf(on), &move);
        // The drop action counts only when the event was accepted; a refused event may still carry
        // one.
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    // The effect of a drop at a point of a form, as the drag learns it.
    Qt::DropAction drop(const QMimeData &data, frmChild &on, QPointF at,
                        Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction) {
        // The view must be entered before it is dropped on, just as in dragOver. No move is sent
        // in between, so the drop has to decide without one.
        QDragEnterEvent enter(pixelOf(on, at), allowed, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewportOf(on), &enter);
        shell.calls.clear(); // what the drop itself says
        QDropEvent dropped(QPointF(pixelOf(on, at)), allowed, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewportOf(on), &dropped);
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }
    // Drags the selection of the top sheet off its form and drops it at a point of
    // another: the effect the drag ended with.
    Qt::DropAction dragSelectionTo(frmChild &on, QPointF at) {
        // Stays at IgnoreAction if StartDrag never gets as far as starting a drag.
        Qt::DropAction effect = Qt::IgnoreAction;
        // Called in place of the drag loop, with the data and the actions StartDrag offers. It
        // performs the drop on the target form and returns the effect, from which StartDrag learns
        // how the drag ended and what to do with the source items.
        onDrag = [&](frmChild &, QMimeData &data, Qt::DropActions allowed) {
            effect = drop(data, on, at, allowed);
            return effect;
        };
        SheetOleDrags::of(*form)->StartDrag();
        // The function refers to locals of this method, so it must not stay set after the return.
        onDrag = nullptr;
        return effect;
    }
    // The data of a drag of the top sheet's selection, as other windows see them.
    std::unique_ptr<QMimeData> selectionDrag() {
        auto data = std::make_unique<QMimeData>();
        Qt::DropActions allowed;
        // Fills the data without running a drag, and the allowed actions are dropped. It also
        // leaves the form as canvas.DragSourceForm, so the result belongs to a drag of this
        // program.
        SheetOleDrags::of(*form)->picWorkarea_OLEStartDrag(*data, allowed);
        return data;
    }
    void select(std::initializer_list<cScreenObject *> items) {
        // Null with true empties the selection, and the items are then added one by one.
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false);
        // The first item becomes the active one. The list must therefore not be empty.
        top->setObjActiveItem(*items.begin());
    }
    // Writes into the test's own run directory. The file is closed when f goes out of scope, so it
    // is complete by the time the path is used.
    QString file(const QString &name, const QByteArray &content) {
        const QString path = run.path(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Carries only the paths as local file URLs. The files need not exist, which the drag-over
    // cases and the missing-file case make use of.
    static std::unique_ptr<QMimeData> filesData(const QStringList &paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    static std::unique_ptr<QMimeData> networkData() {
        auto data = std::make_unique<QMimeData>();
        xferNet network;
        network.setXfNetLoBound(QStringLiteral("10.0.0.1"));
        network.setXfNetHiBound(QStringLiteral("10.0.0.9"));
        network.AssignToDataObject(*data);
        return data;
    }
    // The comparison adds 1 for a match and 0 otherwise.
    int itemsOfKind(const cSheetWindow &window, vb::Long kind) const {
        int n = 0;
        for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
            n += item->intType() == kind;
        return n;
    }
    // Comparing these pointers tells a move from a copy: a moved item shows the same record on its
    // new sheet, a copied one has a new record.
    static std::shared_ptr<kvf::FrameworkRecord> recordOf(cScreenObject &item) {
        return item.objActual()->frameworkRecord();
    }

    RecordingBinding binding;
};

TEST_F(OleDragsTest, TheDragOverTheAreaSaysWhatADropWouldDo) {
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(5000, 2000);
    // Two further targets, a second sheet of the same design and a sheet of another design. Over
    // the first an item drag means a move, over the second a copy.
    frmChild *sameDesign = shown(*design->NewWindow(0));
    frmChild *otherDesign = shown(*newDesign()->TopSheet());
    QMimeData posing; // the formats of an item drag, but not the data of this program's drag
    posing.setData(kv::ClipboardFormatMimeType(kv::intCFSingleDevice), QByteArray());
    QMimeData text;
    text.setText(QStringLiteral("Room 12"));
    QMimeData bitmap;
    bitmap.setData(QStringLiteral("image/png"), pictureBytes("PNG"));
    QMimeData drawing;
    drawing.setData(QStringLiteral("image/svg+xml"), kDrawing);
    QMimeData other;
    other.setData(QStringLiteral("application/x-something"), "1");
    const auto network = networkData();
    // These files are never written. Over the empty area a drag of files is judged by their number
    // and ending alone, and the ending counts in capitals too, as photo.JPG shows.
    const auto twoFiles = filesData({run.path("a.gif"), run.path("b.gif")});
    const auto textFile = filesData({run.path("notes.txt")});
    const auto pictureFile = filesData({run.path("photo.JPG")});
    // Clear of both devices, which lie at y 2000, so the area answers and not an item.
    const QPointF empty(8000, 5000);
    const struct {
        const char *name;
        const QMimeData *data; // nullptr: a drag of the selection of items
        frmChild *on;
        Qt::DropAction effect;
        const char *status;
        QList<cScreenObject *> items = {};
    } cases[] = {
        {"one item over its own form",
         nullptr,
         form,
         Qt::MoveAction,
         "Drag to another sheet window to move selected item.",
         {a}},
        {"one item over the same design",
         nullptr,
         sameDesign,
         Qt::MoveAction,
         "Drop selected item here to move it.",
         {a}},
        {"one item over another design",
         nullptr,
         otherDesign,
         Qt::CopyAction,
         "Drop selected item here to copy it.",
         {a}},
        {"several over their own form",
         nullptr,
         form,
         Qt::MoveAction,
         "Drag to another sheet window to move selected items.",
         {a, b}},
        {"several over the same design",
         nullptr,
         sameDesign,
         Qt::MoveAction,
         "Drop here to move selected items.",
         {a, b}},
        {"several over another design",
         nullptr,
         otherDesign,
         Qt::CopyAction,
         "Drop here to copy selected items.",
         {a, b}},
        {"a network", network.get(), form, Qt::CopyAction,
         "Drop over a device or collection to use this network definition"},
        {"two files", twoFiles.get(), form, Qt::IgnoreAction, "Unsupported drag format."},
        {"a text file", textFile.get(), form, Qt::IgnoreAction, "Unsupported file format."},
        {"a picture file", pictureFile.get(), form, Qt::CopyAction,
         "Drop picture on this window to create a freeform picture."},
        {"text", &text, form, Qt::CopyAction, "Drop text on the window to create a freeform label."},
        {"a bitmap", &bitmap, form, Qt::CopyAction,
         "Drop picture on this window to create a freeform picture."},
        {"a drawing", &drawing, form, Qt::CopyAction,
         "Drop picture on this window to create a freeform picture."},
        {"an unknown format", &other, form, Qt::IgnoreAction, "Unrecognized format."},
        {"another program's data in the item formats", &posing, form, Qt::IgnoreAction,
         "Unrecognized format."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMimeData> items;
        // A case without data drags its own items. They are selected first, because the drag data
        // is built from the selection of the moment, and the data stays in items until the event
        // is over.
        if (!c.data) {
            top->intAddToSelectedItems(nullptr, true);
            for (cScreenObject *item : c.items)
                top->intAddToSelectedItems(item, false);
            items = selectionDrag();
        }
        EXPECT_EQ(dragOver(c.data ? *c.data : *items, *c.on, empty), c.effect);
        EXPECT_EQ(lastStatus(), c.status);
    }

    // A picture after the remembered No, and one from a program that allows no copy.
    canvas.intNewFreePictureAnswer = 7;
    // 7 is the remembered No. The status becomes a single blank, which wipes an earlier text and
    // is not the same as showing none.
    EXPECT_EQ(dragOver(bitmap, *form, empty), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), " ");
    canvas.intNewFreePictureAnswer = 0;
    shell.calls.clear();
    // A dropped picture can only be copied, so a source that offers nothing but a move is refused,
    // and with an empty status.
    EXPECT_EQ(dragOver(bitmap, *form, empty, Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), "");
    // While drawing nothing is taken.
    states.st_state = ST_Draw;
    EXPECT_EQ(dragOver(text, *form, empty), Qt::IgnoreAction);
}

TEST_F(OleDragsTest, TextFilesAndPicturesDroppedOnTheArea) {
    cPropertyName catalogue; // free texts are made by the label catalogue
    // Without this the model has no maker for free texts and the first case could make no label.
    catalogue.install(model);
    const QString picture = file(QStringLiteral("photo.gif"), pictureBytes("PNG")); // read by its content
    // It begins as a metafile does but holds none, so it passes by its ending and fails only when
    // it is read.
    const QString metafile = file(QStringLiteral("plan.wmf"), QByteArray("\xd7\xcd\xc6\x9a metafile"));
    const QString notes = file(QStringLiteral("notes.txt"), "some notes");
    QMimeData text;
    text.setText(QStringLiteral("Server room"));
    QMimeData bitmap;
    bitmap.setData(QStringLiteral("image/bmp"), pictureBytes("BMP"));
    QMimeData drawing;
    drawing.setData(QStringLiteral("image/svg+xml"), kDrawing);
    QMimeData broken;
    broken.setData(QStringLiteral("image/png"), "not a picture");
    QMimeData oversized; // an image past the allocation limit, of no drag of this program: no bytes
    // At 4 bytes a pixel this takes 4200 * 4200 * 4 = 70,560,000 bytes.
    oversized.setImageData(QImage(4200, 4200, QImage::Format_RGB32));
    QMimeData other;
    other.setData(QStringLiteral("application/x-something"), "1");
    const struct {
        const char *name;
        std::unique_ptr<QMimeData> data;
        Qt::DropAction effect;
        QStringList status;
        vb::Long made; // the kind of the item made; 0 for none
    } cases[] = {
        {"text",
         std::make_unique<QMimeData>(),
         Qt::CopyAction,
         {"Drop text on the window to create a freeform label."},
         sotText},
        {"a picture file", filesData({picture}), Qt::CopyAction, {"Created a freeform picture."}, sotPicture},
        {"a bitmap",
         std::make_unique<QMimeData>(),
         Qt::CopyAction,
         {"Created a freeform picture."},
         sotPicture},
        {"a drawing",
         std::make_unique<QMimeData>(),
         Qt::CopyAction,
         {"Created a freeform picture."},
         sotPicture},
        {"two files",
         filesData({picture, picture}),
         Qt::IgnoreAction,
         {"Multiple file drag is not supported."},
         0},
        {"a text file", filesData({notes}), Qt::IgnoreAction, {"Unsupported file type."}, 0},
        {"a metafile",
         filesData({metafile}),
         Qt::IgnoreAction,
         {"Unsupported file type. The picture is damaged or incomplete."},
         0},
        {"a missing file",
         filesData({run.path("gone.bmp")}),
         Qt::IgnoreAction,
         {"Unsupported file type. The file does not exist."},
         0},
        {"an undecodable picture",
         std::make_unique<QMimeData>(),
         Qt::IgnoreAction,
         {"Unsupported file type. It is not a kind of picture this program can read."},
         0},
        {"an image past the limit, as another program gives no bytes",
         std::make_unique<QMimeData>(),
         Qt::IgnoreAction,
         {"Unsupported file type. It is not a kind of picture this program can read."},
         0},
        {"an unknown format", std::make_unique<QMimeData>(), Qt::IgnoreAction, {"Unknown drag format."}, 0},
    };
    // Runs parallel to the table, so an entry must keep the place of its case. Null means that the
    // case uses the data it owns; for the others the empty object in the table is never dropped.
    const QMimeData *given[] = {&text,   nullptr, &bitmap, &drawing,   nullptr, nullptr,
                                nullptr, nullptr, &broken, &oversized, &other};
    // With the Yes remembered no box opens, so the cases need no scripted answers.
    canvas.intNewFreePictureAnswer = 6; // always Yes
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QMimeData &data = given[index] ? *given[index] : *c.data;
        ++index;
        shell.calls.clear();
        const qsizetype before = top->ScreenObjects.Count();
        // The index was already raised, so it runs from 1 to 11. The first drop is at 2500, 2000,
        // the sixth starts a new row at 1000, 4500 and the last is at 8500, 4500.
        const QPointF at(1000 + 1500 * (index % 6), 2000 + 2500 * (index / 6)); // clear of each other
        EXPECT_EQ(drop(data, *form, at), c.effect);
        // Compares the complete sequence of texts that are not blank, so an additional message
        // would fail the case too.
        EXPECT_EQ(shownTexts(), c.status.join(" | ").toStdString());
        EXPECT_EQ(states.st_state, ST_Select);
        // A refusal must leave the number of items unchanged, so nothing half made stays on the
        // sheet.
        if (!c.made) {
            EXPECT_EQ(top->ScreenObjects.Count(), before);
            continue;
        }
        ASSERT_EQ(top->ScreenObjects.Count(), before + 1);
        // The collection counts from 1, so the item just added is number before + 1.
        cScreenObject *item = top->ScreenObjects.Item(before + 1).get();
        EXPECT_EQ(item->intType(), c.made);
        EXPECT_TRUE(item->Visible());
        if (c.made == sotText) {
            EXPECT_EQ(dynamic_cast<cLabel *>(item->objActual())->Caption(), QStringLiteral("Server room"));
            // A label gets its top left corner at the pointer, while a picture is centred on it.
            EXPECT_NEAR(item->Left(), at.x(), 8);
            EXPECT_NEAR(item->Top(), at.y(), 8);
            EXPECT_EQ(top->objActiveItem(), item);
        } else {
            ASSERT_NE(item->ItemPicture(), nullptr);
            // The fourth case is the drawing, whose size is 30 by 10. The other pictures dropped
            // here are 40 by 20.
            EXPECT_EQ(item->ItemPicture()->Picture().image().size(),
                      c.made == sotPicture && index == 4 ? QSize(30, 10) : QSize(40, 20));
            EXPECT_NEAR(item->CenterX(), at.x(), 8);
            EXPECT_NEAR(item->CenterY(), at.y(), 8);
        }
    }
}

TEST_F(OleDragsTest, APictureDropAsksOnceAndARefusalMakesNothing) {
    QMimeData bitmap;
    bitmap.setData(QStringLiteral("image/png"), pictureBytes("PNG"));
    // Button 1 is No. With false the answer is not remembered, so the next drop asks again.
    answers.then(kv::UserAnswer::click(1, false)); // No, ask again
    EXPECT_EQ(drop(bitmap, *form, {3000, 3000}), Qt::IgnoreAction);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Do you want to add a freeform picture on this sheet?"));
    EXPECT_EQ(lastStatus(), "No freeform picture created.");
    EXPECT_EQ(top->ScreenObjects.Count(), 0);
    answers.then(kv::UserAnswer::click(0, true)); // Yes, and never ask again
    EXPECT_EQ(drop(bitmap, *form, {3000, 3000}), Qt::CopyAction);
    // A remembered Yes is kept as 6, the same value other tests set to avoid the question.
    EXPECT_EQ(canvas.intNewFreePictureAnswer, 6);
    // The number of boxes so far is noted, to show that the next drop makes its picture without
    // opening another.
    const qsizetype asked = answers.asked().size();
    EXPECT_EQ(drop(bitmap, *form, {5000, 3000}), Qt::CopyAction);
    EXPECT_EQ(answers.asked().size(), asked);
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
    // Without the part of the program that makes free pictures, a Yes makes nothing.
    model.newFreePicture = nullptr;
    // The remembered Yes still holds here, so the refusal comes from the missing maker and not
    // from an answer.
    EXPECT_EQ(drop(bitmap, *form, {7000, 3000}), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), "No freeform picture created.");
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
    // While a form validates, a drop does nothing.
    states.st_state = ST_Validation;
    shell.calls.clear();
    // The drop is refused without a word: the log was emptied just before and must stay empty.
    EXPECT_EQ(drop(bitmap, *form, {7000, 3000}), Qt::IgnoreAction);
    EXPECT_TRUE(statusTexts().isEmpty());
}

// Another program's drop is only bytes, whatever type it offers them as: a drawing among
// them goes to the picture reader, so no file it names is opened, no picture made shows
// that file's pixels, and a FIFO it names holds nothing up.
TEST_F(OleDragsTest, AnotherProgramsDrawingOpensNoFileItNames) {
    kvtest::NamedFiles named(run);
    canvas.intNewFreePictureAnswer = 6; // always Yes
    int index = 0;
    for (const kvtest::ForeignPicture &c : kvtest::drawingsNamingFiles(named)) {
        SCOPED_TRACE(c.what);
        const qsizetype before = top->ScreenObjects.Count();
        // Stands for data that comes from another program, offering the bytes under the type the
        // case names.
        const kvtest::PlatformMimeData data(c.type, c.bytes);
        // Here the index is raised only afterwards, so the first drop is at 1000, 2000 and the
        // seventh starts the next row.
        const QPointF at(1000 + 1500 * (index % 6), 2000 + 2500 * (index / 6)); // clear of each other
        ++index;
        const Qt::DropAction effect = drop(data, *form, at);
        // Checked whatever the effect, since a file may not be opened even when the drawing is
        // refused in the end.
        EXPECT_FALSE(named.opened());
        // Both outcomes are accepted. A refusal must give a reason and add no item; a picture that
        // is made must not show red, which would come from a file the drawing names.
        if (effect == Qt::IgnoreAction) {
            EXPECT_EQ(top->ScreenObjects.Count(), before);
            EXPECT_FALSE(shownTexts().empty()) << "refused in words";
        } else {
            ASSERT_EQ(top->ScreenObjects.Count(), before + 1);
            EXPECT_FALSE(
                kvtest::showsRed(top->ScreenObjects.Item(before + 1)->ItemPicture()->Picture().image()));
        }
    }
}

// An image of this program's own drag is taken as it is, and refused past the allocation
// limit; the same data, were they another program's, would be bytes, and hold none.
TEST_F(OleDragsTest, AnImageOfThisProgramsOwnDragIsTakenAsItIs) {
    // A plain colour, so that one pixel is enough to show the image arrived unchanged.
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QMimeData fits;
    fits.setImageData(blue);
    QMimeData oversized;
    oversized.setImageData(QImage(4200, 4200, QImage::Format_RGB32));
    // The first and the last case carry the very same image. Only the ownership of the drag
    // differs, and that alone decides whether the image is taken.
    const struct {
        const char *name;
        QMimeData *data;
        bool ownDrag;
        Qt::DropAction effect;
        const char *status;
    } cases[] = {
        {"an image of this program", &fits, true, Qt::CopyAction, ""},
        {"an image of this program past the limit", &oversized, true, Qt::IgnoreAction,
         "Unsupported file type. The picture is too large."},
        {"the image as another program's", &fits, false, Qt::IgnoreAction,
         "Unsupported file type. It is not a kind of picture this program can read."},
    };
    canvas.intNewFreePictureAnswer = 6; // always Yes
    double x = 2000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A drag counts as this program's own when both the source form and the data object are
        // known to the canvas. For another program's drag both are null.
        canvas.DragSourceForm = c.ownDrag ? form : nullptr;
        canvas.itemDragData = c.ownDrag ? c.data : nullptr;
        const qsizetype before = top->ScreenObjects.Count();
        EXPECT_EQ(drop(*c.data, *form, {x, 3000}), c.effect);
        // The drops fall at x 2000, 5000 and 8000.
        x += 3000; // clear of the picture made before
        if (c.effect == Qt::CopyAction) {
            ASSERT_EQ(top->ScreenObjects.Count(), before + 1);
            EXPECT_EQ(top->ScreenObjects.Item(before + 1)->ItemPicture()->Picture().image().pixelColor(2, 2),
                      QColor(Qt::blue));
        } else {
            // The status is compared for refusals only; the empty text in the first case is not
            // looked at.
            EXPECT_EQ(top->ScreenObjects.Count(), before);
            EXPECT_EQ(lastStatus(), c.status);
        }
    }
    // The data objects are locals of this test, so the canvas must not keep pointing to them.
    canvas.DragSourceForm = nullptr;
    canvas.itemDragData = nullptr;
}

} // namespace

namespace {

TEST_F(OleDragsTest, PicturesAndNetworksDroppedOnItems) {
    cScreenObject *hub = device(2000, 2000);
    cScreenObject *other = device(5000, 2000);
    cScreenObject *third = addDevice(*top, "CRV-C5000", 8000, 2000); // no namesakes
    // Gives the collection's inner sheet. The item that stands for the collection on the top sheet
    // is reached through AssociatedScreenObject, and the member lies on the inner sheet.
    std::shared_ptr<cSheetWindow> inside = addCollection(*design, *top, 3000, 6000);
    cScreenObject *member = addDevice(*inside, "CRV-H812", 1000, 1000);
    cScreenObject *collection = inside->AssociatedScreenObject;
    // The sheet owns the picture; only a pointer is kept here. It must be given an image, a place
    // and visibility before something can be dropped on it.
    cScreenObject *picture = top->NewPicture().get();
    picture->setItemPicture(design->AddPicture(QImage(20, 20, QImage::Format_RGB32), {}));
    picture->Move({9000.0, 6000.0, 300.0, 300.0});
    picture->setVisible(true);
    const auto centre = [](cScreenObject *item) { return QPointF(item->CenterX(), item->CenterY()); };
    const auto network = networkData();
    // A network is logged as kept in every case below, ahead of the binding, even where nothing is
    // bound.
    const QString net = QStringLiteral("KeepDroppedNetwork: 3001[IL=10.0.0.1][IH=10.0.0.9]");

    // Over an item: networks on devices and collections only.
    EXPECT_EQ(dragOver(*network, *form, centre(hub)), Qt::CopyAction);
    EXPECT_EQ(lastStatus(), "Drop here to use this network in protocol bindings.");
    EXPECT_EQ(dragOver(*network, *form, centre(collection)), Qt::CopyAction);
    // A free picture has no protocols to bind, so the network is refused over it.
    EXPECT_EQ(dragOver(*network, *form, centre(picture)), Qt::IgnoreAction);

    // The target and the selection together decide what is bound. A device inside a selection of
    // several stands for the whole selection, a device outside it only for itself, and a
    // collection for its members. On a free picture the network is kept and nothing more.
    const struct {
        const char *name;
        cScreenObject *target;
        QList<cScreenObject *> selected;
        QStringList calls;
    } networks[] = {
        {"a device",
         hub,
         {third},
         {net, QStringLiteral("BindProtocolToDevice: %1 -1 1").arg(recordOf(*hub)->ID())}},
        {"a device of a selection",
         hub,
         {hub, other, third},
         {net, QStringLiteral("BindProtocolToSelection: %1,%2,%3 -1 1").arg(hub->ID, other->ID, third->ID)}},
        {"a device outside the selection",
         hub,
         {other, third},
         {net, QStringLiteral("BindProtocolToDevice: %1 -1 1").arg(recordOf(*hub)->ID())}},
        {"a collection",
         collection,
         {},
         {net, QStringLiteral("BindProtocolToSelection: %1 -1 1").arg(member->ID)}},
        {"a free picture", picture, {}, {net}},
    };
    for (const auto &c : networks) {
        SCOPED_TRACE(c.name);
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : c.selected)
            top->intAddToSelectedItems(item, false);
        binding.calls.clear();
        labels.refreshed.clear();
        // More than one logged call means that a binding was made, and only then does the drop end
        // as a copy. Keeping the network alone does not count as taking it.
        EXPECT_EQ(drop(*network, *form, centre(c.target)),
                  c.calls.size() > 1 ? Qt::CopyAction : Qt::IgnoreAction);
        EXPECT_EQ(binding.calls, c.calls);
        // The target's label is refreshed only after binding to a single device. For the free
        // picture value(1) lies past the end of the list and gives an empty string, so no refresh
        // is expected there.
        EXPECT_EQ(labels.refreshed.contains(hub->ID), c.calls.value(1).startsWith("BindProtocolToDevice"));
    }
    // A record that cannot be read is reported, and nothing is bound.
    QMimeData bad;
    // The network format holds too little to be a record. The readable text beside it must not be
    // used in its place, so the drop is refused.
    bad.setData(xferNet::mimeType(), "3");
    bad.setText(QStringLiteral("10.0.0.1 - 10.0.0.9"));
    binding.calls.clear();
    EXPECT_EQ(drop(bad, *form, centre(hub)), Qt::IgnoreAction);
    EXPECT_TRUE(binding.calls.isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith(QLatin1String("KV999")))
        << answers.last().prompt.toStdString();

    // Pictures on items: the remembered Yes changes the picture without asking.
    canvas.intUpdatePictureAnswer = 6;
    const QString wmf = file(QStringLiteral("plan.wmf"), QByteArray("\xd7\xcd\xc6\x9a metafile"));
    QMimeData bitmap;
    // Its 44 by 22 size sets it apart from the 48 by 32 of the sample metafile, so the size shows
    // which picture was taken last.
    bitmap.setData(QStringLiteral("image/png"), pictureBytes("PNG", QSize(44, 22)));
    QMimeData drawing;
    // A drawing that breaks off inside its first tag is offered under the right type and fails
    // only when it is read.
    drawing.setData(QStringLiteral("image/svg+xml"), "<svg");
    QMimeData unknown;
    unknown.setData(QStringLiteral("application/x-something"), "1");
    const auto twoFiles = filesData({wmf, wmf});
    const auto metafile = filesData({wmf});
    const auto goodMetafile = filesData({file(QStringLiteral("device.wmf"), kvtest::sampleMetafile())});
    const auto damagedMetafile = filesData({file(QStringLiteral("damaged.wmf"), kvtest::damagedMetafile())});
    QMimeData metafileData;
    // The same metafile as in the file case, but offered as data, so both ways in must give a
    // picture of the same size.
    metafileData.setData(QStringLiteral("image/x-wmf"), kvtest::sampleMetafile());
    const auto textFile = filesData({file(QStringLiteral("notes.txt"), "words")});
    // The drops follow one another on one device, so a refused case must leave the picture that an
    // earlier case put there.
    const struct {
        const char *name;
        const QMimeData *data;
        Qt::DropAction effect;
        const char *status;
        QSize size; // of the picture taken
    } pictures[] = {
        {"a bitmap", &bitmap, Qt::CopyAction, "Picture has been updated.", {44, 22}},
        {"an undecodable drawing",
         &drawing,
         Qt::IgnoreAction,
         "Unexpected file type. The picture is damaged or incomplete.",
         {}},
        {"the placeable key and no metafile",
         metafile.get(),
         Qt::IgnoreAction,
         "Unexpected file type. The picture is damaged or incomplete.",
         {}},
        {"a metafile file", goodMetafile.get(), Qt::CopyAction, "Picture has been updated.", {48, 32}},
        {"a metafile cut short",
         damagedMetafile.get(),
         Qt::IgnoreAction,
         "Unexpected file type. The picture is damaged or incomplete.",
         {}},
        {"a file of another ending", textFile.get(), Qt::IgnoreAction, "Unexpected file type.", {}},
        {"a metafile's data", &metafileData, Qt::CopyAction, "Picture has been updated.", {48, 32}},
        {"two files", twoFiles.get(), Qt::IgnoreAction, "Multiple file drop is not supported.", {}},
        {"an unknown format", &unknown, Qt::IgnoreAction, "Unrecognized format.", {}},
    };
    for (const auto &c : pictures) {
        SCOPED_TRACE(c.name);
        // Holding the old picture keeps it alive, so an equal pointer after a refusal means it was
        // never replaced.
        const std::shared_ptr<cItemPicture> before = third->ItemPicture();
        shell.calls.clear();
        EXPECT_EQ(drop(*c.data, *form, centre(third)), c.effect);
        EXPECT_EQ(lastStatus(), c.status);
        if (c.effect == Qt::CopyAction)
            EXPECT_EQ(third->ItemPicture()->Picture().image().size(), c.size);
        else
            EXPECT_EQ(third->ItemPicture(), before);
    }
    // While dragging, only the ending is looked at. The same file is refused in the table above,
    // once its content has been read.
    EXPECT_EQ(dragOver(*metafile, *form, centre(third)), Qt::CopyAction) << "its ending is one taken";
    EXPECT_EQ(lastStatus(), "Drop picture on this item to update the picture.");
    // The temporary data lives until the end of the full expression, which covers the whole call.
    EXPECT_EQ(dragOver(*filesData({run.path("a.txt")}), *form, centre(third)), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), "File type is not supported.");
    // 7 is the remembered No, which turns the picture away while it is still being dragged.
    canvas.intUpdatePictureAnswer = 7;
    EXPECT_EQ(dragOver(bitmap, *form, centre(third)), Qt::IgnoreAction);
}

} // namespace

namespace {

// A picture refused on the area or on an item: the drop's own status text, and why in the
// program's language.
TEST_F(OleDragsTest, ARefusedPictureSaysWhyInTheProgramsLanguage) {
    cScreenObject *hub = device(2000, 2000);
    // A real picture that could be read, so the drawing that names it is refused for the reference
    // and not because the file is missing.
    const QString local = file(QStringLiteral("local.png"), pictureBytes("PNG"));
    const auto naming =
        filesData({file(QStringLiteral("naming.gif"), kvtest::drawingNaming(local))}); // by content
    const auto metafile = filesData({file(QStringLiteral("device.wmf"), kvtest::sampleMetafile())});
    // The ending passes as a picture's, so the refusal must come from the content.
    const auto words = filesData({file(QStringLiteral("notes.jpg"), "plain words")});
    // The first sentence of the status depends on where the drop falls, "Unsupported" on the area
    // and "Unexpected" on an item. The second gives the reader's reason and is the same for both.
    // The Japanese cases repeat the English ones.
    const struct {
        const char *name;
        const QMimeData *data;
        bool onItem;
        int signal; // sent to the picture reader as it starts on the picture
        const char *language;
        const char *status;
    } cases[] = {
        {"a drawing naming a file, on the area", naming.get(), false, 0, "en",
         "Unsupported file type. The drawing refers to another file, which is not allowed."},
        {"a drawing past its processor time, on the area", metafile.get(), false, SIGXCPU, "en",
         "Unsupported file type. Drawing the picture took too long."},
        {"no picture, on an item", words.get(), true, 0, "en",
         "Unexpected file type. It is not a kind of picture this program can read."},
        {"a drawing past its processor time, on an item", metafile.get(), true, SIGXCPU, "en",
         "Unexpected file type. Drawing the picture took too long."},
        {"a drawing naming a file, on the area, in Japanese", naming.get(), false, 0, "ja",
         "サポートされていないファイルの種類です。この図は別のファイルを参照しています。このような図は使用で"
         "きません。"},
        {"a drawing past its processor time, on the area, in Japanese", metafile.get(), false, SIGXCPU, "ja",
         "サポートされていないファイルの種類です。画像の描画に時間がかかりすぎました。"},
        {"no picture, on an item, in Japanese", words.get(), true, 0, "ja",
         "予期しないファイルの種類です。このプログラムで読み込める種類の画像ではありません。"},
        {"a drawing past its processor time, on an item, in Japanese", metafile.get(), true, SIGXCPU, "ja",
         "予期しないファイルの種類です。画像の描画に時間がかかりすぎました。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects live for one pass of the loop and must exist before the drop: the language
        // decides the words, and the watch has to be ready when the reader starts. Neither carries
        // over into the next case.
        kvtest::LanguageScope language(c.language);
        kvtest::ReaderWatch reader(c.signal);
        const qsizetype items = top->ScreenObjects.Count();
        // The device's centre takes the drop as an item, and 6000, 6000 is bare area. Both must be
        // refused, without an item being added.
        EXPECT_EQ(
            drop(*c.data, *form, c.onItem ? QPointF(hub->CenterX(), hub->CenterY()) : QPointF(6000, 6000)),
            Qt::IgnoreAction);
        EXPECT_EQ(lastStatus(), c.status);
        EXPECT_EQ(top->ScreenObjects.Count(), items);
    }
}

TEST_F(OleDragsTest, OneItemMovesWithinTheDesignAndIsCopiedToAnother) {
    cScreenObject *moving = device(2000, 2000);
    cScreenObject *stays = device(6000, 2000);
    // The item to be moved has a cable to one that stays, so the move must cope with an end that
    // is left behind.
    connect(*moving, *stays);
    // Kept for comparison: the copy must have another record and the moved item this very one.
    const auto record = recordOf(*moving);
    std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
    frmChild *sameDesign = shown(*second);
    std::shared_ptr<cDesignSheet> otherDesign = newDesign();
    frmChild *copyTo = shown(*otherDesign->TopSheet());

    // Dropped on its own form nothing moves.
    select({moving});
    // The drop point is well away from the item, yet the item stays where it was. Dragging to its
    // own form is not a way to shift it.
    EXPECT_EQ(dragSelectionTo(*form, {7000, 6000}), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), "Selected item was not moved.");
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
    EXPECT_NEAR(moving->CenterX(), 2000, 1);

    // Copied to another design: a new framework device there, the item stays here.
    select({moving});
    shell.calls.clear();
    // The copy is tried before the move, as it leaves the source on the top sheet for the next
    // step.
    EXPECT_EQ(dragSelectionTo(*copyTo, {4000, 3000}), Qt::CopyAction);
    EXPECT_EQ(lastStatus(), "Selected item copied.");
    ASSERT_EQ(otherDesign->TopSheet()->ScreenObjects.Count(), 1);
    cScreenObject *copy = otherDesign->TopSheet()->ScreenObjects.Item(1).get();
    EXPECT_NE(recordOf(*copy), record);
    EXPECT_NEAR(copy->CenterX(), 4000, 8);
    EXPECT_NEAR(copy->CenterY(), 3000, 8);
    EXPECT_TRUE(top->ScreenObjects.Contains(moving->ID));
    EXPECT_EQ(recordOf(*moving), record);

    // Moved within the design: the same framework device, shown there only now.
    select({moving});
    shell.calls.clear();
    // Copied beforehand, because the item leaves the top sheet during the move and must not be
    // read afterwards.
    const QString movedId = moving->ID;
    EXPECT_EQ(dragSelectionTo(*sameDesign, {5000, 4000}), Qt::MoveAction);
    EXPECT_EQ(lastStatus(), "Selected item moved.");
    // Only devices are counted, so items of other kinds on the second sheet would not disturb the
    // check.
    ASSERT_EQ(itemsOfKind(*second, sotDevice), 1);
    cScreenObject *arrived = nullptr;
    for (const std::shared_ptr<cScreenObject> &item : second->ScreenObjects)
        if (item->intType() == sotDevice)
            arrived = item.get();
    EXPECT_EQ(recordOf(*arrived), record);
    // The design must lead from the record to the new item, since the old one is no longer on a
    // sheet.
    EXPECT_EQ(design->GetScreenObject(record), arrived);
    EXPECT_NEAR(arrived->CenterX(), 5000, 8);
    EXPECT_EQ(second->objActiveItem(), arrived);
    EXPECT_FALSE(top->ScreenObjects.Contains(movedId));
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    // The list of moved items must be empty when the drag is over, or a later drag would find
    // items that are gone.
    EXPECT_TRUE(canvas.itemsMovedByDrop.isEmpty());
}

TEST_F(OleDragsTest, SeveralItemsKeepTheirArrangementAroundThePointer) {
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(4000, 3000);
    const auto aRecord = recordOf(*a), bRecord = recordOf(*b);
    // The distance between the two top left corners, which has to be the same after the drop.
    const QPointF offset = QPointF(b->Left(), b->Top()) - QPointF(a->Left(), a->Top());
    std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
    frmChild *sameDesign = shown(*second);
    std::shared_ptr<cDesignSheet> otherDesign = newDesign();
    frmChild *copyTo = shown(*otherDesign->TopSheet());
    // Sets up what a mouse press on the selection would leave behind, since StartDrag is called
    // here without one. It is repeated before each drag so that the selection and the offset are
    // fresh.
    const auto grab = [&] {
        select({a, b});
        // The pointer took the selection 100 twips into its rectangle.
        canvas.sngDragOffsetX = 100;
        canvas.sngDragOffsetY = 100;
    };

    grab();
    EXPECT_EQ(dragSelectionTo(*form, {7000, 6000}), Qt::IgnoreAction);
    EXPECT_EQ(lastStatus(), "Selected items were not moved.");
    EXPECT_EQ(top->ScreenObjects.Count(), 2);

    // The copy has to come before the move: the move takes a and b off the top sheet, and after
    // that they can be neither selected nor measured.
    const struct {
        const char *name;
        frmChild *on;
        cSheetWindow *window;
        Qt::DropAction effect;
        QStringList status;
        bool sameRecords;
    } cases[] = {
        {"to another design",
         copyTo,
         otherDesign->TopSheet().get(),
         Qt::CopyAction,
         {"Copy selected items.", "Selected items copied."},
         false},
        {"within the design",
         sameDesign,
         second.get(),
         Qt::MoveAction,
         {"Moving selected items.", "Selected items moved."},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grab();
        // Read after grab, as the rectangle belongs to the selection made there.
        const QPointF selection(form->shpSelected->Left(), form->shpSelected->Top());
        // The place of a inside the rectangle, since the offset of the pointer is counted from the
        // rectangle's corner and not from the item's.
        const QPointF aInSelection = QPointF(a->Left(), a->Top()) - selection;
        shell.calls.clear();
        EXPECT_EQ(dragSelectionTo(*c.on, {5000, 5000}), c.effect);
        EXPECT_EQ(shownTexts(), c.status.join(" | ").toStdString());
        ASSERT_EQ(c.window->ScreenObjects.Count(), 2);
        cScreenObject *first = c.window->ScreenObjects.Item(1).get();
        // Hides the outer second, the sheet window, for the rest of the loop body.
        cScreenObject *second = c.window->ScreenObjects.Item(2).get();
        // The rectangle's corner lands 100 twips before the pointer, and a keeps its place inside
        // it. If a lay 40 twips into the rectangle, it would arrive at 5000 - 100 + 40 = 4940.
        EXPECT_NEAR(first->Left(), 5000 - 100 + aInSelection.x(), 8) << "within a pixel";
        EXPECT_NEAR(first->Top(), 5000 - 100 + aInSelection.y(), 8);
        // The tolerance is tighter here, as rounding the pointer to a pixel shifts both items
        // alike and cancels out in the difference.
        EXPECT_NEAR(second->Left() - first->Left(), offset.x(), 1);
        EXPECT_NEAR(second->Top() - first->Top(), offset.y(), 1);
        EXPECT_EQ(c.window->SelectedItems.Count(), 2);
        // Compares the two truth values: after a move the record must be the same, after a copy it
        // must not be.
        EXPECT_EQ(recordOf(*first) == aRecord, c.sameRecords);
        EXPECT_EQ(recordOf(*second) == bRecord, c.sameRecords);
        // The last progress reported must be 0, so that no progress display stays behind after the
        // drop.
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
    }
    EXPECT_EQ(top->ScreenObjects.Count(), 0) << "the moved items left the top sheet";
}

TEST_F(OleDragsTest, ASingleItemOffersOtherProgramsItsPictureOrItsCaption) {
    cPropertyName catalogue;
    catalogue.install(model);
    cScreenObject *hub = device(2000, 2000);
    const std::shared_ptr<cScreenObject> text = top->NewLabel();
    dynamic_cast<cLabel *>(text->objActual())->setCaption(QStringLiteral("Rack 4"));
    text->setVisible(true);
    // A device offers its picture and no text, a label its caption and no picture. Two items
    // together offer neither, only the format for several items.
    select({hub});
    std::unique_ptr<QMimeData> data = selectionDrag();
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->hasText());
    // Building the data also marks this form as the source, by which a later drop recognises the
    // program's own drag.
    EXPECT_EQ(canvas.DragSourceForm, form);
    select({text.get()});
    data = selectionDrag();
    EXPECT_EQ(data->text(), QStringLiteral("Rack 4"));
    EXPECT_FALSE(data->hasImage());
    select({hub, text.get()});
    data = selectionDrag();
    EXPECT_TRUE(data->hasFormat(kv::ClipboardFormatMimeType(kv::intCFMultiDevice)));
    EXPECT_FALSE(data->hasText());
    EXPECT_FALSE(data->hasImage());

    // Taken by another program as a move, the items stay: nothing made them anew here.
    select({hub, text.get()});
    // Answers with a move but drops the data on no form, which is how it looks when another
    // program takes the drag.
    onDrag = [](frmChild &, QMimeData &, Qt::DropActions) { return Qt::MoveAction; };
    SheetOleDrags::of(*form)->StartDrag();
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
    // Nothing selected: no drag at all.
    top->intAddToSelectedItems(nullptr, true);
    // Forgets the drag before, so an empty list shows that the next call starts none.
    drags.clear();
    SheetOleDrags::of(*form)->StartDrag();
    EXPECT_TRUE(drags.isEmpty());
    // An empty selection is noted in the log and stops StartDrag before it reaches the drag.
    EXPECT_TRUE(logged(QStringLiteral("error in OLEStartDrag... no devices selected")));
}

} // namespace
