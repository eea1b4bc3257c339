/*
 * Runs the INI file calls on real files in a folder made for each test, and compares both the
 * values returned and the exact bytes left on disk. Reads answer a missing or unreadable file with
 * the caller's default, while writes that fail raise a VbError that names the path. A write
 * replaces or adds its own line and keeps the others as they were. ProfileBatch gathers the writes
 * to one path in memory, where reads already see them, and puts them into the file when the
 * outermost batch ends.
 */
#include "platform/win/Profile.h"
#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"
#include "testing/FileSizeLimit.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

using namespace win;
using kvtest::FileSizeLimit;
using kvtest::readFile;
using kvtest::writeFile;

namespace {

// Gives 0 when the file cannot be examined. Tests compare two results to tell whether a file was
// replaced: a new file put in its place has another inode even if the bytes are equal.
ino_t inodeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// A UTF-16 file's bytes, with its byte order mark.
QByteArray utf16(const QString &text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        // Each code unit is split by hand, so a lone surrogate passes through as it is, where an
        // encoder would put a replacement character. The ö of "Köln", U+00F6, becomes 00 F6 in
        // big-endian order and F6 00 in little-endian.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

TEST(Profile, ReadsWithWindowsSemantics) {
    // Long enough to show that no fixed buffer cuts the value short.
    const QString longValue(5000, QLatin1Char('x'));
    struct Case {
        const char *name;
        QByteArray file;
        const char *section;
        const char *key;
        QString expected; // "<default>" when the default must come back
    };
    // Some rows depend on details. The byte FC alone is not valid UTF-8, so that line is read as
    // ANSI and gives the same name as the UTF-8 row. Lookup goes on into later sections of the
    // same name when the first lacks the key. A header without its closing bracket opens no
    // section, so the key below it belongs to none. The UTF-16 row states its length, 8 characters
    // of 2 bytes, because the text contains NULs.
    const Case cases[] = {
        {"plain", "[Paths]\nSheets=/data/sheets\n", "Paths", "Sheets", "/data/sheets"},
        {"CRLF", "[Paths]\r\nSheets=/data/sheets\r\nIcons=/i\r\n", "Paths", "Sheets", "/data/sheets"},
        {"CRLF last key", "[Paths]\r\nSheets=/s\r\nIcons=/i\r\n", "Paths", "Icons", "/i"},
        {"UTF-8 BOM before first section", "\xEF\xBB\xBF[Paths]\nSheets=/s\n", "Paths", "Sheets", "/s"},
        {"UTF-8 text", "[License Info]\nUser Name=J\xC3\xBCrgen\n", "License Info", "User Name",
         QString::fromUtf8("J\xC3\xBCrgen")},
        {"ANSI text", "[License Info]\nUser Name=J\xFCrgen\n", "License Info", "User Name",
         QString::fromUtf8("J\xC3\xBCrgen")},
        {"sections and keys are case-blind", "[Recent Files]\nRecent File 0=a.kds\n", "RECENT files",
         "recent FILE 0", "a.kds"},
        {"blanks around names and values", "  [ Paths ]  \n  Sheets  =  /s p  \n", "Paths", "Sheets", "/s p"},
        {"first of duplicate keys wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        {"first of duplicate sections wins", "[A]\nk=1\n[B]\nk=3\n[a]\nk=2\n", "A", "k", "1"},
        {"key only in a later duplicate section", "[A]\nx=1\n[a]\nk=2\n", "A", "k", "2"},
        {"comment lines are skipped", "[A]\n;k=commented\nk=real\n", "A", "k", "real"},
        {"a comment key is no key", "[A]\n; k=commented\n", "A", "k", "<default>"},
        {"semicolon inside a value stays", "[A]\nk=a;b\n", "A", "k", "a;b"},
        {"equals sign inside a value stays", "[Custom]\nQuery=Price = 10\n", "Custom", "Query", "Price = 10"},
        {"empty value is a value", "[A]\nk=\n", "A", "k", ""},
        {"key without equals sign has no value", "[A]\nk\n", "A", "k", "<default>"},
        {"keys before any section belong to none", "k=1\n[A]\n", "A", "k", "<default>"},
        {"missing section", "[A]\nk=1\n", "B", "k", "<default>"},
        {"missing key", "[A]\nk=1\n", "A", "j", "<default>"},
        {"no newline at the end", "[A]\nk=last", "A", "k", "last"},
        {"quotes around a value are dropped", "[A]\nk=\" padded \"\n", "A", "k", " padded "},
        {"single quotes too", "[A]\nk='x'\n", "A", "k", "x"},
        {"unmatched quote stays", "[A]\nk=\"x\n", "A", "k", "\"x"},
        {"very long value read whole", "[A]\nk=" + longValue.toLatin1() + "\n", "A", "k", longValue},
        {"section header with trailing comment", "[A] ; note\nk=1\n", "A", "k", "1"},
        {"broken section header is ignored", "[A\nk=1\n", "A", "k", "<default>"},
        {"UTF-16 with BOM", QByteArray("\xFF\xFE", 2) + QByteArray("[\0A\0]\0\n\0k\0=\0v\0\n\0", 16), "A",
         "k", "v"},
    };
    kvtest::RunDir run;
    const QString path = run.path("case.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row reuses one path, so each read also has to notice that the content has changed
        // since the row before.
        writeFile(path, c.file);
        // The marker is turned into the default really passed in. This keeps "the default came
        // back" apart from an empty value, which is a valid result of its own.
        const QString expected =
            c.expected == QLatin1String("<default>") ? QStringLiteral("DEF") : c.expected;
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "DEF", path), expected);
    }
}

TEST(Profile, MissingOrUnreadableFileGivesDefault) {
    kvtest::RunDir run;
    EXPECT_EQ(GetPrivateProfileString("A", "k", "dflt", run.root() + "/none.ini"), "dflt");
    EXPECT_EQ(GetPrivateProfileString("A", "k", "dflt", run.root() + "/no/folder/none.ini"), "dflt");
    // Opening a folder as a file must end in the default too, not in an error.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "dflt", run.root()), "dflt"); // a folder
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, run.root() + "/none.ini"), 7);
    EXPECT_TRUE(GetPrivateProfileSectionNames(run.root() + "/none.ini").isEmpty());
}

