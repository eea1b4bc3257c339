// FileNamesTest.cpp - the three file-name routines over a table of names, with either
// separator.
#include "import/FileNames.h"

#include <gtest/gtest.h>

namespace kvimport {
namespace {

TEST(FileNames, FoldersExtensionsAndSubstitutions) {
    struct Case {
        const char *name;
        const char *folder;     // StripFileName
        const char *withoutExt; // StripFileExt
        const char *hashed;     // SubstituteFileExt with "#"
    } cases[] = {
        {"C:\\data\\assets.dbf", "C:\\data", "C:\\data\\assets", "C:\\data\\assets#dbf"},
        {"/home/me/data/assets.dbf", "/home/me/data", "/home/me/data/assets", "/home/me/data/assets#dbf"},
        {"C:\\my.dir\\file", "C:\\my.dir", "C:\\my", "C:\\my#dir\\file"}, // the last dot lies in a folder
        {"J456123.TXT", "", "J456123", "J456123#TXT"},
        {"no-dot", "", "no-dot", ""},
        {"mixed\\sep/name.tar.gz", "mixed\\sep", "mixed\\sep/name.tar", "mixed\\sep/name.tar#gz"},
        {"/trailing/", "/trailing", "/trailing/", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(StripFileName(name), QString::fromLatin1(c.folder));
        EXPECT_EQ(StripFileExt(name), QString::fromLatin1(c.withoutExt));
        EXPECT_EQ(SubstituteFileExt(name, "#"), QString::fromLatin1(c.hashed));
    }
}

} // namespace
} // namespace kvimport
