// frmPrintLayout.cpp - the Page Setup dialog over PageSetupValues.
#include "design/output/frmPrintLayout.h"

#include "design/sheet/cSheetWindow.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvdesign {

// One of the five page border samples: a small page with the border's lines, on yellow
// when chosen.
class BorderSample : public QWidget {
public:
    // The index both places the sample in the row and selects which border lines paintEvent draws.
    // The fixed size matters to placeHighlight, which builds its frame around it.
    BorderSample(int index, QWidget *parent) : QWidget(parent), m_index(index) { setFixedSize(36, 44); }
    // More than decoration: frmPrintLayout::values() finds the chosen border by looking for the
    // sample with the yellow background.
    QColor background = Qt::white;
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), background);
        painter.setPen(QPen(Qt::black, 1));
        // drawRect paints its outline one pixel beyond the given width and height. Taking one off
        // each keeps the right and bottom edges inside the 36 by 44 widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // The inner page is 25 by 33 pixels, since 5 come off the left and top and 6 off the right
        // and bottom.
        const QRect page = rect().adjusted(5, 5, -6, -6);
        painter.setPen(QPen(Qt::black, 2));
        // Index 1 draws a bottom line, 2 a top line, 3 both and 4 a full frame. Index 0 falls to
        // the default and stays bare, which makes it the sample for no border.
        switch (m_index) {
        case 1:
            painter.drawLine(page.bottomLeft(), page.bottomRight());
            break;
        case 2:
            painter.drawLine(page.topLeft(), page.topRight());
            break;
        case 3:
            painter.drawLine(page.topLeft(), page.topRight());
            painter.drawLine(page.bottomLeft(), page.bottomRight());
            break;
        case 4:
            painter.drawRect(page);
            break;
        default:
            break;
        }
    }
    void mousePressEvent(QMouseEvent *) override {
        if (clicked)
            clicked();
    }

private:
    int m_index;
};

