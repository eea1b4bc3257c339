// LabelContentsPanel.cpp - the contents panel of the label layout dialogs (the lines a
// label shows, chosen from the fields of the item's kind) and the panel for one line.
#include "design/dialogs/LabelLayoutBody.h"

#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/frmInputBox.h"
#include "foundation/modResource.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Lets the user compose the lines of the active label on two panels that share one stack with the
// main panel. openContents fills the left list with the fields on offer and the right list from
// the label's content string; arrows, double clicks and drags between the lists then work on the
// right list, whose entries keep their field number beside the shown text. The line panel rewrites
// the text of one entry. The label itself is untouched until Command4_Click(0) compiles the right
// list into a new content string, so leaving the panel another way drops the edits.
constexpr int kListDragPixels = 10;
constexpr int kReservedCharactersText = 4190;

// Gives a control of an indexed group its object name, for example "imgMove(2)".
QString indexedName(const char *name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// An arrow button's picture: a black arrow on white, 32 x 32, pointing right, left, down
// or up; the held-down picture is shifted by one pixel.
QImage arrowPicture(int button, bool shifted) {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // Without antialiasing the slanted edges stay pure black on white, with no greys between.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The origin moves to the middle of the picture, (16, 16), or (17, 17) when held down, so that
    // the turn below is made about the centre.
    p.translate(16 + (shifted ? 1 : 0), 16 + (shifted ? 1 : 0));
    static constexpr int kTurn[4] = {0, 180, 90, 270}; // add, remove, move down, move up
    // The shape is drawn once, pointing right, and turned clockwise. For button 2 the turn is 90
    // degrees, which brings the tip from (10, 0) to (0, 10), below the centre.
    p.rotate(kTurn[button]);
    const QPolygon arrow({QPoint(-9, -3), QPoint(1, -3), QPoint(1, -9), QPoint(10, 0), QPoint(1, 9),
                          QPoint(1, 3), QPoint(-9, 3)});
    p.drawPolygon(arrow);
    return picture;
}

// Pairs the shown text with its field number under Qt::UserRole, where fieldOf reads it back. The
// entry has no owner until the caller adds it to a list, which then deletes it.
QListWidgetItem *lineEntry(const labellines::ContentLine &line) {
    auto *entry = new QListWidgetItem(line.text);
    entry->setData(Qt::UserRole, line.field);
    return entry;
}

// Reads the number for entries of both lists, so the catalogue's entries in lstAvailable must
// carry it under the same role. A null entry counts as free text.
int fieldOf(const QListWidgetItem *entry) {
    return entry ? entry->data(Qt::UserRole).toInt() : labelfields::kFreeText;
}

} // namespace

