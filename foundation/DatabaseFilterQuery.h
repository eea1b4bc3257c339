// DatabaseFilterQuery.h - the custom device database filter of DBFILTER.INI [Custom]
// "Query", turned into the one query the device database window runs.
#pragma once

#include <QString>
#include <optional>

namespace kv {

// Longest query taken from the file; a longer one is refused whole, never cut.
inline constexpr int kMaxCustomQueryLength = 999;

struct CustomQuery {
    QString query; // empty without a filter
    bool on = false;
    QString refusal; // the message for the user when the text was refused
};

// The filter for the value of "Query" (nothing when the key is missing): a WHERE
// condition gets the chassis query in front, a whole chassis query is used as it is;
// no value means no filter; another SELECT or an over-long text is refused.
CustomQuery ParseCustomQuery(const std::optional<QString> &value);

} // namespace kv
