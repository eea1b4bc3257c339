// Band.cpp - a band's widget and its tools.
#include "platform/bars/Band.h"

#include "platform/bars/Bar.h"

#include <QCursor>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace bars {

namespace {
Qt::ToolBarArea qtArea(DockArea area) {
    switch (area) {
    case DockArea::Left:
        return Qt::LeftToolBarArea;
    case DockArea::Right:
        return Qt::RightToolBarArea;
    case DockArea::Bottom:
        return Qt::BottomToolBarArea;
    case DockArea::Top:
        break;
    }
    // Top lands here, as would a value outside the enum, so the function returns an area on every
    // path.
    return Qt::TopToolBarArea;
}
} // namespace

Band::Band(Bar &bar, const QString &name, BandType type) : m_bar(bar), m_name(name), m_type(type) {
    QMainWindow &host = bar.host();
    switch (type) {
    case BandType::MenuBar:
        // Made without a parent: Bar::addBand() puts it in the menu area's layout, which then
        // gives it one. The event filter on menu bars and toolbars is how Bar::eventFilter() gets
        // their context menu events.
        m_menuBar = new QMenuBar;
        m_menuBar->setNativeMenuBar(false);
        m_menuBar->installEventFilter(&bar);
        break;
    case BandType::Toolbar:
        m_toolBar = new QToolBar;
        m_toolBar->installEventFilter(&bar);
        host.addToolBar(qtArea(m_dock), m_toolBar);
        break;
    case BandType::SubMenu:
    case BandType::Popup:
        m_menu = new QMenu(&host);
        m_menu->setToolTipsVisible(false);
        // The bar is the context object, so the connection ends with it. Both signals feed the
        // bar's count of open menus, so one must not be connected without the other.
        QObject::connect(m_menu, &QMenu::aboutToShow, &bar, [this] { m_bar.menuShown(*this); });
        QObject::connect(m_menu, &QMenu::aboutToHide, &bar, [this] { m_bar.menuHidden(*this); });
        break;
    }
    widget()->setObjectName(name);
    widget()->setFont(bar.font());
}

Band::~Band() {
    // The tools go while the widget still exists, since their actions are on it. The widget
    // pointers are QPointers: if Qt has already destroyed the widget, widget() is null and the
    // delete does nothing.
    clearTools();
    delete widget();
}

QWidget *Band::widget() const {
    if (m_menuBar)
        return m_menuBar;
    if (m_toolBar)
        return m_toolBar;
    return m_menu;
}

void Band::setCaption(const QString &caption) {
    m_caption = caption;
    if (m_toolBar)
        m_toolBar->setWindowTitle(caption);
    else if (m_menu)
        m_menu->setTitle(caption);
}

bool Band::visible() const {
    // For a sub-menu or pop-up this is a stored flag, not whether the menu is open at the moment.
    if (isMenu())
        return m_menuVisible;
    const QWidget *w = widget();
    // isHidden() and not isVisible(): a toolbar inside a host window that is itself hidden does
    // not count as closed by the user.
    return w && !w->isHidden();
}

void Band::setVisible(bool visible) {
    if (isMenu()) {
        m_menuVisible = visible;
        return;
    }
    if (QWidget *w = widget())
        w->setVisible(visible);
}

void Band::setDockArea(DockArea area) {
    m_dock = area;
    if (m_toolBar) {
        // Read before the toolbar is added again and put back afterwards, so moving a hidden
        // toolbar does not bring it up.
        const bool shown = !m_toolBar->isHidden();
        m_bar.host().addToolBar(qtArea(area), m_toolBar);
        m_toolBar->setVisible(shown);
    }
}

Tool *Band::adopt(std::unique_ptr<Tool> tool) {
    Tool *raw = tool.get();
    m_tools.push_back(std::move(tool));
    // The first copy of a name keeps the index entry; later copies are reached through tools().
    if (!m_byName.contains(nameKey(raw->name())))
        m_byName.insert(nameKey(raw->name()), raw);
    // The action must be on the widget before widgetForAction() below can find its button.
    if (QWidget *w = widget())
        w->addAction(raw->action());
    if (m_toolBar && raw->subBand()) {
        // A toolbar button that opens a band drops its menu at once.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(raw->action())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    // Links the copy to its bar-level tool. Bar::addBarTool() does the same from the other side
    // for copies that were here first.
    if (BarTool *barTool = m_bar.tool(raw->name()))
        barTool->m_copies.push_back(raw);
    return raw;
}

Tool *Band::addTool(const QString &name, Band *opens) {
    const BarTool *barTool = m_bar.tool(name);
    // A copy of the state, so the new tool starts from the bar-level values; a name outside the
    // collection starts from the defaults.
    ToolState state = barTool ? barTool->state() : ToolState{};
    return adopt(std::unique_ptr<Tool>(new Tool(*this, name, state, opens, false)));
}

Tool *Band::addCombo(const QString &name) {
    const BarTool *barTool = m_bar.tool(name);
    ToolState state = barTool ? barTool->state() : ToolState{};
    return adopt(std::unique_ptr<Tool>(new Tool(*this, name, state, nullptr, true)));
}

void Band::addSeparator() {
    // The separator belongs to the widget and gets no Tool, so toolNames() does not list it. A
    // menu bar takes none.
    if (m_menu)
        m_menu->addSeparator();
    else if (m_toolBar)
        m_toolBar->addSeparator();
}

bool Band::removeTool(const QString &name) {
    const QString key = nameKey(name);
    // Removes the first copy only. With Save, Open, save in the band, removing "SAVE" drops the
    // first entry and points the index at the third, so tool("save") still finds one.
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
        if (nameKey((*it)->name()) == key) {
            // Taken out of the index before the erase destroys the tool, so the index does not
            // point at a dead one.
            m_byName.remove(key);
            m_tools.erase(it);
            for (const auto &other : m_tools)
                if (nameKey(other->name()) == key) {
                    m_byName.insert(key, other.get());
                    break;
                }
            return true;
        }
    }
    return false;
}

void Band::clearTools() {
    // Emptied first, so that tool() finds nothing while the tools are being destroyed.
    m_byName.clear();
    while (!m_tools.empty())
        m_tools.pop_back();
}

Tool *Band::tool(const QString &name) const {
    return m_byName.value(nameKey(name));
}

QStringList Band::toolNames() const {
    QStringList names;
    for (const auto &tool : m_tools)
        names.append(tool->name());
    return names;
}

void Band::popup(QPoint globalPos) {
    if (!m_menu)
        return;
    // One negative coordinate is enough: (200, -1) opens at the pointer just as the default (-1,
    // -1) does.
    if (globalPos.x() < 0 || globalPos.y() < 0)
        globalPos = QCursor::pos();
    m_menu->popup(globalPos);
}

} // namespace bars