void LabelLayoutBody::buildContents() {
    picContents = new QWidget(this);
    picContents->setObjectName(QStringLiteral("picContents"));
    m_panels->addWidget(picContents);
    auto *outer = new QVBoxLayout(picContents);
    auto *frame = new QGroupBox(kv::LoadResText(2457), picContents);
    frame->setObjectName(QStringLiteral("Frame4"));
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    // The captions go above the two lists in grid columns 0 and 2; column 1 is kept for the
    // arrows.
    const int captions[2] = {2459, 2460};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(kv::LoadResText(captions[i]), frame);
        caption->setObjectName(indexedName("Label2", i));
        grid->addWidget(caption, 0, i == 0 ? 0 : 2);
    }
    lstAvailable = new QListWidget(frame);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    lstSelected = new QListWidget(frame);
    lstSelected->setObjectName(QStringLiteral("lstSelected"));
    for (QListWidget *list : {lstAvailable, lstSelected}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Qt delivers a scroll area's mouse events to its viewport, so the filter that leads to
        // listEvent has to sit there and not on the list.
        list->viewport()->installEventFilter(this);
        list->setMinimumSize(200, 190);
    }
    grid->addWidget(lstAvailable, 1, 0);
    grid->addWidget(lstSelected, 1, 2);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    for (int i = 0; i < 4; ++i) {
        const QImage plain = arrowPicture(i, false), held = arrowPicture(i, true);
        // The pictures lie in three runs of four: 0 to 3 at rest, 4 to 7 held down, 8 to 11
        // disabled. Arrow 2 therefore uses entries 2, 6 and 10, and BtnEnabled and arrowEvent rely
        // on these offsets.
        m_arrowPictures[size_t(i)] = QPixmap::fromImage(kv::ButtonFaceImage(plain, 0, 1, 1, true, palette()));
        m_arrowPictures[size_t(4 + i)] =
            QPixmap::fromImage(kv::ButtonFaceImage(held, 0, 1, 1, false, palette()));
        m_arrowPictures[size_t(8 + i)] =
            QPixmap::fromImage(kv::ButtonFaceImage(plain, 0, 1, 1, std::nullopt, palette()));
        imgMove[size_t(i)] = new QLabel(frame);
        imgMove[size_t(i)]->setObjectName(indexedName("imgMove", i));
        imgMove[size_t(i)]->setFixedSize(32, 32);
        imgMove[size_t(i)]->installEventFilter(this);
        arrows->addWidget(imgMove[size_t(i)]);
        // Must come after the label and its three pictures are made, because BtnEnabled sets one
        // of them on the label.
        BtnEnabled(i, false);
    }
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);
    cmdAdvanced[0] = new QPushButton(kv::LoadResText(2458), frame);
    cmdAdvanced[0]->setObjectName(QStringLiteral("cmdAdvanced(0)"));
    cmdAdvanced[0]->setAutoDefault(false);
    grid->addWidget(cmdAdvanced[0], 2, 2, Qt::AlignRight);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const int texts[3] = {2455, 2456, 2454};
    for (int i = 0; i < 3; ++i) {
        Command4[size_t(i)] = new QPushButton(kv::LoadResText(texts[i]), picContents);
        Command4[size_t(i)]->setObjectName(indexedName("Command4", i));
        Command4[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(Command4[size_t(i)]);
        connect(Command4[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"LAYOUT", u"+Command4_Click"}, [&] { Command4_Click(i); });
        });
    }
    outer->addLayout(buttons);

    connect(cmdAdvanced[0], &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+cmdAdvanced_Click"}, [&] { cmdAdvanced_Click(0); });
    });
    // Both this signal and the next are needed: the selection decides the remove arrow, while the
    // current row decides the up and down arrows and the advanced button, and with extended
    // selection either can change without the other.
    connect(lstSelected, &QListWidget::itemSelectionChanged, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+lstSelected_Click"}, [&] { setSelectedButtons(); });
    });
    connect(lstSelected, &QListWidget::currentRowChanged, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+lstSelected_Click"}, [&] { setSelectedButtons(); });
    });
    connect(lstAvailable, &QListWidget::itemSelectionChanged, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+lstAvailable_Click"}, [&] { setAvailableButtons(); });
    });
    // The entry needs no passing on: the click has already selected it, and addSelected works from
    // the selection.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+lstAvailable_DblClick"}, [&] { addSelected(); });
    });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] {
        kv::RunTraced({u"LAYOUT", u"+lstSelected_DblClick"}, [&] {
            if (lstSelected->currentItem())
                openLinePanel();
        });
    });
}

