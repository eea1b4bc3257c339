// Bar.cpp - the bands of the bar, its collection of tools, its events and keys, and
// the layout files of single bands.
#include "platform/bars/Bar.h"

#include "platform/bars/BandFile.h"
#include "platform/bars/CustomizeDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace bars {

namespace {
// The accelerator of a caption: the character after its single "&", upper case.
QChar accelerator(const QString &caption) {
    // A doubled "&" is a literal one and is skipped as a pair: in "Save && &Exit" the pair is
    // passed over and the result is E. A lone "&" at the end has no character after it and gives
    // none.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}
} // namespace

// The host owns the bar as its child and the menu area through setMenuWidget(). The area's column
// layout stacks the menu bars when there are several, and the host's font is what bands get until
// setFont().
Bar::Bar(QMainWindow &host) : QObject(&host), m_host(host), m_menuArea(new QWidget), m_font(host.font()) {
    m_menuArea->setObjectName(QStringLiteral("barMenu"));
    auto *layout = new QVBoxLayout(m_menuArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    host.setMenuWidget(m_menuArea);
}

Bar::~Bar() {
    // Copies first: their tools tell the bar-level tools they go.
    while (!m_bands.empty())
        m_bands.pop_back();
}

Band *Bar::addBand(const QString &name, BandType type) {
    const QString key = nameKey(name);
    // Names are compared through nameKey(), so "file" is refused once "File" exists. Callers must
    // expect nullptr.
    if (name.isEmpty() || m_bandsByName.contains(key))
        return nullptr;
    // Band's constructor is private with Bar as its friend, which std::make_unique could not use.
    // The band lives on the heap, so pointers to it hold while the vector grows.
    m_bands.push_back(std::unique_ptr<Band>(new Band(*this, name, type)));
    Band *band = m_bands.back().get();
    m_bandsByName.insert(key, band);
    // Only a menu bar needs placing here; a toolbar or menu was attached to the host in Band's
    // constructor.
    if (band->menuBar())
        m_menuArea->layout()->addWidget(band->menuBar());
    return band;
}

Band *Bar::band(const QString &name) const {
    return m_bandsByName.value(nameKey(name));
}

bool Bar::removeBand(const QString &name) {
    Band *gone = band(name);
    if (!gone)
        return false;
    // Tools that open the band hold a pointer to it, so they are removed from the other bands
    // before it is destroyed. Their names are gathered first, because removeTool() erases from the
    // very list being walked.
    for (const auto &other : m_bands) {
        std::vector<QString> openers;
        for (const auto &tool : other->tools())
            if (tool->subBand() == gone)
                openers.push_back(tool->name());
        for (const QString &opener : openers)
            other->removeTool(opener);
    }
    // The maps are updated before the erase: name may be a reference to the band's own name, which
    // dies with it.
    m_bandsByName.remove(nameKey(name));
    m_originals.remove(nameKey(name));
    for (auto it = m_bands.begin(); it != m_bands.end(); ++it)
        if (it->get() == gone) {
            m_bands.erase(it);
            break;
        }
    return true;
}

bool Bar::renameBand(const QString &name, const QString &newName) {
    Band *renamed = band(name);
    if (!renamed || newName.isEmpty())
        return false;
    // Finding the band itself is allowed, so a change of case alone, such as "tools" to "Tools",
    // goes through.
    if (Band *existing = band(newName); existing && existing != renamed)
        return false;
    // The old key goes before m_name changes, since name may refer to that very string.
    m_bandsByName.remove(nameKey(name));
    renamed->m_name = newName;
    renamed->widget()->setObjectName(newName);
    m_bandsByName.insert(nameKey(newName), renamed);
    return true;
}

BarTool *Bar::addBarTool(const QString &name) {
    if (BarTool *existing = tool(name))
        return existing;
    m_barTools.push_back(std::unique_ptr<BarTool>(new BarTool(name)));
    BarTool *barTool = m_barTools.back().get();
    m_barToolsByName.insert(nameKey(name), barTool);
    // Picks up copies that bands already hold under this name. Later ones are linked by
    // Band::adopt(), so tool and copies may be made in either order.
    barTool->m_copies = copies(name);
    return barTool;
}

BarTool *Bar::tool(const QString &name) const {
    return m_barToolsByName.value(nameKey(name));
}

QStringList Bar::barToolNames() const {
    QStringList names;
    for (const auto &barTool : m_barTools)
        names.append(barTool->name());
    return names;
}

// Walks the bands and not their name indexes, because an index knows only the first copy of a name
// in its band.
std::vector<Tool *> Bar::copies(const QString &name) const {
    const QString key = nameKey(name);
    std::vector<Tool *> found;
    for (const auto &band : m_bands)
        for (const auto &tool : band->tools())
            if (nameKey(tool->name()) == key)
                found.push_back(tool.get());
    return found;
}

// A copy about to be destroyed has to leave m_copies, or the bar-level tool would keep a dangling
// pointer. For a name outside the collection there is nothing to do.
void Bar::forgetCopy(Tool &copy) {
    if (BarTool *barTool = tool(copy.name()))
        std::erase(barTool->m_copies, &copy);
}

void Bar::setFont(const QFont &font) {
    // Stored as well as applied, since bands made later take their font from here.
    m_font = font;
    m_menuArea->setFont(font);
    for (const auto &band : m_bands)
        if (QWidget *w = band->widget())
            w->setFont(font);
}

void Bar::RecalcLayout() {
    // The main window's layout gives the menu area and docked toolbars their size: sizing
    // them to their own hints first would lay each out at a narrow width and back again.
    m_menuArea->layout()->activate();
    // A floating toolbar is a window of its own that the host's layout does not size, so it is
    // fitted to its contents here.
    for (const auto &band : m_bands)
        if (QToolBar *toolBar = band->toolBar(); toolBar && toolBar->isFloating())
            toolBar->adjustSize();
    if (QLayout *layout = m_host.layout())
        layout->activate();
}

// ---- events

void Bar::toolTriggered(Tool &tool) {
    emit Click(tool.name());
}

void Bar::toolHovered(Tool &tool) {
    // Compared by name, so moving within one tool, or to another copy of it, signals nothing.
    // Moving from Open to Save gives MenuItemExit for Open, then MenuItemEnter for Save.
    if (m_hovered == tool.name())
        return;
    if (!m_hovered.isEmpty())
        emit MenuItemExit(m_hovered);
    // Name and description are set before the signal, so a receiver that asks the bar finds the
    // new tool's.
    m_hovered = tool.name();
    m_hoveredDescription = tool.description();
    emit MenuItemEnter(m_hovered);
}

void Bar::menuShown(Band &band) {
    // Counts nested menus: opening File takes 0 to 1 and signals GotFocus, and a sub-menu opened
    // from it takes 1 to 2 and signals BandOpen alone. LostFocus comes when menuHidden() is back
    // at 0.
    if (m_openMenus++ == 0)
        emit GotFocus();
    emit BandOpen(band.name());
}

void Bar::menuHidden(Band &) {
    if (!m_hovered.isEmpty()) {
        // A copy, because the members are cleared before the signal so that receivers already see
        // no hovered tool.
        const QString left = m_hovered;
        m_hovered.clear();
        m_hoveredDescription.clear();
        emit MenuItemExit(left);
    }
    // The test for above 0 keeps a hide without a counted show from taking the number below zero.
    if (m_openMenus > 0 && --m_openMenus == 0)
        emit LostFocus();
}

bool Bar::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ContextMenu) {
        for (const auto &band : m_bands) {
            if (band->widget() != watched || band->isMenu())
                continue;
            // The owner's hook runs first, and returning true from it replaces the built-in menu.
            // The event is consumed either way.
            if (!PreCustomizeMenu || !PreCustomizeMenu())
                showCustomizeMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Bar::showCustomizeMenu(const QPoint &globalPos) {
    QMenu menu(&m_host);
    menu.setObjectName(QStringLiteral("barCustomizeMenu"));
    for (const auto &band : m_bands) {
        if (band->type() != BandType::Toolbar)
            continue;
        QAction *toggle = menu.addAction(band->caption().isEmpty() ? band->name() : band->caption());
        toggle->setCheckable(true);
        toggle->setChecked(band->visible());
        Band *raw = band.get();
        // Connected after setChecked(), so that showing the current state does not itself call
        // setVisible().
        connect(toggle, &QAction::toggled, this, [raw](bool on) { raw->setVisible(on); });
    }
    menu.addSeparator();
    QAction *customize = menu.addAction(m_words.isEmpty() ? QStringLiteral("Customize...")
                                                          : m_words.value(0) + QStringLiteral("..."));
    // Queued, so the modal dialog starts from the event loop and not inside a signal of this menu,
    // which is a local of this method.
    connect(customize, &QAction::triggered, this, &Bar::Customize, Qt::QueuedConnection);
    menu.exec(globalPos);
}

// ---- keys

bool Bar::keyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Escape closes the active pop-up only, so nested menus close one level per key press. With
    // none open the key is left to the caller.
    if (key == Qt::Key_Escape && !(modifiers & (Qt::AltModifier | Qt::ControlModifier))) {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return true;
        }
        return false;
    }
    // Accelerators need Alt without Ctrl; Shift makes no difference.
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier))
        return false;
    const QChar wanted = QChar(key).toUpper();
    // A null character would equal what accelerator() returns for a caption without one, so it
    // must not reach the comparison.
    if (wanted.isNull() || !wanted.isLetterOrNumber())
        return false;
    for (const auto &band : m_bands) {
        if (band->type() != BandType::MenuBar || !band->visible())
            continue;
        for (const auto &tool : band->tools()) {
            // The first match in band and tool order wins. Hidden or disabled tools are passed
            // over, so a later tool with the same letter can answer for them.
            if (tool->visible() && tool->enabled() && accelerator(tool->caption()) == wanted) {
                band->menuBar()->setActiveAction(tool->action());
                return true;
            }
        }
    }
    return false;
}

