// Fonts.cpp - the system font face put on a window and its controls, sizes kept.
#include "splash/Fonts.h"

#include <QFontDatabase>
#include <QWidget>

namespace kvsplash::Fonts {

namespace {

constexpr int kFaceBuffer = 80; // characters, the terminating NUL included

void setFace(QWidget *w, const QString &face) {
    QFont font = w->font();
    font.setFamily(face);
    w->setFont(font);
}

} // namespace

QString ApplySystemFont(QWidget *form, bool apply) {
    QString face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const qsizetype nul = face.indexOf(QChar(0));
    if (nul >= 0)
        face.truncate(nul);
    face.truncate(kFaceBuffer - 1);
    if (apply) {
        setFace(form, face);
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (control->objectName().compare(QLatin1String("lblLocked"), Qt::CaseInsensitive) != 0)
                setFace(control, face);
        }
    }
    return face;
}

QString ApplyDialogFont(QWidget *form, bool apply) {
    return ApplySystemFont(form, apply);
}

} // namespace kvsplash::Fonts
