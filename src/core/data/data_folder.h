#pragma once
#include <QString>

// The program's data folder: the embedded database (unless the connection
// settings name another file), the outage journal and its refused file,
// the support log, the lock and, by default, the backups.  It is the
// account's alone: the folder 0700, every file in it 0600.
namespace data_folder {

QString path();

// What the office is told once at start-up (the log and the status line)
// when another account may read or write the data folder, or the embedded
// database's files (`sqlite_file` and its -wal and -shm; empty on a server),
// with the commands that make them the owner's alone; empty when they are.
// The folder of a database file set elsewhere is the office's business.
QString open_to_others_warning(const QString &folder, const QString &sqlite_file);

}
