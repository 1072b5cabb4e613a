/*
 * Maps print path keys to the operator's words and to the right each needs, tells whether a load's
 * ticket was registered before, and writes one register row per printed ticket. record decides
 * reprint, builds the JSON and inserts inside one transaction, and gives each entry an id whose
 * time part grows with every call through a process-wide last stamp.
 */
#include "core/data/ticket_register.h"
#include "core/framework/database.h"
#include "core/data/schema.h"

#include <QJsonDocument>
#include <QMutex>
#include <QRandomGenerator>

namespace ticket_register {
namespace {
struct PathText {
    const char *path;
    const char *words;
};
// paths() lists the keys in this order; path_words searches them.
const PathText path_texts[] = {
    {"console", "출하 기록"},       {"reprint", "재발행"},          {"editor", "수동송장"},
    {"editor_range", "수동송장 연속"}, {"hand", "수기송장"},       {"auto", "자동송장 낱장"},
    {"auto_range", "자동송장 연속"},
};
}

namespace {
// Later than the last ticket registered here, so the register lists in
// the order of printing even within one millisecond.
QDateTime ordered(const QDateTime &when)
{
    static QMutex mutex;
    static QDateTime last;
    QMutexLocker lock(&mutex);
    // Two prints stamped 12:00:00.005 get .005 and .006; a clock set back still yields last plus 1
    // ms.
    const QDateTime at = last.isValid() && when <= last ? last.addMSecs(1) : when;
    last = at;
    return at;
}
}

QString path_words(const QString &path)
{
    for (const PathText &p : path_texts)
        if (path == QLatin1String(p.path))
            return QString::fromUtf8(p.words);
    // An unknown path is shown as its key.
    return path;
}

const QStringList &paths()
{
    static const QStringList all = [] {
        QStringList l;
        for (const PathText &p : path_texts)
            l << QString::fromLatin1(p.path);
        return l;
    }();
    return all;
}

bool printed_before(const Database &db, const TicketData &t)
{
    const TicketOrigin &o = t.origin;
    // No book means a hand ticket, which belongs to no load.
    if (o.book.isEmpty())
        return false;
    // A console load is its working date, order and time (trip numbers
    // close up after a deletion); an auto-book load also its number.
    if (o.book == QLatin1String("cholha"))
        return db.query(QStringLiteral("select entry_id from ticket_register where work_date = :d and order_no = :o"
                                       " and load_time = :t and book = :b"),
                        {{":d", o.work_date}, {":o", o.order_no}, {":t", o.load_time}, {":b", o.book}})
            .next();
    return db.query(QStringLiteral("select entry_id from ticket_register where work_date = :d and order_no = :o"
                                   " and load_time = :t and book = :b and trip_no = :n"),
                    {{":d", o.work_date}, {":o", o.order_no}, {":t", o.load_time}, {":b", o.book}, {":n", o.trip}})
        .next();
}

namespace {
// A hand ticket's texts are typed freely: the register keeps what fits and
// never costs the print.
QString fitted(const char *column, const QString &text)
{
    // Throws std::invalid_argument if the column is not a text column of ticket_register.
    return schema::fit("ticket_register", column, text);
}
}

session::Right right_of_path(const QString &path)
{
    using session::Right;
    // Covers "editor" and "editor_range"; "auto" below likewise covers "auto_range"; "console",
    // "reprint" and any unknown key fall to Reprint.
    if (path.startsWith(QLatin1String("editor")))
        return Right::EditorEntry;
    if (path == QLatin1String("hand"))
        return Right::HandTicket;
    if (path.startsWith(QLatin1String("auto")))
        return Right::AutoBook;
    return Right::Reprint;  // the console's ticket of a load, and its reprint
}

Registered record(const Database &db, const ChangeAuthor &author, const TicketData &t, const QString &output,
                  const QDateTime &when, const TicketJson &make_json, QJsonObject *json_out)
{
    Registered r;
    // printed_at keeps `when` as given, while the id uses the ordered time, so the two may differ
    // by some milliseconds; the id is 17 time digits, a hyphen and 8 zero-padded hex digits of a
    // random number.
    r.printed_at = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.entry_id = QStringLiteral("%1-%2")
                     .arg(ordered(when).toString(QStringLiteral("yyyyMMddHHmmsszzz")))
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QJsonObject json;
    // Reprint is looked up in the same transaction as the insert that later prints compare with.
    in_transaction(db, [&] {
        r.reprint = printed_before(db, t);
        // With no make_json the row stores an empty object, "{}".
        json = make_json ? make_json(t, {r.printed_at, author, r.reprint, output}) : QJsonObject();
        const TicketOrigin &o = t.origin;
        // A ticket with no book is registered under "hand".
        const QString book = o.book.isEmpty() ? QStringLiteral("hand") : o.book;
        // A hand ticket's date is the one typed on it.
        const QString date = o.work_date.isEmpty() && !t.year.isEmpty()
                                 ? QStringLiteral("%1-%2-%3").arg(t.year, t.month, t.day)
                                 : o.work_date;
        // The trip stored is the origin's, else the one on the ticket; the operator, station, trip
        // and vehicle are cut to their column widths so a long typed text cannot fail the insert.
        db.exec(QStringLiteral("insert into ticket_register (entry_id, printed_at, op_name, station, print_path, reprint,"
                               " output, book, work_date, order_no, trip_no, load_time, vehicle_no, ticket_json)"
                               " values (:id, :at, :op, :st, :p, :r, :out, :b, :d, :o, :n, :t, :v, :j)"),
                {{":id", r.entry_id}, {":at", r.printed_at}, {":op", fitted("op_name", author.operator_name)},
                 {":st", fitted("station", author.station)},
                 {":p", o.path}, {":r", r.reprint ? QStringLiteral("Y") : QStringLiteral("N")}, {":out", output},
                 {":b", book}, {":d", date}, {":o", o.order_no}, {":n", fitted("trip_no", o.trip.isEmpty() ? t.trip_no : o.trip)},
                 {":t", o.load_time}, {":v", fitted("vehicle_no", t.vehicle_no)},
                 {":j", QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))}});
    });
    // Reached only when the transaction did not throw.
    if (json_out)
        *json_out = json;
    return r;
}

}
