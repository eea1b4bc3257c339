// SettingsFixture.h - a fresh run-time folder with WIN.INI pointing at an install folder
// of the test's own, the settings of a fresh program, and caught log lines and messages.
#pragma once

#include "FoundationFixtures.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/Settings.h"
#include "platform/common/kvcomm.h"
#include "platform/win/Profile.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kvtest {

// Thrown by the test's program end, so that a test sees where the program would stop.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::resetSettings();
        kv::setTwipsPerPixel(15, 15);
        m_install = m_run.root() + "/install/";
        QDir().mkpath(m_install);
        win::WriteProfileString("Kavolent::Design32", "Path", m_install);
        setDeviceDatabase(m_install + "template.kdt");
        kv::setSettingsUi(
            {[this](const QString &text, bool) { messages << text; }, [] { throw ProgramEnded(); }});
        kv::ini_RestoreSettings(); // the settings file and folders, as every loader needs them
    }
    void TearDown() override { kv::resetSettings(); }

    // The common library's configuration names this device database, which exists.
    static void setDeviceDatabase(const QString &path) {
        writeFile(path, "");
        const QString config = kvcomm::KVConfigurationPath();
        win::WritePrivateProfileString("Installation", "Device Database", path, config);
        win::WritePrivateProfileString("Installation", "Last Revision", "3.1.0", config);
        win::WritePrivateProfileString("Installation", "Code Revision", "3.1.0.0", config);
    }

    QString install() const { return m_install; }
    QString iniPath() const { return m_install + "KVDESIGN.INI"; }
    void writeIni(const QString &section, const QString &key, const QString &value) {
        win::WritePrivateProfileString(section, key, value, iniPath());
    }
    QString readIni(const QString &section, const QString &key, const QString &file = {}) const {
        return win::GetPrivateProfileString(section, key, "<missing>", file.isEmpty() ? iniPath() : file);
    }
    bool logged(const QString &text) const {
        for (const LogLine &line : log.lines)
            if (line.text.contains(text))
                return true;
        return false;
    }
    static void writeFile(const QString &path, const QByteArray &content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    RunDir m_run;
    LogCatcher log;
    QStringList messages;

private:
    QString m_install;
};

} // namespace kvtest
