// frmChooseSize.h - the Sheet Size dialog: eight preset sizes of the drawing area, or a
// fit to the items on the sheet. It only picks a size code; the active drawing form
// does the resizing.
#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace kv {
class SizePresetPanel;
}

namespace kvdesign {

class ShellServices;

class frmChooseSize : public QDialog {
public:
    explicit frmChooseSize(ShellServices &shell, QWidget *parent = nullptr);
    ~frmChooseSize() override;

    // OK (0), Cancel (1), Help (2).
    void cmd1_Click(int Index);

    kv::SizePresetPanel *presets;
    std::array<QRadioButton *, 9> optSize{}; // the eight presets and "Fit Existing Devices"
    std::array<QPushButton *, 3> cmd1{};

private:
    void Form_Load();
    // The option chosen, -1 when none is.
    int chosen() const;

    ShellServices &m_shell;
};

} // namespace kvdesign
