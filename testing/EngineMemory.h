// EngineMemory.h - the memory the database engine may use, bounded for one scope (the programs
// set it once at start), in all or beyond what it holds already. Header only, for tests that
// link the database layer.
#pragma once

#include "platform/dao/Sqlite.h"

#include <sqlite3.h>

namespace kvtest {

class EngineMemory {
public:
    explicit EngineMemory(qint64 bytes) : m_old(dao::memoryLimit()) { dao::setMemoryLimit(bytes); }
    // Room for bytes more than the engine holds now: what the test made before counts not.
    static qint64 beyondInUse(qint64 bytes) { return qint64(sqlite3_memory_used()) + bytes; }
    ~EngineMemory() { dao::setMemoryLimit(m_old); }
    EngineMemory(const EngineMemory &) = delete;
    EngineMemory &operator=(const EngineMemory &) = delete;

private:
    qint64 m_old;
};

} // namespace kvtest