namespace {

// Counted in QString units, so a character outside the basic plane, such as an emoji, uses up two.
constexpr int kTextLimit = 255;
// Serves as a marker as well as a colour: ShowBorderOption sets it and values() compares against
// it, so both have to use this constant.
const QColor kChosenBorder(0xFF, 0xFF, 0x00);

// Keys are object names as indexedName spells them. Check1 starts at 1 here, matching the loop
// that creates those boxes.
constexpr kv::Caption kPageSetupCaptions[] = {
    {"frmPrintLayout", 3752}, {"Frame1", 4081},      {"Frame2", 3726},      {"Frame3", 3735},
    {"Frame4", 3741},         {"Command2(0)", 3727}, {"Command2(1)", 3728}, {"Label1(0)", 3729},
    {"Label1(1)", 3730},      {"Label1(2)", 3731},   {"Label1(3)", 3732},   {"Label1(4)", 3733},
    {"Label1(5)", 3734},      {"Check1(1)", 3736},   {"Check1(2)", 3737},   {"Check1(3)", 3738},
    {"Option1(0)", 3739},     {"Option1(1)", 3740},  {"Label2(0)", 3742},   {"Label2(2)", 3743},
    {"Label2(1)", 3744},      {"Label2(3)", 3745},   {"Label2(4)", 3746},   {"Command1(4)", 3747},
    {"Command1(3)", 3748},    {"Command1(2)", 3749}, {"Command1(1)", 3750}, {"Command1(0)", 3751},
};

QString indexedName(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

// Returns the control it was given, so that creating, naming and storing fit in one expression
// while the concrete type is kept.
template <typename Control> Control *named(Control *control, const char *base, int index) {
    control->setObjectName(indexedName(base, index));
    return control;
}

std::optional<QFont> askForFont(const QFont &initial, QWidget *parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    // On cancel getFont still returns a font, the initial one, so the flag is the only way to tell
    // a cancel from a choice.
    if (!ok)
        return std::nullopt;
    return chosen;
}

} // namespace

// Sets the services, builds the controls and then lets Form_Load fill them from the active sheet
// window. From there the edits live in the controls, in m_fontDialog for the font and in m_marks
// for what was touched. OK or Make Default gathers them through values() and hands them to
// commit_everything.
frmPrintLayout::frmPrintLayout(PageSetupServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmPrintLayout"));
    setModal(true);
    // Command2_Click and makeDefault call these two services without testing them, so both get a
    // working function here, before any control can be clicked.
    if (!m_services.chooseFont)
        m_services.chooseFont = askForFont;
    if (!m_services.savePrintLayout)
        m_services.savePrintLayout = [] { kv::SavePrintLayout(); };
    buildControls();
    kv::RunTraced({u"PRINTOPT", u"+Form_Load"}, [&] { Form_Load(); });
    kv::SetHelpKey(*this, {Command1[4]});
}

frmPrintLayout::~frmPrintLayout() = default;

// Creates the controls, names them for the caption table and connects them. Each handler runs
// inside RunTraced under its own name. Nothing is filled in here; that is left to Form_Load.
void frmPrintLayout::buildControls() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *texts = new QGridLayout(Frame1);
    constexpr Qt::Alignment columns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 6; ++i) {
        auto *label = named(new QLabel(Frame1), "Label1", i);
        auto *text = named(new QTextEdit(Frame1), "Text1", i);
        // Keeps pasted text plain, since only the plain text is read back.
        text->setAcceptRichText(false);
        text->setTabChangesFocus(true);
        text->setFixedHeight(48);
        QTextOption option = text->document()->defaultTextOption();
        // The boxes form two rows of three, and each aligns its text to its column: left, centre,
        // right. Box 4 has 4 % 3 = 1 and is centred.
        option.setAlignment(columns[i % 3]);
        text->document()->setDefaultTextOption(option);
        text->installEventFilter(this);
        Label1[std::size_t(i)] = label;
        Text1[std::size_t(i)] = text;
        // Each row of boxes takes two grid rows, labels above texts. For i = 4 the label goes to
        // row 2 and the text to row 3, both in column 1.
        texts->addWidget(label, (i / 3) * 2, i % 3);
        texts->addWidget(text, (i / 3) * 2 + 1, i % 3);
        // This signal also fires when code sets the text, so filling a box in init_values runs
        // Text1_Change and brings the logo button up to date.
        connect(text, &QTextEdit::textChanged, this, [this, i] {
            kv::RunTraced({u"PRINTOPT", u"+Text1_Change"}, [&] { Text1_Change(i); });
        });
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    List1 = new QTreeWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setColumnCount(2);
    List1->setHeaderHidden(true);
    List1->setRootIsDecorated(false);
    // The list is a read-only legend of the codes, so it takes neither selection nor focus.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setFocusPolicy(Qt::NoFocus);
    List1->setFixedHeight(72);
    (new QVBoxLayout(Frame2))->addWidget(List1);
    auto *fontButtons = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto *button = named(new QPushButton(this), "Command2", i);
        button->setAutoDefault(false);
        Command2[std::size_t(i)] = button;
        fontButtons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"PRINTOPT", u"+Command2_Click"}, [&] { Command2_Click(i); });
        });
    }
    fontButtons->addStretch();

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *layout = new QGridLayout(Frame3);
    for (int i = 0; i < 2; ++i) {
        auto *option = named(new QRadioButton(Frame3), "Option1", i);
        Option1[std::size_t(i)] = option;
        layout->addWidget(option, i, 0);
        connect(option, &QRadioButton::clicked, this, [this] {
            kv::RunTraced({u"PRINTOPT", u"+Option1_Click"}, [&] { Option1_Click(); });
        });
    }
    // Indexes run from 1 to 3, so anything that goes through Check1 has to start at 1. The grid
    // row is i - 1.
    for (int i = 1; i < 4; ++i) {
        auto *check = named(new QCheckBox(Frame3), "Check1", i);
        Check1[std::size_t(i)] = check;
        layout->addWidget(check, i - 1, 1);
        connect(check, &QCheckBox::clicked, this, [this] {
            kv::RunTraced({u"PRINTOPT", u"+Check1_Click"}, [&] { Check1_Click(); });
        });
    }

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *borders = new QGridLayout(Frame4);
    borders->setHorizontalSpacing(14);
    for (int i = 0; i < 5; ++i) {
        auto *sample = new BorderSample(i, Frame4);
        sample->setObjectName(indexedName("Picture1", i));
        sample->clicked = [this, i] {
            kv::RunTraced({u"PRINTOPT", u"+picture1_Click"}, [&] { picture1_Click(i); });
        };
        auto *label = named(new QLabel(Frame4), "Label2", i);
        label->setAlignment(Qt::AlignHCenter);
        // A label has no click signal; eventFilter turns a press on it into label2_Click.
        label->installEventFilter(this);
        Picture1[std::size_t(i)] = sample;
        Label2[std::size_t(i)] = label;
        borders->addWidget(sample, 0, i, Qt::AlignHCenter);
        borders->addWidget(label, 1, i);
    }
    shpHighlightBorders = new QFrame(Frame4);
    shpHighlightBorders->setObjectName(QStringLiteral("shpHighlightBorders"));
    shpHighlightBorders->setStyleSheet(QStringLiteral("#shpHighlightBorders { border: 4px solid black; }"));
    // The frame overlaps the area around a sample, so mouse presses must pass through it to the
    // widgets beneath.
    shpHighlightBorders->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Puts the frame behind its siblings, so that it shows around the chosen sample without
    // covering it or a neighbour.
    shpHighlightBorders->lower();

    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *button = named(new QPushButton(this), "Command1", i);
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"PRINTOPT", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[0]->setDefault(true);
    buttons->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame2, 1);
    middle->addLayout(fontButtons);
    auto *left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addLayout(middle);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Frame3);
    bottom->addWidget(Frame4);
    left->addLayout(bottom);
    auto *whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addLayout(buttons);
}

