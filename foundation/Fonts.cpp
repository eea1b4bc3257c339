// Fonts.cpp - dialog fonts over Qt's application font, label fonts from the string table.
#include "foundation/Fonts.h"

#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <mutex>

namespace kv {

namespace {

constexpr int kFaceLength = 79; // the name buffer's 80 characters, its NUL included

bool isLocked(const QWidget &control) {
    return control.objectName().compare(QLatin1String("lblLocked"), Qt::CaseInsensitive) == 0;
}

// points <= 0: each widget keeps its own size.
void applyFont(QWidget &form, const QString &face, int points) {
    // The form comes first, then its widgets at every depth. A locked label is skipped by itself;
    // widgets inside it would still be changed.
    QList<QWidget *> widgets{&form};
    widgets += form.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (isLocked(*widget))
            continue;
        // Starts from the widget's own font, so that bold, italic and the like survive and only
        // the face, and perhaps the size, changes.
        QFont font = widget->font();
        font.setFamily(face);
        if (points > 0)
            font.setPointSize(points);
        widget->setFont(font);
    }
}

// A size text of the string table as a whole number; a damaged entry (no size, or one
// no font can have) gives the English value.
int sizeText(int id, int expected) {
    try {
        // An entry "10" gives 10. Text without a leading number reads as 0 and gives the expected
        // value, as does a number too large for CInt, which raises the error caught below.
        const int size = vb::CInt(vb::Val(LoadResText(id, QString::number(expected))));
        return size > 0 ? size : expected;
    } catch (const vb::VbError &) {
        return expected;
    }
}

} // namespace

void InstallFontSubstitutes() {
    static std::once_flag once;
    // A second thread arriving during the first call waits here, so no caller goes on with a
    // half-filled table.
    std::call_once(once, [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
        const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
        const QStringList gothic{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                                 QStringLiteral("VL Gothic"), QStringLiteral("DejaVu Sans")};
        for (const char *face :
             {"Arial", "Helvetica", "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
              "Tahoma", "Verdana", "default truetype font"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        for (const char *face : {"Courier New", "Courier", "Lucida Console"})
            QFont::insertSubstitutions(QString::fromLatin1(face), mono);
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"), serif);
        // The full-width spellings are entries of their own, since Qt looks a substitute up by the
        // face's name. The last font in the list has to serve when none of the Japanese ones is
        // installed.
        for (const QString &face : {QStringLiteral("MS Gothic"), QStringLiteral("MS PGothic"),
                                    QStringLiteral("MS UI Gothic"), QStringLiteral("ＭＳ ゴシック"),
                                    QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS Mincho")})
            QFont::insertSubstitutions(face, gothic);
    });
}

void GetSystemGuiFont(const QWidget &form, QString &face, int &size) {
    InstallFontSubstitutes();
    // Asks for the application's font for this kind of widget, not the form's own font, so a font
    // set on the form earlier does not influence the result.
    const QFont font = QApplication::font(&form);
    face = font.family();
    // Both point sizes are -1 for a font set in pixels, which leads to the conversion below: 16
    // pixels at 96 dots per inch are 16 * 72 / 96 = 12 points. The lower bound of 1 keeps the
    // division from meeting a resolution of 0.
    size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    if (size <= 0) // a font given in pixels: points at the form's resolution
        size = qRound(font.pixelSize() * 72.0 / std::max(1, form.logicalDpiY()));
}

QString ApplySystemFont(QWidget &form, bool apply, FontSizing sizing) {
    QString face;
    int size = 0;
    GetSystemGuiFont(form, face, size);
    face.truncate(kFaceLength);
    // Without apply the form stays untouched and the call only tells the face. The 0 passed for
    // Keep makes applyFont leave each size alone.
    if (apply)
        applyFont(form, face,
                  sizing == FontSizing::System     ? size
                  : sizing == FontSizing::BaseSize ? BaseFontSize()
                                                   : 0);
    return face;
}

QString ApplyDialogFont(QWidget &form, bool apply) {
    return ApplySystemFont(form, apply);
}

QString ApplyFixedFont(QWidget &form, bool apply) {
    InstallFontSubstitutes();
    // The Windows name is set and returned even where that font is not installed; Qt picks the
    // substitute when it draws, which is why the table is filled first.
    const QString face = QStringLiteral("Courier New");
    if (apply)
        applyFont(form, face, 10);
    return face;
}

QString LabelFontName() {
    InstallFontSubstitutes();
    // The face from the string table may be one of the Windows names, so the substitutes must be
    // in place before a caller builds a font from it.
    return LoadResText(9, QStringLiteral("Arial"));
}

int LabelFontSize() {
    return sizeText(10, 8);
}

int BaseFontSize() {
    return sizeText(11, 8);
}

} // namespace kv
