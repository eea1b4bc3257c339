// LanguageScope.h - the program's texts in one language for a scope: KV_LANG set and the
// string table read again, then both put back when the scope ends.
#pragma once

#include "foundation/StringTable.h"
#include "testing/EnvScope.h"

namespace kvtest {

class LanguageScope {
public:
    explicit LanguageScope(const char *language) : m_language("KV_LANG", QByteArray(language)) {
        kv::StringTable::reset();
    }
    ~LanguageScope() { kv::StringTable::reset(); } // read again in the language put back
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    EnvScope m_language;
};

} // namespace kvtest
