/*
 * Shows pictures from the device database, a disk folder and the clipboard on three tabs, and lets
 * the user drag one out. The populate methods fill a page of cells at once and hand slow pictures
 * to a PictureFill, whose callbacks complete the cells later. Folder changes go through
 * Dir1_Change, which keeps the drive, folder and file lists in step, while intNextDiskPicture
 * carries the start of the next disk page from call to call. Mouse presses on the cells and the
 * file list arrive in eventFilter, which starts the drags. The constructor reads the sources last,
 * when the widgets they fill exist.
 */
#include "design/dialogs/frmPicChoice.h"

#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/ScreenPointer.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/PlainTextToolTip.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "platform/vb/VbError.h"
#include "platform/win/ClipboardChanges.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

constexpr int picChoiceCell = 32; // pixels: 480 twips

// The filter passed in is the window, whose eventFilter turns a press on the cell into a drag.
// Contents are scaled, so a picture of any size fills the cell; disk and clipboard cells are given
// a larger fixed size by the constructor.
QLabel *picChoiceImage(QWidget *parent, const QString &name, QObject *filter) {
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setFixedSize(picChoiceCell, picChoiceCell);
    image->setScaledContents(true);
    image->setFrameShape(QFrame::Box);
    image->installEventFilter(filter);
    return image;
}

// A null picture empties the cell and disables it, and startPictureDrag refuses a disabled cell,
// so this also decides whether the cell can be dragged.
void picChoiceShow(QLabel *image, const QImage &picture) {
    image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    image->setEnabled(!picture.isNull());
}

} // namespace

