// DeviceFinder.cpp - the keys, the search text and the search of the outline's type-ahead.
#include "import/DeviceFinder.h"

#include "import/WizardView.h"
#include "platform/controls/Outline.h"
#include "platform/controls/Timer.h"

#include <algorithm>

namespace kvimport {

DeviceFinder::DeviceFinder(controls::Outline &outline, const WizardView &view,
                           std::unique_ptr<controls::Timer> timer)
    : m_outline(outline), m_view(view), m_timer(std::move(timer)) {
    m_timer->onTimeout = [this] { Timer1_Timer(); };
}

DeviceFinder::~DeviceFinder() {
    m_timer->onTimeout = nullptr;
}

bool DeviceFinder::Form_KeyPress(int KeyAscii) {
    if (!m_view.ImportOutlineVisible)
        return false;
    m_outline.setFocus();
    if (KeyAscii == kKeyBackspace) {
        setFinder(m_finder.chopped(std::min<qsizetype>(1, m_finder.size())));
    } else if (KeyAscii == kKeyEscape) {
        setFinder(QString());
    } else if (KeyAscii == kKeyEnter) {
        const int selected = m_outline.listIndex();
        if (selected >= 0 && m_outline.hasSubItems(selected)) {
            m_outline.setExpanded(selected, true);
            m_outline.setListIndex(selected + 1);
            setFinder(QString());
        }
    } else if (KeyAscii >= 31 && KeyAscii <= 127) {
        setFinder(m_finder + QChar(KeyAscii));
    }
    return true;
}

void DeviceFinder::Timer1_Timer() {
    m_timer->stop();
    setFinder(QString());
}

void DeviceFinder::setFinder(const QString &text) {
    if (text == m_finder)
        return; // as a text box, an unchanged text is no change
    m_finder = text;
    finder_Change();
}

void DeviceFinder::finder_Change() {
    if (m_finder.isEmpty())
        return;
    if (m_outline.listCount() > 0) {
        const int start = std::max(m_outline.listIndex(), 0);
        listfind(m_finder, start, std::max(m_outline.indent(start), 0), true);
    }
    m_timer->stop();
    m_timer->start(kClearAfterMs);
}

void DeviceFinder::listfind(const QString &text, int start, int level, bool forward) {
    const QString wanted = text.toUpper();
    const int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < m_outline.listCount(); i += step) {
        const int indent = m_outline.indent(i);
        if (indent > level)
            continue; // a device under a manufacturer, or deeper
        if (indent < level)
            return; // the end of the selected item's group
        // Character code by character code, as the items are sorted.
        const int order = QString::compare(m_outline.list(i).left(text.size()).toUpper(), wanted);
        if (order == 0) {
            m_outline.setListIndex(i);
            m_outline.scrollTo(m_outline.currentIndex());
            return;
        }
        if (forward && order > 0) {
            // Every item from here on sorts after the text: a match can only lie before.
            const int selected = m_outline.listIndex();
            if (selected >= 0)
                listfind(text, selected, m_outline.indent(selected), false);
            return;
        }
        if (!forward && order < 0)
            return;
    }
}

} // namespace kvimport
