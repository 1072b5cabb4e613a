/*
 * Moves a plant's tables from one database to another and proves the result. copy refuses a target
 * that already holds rows, creates the target's missing tables, then copies table by table through
 * one prepared insert per table inside a transaction. Each value passes through normalised, so a
 * number or text read from SQLite, PostgreSQL or Firebird comes out in the same form. fingerprint
 * hashes those forms row by row and sums the hashes, and copy compares both sides' fingerprints
 * after the copy. side turns a command-line argument into connection settings for either end.
 */
#include "core/data/database_copy.h"
#include "core/data/connection_settings.h"
#include "core/data/schema.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <cmath>

namespace database_copy {
namespace {
bool is_number(const schema::Column &c)
{
    // Only these two column types are numbers; every other column is handled as text.
    return qstrcmp(c.type, "double precision") == 0 || qstrcmp(c.type, "integer") == 0;
}

QString column_list(const schema::Table &t)
{
    // Columns in schema order; the select and the insert both use it, so value i of a read row
    // binds to placeholder i.
    QStringList names;
    for (const schema::Column &c : t.columns)
        names << QString::fromLatin1(c.name);
    return names.join(QStringLiteral(", "));
}

// A value as every engine gives it back: Firebird hands a text blob over
// as bytes, SQLite an integer column's value as a whole number.  A number
// column that holds something else (SQLite keeps what other software wrote)
// is refused: copied as 0 it would pass the check on both sides.
QVariant normalised(const schema::Table &t, const schema::Column &c, const QVariant &v)
{
    if (is_number(c)) {
        if (v.isNull())
            return QVariant(QMetaType::fromType<double>());
        bool ok = false;
        const double d = v.toDouble(&ok);
        const bool whole = qstrcmp(c.type, "integer") == 0;
        // For an integer column "12" and 12.0 pass as 12, while 12.5 or "abc" throws; a double
        // column refuses only text that is no number.
        if (!ok || (whole && d != std::trunc(d)))
            throw ActionError(QStringLiteral("표 %1의 열 %2에 있는 값 \"%3\"은(는) %4가 아니어서 옮길 수 없습니다.")
                                  .arg(QString::fromLatin1(t.name), QString::fromLatin1(c.name), v.toString(),
                                       whole ? QStringLiteral("정수") : QStringLiteral("숫자")));
        return whole ? QVariant(qlonglong(d)) : QVariant(d);
    }
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    // Bytes, as Firebird returns a text blob, are read as UTF-8 so they match the text another
    // engine returns.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString text_form(const schema::Column &c, const QVariant &v)
{
    // NULL gets a control character of its own so it differs from an empty text.
    if (v.isNull())
        return QStringLiteral("\x01");
    // Seventeen significant digits round-trip any double, so equal numbers give equal text on both
    // sides; 12 becomes "12".
    return is_number(c) ? QString::number(v.toDouble(), 'g', 17) : v.toString();
}

QString table_name(const schema::Table &t)
{
    return QString::fromLatin1(t.name);
}

// A result that ends in an error (a server's time limit, a dropped
// connection) looks like its last row to next(): never taken for the whole.
void fail_if_cut(const QSqlQuery &q)
{
    // Checked after the loop: an error that ended the rows early throws instead of leaving a short
    // count.
    if (q.lastError().isValid())
        throw DbError(describe_error(q.lastError()));
}

qint64 row_count(const Database &db, const schema::Table &t)
{
    // The count arrives as a number and is truncated to a whole count.
    return qint64(number_or_zero(db.scalar(QStringLiteral("select count(*) from %1").arg(table_name(t)))));
}
}

Fingerprint fingerprint(const Database &db, const schema::Table &t)
{
    // Held for the whole scan, which on a large table may outlast the usual statement limit.
    const Database::NoStatementLimit unlimited;
    Fingerprint f;
    QSqlQuery q = db.query(QStringLiteral("select %1 from %2").arg(column_list(t), table_name(t)));
    QStringList parts;
    while (q.next()) {
        parts.clear();
        // Values are joined with the unit separator 0x1F, so ("a", "bc") and ("ab", "c") hash
        // differently.
        for (int i = 0; i < t.columns.size(); ++i)
            parts << text_form(t.columns[i], normalised(t, t.columns[i], q.value(i)));
        const QByteArray hash =
            QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256);
        // The hash's first 8 bytes, read big-endian, are added with unsigned wraparound;
        // addition's order does not matter, so neither does the row order.
        f.sum += qFromBigEndian<quint64>(hash.constData());
        ++f.rows;
    }
    fail_if_cut(q);
    return f;
}

QStringList tables_with_rows(const Database &db)
{
    // Missing tables are skipped rather than counted.
    const QStringList missing = schema::missing_tables(db);
    QStringList full;
    for (const schema::Table &t : schema::tables()) {
        if (missing.contains(table_name(t)))
            continue;
        // Only tables with at least one row are listed.
        if (const qint64 n = row_count(db, t); n > 0)
            full << QStringLiteral("%1 %2행").arg(table_name(t)).arg(n);
    }
    return full;
}

namespace {
void copy_table(const Database &from, const Database &to, const schema::Table &t,
                const std::function<void(const QString &)> &progress)
{
    const QString name = table_name(t);
    // The total serves only the progress lines.
    const qint64 total = row_count(from, t);
    QSqlQuery rows = from.query(QStringLiteral("select %1 from %2").arg(column_list(t), name));
    // One placeholder for each column.
    QStringList marks;
    for (int i = 0; i < t.columns.size(); ++i)
        marks << QStringLiteral("?");
    // One transaction per table: commit is reached only after every row is inserted and the source
    // read is checked.
    Transaction tx(to);
    // One statement prepared once and run for every row.
    QSqlQuery insert(to.connection());
    if (!insert.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(name, column_list(t), marks.join(QStringLiteral(", ")))))
        throw DbError(describe_error(insert.lastError()));
    qint64 done = 0;
    while (rows.next()) {
        for (int i = 0; i < t.columns.size(); ++i)
            insert.bindValue(i, normalised(t, t.columns[i], rows.value(i)));
        if (!insert.exec()) {
            QStringList key;
            // At most the first three column values name the failing row in the message.
            for (int i = 0; i < t.columns.size() && key.size() < 3; ++i)
                key << rows.value(i).toString();
            // done + 1 is the failing row's 1-based position in the source read.
            throw ActionError(QStringLiteral("표 %1의 %2번째 행 (%3)을 옮기지 못했습니다.\n%4")
                                  .arg(name)
                                  .arg(done + 1)
                                  .arg(key.join(QStringLiteral(", ")), describe_error(insert.lastError())));
        }
        // A progress line at 20,000 rows, 40,000 and so on, as well as the final line.
        if (++done % 20000 == 0)
            progress(QStringLiteral("%1: %2 / %3행").arg(name).arg(done).arg(total));
    }
    // A source read cut short throws here, before the commit.
    fail_if_cut(rows);
    insert = QSqlQuery();
    tx.commit();
    progress(QStringLiteral("%1: %2행 복사").arg(name).arg(done));
}
}

