// DesignFileNames.cpp - the file dialogs' filters for design sheet files.
#include "design/sheet/DesignFileNames.h"

#include "foundation/modResource.h"

namespace kvdesign {

QStringList designSheetNameFilters() {
    // Text 2104 holds pairs of a description and a pattern, separated by "|".
    const QStringList parts = kv::GetResString(2104).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (pattern.compare(QLatin1String("*.kds"), Qt::CaseInsensitive) == 0)
            pattern = QStringLiteral("*.kds *.KDS");
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), pattern));
    }
    return filters;
}

} // namespace kvdesign