void LabelLayoutBody::buildAdvanced() {
    picAdvanced = new QWidget(this);
    picAdvanced->setObjectName(QStringLiteral("picAdvanced"));
    m_panels->addWidget(picAdvanced);
    auto *outer = new QVBoxLayout(picAdvanced);
    auto *frame = new QGroupBox(kv::LoadResText(2463), picAdvanced);
    frame->setObjectName(QStringLiteral("Frame5"));
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    // Box 0 takes the text before the field name and box 1 the text after it; box 2 takes a whole
    // line of free text. Either the first two or the last are shown, never all three.
    const int captions[3] = {2467, 2466, 2465};
    for (int i = 0; i < 3; ++i) {
        lblAdvanced[size_t(i)] = new QLabel(kv::LoadResText(captions[i]), frame);
        lblAdvanced[size_t(i)]->setObjectName(indexedName("lblAdvanced", i));
        txtAdvanced[size_t(i)] = new QLineEdit(frame);
        txtAdvanced[size_t(i)]->setObjectName(indexedName("txtAdvanced", i));
    }
    lblPropName = new QLabel(kv::LoadResText(2468), frame);
    lblPropName->setObjectName(QStringLiteral("lblPropName"));
    // Plain text keeps a field name from being read as rich text if it happens to look like
    // markup.
    lblPropName->setTextFormat(Qt::PlainText);
    lblPropName->setAlignment(Qt::AlignCenter);
    lblPropName->setWordWrap(true);
    chkAddSpaces = new QCheckBox(kv::LoadResText(2464), frame);
    chkAddSpaces->setObjectName(QStringLiteral("chkAddSpaces"));
    grid->addWidget(lblAdvanced[0], 0, 0);
    grid->addWidget(lblAdvanced[1], 0, 2);
    grid->addWidget(txtAdvanced[0], 1, 0);
    grid->addWidget(lblPropName, 1, 1);
    grid->addWidget(txtAdvanced[1], 1, 2);
    grid->addWidget(chkAddSpaces, 2, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(lblAdvanced[2], 3, 0, 1, 3);
    grid->addWidget(txtAdvanced[2], 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnMinimumWidth(1, 160);
    // Starts in the field arrangement; openLinePanel sets the visibility anew each time it opens
    // the panel.
    lblAdvanced[2]->hide();
    txtAdvanced[2]->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Button 0 of this group sits on the contents panel and is made in buildContents, so the loop
    // covers 1 and 2.
    for (const int i : {1, 2}) {
        cmdAdvanced[size_t(i)] = new QPushButton(kv::LoadResText(i == 1 ? 2462 : 2461), picAdvanced);
        cmdAdvanced[size_t(i)]->setObjectName(indexedName("cmdAdvanced", i));
        cmdAdvanced[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdAdvanced[size_t(i)]);
        connect(cmdAdvanced[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"LAYOUT", u"+cmdAdvanced_Click"}, [&] { cmdAdvanced_Click(i); });
        });
    }
    outer->addLayout(buttons);
}

// --- the contents panel ---

void LabelLayoutBody::openContents() {
    // The panel edits the active label's lines, so without one there is nothing to open.
    if (!m_active)
        return;
    showPanel(picContents);
    populateAvailableContents();
    populateSelectedContents();
    lstAvailable->clearSelection();
    lstSelected->clearSelection();
    // Clearing the selection leaves the current row in place, so it is dropped separately. With no
    // current row setSelectedButtons hides the advanced button and turns the up and down arrows
    // off.
    lstSelected->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    // Called outright because clearing a selection that is already empty sends no signal, and the
    // arrows would keep the state of the last visit.
    setAvailableButtons();
    setSelectedButtons();
}

// Offers the fields that suit the kind of item the dialog is working on; a kind without a case of
// its own gets the list of DvcFieldsToControl.
void LabelLayoutBody::populateAvailableContents() {
    lstAvailable->clear();
    const cPropertyName &catalogue = preview.catalogue();
    switch (fieldKind) {
    case 2:
        catalogue.ColFieldsToControl(*lstAvailable, false, true);
        break;
    case 8:
        catalogue.OPFieldsToControl(*lstAvailable, false, true);
        break;
    case 5:
        catalogue.MedFieldsToControl(*lstAvailable, false, true);
        break;
    default:
        catalogue.DvcFieldsToControl(*lstAvailable, false, true);
        break;
    }
}

// The reverse of what Command4_Click(0) does: the content string is split into lines and each
// becomes an entry. Refilling at each opening is also what discards edits left unconfirmed
// earlier.
void LabelLayoutBody::populateSelectedContents() {
    lstSelected->clear();
    if (!m_active)
        return;
    for (const labellines::ContentLine &line :
         labellines::contentLines(m_active->ContentString(), preview.catalogue()))
        lstSelected->addItem(lineEntry(line));
}

// The order of the rows is the order of the lines on the label, so moving an entry is enough to
// change the result.
QList<labellines::ContentLine> LabelLayoutBody::selectedLines() const {
    QList<labellines::ContentLine> lines;
    for (int i = 0; i < lstSelected->count(); ++i)
        lines.append({lstSelected->item(i)->text(), vb::Integer(fieldOf(lstSelected->item(i)))});
    return lines;
}