TEST(Profile, APipeNamedLikeTheFileReadsAsMissingWithoutWaitingOnIt) {
    kvtest::RunDir run;
    const QString pipe = run.root() + "/plan.kdf";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a pipe with no writer would block, so a reader that fails to check the file type
    // first would hang here.
    EXPECT_EQ(GetPrivateProfileString("Kavolent Groundview Map", "Version", "none", pipe), "none");
    EXPECT_TRUE(GetPrivateProfileSection("Kavolent Groundview Map", pipe).isEmpty());
    EXPECT_TRUE(GetPrivateProfileSectionNames(pipe).isEmpty());
}

TEST(Profile, IntegerIsTheLeadingNumber) {
    struct Case {
        const char *value;
        int expected;
    };
    // Parsing skips leading blanks, takes a sign and digits, and stops at the first character that
    // does not fit: " 42 px" is 42 and "12.7" is 12. A 0x prefix in either case means hexadecimal,
    // so "0X10z" is 16, but a leading zero does not mean octal. Text without a number, even a lone
    // "-", is 0; only an empty value gives the default, 99.
    const Case cases[] = {
        {"42", 42}, {" 42 px", 42}, {"-15", -15}, {"+3", 3},  {"0x1F", 31},  {"12.7", 12},
        {"abc", 0}, {"", 99},       {"-", 0},     {"007", 7}, {"0X10z", 16},
    };
    kvtest::RunDir run;
    const QString path = run.path("int.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        writeFile(path, QByteArray("[A]\nn=") + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("A", "n", 99, path), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileInt("A", "missing", 99, path), 99);
}

TEST(Profile, WriteChangesOnlyItsLine) {
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QByteArray before = "; settings of the design application\r\n"
                              "[Paths]\r\n"
                              "Sheet Directory = /old\r\n"
                              "; icons live here\r\n"
                              "Icon Directory=/icons\r\n"
                              "\r\n"
                              "[Miscellaneous]\r\n"
                              "Show Grid=Yes\r\n";
    writeFile(path, before);
    // Section and key are found without regard to case, and the file's own spelling of the key
    // stays. The blanks around the equals sign do not survive, as the line is written anew.
    WritePrivateProfileString("paths", "SHEET DIRECTORY", "/new", path);
    QByteArray expected = before;
    expected.replace("Sheet Directory = /old", "Sheet Directory=/new");
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheet Directory", "", path), "/new");

    // A new key goes after the section's last key, a new section at the end.
    WritePrivateProfileString("Paths", "Maps Directory", "/maps", path);
    WritePrivateProfileString("Print Headers", "Left Header", "Design Sheet", path);
    // The new key goes above the blank line that closes the section, not below it. Both new lines
    // take the CRLF ends of the file, and a blank line sets the new section apart.
    expected.replace("Icon Directory=/icons\r\n", "Icon Directory=/icons\r\nMaps Directory=/maps\r\n");
    expected += "\r\n[Print Headers]\r\nLeft Header=Design Sheet\r\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST(Profile, WriteCreatesFileAndKeepsBomAndLastLine) {
    kvtest::RunDir run;
    const QString created = run.root() + "/new.ini";
    WritePrivateProfileString("Custom", "Query", "Price > 10", created);
    // A new file gets plain LF line ends, no byte order mark and no blank line before its first
    // section.
    EXPECT_EQ(readFile(created), "[Custom]\nQuery=Price > 10\n");

    const QString bom = run.path("bom.ini");
    writeFile(bom, "\xEF\xBB\xBF[A]\nk=1");
    WritePrivateProfileString("A", "j", "2", bom);
    // The old last line had no line end. One is added first, or the new key would run into the
    // value of k.
    EXPECT_EQ(readFile(bom), "\xEF\xBB\xBF[A]\nk=1\nj=2\n");
}

TEST(Profile, ValuesReadBackAsWritten) {
    kvtest::RunDir run;
    const QString path = run.root() + "/values.ini";
    // The reader trims blanks and drops one pair of matching quotes, so values with blanks at the
    // ends or quotes of their own come back whole only if the writer protects them.
    const QString values[] = {"plain",
                              "  leading and trailing  ",
                              "\"quoted\"",
                              "'single'",
                              "",
                              "a;b=c",
                              QString(100000, QLatin1Char('v')),
                              QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")};
    int n = 0;
    for (const QString &value : values) {
        SCOPED_TRACE(n);
        // The trace above takes its number before the increment, so it names the same key as this
        // line.
        const QString key = QStringLiteral("key%1").arg(n++);
        WritePrivateProfileString("Values", key, value, path);
        EXPECT_EQ(GetPrivateProfileString("Values", key, "DEF", path), value);
    }
}

// A file's lines as the writer must keep them: every untouched line byte for byte, with
// its own line end, whatever the file's encoding or damage; and each untouched key reads
// the same after the write as before it.
TEST(Profile, AWriteLeavesUntouchedLinesByteForByte) {
    // A high surrogate with no partner is not valid text, so decoding the file and encoding it
    // again would change these bytes.
    const QString loneSurrogate = QStringLiteral("odd=") + QChar(0xD800) + QStringLiteral(" x");
    struct Case {
        const char *name;
        QByteArray before, after; // after writing edit=new
    };
    // The first row shows why the encoding is judged line by line. Its only bytes that are not
    // UTF-8 are in the edited line; if they made the whole file ANSI, C3 A9 would read as two
    // characters before the write and as one é after it. The later rows keep damaged bytes, each
    // line's own end, a last line without an end and a lone carriage return.
    const Case cases[] = {
        {"ANSI, the write removes its only bytes that are not UTF-8",
         "[A]\r\nmojibake=Caf\xC3\xA9\r\nedit=\xE9t\xE9\r\n", "[A]\r\nmojibake=Caf\xC3\xA9\r\nedit=new\r\n"},
        {"ANSI, other lines keep theirs", "[A]\nname=J\xFCrgen\nedit=1\nnote=\xE6\x97\xA5\n",
         "[A]\nname=J\xFCrgen\nedit=new\nnote=\xE6\x97\xA5\n"},
        {"UTF-8 with a BOM and invalid bytes", "\xEF\xBB\xBF[A]\nbroken=\xFF\xFE!\xC3\nedit=1\n",
         "\xEF\xBB\xBF[A]\nbroken=\xFF\xFE!\xC3\nedit=new\n"},
        {"UTF-16 LE with a lone surrogate",
         utf16("[A]\r\n" + loneSurrogate + "\r\nedit=1\r\nk=K\u00F6ln\r\n", false),
         utf16("[A]\r\n" + loneSurrogate + "\r\nedit=new\r\nk=K\u00F6ln\r\n", false)},
        {"UTF-16 BE", utf16("[A]\nk=\u65E5\u672C\nedit=1", true),
         utf16("[A]\nk=\u65E5\u672C\nedit=new", true)},
        {"mixed line ends", "[A]\r\nk=1\nedit=1\r\nj=2\n", "[A]\r\nk=1\nedit=new\r\nj=2\n"},
        {"carriage return alone at the end", "[A]\nedit=1\nk=1\r", "[A]\nedit=new\nk=1\r"},
    };
    kvtest::RunDir run;
    const QString path = run.path("encoding.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.before);
        // Called before and after the write, this gives the section's pairs without the edited
        // one. Equal lists prove that the other keys kept their values and their order, which
        // equal bytes alone do not prove if the way they are decoded changes.
        auto untouched = [&] {
            auto entries = GetPrivateProfileSection("A", path);
            entries.removeIf([](const QPair<QString, QString> &e) { return e.first == "edit"; });
            return entries;
        };
        const auto entriesBefore = untouched();
        WritePrivateProfileString("A", "edit", "new", path);
        EXPECT_EQ(readFile(path), c.after);
        EXPECT_EQ(GetPrivateProfileString("A", "edit", "", path), "new");
        EXPECT_EQ(untouched(), entriesBefore);
    }
}

// A key added after a last line without a whole line end gets a line of its own, so
// that it reads back and the last line keeps its value.
TEST(Profile, ANewKeyAfterALastLineWithoutALineEndReadsBack) {
    struct Case {
        const char *name;
        QByteArray before, after; // after writing added=new
    };
    // The old last line is completed before the new one is added. In the plain file the lone
    // carriage return gives way to a newline. In the UTF-16 rows the odd byte at the end is
    // dropped, as half a code unit can't be kept in front of new text; the big-endian row keeps
    // its whole carriage return and gets a newline after it, while the added line ends in LF like
    // the header.
    const Case cases[] = {
        {"no line end", "[A]\nk=1", "[A]\nk=1\nadded=new\n"},
        {"carriage return alone", "[A]\nk=1\r", "[A]\nk=1\nadded=new\n"},
        {"UTF-16 cut within its last code unit", utf16("[A]\r\nk=1", false) + QByteArray(1, '\0'),
         utf16("[A]\r\nk=1\r\nadded=new\r\n", false)},
        {"UTF-16 BE cut within its last code unit", utf16("[A]\nk=1\r", true) + "\r",
         utf16("[A]\nk=1\r\nadded=new\n", true)},
    };
    kvtest::RunDir run;
    const QString path = run.path("last.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.before);
        WritePrivateProfileString("A", "added", "new", path);
        EXPECT_EQ(readFile(path), c.after);
        EXPECT_EQ(GetPrivateProfileString("A", "added", "", path), "new");
        // The old value must be exactly "1", with no stray carriage return and nothing of the new
        // line attached.
        EXPECT_EQ(GetPrivateProfileString("A", "k", "", path), "1");
    }
}

// A new value goes into an ANSI file in ANSI when ANSI holds it and reads back the same;
// otherwise that one line is UTF-8, and the lines around it keep their bytes.
TEST(Profile, NewValuesInAnAnsiFile) {
    kvtest::RunDir run;
    const QString path = run.path("ansi.ini");
    writeFile(path, "[A]\nname=J\xFCrgen\n");
    // F6 on its own is not valid UTF-8, so the "city" line can be stored in ANSI and is read back
    // as such. ANSI has no character for the "jp" value, so that line has to be UTF-8.
    const struct {
        const char *key;
        QString value;
        QByteArray line;
    } cases[] = {
        {"city", QString::fromLatin1("K\xF6ln"), "city=K\xF6ln\n"},
        {"jp", QString::fromUtf8("\xE6\x97\xA5"), "jp=\xE6\x97\xA5\n"},
        // "Ã©" in ANSI would be the UTF-8 bytes of "é"
        {"mojibake", QString::fromUtf8("\xC3\x83\xC2\xA9"), "mojibake=\xC3\x83\xC2\xA9\n"},
    };
    QByteArray expected = "[A]\nname=J\xFCrgen\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        WritePrivateProfileString("A", c.key, c.value, path);
        // The expected text grows with each row, so every comparison also covers the lines added
        // earlier.
        expected += c.line;
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(GetPrivateProfileString("A", c.key, "", path), c.value);
        EXPECT_EQ(GetPrivateProfileString("A", "name", "", path), QString::fromUtf8("J\xC3\xBCrgen"));
    }
}

TEST(Profile, NamesThatWouldBreakTheFileAreRefused) {
    kvtest::RunDir run;
    const QString path = run.path("inject.ini");
    writeFile(path, "[A]\nk=1\n");
    // Each row would change the meaning of the file if written as it stands. A line break in a
    // value or name starts lines of its own, here even a new section; "k=j" would read back as key
    // k with a value starting with j; ";k" would be a comment; and an empty name could not be
    // looked up.
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"A", "k", "x\n[Admin]\nrights=all"},
        {"A]\n[B", "k", "v"},
        {"A", "k\nj", "v"},
        {"A", "k=j", "v"},
        {"A", ";k", "v"},
        {"A", "", "v"},
        {"", "k", "v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        try {
            WritePrivateProfileString(c.section, c.key, c.value, path);
            // Reached only if the call returned normally. The failure is recorded without leaving
            // the loop, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_TRUE(e.description().contains(path));
        }
    }
    // Compared once after all rows: a refused call must leave no trace, whichever row it was.
    EXPECT_EQ(readFile(path), "[A]\nk=1\n");
}

