// frmInputBox.h - the one-line text prompt opened by InputBoxEx.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The text entered, or an empty text when the user cancelled (also when Default was
// given). XPos and YPos in twips place the dialog only when both are given; HelpFile and
// Context are accepted and not used.
QString InputBoxEx(const QString &Prompt, const QString &Title = {}, const QString &Default = {},
                   std::optional<int> XPos = std::nullopt, std::optional<int> YPos = std::nullopt,
                   const QString &HelpFile = {}, std::optional<int> Context = std::nullopt);

// Where the dialog stands (twips): at XPos, YPos when both are given, else centred across
// the screen and one third down it.
QPoint InputBoxPosition(QSize screen, QSize dialog, std::optional<int> XPos, std::optional<int> YPos);

class frmInputBox : public QDialog {
public:
    explicit frmInputBox(QWidget *parent = nullptr);
    void setPrompt(const QString &prompt);
    void setText(const QString &text);

    bool InputSucceeded = false;
    QString InputResults;

    static constexpr int kWidth = 5775, kHeight = 1665; // twips

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *lblPrompt;
    QLineEdit *txtResults;
    QPushButton *cmdOK, *cmdCancel;
};

} // namespace kv