void frmPrintLayout::initfrmPrintLayoutCaptions_() {
    kv::SetCaptions(*this, kPageSetupCaptions);
}

// Font and captions come before adjustSize because both affect the size needed, and the size has
// to be settled before the dialog is centred. Centring is used only if no stored position could be
// restored.
void frmPrintLayout::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    initfrmPrintLayoutCaptions_();
    adjustSize();
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOnScreen(this);
    // With no active sheet window the two init calls below return early, and the boxes then stay
    // empty.
    for (QTextEdit *text : Text1)
        text->clear();
    init_values(false);
    init_fonts(false);
    init_keylist();
}

// Fills the legend with three rows of two entries. The resource strings hold the wording and the
// code is inserted as an argument, so translations needn't repeat it.
void frmPrintLayout::init_keylist() {
    struct Row {
        int leftText;
        const char *leftCode;
        int rightText;
        const char *rightCode;
    };
    constexpr Row rows[] = {{3720, "&S", 3723, "&D"}, {3721, "&F", 3724, "&T"}, {3722, "&L", 3725, "%d"}};
    List1->clear();
    for (const Row &row : rows) {
        auto *item = new QTreeWidgetItem(List1);
        item->setText(0, kv::GetResString(row.leftText, {QString::fromLatin1(row.leftCode)}));
        item->setText(1, kv::GetResString(row.rightText, {QString::fromLatin1(row.rightCode)}));
    }
    List1->resizeColumnToContents(0);
    // Adds 16 pixels to the fitted width so that the two columns don't run together.
    List1->setColumnWidth(0, List1->columnWidth(0) + 16);
}

// Fills the controls from the stored defaults or from the active window. Only the second source
// needs a window; without one the controls and marks stay as they are. Nothing is written to a
// window here, so loading the defaults can still be cancelled.
void frmPrintLayout::init_values(bool fromDefaults) {
    const cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    if (!fromDefaults && !window)
        return;
    const PageSetupValues values =
        fromDefaults ? valuesOfDefaults(kv::settings().PrintLayoutDefaults) : valuesOfWindow(*window);
    for (std::size_t i = 0; i < Text1.size(); ++i)
        Text1[i]->setPlainText(values.texts[i]);
    // Option1[0] is landscape and Option1[1] portrait; checking one clears the other, as both are
    // radio buttons in the same frame.
    Option1[values.landscape ? 0 : 1]->setChecked(true);
    Check1[1]->setChecked(values.centerOutput);
    Check1[2]->setChecked(values.expandToFill);
    Check1[3]->setChecked(values.borderAround);
    ShowBorderOption(values.border);
    // The boxes are filled as the user would fill them: OK writes the texts and the
    // layout whether or not they were touched.
    m_marks.texts = m_marks.layout = true;
}

// Keeps a whole PageSetupValues, not just the font. The font has no control of its own in this
// dialog, so Command2_Click edits it here and values() starts from this copy.
void frmPrintLayout::init_fonts(bool fromDefaults) {
    const cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    if (!fromDefaults && !window)
        return;
    m_fontDialog =
        fromDefaults ? valuesOfDefaults(kv::settings().PrintLayoutDefaults) : valuesOfWindow(*window);
}