TEST(Profile, DeleteKeyAndSection) {
    kvtest::RunDir run;
    const QString path = run.path("del.ini");
    writeFile(path, "[A]\nk=1\nj=2\n[B]\nx=1\n[a]\nk=3\n");
    // Both [A] and [a] hold a k, and the names match without regard to case. Removing only the
    // first would let k=3 from the later section show through. The emptied [a] keeps its header.
    DeletePrivateProfileKey("a", "K", path);
    // Every copy goes, so no older duplicate comes back.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "gone", path), "gone");
    EXPECT_EQ(readFile(path), "[A]\nj=2\n[B]\nx=1\n[a]\n");
    // Here the headers go too, for both spellings of the section.
    DeletePrivateProfileSection("A", path);
    EXPECT_EQ(readFile(path), "[B]\nx=1\n");
    // Deleting what is not there writes nothing and creates no file.
    DeletePrivateProfileKey("Z", "k", run.root() + "/absent.ini");
    EXPECT_FALSE(QFile::exists(run.root() + "/absent.ini"));
}

TEST(Profile, EnumeratesSectionsAndKeysOnce) {
    kvtest::RunDir run;
    const QString path = run.path("enum.ini");
    writeFile(path, "[Paths]\nA=1\n[Misc]\nFlag\nb=2\n[PATHS]\na=3\nC=4\n; D=5\n");
    // Sections whose names differ only in case count as one, under the first spelling. The same
    // holds for keys: A and a are listed once as A, C joins from the later section, and the
    // commented D is left out.
    EXPECT_EQ(GetPrivateProfileSectionNames(path), QStringList({"Paths", "Misc"}));
    EXPECT_EQ(GetPrivateProfileKeyNames("paths", path), QStringList({"A", "C"}));
    EXPECT_EQ(GetPrivateProfileKeyNames("Misc", path), QStringList({"Flag", "b"}));
    // Flag has no equals sign, so it is listed among the key names but makes no pair with a value.
    const QList<QPair<QString, QString>> misc = {{"b", "2"}};
    EXPECT_EQ(GetPrivateProfileSection("Misc", path), misc);
}

