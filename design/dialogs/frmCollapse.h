// frmCollapse.h - the dialog that names a new collection made from the selected items:
// its name, type, notes and one of twelve pictures.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvdesign {

class frmCollapse : public QDialog {
public:
    // windowCounter: the design's window counter; the name proposed counts on from it.
    explicit frmCollapse(int windowCounter, QWidget *parent = nullptr);
    ~frmCollapse() override;

    void imgIcon_Click(int Index);
    // Picture Index of the twelve: the program's icons 0 to 5, then the collection
    // pictures, each 32 pixels on its longer side with its aspect ratio kept. A new
    // collection takes the picture chosen here.
    static QImage Picture(int Index);
    void Command1_Click(int Index);
    // An arrow key (Qt key code) while no text box is active; true when it was used.
    bool arrowKey(int key);

    bool booResult = false;
    int IconIndex = 0;
    std::function<void()> Beep;

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLineEdit *Text1_0, *Text1_1; // Text1(0) name, Text1(1) type
    QPlainTextEdit *Text1_2;      // Text1(2) notes
    std::array<QLabel *, 12> imgIcon{};
    QFrame *shpHighlight;
    std::array<QPushButton *, 3> Command1{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAcceptFromName(bool andDefault);

    bool booPictureChosen = false;
};

} // namespace kvdesign
