// EditorSession.cpp - load, save and close of one editor's files.
//
// A save never leaves the target missing or half-written: the backup is a copy of the
// target (the target stays in place), and the new contents go to a file beside the
// target that is renamed over it only once it is complete. A failed save therefore
// leaves the target as it was, and the working copy with the user's changes.
#include "staticedit/EditorSession.h"

#include "foundation/MessageBox.h"
#include "foundation/TempNames.h"
#include "platform/dao/DatabaseCopy.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/framework/SheetFileSchema.h"
#include "platform/vb/VbError.h"
#include "platform/win/FileReplace.h"
#include "platform/win/TempFiles.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/ProgramState.h"
#include "staticedit/WorkingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvstatic {

namespace {

QVariantList errorArgs(const vb::VbError &e) {
    return {e.number(), e.description()};
}

} // namespace

EditorSession::EditorSession(TargetKind kind, const QString &targetPath, const QString &description,
                             ProgramState &program, QObject *parent)
    : QObject(parent), m_program(program), m_kind(kind), m_targetPath(targetPath), m_description(description),
      m_model(new PriceTableModel(kind == TargetKind::DatabaseCards ? TableKind::Cards : TableKind::Devices,
                                  this)) {
    connect(m_model, &PriceTableModel::rowWritten, this, [this] { setChanged(true); });
}

EditorSession::~EditorSession() {
    unload();
}

QString EditorSession::backupPathFor(const QString &target) {
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? target : target.left(target.size() - suffix.size() - 1);
    return stem + QStringLiteral(".bak");
}

void EditorSession::tell(int textId, const QVariantList &args, int style) const {
    kv::MsgBox(Text(textId, args), style, m_program.strAppTitle);
}

QString EditorSession::keptPathFor(const QString &workingCopy, const QString &target) {
    QString suffix = QFileInfo(target).suffix();
    if (suffix.isEmpty() || suffix.compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0)
        suffix = QStringLiteral("kept");
    const QFileInfo copy(workingCopy);
    return copy.dir().filePath(copy.completeBaseName() + '.' + suffix);
}

void EditorSession::keepWorkingCopy() {
    m_copyBackFailed = true;
    const QString kept = keptPathFor(m_tempPath, m_targetPath);
    if (QFileInfo::exists(kept) || !QFile::rename(m_tempPath, kept))
        return; // it stays under its own name, which the message gives
    win::ReleaseTempFile(m_tempPath);
    m_tempPath = kept;
}

void EditorSession::setChanged(bool changed) {
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit changedChanged(changed);
}

bool EditorSession::load() {
    try {
        m_tempPath = kv::NewTempFileName();
        if (m_kind != TargetKind::Palette)
            dao::rollBackHotJournal(m_targetPath); // what a merge killed in its commit left
        MakeWorkingCopy(m_targetPath, m_tempPath,
                        m_kind == TargetKind::Palette ? kvf::SheetFileSchema() : dao::deviceFileSchema());
    } catch (const vb::VbError &e) {
        tell(58, errorArgs(e), kv::vbExclamation);
        return false;
    }
    setChanged(false);
    if (m_kind == TargetKind::Palette) {
        try {
            AddAlternateFields(m_tempPath);
        } catch (const vb::VbError &) {
            // A table that cannot be altered keeps its fields; the grid shows what it has.
        }
    }
    try {
        m_model->open(m_tempPath, m_targetPath);
    } catch (const vb::VbError &e) {
        // A working copy without the table is no target to edit: say so, never an empty grid.
        tell(56, errorArgs(e), kv::vbExclamation);
        return false;
    }
    m_loaded = true;
    switch (m_kind) {
    case TargetKind::DatabaseDevices:
        m_program.booDevicesOpen = true;
        break;
    case TargetKind::DatabaseCards:
        m_program.booCardsOpen = true;
        break;
    case TargetKind::Palette:
        m_paletteKey = paletteKey(m_targetPath);
        m_program.openPalettes.append(m_paletteKey);
        break;
    }
    return true;
}

void EditorSession::unload() {
    if (!m_loaded)
        return;
    m_loaded = false;
    switch (m_kind) {
    case TargetKind::DatabaseDevices:
        m_program.booDevicesOpen = false;
        break;
    case TargetKind::DatabaseCards:
        m_program.booCardsOpen = false;
        break;
    case TargetKind::Palette:
        m_program.openPalettes.removeOne(m_paletteKey);
        break;
    }
}

