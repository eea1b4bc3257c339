// frmFind.h - the Design Sheet Browser: walks a folder and the folders below it for
// sheet files, keeps those whose devices meet the advanced criteria, and opens a found
// sheet in the design application. Modeless; closing it during a search stops the
// search first.
#pragma once

#include "design/views/SheetCriteriaSearch.h"
#include "design/views/SheetFolderWalk.h"
#include "design/views/SheetOutline.h"
#include "foundation/FolderChooser.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvdesign {

class frmAttributeInput;

class frmFind : public QWidget {
public:
    struct Shell {
        // modKVDesign.OpenDesignSheet with the file and no work-order prompt.
        std::function<void(const QString &)> openDesignSheet;
        std::function<void()> focusMainWindow;
        // Lets the user's pending events run (between subfolders of a walk); when not
        // given, the window lets them run itself, at most every few hundredths of a second.
        std::function<void()> letEventsRun;
    };
    explicit frmFind(Shell shell, QWidget *parent = nullptr);
    ~frmFind() override;

    AttributeCriteria criteria;
    SheetOutline outline;
    SheetCriteriaSearch search{criteria};
    // The disk unless a test gives another reader.
    const FolderReader *folderReader;

    bool searching() const { return m_searching; }
    QString currentFolder() const { return m_folders.folder(); }
    frmAttributeInput *attributeInput() const;

    void Drive1_Change(const QString &drive);
    void Dir1_Change(const QString &folder);
    void CmdGo_Click();
    void CmdCancel_Click();
    void CmdExit_Click();
    void SearchAttribute_Click();
    void OpenSheet_Click();
    void Outline1_Click();
    void Outline1_Expand(int index);
    void Outline1_Collapse(int index);

    QGroupBox *SSFrame1;
    QGroupBox *SSFrame2;
    QComboBox *Drive1;
    QListWidget *Dir1;
    QLineEdit *Text1; // hidden: the file pattern
    QTreeWidget *Outline1;
    QPushButton *CmdGo;
    QPushButton *cmdCancel;
    QPushButton *OpenSheet;
    QPushButton *SearchAttribute;
    QPushButton *CmdExit;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class OutlineView;
    void Form_Load();
    void letEventsRun();
    void setSearchControls(bool searching);
    int selectedIndex() const;

    Shell m_shell;
    kv::FolderChooser m_folders{{}};
    FolderReader m_diskReader;
    std::unique_ptr<OutlineView> m_view;
    QPointer<frmAttributeInput> m_attributeInput;
    QElapsedTimer m_sinceEvents;
    bool m_cancel = false;
    bool m_searching = false;
    bool m_closeAfterSearch = false;
};

} // namespace kvdesign
