// Tool.cpp - a tool's properties, one copy's QAction, and the bar-level tool that sets
// every copy.
#include "platform/bars/Tool.h"

#include "platform/bars/Bar.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWidgetAction>

namespace bars {

// Keeps the properties of a tool and carries each change to where it shows. A setter stores the
// new value in m_state and then calls apply() with the field that changed; an equal value stops
// there. For one copy, apply() updates its QAction and combo box; for a bar-level tool, it calls
// the same setter on every copy, which again skips values it already has. In the other direction,
// the action's and the combo box's signals are passed to the bar, which must therefore outlive its
// copies.
ToolProperties::~ToolProperties() = default;

template <typename T> void ToolProperties::change(T &slot, const T &value, Field field) {
    if (slot == value)
        return;
    // Stored before apply(), which takes the value from m_state and not from its arguments.
    slot = value;
    apply(field);
}

void ToolProperties::setCaption(const QString &text) {
    change(m_state.caption, text, Field::Caption);
}
void ToolProperties::setDescription(const QString &text) {
    change(m_state.description, text, Field::Description);
}
void ToolProperties::setTooltip(const QString &text) {
    change(m_state.tooltip, text, Field::Tooltip);
}
void ToolProperties::setEnabled(bool enabled) {
    change(m_state.enabled, enabled, Field::Enabled);
}
void ToolProperties::setChecked(bool checked) {
    change(m_state.checked, checked, Field::Checked);
}
void ToolProperties::setVisible(bool visible) {
    change(m_state.visible, visible, Field::Visible);
}
void ToolProperties::setIcon(const QIcon &icon) {
    // QIcon has no equality operator, so the cache keys decide; icons sharing the same data count
    // as unchanged.
    if (icon.cacheKey() == m_state.icon.cacheKey())
        return;
    m_state.icon = icon;
    apply(Field::Icon);
}

// ---- one copy

Tool::Tool(Band &band, const QString &name, const ToolState &state, Band *subBand, bool combo)
    : ToolProperties(name, state), m_band(band), m_subBand(subBand) {
    // The band's widget owns the action, but the copy deletes it itself in its destructor.
    QObject *owner = band.widget();
    if (combo) {
        auto *widgetAction = new QWidgetAction(owner);
        m_combo = new QComboBox;
        m_combo->setObjectName(name);
        widgetAction->setDefaultWidget(m_combo);
        m_action = widgetAction;
        // The lambda holds `this`; the connection ends when the destructor deletes the action and
        // the combo box with it.
        QObject::connect(m_combo, &QComboBox::currentIndexChanged, &band.bar(),
                         [this] { emit m_band.bar().ComboSelChange(m_name); });
    } else {
        m_action = new QAction(owner);
    }
    m_action->setObjectName(name);
    // Stops macOS from moving the entry into the application menu because of its text.
    m_action->setMenuRole(QAction::NoRole);
    if (subBand && subBand->menu())
        m_action->setMenu(subBand->menu());
    QObject::connect(m_action, &QAction::triggered, &band.bar(), [this] {
        // The check mark is the owner's to set: undo Qt's own toggle of a checkable action.
        apply(Field::Checked);
        m_band.bar().toolTriggered(*this);
    });
    QObject::connect(m_action, &QAction::hovered, &band.bar(), [this] { m_band.bar().toolHovered(*this); });
    // Style 0 makes a combo box editable from the start.
    setStyle(0);
    // The base constructor only stored the state; now that the action exists, every field is
    // written to it once.
    applyAll();
}

Tool::~Tool() {
    // Done first, while the copy and its action are still intact.
    m_band.bar().forgetCopy(*this);
    delete m_action; // also the combo box, its default widget
}

// For example "&Save" with Ctrl+S becomes "&Save", a tab and "Ctrl+S" in a menu; on a toolbar the
// caption stays alone.
QString Tool::menuText() const {
    // In a menu the key follows the caption after a tab, where menus show keys.
    const QKeySequence keys = m_band.isMenu() ? m_band.bar().shortcut(m_name) : QKeySequence();
    if (keys.isEmpty())
        return m_state.caption;
    return m_state.caption + u'\t' + keys.toString(QKeySequence::NativeText);
}

// Also run by Bar::setShortcut(), as a new key changes the menu text although no property changed.
void Tool::applyAll() {
    for (Field field : {Field::Caption, Field::Description, Field::Tooltip, Field::Icon, Field::Enabled,
                        Field::Checked, Field::Visible})
        apply(field);
}

void Tool::apply(Field field) {
    if (!m_action)
        return;
    switch (field) {
    case Field::Caption:
        m_action->setText(menuText());
        // Tool buttons show the icon text, so it gets neither the "&" nor the key.
        m_action->setIconText(plainCaption(m_state.caption));
        break;
    case Field::Description:
        m_action->setStatusTip(m_state.description);
        break;
    case Field::Tooltip:
        m_action->setToolTip(m_state.tooltip);
        if (m_combo)
            m_combo->setToolTip(m_state.tooltip);
        break;
    case Field::Icon:
        m_action->setIcon(m_state.icon);
        break;
    case Field::Enabled:
        m_action->setEnabled(m_state.enabled);
        break;
    case Field::Checked:
        // Only a checked tool shows a check box, so unchecked menu entries look plain.
        m_action->setCheckable(m_state.checked);
        // Comes after setCheckable(), because a check mark has effect only on a checkable action.
        m_action->setChecked(m_state.checked);
        break;
    case Field::Visible:
        m_action->setVisible(m_state.visible);
        break;
    }
}

// The first entry added to an empty combo box becomes current, which emits ComboSelChange just as
// a user's choice does. Without a combo box the list methods do nothing or return 0, an empty
// string or -1.
void Tool::addItem(const QString &text) {
    if (m_combo)
        m_combo->addItem(text);
}

void Tool::clearItems() {
    if (m_combo)
        m_combo->clear();
}

int Tool::listCount() const {
    return m_combo ? m_combo->count() : 0;
}

QString Tool::listItem(int index) const {
    return m_combo ? m_combo->itemText(index) : QString();
}

int Tool::listIndex() const {
    return m_combo ? m_combo->currentIndex() : -1;
}

void Tool::setListIndex(int index) {
    // -1 selects nothing; with three entries, -1 to 2 are accepted and other values ignored.
    if (m_combo && index >= -1 && index < m_combo->count())
        m_combo->setCurrentIndex(index);
}

int Tool::width() const {
    return m_combo ? m_combo->minimumWidth() : 0;
}

void Tool::setWidth(int pixels) {
    // Sets a minimum, so the layout may still make the box wider; negative widths become 0.
    if (m_combo)
        m_combo->setMinimumWidth(std::max(0, pixels));
}

// Style 0 allows typing into the combo box, other values only choosing from the list. The number
// is kept even for a tool without one.
void Tool::setStyle(int style) {
    m_style = style;
    if (m_combo)
        m_combo->setEditable(style == 0);
}

// ---- every copy

BarTool::BarTool(const QString &name) : ToolProperties(name, ToolState{}) {}

void BarTool::apply(Field field) {
    for (Tool *copy : m_copies) {
        switch (field) {
        case Field::Caption:
            copy->setCaption(m_state.caption);
            break;
        case Field::Description:
            copy->setDescription(m_state.description);
            break;
        case Field::Tooltip:
            copy->setTooltip(m_state.tooltip);
            break;
        case Field::Icon:
            copy->setIcon(m_state.icon);
            break;
        case Field::Enabled:
            copy->setEnabled(m_state.enabled);
            break;
        case Field::Checked:
            copy->setChecked(m_state.checked);
            break;
        case Field::Visible:
            copy->setVisible(m_state.visible);
            break;
        }
    }
}

// Removes the "&" that marks an access key and turns "&&" into one "&": "&File" gives "File" and
// "Cut && &Paste" gives "Cut & Paste". The character after an "&" is consumed in the same pass, so
// the second of a pair is not read as a new marker; a lone "&" at the end is dropped.
QString plainCaption(const QString &caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                plain += u'&';
            ++i;
            if (i < caption.size() && caption[i] != u'&')
                plain += caption[i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

} // namespace bars
