// BandFile.h - one band's layout as a small text file of our own: a first line naming
// the format, then "key=value" lines (name, caption, type, flags, visible, dock) and one
// "tool=" line per tool in order. Texts escape "\" as "\\" and line feeds as "\n".
#pragma once

#include "platform/bars/Band.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bars {

struct BandLayout {
    QString name;
    QString caption;
    BandType type = BandType::Toolbar;
    int flags = 0;
    bool visible = true;
    DockArea dock = DockArea::Top;
    QStringList tools;
};

QByteArray writeBandLayout(const BandLayout &layout);
// Reads a file that may come from anywhere: bounded in size and tool count; False with
// error naming the line that broke.
bool readBandLayout(const QByteArray &data, BandLayout &layout, QString *error);

// The largest file and the most tools a band file may hold.
constexpr qsizetype kMaxBandFileBytes = 256 * 1024;
constexpr int kMaxBandFileTools = 500;

} // namespace bars
