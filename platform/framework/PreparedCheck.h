// PreparedCheck.h - SQLite's check of a design sheet begun before the sheet is opened,
// for the one design a program is started with. Private to the framework.
#pragma once

#include "platform/dao/DatabaseCopy.h"
#include "platform/dao/SoundnessCheck.h"

#include <QString>
#include <memory>

namespace kvf::detail {

// The check of the file at path, on a thread of its own, and a read transaction that keeps
// the file as the check reads it until an open has copied it (see dao::DatabaseFileBytes).
struct PreparedCheck {
    ~PreparedCheck();
    QString path; // normalised
    dao::DatabaseFileBytes bytes;
    dao::ConnectionPtr held;
    std::unique_ptr<dao::SoundnessCheck> check;
};

// The prepared check of the file named path, taken from where prepareSheetOpen left it;
// nullptr when there is none for it.
std::unique_ptr<PreparedCheck> takePreparedCheck(const QString &path);

} // namespace kvf::detail
