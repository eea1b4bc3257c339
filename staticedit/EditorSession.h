// EditorSession.h - what one editor window does with its files, without a screen: the
// working copy made at load, the save that brings it back over the target with a backup,
// and the question when the editor closes. Messages are the foundation's MsgBox.
#pragma once

#include "staticedit/PriceTableModel.h"
#include "staticedit/ProgramState.h"

#include <QObject>
#include <QString>
#include <functional>

namespace kvstatic {

class EditorSession : public QObject {
    Q_OBJECT
public:
    // Writes whatever the grid still holds (an open cell editor); raises vb::VbError when
    // it cannot.
    using FlushPending = std::function<void()>;

    // The editor's marks of open targets go to `program`, and its boxes carry its title.
    EditorSession(TargetKind kind, const QString &targetPath, const QString &description,
                  ProgramState &program, QObject *parent = nullptr);
    ~EditorSession() override;

    // Makes the working copy and opens the grid's table on it; false after telling the
    // user why not (the window then closes). Marks the target open program-wide.
    bool load();
    // Clears the program-wide marks of this editor (its window unloads).
    void unload();

    // The save sequence; true ("Saved") when the editor may close.
    bool SaveChanges(const FlushPending &flush = {});
    // The question and the save of every close; true when the close goes on.
    bool QueryUnload(const FlushPending &flush = {});
    // File > Save Changes and Close: asks, saves; true when the editor should close.
    bool SaveAndClose(const FlushPending &flush = {});

    PriceTableModel *model() const { return m_model; }
    TargetKind kind() const { return m_kind; }
    const QString &description() const { return m_description; }
    const QString &strTargetPath() const { return m_targetPath; }
    const QString &strTempPath() const { return m_tempPath; }
    bool booChanged() const { return m_changed; }
    bool booDeviceDatabase() const { return m_kind == TargetKind::DatabaseDevices; }
    // The last copy back failed: the working copy holds the user's changes and stays.
    bool keepsWorkingCopy() const { return m_copyBackFailed; }
    // The name a kept working copy takes: the target's extension in place of ".tmp", so
    // that no sweep of temporary files at a later start takes the user's changes.
    static QString keptPathFor(const QString &workingCopy, const QString &target);

    // The backup's name: the target's with its extension replaced by "bak".
    static QString backupPathFor(const QString &target);

signals:
    void changedChanged(bool changed);
    // The grid should take the focus again (a pending edit could not be written).
    void focusGridRequested();

private:
    void releaseWorkingCopy();
    void keepWorkingCopy();
    void setChanged(bool changed);
    // A box with the program's title.
    void tell(int textId, const QVariantList &args, int style) const;

    ProgramState &m_program;
    TargetKind m_kind;
    QString m_targetPath;
    QString m_description;
    QString m_tempPath;
    QString m_paletteKey;
    bool m_changed = false;
    bool m_copyBackFailed = false;
    bool m_loaded = false;
    PriceTableModel *m_model;
};

} // namespace kvstatic