// Returns true when the text must not be used, after telling the user why. Callers only have to
// stop; they show no message of their own.
bool LabelLayoutBody::refusedText(const QString &text) {
    if (!labellines::holdsReservedCharacter(text))
        return false;
    beep();
    kv::MsgBox(kv::LoadResText(kReservedCharactersText), kv::vbOKOnly | kv::vbExclamation);
    return true;
}

// Appends the chosen fields in the order of the left list, not in the order they were clicked. A
// field that is already on the label is added again without question.
void LabelLayoutBody::addSelected() {
    for (int i = 0; i < lstAvailable->count(); ++i) {
        QListWidgetItem *entry = lstAvailable->item(i);
        if (!entry->isSelected())
            continue;
        const int field = fieldOf(entry);
        // The free text entry stands for no field, so the user is asked for the words. Empty or
        // refused text adds nothing, and the loop goes on with the next selected entry.
        if (field == labelfields::kFreeText) {
            const QString text = kv::InputBoxEx(kv::LoadResText(2428), kv::applicationTitle());
            if (text.isEmpty())
                kv::LogTrace(QStringLiteral("no free text was entered for the label"));
            else if (!refusedText(text))
                lstSelected->addItem(lineEntry({text, labelfields::kFreeText}));
        } else {
            // The square brackets mark the name as a field; openLinePanel later finds them to
            // separate the name from the text around it.
            lstSelected->addItem(
                lineEntry({u'[' + preview.catalogue().FieldName(field) + u']', vb::Integer(field)}));
        }
        // Deselecting, also when nothing was added, keeps the next add from repeating this entry.
        entry->setSelected(false);
    }
    setAvailableButtons();
    Command4[0]->setEnabled(lstSelected->count() > 0);
}

// Works from the last row up so that rows still to be visited keep their numbers. With rows 1 and
// 2 selected, going down would remove 1, turn 2 into 1 and miss it. takeItem hands the entry over
// to the caller, hence the delete.
void LabelLayoutBody::removeSelected() {
    for (int i = lstSelected->count() - 1; i >= 0; --i)
        if (lstSelected->item(i)->isSelected())
            delete lstSelected->takeItem(i);
    setSelectedButtons();
}

// Index 2 moves the entry down and 3 moves it up, the numbers of the arrows. A move needs exactly
// one selected entry; with several, nothing happens.
void LabelLayoutBody::moveSelected(int Index) {
    if (lstSelected->selectedItems().size() != 1)
        return;
    const int row = lstSelected->currentRow();
    const int to = row + (Index == 2 ? 1 : -1);
    // Stops at both ends: in a list of three, row 2 has no row 3 to go to and row 0 no row -1.
    if (row < 0 || to < 0 || to >= lstSelected->count())
        return;
    // The target row is still right after the entry is taken out: moving A down in A, B, C leaves
    // B, C, and inserting at 1 gives B, A, C. Taking it out also loses the current row and the
    // selection, which are set again below so that the arrow can be pressed repeatedly.
    QListWidgetItem *entry = lstSelected->takeItem(row);
    lstSelected->insertItem(to, entry);
    lstSelected->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
    setSelectedButtons();
}

// Arrows are numbered 0 add, 1 remove, 2 down and 3 up; other numbers are ignored. The flag kept
// here is what arrowEvent tests on a press.
void LabelLayoutBody::BtnEnabled(int varNumber, bool on) {
    if (varNumber < 0 || varNumber > 3)
        return;
    m_arrowEnabled[size_t(varNumber)] = on;
    imgMove[size_t(varNumber)]->setEnabled(on);
    imgMove[size_t(varNumber)]->setPixmap(m_arrowPictures[size_t(on ? varNumber : 8 + varNumber)]);
}