// Any index outside the samples falls back to 0, so a stored border of 7 shows as no border.
// Exactly one sample ends up yellow, which values() depends on. The border mark isn't touched;
// picture1_Click sets it for a choice by the user.
void frmPrintLayout::ShowBorderOption(int Index) {
    if (Index < 0 || Index >= int(Picture1.size()))
        Index = 0;
    m_border = Index;
    for (int i = 0; i < int(Picture1.size()); ++i) {
        Picture1[std::size_t(i)]->background = i == Index ? kChosenBorder : QColor(Qt::white);
        Picture1[std::size_t(i)]->update();
    }
    placeHighlight();
}

// Leaves a 3 pixel gap and then a 4 pixel line, 7 on each side. A sample at x = 20 gets a frame
// from x = 13, and its 36 by 44 grows to 50 by 58.
void frmPrintLayout::placeHighlight() {
    const BorderSample *chosen = Picture1[std::size_t(m_border)];
    constexpr int around = 3, line = 4;
    shpHighlightBorders->setGeometry(chosen->x() - around - line, chosen->y() - around - line,
                                     chosen->width() + 2 * (around + line),
                                     chosen->height() + 2 * (around + line));
}

// Gives the current text of one box, including edits not yet committed. A position outside the
// array gives an empty string.
QString frmPrintLayout::headerFooterText(int position) const {
    if (position < 0 || position >= int(Text1.size()))
        return {};
    return Text1[std::size_t(position)]->toPlainText();
}

// Starts from m_fontDialog, so that the font and whatever else has no control is carried along,
// and then overwrites the fields the controls show. It changes nothing in the dialog.
PageSetupValues frmPrintLayout::values() const {
    PageSetupValues values = m_fontDialog;
    for (std::size_t i = 0; i < Text1.size(); ++i)
        values.texts[i] = Text1[i]->toPlainText();
    values.landscape = Option1[0]->isChecked();
    values.centerOutput = Check1[1]->isChecked();
    values.expandToFill = Check1[2]->isChecked();
    values.borderAround = Check1[3]->isChecked();
    // The first yellow sample gives the border.
    for (int i = 0; i < int(Picture1.size()); ++i) {
        if (Picture1[std::size_t(i)]->background == kChosenBorder) {
            values.border = i;
            break;
        }
    }
    return values;
}

// Runs for each change in a box, whether typed or set by code: it cuts the text to the limit,
// marks the texts as changed and decides whether the logo button is available.
void frmPrintLayout::Text1_Change(int Index) {
    QTextEdit *text = Text1[std::size_t(Index)];
    if (text->toPlainText().size() > kTextLimit) {
        // Typing or pasting past the limit keeps the first 255 characters.
        const QSignalBlocker quiet(text);
        text->setPlainText(text->toPlainText().left(kTextLimit));
        // Replacing the text puts the cursor at the start, so it is moved back to the end, where
        // typing can go on.
        text->moveCursor(QTextCursor::End);
    }
    m_marks.texts = true;
    bool logo = false;
    // Looks through all the boxes, not only the changed one: deleting the code from box 0 must
    // leave the button enabled while box 3 still has it. Lower-case "&l" counts too.
    for (const QTextEdit *each : Text1)
        logo = logo || each->toPlainText().contains(QLatin1String("&L"), Qt::CaseInsensitive);
    Command2[1]->setEnabled(logo);
}

void frmPrintLayout::picture1_Click(int Index) {
    ShowBorderOption(Index);
    m_marks.border = true;
}

void frmPrintLayout::Option1_Click() {
    m_marks.layout = true;
}

void frmPrintLayout::Check1_Click() {
    m_marks.layout = true;
}