TEST(Profile, CacheNeverStale) {
    kvtest::RunDir run;
    const QString path = run.path("cache.ini");
    writeFile(path, "[A]\nk=1\n");
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", path), "1");
    // Same size, rewritten in place by another program within the same instant.
    writeFile(path, "[A]\nk=2\n");
    // Size and time stamp may both be unchanged here, so a remembered copy checked by those alone
    // would still answer 1.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", path), "2");
    QFile::remove(path);
    // A deleted file must be noticed as well, or the old content would outlive it.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "gone", path), "gone");
}

TEST(Profile, BareFileNameLiesInWindowsFolder) {
    kvtest::RunDir run;
    WritePrivateProfileString("Kavolent::Design32", "Path", "/opt/draftwell", "WIN.INI");
    EXPECT_TRUE(QFile::exists(run.winDir() + "/WIN.INI"));
    // The short calls without a path use the same WIN.INI, so what one form writes the other
    // reads, in both directions.
    EXPECT_EQ(GetProfileString("kavolent::design32", "path", ""), "/opt/draftwell");
    WriteProfileString("Kavolent::Tally", "Path", "/opt/tally");
    EXPECT_EQ(GetPrivateProfileString("Kavolent::Tally", "Path", "", winIniPath()), "/opt/tally");
    EXPECT_EQ(GetProfileInt("Kavolent::Tally", "Missing", 3), 3);
}

