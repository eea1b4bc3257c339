// ProgramStart.cpp - the program's identity, Qt's translations and the window icon.
#include "foundation/ProgramStart.h"

#include "foundation/StringTable.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace kv {

namespace {

struct InstalledTranslation {
    QPointer<QTranslator> translator;
    QString language;
};

InstalledTranslation &installed() {
    static InstalledTranslation current;
    return current;
}

} // namespace

bool InstallQtTranslations(const QString &language) {
    InstalledTranslation &current = installed();
    if (current.translator && current.language == language)
        return true;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    delete current.translator; // removes itself from the application
    current.language = language;
    if (language == QLatin1String("en"))
        return false; // Qt's own texts are English
    auto *translator = new QTranslator(app);
    // qtbase holds the texts of the widgets, the standard dialogs and print support.
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current.translator = translator;
    return true;
}

QIcon ProgramIcon(ProgramId id) {
    const QString name = programFileName(id);
    return QIcon(QStringLiteral(":/icons/%1/%1-icon.svg").arg(name));
}

void StartProgram(ProgramId id) {
    setProgram(id);
    InstallQtTranslations(StringTable::language());
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setWindowIcon(ProgramIcon(id));
}

} // namespace kv
