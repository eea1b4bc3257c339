// GPRegistryTest.cpp - registry values by path: texts, 32-bit numbers, and Null.
#include "foundation/GPRegistry.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"
#include "testing/RunDir.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(GPRegistry, ValuesKeepTheirKind) {
    kvtest::RunDir run;
    const QString key = "Software\\Microsoft\\Shared Tools\\MSInfo";
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Path").isNull());
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, key, "Path", "/usr/bin/hardinfo"), 0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Path"),
              QVariant(QString("/usr/bin/hardinfo")));
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::CurrentUser, key, "Path").isNull()); // another root
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, key, "Other").isNull());

    EXPECT_EQ(kv::RegWriteDWord(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Runs", 42), 0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Runs"), QVariant(qint32(42)));
    EXPECT_EQ(kv::RegWriteDWord(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Minus", -2), 0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::CurrentUser, "Software\\Kavolent", "Minus"),
              QVariant(qint32(-2)));
}

TEST(GPRegistry, DamagedValuesAreNullAndTextsEndAtNul) {
    kvtest::RunDir run;
    const QString hive = win::registryHiveFile(kv::RegRoot::LocalMachine);
    QDir().mkpath(win::windowsDir() + "/registry/hives");
    win::WritePrivateProfileString("Software\\Odd", "Number", "dword:zz", hive);
    EXPECT_TRUE(kv::RegReadValue(kv::RegRoot::LocalMachine, "Software\\Odd", "Number").isNull());
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, "Software\\Odd", "Text",
                                 QString("before") + QChar(0) + "after"),
              0);
    EXPECT_EQ(kv::RegReadValue(kv::RegRoot::LocalMachine, "Software\\Odd", "Text"),
              QVariant(QString("before")));
    EXPECT_EQ(kv::RegWriteString(kv::RegRoot::LocalMachine, "", "Text", "x"), -1); // a value needs a key
}

TEST(GPRegistry, Helpers) {
    EXPECT_EQ(kv::TrimAtNull(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(kv::TrimAtNull("abc"), "abc");
    EXPECT_EQ(kv::NullToDefault(QVariant()), QVariant(QString()));
    EXPECT_EQ(kv::NullToDefault(QVariant(), 5), QVariant(5));
    EXPECT_EQ(kv::NullToDefault(QVariant(QString("x")), 5), QVariant(QString("x")));
}
