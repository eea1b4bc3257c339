// ErrorDisplay.h - the Validation Results window: the messages of a connection check as
// an outline (outcome per test or segment, the devices below), the selected message's
// text, and the devices and media of the selected result highlighted on the drawing
// until the window closes.
#pragma once

#include "design/dialogs/ValidationMessages.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvdesign {

class SheetContext;
class cDesignSheet;
class frmChild;

class ErrorDisplay : public QDialog {
public:
    ErrorDisplay(SheetContext &sheets, ValidationMessages messages, const QList<ValidationRow> &rows,
                 QWidget *parent = nullptr);
    ~ErrorDisplay() override;

    // booValidationShown: a results window is loaded.
    static bool shown();

    void HighlightOne(const std::shared_ptr<kvf::FrameworkRecord> &object, bool highlight,
                      std::optional<qint64> color = std::nullopt);
    void HighlightDomain(int index, bool highlight);
    void ErrorOutline_Click(QTreeWidgetItem *row);
    void Command1_Click(int Index);
    const ValidationMessages &results() const { return m_messages; }
    int helpContext() const { return lngHelpContext; }

    QGroupBox *SSFrame2, *SSFrame1_1;
    QTreeWidget *ErrorOutline;
    QPlainTextEdit *ErrorShortText;
    std::array<QPushButton *, 4> Command1{};

protected:
    // Esc, Close and the close box unload the window.
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SheetContext &m_sheets;
    ValidationMessages m_messages;
    QPointer<frmChild> frmSheet;
    Qt::WindowStates intSheetWindowState;
    cDesignSheet *objDesignSheet = nullptr;
    int intLastHighlighted = 0;
    int lngHelpContext = 0;
    bool booFirstActivation = true;
};

} // namespace kvdesign
