// DatabaseFilterQuery.cpp - checks the text of the custom device database filter.
#include "foundation/DatabaseFilterQuery.h"

namespace kv {

namespace {
const QString kChassisQuery = QStringLiteral("SELECT * FROM ChassisObjects WHERE ");
}

CustomQuery ParseCustomQuery(const std::optional<QString> &value) {
    CustomQuery result;
    if (!value || value->isEmpty())
        return result;
    if (value->size() > kMaxCustomQueryLength) {
        result.refusal = QStringLiteral("The custom Device Database query is too complex. "
                                        "The Device Database will not be filtered.");
        return result;
    }
    // The whole chassis prefix is tested before the bare SELECT, because a chassis query begins
    // with SELECT too and would otherwise be refused. Case is ignored but blanks count: with two
    // blanks after SELECT the text ends in the refusal below.
    if (value->startsWith(kChassisQuery, Qt::CaseInsensitive)) {
        result.query = *value;
        result.on = true;
    } else if (!value->startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
        // The limit was checked on the text alone, so a condition of 999 characters gives a longer
        // query here.
        result.query = kChassisQuery + *value;
        result.on = true;
    } else {
        result.refusal = QStringLiteral("Invalid format for custom database query. "
                                        "The Device Database will not be filtered.");
    }
    return result;
}

} // namespace kv
