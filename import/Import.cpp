// Import.cpp - the wizard's window: its controls in twips, the painting of the logic's
// view, and the forwarding of clicks, keys and drags.
#include "import/Import.h"
#include "import/KeyCodes.h"

#include "foundation/FileDialog.h"
#include "foundation/Fonts.h"
#include "foundation/Help.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/WindowPlacement.h"
#include "platform/common/Installation.h"
#include "platform/controls/Control.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Outline.h"
#include "platform/controls/Timer.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <climits>

namespace kvimport {

namespace {

// The client area, in twips.
constexpr int kClientWidth = 9600, kClientHeight = 5700;
// Cancel, Back and Next as designed: their width, the gap between them, Next's right edge.
constexpr int kButtonWidth = 1320, kButtonGap = 120, kButtonsRight = 9360;

// Position and size are rounded separately. At 15 twips per pixel the client width of 9600 becomes
// 640 pixels.
QRect twips(double left, double top, double width, double height) {
    const int x = kv::TwipsPerPixelX(), y = kv::TwipsPerPixelY();
    return QRect(qRound(left / x), qRound(top / y), qRound(width / x), qRound(height / y));
}

// The parent owns the new control, which is why the window keeps plain pointers and deletes none
// of them.
template <typename Control> Control *add(QWidget *parent, const char *name, const QRect &rect) {
    auto *control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

void paint(QWidget *control, const ControlView &view) {
    control->setVisible(view.visible);
    control->setEnabled(view.enabled);
}

// The character code a key types, as the window's key handler receives it; 0 for a key
// that types none the type-ahead reads (arrows, Tab, Delete, keys with Ctrl or Alt).
int keyAscii(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    switch (key) {
    // These keys are answered by name because their characters (8, 27 and 13) lie below the range
    // accepted at the end, which would turn them into 0.
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    // A single character from 31 to 127 passes. An accented letter such as "é" (233), or a key
    // that types several characters, gives 0 and is left to the control that has the focus.
    const int code = text.size() == 1 ? text.front().unicode() : 0;
    return code >= 31 && code <= 127 ? code : 0;
}

// The list of screens 2 and 3. Taking the focus picks no entry, as Qt's lists otherwise
// do: on screen 3 an entry picked that way would choose the first table of a workbook or
// database for the user, who then could not choose another.
class SourceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent *event) override {
        // With an entry already picked, taking the focus changes nothing, so Qt's own handling is
        // enough.
        if (currentRow() >= 0) {
            QListWidget::focusInEvent(event);
            return;
        }
        // Qt's handling may make the first entry current. The blocked signals keep that from
        // reaching List2_Click as a choice, and the row is set back to -1 before they are
        // released.
        const QSignalBlocker block(this);
        QListWidget::focusInEvent(event);
        setCurrentRow(-1);
    }
};

} // namespace

QStringList qtNameFilters(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate: "Text|*.txt|All (*.*)|*.*" gives "Text (*.txt)" and
    // "All (*.*)". A last part without a partner is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i], &pattern = parts[i + 1];
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses; a description without them gets them.
        filters.append(description.contains(QLatin1Char('('))
                           ? description
                           : description + QStringLiteral(" (") + pattern + ')');
    }
    return filters;
}

