// LabelFont.cpp - the font dialog over Qt's, limited to scalable fonts.
#include "design/dialogs/LabelFont.h"

#include "foundation/Fonts.h"
#include "foundation/modResource.h"

#include <QFontDialog>
#include <QPainter>
#include <QPixmap>

namespace kvdesign {

// Names, asks for and pictures the text settings of the label dialogs with three independent
// functions.
QString fontCaption(const QString &name, bool bold, bool italic) {
    QString caption = name;
    if (bold)
        caption += QStringLiteral(" Bold");
    if (italic)
        caption += QStringLiteral(" Italic");
    return caption;
}

std::optional<QFont> chooseScalableFont(QWidget *owner, const QFont &preset) {
    // Substitutes go in first, so they are in place when the dialog opens with the preset font.
    kv::InstallFontSubstitutes();
    bool ok = false;
    // Qt's own dialog is forced, as the limit to scalable fonts is then applied by Qt.
    const QFont chosen = QFontDialog::getFont(&ok, preset, owner, kv::LoadResText(2404),
                                              QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    return chosen;
}

QIcon alignmentIcon(int alignment) {
    QPixmap picture(20, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    const int lengths[4] = {16, 10, 14, 8};
    for (int i = 0; i < 4; ++i) {
        const int w = lengths[i];
        // For the line of length 10, x is 2 when set left, 8 when set right (ending at 17) and 5
        // when centred.
        const int x = alignment == 0 ? 2 : alignment == 1 ? 18 - w : (20 - w) / 2;
        p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(picture);
}

} // namespace kvdesign
