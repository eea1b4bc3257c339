// ProgramStart.cpp - the program's identity, Qt's translations, the window icon and the
// plain message boxes.
#include "foundation/ProgramStart.h"

#include "foundation/StringTable.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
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

// Qt's own dialogs (the file dialog's questions before it deletes, the print dialog's
// before it writes, the file list's when a name cannot be used) ask in message boxes of
// their own, out of the program's reach, with a file's name in their text: as rich text,
// which Qt takes it for when it looks like HTML, it would load the pictures an <img>
// names, and a FIFO would hold the window thread for good. Every box is made plain text
// as it is polished, before it first lays out its text; the program's own are already.
class PlainMessageBoxes : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish)
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && box->textFormat() != Qt::PlainText) {
                box->setText(withoutQtsMarks(box->text()));
                box->setTextFormat(Qt::PlainText);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt's own boxes mark their words up (the file list's refusal of a name: bold, then a
    // paragraph), which plain text would show as written: the marks Qt uses go, and
    // whatever else the text holds is shown as it is.
    static QString withoutQtsMarks(QString text) {
        static const struct {
            const char *mark, *as;
        } marks[] = {{"<qt>", ""},    {"</qt>", ""}, {"<b>", ""},   {"</b>", ""},
                     {"<p>", "\n\n"}, {"</p>", ""},  {"<br>", "\n"}};
        for (const auto &m : marks)
            text.replace(QLatin1String(m.mark), QLatin1String(m.as), Qt::CaseInsensitive);
        return text;
    }
};

void showMessageBoxesPlain() {
    static QPointer<PlainMessageBoxes> filter;
    if (filter)
        return;
    filter = new PlainMessageBoxes;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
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
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setWindowIcon(ProgramIcon(id));
        showMessageBoxesPlain();
    }
}

} // namespace kv