// A title, a close and a maximise button on a window of the normal kind: a parentless
// dialog would be a transient of the program, which task bars leave out, and this is the
// program's only window.
Import::Import(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_wizard(*this) {
    setObjectName(QStringLiteral("Import"));
    // The order matters from here on. The device type objects take references to the outline and
    // the grids' models, and the connections need the finished controls, so the controls come
    // first.
    buildControls();
    const QString deviceDatabase = kvcomm::KVGetTemplatePath();
    // Works on the same grid model that Grid2 displays, so values written for a dropped device
    // type appear there without being copied.
    m_deviceValues =
        std::make_unique<DeviceTypeValues>(m_wizard.deviceGrid().grid(), m_wizard.mapping(), deviceDatabase);
    m_deviceTypes = std::make_unique<DeviceTypeOutline>(*ImportOutline, m_wizard.view, deviceDatabase,
                                                        m_deviceValues.get());
    // The logic gets a plain pointer; the window owns the object. This comes before Form_Load, so
    // the logic has its device types from the start.
    m_wizard.setDeviceTypes(m_deviceTypes.get());
    m_finder = std::make_unique<DeviceFinder>(*ImportOutline, m_wizard.view, controls::makeQtTimer());
    connectControls();
    kv::ApplyDialogFont(*this, true);
    // Two lines of the dialog font whatever the text: a wrapped label asks for more height as
    // its text grows, and the window would grow with every longer instruction.
    ImportStatus->setFixedHeight(2 * ImportStatus->fontMetrics().lineSpacing());
    // A failed load is logged and the window is still set up, showing whatever state the logic
    // reached.
    try {
        m_wizard.Form_Load();
        // Property and field each take half the grid.
        m_wizard.mapping().grid().setColumnWidth(0, Grid1->width() / 2);
        m_wizard.mapping().grid().setColumnWidth(1, Grid1->width() / 2);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("IMPORT: Form_Load error #%1 >%2").arg(e.number()).arg(e.description()));
    }
    showState();
    // The screens swap controls in place at their designed size; a larger window gives the
    // grids the room (layoutControls).
    resize(minimumSizeHint());
    kv::CenterOnScreen(this);
    kv::SetHelpKey(*this, {Help});
}

Import::~Import() = default;

void Import::buildControls() {
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The client cannot shrink below the designed size, so the layout only ever has to hand out
    // extra room.
    client->setMinimumSize(twips(0, 0, kClientWidth, kClientHeight).size());
    // The filter reports the client's resizing, and that is what calls layoutControls.
    client->installEventFilter(this);
    setCentralWidget(client);

    Label2 = add<QLabel>(client, "Label2", twips(240, 240, 5400, 255));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = add<QLabel>(client, "Label1", twips(5900, 240, 3460, 255));
    Label3 = add<QLabel>(client, "Label3", twips(5900, 240, 3460, 255));
    for (QLabel *label : {Label1, Label2, Label3})
        label->setTextFormat(Qt::PlainText); // they name files, tables and fields
    for (int i = 0; i < 3; ++i)
        OptionButton[i] =
            add<QRadioButton>(client, QStringLiteral("OptionButton_%1").arg(i).toLatin1().constData(),
                              twips(480, 3480 + 400 * i, 6000, 315));
    OptionButton[2]->hide(); // never shown
    Combo1 = add<QComboBox>(client, "Combo1", twips(840, 4620, 6000, 315));
    Combo1->setEditable(true);
    // Typed text does not become an entry of the list, so the entries stay those of the view and
    // showState can compare them with what it last filled in.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Command2 = add<QPushButton>(client, "Command2", twips(7080, 4590, 2280, 375));
    // List2 and ImportOutline share one rectangle, and so do Grid1 and Grid2. The view's
    // visibility flags decide which of them a screen shows, so a change to one rectangle belongs
    // in its twin too.
    List2 = add<SourceList>(client, "List2", twips(5900, 540, 3460, 3900));
    Grid1 = add<controls::Grid>(client, "Grid1", twips(240, 540, 5400, 3900));
    Grid1->setGridModel(&m_wizard.mapping().grid());
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid2 = add<controls::Grid>(client, "Grid2", twips(240, 540, 5400, 3900));
    Grid2->setGridModel(&m_wizard.deviceGrid().grid());
    ImportOutline = add<controls::Outline>(client, "ImportOutline", twips(5900, 540, 3460, 3900));
    // The grids take the extra width and the lists move right by the same amount. The designed gap
    // of 260 twips, from 5640 to 5900, is thus kept at every window size.
    for (QWidget *grid : {static_cast<QWidget *>(Grid1), static_cast<QWidget *>(Grid2)})
        place(grid, Widens | Heightens);
    for (QWidget *list : {static_cast<QWidget *>(List2), static_cast<QWidget *>(ImportOutline)})
        place(list, MovesRight | Heightens);
    place(Label1, MovesRight);
    place(Label3, MovesRight);
    place(Label2, Widens);
    for (QWidget *below : {static_cast<QWidget *>(OptionButton[0]), static_cast<QWidget *>(OptionButton[1]),
                           static_cast<QWidget *>(OptionButton[2]), static_cast<QWidget *>(Combo1),
                           static_cast<QWidget *>(Command2)})
        place(below, MovesDown);

    Help = add<QPushButton>(client, "Help", twips(240, 5160, 1200, 375));
    Cancel = add<QPushButton>(client, "Cancel", twips(5160, 5160, kButtonWidth, 375));
    Previous = add<QPushButton>(client, "Previous", twips(6600, 5160, kButtonWidth, 375));
    NextButton = add<QPushButton>(client, "NextButton", twips(8040, 5160, kButtonWidth, 375));
    NextButton->setDefault(true);
    for (QPushButton *button : {Help, Cancel, Previous, NextButton})
        place(button, MovesDown); // fitButtons keeps Cancel, Back and Next at the right edge

    ImportStatus = new QLabel(statusBar());
    ImportStatus->setObjectName(QStringLiteral("ImportStatus"));
    ImportStatus->setTextFormat(Qt::PlainText);
    // Two lines, set once the dialog font is applied: an instruction that names a device
    // type runs longer than the window is wide.
    ImportStatus->setWordWrap(true);
    ImportStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusBar()->addWidget(ImportStatus, 1);
    ImportProgress = new QProgressBar(statusBar());
    ImportProgress->setObjectName(QStringLiteral("ImportProgress"));
    // Shows the plain counts, such as "12 / 40", instead of a percentage.
    ImportProgress->setFormat(QStringLiteral("%v / %m"));
    ImportProgress->hide();
    statusBar()->addPermanentWidget(ImportProgress);
    statusBar()->setSizeGripEnabled(true);
}

