// DBFilterChoices.h - the entries the filter dialog offers in its five lists, read from
// the device database's lookup tables.
#pragma once

#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace kvdesign {

struct DBFilterChoice {
    QString text;
    qint64 id = 0;
};

// The entries of list n (the numbering of cDBFilter), in the table's order. Device
// types, connectors and protocols holding "*" are left out (they cannot be matched
// as such); rows without a text are left out too, and a manufacturer name that
// stands twice (two tags, or two letter cases) is offered once. Database errors go to the caller.
QList<DBFilterChoice> loadDBFilterChoices(dao::Database &db, int n);

} // namespace kvdesign
