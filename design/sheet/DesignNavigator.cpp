// DesignNavigator.cpp - a design's tab and tree in the navigator: the design's root, the
// top sheet as "Top Level" under it, and the windows of its collections below in their
// order. Nothing happens while the navigator is not loaded.
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/modResource.h"

namespace kvdesign {

void cDesignSheet::Update_Navigator() {
    Navigator &nav = *m_context.navigator;
    if (!nav.loaded())
        return;
    if (!NavigatorTab)
        NavigatorTab = nav.NextTab(m_title);
    else
        nav.setTabCaption(NavigatorTab, m_title);
    if (!NavigatorTree)
        NavigatorTree = nav.NewTree();
    nav.setTreeTag(NavigatorTree, m_id);
    nav.ShowTree(NavigatorTree);
    if (NavigatorNode)
        nav.ClearTree(NavigatorTree);
    NavigatorNode = nav.AddNode(NavigatorTree, 0, m_title);
    nav.setTabTag(NavigatorTab, m_id);
    nav.EnsureVisible(NavigatorTree, NavigatorNode);
    if (const std::shared_ptr<cSheetWindow> top = TopSheet())
        addNavigatorNodes(NavigatorNode, *top);
    nav.BringTreeToFront(NavigatorTree);
}

void cDesignSheet::addNavigatorNodes(int parentNode, cSheetWindow &window) {
    Navigator &nav = *m_context.navigator;
    const QString text = window.ID() == QLatin1String("1") ? kv::GetResString(4036) : window.DisplayTitle();
    window.NavigatorNode = nav.AddNode(NavigatorTree, parentNode, text);
    nav.EnsureVisible(NavigatorTree, window.NavigatorNode);
    for (const std::shared_ptr<cSheetWindow> &child : window.CollectionWindows)
        addNavigatorNodes(window.NavigatorNode, *child);
}

void cDesignSheet::Activate() {
    Navigator &nav = *m_context.navigator;
    if (!nav.loaded())
        return;
    const bool resetting = nav.booResetting();
    nav.setBooResetting(true);
    nav.SelectTab(NavigatorTab);
    nav.setBooResetting(resetting);
}

void cDesignSheet::releaseNavigatorEntries() {
    Navigator &nav = *m_context.navigator;
    if (nav.loaded()) {
        nav.UnloadTree(NavigatorTree);
        nav.ReleaseTab(NavigatorTab);
    }
    NavigatorTree = NavigatorTab = NavigatorNode = 0;
}

} // namespace kvdesign
