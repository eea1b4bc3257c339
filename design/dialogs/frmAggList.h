// frmAggList.h - the contents of a combined device: its member devices and internal
// media, with renaming, configuring a member or media, connecting two members, removing
// an internal media, and taking the combined device apart ("Un-combine").
#pragma once

#include "design/dialogs/CombinedDeviceContents.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvdesign {

class SheetContext;
class cSheetWindow;

class frmAggList : public QDialog {
public:
    explicit frmAggList(SheetContext &sheets, QWidget *parent = nullptr);
    ~frmAggList() override;

    // booAggListLoaded: a contents dialog is loaded.
    static bool loaded();

    // AggDevice: keeps the aggregate, fills the dialog and enables Un-combine as asked.
    void setAggregate(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate);
    void refresh_display();
    void lstContents_Click();
    void Command1_Click(int Index);

    // Whether the connection dialog is loaded (booConnOptionsLoaded).
    std::function<bool()> connOptionsLoaded;

    QGroupBox *Frame1_0, *Frame1_1;
    QLineEdit *Text1;
    QListWidget *lstContents;
    std::array<QPushButton *, 6> Command1{};
    int intSeparatorRow = -1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    cSheetWindow *activeWindow() const;
    void configure(int row);
    void internalConnection();
    void disconnect(int row);

    SheetContext &m_sheets;
    std::shared_ptr<kvf::FrameworkAggregate> kfwAggregate;
    QList<ContentsRow> m_rows;
};

} // namespace kvdesign