bool Bar::keyUp(int, Qt::KeyboardModifiers) {
    // The accelerators act on key down; nothing waits for the release.
    return false;
}

// ---- customising

void Bar::setCustomizeWords(const QString &words) {
    // The first word becomes the menu entry that opens the dialog, with dots added by
    // showCustomizeMenu(): "Adjust;..." shows as "Adjust...".
    m_words = words.split(u';');
}

void Bar::keepOriginal(const Band &band) {
    const QString key = nameKey(band.name());
    // The first snapshot stands: a later call must not replace it with a layout already changed.
    // So this has to run before a band's tools are altered. Bands made by the user have no
    // original.
    if (band.userMade() || m_originals.contains(key))
        return;
    std::vector<std::pair<QString, Band *>> tools;
    for (const auto &tool : band.tools())
        tools.emplace_back(tool->name(), tool->subBand());
    m_originals.insert(key, std::move(tools));
}

QStringList Bar::originalTools(const QString &bandName) const {
    QStringList names;
    // A band without a snapshot yields an empty list.
    for (const auto &[name, opens] : m_originals.value(nameKey(bandName)))
        names.append(name);
    return names;
}

void Bar::resetBand(Band &band) {
    const auto it = m_originals.constFind(nameKey(band.name()));
    // Without a snapshot the band stays as it is and is not emptied.
    if (it == m_originals.constEnd())
        return;
    band.clearTools();
    for (const auto &[name, opens] : *it)
        band.addTool(name, opens);
}