// Builds the tabs first and reads the sources afterwards: NewClipboardData, Dir1_Change and
// populate_images write straight into cells and lists that must already be there.
frmPicChoice::frmPicChoice(const QString &deviceDatabase, const QString &iconFolder, QWidget *parent,
                           std::function<void(const QString &)> statusLine,
                           win::ClipboardReading::Clock clipboardClock)
    : QWidget(parent, Qt::Window), m_showStatus(std::move(statusLine)),
      m_clipboardClock(std::move(clipboardClock)) {
    // Reading the three sources takes a while: the user is told and shown the hourglass.
    kv::WaitPointer hourglass;
    showStatus(3076);
    setObjectName(QStringLiteral("frmPicChoice"));
    setWindowTitle(kv::LoadResText(3085));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *database = new QWidget;
    auto *grid = new QGridLayout(database);
    // Nine cells to a row: cell 10 lands in row 1, column 1. The button below takes row 3, so the
    // page has room for 27 cells before the two collide.
    for (int i = 0; i < databasePageSize; ++i) {
        Image1 << picChoiceImage(database, QStringLiteral("Image1_%1").arg(i), this);
        grid->addWidget(Image1.last(), i / 9, i % 9);
    }
    Command2 = new QPushButton(kv::LoadResText(3083), database);
    Command2->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(Command2, 3, 0, 1, 9);
    connect(Command2, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMPICCHOICE", u"+Command2_Click"}, [this] { populate_images(); });
    });

    auto *disk = new QWidget;
    auto *diskLayout = new QGridLayout(disk);
    Drive1 = new QComboBox(disk);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->addItems(m_folders.drives());
    Dir1 = new QListWidget(disk);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File2 = new QListWidget(disk);
    File2->setObjectName(QStringLiteral("File2"));
    File2->hide();
    // A list widget receives its mouse presses on the viewport, so a filter on File2 itself would
    // not see them.
    File2->viewport()->installEventFilter(this);
    Option1[0] = new QRadioButton(kv::LoadResText(3080), disk);
    Option1[1] = new QRadioButton(kv::LoadResText(3079), disk);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    Option1[0]->setChecked(true);
    Picture3 = new QWidget(disk);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto *cells = new QGridLayout(Picture3);
    for (int i = 0; i < diskPageSize; ++i) {
        imgDisk << picChoiceImage(Picture3, QStringLiteral("imgDisk_%1").arg(i), this);
        imgDisk.last()->setFixedSize(48, 48);
        cells->addWidget(imgDisk.last(), i / 5, i % 5);
    }
    Command3 = new QPushButton(kv::LoadResText(3082), disk);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setEnabled(false);
    Label1 = new QLabel(disk);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->hide();
    diskLayout->addWidget(Drive1, 0, 0);
    diskLayout->addWidget(Dir1, 1, 0, 3, 1);
    diskLayout->addWidget(Option1[0], 0, 1);
    diskLayout->addWidget(Option1[1], 0, 2);
    diskLayout->addWidget(Label1, 1, 1, 1, 2);
    // Picture3 and File2 share one place in the grid; Option1_Click shows one and hides the other.
    diskLayout->addWidget(Picture3, 2, 1, 1, 2);
    diskLayout->addWidget(File2, 2, 1, 1, 2);
    diskLayout->addWidget(Command3, 3, 1, 1, 2);
    // textActivated fires only when the user picks an entry, so the setCurrentText in Dir1_Change
    // does not come back here and open the folder again.
    connect(Drive1, &QComboBox::textActivated, this, [this](const QString &drive) {
        kv::RunTraced({u"FRMPICCHOICE", u"+Drive1_Change"}, [&] {
            if (m_folders.changeDrive(drive))
                Dir1_Change(m_folders.folder());
        });
    });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        kv::RunTraced({u"FRMPICCHOICE", u"+Dir1_Change"},
                      [&] { Dir1_Change(m_folders.folder() + QLatin1Char('/') + item->text()); });
    });
    // The start of the next page is both read and replaced here, so each press moves one page on.
    connect(Command3, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMPICCHOICE", u"+Command3_Click"},
                      [this] { intNextDiskPicture = populate_disk_images(intNextDiskPicture); });
    });
    // clicked also fires for the button that is already on, so pressing the pictures option again
    // returns to the first disk page.
    for (int i : {0, 1})
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });

    auto *clipboard = new QGroupBox(kv::LoadResText(3081));
    clipboard->setObjectName(QStringLiteral("Frame1"));
    auto *clipLayout = new QHBoxLayout(clipboard);
    for (int i = 0; i < 4; ++i) {
        ClipboardImage << picChoiceImage(clipboard, QStringLiteral("ClipboardImage_%1").arg(i), this);
        ClipboardImage.last()->setFixedSize(64, 64);
        clipLayout->addWidget(ClipboardImage.last());
    }
    SSTab1->addTab(database, kv::LoadResText(4033));
    SSTab1->addTab(disk, kv::LoadResText(4034));
    SSTab1->addTab(clipboard, kv::LoadResText(4035));

    auto *done = new QPushButton(kv::LoadResText(3078), this);
    done->setObjectName(QStringLiteral("Command1_0"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    auto *help = new QPushButton(kv::LoadResText(3077), this);
    help->setObjectName(QStringLiteral("Command1_1"));
    connect(help, &QPushButton::clicked, this, [this] {
        kv::RunTraced({u"FRMPICCHOICE", u"+Command1_Click"},
                      [this] { kv::OpenHelp(kv::Help::PictureBrowser, this); });
    });
    kv::SetHelpKey(*this, {help});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    adjustSize();
    // The window is centred on its screen only when no position could be restored; closeEvent
    // saves the position.
    if (!kv::RestoreFormPosition(*this, true))
        if (const QScreen *screen = this->screen())
            move(screen->geometry().center() - rect().center());
    auto *clipboardChanges = new win::ClipboardChanges([this] { NewClipboardData(); }, this);
    clipboardChanges->readNow();
    Dir1_Change(iconFolder);
    // When the database cannot be opened, m_databasePictures stays null and populate_images shows
    // a page of empty cells, while the disk and clipboard tabs work as usual.
    try {
        m_db = std::make_unique<dao::Database>(dao::OpenDeviceDatabaseToRead(deviceDatabase));
        m_databasePictures = std::make_unique<DatabasePictures>(*m_db);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("picture browser: no device database pictures: ") + e.description());
    }
    populate_images();
}

