// frmCollapse.cpp - the collection dialog: picture choice by mouse or arrow keys, and
// Accept only with a name.
#include "design/dialogs/frmCollapse.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/NameTyping.h"

#include "design/model/KVXMDPub.h"
#include "design/model/frmExtraResources.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Lets the user name a new collection and choose its picture, and leaves the outcome in booResult,
// IconIndex and the text boxes. Mouse presses and arrow keys arrive through eventFilter(), and
// both end in imgIcon_Click(), which moves the highlight and records the picture. Accept is
// enabled only while the name box holds text. The constructor proposes a name first and then
// chooses picture 0, since that choice sets the buttons from the name.
constexpr kv::Caption kCollapseCaptions[] = {
    {"frmCollapse", 2152}, {"Frame1", 4039},      {"Frame2", 2148},      {"Frame3", 2147},
    {"Command1(0)", 2151}, {"Command1(1)", 2150}, {"Command1(2)", 2149},
};

constexpr int kLongestName = 25; // typing stops once a name holds more
constexpr int kPicturesPerRow = 6;
constexpr int kPictureCell = 56; // pixels: a 48 x 32 picture and room for the highlight

} // namespace

frmCollapse::frmCollapse(int windowCounter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Beep([] { QApplication::beep(); }) {
    setObjectName(QStringLiteral("frmCollapse"));
    // Override cursors are stacked, so this call needs its matching restoreOverrideCursor() at the
    // end of the constructor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1_0 = new QLineEdit(Frame1);
    Text1_0->setObjectName(QStringLiteral("Text1(0)"));
    Text1_1 = new QLineEdit(kv::LoadResText(2198), Frame1);
    Text1_1->setObjectName(QStringLiteral("Text1(1)"));
    auto *nameRows = new QVBoxLayout(Frame1);
    nameRows->addWidget(Text1_0);
    nameRows->addWidget(Text1_1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text1_2 = new QPlainTextEdit(Frame2);
    Text1_2->setObjectName(QStringLiteral("Text1(2)"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    Text1_2->setTabChangesFocus(true);
    (new QVBoxLayout(Frame2))->addWidget(Text1_2);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *pictureArea = new QWidget(Frame3);
    // Two rows of six cells, 336 x 112 pixels, which hold the twelve pictures.
    pictureArea->setFixedSize(kPicturesPerRow * kPictureCell, 2 * kPictureCell);
    (new QVBoxLayout(Frame3))->addWidget(pictureArea);
    shpHighlight = new QFrame(pictureArea);
    shpHighlight->setObjectName(QStringLiteral("shpHighlight"));
    shpHighlight->setStyleSheet(QStringLiteral("QFrame#shpHighlight { border: 4px solid yellow; }"));
    for (int i = 0; i < int(imgIcon.size()); ++i) {
        auto *picture = new QLabel(pictureArea);
        picture->setObjectName(QStringLiteral("imgIcon(%1)").arg(i));
        picture->setPixmap(QPixmap::fromImage(Picture(i)));
        picture->setAlignment(Qt::AlignCenter);
        // Row and column come from division by six, with a margin of 4 pixels for the highlight.
        // Picture 7 is in column 1 of row 1, so it starts at 60, 60 and measures 48 x 48.
        picture->setGeometry((i % kPicturesPerRow) * kPictureCell + 4,
                             (i / kPicturesPerRow) * kPictureCell + 4, kPictureCell - 8, kPictureCell - 8);
        picture->installEventFilter(this);
        imgIcon[std::size_t(i)] = picture;
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command1[std::size_t(i)] =
            addCommandButton(this, i, buttons, u"FRMCOLLAPSE", [this](int index) { Command1_Click(index); });
        // Without the filter, an arrow key on a focused button would move the focus among the
        // buttons instead of changing the picture.
        Command1[std::size_t(i)]->installEventFilter(this);
    }
    Command1[0]->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0);
    grid->addWidget(Frame2, 0, 1);
    grid->addWidget(Frame3, 1, 0, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 2);

    for (QWidget *box :
         {static_cast<QWidget *>(Text1_0), static_cast<QWidget *>(Text1_1), static_cast<QWidget *>(Text1_2)})
        box->installEventFilter(this);
    // booPictureChosen is still false when the constructor puts in the proposed name, so Accept
    // waits for the first imgIcon_Click().
    connect(Text1_0, &QLineEdit::textChanged, this, [this] {
        kv::RunTraced({u"FRMCOLLAPSE", u"+Text1_Change"},
                      [&] { Command1[0]->setEnabled(!Text1_0->text().isEmpty() && booPictureChosen); });
    });

    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kCollapseCaptions);
    if (QWidget *main = kv::FindMDIForm())
        setWindowIcon(main->windowIcon());
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    // The number is one above the counter: a windowCounter of 4 proposes 5.
    Text1_0->setText(kv::LoadResText(2146).arg(windowCounter + 1));
    booPictureChosen = false;
    imgIcon_Click(0);
    QGuiApplication::restoreOverrideCursor();
    kv::SetHelpKey(*this, {Command1[2]});
}

frmCollapse::~frmCollapse() {
    kv::SaveFormPosition(*this);
}

// Indexes below 6 are returned unchanged; the rest are scaled to 32 pixels on the longer side.
QImage frmCollapse::Picture(int Index) {
    constexpr int kCollectionPicture = 6, kLongerSide = 32;
    const QImage picture = frmExtraResources::imgIcon(Index);
    if (Index < kCollectionPicture)
        return picture;
    const vb::Single ratio = KVXMDPub::PictureAspectRatio(picture);
    // The ratio is treated as width to height: 2 gives 32 x 16 and 0.5 gives 16 x 32. As the size
    // already follows the ratio, scaling can ignore the aspect ratio without distorting the
    // picture beyond rounding.
    const QSize size = ratio >= 1 ? QSize(kLongerSide, vb::CInt(kLongerSide / ratio))
                                  : QSize(vb::CInt(kLongerSide * ratio), kLongerSide);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void frmCollapse::imgIcon_Click(int Index) {
    QLabel *picture = imgIcon[std::size_t(Index)];
    // The frame reaches 4 pixels past the label on each side, so it fills the whole 56-pixel cell.
    // It is lowered behind the pictures so that it neither covers them nor takes their mouse
    // presses.
    shpHighlight->setGeometry(picture->geometry().adjusted(-4, -4, 4, 4));
    shpHighlight->lower();
    booPictureChosen = true;
    IconIndex = Index;
    setAcceptFromName(true);
}

// With andDefault, Enter follows the name as well: it accepts when there is one and cancels when
// the box is empty.
void frmCollapse::setAcceptFromName(bool andDefault) {
    const bool named = !Text1_0->text().isEmpty();
    Command1[0]->setEnabled(named);
    if (andDefault) {
        Command1[0]->setDefault(named);
        Command1[1]->setDefault(!named);
    }
}

// Left and Right step by one and run on across the row end, so Right from 5 gives 6; Up and Down
// step by a row of six.
bool frmCollapse::arrowKey(int key) {
    int next = IconIndex;
    switch (key) {
    case Qt::Key_Left:
        next -= 1;
        break;
    case Qt::Key_Right:
        next += 1;
        break;
    case Qt::Key_Up:
        next -= kPicturesPerRow;
        break;
    case Qt::Key_Down:
        next += kPicturesPerRow;
        break;
    default:
        return false;
    }
    // A step outside the twelve leaves the choice as it is: Down from 8 would be 14. The key still
    // counts as used, so the focused button does not act on it.
    if (next >= 0 && next < int(imgIcon.size()))
        imgIcon_Click(next);
    return true;
}

void frmCollapse::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        // booResult is set before the dialog closes, so it is already right when the caller goes
        // on.
        booResult = true;
        hide();
        accept();
        break;
    case 1:
        booResult = false;
        reject();
        break;
    default:
        kv::OpenHelp(kv::Help::Collapse, this);
        break;
    }
}

bool frmCollapse::eventFilter(QObject *watched, QEvent *event) {
    const bool textBox = watched == Text1_0 || watched == Text1_1 || watched == Text1_2;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on a picture is consumed here; other presses go on to their control.
        for (int i = 0; i < int(imgIcon.size()); ++i)
            if (watched == imgIcon[std::size_t(i)]) {
                kv::RunTraced({u"FRMCOLLAPSE", u"+imgIcon_Click"}, [&] { imgIcon_Click(i); });
                return true;
            }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Outside the text boxes only the arrow keys are taken, so Tab, Enter and Space still work
        // on the buttons. Inside them the arrows move the text cursor.
        if (!textBox) {
            bool used = false;
            kv::RunTraced({u"FRMCOLLAPSE", u"+Form_KeyDown"}, [&] { used = arrowKey(key->key()); });
            // The notes box is excluded before the cast: it is no QLineEdit, and its length is not
            // limited. What remains is the name or the type box.
            if (used)
                return true;
        } else if (watched != Text1_2 &&
                   RefusedAsTooLong(*static_cast<QLineEdit *>(watched), *key, kLongestName)) {
            if (Beep)
                Beep();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // The two line edits and the notes box select their text on entry; buttons, which also
        // pass here, fail both tests.
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            SelectAllOnEntry(line);
        else if (watched == Text1_2)
            QTimer::singleShot(0, Text1_2, [this] { Text1_2->selectAll(); });
        break;
    case QEvent::FocusOut:
        // Leaving a text box refreshes only whether Accept is enabled; the default button stays as
        // it was.
        if (textBox)
            Command1[0]->setEnabled(!Text1_0->text().isEmpty());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
