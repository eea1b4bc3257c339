// cHelperWindow.h - one registered helper window: its docking into the main window's
// left dock area, its pin, following the main window when it moves, and its layout
// string. colHelperWindows is the main window's registry of them, in load order.
#pragma once

#include "design/palettes/HelperForm.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

namespace kv {
struct WindowRoom;
}

namespace kvdesign {

class colHelperWindows;

class cHelperWindow {
public:
    cHelperWindow(HelperForm &form, QString id, HelperHost &host, colHelperWindows &registry);

    QString ID;
    bool booDocked = false;
    QPointer<QWidget> picParent; // the holder it is docked into; kept after unDock

    HelperForm &Form() const { return m_form; }
    HelperHost &host() const { return m_host; }
    bool booNoMove() const { return m_noMove; }
    void setNoMove(bool pinned);

    // The layout string (twips); setting one applies its place, docking and pin.
    QString SerialString() const;
    void setSerialString(const QString &layout);

    // Moves 25 pixels right and down past every other window it would cover.
    void UniquePosition();
    void Dock();
    void reDock();
    void unDock();
    void Activate() { m_form.showCaptionActive(true); }
    void Deactivate() { m_form.showCaptionActive(false); }
    // Shows the window; unless docked or pinned, moves it by (dx, dy) pixels, kept in
    // the room (on the screen, clear of the main window's menus and toolbars).
    void MoveDelta(int dx, int dy, const kv::WindowRoom &room);
    // A free window moves the shortest way into its room.
    void KeepInRoom();
    void Hide();

private:
    bool isPalette() const;

    HelperForm &m_form;
    HelperHost &m_host;
    colHelperWindows &m_registry;
    bool m_noMove = false;
    QRect m_savedGeometry; // before docking, pixels
    bool m_savedNoMove = false;
    QPointer<QWidget> m_formerParent;
    Qt::WindowFlags m_formerFlags;
};

class colHelperWindows {
public:
    explicit colHelperWindows(HelperHost &host) : m_host(host) {}

    // Registers a form under its name, followed by index for multi-instance forms; a
    // second registration under one ID raises the collection's duplicate-key error.
    cHelperWindow &newHelper(HelperForm &form, std::optional<int> index = std::nullopt);
    // Unknown windows are ignored.
    void removeHelper(const cHelperWindow &helper);

    QList<cHelperWindow *> items() const;
    QList<QWidget *> loadedForms() const;
    QStringList serialStrings() const;
    // The main window moved by (dx, dy) pixels.
    void moveAll(int dx, int dy, const kv::WindowRoom &room);
    // The main window's menus and toolbars took their places: free windows leave them.
    void keepAllInRoom();
    // A dock holder was resized: the windows docked in it follow.
    void holderResized(const QWidget *holder);

private:
    HelperHost &m_host;
    std::vector<std::unique_ptr<cHelperWindow>> m_items;
};

} // namespace kvdesign
