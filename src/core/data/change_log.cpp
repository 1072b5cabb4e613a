/*
 * Turns changed rows into change-log entries and writes them. One table ties each Kind to its
 * stored code and its words in the operator's language, and all_kinds, code, words and words_of
 * all read it. Authors are kept per connection name in a map guarded by a mutex. Rows become JSON
 * objects through row_json, and Changes collects the entries of one change, dropping those where
 * nothing differs. write then inserts them in multi-row statements that share one moment and one
 * random number, so entry ids sort by time and group by change. order_entry and load_entry name an
 * entry from the row after the change, or from the row before it when the row was deleted.
 */
#include "core/data/change_log.h"
#include "core/framework/database.h"
#include "core/data/schema.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlRecord>
#include <QSysInfo>

// Qt's name for the machine; it is also the station written for a connection that has no author
// set.
QString ChangeAuthor::this_station()
{
    return QSysInfo::machineHostName();
}

namespace change_log {
namespace {
// One row of the kind table. A Kind without a row here gets empty text from code() and words() and
// is missing from all_kinds().
struct KindText {
    Kind kind;
    const char *code;
    const char *words;
};
const KindText kind_texts[] = {
    {Kind::Recorded, "recorded", "기록"},     {Kind::Entered, "entered", "입력"},
    {Kind::Corrected, "corrected", "수정"},   {Kind::Replaced, "replaced", "대체"},
    {Kind::Deleted, "deleted", "삭제"},       {Kind::Renumbered, "renumbered", "순번정리"},
    {Kind::Generated, "generated", "생성"},   {Kind::Closed, "closed", "마감"},
    {Kind::Reopened, "reopened", "재개"},     {Kind::Recalculated, "recalculated", "재계산"},
    {Kind::LoggedIn, "login", "로그인"},      {Kind::LoggedOut, "logout", "로그아웃"},
    {Kind::LoginFailed, "login_failed", "로그인 실패"},
};

// Both set_author and author lock it before touching the map, so connections on different threads
// can set and read authors.
QMutex authors_mutex;
// A function-local static, so the map exists on first use. It is keyed by the connection name, and
// a later set_author for the same name replaces the earlier author.
QHash<QString, ChangeAuthor> &authors()
{
    static QHash<QString, ChangeAuthor> by_connection;
    return by_connection;
}

// Integer types become JSON numbers through toLongLong and floating types become doubles.
// Everything else, such as text, dates and bytes, is stored as its toString text, so text holding
// "6" stays the string "6".
QJsonValue json_value(const QVariant &v)
{
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(v.toDouble());
    default:
        return QJsonValue(v.toString());
    }
}

// Sorts by time when read as text, newest last; the random part tells two
// PCs' changes of one millisecond apart, the position the entries of one.
QString entry_id(const QDateTime &when, quint32 change, int position)
{
    // The first field has 17 digits of time to the millisecond, then the change as 8 hex digits
    // and the position as 4 decimal digits. For example, change 255 at position 3 ends in
    // "-000000ff-0003".
    return QStringLiteral("%1-%2-%3")
        .arg(when.toString(QStringLiteral("yyyyMMddHHmmsszzz")))
        .arg(change, 8, 16, QLatin1Char('0'))
        .arg(position, 4, 10, QLatin1Char('0'));
}

// Now, but later than the last change written by this program: two changes
// in one millisecond still list in the order they were made.
QDateTime next_moment()
{
    // These statics are shared by every connection and thread. The mutex makes reading, comparing
    // and storing `last` one step, so two calls can never get the same moment.
    static QMutex mutex;
    static QDateTime last;
    QMutexLocker lock(&mutex);
    QDateTime now = QDateTime::currentDateTime();
    // For example, if two calls fall in the same millisecond t, the second gets t+1ms. A clock set
    // back also keeps advancing from the last moment handed out.
    if (last.isValid() && now <= last)
        now = last.addMSecs(1);
    last = now;
    return now;
}

// One bound value for each column of the insert in write.
const int columns_per_entry = 14;
// With 14 columns, each statement binds at most 560 values.
const int entries_per_statement = 40;
}