void Import::place(QWidget *control, unsigned follow) {
    // Remembers the geometry the control has now, so call this after the designed rectangle is set
    // and before any layout has changed it.
    m_placements.push_back({control, control->geometry(), follow});
}

// Works out each placed control from its designed rectangle plus the extra room, never from its
// present one, so repeated resizing adds up no error. With a client 100 pixels wider than
// designed, Grid1 is 100 wider and List2 stands 100 further right.
void Import::layoutControls() {
    const QSize designed = twips(0, 0, kClientWidth, kClientHeight).size();
    m_extra = QSize(std::max(0, centralWidget()->width() - designed.width()),
                    std::max(0, centralWidget()->height() - designed.height()));
    for (const Placement &p : m_placements) {
        QRect r = p.designed;
        if (p.follow & MovesRight)
            r.translate(m_extra.width(), 0);
        if (p.follow & MovesDown)
            r.translate(0, m_extra.height());
        if (p.follow & Widens)
            r.setWidth(r.width() + m_extra.width());
        if (p.follow & Heightens)
            r.setHeight(r.height() + m_extra.height());
        if (qobject_cast<QLabel *>(p.control))
            r.setHeight(p.control->height()); // as tall as its caption needs (showState)
        p.control->setGeometry(r);
    }
    // Must follow the loop, which has just put Cancel, Back and Next at their designed left edge
    // and width. fitButtons keeps the new vertical position and sets the rest.
    fitButtons();
}

