#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Database;
struct ConnectionSettings;
namespace schema {
struct Table;
}

// A plant's database moved from one engine to another (`veldaro
// --copy-database FROM TO`): SQLite, PostgreSQL, Firebird, either way.
namespace database_copy {

// One table's row count and a content checksum that every engine gives
// alike: each row's values in one text form (numbers as the nearest double,
// texts as stored, NULL marked), hashed, and the hashes summed, so the
// order an engine returns the rows in does not count.
struct Fingerprint {
    qint64 rows = 0;
    quint64 sum = 0;
    bool operator==(const Fingerprint &) const = default;
};
Fingerprint fingerprint(const Database &db, const schema::Table &table);

// The schema's tables that hold rows, each with its count ("r_suju 12행").
QStringList tables_with_rows(const Database &db);

// Copies every table of the schema: refuses a target that holds data
// (ActionError naming its tables, nothing written), makes the target's
// missing tables, copies each table in one transaction, and compares each
// table's fingerprint on both sides; a difference throws ActionError naming
// the table.  `progress` gets a line for each table and each 20,000 rows.
void copy(const Database &from, const Database &to, const std::function<void(const QString &line)> &progress);

// One side of the command: a connection file (a name ending in ".ini", its
// [connection] group, without the VELDARO_DB_* variables) or an SQLite
// database file.
ConnectionSettings side(const QString &argument);

}
