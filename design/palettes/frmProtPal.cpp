/*
 * Lists the protocols that modProtocols reports in a tree from which one line at a time can be
 * dragged. Form_Load fills the tree; while the count is 0 a timer repeats the fill, and the first
 * fill that finds a count shows the window. A left press on a line sets the drag flag, status text
 * and message timer before the drag runs. setObjDropped ends that state, whether reached from the
 * drag's end, the timer, a mouse release or closing. fitHeight derives the window's height from
 * the roll-up flag, the caption and the tree.
 */
#include "design/palettes/frmProtPal.h"

#include "design/palettes/HelperCaption.h"
#include "design/palettes/modProtocols.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/Timer.h"
#include "platform/vb/VbError.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

namespace kvdesign {

namespace {

// The item data role under which a line keeps its protocol id; ids start at 1, which leaves 0 free
// to mean no selection.
constexpr int protPalIdRole = Qt::UserRole;

// Errors in filling the list are passed over one by one: a missing name reads empty.
template <class Read> auto protPalQuietly(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const vb::VbError &) {
        // The empty value of whatever type the reader returns: 0 for the protocol count, which
        // makes Populate_Tree wait, and an empty string for a name. Exceptions other than VbError
        // still pass through.
        return {};
    }
}

} // namespace

frmProtPal::frmProtPal(modProtocols &protocols, ProtPalServices services, QWidget *parent)
    : HelperWidget(parent), m_protocols(protocols), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmProtPal"));
    // Services left empty get a working default here, so later code calls these three without a
    // test; the others are optional and are tested at each use.
    if (!m_services.mouseButtons)
        m_services.mouseButtons = [] { return QGuiApplication::mouseButtons(); };
    if (!m_services.newTimer)
        m_services.newTimer = [] { return controls::makeQtTimer(); };
    if (!m_services.runDrag)
        m_services.runDrag = [this](QMimeData *data) {
            auto *drag = new QDrag(cTVWProtocols);
            drag->setMimeData(data);
            // exec returns only when the drag has ended, but timers keep firing meanwhile, so the
            // status text can alternate during it.
            drag->exec(Qt::CopyAction);
            setObjDropped(true); // the drag is over, taken or not
        };
    m_initWait = m_services.newTimer();
    m_changeMessages = m_services.newTimer();
    m_initWait->onTimeout = [this] {
        kv::RunTraced({u"FRMPROTPAL", u"+tmrInitWait_Timer"}, [this] { tmrInitWait_Timer(); });
    };
    m_changeMessages->onTimeout = [this] {
        kv::RunTraced({u"FRMPROTPAL", u"+tmrChangeMessages_Timer"}, [this] { tmrChangeMessages_Timer(); });
    };
    Shape1 = m_entry.addCaption(*this, *this);
    Shape1->setText(kv::LoadResText(3185));
    cTVWProtocols = new QTreeWidget(this);
    cTVWProtocols->setObjectName(QStringLiteral("cTVWProtocols"));
    cTVWProtocols->setHeaderHidden(true);
    cTVWProtocols->setRootIsDecorated(false);
    cTVWProtocols->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cTVWProtocols->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events of an item view arrive at its viewport and keys at the tree itself, so the
    // filter has to sit on both.
    cTVWProtocols->viewport()->installEventFilter(this);
    cTVWProtocols->installEventFilter(this);
}

frmProtPal::~frmProtPal() {
    // The callbacks hold this, so they are cut off before the members they use are destroyed.
    m_initWait->onTimeout = nullptr;
    m_changeMessages->onTimeout = nullptr;
}

void frmProtPal::Form_Load() {
    kv::RunTraced({u"FRMPROTPAL", u"+Form_Load"}, [this] {
        if (Populate_Tree())
            protpal_ForceMaxDisplay();
    });
}

