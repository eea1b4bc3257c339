// frmPicChoice.h - the picture browser: pictures of the device database, of a folder on
// disk and of the clipboard, dragged from here onto devices and collections.
#pragma once

#include "design/dialogs/PictureBrowserPages.h"
#include "foundation/FolderChooser.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pictures {
class PictureFill;
}
namespace dao {
class Database;
}

namespace kvdesign {

class frmPicChoice : public QWidget {
public:
    // deviceDatabase: the file of the "pictures" table; iconFolder: the first folder shown.
    // statusLine puts a text on the program's status line; clipboardClock times the
    // readings of the clipboard (empty: the steady clock).
    frmPicChoice(const QString &deviceDatabase, const QString &iconFolder, QWidget *parent = nullptr,
                 std::function<void(const QString &)> statusLine = {},
                 win::ClipboardReading::Clock clipboardClock = {});
    ~frmPicChoice() override;

    int intNextDiskPicture = 0;

    void populate_images();
    // Fills the 15 disk cells from start; returns where the next page starts.
    int populate_disk_images(int start);
    void Dir1_Change(const QString &folder);
    void Option1_Click(int index);
    void NewClipboardData();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showStatus(int text) const;
    void startPictureDrag(QLabel *image);
    void startFileDrag();
    // A page's pictures drawn later, by a fill of its own: a new page drops the last one's.
    static pictures::PictureFill &freshFill(QPointer<pictures::PictureFill> &fill, QWidget *window);
    void drawLater(qint64 pictureId);
    void drawLater(int cell, const QString &file);

    std::function<void(const QString &)> m_showStatus;
    win::ClipboardReading::Clock m_clipboardClock;
    std::unique_ptr<dao::Database> m_db;
    std::unique_ptr<DatabasePictures> m_databasePictures;
    QPointer<pictures::PictureFill> m_databaseLater, m_diskLater;
    kv::FolderChooser m_folders{pictureFilePatterns(), true};
    kv::FolderChooser m_visibleFiles{pictureFilePatterns(), false};

    QTabWidget *SSTab1;
    QList<QLabel *> Image1;
    QPushButton *Command2;
    QComboBox *Drive1;
    QListWidget *Dir1;
    QListWidget *File2;
    QRadioButton *Option1[2];
    QWidget *Picture3;
    QList<QLabel *> imgDisk;
    QPushButton *Command3;
    QLabel *Label1;
    QList<QLabel *> ClipboardImage;
};

} // namespace kvdesign
