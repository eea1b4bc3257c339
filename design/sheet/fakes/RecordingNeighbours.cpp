// RecordingNeighbours.cpp - the recording tool windows and neighbours of the tests.
#include "design/sheet/fakes/RecordingNeighbours.h"

#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"

namespace kvdesign::fakes {

namespace {
QString flag(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

// Kept as a value as well as a log line, so the latest state can be read without searching the
// log.
void RecordingNavigator::setBooResetting(bool value) {
    resetting = value;
    m_log.append(QStringLiteral("booResetting: ") + flag(value));
}

// Tabs, trees and nodes draw their numbers from the one counter m_next, so no two share a number:
// when this returns 5, a NewTree right after it returns 6. ReleaseTab and UnloadTree give no
// number back.
int RecordingNavigator::NextTab(const QString &title) {
    m_log.append(QStringLiteral("NextTab: ") + title);
    return ++m_next;
}

void RecordingNavigator::ReleaseTab(int tab) {
    m_log.append(QStringLiteral("ReleaseTab: %1").arg(tab));
}

void RecordingNavigator::setTabCaption(int tab, const QString &caption) {
    m_log.append(QStringLiteral("TabCaption: %1, %2").arg(tab).arg(caption));
}

void RecordingNavigator::setTabTag(int tab, const QString &tag) {
    m_log.append(QStringLiteral("TabTag: %1, %2").arg(tab).arg(tag));
}

void RecordingNavigator::SelectTab(int tab) {
    m_log.append(QStringLiteral("SelectTab: %1").arg(tab));
}

int RecordingNavigator::NewTree() {
    m_log.append(QStringLiteral("NewTree"));
    return ++m_next;
}

void RecordingNavigator::UnloadTree(int tree) {
    m_log.append(QStringLiteral("UnloadTree: %1").arg(tree));
}

void RecordingNavigator::setTreeTag(int tree, const QString &tag) {
    m_log.append(QStringLiteral("TreeTag: %1, %2").arg(tree).arg(tag));
}

void RecordingNavigator::BringTreeToFront(int tree) {
    m_log.append(QStringLiteral("BringTreeToFront: %1").arg(tree));
}

// The nodes list is not kept per tree, so clearing one tree empties the entries of the others too.
void RecordingNavigator::ClearTree(int tree) {
    m_log.append(QStringLiteral("ClearTree: %1").arg(tree));
    nodes.clear();
}

// An entry in nodes holds the parent's number, not the node's own: text Hub under parent 3 is
// stored as "3 > Hub". The node's number is known only from the return value.
int RecordingNavigator::AddNode(int tree, int parent, const QString &text) {
    // The text is filled in last, so a %1 or %2 inside it stays as written.
    m_log.append(QStringLiteral("AddNode: %1, %2, %3").arg(tree).arg(parent).arg(text));
    const int node = ++m_next;
    nodes.append(QStringLiteral("%1 > %2").arg(parent).arg(text));
    return node;
}

void RecordingNavigator::SelectNode(int tree, int node) {
    m_log.append(QStringLiteral("SelectNode: %1, %2").arg(tree).arg(node));
}

// Logs the window's title, while RecordingArranger logs its ID; expected log lines have to follow
// that difference. A null window is logged as Nothing.
void RecordingQuickLook::setSheetWindow(cSheetWindow *w) {
    window = w;
    m_log.append(QStringLiteral("QuickLook.SheetWindow: ") + (w ? w->Title() : QStringLiteral("Nothing")));
}

void RecordingQuickLook::setActiveDevice(cScreenObject *item) {
    device = item;
    m_log.append(QStringLiteral("QuickLook.ActiveDevice: ") + (item ? item->ID : QStringLiteral("Nothing")));
}

void RecordingQuickLook::RefreshDisplay() {
    m_log.append(QStringLiteral("QuickLook.RefreshDisplay"));
}

void RecordingQuickLook::Reset() {
    m_log.append(QStringLiteral("QuickLook.Reset"));
}

void RecordingSheetNotes::setCaption(const QString &text) {
    m_log.append(QStringLiteral("Notes.Caption: ") + text);
}

void RecordingSheetNotes::setNotes(const QString &text, bool enabled) {
    // Both values go into one arg call, which replaces them in a single pass. With chained calls,
    // notes containing %2 would have the flag put inside them.
    m_log.append(QStringLiteral("Notes.Text: %1, %2").arg(text, flag(enabled)));
}

void RecordingSheetNotes::ShowOverMainWindow() {
    m_log.append(QStringLiteral("Notes.Show"));
}

void RecordingArranger::setSheetWindow(cSheetWindow *window) {
    m_log.append(QStringLiteral("Arranger.SheetWindow: ") +
                 (window ? window->ID() : QStringLiteral("Nothing")));
}

void RecordingArranger::Show(bool visible) {
    m_log.append(QStringLiteral("Arranger.Show: ") + flag(visible));
}

void RecordingArranger::UpdateSelect() {
    m_log.append(QStringLiteral("Arranger.UpdateSelect"));
}

// Answers are used up from the front, and once they run out the reply is false. Every call is
// counted, answered from the list or not: with the single answer true, two calls give true, then
// false, and asked grows by 2.
bool ScriptedSaveQuestion::booCheck_Save(cDesignSheet &) {
    ++asked;
    return answers.isEmpty() ? false : answers.takeFirst();
}

} // namespace kvdesign::fakes