// Brings the controls that depend on the right list into line with it. With three rows and row 2
// current, up is on and down is off. An empty list turns Command4(0) off, so a label cannot be
// given no lines this way.
void LabelLayoutBody::setSelectedButtons() {
    const int current = lstSelected->currentRow();
    const bool hasCurrent = current >= 0 && lstSelected->currentItem();
    BtnEnabled(1, !lstSelected->selectedItems().isEmpty());
    Command4[0]->setEnabled(lstSelected->count() > 0);
    cmdAdvanced[0]->setVisible(hasCurrent);
    BtnEnabled(3, hasCurrent && current > 0);
    BtnEnabled(2, hasCurrent && current < lstSelected->count() - 1);
}

void LabelLayoutBody::setAvailableButtons() {
    BtnEnabled(0, !lstAvailable->selectedItems().isEmpty());
}

// Makes a picture label behave as a push button: press, slide off and back, release. m_heldArrow
// names the arrow that took the press, or is -1, and returning true keeps the event from the
// label.
bool LabelLayoutBody::arrowEvent(int index, QEvent *event) {
    const auto inside = [&](QMouseEvent *mouse) {
        return imgMove[size_t(index)]->rect().contains(mouse->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_arrowEnabled[size_t(index)]) {
            m_heldArrow = index;
            imgMove[size_t(index)]->setPixmap(m_arrowPictures[size_t(4 + index)]);
        }
        return true;
    }
    case QEvent::MouseMove:
        // Qt keeps sending moves to the pressed widget when the pointer is outside it, so the
        // picture can rise on leaving and sink again on return.
        if (m_heldArrow == index)
            imgMove[size_t(index)]->setPixmap(
                m_arrowPictures[size_t(inside(static_cast<QMouseEvent *>(event)) ? 4 + index : index)]);
        return true;
    case QEvent::MouseButtonRelease: {
        if (m_heldArrow != index)
            return true;
        // The held state and the resting picture are put back before the action runs, because the
        // action may disable the arrow through BtnEnabled and that picture has to be the last one
        // set.
        m_heldArrow = -1;
        imgMove[size_t(index)]->setPixmap(m_arrowPictures[size_t(index)]);
        // Letting go outside the arrow cancels the press.
        if (!inside(static_cast<QMouseEvent *>(event)))
            return true;
        kv::RunTraced({u"LAYOUT", u"+imgMove_MouseUp"}, [&] {
            if (index == 0 && !lstAvailable->selectedItems().isEmpty())
                addSelected();
            else if (index == 1 && !lstSelected->selectedItems().isEmpty())
                removeSelected();
            else if (index >= 2)
                moveSelected(index);
        });
        return true;
    }
    default:
        return false;
    }
}

// Recognises a drag of selected entries by hand. Returning false leaves the event to the list,
// which still has to do its own selecting; returning true withholds it while a drag is under way.
bool LabelLayoutBody::listEvent(QListWidget *list, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressList = list;
        m_pressPoint = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_listPending = true;
        m_listDragging = false;
        return false;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressList != list || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint at = mouse->position().toPoint();
        // A drag starts once the pointer is more than 10 pixels from the press along either axis,
        // so 10 is still a click and 11 is a drag. It also needs a selection, as there is nothing
        // to carry without one.
        if (m_listPending && !list->selectedItems().isEmpty() &&
            (std::abs(at.x() - m_pressPoint.x()) > kListDragPixels ||
             std::abs(at.y() - m_pressPoint.y()) > kListDragPixels)) {
            m_listPending = false;
            m_listDragging = true;
            list->viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (!m_listDragging)
            return false;
        // A drag of the selected lines ends, and removes them, once it leaves the list.
        if (list == lstSelected && !list->viewport()->rect().contains(at)) {
            // The drag is closed before the removal, so later moves of the same press cannot
            // remove anything more.
            m_listDragging = false;
            list->viewport()->unsetCursor();
            kv::RunTraced({u"LAYOUT", u"+lstSelected_DragDrop"}, [&] { removeSelected(); });
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        m_listPending = false;
        list->viewport()->unsetCursor();
        if (!m_listDragging)
            return false;
        m_listDragging = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The position arrives in the coordinates of the list where the press began, so it goes
        // through global coordinates to be tested against the other list.
        const QPoint global = list->viewport()->mapToGlobal(mouse->position().toPoint());
        // Entries are added when they come from the left list and are dropped on the right one.
        // Releasing a drag from the right list inside itself changes nothing.
        if (list == lstAvailable &&
            lstSelected->viewport()->rect().contains(lstSelected->viewport()->mapFromGlobal(global)))
            kv::RunTraced({u"LAYOUT", u"+lstSelected_DragDrop"}, [&] { addSelected(); });
        return true;
    }
    default:
        return false;
    }
}

