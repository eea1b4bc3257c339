// FrameworkFixture.h - what the framework's tests share: a fresh run-time folder and
// design manager per test, error checks, and small SQLite files made on the spot.
#pragma once

#include "platform/dao/Sqlite.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"
#include "testing/VbErrors.h"

#include <QString>
#include <gtest/gtest.h>

namespace kvftest {

// A SQLite file at path holding what sql makes.
inline void makeDatabase(const QString &path, const char *sql) {
    try {
        dao::openConnection(path, false, true)->execute(QString::fromUtf8(sql));
    } catch (const vb::VbError &e) {
        ADD_FAILURE() << e.what();
    }
}

// One SQL value of a file, read with plain SQL as other programs read sheet files.
inline QString queryText(const QString &path, const char *sql) {
    try {
        dao::Statement q(dao::openConnection(path, true), QString::fromUtf8(sql));
        return q.step() ? q.text(0) : QStringLiteral("<no row>");
    } catch (const vb::VbError &) {
        return QStringLiteral("<error>");
    }
}

class FrameworkTest : public ::testing::Test {
protected:
    QString file(const QString &name) const { return run.path(name); }

    kvtest::RunDir run;
    kvf::KVFramework framework;
};

} // namespace kvftest
