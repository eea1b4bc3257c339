// CustomMenuEntries.cpp - the custom menus' entries, their placeholders and packing.
#include "design/shell/CustomMenuEntries.h"

#include "foundation/modResource.h"

namespace kvdesign {

namespace {

// Moves a custom menu's captions, programs and parameters between the program settings and an
// array of entries, and keeps the rules by which those entries are edited. menuSettings picks the
// settings arrays of one menu, and ReadCustomMenu and StoreCustomMenu copy through its pointers. A
// CustomMenuEditor starts from the entries read, changes its current one by clicks and typing, and
// gives out the list texts with placeholders filled in. PackCustomMenu drops the entries not in
// use before the result is stored.
struct MenuSettings {
    std::array<QString, kv::kLaunchEntryCount> *captions;
    std::array<QString, kv::kLaunchEntryCount> *programs;
    std::array<int, kv::kLaunchEntryCount> *parameters; // nullptr: no parameters
};

// The pointers lead into the live settings, so a write through them changes the settings at once.
// Help leaves the switch for the final return.
MenuSettings menuSettings(CustomMenuKind kind) {
    kv::ProgramSettings &s = kv::settings();
    switch (kind) {
    case CustomMenuKind::Tools:
        return {&s.strToolLaunchCaption, &s.strToolLaunchProgram, nullptr};
    case CustomMenuKind::Device:
        return {&s.strDeviceLaunchCaption, &s.strDeviceLaunchProgram, &s.intDeviceLaunchParameter};
    case CustomMenuKind::Help:
        break;
    }
    return {&s.strCustomHelpCaption, &s.strCustomHelpProgram, nullptr};
}

} // namespace

QString customEntry(const QString &text, int n) {
    return text.isEmpty() ? kv::GetResString(3712, {n}) : text;
}

CustomMenu PackCustomMenu(const CustomMenu &entries) {
    CustomMenu packed;
    std::size_t k = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CustomEntry &e = entries[i];
        // A click on the unused program item 2 stores "2:" as its program; the comparison by
        // position recognises that text and drops the entry. With entries 1 and 3 in use, k puts
        // them into slots 0 and 1, and the remaining slots keep empty texts and parameter -1.
        const bool inUse = !e.program.isEmpty() &&
                           e.program.compare(customEntry({}, int(i + 1)), Qt::CaseInsensitive) != 0 &&
                           !e.caption.isEmpty();
        if (inUse)
            packed[k++] = e;
    }
    return packed;
}

CustomMenu ReadCustomMenu(CustomMenuKind kind) {
    const MenuSettings m = menuSettings(kind);
    CustomMenu entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {(*m.captions)[i], (*m.programs)[i], m.parameters ? (*m.parameters)[i] : -1};
    return entries;
}

void StoreCustomMenu(CustomMenuKind kind, const CustomMenu &entries) {
    const MenuSettings m = menuSettings(kind);
    // Every slot is written, so the emptied tail of a packed menu replaces what stood there
    // before.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        (*m.captions)[i] = entries[i].caption;
        (*m.programs)[i] = entries[i].program;
        if (m.parameters)
            (*m.parameters)[i] = entries[i].parameter;
    }
}

CustomMenuEditor::CustomMenuEditor(const CustomMenu &stored) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const bool inUse = !stored[i].program.isEmpty();
        m_entries[i] = {inUse ? stored[i].caption : QString(), stored[i].program,
                        inUse ? stored[i].parameter : -1};
    }
}

QStringList CustomMenuEditor::captionItems() const {
    QStringList items;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // An entry in use shows its caption even when empty, so that a click on it never
        // makes the placeholder its caption.
        const CustomEntry &e = m_entries[i];
        items.append(e.program.isEmpty() ? customEntry(e.caption, int(i + 1)) : e.caption);
    }
    return items;
}

QStringList CustomMenuEditor::programItems() const {
    QStringList items;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        items.append(customEntry(m_entries[i].program, int(i + 1)));
    return items;
}

void CustomMenuEditor::clickCaption(int index) {
    if (index < 0 || index >= int(m_entries.size()))
        return;
    // An unused entry 2 gets the caption "2:" here, but its program stays empty, so packing still
    // drops it.
    m_entries[std::size_t(index)].caption = captionItems()[index];
    m_current = index;
}

void CustomMenuEditor::clickProgram(int index) {
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_entries[std::size_t(index)].program = programItems()[index];
    m_current = index;
}

void CustomMenuEditor::typeCaption(const QString &text) {
    if (m_current >= 0)
        m_entries[std::size_t(m_current)].caption = text;
}

void CustomMenuEditor::typeProgram(const QString &text) {
    if (m_current >= 0)
        m_entries[std::size_t(m_current)].program = text;
}

// List index 21 is stored as -1, and parameterListIndex turns -1 back into 21.
void CustomMenuEditor::chooseParameter(int listIndex) {
    if (m_current >= 0)
        m_entries[std::size_t(m_current)].parameter =
            listIndex >= 0 && listIndex < kNoneIndex ? listIndex : -1;
}

int CustomMenuEditor::parameterListIndex() const {
    if (m_current < 0)
        return kNoneIndex;
    const int p = m_entries[std::size_t(m_current)].parameter;
    // A stored 30 shows as none, yet the entry keeps 30 until chooseParameter replaces it.
    return p >= 0 && p < kNoneIndex ? p : kNoneIndex;
}

} // namespace kvdesign