TEST(Profile, UnwritableFolderGivesErrorAndNothingChanges) {
    kvtest::RunDir run;
    // A file where the folder should be: tests run as root, so modes cannot refuse.
    writeFile(run.path("blocker"), "not a folder");
    // The parent of this path is a regular file, so opening anything below it fails for every
    // user, root included.
    const QString path = run.root() + "/blocker/KVDESIGN.INI";
    try {
        WritePrivateProfileString("Paths", "Sheet Directory", "/x", path);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        // Either error number is accepted here; the path in the description is what the caller can
        // rely on.
        EXPECT_TRUE(e.number() == 75 || e.number() == 70) << e.number();
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
    }
    EXPECT_EQ(readFile(run.root() + "/blocker"), "not a folder");
    // No half-made file may stay beside the blocker.
    EXPECT_EQ(QDir(run.root()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList({"blocker"}));
}

TEST(Profile, FailedWriteKeepsTheOldFile) {
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QByteArray before = "[Paths]\nSheet Directory=/old\n";
    writeFile(path, before);
    // Reading first lets any remembered content build up, so the read after the failure also shows
    // that the failed value did not get into it.
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheet Directory", "", path), "/old");

    // A full disk: the new content cannot be written.
    bool raised = false;
    try {
        // The old file has 29 bytes and would fit, but the new value alone has 1000. The limit
        // lives inside the try block, so it is lifted before the handler runs and does not affect
        // the checks below.
        FileSizeLimit limit(64);
        WritePrivateProfileString("Paths", "Sheet Directory", QString(1000, QLatin1Char('n')), path);
    } catch (const vb::VbError &e) {
        raised = true;
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(path));
    }
    EXPECT_TRUE(raised);
    // The old bytes can survive only if the new content is not written over them in place.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheet Directory", "", path), "/old");
    EXPECT_EQ(QDir(run.root()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList({"KVDESIGN.INI"}));
}

TEST(Profile, UnreadableFileIsNotReplacedByAWrite) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file modes refuse nothing to root";
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QByteArray before = "[Paths]\nSheets=/s\n";
    writeFile(path, before);
    // Now the file can be written but not read. This separates the two cases: a read may fall back
    // to its default, but a write needs the existing lines, and going on without them would
    // replace the file with the new key alone.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheets", "dflt", path), "dflt");
    try {
        WritePrivateProfileString("Paths", "Icons", "/i", path);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 70);
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
    }
    // Reading is allowed again, or the comparison below could not see the content.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheets", "dflt", path), "/s");
}