frmPicChoice::~frmPicChoice() = default;

// The older fill is deleted before the new one is made because its callbacks aim at cells the next
// page reuses; a late disk picture would otherwise land under another file's cell. The QPointer
// turns null if the fill has gone with its window, and deleting null does nothing.
pictures::PictureFill &frmPicChoice::freshFill(QPointer<pictures::PictureFill> &fill, QWidget *window) {
    delete fill;
    fill = new pictures::PictureFill(std::make_shared<pictures::PictureAccount>(), window);
    return *fill;
}

// The page answers within about a second; the pictures past that are drawn afterwards.
void frmPicChoice::populate_images() {
    // The fill has to exist before the opening below, which is given its account.
    pictures::PictureFill &later = freshFill(m_databaseLater, this);
    const kv::LoggedPictureOpen opening(QStringLiteral("The picture browser's page of database pictures"),
                                        pictures::PictureOpen::Waits::ForAnAnswer, later.account());
    // Each call asks for the next page, so Command2 moves on by calling this method again.
    const QList<qint64> page = m_databasePictures ? m_databasePictures->nextPage() : QList<qint64>{};
    QSet<qint64> leftForLater;
    for (int i = 0; i < databasePageSize; ++i) {
        // An id of 0 marks an empty cell. With 5 ids on the page, cells 5 and up get 0, a null
        // picture and no refusal text.
        const qint64 id = i < page.size() ? page[i] : 0;
        Image1[i]->setProperty("pictureId", id);
        picChoiceShow(Image1[i], id ? m_databasePictures->picture(id) : QImage());
        Image1[i]->setToolTip(controls::PlainTextToolTip(id ? m_databasePictures->refusal(id) : QString()));
        // An id that stands in several cells is queued once, because drawLater fills every cell
        // that carries it.
        if (id && m_databasePictures->leftForLater(id) && !leftForLater.contains(id)) {
            leftForLater.insert(id);
            drawLater(id);
        }
    }
}

// The cells are looked up by their pictureId when the picture arrives, not when it is queued, so
// one drawing serves all cells showing that id.
void frmPicChoice::drawLater(qint64 pictureId) {
    const QString what = QStringLiteral("Picture %1 of the device database").arg(pictureId);
    const auto show = [this, pictureId](const QImage &picture) {
        for (QLabel *cell : std::as_const(Image1)) {
            if (cell->property("pictureId").toLongLong() != pictureId)
                continue;
            picChoiceShow(cell, picture);
            cell->setToolTip(controls::PlainTextToolTip(m_databasePictures->refusal(pictureId)));
        }
    };
    pictures::PictureFill::Picture picture;
    picture.bytes = [this, pictureId] { return m_databasePictures->bytes(pictureId); };
    picture.what = what;
    picture.drawn = [this, pictureId, show](const QImage &pixels, const QSize &) {
        // Kept before it is shown: show reads the refusal text for the tooltip from
        // m_databasePictures, which has to know the outcome by then.
        m_databasePictures->keep(pictureId, pixels);
        show(pixels);
    };
    picture.refused = [this, pictureId, show](const vb::VbError &e) {
        kv::LogTrace(
            QStringLiteral("loading database picture %1: %2").arg(pictureId).arg(kv::RefusalLogText(e)));
        // Stores an empty picture with the reason, so the show({}) that follows clears and
        // disables the cells and puts the reason in their tooltips.
        m_databasePictures->keep(pictureId, {}, kv::PictureRefusalWords(e));
        show({});
    };
    m_databaseLater->add(std::move(picture));
}

