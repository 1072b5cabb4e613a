/*
 * Opens a private QSQLITE connection under a name made unique by a random UUID, so it never meets
 * the program's own connections. Write opens the plain path with a busy timeout of 5000 ms; the
 * read modes pass a file URI with read-only and URI flags, Immutable adding the immutable
 * parameter.
 */
#include "core/data/sqlite_file.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>
#include <QUuid>

SqliteFile::SqliteFile(const QString &file, Use use)
    : name_(QStringLiteral("sqlite-file-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (use == Write) {
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        return;
    }
    // Only a URI can carry the query parameter; the path is made absolute first.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + (use == Immutable ? QStringLiteral("?immutable=1") : QString()));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
}

SqliteFile::~SqliteFile()
{
    // Passing false keeps a closed connection closed; it is closed before the name is removed.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}