TEST(ProfileBatch, ManyKeysMakeOneFileWithAllOfThemOnCommit) {
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QByteArray before = "; kept comment\r\n[Miscellaneous]\r\nGrid Size=16\r\nOld=1\r\n\r\n"
                              "; leads into Paths\r\n[Paths]\r\nSheets=/s\r\n";
    writeFile(path, before);
    {
        ProfileBatch batch(path);
        // Odd numbers go to Paths and even ones to Recent Files, 75 each. The calls switch section
        // every time, so each key has to be placed in the middle of the pending text and not just
        // at its end.
        for (int i = 0; i < 150; ++i)
            WritePrivateProfileString(i % 2 ? "Paths" : "Recent Files", QString("Key %1").arg(i),
                                      QString("Value %1").arg(i), path);
        WritePrivateProfileString("Miscellaneous", "Grid Size", "10", path);
        DeletePrivateProfileKey("Miscellaneous", "Old", path);

        // Nothing reached the file yet; reads see the pending content.
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(GetPrivateProfileString("Paths", "Key 149", "", path), "Value 149");
        EXPECT_EQ(GetPrivateProfileInt("Miscellaneous", "Grid Size", 0, path), 10);
        EXPECT_EQ(GetPrivateProfileString("Miscellaneous", "Old", "gone", path), "gone");
        EXPECT_EQ(GetPrivateProfileSectionNames(path),
                  QStringList({"Miscellaneous", "Paths", "Recent Files"}));
        batch.commit();
    }
    const QByteArray after = readFile(path);
    // The first change keeps the place of Grid Size, the deleted key leaves no gap, and the
    // comment and blank line before Paths stay where they were. Key 1 is the first odd number and
    // follows the existing Sheets.
    EXPECT_TRUE(after.startsWith("; kept comment\r\n[Miscellaneous]\r\nGrid Size=10\r\n\r\n"
                                 "; leads into Paths\r\n[Paths]\r\nSheets=/s\r\nKey 1=Value 1\r\n"))
        << after.toStdString();
    const QStringList recent = GetPrivateProfileKeyNames("Recent Files", path);
    // ASSERT, since first() and last() need a list that is not empty.
    ASSERT_EQ(recent.size(), 75);
    EXPECT_EQ(recent.first(), "Key 0");
    EXPECT_EQ(recent.last(), "Key 148");
    // The 75 new keys and Sheets, which was there before.
    EXPECT_EQ(GetPrivateProfileKeyNames("Paths", path).size(), 76);
    EXPECT_EQ(filesIn(run.root()), QStringList({"KVDESIGN.INI"}));
}

