/*
 * Makes, finds, prunes and restores per-PC daily copies of the SQLite database file. make has
 * SQLite copy the live file into an owner-only ".partial" file, stamps that copy with a table
 * naming the source path and the PC, then renames it to the day's name. backups_of later accepts a
 * file only by its name pattern, its owner and that stamp (or, for older copies without a PC in
 * the name, by their schema). remove_old and newest_usable both walk the oldest-first list that
 * backups_of returns. restore checks a private copy of the chosen backup with problem_of and keeps
 * the current database aside before swapping the copy in. DailyBackup wraps make and remove_old
 * for a once-a-day run, and report passes only the first failure to its say callback.
 */
#include "core/data/backup.h"
#include "core/data/change_log.h"
#include "core/data/schema.h"
#include "core/data/sqlite_file.h"
#include "core/framework/database.h"
#include "core/framework/file_sync.h"
#include "core/framework/guarded.h"
#include "core/framework/owner_files.h"
#include "core/framework/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <filesystem>
#include <tuple>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
Q_LOGGING_CATEGORY(lc_backup, "veldaro.backup")
}

namespace backup {

namespace {
// Written into each backup: which database on which PC it is a copy of.
const QString stamp_table = QStringLiteral("veldaro_backup");
// The exact text is also given to schema::unknown_objects in problem_of as the one extra object
// allowed besides the program's own schema.
const QString stamp_statement =
    QStringLiteral("create table veldaro_backup (db_file varchar(400), pc varchar(64), made_at varchar(19))");

QString stem(const QString &db_file)
{
    // completeBaseName keeps everything before the last dot, so "shop.db.sqlite" gives "shop.db".
    return QFileInfo(db_file).completeBaseName();
}

QString suffix(const QString &db_file)
{
    const QString s = QFileInfo(db_file).suffix();
    // A database file without an extension still gets a suffix, so the names built by path_for and
    // the tails checked by day_of agree.
    return s.isEmpty() ? QStringLiteral("sqlite") : s;
}

// The PC's name as part of a file name on every system.
QString pc_in_name(const QString &pc)
{
    static const QRegularExpression unfit(QStringLiteral("[^A-Za-z0-9._-]"));
    // Every character other than a letter, digit, dot, underscore or hyphen becomes "_" and the
    // result is cut to 64 characters, so "Front Desk#2" gives "Front_Desk_2". An empty name falls
    // back to "pc".
    const QString fit = QString(pc).replace(unfit, QStringLiteral("_")).left(64);
    return fit.isEmpty() ? QStringLiteral("pc") : fit;
}

QString day_text(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The day in a backup's name: "rc_db-<pc>-2026-12-11.sqlite", or as earlier
// versions named it, "rc_db-2026-12-11.sqlite" (*with_pc false).
QDate day_of(const QString &db_file, const QString &pc, const QString &name, bool *with_pc)
{
    const QString tail = QLatin1Char('.') + suffix(db_file);
    // For stem rc_db and PC A, the heads tried are "rc_db-A-" and then "rc_db-". The text between
    // head and tail must parse exactly as yyyy-MM-dd, or that pass gives nothing.
    for (bool pc_named : {true, false}) {
        const QString head = stem(db_file) + QLatin1Char('-') + (pc_named ? pc_in_name(pc) + QLatin1Char('-') : QString());
        if (!name.startsWith(head) || !name.endsWith(tail))
            continue;
        const QDate day = QDate::fromString(name.mid(head.size(), name.size() - head.size() - tail.size()),
                                            QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) {
            *with_pc = pc_named;
            return day;
        }
    }
    return QDate();
}

bool is_sqlite_file(const QString &file)
{
    QFile f(file);
    // Compares the whole 16-byte SQLite header, including the zero byte after "SQLite format 3".
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

bool made_by_this_account(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    // On Unix only files owned by the effective user count, so copies left in a shared folder by
    // another account are never listed, pruned or offered. On other systems ownership is not
    // checked.
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

// The tables every database of this program has (the added ones may be
// missing from an older file).
QStringList missing_tables(const Database &db)
{
    QStringList missing;
    // schema::missing_tables lists every absent table. Tables flagged as added are dropped from
    // that list here, so an older file that lacks only later tables still passes.
    const QStringList lacking = schema::missing_tables(db);
    for (const schema::Table &t : schema::tables())
        if (!t.added && lacking.contains(QString::fromLatin1(t.name)))
            missing << QString::fromLatin1(t.name);
    return missing;
}

// Whether the file's content makes it a backup of the database on the PC.
bool is_backup_of(const QString &file, bool with_pc, const QString &db_file, const QString &pc)
{
    if (!is_sqlite_file(file))
        return false;
    try {
        // Opened as SqliteFile::Immutable for read-only checks. Any DbError from opening or
        // querying means the file is not a backup.
        const SqliteFile own(file, SqliteFile::Immutable);
        const Database db = own.db();
        const bool stamped = db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = :t"),
                                       {{QStringLiteral(":t"), stamp_table}})
                                 .toInt()
                             > 0;
        // A name without a PC must belong to an unstamped, complete database of this program with
        // nothing unknown in it. A PC-named file must instead carry the stamp.
        if (!with_pc)
            return !stamped && missing_tables(db).isEmpty() && schema::unknown_objects(db).isEmpty();
        if (!stamped)
            return false;
        QSqlQuery q = db.query(QStringLiteral("select db_file, pc from veldaro_backup"));
        // Exactly one stamp row is accepted, and it must match both the database's absolute path
        // and this PC. A second row makes the final q.next() succeed, which rejects the file.
        return q.next() && q.value(0).toString() == QFileInfo(db_file).absoluteFilePath() && q.value(1).toString() == pc
               && !q.next();
    } catch (const DbError &) {
        return false;
    }
}

// One recognized backup: its path, the day read from its name, and whether that name included the
// PC.
struct Found {
    QString path;
    QDate day;
    bool with_pc;
};

// The PC's backups of the database in the folder, oldest first (of one
// day an earlier version's before this one's).
QList<Found> backups_of(const QString &db_file, const QString &folder, const QString &pc)
{
    QList<Found> found;
    // Only regular files count, hidden ones included. A symlink named like a backup is skipped.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        bool with_pc = false;
        const QDate day = day_of(db_file, pc, info.fileName(), &with_pc);
        if (day.isValid() && made_by_this_account(info) && is_backup_of(info.filePath(), with_pc, db_file, pc))
            found.append({info.filePath(), day, with_pc});
    }
    // Sorted by day, then by with_pc, where false comes before true, so on the same day the copy
    // without a PC in its name counts as older. A stable sort keeps entryInfoList's name order
    // among ties.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.day, a.with_pc) < std::tie(b.day, b.with_pc);
    });
    return found;
}

// A copy made by SQLite into a new owner-only file.
void copy_by_sqlite(const QString &from, const QString &to)
{
    // Any leftover target is removed and recreated empty with owner-only permissions. SQLite's
    // vacuum into accepts an existing target only if it is empty, so the copy lands in that file
    // and keeps those permissions.
    QFile::remove(to);
    QString why;
    if (!owner_files::create_empty(to, &why))
        throw DbError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), why));
    const SqliteFile own(from);
    const Database db = own.db();
    const Database::NoStatementLimit no_limit;  // a large file takes its time
    db.exec(QStringLiteral("vacuum into :file"), {{QStringLiteral(":file"), to}});
}