void Import::connectControls() {
    // The clicked signal comes from the user alone; setChecked in showState does not send it, so
    // painting cannot trigger the logic here.
    for (int i = 0; i < 3; ++i)
        connect(OptionButton[i], &QRadioButton::clicked, this,
                [this, i] { handle("OptionButton_Click", [&] { m_wizard.OptionButton_Click(i); }); });
    // This signal also comes when showState sets the text, hence the test. The typed text goes
    // straight to the logic without a repaint afterwards.
    connect(Combo1, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_painting)
            m_wizard.Combo1_Change(text);
    });
    connect(Command2, &QPushButton::clicked, this,
            [this] { handle("Command2_Click", [&] { m_wizard.Command2_Click(); }); });
    connect(NextButton, &QPushButton::clicked, this,
            [this] { handle("NextButton_Click", [&] { m_wizard.NextButton_Click(); }); });
    connect(Previous, &QPushButton::clicked, this,
            [this] { handle("Previous_Click", [&] { m_wizard.Previous_Click(); }); });
    connect(Cancel, &QPushButton::clicked, this,
            [this] { handle("Cancel_Click", [&] { m_wizard.Cancel_Click(); }); });
    connect(Help, &QPushButton::clicked, this,
            [this] { handle("Help_Click", [&] { m_wizard.Help_Click(); }); });

    connect(List2, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling the list and setting its row in showState also change the current row, and row
        // -1 means that no entry is current. Neither is a choice by the user.
        if (!m_painting && row >= 0)
            handle("list2_Click", [&] { m_wizard.List2_Click(row); });
    });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        handle("list2_DblClick", [&] { m_wizard.List2_DblClick(List2->row(item)); });
    });
    // A list's mouse events arrive at its viewport, so the filter that starts a field drag has to
    // watch that and not the list itself.
    List2->viewport()->installEventFilter(this);

    // Gives the logic a function from a row to its top edge, so it can relate the mouse height to
    // rows without knowing the grid control.
    auto rowTops = [](controls::Grid *grid) { return [grid](int row) { return grid->rowTop(row); }; };
    connect(Grid1, &controls::Grid::dragOver, this, [this, rowTops](QObject *source, QPoint at, int state) {
        // Grid1 accepts fields from List2 and nothing else. Leaving the grid is not passed on, as
        // there is no position to work with.
        if (source == List2 && state != controls::DragLeave)
            handle("Grid1_DragOver", [&] { m_wizard.Grid1_DragOver(at.y(), rowTops(Grid1)); });
    });
    connect(Grid1, &controls::Grid::dropped, this, [this](QObject *source, QPoint) {
        if (source == List2)
            handle("Grid1_DragDrop", [&] { m_wizard.Grid1_DragDrop(); });
    });
    connect(Grid1, &controls::Grid::keyDown, this, [this](controls::GridKey &key) {
        // Any other key stays unconsumed and is left to the grid.
        if (key.key != Qt::Key_Delete)
            return;
        key.consumed = true;
        handle("Grid1_KeyDown",
               [&] { m_wizard.Grid1_KeyDown(kVbKeyDelete, controls::shiftOf(key.modifiers)); });
    });
    connect(ImportOutline, &controls::Outline::itemDoubleClicked, this,
            [this] { handle("ImportOutline_DblClick", [&] { m_deviceTypes->ImportOutline_DblClick(); }); });
    connect(ImportOutline, &controls::Outline::expand, this, [this](int index) {
        handle("ImportOutline_Expand", [&] { m_deviceTypes->ImportOutline_Expand(index); });
    });
    connect(ImportOutline, &controls::Outline::mousePressed, this,
            [this] { handle("ImportOutline_MouseDown", [&] { m_deviceTypes->ImportOutline_MouseDown(); }); });
    connect(Grid2, &controls::Grid::dragOver, this, [this, rowTops](QObject *source, QPoint at, int state) {
        if (source == ImportOutline && state != controls::DragLeave)
            handle("Grid2_DragOver", [&] { m_wizard.Grid2_DragOver(at.y(), rowTops(Grid2)); });
    });
    connect(Grid2, &controls::Grid::dropped, this, [this](QObject *source, QPoint) {
        // The dropped type is read from the outline's current item and not from the drag's data,
        // so that item must still be the dragged one.
        if (source == ImportOutline)
            handle("Grid2_DragDrop", [&] { m_wizard.Grid2_DragDrop(draggedDeviceType()); });
    });
    connect(ImportOutline, &controls::Outline::keyPressed, this, [this](controls::OutlineKey &key) {
        key.consumed = typeAhead(key.key, key.modifiers, key.text);
    });
    // With the focus on a button, typed letters would miss the outline. The filter offers them to
    // the type-ahead as well.
    for (QPushButton *button : {Help, Cancel, Previous, NextButton})
        button->installEventFilter(this);
    connect(Grid2, &controls::Grid::keyDown, this, [this](controls::GridKey &key) {
        // Other modifiers are masked out, so End on the numeric keypad, which carries the keypad
        // modifier, still matches the comparison below.
        const Qt::KeyboardModifiers modifiers = key.modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
        if (key.key == Qt::Key_A && modifiers == Qt::ControlModifier) {
            key.consumed = true;
            handle("Grid2_MarkAll", [&] { m_wizard.Grid2_MarkAll(); });
            return;
        }
        if (key.key == Qt::Key_End && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            key.consumed = true;
            handle("Grid2_MarkToLast", [&] { m_wizard.Grid2_MarkToLast(); });
            return;
        }
        if (key.key != Qt::Key_Delete) {
            // What is neither a marking key nor Delete goes to the type-ahead, and the grid keeps
            // the key if the finder does not take it.
            key.consumed = typeAhead(key.key, key.modifiers, key.text);
            return;
        }
        key.consumed = true;
        handle("Grid2_KeyDown",
               [&] { m_wizard.Grid2_KeyDown(kVbKeyDelete, controls::shiftOf(key.modifiers)); });
    });
}