void LabelLayoutBody::Command4_Click(int Index) {
    switch (Index) {
    case 0:
        // The one place on these panels where the label's content string is written.
        if (m_active)
            m_active->setContentString(labellines::compilePropertyString(selectedLines()));
        // Selecting the same label again refreshes its settings and the frame around it, as new
        // contents may change its size. Null is accepted and switches the settings off.
        ActiveLabel(m_active);
        showPanel(picMain);
        break;
    case 1:
        showPanel(picMain);
        break;
    case 2:
        if (showHelp)
            showHelp(contentsHelp);
        break;
    }
}

// --- the line panel ---

void LabelLayoutBody::openLinePanel() {
    QListWidgetItem *entry = lstSelected->currentItem();
    if (!entry)
        return;
    const QString text = entry->text();
    // The first square bracket splits the line: "Size [Name] mm" gives "Size " before, "[Name]" as
    // the fixed name and " mm" after. A line without a bracket is edited whole as free text.
    // m_fieldMode keeps the choice for cmdAdvanced_Click(1).
    const qsizetype open = text.indexOf(u'[');
    m_fieldMode = open >= 0;
    // The casts give the list one element type; the pointers are of different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(lblAdvanced[0]), static_cast<QWidget *>(lblAdvanced[1]),
                       static_cast<QWidget *>(txtAdvanced[0]), static_cast<QWidget *>(txtAdvanced[1]),
                       static_cast<QWidget *>(lblPropName), static_cast<QWidget *>(chkAddSpaces)})
        w->setVisible(m_fieldMode);
    lblAdvanced[2]->setVisible(!m_fieldMode);
    txtAdvanced[2]->setVisible(!m_fieldMode);
    if (m_fieldMode) {
        // With no closing bracket the name runs to the end and nothing follows it: in "A [B" the
        // bracket is at 2, close becomes 3, the name is "[B" and the text after it is empty.
        qsizetype close = text.indexOf(u']', open);
        if (close < 0)
            close = text.size() - 1;
        txtAdvanced[0]->setText(text.left(open));
        lblPropName->setText(text.mid(open, close - open + 1));
        txtAdvanced[1]->setText(text.mid(close + 1));
    } else {
        txtAdvanced[2]->setText(text);
    }
    showPanel(picAdvanced);
}

void LabelLayoutBody::cmdAdvanced_Click(int Index) {
    switch (Index) {
    case 0:
        openLinePanel();
        break;
    case 1: {
        QListWidgetItem *entry = lstSelected->currentItem();
        if (!entry)
            break;
        QString text;
        if (m_fieldMode) {
            QString prefix = txtAdvanced[0]->text(), suffix = txtAdvanced[1]->text();
            // The typed parts are tested without the name, which carries the brackets itself.
            // Returning here leaves the panel open with the text as typed, so it can be corrected.
            if (refusedText(prefix + suffix))
                return;
            // Spacing is applied to the two typed parts before joining, so the bracketed name goes
            // back unchanged.
            if (chkAddSpaces->isChecked()) {
                prefix = labellines::AutoSpacePrefix(prefix);
                suffix = labellines::AutoSpaceSuffix(suffix);
            }
            text = prefix + lblPropName->text() + suffix;
        } else {
            text = txtAdvanced[2]->text();
            if (refusedText(text))
                return;
        }
        // This replaces the shown text alone; the field number stored with the entry stays, so
        // selectedLines still pairs the line with its field.
        entry->setText(text);
        showPanel(picContents);
        break;
    }
    case 2:
        showPanel(picContents);
        break;
    }
}

} // namespace kvdesign
