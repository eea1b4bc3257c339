// Bar.h - the menus and toolbars of one main window as bands and tools addressed by
// name, without regard to case: the bands, the bar's own collection of tools that may
// stand on toolbars (addressed at bar level: every copy at once), the bar's font, its
// events, keys forwarded from other windows, the customise dialog and the layout of one
// band in a file.
#pragma once

#include "platform/bars/Band.h"

#include <QFont>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <functional>

class QWidget;

class QMainWindow;
class QShortcut;

namespace bars {

class Bar : public QObject {
    Q_OBJECT
public:
    explicit Bar(QMainWindow &host);
    ~Bar() override;

    QMainWindow &host() const { return m_host; }

    // A new band; nullptr when a band of that name exists.
    Band *addBand(const QString &name, BandType type);
    Band *band(const QString &name) const;
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }
    // Removes the band and every tool that opens it.
    bool removeBand(const QString &name);
    bool renameBand(const QString &name, const QString &newName);

    // The collection of bar-level tools, in the order they were added.
    BarTool *addBarTool(const QString &name);
    BarTool *tool(const QString &name) const; // nullptr when not in the collection
    QStringList barToolNames() const;
    // Every copy of a tool of that name, in band order.
    std::vector<Tool *> copies(const QString &name) const;

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // Lays the menu area and toolbars out again after bands were shown or hidden.
    void RecalcLayout();

    // The words of the customise dialog, ";"-separated (see CustomizeDialog.h).
    void setCustomizeWords(const QString &words);
    const QStringList &customizeWords() const { return m_words; }
    // The customise dialog, modal.
    void Customize();
    // The tools a band had before the user first changed it (kept when the dialog
    // opens or a file replaces them), and going back to them.
    void keepOriginalLayout();
    QStringList originalTools(const QString &band) const;
    void resetBand(Band &band);

    // Keys pressed and released in other windows, so that the menus' accelerators work
    // there too: Alt with a letter opens that menu of the visible menu bar, Escape closes
    // an open menu. True when the key was used.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    bool keyUp(int key, Qt::KeyboardModifiers modifiers);

    // A key of the host window that runs a tool as its click would: the first copy that
    // is visible and enabled where the user could click it (a shown menu bar or toolbar,
    // or a menu opened from one), else nothing. Menus show the key beside the caption. An
    // empty sequence takes the key away. With a scope the key acts only while the focus is
    // inside it: keys that lists and text boxes use themselves stay theirs elsewhere.
    void setShortcut(const QString &tool, const QKeySequence &keys, QWidget *scope = nullptr);
    QKeySequence shortcut(const QString &tool) const;
    // The copy the tool's key would run now; nullptr when none may run.
    Tool *shortcutTarget(const QString &tool) const;

    // One band's layout (caption, flags, place, tools) in a file of our own; False with
    // error set on failure. Loading replaces the tools of a band of the same name or
    // makes a new toolbar; only tools of the bar's collection are taken.
    bool saveBand(const QString &bandName, const QString &path, QString *error = nullptr) const;
    Band *loadBand(const QString &path, QString *error = nullptr);

    // The description of the copy under the pointer in an open menu (a tool has one per
    // band); empty when none is.
    const QString &hoveredDescription() const { return m_hoveredDescription; }

    // Asked before the bar's own customise menu opens (a right click on a menu bar or
    // toolbar); True cancels it.
    std::function<bool()> PreCustomizeMenu;

signals:
    void Click(const QString &tool);
    void BandOpen(const QString &band);
    void MenuItemEnter(const QString &tool);
    void MenuItemExit(const QString &tool);
    void GotFocus();
    void LostFocus();
    void ComboSelChange(const QString &tool);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Band;
    friend class Tool;
    void toolTriggered(Tool &tool);
    void toolHovered(Tool &tool);
    void menuShown(Band &band);
    void menuHidden(Band &band);
    void forgetCopy(Tool &tool);
    void showCustomizeMenu(const QPoint &globalPos);
    void keepOriginal(const Band &band);
    bool reachable(const Band &band, int depth = 0) const;

    QMainWindow &m_host;
    QWidget *m_menuArea;
    std::vector<std::unique_ptr<Band>> m_bands;
    QHash<QString, Band *> m_bandsByName; // by case-folded name
    std::vector<std::unique_ptr<BarTool>> m_barTools;
    QHash<QString, BarTool *> m_barToolsByName;
    QHash<QString, std::vector<std::pair<QString, Band *>>> m_originals; // tool and the band it opens
    QHash<QString, QShortcut *> m_shortcuts;                             // by case-folded tool name
    QFont m_font;
    QStringList m_words;
    QString m_hovered; // the tool under the pointer in an open menu
    QString m_hoveredDescription;
    int m_openMenus = 0;
};

// Names compare without regard to case: the key of a name in the bar's tables.
inline QString nameKey(const QString &name) {
    return name.toCaseFolded();
}

} // namespace bars
