// Sounds.cpp - event sounds through the desktop's sound player, started detached with
// an argument list.
#include "platform/win/Sounds.h"

#include "platform/win/RegistryTree.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace win {

namespace {

QString &playerSetting() {
    // Built on first use and shared by the setter and the getter. Empty means that no player was
    // chosen.
    static QString player;
    return player;
}

QString freedesktopName(const QString &event) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("menucommand"), QStringLiteral("menu-click")},
        {QStringLiteral("menupopup"), QStringLiteral("menu-popup")},
        {QStringLiteral("systemasterisk"), QStringLiteral("dialog-information")},
        {QStringLiteral("systemexclamation"), QStringLiteral("dialog-warning")},
        {QStringLiteral("systemhand"), QStringLiteral("dialog-error")},
        {QStringLiteral("systemquestion"), QStringLiteral("dialog-question")},
        {QStringLiteral(".default"), QStringLiteral("bell")},
    };
    // The table's keys are in lower case, so the event is trimmed and lowered to match: "
    // SystemHand" finds "dialog-error". An unknown event gives an empty name.
    return names.value(event.trimmed().toLower());
}

} // namespace

void setSoundPlayer(const QString &program) {
    playerSetting() = program;
}

QString soundPlayer() {
    if (!playerSetting().isEmpty())
        return playerSetting();
    return QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
}

bool PlaySystemSound(const QString &event) {
    // The event becomes a single level of the key path below, and a slash in it would split into
    // further levels and address another key.
    if (event.trimmed().isEmpty() || event.contains(QLatin1Char('\\')) || event.contains(QLatin1Char('/')))
        return false;
    QString argument;
    // The empty value name asks for the key's default value, which holds the path of the sound
    // file chosen for the event.
    const auto chosen = RegQueryValue(
        RegRoot::CurrentUser, QStringLiteral("AppEvents\\Schemes\\Apps\\.Default\\%1\\.Current").arg(event),
        QString());
    // A chosen file wins only while it exists. A missing file, an empty choice or a number value
    // falls through to the named sound of the desktop.
    if (chosen && chosen->typeId() == QMetaType::QString && QFileInfo(chosen->toString()).isFile())
        argument = QStringLiteral("--file=") + chosen->toString();
    else if (const QString name = freedesktopName(event); !name.isEmpty())
        argument = QStringLiteral("--id=") + name;
    const QString player = soundPlayer();
    if (argument.isEmpty() || player.isEmpty())
        return false;
    QProcess process;
    process.setProgram(player);
    process.setArguments({argument});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // True tells that the player was started, not that a sound was heard. The player runs
    // detached, so it outlives this local QProcess and the caller does not wait for the sound to
    // end.
    return process.startDetached();
}

} // namespace win
