// HelpContexts.cpp - opening a window's help topic, by its button or by F1.
#include "foundation/HelpContexts.h"

#include "foundation/Help.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace kv {

namespace {

// helpContext() finds an entry by its topic's place in the table.
constexpr bool tableInTopicOrder() {
    // A topic's value is its index here, so the first row whose topic differs from its own
    // position ends the check.
    for (int i = 0; i < int(std::size(kHelpContexts)); ++i)
        if (int(kHelpContexts[i].topic) != i)
            return false;
    return true;
}
// A row out of place would open another topic's page without any error at run time; this stops the
// build instead.
static_assert(tableInTopicOrder(), "kHelpContexts lists the topics in the order of Help");

QShortcut *helpKey(QWidget &window) {
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setContext(Qt::WindowShortcut);
    return key;
}

} // namespace

int helpContextOf(Help topic, int screen) {
    const HelpContext &entry = helpContext(topic);
    // Only a wizard has more than one screen: ImportWizard starts at 11717 with 4 screens, so
    // screens 0 to 3 give 11717 to 11720.
    Q_ASSERT(screen >= 0 && screen < entry.count);
    return entry.context + screen;
}

void OpenHelp(Help topic, QWidget *owner, int screen) {
    OpenHelp(helpContext(topic).file.toString(), helpContextOf(topic, screen), owner);
}

void OpenHelpFinder(Help topic, QWidget *owner) {
    OpenHelpFinder(helpContext(topic).file.toString(), helpContext(topic).context, owner);
}

void SetHelpKey(QWidget &window, const QList<QAbstractButton *> &helpButtons) {
    // The buttons can be destroyed before the window, and QPointer then turns null, so the loop
    // below passes over them.
    QList<QPointer<QAbstractButton>> buttons(helpButtons.cbegin(), helpButtons.cend());
    QObject::connect(helpKey(window), &QShortcut::activated, &window, [&window, buttons] {
        for (const QPointer<QAbstractButton> &button : buttons)
            if (button && button->isVisibleTo(&window)) {
                button->click();
                return;
            }
    });
}

void SetHelpKey(QWidget &window, Help topic) {
    QObject::connect(helpKey(window), &QShortcut::activated, &window,
                     [&window, topic] { OpenHelp(topic, &window); });
}

} // namespace kv
