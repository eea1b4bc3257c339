// DaoFixture.h - small databases made for the tests of the engine layer, and the check
// that an operation raises a given engine error.
#pragma once

#include "platform/dao/Database.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <functional>
#include <gtest/gtest.h>

namespace daotest {

using kvtest::errorOf;

// A database with table "parts": a counter, a short text key, a number, a date, a flag
// and a long binary value; three rows.
class PartsDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path(QStringLiteral("parts.db"));
        db = dao::CreateDatabase(path);
        db.Execute(QStringLiteral("CREATE TABLE parts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT(10) "
                                  "COLLATE NOCASE, qty INTEGER, added DATETIME, flag BOOLEAN, pic BLOB)"));
        db.Execute(QStringLiteral("CREATE INDEX parts_name ON parts (name)"));
        const char *names[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < 3; ++i)
            db.Execute(QStringLiteral("INSERT INTO parts (name, qty) VALUES (?, ?)"),
                       {names[i], (i + 1) * 10});
    }
    kvtest::RunDir dir;
    QString path;
    dao::Database db;
};

} // namespace daotest
