// HelpWindow.cpp - a text browser that follows the links between topics of one file, with
// the file's contents list or keyword search on its left.
#include "foundation/HelpWindow.h"

#include "foundation/Fonts.h"
#include "foundation/WindowPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

// Shows one help topic in a text browser, alone or beside a list of the file's topics or keywords.
// Each of the three show functions sets m_topics and the left panel, then goes through display(),
// which records what is shown, and bringUp(), which puts the window on the screen. A row of the
// list carries an index into m_topics, so fillList() must run after m_topics is replaced and
// before the panel is shown. Choosing a row leads through openListed() back to display().
HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    fraFinder = new QWidget(this);
    fraFinder->setObjectName(QStringLiteral("fraFinder"));
    txtKeyword = new QLineEdit(fraFinder);
    txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
    lstTopics = new QListWidget(fraFinder);
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    auto *finder = new QVBoxLayout(fraFinder);
    finder->setContentsMargins(4, 4, 0, 4);
    finder->addWidget(txtKeyword);
    finder->addWidget(lstTopics);
    fraFinder->setFixedWidth(210);
    fraFinder->hide();

    txtTopic = new QTextBrowser(this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    txtTopic->setOpenExternalLinks(false);
    // Escape closes the window from whichever part has the focus.
    for (QWidget *part : {static_cast<QWidget *>(txtTopic), static_cast<QWidget *>(txtKeyword),
                          static_cast<QWidget *>(lstTopics)})
        part->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fraFinder);
    layout->addWidget(txtTopic, 1);
    resize(520, 420);
    ApplyDialogFont(*this, true);

    // textEdited comes from typing only, so the clear() in showSearch() does not run narrowTo().
    connect(txtKeyword, &QLineEdit::textEdited, this, [this](const QString &key) { narrowTo(key); });
    connect(txtKeyword, &QLineEdit::returnPressed, this, [this] { openListed(); });
    connect(lstTopics, &QListWidget::itemActivated, this, [this] { openListed(); });
    connect(lstTopics, &QListWidget::itemClicked, this, [this] { openListed(); });
}

bool HelpWindow::searchShown() const {
    // isVisibleTo() leaves out whether the window itself is on the screen, so the answer also
    // holds while it is closed. The keyword line is what tells the search from the contents list,
    // as both use the same panel.
    return fraFinder->isVisibleTo(this) && txtKeyword->isVisibleTo(this);
}

bool HelpWindow::contentsShown() const {
    return fraFinder->isVisibleTo(this) && !txtKeyword->isVisibleTo(this);
}

void HelpWindow::display(const QString &helpFile, int context, const QUrl &topic) {
    // These keep the topic asked for: a link followed inside the text does not pass through here
    // and changes neither.
    m_helpFile = helpFile;
    m_context = context;
    m_found = !topic.isEmpty();
    if (m_found) {
        txtTopic->setSource(topic);
        // The title belongs to the document just loaded, so it is read after setSource(); a page
        // without one shows the file's name.
        setWindowTitle(txtTopic->documentTitle().isEmpty() ? helpFile : txtTopic->documentTitle());
    } else {
        txtTopic->clear();
        // The file name is filled in last, so a percent sign in it is not taken for another place
        // to fill.
        txtTopic->setPlainText(
            QStringLiteral("The help topic %1 of %2 is not available.").arg(context).arg(helpFile));
        setWindowTitle(helpFile);
    }
}

void HelpWindow::bringUp() {
    // The list beside the topic needs room of its own.
    if (fraFinder->isVisibleTo(this) && width() < 720)
        resize(720, height());
    // A window already on the screen stays where the user put it. Centring comes after the resize
    // above, because it depends on the final width.
    if (!isVisible()) {
        if (QWidget *owner = parentWidget())
            CenterOver(this, owner->window());
        else
            CenterOnScreen(this);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::showTopic(const QString &helpFile, int context, const QUrl &topic) {
    // The old rows of lstTopics now have no topics behind them, so the panel has to stay hidden
    // until fillList() runs again.
    m_topics.clear();
    fraFinder->hide();
    display(helpFile, context, topic);
    bringUp();
}

void HelpWindow::showFinder(const QString &helpFile, const QList<HelpTopic> &topics, int context) {
    m_topics = topics;
    fillList(false);
    txtKeyword->hide();
    fraFinder->show();
    // Stays 0 when no topic has the context; when several have it, the last one wins. The contents
    // list has one row a topic in the same order, so this index also serves as the row.
    int shown = 0;
    for (int i = 0; i < m_topics.size(); ++i)
        if (m_topics[i].context == context)
            shown = i;
    lstTopics->setCurrentRow(shown);
    // Making a row current does not open it, so the topic is displayed here. value() gives a
    // default topic for an empty list, where at() would read past its end.
    display(helpFile, m_topics.value(shown).context, m_topics.value(shown).url);
    bringUp();
    lstTopics->setFocus();
}

void HelpWindow::showSearch(const QString &helpFile, const QList<HelpTopic> &topics) {
    m_topics = topics;
    fillList(true);
    txtKeyword->clear();
    txtKeyword->show();
    fraFinder->show();
    display(helpFile, m_topics.value(0).context, m_topics.value(0).url);
    bringUp();
    txtKeyword->setFocus();
}

void HelpWindow::fillList(bool byKeyword) {
    lstTopics->clear();
    struct Entry {
        QString text;
        int topic;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < m_topics.size(); ++i) {
        if (!byKeyword) {
            entries.push_back({m_topics[i].title, i});
            continue;
        }
        // A topic without keywords is still found by its title.
        const QStringList words =
            m_topics[i].keywords.isEmpty() ? QStringList{m_topics[i].title} : m_topics[i].keywords;
        // A topic gets one row for each keyword: topic 2 with the keywords "Hubs" and "Ports"
        // gives two rows, and both carry 2.
        for (const QString &word : words)
            entries.push_back({word, i});
    }
    // Stable, so topics that share a keyword stay in the file's order under it.
    if (byKeyword)
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        });
    for (const Entry &entry : entries) {
        // Given the list as its parent, the item is appended to it and is deleted by it.
        auto *item = new QListWidgetItem(entry.text, lstTopics);
        // After sorting, and with several keywords a topic, the row number no longer tells the
        // topic.
        item->setData(Qt::UserRole, entry.topic);
    }
}

void HelpWindow::narrowTo(const QString &key) {
    QListWidgetItem *first = nullptr;
    for (int row = 0; row < lstTopics->count(); ++row) {
        QListWidgetItem *item = lstTopics->item(row);
        // Only the beginning counts: " hu" finds "Hubs" and "HUB ports" but not "Ethernet hub". An
        // empty key matches every row, which brings the whole list back.
        const bool matches = item->text().startsWith(key.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!matches);
        if (matches && !first)
            first = item;
    }
    // With no match this is null and leaves no row current, so Enter opens nothing.
    lstTopics->setCurrentItem(first);
}

void HelpWindow::openListed() {
    const QListWidgetItem *item = lstTopics->currentItem();
    if (!item || item->isHidden())
        return;
    const HelpTopic &topic = m_topics.at(item->data(Qt::UserRole).toInt());
    display(m_helpFile, topic.context, topic.url);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event) {
    // The parts of the window have the focus and would take Escape for themselves.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape together with Shift, Ctrl or another modifier goes on to the part that has the
        // focus.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
