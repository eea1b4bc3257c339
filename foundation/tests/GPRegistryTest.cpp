// GPRegistryTest.cpp - registry values by path: texts, 32-bit numbers, and Null; keys
// opened or created, listed, and values that can be read.
#include "foundation/GPRegistry.h"
#include "foundation/AnswerProvider.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"
#include "platform/win/RegistryTree.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

// Writes registry values by root, key and name, reads them back and lists them, to fix what
// callers get for good, missing, damaged and overlong entries. A read returns a variant whose type
// follows the stored kind and which is null when there is nothing usable. Each test that touches
// the registry first makes its own RunDir and counts on finding none of its keys there, so the
// RunDir must come before the first registry call. The listing tests also install scripted
// answers, because a failed listing reports its error in a message box.
TEST(GPRegistry, ValuesKeepTheirKind) {
    kvtest::RunDir run;
    const QString key = "Software\\Microsoft\\Shared Tools\\MSInfo";
    // Reading what was never written gives null, which callers can tell from a stored empty text.
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Path").isNull());
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, key, "Path", "/usr/bin/hardinfo"), 0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Path"),
              QVariant(QString("/usr/bin/hardinfo")));
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::CurrentUser, key, "Path").isNull()); // another root
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Other").isNull());

    EXPECT_EQ(kv::RegWriteDWord(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Runs", 42), 0);
    // The number comes back as a signed 32-bit integer and not as text, so the stored kind
    // survives the round trip.
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Runs"), QVariant(qint32(42)));
    // A negative number shows that the 32 bits are read back as signed: -2 must not return as
    // 4294967294.
    EXPECT_EQ(kv::RegWriteDWord(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Minus", -2), 0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Minus"),
              QVariant(qint32(-2)));
}

TEST(GPRegistry, DamagedValuesAreNullAndTextsEndAtNul) {
    kvtest::RunDir run;
    const QString hive = win::registryHiveFile(kv::RegRoot::LocalMachine);
    // The next line writes to the hive file directly, past the registry functions, so the folder
    // has to be made here first.
    QDir().mkpath(win::windowsDir() + "/registry/hives");
    // "zz" is not a hexadecimal number. The damaged entry must read as null, since a 0 would look
    // like a real value.
    win::WritePrivateProfileString("Software\\Odd", "Number", "dword:zz", hive);
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, "Software\\Odd", "Number").isNull());
    // The text is put together from pieces because a C string literal would end at the NUL.
    // Writing it succeeds, but only the 6 characters before the NUL can be read back.
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, "Software\\Odd", "Text",
                                 QString("before") + QChar(0) + "after"),
              0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::LocalMachine, "Software\\Odd", "Text"),
              QVariant(QString("before")));
    // An empty key path is refused with -1, where the successful writes return 0.
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, "", "Text", "x"), -1); // a value needs a key
}

TEST(GPRegistry, Helpers) {
    EXPECT_EQ(kv::TrimAtNull(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(kv::TrimAtNull("abc"), "abc");
    // Without a second argument the default is an empty text, so the result is a text variant and
    // no longer null.
    EXPECT_EQ(kv::NullToDefault(QVariant()), QVariant(QString()));
    EXPECT_EQ(kv::NullToDefault(QVariant(), 5), QVariant(5));
    // A value that is not null passes through as it is, even when the default has another type.
    EXPECT_EQ(kv::NullToDefault(QVariant(QString("x")), 5), QVariant(QString("x")));
}

TEST(GPRegistry, OpenOrCreateKeyMakesTheMissingLevels) {
    kvtest::RunDir run;
    const QString path = "Software\\Kavolent\\Draftwell\\Settings";
    // Makes sure the key is missing at the start; otherwise the checks of each level below would
    // prove nothing.
    EXPECT_FALSE(win::RegKeyExists(kv::RegRoot::CurrentUser, "Software\\Kavolent"));
    const kv::RegKey key = kv::RegOpenOrCreateKey(kv::RegRoot::CurrentUser, path);
    // Stops the test here on failure, because the lines below use the opened key.
    ASSERT_TRUE(key);
    EXPECT_EQ(key.path, path);
    // One call has to create all four levels, and each must exist as a key of its own and not just
    // as part of a longer path.
    for (const QString &level :
         QStringList{"Software", "Software\\Kavolent", "Software\\Kavolent\\Draftwell", path}) {
        SCOPED_TRACE(level.toStdString());
        EXPECT_TRUE(win::RegKeyExists(kv::RegRoot::CurrentUser, level));
    }
    EXPECT_TRUE(win::RegEnumValues(kv::RegRoot::CurrentUser, path).isEmpty()); // a key without values
    EXPECT_FALSE(win::RegKeyExists(kv::RegRoot::LocalMachine, path));

    // An existing key opens as it is, values and all.
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::CurrentUser, path, "Colour", "red"), 0);
    // The path in lower case must find the key made above, as registry names ignore case. Had it
    // made a new key or emptied the old one, the value read next would be lost.
    EXPECT_TRUE(kv::RegOpenOrCreateKey(kv::RegRoot::CurrentUser, path.toLower()));
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::CurrentUser, path, "Colour"), QVariant(QString("red")));
}

