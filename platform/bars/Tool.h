// Tool.h - one entry of the menus and toolbars: its texts and states, either as its copy
// in one band (Tool) or as every copy of a name at once (BarTool). Setting a value that
// is already there changes nothing, so a refresh may set all it governs cheaply.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

namespace bars {

class Band;
class Bar;

// What a tool shows, the same in every kind of band.
struct ToolState {
    QString caption;     // the "&" marks the accelerator
    QString description; // shown as the status tip
    QString tooltip;
    QIcon icon;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

class ToolProperties {
public:
    virtual ~ToolProperties();
    ToolProperties(const ToolProperties &) = delete;
    ToolProperties &operator=(const ToolProperties &) = delete;

    const QString &name() const { return m_name; }
    const ToolState &state() const { return m_state; }
    const QString &caption() const { return m_state.caption; }
    const QString &description() const { return m_state.description; }
    const QString &tooltip() const { return m_state.tooltip; }
    const QIcon &icon() const { return m_state.icon; }
    bool enabled() const { return m_state.enabled; }
    bool checked() const { return m_state.checked; }
    bool visible() const { return m_state.visible; }

    void setCaption(const QString &text);
    void setDescription(const QString &text);
    void setTooltip(const QString &text);
    void setIcon(const QIcon &icon);
    void setEnabled(bool enabled);
    void setChecked(bool checked);
    void setVisible(bool visible);

protected:
    enum class Field { Caption, Description, Tooltip, Icon, Enabled, Checked, Visible };
    ToolProperties(const QString &name, const ToolState &state) : m_name(name), m_state(state) {}
    // Carries one changed field of m_state to where it shows.
    virtual void apply(Field field) = 0;

    QString m_name;
    ToolState m_state;

private:
    template <typename T> void change(T &slot, const T &value, Field field);
};

// The copy of a tool in one band: one QAction (a QWidgetAction with a combo box for a
// combo tool) in that band's widget.
class Tool : public ToolProperties {
public:
    ~Tool() override;

    Band &band() const { return m_band; }
    // The band the tool opens as its sub-menu; nullptr for a command.
    Band *subBand() const { return m_subBand; }
    QAction *action() const { return m_action; }

    // The combo tool: its list, selected entry (-1 none), width in pixels and style
    // (1 a drop-down list, 0 a box the user may also type in).
    bool isCombo() const { return m_combo != nullptr; }
    QComboBox *comboBox() const { return m_combo; }
    void addItem(const QString &text);
    void clearItems();
    int listCount() const;
    QString listItem(int index) const;
    int listIndex() const;
    void setListIndex(int index);
    int width() const;
    void setWidth(int pixels);
    int style() const { return m_style; }
    void setStyle(int style);

private:
    friend class Band;
    friend class Bar;
    Tool(Band &band, const QString &name, const ToolState &state, Band *subBand, bool combo);
    void apply(Field field) override;
    void applyAll();
    QString menuText() const;

    Band &m_band;
    Band *m_subBand;
    QPointer<QAction> m_action; // gone with the band's widget
    QPointer<QComboBox> m_combo;
    int m_style = 0;
};

// A tool of the bar's own collection, addressed at bar level: a change goes to every
// copy of it in every band, and to copies made later.
class BarTool : public ToolProperties {
public:
    const std::vector<Tool *> &copies() const { return m_copies; }
    // The group the customise dialog lists it under.
    const QString &category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }

private:
    friend class Bar;
    friend class Band;
    explicit BarTool(const QString &name);
    void apply(Field field) override;

    std::vector<Tool *> m_copies;
    QString m_category;
};

// The caption as a plain text: the accelerator's "&" dropped and "&&" read as "&".
QString plainCaption(const QString &caption);

} // namespace bars