void stamp(const QString &file, const QString &db_file, const QString &pc)
{
    const SqliteFile own(file);
    const Database db = own.db();
    // The stamp table and its row are committed together, and only after both statements succeed.
    Transaction tx(db);
    db.exec(stamp_statement);
    db.exec(QStringLiteral("insert into veldaro_backup (db_file, pc, made_at) values (:f, :pc, :at)"),
            {{QStringLiteral(":f"), QFileInfo(db_file).absoluteFilePath()},
             {QStringLiteral(":pc"), pc},
             {QStringLiteral(":at"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
    tx.commit();
}

void replace(const QString &from, const QString &to)
{
    std::error_code ec;
    // Paths pass through UTF-16 so non-ASCII names survive. The error code turns a failed rename
    // into a DbError instead of a filesystem_error exception.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), ec);
    if (ec)
        throw DbError(QStringLiteral("백업 파일을 만들지 못했습니다: %1 (%2)")
                          .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message())));
}

void need_folder(const QString &folder)
{
    if (!owner_files::make_folder(folder))
        throw DbError(QStringLiteral("백업 폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(folder)));
}

// A path of another system: a drive letter or a backslash (Windows) on
// Linux would become a folder under the current one.
bool foreign_path(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    // "D:\backup" matches on both counts, while "/mnt/backup" matches on neither.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return drive.match(path).hasMatch() || path.contains(QLatin1Char('\\'));
#endif
}

// Why the file cannot be put back, named as `shown`.
QString problem_of(const QString &file, const QString &shown)
{
    QFile f(file);
    // The checks run from cheapest to costliest: readability, then header, then integrity, then
    // schema. An empty result means the file can be put back.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("백업 파일을 읽을 수 없습니다: %1 (%2)").arg(shown, f.errorString());
    f.close();
    if (!is_sqlite_file(file))
        return QStringLiteral("SQLite 데이터베이스 파일이 아닙니다: %1").arg(shown);
    try {
        const SqliteFile own(file, SqliteFile::Immutable);
        const Database db = own.db();
        const Database::NoStatementLimit no_limit;
        QSqlQuery q = db.query(QStringLiteral("pragma integrity_check"));
        QStringList said;
        // At most five integrity_check lines are kept. A healthy file gives exactly one row, "ok".
        while (q.next() && said.size() < 5)
            said << q.value(0).toString();
        if (said != QStringList{QStringLiteral("ok")})
            return QStringLiteral("백업 파일이 손상되었습니다: %1\n%2").arg(shown, said.join(QLatin1Char('\n')));
        QStringList why;
        const QStringList missing = missing_tables(db);
        if (!missing.isEmpty())
            why << QStringLiteral("이 프로그램의 데이터베이스가 아닙니다 (표가 없습니다: %1): %2")
                       .arg(missing.join(QStringLiteral(", ")), shown);
        // A trigger or a view would run at the program's next write or read.
        const QStringList unknown = schema::unknown_objects(db, {{stamp_table, stamp_statement}});
        if (!unknown.isEmpty())
            why << QStringLiteral("이 프로그램이 만들지 않은 것이 들어 있습니다 (%1): %2")
                       .arg(unknown.join(QStringLiteral(", ")), shown);
        // A missing-table problem and an unknown-object problem are joined one per line, so the
        // message names every problem found.
        return why.join(QLatin1Char('\n'));
    } catch (const DbError &e) {
        // A file SQLite cannot open or query becomes a returned problem rather than an exception.
        return QStringLiteral("백업 파일을 열 수 없습니다: %1\n%2").arg(shown, e.message());
    }
}
}

QString this_pc()
{
    return ChangeAuthor::this_station();
}

QString default_folder(const QString &db_file)
{
    // The "backup" folder next to the database file, so /data/rc_db.sqlite gives /data/backup.
    return QFileInfo(db_file).absoluteDir().filePath(QStringLiteral("backup"));
}

Folder folder_setting(const QString &settings_path, const QString &db_file)
{
    QString folder;
    QString setting;
    // The environment variable wins whenever it is set, even to blank; a blank value then leads to
    // the default folder, not to the settings file. setting records where the value came from, for
    // use in the refusal text.
    if (qEnvironmentVariableIsSet("VELDARO_BACKUP_FOLDER")) {
        folder = qEnvironmentVariable("VELDARO_BACKUP_FOLDER").trimmed();
        setting = QStringLiteral("VELDARO_BACKUP_FOLDER=%1").arg(folder);
    } else {
        folder = ProfileFile(settings_path).read(QStringLiteral("VELDARO"), QStringLiteral("backup_folder")).trimmed();
        setting = QStringLiteral("설정 파일 %1의 [VELDARO] backup_folder=%2").arg(QDir::toNativeSeparators(settings_path), folder);
    }
    if (folder.isEmpty())
        return {default_folder(db_file), QString()};
    // A Windows-style path on another system gives an empty path plus a refusal, instead of being
    // created as a relative folder.
    if (foreign_path(folder))
        return {QString(),
                QStringLiteral("백업 폴더 설정을 이 PC에서 쓸 수 없습니다 (Windows 경로): %1\n"
                               "이 PC의 폴더(예: /mnt/backup)로 고치십시오.")
                    .arg(setting)};
    return {folder, QString()};
}

QString path_for(const QString &db_file, const QString &folder, QDate day, const QString &pc)
{
    // For /data/rc_db.sqlite and PC A this gives <folder>/rc_db-A-<yyyy-MM-dd>.sqlite, the form
    // that day_of reads back with with_pc true.
    return QDir(folder).filePath(
        QStringLiteral("%1-%2-%3.%4").arg(stem(db_file), pc_in_name(pc), day_text(day), suffix(db_file)));
}

QString make(const QString &db_file, const QString &folder, QDate day, const QString &pc)
{
    if (!QFileInfo(db_file).isFile())
        throw DbError(QStringLiteral("백업할 데이터베이스 파일이 없습니다: %1").arg(QDir::toNativeSeparators(db_file)));
    // Throws before any copy is made if the folder cannot be created.
    need_folder(folder);
    const QString target = path_for(db_file, folder, day, pc);
    // Never a half backup under the day's name.
    const QString partial = target + QStringLiteral(".partial");
    try {
        copy_by_sqlite(db_file, partial);
        stamp(partial, db_file, pc);
    } catch (const DbError &e) {
        // The partial file is deleted, and the error is rethrown with the target's name while
        // keeping e's unreachable and retry_later flags.
        QFile::remove(partial);
        throw DbError(QStringLiteral("데이터베이스를 백업하지 못했습니다: %1\n%2")
                          .arg(QDir::toNativeSeparators(target), e.message()),
                      e.unreachable(), false, e.retry_later());
    }
    // The copy is flushed before the rename, and the folder after it, so the day's name only ever
    // points at a fully written copy.
    sync_file_to_disk(partial);
    replace(partial, target);
    sync_folder_to_disk(folder);
    return target;
}

QStringList remove_old(const QString &db_file, const QString &folder, const QString &just_made, int keep,
                       const QString &pc)
{
    const QList<Found> found = backups_of(db_file, folder, pc);
    const QString spared = QFileInfo(just_made).absoluteFilePath();
    QStringList removed;
    // The newest `keep` (at least the newest one) stay.
    for (qsizetype i = 0; i < found.size() - std::max(keep, 1); ++i) {
        const QString &path = found[i].path;
        // The file just made is never deleted, even if it sorts among the oldest.
        if (!just_made.isEmpty() && QFileInfo(path).absoluteFilePath() == spared)
            continue;
        // A file that cannot be removed stays in place and is left out of the returned list.
        if (QFile::remove(path))
            removed << path;
    }
    return removed;
}

QString newest_usable(const QString &db_file, const QString &folder, const QString &pc)
{
    const QList<Found> found = backups_of(db_file, folder, pc);
    // Walks from newest to oldest and runs the full problem check, integrity_check included, on
    // each file. A damaged newest copy therefore falls back to the next older one; the result is
    // empty if none passes.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (problem(it->path).isEmpty())
            return it->path;
    return QString();
}

DamageNotice damage_notice(const QString &db_file, const Folder &folder, const QString &detail)
{
    const QString file = QDir::toNativeSeparators(db_file);
    // With a refused folder setting no backup is searched for. The restore command is still built,
    // but only the last branch shows it.
    const QString newest = folder.refusal.isEmpty() ? newest_usable(db_file, folder.path) : QString();
    const QString restore = QStringLiteral("veldaro --restore \"%1\"").arg(QDir::toNativeSeparators(newest));
    DamageNotice n;
    n.box = QStringLiteral("데이터베이스 파일이 손상되었습니다: %1\n(%2)\n\n"
                           "출하는 출하 대기 파일에 남겨 두었다가 데이터베이스를 복구하면 기록합니다.\n\n")
                .arg(file, detail.simplified());
    if (!folder.refusal.isEmpty()) {
        n.box += folder.refusal + QStringLiteral("\n관리자에게 연락하십시오.");
        n.status = QStringLiteral("데이터베이스 파일 손상: %1 (백업 폴더 설정을 쓸 수 없음)").arg(QFileInfo(db_file).fileName());
    } else if (newest.isEmpty()) {
        n.box += QStringLiteral("쓸 수 있는 백업이 없습니다 (백업 폴더: %1). 관리자에게 연락하십시오.")
                     .arg(QDir::toNativeSeparators(folder.path));
        n.status = QStringLiteral("데이터베이스 파일 손상: %1 (쓸 수 있는 백업 없음)").arg(QFileInfo(db_file).fileName());
    } else {
        n.box += QStringLiteral("가장 최근 백업: %1\n복구하려면 프로그램을 끄고 다음 명령을 실행한 뒤 다시 시작하십시오:\n%2")
                     .arg(QDir::toNativeSeparators(newest), restore);
        n.status = QStringLiteral("데이터베이스 파일 손상: %1 - 최근 백업 %2로 복구하십시오 (veldaro --restore)")
                       .arg(QFileInfo(db_file).fileName(), QFileInfo(newest).fileName());
    }
    return n;
}

QString problem(const QString &file)
{
    return problem_of(file, QDir::toNativeSeparators(file));
}

QString restore(const QString &backup_file, const QString &db_file, const QString &folder, const QDateTime &now)
{
    const QString shown = QDir::toNativeSeparators(backup_file);
    // Restoring a file onto itself is refused before anything is touched.
    if (QFileInfo(backup_file).absoluteFilePath() == QFileInfo(db_file).absoluteFilePath())
        throw ActionError(QStringLiteral("백업 파일이 데이터베이스 파일 자체입니다: %1").arg(QDir::toNativeSeparators(db_file)));
    {
        QFile f(backup_file);
        if (!f.open(QIODevice::ReadOnly))
            throw ActionError(QStringLiteral("백업 파일을 읽을 수 없습니다: %1 (%2)").arg(shown, f.errorString()));
    }
    const QString db_folder = QFileInfo(db_file).absolutePath();
    if (!owner_files::make_folder(db_folder))
        throw DbError(QStringLiteral("데이터베이스 폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(db_folder)));

    // The copy is checked, not the file it came from: a file in a shared
    // folder may change between the check and the copy.
    const QString incoming = db_file + QStringLiteral(".restoring");
    // A stale .restoring file is cleared first. The scope guard then deletes the copy on every
    // exit until it is dismissed after the final rename.
    QFile::remove(incoming);
    auto drop_incoming = qScopeGuard([&incoming] { QFile::remove(incoming); });
    QString why;
    if (!owner_files::copy(backup_file, incoming, &why))
        throw DbError(QStringLiteral("백업 파일을 복사하지 못했습니다: %1 (%2)").arg(QDir::toNativeSeparators(incoming), why));
    // The copy is checked, but its messages name the original file.
    why = problem_of(incoming, shown);
    if (!why.isEmpty())
        throw ActionError(why);
    {
        // The stamp belongs to the backup, not to the database.
        const SqliteFile own(incoming);
        own.db().exec(QStringLiteral("drop table if exists veldaro_backup"));
    }
    // The checked copy must be on disk before the live file is replaced.
    if (!sync_file_to_disk(incoming))
        throw DbError(QStringLiteral("백업 파일을 디스크에 쓰지 못했습니다: %1").arg(QDir::toNativeSeparators(incoming)));
    need_folder(folder);

    // The database as it is now, kept before anything changes.
    QString kept_as;
    if (QFileInfo::exists(db_file)) {
        // Named <stem>-before-restore-yyyyMMdd-HHmmss.<suffix> in the backup folder. Its middle
        // never parses as yyyy-MM-dd, so backups_of does not list it and remove_old leaves it
        // alone.
        kept_as = QDir(folder).filePath(QStringLiteral("%1-before-restore-%2.%3")
                                            .arg(stem(db_file), now.toString(QStringLiteral("yyyyMMdd-HHmmss")), suffix(db_file)));
        try {
            copy_by_sqlite(db_file, kept_as);
        } catch (const DbError &) {
            // Unreadable to SQLite: its files as they are.
            QFile::remove(kept_as);
            // When SQLite cannot copy the database, the database file and its -wal and -shm files
            // are renamed under the kept name. This keeps the damaged state as it is and leaves no
            // file at db_file before the swap.
            for (const QString &tail : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (QFileInfo::exists(db_file + tail))
                    replace(db_file + tail, kept_as + tail);
        }
    }
    qCInfo(lc_backup).noquote() << "restoring" << backup_file << "to" << db_file << "- the database before kept as" << kept_as;
    // The old write-ahead log would be applied to the restored file.
    for (const QString &tail : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(db_file + tail);
    // The swap is one rename of the checked, synced copy onto db_file. The following folder sync
    // makes the rename itself durable.
    replace(incoming, db_file);
    drop_incoming.dismiss();
    sync_folder_to_disk(db_folder);
    // In the program's journal mode already: switching needs the file to
    // itself, which the first start's backup would not give it.
    {
        const SqliteFile own(db_file);
        own.db().query(QStringLiteral("pragma journal_mode=wal"));
    }
    // Empty when there was no database to keep.
    return kept_as;
}

}

DailyBackup::DailyBackup(const QString &db_file, backup::Folder folder, const QString &pc)
    : db_file_(db_file), folder_(std::move(folder)), pc_(pc)
{
}

bool DailyBackup::due(QDate day) const
{
    // Due when the database file exists and either the day's backup is absent or the folder
    // setting was refused, so a refusal comes up again at every check.
    return QFileInfo(db_file_).isFile()
           && (!folder_.refusal.isEmpty() || !QFileInfo::exists(backup::path_for(db_file_, folder_.path, day, pc_)));
}

QString DailyBackup::run(QDate day) const
{
    // A refused folder is logged and returned without touching the disk.
    if (!folder_.refusal.isEmpty()) {
        qCWarning(lc_backup).noquote() << folder_.refusal;
        return folder_.refusal;
    }
    try {
        const QString made = backup::make(db_file_, folder_.path, day, pc_);
        qCInfo(lc_backup).noquote() << "backup made:" << made;
        // Pruning runs only after make succeeds. It keeps backup::kept copies and never the one
        // just made.
        for (const QString &old : backup::remove_old(db_file_, folder_.path, made, backup::kept, pc_))
            qCInfo(lc_backup).noquote() << "old backup removed:" << old;
        return QString();
    } catch (const DbError &e) {
        qCWarning(lc_backup).noquote() << e.message();
        // Failures come back as text instead of propagating, so the caller decides whether to
        // report them.
        return e.message();
    }
}

void DailyBackup::report(const QString &failure)
{
    // Only the first non-empty failure is ever handed on. said_ is set even when say is unset, so
    // later failures are dropped for the life of the object.
    if (failure.isEmpty() || said_)
        return;
    said_ = true;
    if (say)
        say(failure + QStringLiteral("\n출하 업무는 그대로 계속할 수 있습니다."));
}