// Runs one event of the logic and then repaints, also after a failure, because the logic may have
// changed its view before it threw. Exceptions are logged here since they must not pass through
// Qt's event loop; the name serves the log alone.
template <typename Event> void Import::handle(const char *name, Event &&event) {
    try {
        event();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("IMPORT: %1 error #%2 >%3")
                           .arg(QLatin1String(name))
                           .arg(e.number())
                           .arg(e.description()));
    } catch (const std::exception &e) {
        kv::LogMessage(QStringLiteral("IMPORT: %1 error >%2")
                           .arg(QLatin1String(name), QString::fromLocal8Bit(e.what())));
    }
    showState();
}

// The device type dragged from the outline: its current item's data.
qint32 Import::draggedDeviceType() const {
    const int item = ImportOutline->listIndex();
    // Without a current item the answer is 0, which the logic receives in place of a ChassisID.
    return item >= 0 ? ImportOutline->itemData(item) : 0;
}

// Copies the logic's view into the controls, in that direction only. While it runs, m_painting
// turns away nested calls and makes the combo box and list handlers ignore the signals that
// setting their contents sends.
void Import::showState() {
    if (m_painting)
        return;
    m_painting = true;
    const WizardView &v = m_wizard.view;
    setWindowTitle(v.caption);
    for (int i = 0; i < 3; ++i) {
        OptionButton[i]->setText(v.OptionButton[i].caption);
        paint(OptionButton[i], v.OptionButton[i]);
        OptionButton[i]->setChecked(v.optionSelected == i);
    }
    OptionButton[2]->hide();
    // The entries are refilled only if they differ from the last ones painted, because clearing an
    // editable combo box also drops its text. The text is put back just below.
    if (m_shownComboItems != v.Combo1.items) {
        Combo1->clear();
        Combo1->addItems(v.Combo1.items);
        m_shownComboItems = v.Combo1.items;
    }
    // Setting an equal text would still move the cursor to the end, which would disturb a user
    // typing in the middle.
    if (Combo1->currentText() != v.Combo1.text)
        Combo1->setEditText(v.Combo1.text);
    Combo1->setVisible(v.Combo1.visible);
    Combo1->setEnabled(v.Combo1.enabled);
    const std::pair<QPushButton *, const ControlView *> buttons[] = {{Command2, &v.Command2},
                                                                     {Previous, &v.Previous},
                                                                     {NextButton, &v.NextButton},
                                                                     {Cancel, &v.Cancel},
                                                                     {Help, &v.Help}};
    for (const auto &[button, view] : buttons) {
        button->setText(view->caption);
        paint(button, *view);
    }
    // Comes after the captions are set, since the width a button needs depends on its caption.
    fitButtons();
    const std::pair<QLabel *, const LabelView *> labels[] = {
        {Label1, &v.Label1}, {Label2, &v.Label2}, {Label3, &v.Label3}};
    for (const auto &[label, view] : labels) {
        label->setText(view->caption);
        label->setWordWrap(view->wordWrap);
        // The view gives the height in twips. layoutControls later keeps this height instead of
        // the designed one, so a caption of several lines survives a resize.
        label->resize(label->width(), twips(0, 0, 0, view->height).height());
        paint(label, *view);
    }
    if (m_shownListItems != v.List2.items) {
        List2->clear();
        List2->addItems(v.List2.items);
        m_shownListItems = v.List2.items;
    }
    // Has to follow the refill, which loses the current row. The signal it sends is ignored
    // because m_painting is set.
    List2->setCurrentRow(v.List2.listIndex);
    List2->setVisible(v.List2.visible);
    Grid1->setVisible(v.Grid1Visible);
    Grid2->setVisible(v.Grid2Visible);
    ImportOutline->setVisible(v.ImportOutlineVisible);
    ImportStatus->setText(v.ImportStatus);
    // The focus moves once, on arrival at screen 4 and after the outline has been made visible.
    // Doing this at every paint would pull the focus away from Grid2 while the user works there.
    if (m_wizard.currentScreen != m_shownScreen) {
        m_shownScreen = m_wizard.currentScreen;
        if (m_shownScreen == 4)
            ImportOutline->setFocus();
    }
    m_painting = false;
}