void frmPrintLayout::Command2_Click(int Index) {
    if (Index == 0) {
        QFont initial;
        // An empty name or a size of 0 isn't applied, so the font dialog opens with Qt's default
        // for that part.
        if (!m_fontDialog.fontName.isEmpty())
            initial.setFamily(m_fontDialog.fontName);
        if (m_fontDialog.fontSize > 0)
            initial.setPointSizeF(m_fontDialog.fontSize);
        initial.setBold(m_fontDialog.bold);
        initial.setItalic(m_fontDialog.italic);
        initial.setUnderline(m_fontDialog.underline);
        const std::optional<QFont> chosen = m_services.chooseFont(initial, this);
        m_marks.font = chosen.has_value();
        if (chosen) {
            m_fontDialog.fontName = chosen->family();
            m_fontDialog.fontSize = chosen->pointSizeF();
            m_fontDialog.bold = chosen->bold();
            m_fontDialog.italic = chosen->italic();
            m_fontDialog.underline = chosen->underline();
        }
    } else if (Index == 1) {
        // The dialog is passed both as parent and as a frmPrintLayout, so that the callee can read
        // the edited state and not just the stored one.
        if (m_services.showLogoOptions)
            m_services.showLogoOptions(this, *this);
        // Brings this dialog back to the front after the logo options have been open.
        activateWindow();
    }
}

void frmPrintLayout::Command1_Click(int Index) {
    cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    // Gives the reference below something to bind to when there is no changeflag service. It is
    // static so that it outlives the call, and writes to it reach nobody else.
    static bool noPreview = false;
    bool &changeflag = m_services.changeflag ? m_services.changeflag() : noPreview;
    switch (Index) {
    case 0:
        // Without an active window there is nothing to write to, and OK just closes the dialog.
        if (window)
            commit_everything(values(), m_marks, *window, changeflag);
        accept();
        break;
    case 1:
        // Cancel clears the caller's flag before closing, so that it doesn't report a change.
        changeflag = false;
        reject();
        break;
    case 2:
        makeDefault();
        break;
    // Loads the stored defaults into the controls and the font copy, and leaves the dialog open;
    // the window gets them only if the user goes on to commit.
    case 3:
        init_values(true);
        init_fonts(true);
        break;
    case 4:
        kv::OpenHelp(kv::Help::PageSetup, this);
        break;
    default:
        break;
    }
}

// Applies the edited values to the chosen windows, then stores the active window's values as the
// defaults, and closes. The order matters, because commit_defaults reads from the window and must
// find the new values there.
void frmPrintLayout::makeDefault() {
    const std::optional<int> apply =
        m_services.askApplyTo ? m_services.askApplyTo(this) : std::optional<int>(1);
    // A cancelled question leaves everything as it was and the dialog open.
    if (!apply)
        return;
    static bool noPreview = false;
    bool &changeflag = m_services.changeflag ? m_services.changeflag() : noPreview;
    cSheetWindow *window = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    const PageSetupValues edited = values();
    // The answer is a set of bits: 2 means all sheet windows and 1 the active one. Bit 2 wins, so
    // 3 behaves like 2, and 0 changes no window. Without the askApplyTo service the answer is 1.
    if (*apply & 2) {
        if (m_services.allSheetWindows)
            for (cSheetWindow *each : m_services.allSheetWindows())
                commit_everything(edited, m_marks, *each, changeflag);
    } else if ((*apply & 1) && window) {
        commit_everything(edited, m_marks, *window, changeflag);
    }
    if (window) {
        commit_defaults(*window, kv::settings().PrintLayoutDefaults);
        m_services.savePrintLayout();
    }
    accept();
    // Comes after accept, since the main window can't take the focus while this modal dialog is
    // still open.
    if (m_services.focusMainWindow)
        m_services.focusMainWindow();
}

bool frmPrintLayout::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        // Selects the whole text when a box gets the focus, so that typing replaces it. The event
        // then goes on to the box as usual.
        for (QTextEdit *text : Text1)
            if (watched == text)
                kv::RunTraced({u"PRINTOPT", u"+Text1_GotFocus"}, [&] { text->selectAll(); });
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < int(Label2.size()); ++i)
            if (watched == Label2[std::size_t(i)])
                kv::RunTraced({u"PRINTOPT", u"+label2_Click"}, [&] { label2_Click(i); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrintLayout::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    placeHighlight(); // the samples have their places once laid out
}

// Runs from done(), which can be called more than once for the same dialog. The flag lets only the
// first call store the position.
void frmPrintLayout::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    kv::SaveFormPosition(*this);
}

// accept() and reject() both end here, as does the title bar's close button through reject(), so
// the position is saved whichever way the dialog closes. It is saved before the base class hides
// the window.
void frmPrintLayout::done(int result) {
    kv::RunTraced({u"PRINTOPT", u"+Form_Unload"}, [&] { Form_Unload(); });
    QDialog::done(result);
}

} // namespace kvdesign