// Fills the cells from the file at position start and returns where the next page begins. Callers
// store the result in intNextDiskPicture; passing 0 goes back to the first page.
int frmPicChoice::populate_disk_images(int start) {
    pictures::PictureFill &later = freshFill(m_diskLater, this);
    const kv::LoggedPictureOpen opening(QStringLiteral("The picture browser's page of ") + m_folders.folder(),
                                        pictures::PictureOpen::Waits::ForAnAnswer, later.account());
    const DiskPage page = diskPage(m_folders.files(), start);
    Command3->setEnabled(page.more);
    for (int i = 0; i < diskPageSize; ++i) {
        const QString file = page.cells[i];
        QString refusal;
        bool leftForLater = false;
        const QImage picture = file.isEmpty()
                                   ? QImage()
                                   : loadBrowserPicture(kv::withTrailingSlash(m_folders.folder()) + file,
                                                        &refusal, &leftForLater);
        picChoiceShow(imgDisk[i], picture);
        imgDisk[i]->setToolTip(controls::PlainTextToolTip(refusal)); // an empty cell says why it is empty
        // The name is kept only with a picture that is shown, since eventFilter displays it above
        // the cells when one is pressed. For a picture still to come, drawLater sets it once the
        // pixels are there.
        imgDisk[i]->setProperty("fileName", picture.isNull() ? QString() : file);
        if (leftForLater)
            drawLater(i, file);
    }
    return page.next;
}

void frmPicChoice::drawLater(int cell, const QString &file) {
    // The full path is put together now and captured by value, because the user may have opened
    // another folder by the time the bytes are read.
    const QString path = kv::withTrailingSlash(m_folders.folder()) + file;
    QLabel *image = imgDisk[cell];
    pictures::PictureFill::Picture picture;
    picture.bytes = [path] { return pictures::PictureFileBytes(path, kLargestPictureFile); };
    picture.what = path;
    // Picture and name are set together, so a cell that gains a picture late behaves like one
    // filled with the page.
    picture.drawn = [image, file](const QImage &pixels, const QSize &) {
        picChoiceShow(image, pixels);
        image->setProperty("fileName", file);
    };
    picture.refused = [image, path](const vb::VbError &e) {
        kv::LogTrace(QStringLiteral("loading a picture: ") + kv::RefusalLogText(e));
        image->setToolTip(controls::PlainTextToolTip(refusedFileWords(path, e)));
    };
    m_diskLater->add(std::move(picture));
}

// A folder that cannot be opened returns early and leaves the lists and pictures of the present
// one standing. After that the code works from m_folders.folder() rather than from the argument.
void frmPicChoice::Dir1_Change(const QString &folder) {
    if (!m_folders.openFolder(folder))
        return;
    m_visibleFiles.openFolder(m_folders.folder());
    Dir1->clear();
    Dir1->addItems(m_folders.subfolders());
    Drive1->setCurrentText(m_folders.drive());
    File2->clear();
    File2->addItems(m_visibleFiles.files());
    // File2 is refilled even while hidden, but pictures are loaded only when they are on view;
    // Option1_Click loads them when the user switches back.
    if (Option1[0]->isChecked())
        intNextDiskPicture = populate_disk_images(0);
}

void frmPicChoice::Option1_Click(int index) {
    const bool pictures = index == 0;
    Picture3->setVisible(pictures);
    Command3->setVisible(pictures);
    File2->setVisible(!pictures);
    // Starts again at the first page, since the folder may have changed while the file names were
    // showing.
    if (pictures)
        intNextDiskPicture = populate_disk_images(0);
}

