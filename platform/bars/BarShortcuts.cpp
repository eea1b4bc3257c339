// BarShortcuts.cpp - keys of the host window that run tools, only where the user could
// click the tool: a hidden, disabled or unreachable command ignores its key.
#include "platform/bars/Bar.h"

#include <QMainWindow>
#include <QShortcut>

namespace bars {

namespace {
// Sub-menus open one another only a few levels deep; a loop of bands ends here.
constexpr int kMaxMenuDepth = 8;
} // namespace

void Bar::setShortcut(const QString &toolName, const QKeySequence &keys, QWidget *scope) {
    const QString key = nameKey(toolName);
    delete m_shortcuts.take(key);
    if (!keys.isEmpty()) {
        auto *shortcut = new QShortcut(keys, scope ? scope : &m_host);
        shortcut->setObjectName(toolName + QStringLiteral("Shortcut"));
        shortcut->setContext(scope ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, toolName] {
            if (Tool *target = shortcutTarget(toolName))
                toolTriggered(*target);
        });
        m_shortcuts.insert(key, shortcut);
    }
    // The menus show the key beside the caption.
    for (Tool *copy : copies(toolName))
        copy->applyAll();
}

QKeySequence Bar::shortcut(const QString &toolName) const {
    const QShortcut *shortcut = m_shortcuts.value(nameKey(toolName));
    return shortcut ? shortcut->key() : QKeySequence();
}

Tool *Bar::shortcutTarget(const QString &toolName) const {
    for (Tool *copy : copies(toolName))
        if (copy->visible() && copy->enabled() && !copy->subBand() && reachable(copy->band()))
            return copy;
    return nullptr;
}

// A shown menu bar or toolbar, or a menu that a visible, enabled tool of such a band
// opens (also through further menus). Pop-up menus open only where the program shows them.
bool Bar::reachable(const Band &band, int depth) const {
    switch (band.type()) {
    case BandType::MenuBar:
    case BandType::Toolbar:
        return band.visible();
    case BandType::Popup:
        return false;
    case BandType::SubMenu:
        break;
    }
    if (depth >= kMaxMenuDepth)
        return false;
    for (const auto &opener : m_bands)
        for (const auto &tool : opener->tools())
            if (tool->subBand() == &band && tool->visible() && tool->enabled() && reachable(*opener, depth + 1))
                return true;
    return false;
}

} // namespace bars
