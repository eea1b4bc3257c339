// SizePresets.h - the eight preset drawing sizes offered by the size dialogs of the
// design application and the DXF server (four landscape, then four portrait), which one
// a dialog selects for the present size, and the panel that shows them: one frame per
// orientation with a white sheet of that shape and its four option buttons.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kv {

inline constexpr int kPresetCount = 8;

// Preset `option` (0 to 7) in pixels; the first for any other number.
QSize PresetSize(int option);

// The option selected when a dialog opens for a drawing of this size in pixels, or -1
// when none is. Most presets are known by their width alone; 1024 x 768 and 864 x 1152
// need their height too (1024 wide is also the portrait 768 x 1024's height, and 864
// wide would otherwise take the landscape 1152 x 864 turned over).
int PreselectedOption(float widthPixels, float heightPixels);

// The lowest option selected, or -1 when none is.
int ChosenOption(const std::array<bool, kPresetCount> &selected);

// The two orientation frames with the presets' option buttons. Controls are named by
// `name`(base name, index), as the program names its control arrays.
class SizePresetPanel : public QWidget {
public:
    using Namer = std::function<QString(const char *base, int index)>;
    explicit SizePresetPanel(const Namer &name, QWidget *parent = nullptr);

    // The selected option, -1 when none is; selecting -1 clears the choice.
    int selected() const;
    void select(int option);
    QButtonGroup *group() const { return m_group; }

    std::array<QGroupBox *, 2> lblOrientation{};
    std::array<QLabel *, 2> Image1{};
    std::array<QRadioButton *, kPresetCount> optSize{};

private:
    QButtonGroup *m_group;
};

} // namespace kv
