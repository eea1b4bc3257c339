// SystemFont.cpp - gives a window's controls the system's dialog font.
#include "dxf/SystemFont.h"

#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"
#include "platform/vb/Conversions.h"

#include <QFontDatabase>
#include <QWidget>

namespace kvdxf {

int BaseFontSize(Feedback &texts) {
    try {
        return vb::CInt(vb::Val(texts.text(txtBaseFontSize)));
    } catch (const std::exception &) {
        return 0;
    }
}

QString ApplySystemFont(QWidget *Target, bool Apply, Feedback &texts) {
    const QString face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().left(80);
    if (!Apply || !Target)
        return face;
    const int size = BaseFontSize(texts);
    for (QWidget *control : Target->findChildren<QWidget *>()) {
        if (control->objectName().compare(QLatin1String("lblLocked"), Qt::CaseInsensitive) == 0)
            continue;
        QFont font = control->font();
        font.setFamily(face);
        if (size > 0) // a control that cannot take the size keeps its own
            font.setPointSize(size);
        control->setFont(font);
    }
    return face;
}

} // namespace kvdxf
