#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// Daily copies of the embedded database.  SQLite makes each one itself
// (VACUUM INTO, on a connection of its own), so the copy is one consistent
// state of the file while the program keeps writing; a plain file copy of a
// live database (and its write-ahead log) is not.
//
// The folder is `backup_folder` in the "[VELDARO]" section of the settings
// file (another disk, a network share), VELDARO_BACKUP_FOLDER overriding it;
// by default "backup" beside the database file, in the data folder.  Several
// PCs may share one folder: each backup's name carries the PC, and each
// carries a stamp (the database file and the PC it was made of) by which
// the pruning knows its own, never by the name alone.
namespace backup {

constexpr int kept = 14;

// This PC's name (the change log's station).
QString this_pc();

QString default_folder(const QString &db_file);

// The backup folder the settings name.  A path this system cannot take (a
// Windows path, "E:\백업" or "\\server\share", on Linux) is refused with
// the setting named, never taken as a folder under the current one.
struct Folder {
    QString path;     // empty when refused
    QString refusal;  // why the setting cannot be used; empty when it can
};
Folder folder_setting(const QString &settings_path, const QString &db_file);

// The day's backup of the database on this PC: "rc_db-office1-2026-12-11.sqlite"
// (the database file's own name, the PC's made fit for a file name).
QString path_for(const QString &db_file, const QString &folder, QDate day, const QString &pc = this_pc());

// The day's backup made anew (a first one that day, or the one of the
// closing program replacing the morning's), owner-only from its first byte
// and stamped; the old one stays until the new one is complete.  Throws
// DbError.
QString make(const QString &db_file, const QString &folder, QDate day, const QString &pc = this_pc());

// Removes the oldest of this PC's backups of the database beyond the newest
// `keep`, never `just_made`; returns the files removed.  Only files that
// are backups of the database by their content count: a plain file of this
// account with the stamp of the database and the PC, or, named as earlier
// versions named them ("rc_db-2026-12-11.sqlite"), an SQLite file with
// nothing but this program's tables in it.  Other files, whatever their
// names, are left alone and are never counted.
QStringList remove_old(const QString &db_file, const QString &folder, const QString &just_made = QString(),
                       int keep = kept, const QString &pc = this_pc());

// Why a file cannot be put back (not an SQLite file, damaged, not this
// program's database: tables missing, or anything in it that this program
// does not make: a trigger, a view, another table, column or index, each
// named); empty when it can.  The file is only read.
QString problem(const QString &file);

// The newest of this PC's backups of the database in the folder (as
// `remove_old` knows them) that can be put back (as `problem` checks it);
// empty when there is none.  Reads each file it checks: not for the
// console's thread.
QString newest_usable(const QString &db_file, const QString &folder, const QString &pc = this_pc());

// What to tell the office of a damaged database file (`detail`: the
// error): a box, once, and the status line; both name the file, the newest
// usable backup and the command that puts it back.
struct DamageNotice {
    QString box;
    QString status;
};
DamageNotice damage_notice(const QString &db_file, const Folder &folder, const QString &detail);

// Puts a backup back in the place of the database file: copied beside it
// first, and the copy checked (`problem`), so what is checked is what is
// put back.  The database as it was is kept beside the backups first (a
// copy by SQLite, or its files moved aside when SQLite cannot read it);
// returns where.  The program must not be running on the file.  Throws
// ActionError (the file refused, nothing changed) or DbError.
QString restore(const QString &backup_file, const QString &db_file, const QString &folder,
                const QDateTime &now);

}

// The backup of the working day at the first start and at closing.  A
// failure is said once a run (later ones go to the log only) and never
// stops the office.
class DailyBackup {
public:
    DailyBackup(const QString &db_file, backup::Folder folder, const QString &pc = backup::this_pc());

    // No backup of that day yet (or a folder setting to refuse), and a
    // database to copy.
    bool due(QDate day) const;
    // Makes the day's backup and removes the old ones; returns the failure,
    // empty when it worked.  Any thread.
    QString run(QDate day) const;
    // Says a failure of run() (on the thread that owns `say`), once a run.
    void report(const QString &failure);

    std::function<void(const QString &text)> say;

private:
    QString db_file_;
    backup::Folder folder_;
    QString pc_;
    bool said_ = false;
};