// Rebuilds the list and sizes tree and window to it. The result tells the callers whether there
// was a protocol count, and so whether to show the window; showing is left to them.
bool frmProtPal::Populate_Tree() {
    cTVWProtocols->clear();
    const int n = protPalQuietly([this] { return m_protocols.TopLevelProtocolEnts(); });
    bool ready;
    if (n != 0) {
        if (m_initWait->isActive()) {
            kv::LogTrace(QStringLiteral("Populate_Tree (protpal) : turning off timer--prot factory inited!"));
            m_initWait->stop();
        }
        ready = true;
    } else {
        // A wait already running is left as it is, so the calls made by the timer itself do not
        // restart it.
        if (!m_initWait->isActive()) {
            kv::LogTrace(QStringLiteral(
                "Populate_Tree (protpal) : starting timer to let protocol factory init catch up"));
            m_initWait->start(2000);
        }
        ready = false;
    }
    const QFontMetrics metrics = fontMetrics();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    int widest = 0;
    // A name that can't be read leaves its line in the list with whatever part was readable, so
    // one failure doesn't hide the other protocols.
    for (int id = 1; id < n; ++id) {
        QString text = protPalQuietly([&] { return m_protocols.ProtocolName(id, false); });
        const QString shortName = protPalQuietly([&] { return m_protocols.ProtocolName(id, true); });
        // Only a line with a short name counts towards the list's width.
        if (!shortName.isEmpty()) {
            text += QLatin1String(" (") + shortName + QLatin1Char(')');
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        auto *node = new QTreeWidgetItem(cTVWProtocols, QStringList{text});
        node->setIcon(0, icon);
        node->setData(0, protPalIdRole, id);
    }
    // The caption's own width is the lower limit, which keeps it readable when the list is empty
    // or its lines are short.
    const int treeWidth = std::max(widest + 3 * cTVWProtocols->indentation(), Shape1->sizeHint().width());
    // Scroll bars are off, so the tree must be tall enough for all its lines. With an 'A' 10
    // pixels high a line counts 18; five lines make 90, and the tree is fixed at 94.
    m_treeHeight =
        cTVWProtocols->topLevelItemCount() * (metrics.boundingRect(QLatin1Char('A')).height() + 4 + 4);
    cTVWProtocols->setFixedSize(treeWidth + cTVWProtocols->iconSize().width() + 8, m_treeHeight + 4);
    setFixedWidth(cTVWProtocols->width() + m_borderHeight);
    fitHeight();
    return ready;
}

void frmProtPal::protpal_ForceMaxDisplay() {
    show();
    // The frame can be measured only once the window is shown. Until then the border counts as 0,
    // so setRolledUp below works out the height again with the real value.
    m_borderHeight = frameGeometry().height() - height();
    if (m_services.focusMainWindow)
        m_services.focusMainWindow();
    setRolledUp(false);
}

void frmProtPal::tmrInitWait_Timer() {
    if (Populate_Tree())
        protpal_ForceMaxDisplay();
}

int frmProtPal::ActiveSelectionID() const {
    const QTreeWidgetItem *node = cTVWProtocols->currentItem();
    return node ? node->data(0, protPalIdRole).toInt() : 0;
}

// --- dragging a protocol

bool frmProtPal::cTVWProtocols_MouseDown(const QPoint &at, Qt::MouseButton button) {
    if (button != Qt::LeftButton || (m_services.inSelectState && !m_services.inSelectState()))
        return false;
    QTreeWidgetItem *node = cTVWProtocols->itemAt(at);
    if (!node)
        return false;
    // The pressed line is made current by hand: the drag data take their id from
    // ActiveSelectionID, and the tree never sees a press that starts a drag.
    cTVWProtocols->setCurrentItem(node);
    if (!node->data(0, protPalIdRole).isValid())
        return false;
    // Flag, message and timer must be set before runDrag, since the default one returns only after
    // the drag and has by then called setObjDropped, which does nothing unless the flag is set.
    m_dragging = true;
    m_dragMessage = 3800;
    m_changeMessages->start(1500);
    if (m_services.showStatus)
        m_services.showStatus(kv::GetResString(3800, {node->text(0)}));
    QMimeData *data =
        controls::startControlDrag({objectName(), cTVWProtocols->objectName(), ActiveSelectionID()});
    m_services.runDrag(data);
    return true;
}

// Swaps the two status texts during a drag: 3800 at the press, 3801 after 1500 ms, 3800 again
// after 3000. It also notices a released button whose release event never reached this window.
void frmProtPal::tmrChangeMessages_Timer() {
    if (!m_dragging)
        return;
    if (!(m_services.mouseButtons() & Qt::LeftButton)) {
        setObjDropped(true); // dropped, or given up where no one took it
        return;
    }
    const QTreeWidgetItem *node = cTVWProtocols->currentItem();
    m_dragMessage = m_dragMessage == 3800 ? 3801 : 3800;
    if (m_services.showStatus)
        m_services.showStatus(m_dragMessage == 3801
                                  ? kv::LoadResText(3801)
                                  : kv::GetResString(3800, {node ? node->text(0) : QString()}));
    m_changeMessages->start(1500);
}

void frmProtPal::setObjDropped(bool dropped) {
    // Several paths report the end of the same drag; the flag lets just the first one through, so
    // endControlDrag runs once for each drag.
    if (!dropped || !m_dragging)
        return;
    m_changeMessages->stop();
    if (m_services.showStatus)
        m_services.showStatus(QString());
    m_dragging = false;
    controls::endControlDrag();
}

// --- size and roll-up

int frmProtPal::captionHeight() const {
    return Shape1->height() + 4;
}

// With a border of 30, a caption height of 24 and a tree of 94 pixels, the window is 54 high
// rolled up and 60 + 24 + 94 = 178 unrolled.
void frmProtPal::fitHeight() {
    const int height = m_rolledUp ? m_borderHeight + captionHeight()
                                  : 2 * m_borderHeight + captionHeight() + cTVWProtocols->height();
    setFixedHeight(height);
}

void frmProtPal::setRolledUp(bool rolledUp) {
    if (!rolledUp && m_rolledUp)
        kv::LogTrace(QStringLiteral("before rollup false the height was %1").arg(height()));
    // The flag goes first because fitHeight and Form_Resize both read it.
    m_rolledUp = rolledUp;
    Shape1->setRolledUp(rolledUp);
    cTVWProtocols->setVisible(!rolledUp);
    fitHeight();
    if (!rolledUp)
        kv::LogTrace(QStringLiteral("after rollup false the height was %1").arg(height()));
    // Called directly as well, since a height that stays the same brings no resize event.
    Form_Resize();
}

void frmProtPal::Form_Resize() {
    // captionHeight adds 4 to the caption's height and this takes it off again, so the caption
    // keeps its height with 2 pixels free above and below.
    Shape1->setGeometry(2, 2, std::max(0, width() - 4), captionHeight() - 4);
    if (!m_rolledUp)
        cTVWProtocols->move(0, captionHeight());
}

void frmProtPal::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// --- keys and mouse

void frmProtPal::keyPressEvent(QKeyEvent *event) {
    // While rolled up, the first key of any kind just unrolls the window and is used up by that.
    if (m_rolledUp) {
        setRolledUp(false);
        return;
    }
    if (event->key() == Qt::Key_Up &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        setRolledUp(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmProtPal::mouseReleaseEvent(QMouseEvent *event) {
    setObjDropped(true);
    QWidget::mouseReleaseEvent(event);
}

bool frmProtPal::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cTVWProtocols && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F6) {
            if (m_services.focusOnNext)
                m_services.focusOnNext(this);
            return true;
        }
        // Keys that roll the window up or down are taken from the tree, which would otherwise use
        // Up to move its selection. Other keys stay with the tree.
        if (m_rolledUp ||
            (key->key() == Qt::Key_Up &&
             (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))) {
            keyPressEvent(key);
            return true;
        }
    }
    if (watched == cTVWProtocols->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            bool started = false;
            kv::RunTraced({u"FRMPROTPAL", u"+cTVWProtocols_MouseDown"}, [&] {
                started = cTVWProtocols_MouseDown(mouse->position().toPoint(), mouse->button());
            });
            // True keeps a press that started a drag from the tree; otherwise the tree selects as
            // usual.
            return started;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            setObjDropped(true);
    }
    return QWidget::eventFilter(watched, event);
}

// --- unload

// Unrolled, out of the helper windows, its place kept; the focus goes on to the next
// helper window.
void frmProtPal::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"FRMPROTPAL", u"+Form_Unload"}, [this] {
        if (m_rolledUp)
            setRolledUp(false);
        // A wait still running would fill the list later and show the closed window again.
        m_initWait->stop();
        setObjDropped(true);
        m_entry.unloaded(*this, onUnload, m_services.focusOnNext);
    });
    event->accept();
}

} // namespace kvdesign
