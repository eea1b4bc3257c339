// DeviceFinder.h - type-ahead in the device outline of the wizard's last screen: the keys
// typed on the window gather a search text, and the outline's selection moves to the
// nearest item of the selected item's level that begins with it. The text is forgotten
// two seconds after the last key, by a timer that tests fire themselves.
#pragma once

#include <QString>
#include <memory>

namespace controls {
class Outline;
class Timer;
} // namespace controls

namespace kvimport {

struct WizardView;

// The character codes of the keys the search reads.
enum FinderKey : int { kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27 };

class DeviceFinder {
public:
    static constexpr int kClearAfterMs = 2000;

    DeviceFinder(controls::Outline &outline, const WizardView &view, std::unique_ptr<controls::Timer> timer);
    ~DeviceFinder();
    DeviceFinder(const DeviceFinder &) = delete;
    DeviceFinder &operator=(const DeviceFinder &) = delete;

    // A key typed on the window, by its character code. While the outline is shown it
    // takes the focus and the key edits the search text: Backspace, Escape, Enter (opens
    // the selected manufacturer and selects its first device) and the printable
    // characters 31 to 127; true then. While it is hidden nothing happens: false.
    bool Form_KeyPress(int KeyAscii);

    // The search text, never shown.
    const QString &Finder() const { return m_finder; }
    controls::Timer &Timer1() { return *m_timer; }
    // Forgets the search text.
    void Timer1_Timer();

    // Selects the first item from start on (forward) or back (backward) at this level
    // whose text begins with text, without regard to case; the items of one level are
    // sorted within their parent, so the search stops where a match can no longer come.
    void listfind(const QString &text, int start, int level, bool forward);

private:
    void setFinder(const QString &text);
    void finder_Change();

    controls::Outline &m_outline;
    const WizardView &m_view;
    std::unique_ptr<controls::Timer> m_timer;
    QString m_finder;
};

} // namespace kvimport
