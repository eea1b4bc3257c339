// frmChooseSize.h - the "Drawing Size" dialog: eight preset picture sizes in two
// groups (landscape, portrait); OK gives the viewer's picture the chosen size and
// draws the drawing again at it.
#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace kv {
class SizePresetPanel;
}

namespace kvdxf {

class Feedback;
class ImportViewer;

class frmChooseSize : public QDialog {
public:
    frmChooseSize(ImportViewer &viewer, Feedback &texts, QWidget *owner = nullptr);

    // OK (0), Cancel (1) and Help (2).
    void cmd1_Click(int Index);

    kv::SizePresetPanel *presets;
    std::array<QRadioButton *, 8> optSize{};
    std::array<QPushButton *, 3> cmd1{};

private:
    void Form_Load();
    void SetCaptions();

    ImportViewer &m_viewer;
    Feedback &m_texts;
};

} // namespace kvdxf