void frmPicChoice::NewClipboardData() {
    kv::WaitPointer hourglass;
    const kv::LoggedPictureOpen opening(QStringLiteral("The picture browser's clipboard pictures"));
    kv::LogTrace(QStringLiteral("just got new clipboard data!"));
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    // The clipboard may have no data object to give; an empty result then stands in for it.
    const ClipboardPictures found =
        data ? clipboardPictures(*data, clipboard->ownsClipboard(), m_clipboardClock) : ClipboardPictures{};
    // A format that is absent leaves its image as it was; one that cannot be read says why.
    for (size_t i = 0; i < found.pictures.size(); ++i) {
        // Writes the pixmap directly instead of through picChoiceShow, which would clear and
        // disable the cell on a null picture.
        if (!found.pictures[i].isNull())
            ClipboardImage[qsizetype(i)]->setPixmap(QPixmap::fromImage(found.pictures[i]));
        ClipboardImage[qsizetype(i)]->setToolTip(controls::PlainTextToolTip(found.refusals[i]));
    }
    kv::LogTrace(QStringLiteral("did a clipboard.getdata and error code is %1: %2")
                     .arg(found.errorNumber)
                     .arg(found.errorDescription));
    ClipboardImage[0]->setEnabled(true);
}

// The status line is optional: calling an empty std::function would throw.
void frmPicChoice::showStatus(int text) const {
    if (m_showStatus)
        m_showStatus(kv::GetResString(text));
}

// The event comes both when the window gains and when it loses activation; the isActiveWindow test
// lets only the gain write the status line.
void frmPicChoice::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showStatus(2126);
    QWidget::changeEvent(event);
}

// Done and Esc both go through close(), so the position is saved for them as well as for the close
// box.
void frmPicChoice::closeEvent(QCloseEvent *event) {
    kv::SaveFormPosition(*this);
    QWidget::closeEvent(event);
}

void frmPicChoice::startPictureDrag(QLabel *image) {
    // Both tests are needed: empty database and disk cells are disabled, but an empty clipboard
    // cell stays enabled and is known only by its null pixmap.
    if (!image->isEnabled() || image->pixmap().isNull())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(
        controls::startControlDrag({objectName(), image->objectName(), image->pixmap().toImage()}));
    drag->setPixmap(image->pixmap().scaled(32, 32));
    // exec returns only when the drag is over, so the control drag is ended and the file name that
    // eventFilter put up is hidden after it.
    drag->exec(Qt::CopyAction);
    controls::endControlDrag();
    Label1->hide();
}

// Hands over the full path of the file as text, where startPictureDrag hands over the image
// itself.
void frmPicChoice::startFileDrag() {
    const QListWidgetItem *item = File2->currentItem();
    if (!item)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(controls::startControlDrag(
        {objectName(), File2->objectName(), kv::withTrailingSlash(m_visibleFiles.folder()) + item->text()}));
    drag->exec(Qt::CopyAction);
    controls::endControlDrag();
}

// Done answers Esc too: a key no control of the window takes ends here.
void frmPicChoice::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmPicChoice::eventFilter(QObject *watched, QEvent *event) {
    // The type is tested first because the cast to QMouseEvent is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == File2->viewport()) {
        // The press is swallowed below, so the list would not select the row by itself. A press
        // under the last row finds no item, clears the current one, and startFileDrag then returns
        // at once.
        File2->setCurrentItem(File2->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        kv::RunTraced({u"FRMPICCHOICE", u"+File2_MouseDown"}, [this] { startFileDrag(); });
        return true;
    }
    auto *image = qobject_cast<QLabel *>(watched);
    if (!image || !(Image1.contains(image) || imgDisk.contains(image) || ClipboardImage.contains(image)))
        return QWidget::eventFilter(watched, event);
    // Only disk cells have a file name; an empty one hides the label, so a name from an earlier
    // press does not stay up.
    if (imgDisk.contains(image)) {
        Label1->setText(image->property("fileName").toString());
        Label1->setVisible(!Label1->text().isEmpty());
    }
    kv::RunTraced({u"FRMPICCHOICE", u"+Image_MouseDown"}, [&] { startPictureDrag(image); });
    return true;
}

} // namespace kvdesign
