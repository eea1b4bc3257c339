// frmNavigator.h - the sheet navigator: a tab and a tree for each open design, the design
// at the root, its top sheet as "Top Level" and each collection's window under the window
// that holds it. The designs fill their own tabs and trees (cDesignSheet::Update_Navigator);
// the navigator hands out the controls and brings a window forward when its node is
// clicked. Tabs, trees and nodes are handed out as numbers; 0 is none.
#pragma once

#include "design/palettes/HelperWidget.h"
#include "design/sheet/ToolWindows.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvdesign {

class SheetContext;
class cDesignSheet;

struct NavigatorServices {
    std::function<void()> showMainWindow;       // after a click on a tree
    std::function<void()> focusMainWindow;      // a tree that gets the focus passes it on
    std::function<void(QWidget *)> focusOnNext; // F6
};

class frmNavigator : public HelperWidget, public Navigator {
public:
    static constexpr int treeCount = 100;

    frmNavigator(SheetContext &sheets, NavigatorServices services = {}, QWidget *parent = nullptr);
    ~frmNavigator() override;

    // The load's last step: every open design gets its tab and tree, in the order of the
    // open designs.
    void Form_Load();
    // What the unload gives back: the designs keep no navigator elements.
    void Form_Unload();

    // --- Navigator
    bool loaded() const override { return true; }
    bool booResetting() const override { return m_resetting; }
    void setBooResetting(bool value) override { m_resetting = value; }
    int NextTab(const QString &title) override;
    void ReleaseTab(int tab) override;
    void setTabCaption(int tab, const QString &caption) override;
    void setTabTag(int tab, const QString &tag) override;
    void SelectTab(int tab) override;
    int NewTree() override;
    void UnloadTree(int tree) override;
    void setTreeTag(int tree, const QString &tag) override;
    void ShowTree(int tree) override;
    void BringTreeToFront(int tree) override;
    void ClearTree(int tree) override;
    int AddNode(int tree, int parent, const QString &text) override;
    void EnsureVisible(int tree, int node) override;
    void SelectNode(int tree, int node) override;

    int intTabCount() const { return m_tabCount; }
    QTabBar *TabStrip1() const { return m_tabStrip; }
    // TreeView1(index); nullptr while that element is not loaded.
    QTreeWidget *TreeView1(int index) const;
    // The tree in front.
    QTreeWidget *frontTree() const;

    void TabStrip1_Click();
    void TreeView1_NodeClick(int index, QTreeWidgetItem *node);

    // The rest of its load: its entry in the main window's helper windows (ObjHelper).
    void registerHelper(colHelperWindows &helpers) { m_entry.add(helpers, *this); }

    // --- HelperForm
    void setRolledUp(bool rolledUp) override;
    void Form_Resize() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tabIndex(int tab) const; // -1 when the tab is gone
    QTreeWidgetItem *node(int handle) const;
    std::shared_ptr<cDesignSheet> designOfTag(const QString &tag) const;
    void placeTree(QTreeWidget *tree);

    SheetContext &m_sheets;
    NavigatorServices m_services;
    bool m_resetting = false;
    int m_tabCount = 0;
    int m_nextTab = 0;
    int m_nextNode = 0;
    int m_unrolledHeight = 0;
    QHash<int, QString> m_tabTags;
    QHash<int, QTreeWidgetItem *> m_nodes;
    std::array<QTreeWidget *, treeCount + 1> m_trees{}; // 0: the hidden template
    QTreeWidget *m_front = nullptr;

    QTabBar *m_tabStrip;
};

} // namespace kvdesign
