#pragma once
#include "core/framework/database.h"

#include <QString>

// A connection of its own to an SQLite file, closed and removed at the end,
// so a backup, a restore or a check can run on any thread beside the
// program's connections.  `ReadOnly` never writes the file; `Immutable`
// also makes SQLite take it as nobody's to write (a backup): no -wal or
// -shm beside it, and a write-ahead log of it is not read.
class SqliteFile {
public:
    enum Use { Write, ReadOnly, Immutable };
    explicit SqliteFile(const QString &file, Use use = Write);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    Database db() const { return Database(name_); }

private:
    QString name_;
};
