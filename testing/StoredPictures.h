// StoredPictures.h - the pictures a saved design or palette holds for its devices, as the
// bytes its picture table keeps, and the check that each slow picture was kept as the older
// file held it while a drawn one was stored as drawn. Header only, for the test programs
// that link the engine layer (kv_dao) and the toolkit's pictures.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace kvtest {

// Each device's stored picture by the device's top label (LabelTop).
inline QHash<QString, QByteArray> storedPicturesByLabel(const QString &file) {
    dao::Statement stored(dao::openConnection(file, true),
                          QStringLiteral("SELECT c.LabelTop, p.Picture FROM chassisObjects c "
                                         "JOIN pictures p ON p.PictureID = c.DisplayIcon"));
    QHash<QString, QByteArray> pictureOf;
    while (stored.step())
        pictureOf.insert(stored.text(0), stored.blob(1));
    return pictureOf;
}

// In file, the devices labelled "slow N" keep slow[N] as it was; the device labelled drawn
// keeps a PNG that shows red.
inline void expectSlowKeptAndDrawnStored(const QString &file, const QList<QByteArray> &slow,
                                         const QString &drawn) {
    const QHash<QString, QByteArray> pictureOf = storedPicturesByLabel(file);
    for (int i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictureOf.value(QStringLiteral("slow %1").arg(i)), slow[i]) << "the older file's own bytes";
    }
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(pictureOf.value(drawn), "PNG")) << "drawn, stored as drawn";
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
}

} // namespace kvtest