const QList<Kind> &all_kinds()
{
    // Built once, on the first call, in the order of the kind table.
    static const QList<Kind> kinds = [] {
        QList<Kind> k;
        for (const KindText &t : kind_texts)
            k << t.kind;
        return k;
    }();
    return kinds;
}

QString code(Kind kind)
{
    for (const KindText &t : kind_texts)
        if (t.kind == kind)
            return QString::fromLatin1(t.code);
    return QString();
}

QString words(Kind kind)
{
    for (const KindText &t : kind_texts)
        if (t.kind == kind)
            return QString::fromUtf8(t.words);
    return QString();
}

QString words_of(const QString &stored)
{
    for (const KindText &t : kind_texts)
        if (stored == QLatin1String(t.code))
            return QString::fromUtf8(t.words);
    // A code this program does not know, for example one written by another version of the data,
    // is shown as it was stored.
    return stored;
}

void set_author(const Database &db, const ChangeAuthor &author)
{
    QMutexLocker lock(&authors_mutex);
    authors().insert(db.connection_name(), author);
}

ChangeAuthor author(const Database &db)
{
    QMutexLocker lock(&authors_mutex);
    const auto found = authors().constFind(db.connection_name());
    if (found != authors().cend())
        return *found;
    // A connection without an author logs an empty operator and this PC's name.
    return {QString(), ChangeAuthor::this_station()};
}

QJsonObject row_json(const QSqlRecord &row)
{
    QJsonObject o;
    // Names are lower-cased, so keys match whatever case the driver reports. If two fields share a
    // lower-cased name, the later one overwrites the earlier.
    for (int i = 0; i < row.count(); ++i)
        o.insert(row.fieldName(i).toLower(), json_value(row.value(i)));
    return o;
}

std::optional<QJsonObject> read_row(const Database &db, const QString &sql, const Params &params)
{
    QSqlQuery q = db.query(sql, params);
    // Rows after the first are never read.
    if (!q.next())
        return std::nullopt;
    return row_json(q.record());
}

QStringList changed_fields(const std::optional<QJsonObject> &before, const std::optional<QJsonObject> &after)
{
    QStringList names = before ? before->keys() : QStringList();
    if (after)
        for (const QString &k : after->keys())
            if (!names.contains(k))
                names << k;
    QStringList changed;
    for (const QString &k : names) {
        // A column that exists on only one side is compared against Undefined, so it always counts
        // as changed.
        const QJsonValue b = before ? before->value(k) : QJsonValue(QJsonValue::Undefined);
        const QJsonValue a = after ? after->value(k) : QJsonValue(QJsonValue::Undefined);
        // 6 stored as text by other software and 6 as a number are the same.
        const bool same = (b.isDouble() && a.isDouble()) ? qFuzzyCompare(1.0 + b.toDouble(), 1.0 + a.toDouble())
                                                         : b == a;
        if (!same)
            changed << k;
    }
    return changed;
}