void Bar::keepOriginalLayout() {
    // May be called again: it then adds only bands that have no snapshot yet.
    for (const auto &band : m_bands)
        keepOriginal(*band);
}

void Bar::Customize() {
    CustomizeDialog dialog(*this, &m_host);
    dialog.exec();
}

// ---- band files

bool Bar::saveBand(const QString &bandName, const QString &path, QString *error) const {
    const Band *saved = band(bandName);
    if (!saved) {
        if (error)
            *error = QStringLiteral("no band named %1").arg(bandName);
        return false;
    }
    // Filled by position, so the order must follow the members of BandLayout.
    BandLayout layout{saved->name(),    saved->caption(),  saved->type(),     saved->flags(),
                      saved->visible(), saved->dockArea(), saved->toolNames()};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an earlier file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeBandLayout(layout)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

Band *Bar::loadBand(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    BandLayout layout;
    // Reads at most one byte over the limit, which is enough for an oversized file to be refused
    // without loading it whole. The bar is not touched until the entire file has been accepted.
    if (!readBandLayout(file.read(kMaxBandFileBytes + 1), layout, error))
        return nullptr;
    Band *loaded = band(layout.name);
    if (loaded) {
        // Keeps the program's own tools before they are cleared, so resetBand() can bring them
        // back. An existing band also keeps its type, whatever the file says.
        keepOriginal(*loaded);
        loaded->clearTools();
    } else {
        // Not null here: the reader accepts no empty name, and the lookup above has just found
        // none like it.
        loaded = addBand(layout.name, layout.type);
        loaded->setUserMade(true);
    }
    loaded->setCaption(layout.caption);
    loaded->setFlags(layout.flags);
    loaded->setDockArea(layout.dock);
    for (const QString &name : layout.tools)
        if (tool(name))
            loaded->addTool(name);
    loaded->setVisible(layout.visible);
    return loaded;
}

} // namespace bars