TEST(ProfileBatch, NestedBatchesWriteOnceWhenTheOutermostEnds) {
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QString other = run.path("WIN.INI");
    {
        ProfileBatch outer(path);
        {
            ProfileBatch inner(path);
            WritePrivateProfileString("A", "inner", "1", path);
            // The outer batch is still open, so this commit only closes the inner level. If the
            // repeated call below counted again, it would end the outer batch and write the file
            // too early.
            inner.commit();
            inner.commit(); // a second commit is no second end
        }
        EXPECT_FALSE(QFile::exists(path));
        // Other files are written at once.
        WritePrivateProfileString("A", "other", "1", other);
        EXPECT_EQ(readFile(other), "[A]\nother=1\n");
        WritePrivateProfileString("A", "outer", "2", path);
        EXPECT_FALSE(QFile::exists(path));
        outer.commit();
    }
    // The keys stand in the order they were written, whichever level they came from.
    EXPECT_EQ(readFile(path), "[A]\ninner=1\nouter=2\n");

    // A batch that changes nothing writes nothing (a rewrite would give a new inode).
    const ino_t written = inodeOf(path);
    {
        ProfileBatch unchanged(path);
        // The file already holds this value, so the pending text equals what is on disk and the
        // final write can be left out.
        WritePrivateProfileString("A", "inner", "1", path);
        unchanged.commit();
    }
    EXPECT_EQ(inodeOf(path), written);
}