QString json_text(const std::optional<QJsonObject> &row)
{
    // No row gives empty text. parse_json turns that empty text back into no row, and it also
    // returns nothing for text that is not a JSON object.
    if (!row)
        return QString();
    return QString::fromUtf8(QJsonDocument(*row).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> parse_json(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

void Changes::add(Entry entry)
{
    // A new row, with no before, or a deleted one, with no after, is always kept. An entry with
    // neither side is dropped.
    if (entry.before && entry.after && changed_fields(entry.before, entry.after).isEmpty())
        return;
    if (!entry.before && !entry.after)
        return;
    entries_ << std::move(entry);
}

void Changes::write(const Database &db) const
{
    write(db, author(db));
}

void Changes::write(const Database &db, const ChangeAuthor &who) const
{
    // No entries means no statement at all, so an unchanged edit writes nothing.
    if (entries_.isEmpty())
        return;
    // The moment, the seconds-precision logged_at text and the random number are shared by every
    // entry of this write call.
    const QDateTime when = next_moment();
    const QString logged_at = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const quint32 change = QRandomGenerator::global()->generate();
    // A few statements of many rows each: a renumbering may touch dozens.
    for (qsizetype first = 0; first < entries_.size(); first += entries_per_statement) {
        // For example, 95 entries give statements of 40, 40 and 15 rows.
        const qsizetype last = qMin(entries_.size(), first + entries_per_statement);
        QStringList rows;
        Params params;
        params.reserve((last - first) * columns_per_entry);
        for (qsizetype i = first; i < last; ++i) {
            const Entry &e = entries_.at(i);
            QStringList names;
            const auto bind = [&](const char *column, const QVariant &value) {
                // The index is global over entries_, so names like ":id0" and ":id41" are unique
                // within each statement, and entry ids are unique across the statements.
                const QString name = QStringLiteral(":%1%2").arg(QLatin1String(column)).arg(i);
                names << name;
                params.append({name, value});
            };
            bind("id", entry_id(when, change, int(i)));
            bind("at", logged_at);
            // A long name must not cost the change it is logged with.
            bind("op", schema::fit("change_log", "op_name", who.operator_name));
            bind("st", schema::fit("change_log", "station", who.station));
            bind("tb", e.table);
            bind("ky", e.key);
            bind("kd", code(e.kind));
            bind("wd", e.work_date);
            bind("on", e.order_no);
            bind("vc", e.vehicle_code);
            bind("vn", e.vehicle_no);
            bind("ch", changed_fields(e.before, e.after).join(QLatin1Char(',')));
            // A missing side is bound as a NULL of string type, so the column stores NULL rather
            // than empty text.
            bind("bf", e.before ? QVariant(json_text(e.before)) : QVariant(QMetaType(QMetaType::QString)));
            bind("af", e.after ? QVariant(json_text(e.after)) : QVariant(QMetaType(QMetaType::QString)));
            rows << QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // Each statement throws DbError on failure. Earlier statements of the same write are then
        // undone only by the caller's transaction.
        db.exec(QStringLiteral("insert into change_log (entry_id, logged_at, op_name, station, tbl_name, row_key,"
                               " kind, work_date, order_no, vehicle_code, vehicle_no, changed, before_json,"
                               " after_json) values ")
                    + rows.join(QStringLiteral(", ")),
                params);
    }
}

QString order_key(const QString &date, const QString &seq)
{
    return date + QLatin1Char(' ') + seq;
}

QString load_key(const QJsonObject &r)
{
    const auto t = [&r](const char *f) { return r.value(QLatin1String(f)).toString(); };
    // For example, the fields give "<o_fdate> <o_scode>-<o_count> <o_otime>". Missing fields are
    // left empty but the separators stay.
    return QStringLiteral("%1 %2-%3 %4").arg(t("o_fdate"), t("o_scode"), t("o_count"), t("o_otime"));
}

Entry order_entry(Kind kind, const std::optional<QJsonObject> &before, const std::optional<QJsonObject> &after)
{
    // Callers must pass at least one row. The row after the change names the entry, and the row
    // before names it when the row is gone.
    const QJsonObject &r = after ? *after : *before;
    Entry e;
    e.table = QStringLiteral("r_suju");
    e.kind = kind;
    e.work_date = r.value(QLatin1String("ilja")).toString();
    e.order_no = r.value(QLatin1String("seq")).toString();
    e.key = order_key(e.work_date, e.order_no);
    e.before = before;
    e.after = after;
    return e;
}

Entry load_entry(Kind kind, const std::optional<QJsonObject> &before, const std::optional<QJsonObject> &after)
{
    // The row as it stands now names it; a deleted one as it stood.
    const QJsonObject &r = after ? *after : *before;
    Entry e;
    e.table = QStringLiteral("cholha");
    e.kind = kind;
    e.work_date = r.value(QLatin1String("o_fdate")).toString();
    e.order_no = r.value(QLatin1String("o_scode")).toString();
    e.vehicle_code = r.value(QLatin1String("o_carnum")).toString();
    e.vehicle_no = r.value(QLatin1String("o_ccode")).toString();
    e.key = load_key(r);
    e.before = before;
    e.after = after;
    return e;
}

std::optional<QJsonObject> order_row(const Database &db, const QString &date, const QString &seq)
{
    // Only the first matching row is read.
    return read_row(db, QStringLiteral("select * from r_suju where ilja = :d and seq = :s"), {{":d", date}, {":s", seq}});
}

}