TEST(GPRegistry, AKeyThatCannotBeCreatedIsZero) {
    kvtest::RunDir run;
    kvtest::writeFile(win::windowsDir() + "/registry"); // a file where the hives' folder goes
    // The failure shows as a key that tests false, so callers must check the key before using it.
    EXPECT_FALSE(kv::RegOpenOrCreateKey(kv::RegRoot::CurrentUser, "Software\\Kavolent"));
}

TEST(GPRegistry, SubKeysAndValueNamesAreListed) {
    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider(&answers);
    const QString key = "Software\\Kavolent";
    // Writing a value also makes the keys above it. Only "Draftwell" may show up in the list,
    // because "Paths" lies one level deeper.
    kv::RegWriteString(kv::RegRoot::LocalMachine, key + "\\Draftwell\\Paths", "Help", "/help");
    kv::RegWriteString(kv::RegRoot::LocalMachine, key + "\\Tally", "", "the unnamed value");
    // A key without values must still be listed as a sub-key, so its existence has to be stored
    // apart from any value.
    kv::RegOpenOrCreateKey(kv::RegRoot::LocalMachine, key + "\\Empty");
    kv::RegWriteString(kv::RegRoot::LocalMachine, key, "", "unnamed");
    kv::RegWriteString(kv::RegRoot::LocalMachine, key, "Version", "3.1");
    kv::RegWriteDWord(kv::RegRoot::LocalMachine, key, "Runs", 4);

    // Starts with an old entry to show that a listing replaces the contents of the list and does
    // not add to them.
    QStringList names{"left over"};
    EXPECT_EQ(kv::RegEnumSubKeys(kv::RegRoot::LocalMachine, key, names), 3);
    // The names come in the order in which the keys were made; sorted, "Empty" would stand before
    // "Tally".
    EXPECT_EQ(names, QStringList({"Draftwell", "Tally", "Empty"}));
    EXPECT_EQ(kv::RegEnumValueNames(kv::RegRoot::LocalMachine, key, names), 2);
    EXPECT_EQ(names, QStringList({"Version", "Runs"})); // the unnamed value is skipped
    EXPECT_EQ(kv::RegEnumSubKeys(kv::RegRoot::LocalMachine, key + "\\Empty", names), 0);
    EXPECT_EQ(kv::RegEnumValueNames(kv::RegRoot::LocalMachine, key + "\\Empty", names), 0);
    // An empty key is an ordinary result of 0 and opens no box. A missing key also gives 0, but
    // with a box, as the next test shows.
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST(GPRegistry, AFailedListShowsItsErrorInABox) {
    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider(&answers);
    const QString key = "Software\\Kavolent";
    // The names lie on both sides of each limit: 255 and 256 characters for keys, 127 and 128 for
    // values. The fitting name is written first, so it is listed before the one that fails.
    kv::RegWriteString(kv::RegRoot::CurrentUser, key + "\\" + QString(255, 'k'), "v", "fits");
    kv::RegWriteString(kv::RegRoot::CurrentUser, key + "\\" + QString(256, 'l'), "v", "too long");
    kv::RegWriteString(kv::RegRoot::CurrentUser, key, QString(127, 'n'), "fits");
    kv::RegWriteString(kv::RegRoot::CurrentUser, key, QString(128, 'm'), "too long");
    const struct {
        const char *what;
        std::function<int(QStringList &)> list;
        // The names that can still be returned: none for a missing key, and one where a fitting
        // name stands beside an overlong one.
        int count;
        QString shown;
    } cases[] = {
        {"a missing key's sub-keys",
         [](QStringList &n) { return kv::RegEnumSubKeys(kv::RegRoot::CurrentUser, "Software\\None", n); }, 0,
         "error... The registry key HKEY_CURRENT_USER\\Software\\None does not exist."},
        {"a missing key's values",
         [](QStringList &n) { return kv::RegEnumValueNames(kv::RegRoot::Users, "Nobody", n); }, 0,
         "error... The registry key HKEY_USERS\\Nobody does not exist."},
        {"a sub-key name longer than its buffer",
         [&](QStringList &n) { return kv::RegEnumSubKeys(kv::RegRoot::CurrentUser, key, n); }, 1,
         "error... The name " + QString(256, 'l') +
             " under HKEY_CURRENT_USER\\Software\\Kavolent is "
             "longer than 255 characters."},
        {"a value name longer than its buffer",
         [&](QStringList &n) { return kv::RegEnumValueNames(kv::RegRoot::CurrentUser, key, n); }, 1,
         "error... The name " + QString(128, 'm') +
             " under HKEY_CURRENT_USER\\Software\\Kavolent is "
             "longer than 127 characters."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList names;
        // The answers gather over all cases, so the count is taken before each call to show that
        // it opens exactly one box.
        const qsizetype asked = answers.asked().size();
        EXPECT_EQ(c.list(names), c.count);
        EXPECT_EQ(names.size(), c.count);
        // Must hold before the last question is read, or that text could belong to an earlier
        // case.
        ASSERT_EQ(answers.asked().size(), asked + 1);
        EXPECT_EQ(answers.last().prompt, c.shown);
    }
}

TEST(GPRegistry, AValueCanBeQueriedWhenItFitsTheBuffer) {
    kvtest::RunDir run;
    // The longest text that can be queried has 254 characters; the one of 255 on the next line is
    // already too long.
    kv::RegWriteString(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Short", QString(254, 's'));
    kv::RegWriteString(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Long", QString(255, 'l'));
    kv::RegWriteDWord(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Number", 7);
    kv::RegWriteString(kv::RegRoot::ClassesRoot, ".kds", "", "KVDesign.Sheet");
    kv::RegWriteString(kv::RegRoot::ClassesRoot, ".kds", "Content Type", "application/x-kds");
    // The queries run while this array is filled, before the loop starts. Those that should fail
    // are negated, so each row must hold true. The lower case row finds a value written in mixed
    // case, and "DEFAULT" reaches the value stored under an empty name.
    const struct {
        const char *what;
        bool answer;
    } cases[] = {
        {"254 characters", kv::RegQueryUserValue("Software\\Kavolent", "Short")},
        {"255 characters", !kv::RegQueryUserValue("Software\\Kavolent", "Long")},
        {"a number", kv::RegQueryUserValue("software\\kavolent", "number")},
        {"a missing value", !kv::RegQueryUserValue("Software\\Kavolent", "None")},
        {"a missing key", !kv::RegQueryUserValue("Software\\None", "Short")},
        {"another root", !kv::RegQueryUserValue(".kds", "Content Type")},
        {"a classes value", kv::RegQueryClassesValue(".kds", "Content Type")},
        {"default, the unnamed value", kv::RegQueryClassesValue(".kds", "DEFAULT")},
        {"the classes root only", !kv::RegQueryClassesValue("Software\\Kavolent", "Short")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.answer);
    }
    // The word "default" does not make up a value: for a key that does not exist the answer is
    // still no.
    EXPECT_FALSE(kv::RegQueryClassesValue(".kdp", "default"));
}