void Import::fitButtons() {
    // Cancel, Back and Next keep their designed width and right edge unless a caption needs
    // more, as the captions of other languages do; they then widen to the left.
    const int gap = twips(0, 0, kButtonGap, 0).width();
    // Works from right to left. At 15 twips per pixel and without extra room the edge is 624, the
    // width 88 and the gap 8, so Next starts at 536, Back at 440 and Cancel at 344, as designed. A
    // wider caption pushes the buttons left of it further left.
    int right = twips(kButtonsRight, 0, 0, 0).x() + m_extra.width();
    for (QPushButton *button : {NextButton, Previous, Cancel}) {
        const int width = std::max(twips(0, 0, kButtonWidth, 0).width(), button->sizeHint().width());
        button->setGeometry(right - width, button->y(), width, button->height());
        right -= width + gap;
    }
}

void Import::processEvents() {
    // The view is painted first, so the events that run next see the current state. They run while
    // the caller is still at work, so a handler can be entered before that work is done.
    showState();
    QCoreApplication::processEvents();
}

// In the status bar while the window shows; in a small window of its own while the window
// is off the screen for Finish Import.
void Import::showProgress(qsizetype done, qsizetype total) {
    // A total of 0 or less ends the display in both places, wherever it was shown last.
    if (total <= 0) {
        ImportProgress->hide();
        m_progressWindow.reset();
        return;
    }
    // Qt's progress controls count in int, so the maximum is capped at INT_MAX. A count beyond the
    // total is shown as the total: 12 of 10 fills the bar at 10.
    const int maximum = int(std::min<qsizetype>(total, INT_MAX)), value = int(std::min(done, total));
    if (isVisible()) {
        m_progressWindow.reset();
        ImportProgress->setRange(0, maximum);
        ImportProgress->setValue(value);
        ImportProgress->show();
        return;
    }
    // Created at the first report while the wizard is hidden and reused for the following ones;
    // its title and label text are therefore those of that first moment.
    if (!m_progressWindow) {
        m_progressWindow = std::make_unique<QProgressDialog>();
        m_progressWindow->setObjectName(QStringLiteral("ImportProgressWindow"));
        m_progressWindow->setWindowTitle(windowTitle());
        // Removes the button, as nothing here would react to a cancel.
        m_progressWindow->setCancelButton(nullptr);
        auto *label = new QLabel; // the dialog's own reads a file's name in it as rich text
        label->setTextFormat(Qt::PlainText);
        m_progressWindow->setLabel(label);
        m_progressWindow->setLabelText(ImportStatus->text());
        // By default a QProgressDialog waits some seconds before it appears; with 0 it shows at
        // once.
        m_progressWindow->setMinimumDuration(0);
        kv::ApplyDialogFont(*m_progressWindow, true);
    }
    // The maximum goes first. A QProgressDialog resets and hides itself when its value reaches the
    // maximum, so a new value must not be measured against an old, smaller one.
    m_progressWindow->setMaximum(maximum);
    m_progressWindow->setValue(value);
}

