// SystemClipboardText.h - whether the system clipboard holds text, for the Edit menu.
#pragma once

#include <QObject>
#include <optional>

namespace kvdesign {

// Whether the system clipboard holds text, asked of the clipboard's owner once after each
// change of the clipboard. The menus ask at every refresh, and on X every question goes
// to the owner again and waits Qt's bound for an owner that does not answer.
class SystemClipboardText : public QObject {
public:
    SystemClipboardText();
    bool holdsText();

private:
    std::optional<bool> m_holdsText; // unknown until asked after the last change
};

} // namespace kvdesign
