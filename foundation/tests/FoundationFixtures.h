// FoundationFixtures.h - what the foundation tests share: log lines caught instead
// of written (testing/LogCatcher.h), and a string table written for the test.
#pragma once

#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/StringTable.h"
#include "testing/EnvScope.h"
#include "testing/LogCatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Texts print as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kvtest {

// A string table written to a temporary file and made the current one; the program's
// own table comes back afterwards. Rows are number, tab, text as the table file has them.
class TestTable {
public:
    explicit TestTable(const QByteArray &rows) {
        const QString path = m_dir.filePath("strings.tsv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows);
        file.close();
        EXPECT_TRUE(kv::StringTable::loadFromFile(path));
    }
    ~TestTable() { kv::StringTable::reset(); }

private:
    QTemporaryDir m_dir;
};

// Sets the running program (and its title) for one test and puts the default back.
class ProgramScope {
public:
    ProgramScope(kv::ProgramId id, const QString &title) {
        kv::setProgram(id);
        kv::setApplicationTitle(title);
    }
    ~ProgramScope() {
        kv::setProgram(kv::ProgramId::Design);
        kv::setApplicationTitle({});
    }
};

} // namespace kvtest