std::optional<QString> Import::chooseFile(const FileDialogSetup &setup) {
    kv::FileDialog dialog(this, setup.title);
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    if (setup.forSaving) {
        // A new file may be named; replacing an existing one is confirmed first.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    // An empty folder leaves the dialog its own starting folder.
    if (!setup.folder.isEmpty())
        dialog.setDirectory(setup.folder);
    dialog.setNameFilters(qtNameFilters(setup.filter));
    dialog.setDefaultSuffix(setup.defaultExt);
    // A name with "*" is a pattern and not a file, so it is not entered as the selected name.
    if (!setup.fileName.contains(QLatin1Char('*')))
        dialog.selectFile(setup.fileName);
    // Cancelling gives no value, which the caller can tell apart from any chosen file name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void Import::showHelp(const QString &helpFile, int context) {
    kv::OpenHelp(helpFile, context, this);
}

void Import::closeEvent(QCloseEvent *event) {
    // A source being read lets window events run; the window stays until it is done.
    if (m_wizard.busy()) {
        event->ignore();
        return;
    }
    // The logic unloads before the close is accepted and before the program end is signalled, so
    // its clean-up runs while the window and its controls still exist.
    m_wizard.Form_Unload();
    event->accept();
    // The window may be hidden when it unloads (after Finish Import), when closing it
    // does not end the program by itself.
    if (m_programEnd)
        m_programEnd();
}

void Import::showWindow() {
    // Painted before it is shown, so the window does not appear with outdated controls.
    showState();
    show();
    raise();
    activateWindow();
}

// Returns whether the finder used the key; on false the callers leave the key to the control. If
// the finder throws, handle logs it and the answer stays false.
bool Import::typeAhead(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    const int code = keyAscii(key, modifiers, text);
    if (code == 0)
        return false;
    bool taken = false;
    handle("Form_KeyPress", [&] { taken = m_finder->Form_KeyPress(code); });
    return taken;
}

// Watches three kinds of objects: the client for its size, the four buttons for keys and the
// list's viewport for the mouse. The client is tested first and its events are passed on, so the
// resize also takes its normal course.
bool Import::eventFilter(QObject *watched, QEvent *event) {
    if (watched == centralWidget()) {
        if (event->type() == QEvent::Resize)
            layoutControls();
        return QMainWindow::eventFilter(watched, event);
    }
    // Key presses here come from the buttons. One the finder takes goes no further; others, such
    // as the space bar when it is not taken, still work the button.
    if (event->type() == QEvent::KeyPress && watched != List2->viewport()) {
        auto *key = static_cast<QKeyEvent *>(event);
        return typeAhead(key->key(), key->modifiers(), key->text()) ||
               QMainWindow::eventFilter(watched, event);
    }
    if (watched != List2->viewport())
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        const int button = controls::buttonsOf(press->button());
        // Disarmed before the logic is asked, so a press it refuses, or one where it throws,
        // cannot start a drag left over from an earlier press.
        m_dragArmed = false;
        m_pressedAt = press->position().toPoint();
        // The list selects the pressed field itself; the drag starts once the mouse moves.
        handle("list2_MouseDown", [&] { m_dragArmed = m_wizard.list2_MouseDown(button); });
    } else if (event->type() == QEvent::MouseMove && m_dragArmed) {
        auto *move = static_cast<QMouseEvent *>(event);
        // The drag waits until the mouse has moved the platform's drag distance, so a slight shake
        // stays a click. With a distance of 10, a move by 6 and 5 counts as 11 and starts it.
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Disarmed before the drag begins, because the drag runs its own event loop and the
            // list may not see the button's release. Otherwise a later move could start a second
            // drag.
            m_dragArmed = false;
            startFieldDrag();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragArmed = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Import::startFieldDrag() {
    // By the time the mouse has moved, the list has made the pressed field current, so this is the
    // field being dragged. An empty list has none, and no drag starts.
    QListWidgetItem *item = List2->currentItem();
    if (!item)
        return;
    // List2 as the source is what Grid1's handlers test for. The drag owns its data, and Qt
    // deletes the drag object itself after the drop.
    auto *drag = new QDrag(List2);
    auto *mime = new QMimeData;
    mime->setText(item->text());
    drag->setMimeData(mime);
    // Returns once the field has been dropped or the drag given up; Grid1's drag events are
    // handled in the meantime.
    drag->exec(Qt::CopyAction);
}

} // namespace kvimport