void copy(const Database &from, const Database &to, const std::function<void(const QString &)> &progress)
{
    // Refused when both sides report the same identity.
    if (from.identity() == to.identity())
        throw ActionError(QStringLiteral("원본과 대상이 같은 데이터베이스입니다: %1").arg(from.identity()));
    // Checked before anything is created or written in the target.
    const QStringList full = tables_with_rows(to);
    if (!full.isEmpty())
        throw ActionError(QStringLiteral("대상 데이터베이스에 자료가 있어 복사하지 않았습니다: %1\n"
                                         "빈 데이터베이스에만 복사합니다.")
                              .arg(full.join(QStringLiteral(", "))));
    const QStringList source_missing = schema::missing_tables(from);
    // A source with none of the schema's tables is refused; one with some of them has the others
    // reported as absent and skipped.
    if (source_missing.size() == schema::tables().size())
        throw ActionError(QStringLiteral("원본 데이터베이스에 이 프로그램의 표가 하나도 없습니다: %1").arg(from.identity()));
    schema::create_missing(to);
    // Reading and comparing millions of rows takes longer than any statement
    // of the office's day.
    const Database::NoStatementLimit unlimited;
    // Each side's server-side statement limit is lifted too, for the long copy and comparison.
    from.lift_server_statement_limit();
    to.lift_server_statement_limit();
    for (const schema::Table &t : schema::tables()) {
        if (source_missing.contains(table_name(t))) {
            progress(QStringLiteral("%1: 원본에 없음").arg(table_name(t)));
            continue;
        }
        copy_table(from, to, t, progress);
    }
    // Run once every table is copied, before the comparison reads.
    schema::refresh_statistics(to);
    QStringList differ;
    for (const schema::Table &t : schema::tables()) {
        if (source_missing.contains(table_name(t)))
            continue;
        // Both sides are read back; equal row counts with a different sum are reported as
        // differing content.
        const Fingerprint a = fingerprint(from, t);
        const Fingerprint b = fingerprint(to, t);
        if (a == b)
            continue;
        differ << (a.rows != b.rows ? QStringLiteral("%1 (원본 %2행, 대상 %3행)").arg(table_name(t)).arg(a.rows).arg(b.rows)
                                    : QStringLiteral("%1 (내용이 다름)").arg(table_name(t)));
    }
    if (!differ.isEmpty())
        throw ActionError(QStringLiteral("복사한 자료가 원본과 다릅니다: %1").arg(differ.join(QStringLiteral(", "))));
    progress(QStringLiteral("모든 표의 행 수와 내용이 원본과 같습니다."));
}

ConnectionSettings side(const QString &argument)
{
    // Recognised case-insensitively; the file is read without the VELDARO_DB_* variables.
    if (argument.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        return ConnectionSettings::load(argument, false);
    // Otherwise the defaults from an empty path, switched to SQLite with the argument as an
    // absolute file path.
    ConnectionSettings c = ConnectionSettings::load(QString(), false);
    c.driver = ConnectionSettings::Driver::Sqlite;
    c.sqlite_file = QFileInfo(argument).absoluteFilePath();
    return c;
}

}
