// NameFolding.h - how a sheet's names compare: as SQLite's NOCASE does, ASCII letters
// folded to lower case and nothing else.
#pragma once

namespace kvf::detail {

constexpr char16_t foldedNameChar(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace kvf::detail