TEST(ProfileBatch, FailedFinalWriteRaisesAndKeepsTheOldFile) {
    kvtest::RunDir run;
    const QString path = run.path("KVDESIGN.INI");
    const QByteArray before = "[Paths]\nSheet Directory=/old\n";
    writeFile(path, before);
    // Declared outside any inner block, so the object still exists during the checks after the
    // failed commit. They show that commit() itself ends the batch even when it fails, not the
    // destructor.
    ProfileBatch batch(path);
    WritePrivateProfileString("Paths", "Sheet Directory", QString(1000, QLatin1Char('n')), path);
    WritePrivateProfileString("Paths", "Icons", "/i", path);
    try {
        // The limit is needed only around the commit, as the writes above stayed in memory.
        FileSizeLimit limit(64);
        batch.commit();
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(filesIn(run.root()), QStringList({"KVDESIGN.INI"}));
    // The batch is over: reads see the file again, and writes go straight to it.
    EXPECT_EQ(GetPrivateProfileString("Paths", "Sheet Directory", "", path), "/old");
    EXPECT_EQ(GetPrivateProfileString("Paths", "Icons", "missing", path), "missing");
    WritePrivateProfileString("Paths", "Icons", "/i", path);
    EXPECT_EQ(readFile(path), "[Paths]\nSheet Directory=/old\nIcons=/i\n");
}

TEST(ProfileBatch, AFailureReachesTheCallerThroughCommitNeverTheDestructor) {
    // A destructor that throws while another exception is on its way ends the program, and a batch
    // may well be left that way. This is checked when the test is compiled.
    static_assert(std::is_nothrow_destructible_v<ProfileBatch>);
    kvtest::RunDir run;
    writeFile(run.path("blocker"), "not a folder");
    const QString path = run.root() + "/blocker/KVDESIGN.INI";
    bool raised = false;
    try {
        // The batch lives inside the try block, so its destructor runs before the handler does. It
        // must let the error from commit() through unchanged.
        ProfileBatch batch(path);
        WritePrivateProfileString("Paths", "Sheet Directory", "/x", path);
        batch.commit();
    } catch (const vb::VbError &e) {
        raised = true;
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(readFile(run.root() + "/blocker"), "not a folder");

    // Without commit() the end of the scope still tries the write, and stays quiet.
    EXPECT_NO_THROW({
        ProfileBatch batch(path);
        WritePrivateProfileString("Paths", "Sheet Directory", "/x", path);
    });
    EXPECT_EQ(readFile(run.root() + "/blocker"), "not a folder");

    // Left by another exception, the batch keeps that exception and still writes what it holds.
    const QString good = run.path("good.ini");
    // The two batches are destroyed in reverse order: the good one writes its file, then the
    // blocked one fails without a sound. The caller must still get the runtime_error, not a
    // VbError from the blocked path.
    EXPECT_THROW(
        {
            ProfileBatch blocked(path);
            ProfileBatch batch(good);
            WritePrivateProfileString("A", "k", "1", good);
            WritePrivateProfileString("A", "k", "1", path);
            throw std::runtime_error("stop");
        },
        std::runtime_error);
    EXPECT_EQ(readFile(good), "[A]\nk=1\n");
}