void EditorSession::releaseWorkingCopy() {
    m_model->close();
    if (m_tempPath.isEmpty() || m_copyBackFailed)
        return;
    try {
        win::RemoveFile(m_tempPath);
        win::ReleaseTempFile(m_tempPath);
    } catch (const vb::VbError &) {
        // A working copy that cannot be deleted stays in the temporary folder.
    }
}

bool EditorSession::SaveChanges(const FlushPending &flush) {
    try {
        if (flush)
            flush();
    } catch (const vb::VbError &e) {
        tell(65, errorArgs(e), kv::vbOKOnly);
        emit focusGridRequested();
        return false;
    }

    const QString backupPath = backupPathFor(m_targetPath);
    // The target's write lock is held while it is backed up and replaced, so that no
    // other program is in the middle of a change to it, or starts one, meanwhile.
    dao::ConnectionPtr writeLock;
    try {
        writeLock = OpenDatabaseFile(m_targetPath, false);
        Exec(writeLock, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const vb::VbError &e) {
        if (isLockError(e.number())) {
            // Another program is changing the target: nothing is touched, and the changes
            // stay in the working copy, which the message names.
            m_model->close();
            keepWorkingCopy();
            tell(61, {m_targetPath, e.number(), e.description(), m_tempPath}, kv::vbExclamation);
            setChanged(false);
            return true;
        }
        writeLock.reset(); // a target that is gone or cannot be written: the backup step says so
    }

    bool backupOk = false;
    bool proceed = true;
    try {
        // The old backup is replaced only by a complete new one.
        dao::saveDatabaseCopy(OpenDatabaseFile(m_targetPath, true), backupPath);
        backupOk = true;
    } catch (const vb::VbError &e) {
        proceed = kv::MsgBox(Text(60, {m_targetPath, e.number(), e.description()}),
                             kv::vbOKCancel | kv::vbQuestion, m_program.strAppTitle) == kv::vbOK;
    }
    if (!proceed) {
        return false;
    }

    m_model->close();
    try {
        win::ReplaceFileWithCopy(m_tempPath, m_targetPath);
        m_copyBackFailed = false;
        writeLock.reset();
        try {
            win::RemoveFile(m_tempPath);
            win::ReleaseTempFile(m_tempPath);
        } catch (const vb::VbError &) {
        }
    } catch (const vb::VbError &e) {
        writeLock.reset();
        keepWorkingCopy();
        // The target is replaced only by a whole file, so it is normally still there as
        // it was; only if something else removed it is the backup put back.
        const bool targetLost = !QFileInfo::exists(m_targetPath);
        QString text = Text(61, {m_targetPath, e.number(), e.description(), m_tempPath});
        if (targetLost && backupOk)
            text += Text(62, {m_targetPath});
        else if (targetLost && m_targetPath.right(3).toUpper() == QStringLiteral("KDT"))
            text += Text(63);
        kv::MsgBox(text, kv::vbOKOnly | kv::vbExclamation, m_program.strAppTitle);
        if (targetLost && backupOk) {
            try {
                win::ReplaceFileWithCopy(backupPath, m_targetPath);
            } catch (const vb::VbError &r) {
                tell(64, {m_targetPath, r.number(), r.description()}, kv::vbExclamation);
            }
        }
    }
    setChanged(false);
    return true;
}

bool EditorSession::QueryUnload(const FlushPending &flush) {
    if (m_changed) {
        const int answer =
            kv::MsgBox(Text(59, {m_description}), kv::vbYesNoCancel | kv::vbQuestion, Text(50));
        if (answer == kv::vbCancel)
            return false;
        if (answer == kv::vbYes) {
            if (!SaveChanges(flush))
                return false;
            releaseWorkingCopy();
            return true;
        }
        releaseWorkingCopy(); // No: every change is dropped with the working copy
        return true;
    }
    releaseWorkingCopy();
    return true;
}

bool EditorSession::SaveAndClose(const FlushPending &flush) {
    if (kv::MsgBox(Text(66), kv::vbOKCancel, m_program.strAppTitle) != kv::vbOK)
        return false;
    return SaveChanges(flush);
}

} // namespace kvstatic
