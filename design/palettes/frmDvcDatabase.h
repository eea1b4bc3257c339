// frmDvcDatabase.h - a device database window: the device database as a tree, grouped
// by manufacturer (opened one manufacturer at a time while unfiltered), by category or
// by first letter, narrowed by its filter; devices are dragged from it onto a sheet.
#pragma once

#include "design/palettes/HelperWidget.h"
#include "design/palettes/cDBFilter.h"

#include <QWidget>
#include <functional>

class QLabel;
class QMimeData;
class QPushButton;
class QSizeGrip;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvdesign {

class HelperCaption;
class cHelperWindow;
class colHelperWindows;
class frmDBFilter;
class frmPalMenu;

// What the window needs of the rest of the program.
struct DvcDatabaseServices {
    std::function<bool()> inSelectState;
    std::function<void(const QString &)> showStatus;
    std::function<void(int percent)> showProgress;      // 0 hides the progress bar
    std::function<void(frmDBFilter &)> runFilterDialog; // shows it modally
    std::function<void(qint64)> showInQuickLook;        // a pressed device's row id
    // The hidden host whose File and View menus the window's labels and caption open;
    // without one they open nothing.
    frmPalMenu *menus = nullptr;
};

class frmDvcDatabase : public HelperWidget, public DBWhereOwner {
public:
    frmDvcDatabase(QString deviceDatabase, DvcDatabaseServices services, int index,
                   QWidget *parent = nullptr);
    ~frmDvcDatabase() override;

    // The rest of its load: at the right edge of the screen, registered with the main
    // window's helper windows under its number, and stepped aside from a window at the
    // same place.
    void registerHelper(colHelperWindows &helpers);

    int intIndex;
    QString DBWhere;
    int intSortBy = 0;

    void RefreshProductFamily();
    void SortBy(int index);
    void MnuFindFilter_Click();
    // Get: what the filter's criteria build; let: the clause the tree uses.
    QString whereClause() const { return objDBFilter.whereClause(); }
    void setWhereClause(const QString &where) { objDBFilter.setWhereClause(where); }
    void setDBWhere(const QString &where) override { DBWhere = where; }
    const cDBFilter &filter() const { return objDBFilter; }

    // The text of the selected node, which a palette's question names a dragged row by.
    QString selectedText() const;
    // The data of a drag of the selected device, or nullptr (with the reason on the
    // status line outside the select state).
    QMimeData *startDeviceDrag();

    // Rolled up, only the caption strip shows and the window cannot be made taller.
    void setRolledUp(bool rolledUp) override;
    // Docked, the caption strip gives way to cmdDockedName, which opens the filter.
    void showDockedName(bool docked) override;
    // The clause in force, so a restored filter is saved again as it was.
    QString layoutTail() const override { return DBWhere; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // False when the press is refused outside the select state.
    bool msDvcDbase_MouseDown(const QPoint &at);
    // True when the key went no further.
    bool msDvcDbase_KeyDown(int key);
    void setCaption(const QString &caption);
    // Makes this window the host's and shows only the View items a database window has;
    // the sort choice is checked when asked.
    void prepareViewMenu(bool checkSortChoice);
    // The File (0) and View (1) labels pop up the host's menus.
    void Label1_MouseDown(int index);
    // A click on the caption pops up the host's whole menu.
    void lblCaption_MouseUp(const QPoint &global);
    void msDvcDbase_Expand(QTreeWidgetItem *node);
    void msDvcDbase_DblClick(QTreeWidgetItem *node);
    void fillManufacturer(QTreeWidgetItem *node);

    QString m_deviceDatabase;
    DvcDatabaseServices m_services;
    cDBFilter objDBFilter;
    int m_unrolledHeight = 0; // sngUnrolledHeight, pixels
    QPushButton *cmdDockedName;
    QLabel *Label1[2];
    QTreeWidget *msDvcDbase;
    QSizeGrip *m_grip;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

} // namespace kvdesign
