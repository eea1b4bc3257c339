// Band.h - one menu bar, sub-menu, pop-up menu or toolbar of the bar, with its tools in
// order. A menu bar is a QMenuBar in the host window's menu area, a toolbar a QToolBar
// of the host, a sub-menu or pop-up a QMenu that any number of tools may open.
#pragma once

#include "platform/bars/Tool.h"

#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <memory>
#include <vector>

namespace bars {

enum class BandType { MenuBar, SubMenu, Popup, Toolbar };
enum class DockArea { Top, Left, Right, Bottom };

class Band {
public:
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Bar &bar() const { return m_bar; }
    const QString &name() const { return m_name; }
    BandType type() const { return m_type; }
    bool isMenu() const { return m_type == BandType::SubMenu || m_type == BandType::Popup; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // A menu bar or toolbar that the user closed reads as hidden.
    bool visible() const;
    void setVisible(bool visible);
    // A word of flags the owner keeps with the band (stored with a saved layout).
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    // Made by the user in the customise dialog or read from a band file, not built by
    // the program: only such a band may be renamed or deleted there.
    bool userMade() const { return m_userMade; }
    void setUserMade(bool userMade) { m_userMade = userMade; }
    DockArea dockArea() const { return m_dock; }
    void setDockArea(DockArea area);

    // Appends a copy of the tool; a tool of the bar's collection starts with its bar-level
    // state. opens: the band it opens as a sub-menu.
    Tool *addTool(const QString &name, Band *opens = nullptr);
    Tool *addCombo(const QString &name);
    void addSeparator();
    bool removeTool(const QString &name);
    void clearTools();
    // The copy of that name (compared without regard to case); nullptr when none.
    Tool *tool(const QString &name) const;
    const std::vector<std::unique_ptr<Tool>> &tools() const { return m_tools; }
    QStringList toolNames() const;

    QWidget *widget() const;
    QMenu *menu() const { return m_menu; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Shows a menu band as a pop-up at a point of the screen; a coordinate below 0
    // stands for the pointer.
    void popup(QPoint globalPos = QPoint(-1, -1));

private:
    friend class Bar;
    Band(Bar &bar, const QString &name, BandType type);
    Tool *adopt(std::unique_ptr<Tool> tool);

    Bar &m_bar;
    QString m_name;
    BandType m_type;
    QString m_caption;
    bool m_menuVisible = true;
    int m_flags = 0;
    bool m_userMade = false;
    DockArea m_dock = DockArea::Top;
    QPointer<QMenu> m_menu;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QToolBar> m_toolBar;
    std::vector<std::unique_ptr<Tool>> m_tools;
    QHash<QString, Tool *> m_byName; // the first copy of each case-folded name
};

} // namespace bars
