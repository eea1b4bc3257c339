// Utf8Check.h - whether bytes are valid UTF-8, the test by which a reader tells text
// written in UTF-8 from text in a code page.
#pragma once

#include <QtGlobal>

namespace dao {

// True for well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool isValidUtf8(const char *bytes, qsizetype length);

} // namespace dao
