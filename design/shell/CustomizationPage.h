// CustomizationPage.h - the Customization tab of the Options dialog: the log verbosity,
// the user name and organisation, and the three custom menus with their paired caption
// and program lists (a hidden print frame keeps its two settings as they are).
#pragma once

#include "design/shell/CustomMenuEntries.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvdesign {

class CustomizationPage : public QWidget {
public:
    // edited: every edit (the dialog enables Apply); chooseProgram: the open-file dialog
    // for a menu (0 Tools, 1 Device, 2 Help) from a start file, "" when cancelled.
    CustomizationPage(std::function<void()> edited,
                      std::function<QString(int menu, const QString &start)> chooseProgram, QWidget *parent);

    void populate();
    void apply();
    void Command2_Click(int Index);

    QGroupBox *Frame4, *SSFrame6, *SSFrame11, *SSFrame5;
    std::array<QGroupBox *, 5> SSFrame4{}; // (2) user name, (4) the hidden print frame
    QComboBox *cbToolMenuCaption, *cbToolMenuProgram;
    QComboBox *cbDeviceMenuCaption, *cbDeviceMenuProgram, *cbDeviceMenuParameter;
    QComboBox *cbHelpMenuCaption, *cbHelpMenuProgram;
    std::array<QPushButton *, 3> Command2{};
    std::array<QRadioButton *, 4> Option1{}; // 1..3
    std::array<QLineEdit *, 2> Text1{};
    QLineEdit *Text5;
    QCheckBox *Check6;

protected:
    // A combo's list opening or the combo losing the focus shows what was typed for the
    // current entry.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pair {
        QComboBox *caption;
        QComboBox *program;
        std::optional<CustomMenuEditor> editor;
    };
    void connectPair(int menu);
    void click(int menu, bool onCaption, int index);
    void refill(Pair &pair);
    // The lists show each entry as edited; with reselect both combos of the pair go
    // back to the current entry.
    void refresh(Pair &pair, bool reselect);
    void showParameter();

    std::array<Pair, 3> m_pairs;
    int m_verbosity = 3;
    bool m_guard = false;
    std::function<void()> m_edited;
    std::function<QString(int, const QString &)> m_chooseProgram;
};

} // namespace kvdesign
