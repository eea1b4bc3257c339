// frmFindLoaded.h - Find In Loaded Designs: one device or media criterion and a value,
// handed to the search of every open design in turn. Cancel only hides the dialog, so the
// next Find finds it as it was left; OK and the answer "No" unload it.
#pragma once

#include "design/views/KeptDialog.h"

#include <QList>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kvdesign {

class cDesignSheet;

class frmFindLoaded : public KeptDialog {
public:
    struct Shell {
        // The open designs in the order they were opened.
        std::function<QList<std::shared_ptr<cDesignSheet>>()> designs;
        std::function<void()> resetToBaseState;
    };
    explicit frmFindLoaded(Shell shell, QWidget *parent = nullptr);

    void Form_Activate() override;
    void SSTab1_Click();
    void List_Click(int tab);
    void OK_Click();
    void Cancel_Click();

    QTabWidget *SSTab1;
    // Per tab (Devices, Media, Collections): the criteria list, the value frame and box.
    std::array<QListWidget *, 3> List{};
    std::array<QGroupBox *, 3> ValueFrame{};
    std::array<QLineEdit *, 3> Text{};
    QPushButton *OK;
    QPushButton *Cancel;

private:
    void Form_Load();
    void updateOK();

    Shell m_shell;
};

} // namespace kvdesign
