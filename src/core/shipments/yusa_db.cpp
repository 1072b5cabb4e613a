/*
 * Reads and writes the yusa orders (`yu_suju`) and their loads (`yu_cholha`), keyed by working
 * date and order number, and journals every change through change_log with the row as it was
 * before and after. Each public writer first checks the session's right, then does its work inside
 * one transaction. Updates, deletes and generation first lock the order's row with a write that
 * changes nothing, so two PCs working on the same order take turns. generate replaces all of an
 * order's loads with a newly drawn plan and logs each load number as changed, removed or added.
 * insert_new_order gives a new order the first free number at or above the one typed.
 */
#include "core/shipments/yusa_db.h"
#include "core/data/session.h"
#include "core/data/change_log.h"
#include "core/data/number_fields.h"
#include "core/masterdata/master_db.h"
#include "core/framework/guarded.h"

#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

namespace yusa_db {
namespace {
// Drains the query into a list of records in result order, so callers get plain records and not a
// live cursor.
QList<QSqlRecord> all_rows(QSqlQuery q)
{
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

// Binds an order's fields to the named parameters that both the insert and the update statement
// use. The quantity goes through typed_number::required with the order-quantity field's rules
// before it is bound.
Params order_params(const YusaOrder &o)
{
    return {{":ilja", o.date}, {":seq", o.seq}, {":cu", o.customer}, {":hy", o.site}, {":ru", o.spec},
            {":m3", typed_number::required(o.quantity, number_fields::yusa_order_quantity())}, {":first", o.first_time}, {":wait", o.interval}, {":cement", o.cement},
            {":gravel", o.gravel}, {":japum", o.admixture}, {":hon", o.admixture_rate}};
}

// Binds a load under its order's date and number. The insert and the update of `yu_cholha` both
// use it; the update's where clause uses :ilja, :su and :seq from the same set.
Params load_params(const QString &date, const QString &order_seq, const YusaLoad &l)
{
    return {{":ilja", date}, {":su", order_seq}, {":seq", l.seq}, {":time", l.time},
            {":car", l.vehicle_code}, {":m3", l.m3}, {":nu", l.cumulative}};
}

// Locks the yusa order's row until the transaction ends, as order_lock
// does for r_suju: a write that changes nothing.  False when it is gone.
bool lock_order(const Database &db, const QString &date, const QString &seq)
{
    // Setting ysu_order_m3 to itself makes the database take the row's write lock without changing
    // its value. The affected-row count is 0 when no such order exists, which gives the false
    // result.
    return db.exec(QStringLiteral("update yu_suju set ysu_order_m3 = ysu_order_m3"
                                  " where ysu_ilja = :ilja and ysu_seq = :seq"),
                   {{":ilja", date}, {":seq", seq}})
           > 0;
}

// The smallest number from `from` on that the date's yusa orders leave free.
long long free_number(const Database &db, const QString &date, long long from)
{
    // Each order number of the date is read as a trimmed integer; a text that is not a number
    // counts as 0.
    QSet<long long> taken;
    QSqlQuery q = db.query(QStringLiteral("select ysu_seq from yu_suju where ysu_ilja = :ilja"), {{":ilja", date}});
    while (q.next())
        taken.insert(q.value(0).toString().trimmed().toLongLong());
    // Walks up one at a time from `from`: with 3, 4 and 6 taken and from = 3, it returns 5.
    while (taken.contains(from))
        ++from;
    return from;
}

using change_log::Kind;
using Row = std::optional<QJsonObject>;

// The order row as change_log reads it, used as the before or after image of a log entry.
Row order_row(const Database &db, const QString &date, const QString &seq)
{
    return change_log::read_row(db, QStringLiteral("select * from yu_suju where ysu_ilja = :ilja and ysu_seq = :seq"),
                                {{":ilja", date}, {":seq", seq}});
}

Row load_row(const Database &db, const QString &date, const QString &order_seq, const QString &seq)
{
    return change_log::read_row(db, QStringLiteral("select * from yu_cholha where ych_ilja = :ilja"
                                                   " and ych_su_seq = :su and ych_seq = :seq"),
                                {{":ilja", date}, {":su", order_seq}, {":seq", seq}});
}

// Keyed by ych_seq so that generate can pair each load number's old row with its new one. QMap
// keeps the keys sorted as text.
QMap<QString, QJsonObject> load_rows(const Database &db, const QString &date, const QString &order_seq)
{
    QMap<QString, QJsonObject> rows;
    QSqlQuery q = db.query(QStringLiteral("select * from yu_cholha where ych_ilja = :ilja and ych_su_seq = :su"),
                           {{":ilja", date}, {":su", order_seq}});
    while (q.next()) {
        const QJsonObject row = change_log::row_json(q.record());
        rows.insert(row.value(QLatin1String("ych_seq")).toString(), row);
    }
    return rows;
}

change_log::Entry order_entry(Kind kind, const QString &date, const QString &seq, const Row &before, const Row &after)
{
    change_log::Entry e;
    e.table = QStringLiteral("yu_suju");
    e.kind = kind;
    e.work_date = date;
    // A yusa order is logged as "Y" plus its number, and its key adds the date in front: order 7
    // gets order_no "Y7" and key "<date> Y7".
    e.order_no = QLatin1Char('Y') + seq;
    e.key = date + QStringLiteral(" Y") + seq;
    e.before = before;
    e.after = after;
    return e;
}

change_log::Entry load_entry(Kind kind, const QString &date, const QString &order_seq, const QString &seq,
                             const Row &before, const Row &after)
{
    change_log::Entry e;
    e.table = QStringLiteral("yu_cholha");
    e.kind = kind;
    e.work_date = date;
    e.order_no = QLatin1Char('Y') + order_seq;
    // A load's key extends its order's key with "-" and the load number: load 3 of order 7 gets
    // "<date> Y7-3".
    e.key = date + QStringLiteral(" Y") + order_seq + QLatin1Char('-') + seq;
    // Takes the vehicle from the row after the change, or from the row before on a deletion.
    // `before` is dereferenced when `after` is empty, so a caller must always give at least one of
    // the two.
    e.vehicle_code = (after ? *after : *before).value(QLatin1String("ych_ca_number")).toString();
    e.before = before;
    e.after = after;
    return e;
}

// Writes one entry as a change set of its own.
void write_one(const Database &db, const change_log::Entry &e)
{
    change_log::Changes changes;
    changes.add(e);
    changes.write(db);
}

void insert_order_row(const Database &db, const YusaOrder &order);

// Removes every load of the order. Callers read and journal the removed rows themselves, before
// this runs.
void delete_loads(const Database &db, const QString &date, const QString &order_seq)
{
    db.exec(QStringLiteral("delete from yu_cholha where ych_ilja = :ilja and ych_su_seq = :su"),
            {{":ilja", date}, {":su", order_seq}});
}
}

// The order of the braced values must match YusaOrder's member order, because the struct is
// brace-initialised. A missing or non-numeric quantity reads as 0 through number_or_zero.
YusaOrder order_from(const QSqlRecord &row)
{
    const auto text = [&row](const char *field) { return row.value(QLatin1String(field)).toString(); };
    return {text("ysu_ilja"), text("ysu_seq"), text("ysu_cu_name"), text("ysu_hy_name"),
            text("ysu_ru_name"), number_or_zero(row.value(QStringLiteral("ysu_order_m3"))),
            text("ysu_first_time"), text("ysu_wait_time"), text("ysu_cement"), text("ysu_gravel"),
            text("ysu_japum"), text("ysu_hon")};
}

// Same as order_from: the values follow YusaLoad's member order, and both quantities fall back to
// 0.
YusaLoad load_from(const QSqlRecord &row)
{
    const auto text = [&row](const char *field) { return row.value(QLatin1String(field)).toString(); };
    return {text("ych_seq"), text("ych_time"), text("ych_ca_number"),
            number_or_zero(row.value(QStringLiteral("ych_chol_m3"))),
            number_or_zero(row.value(QStringLiteral("ych_nu_m3")))};
}

QList<QSqlRecord> orders(const Database &db, const QString &date)
{
    return all_rows(db.query(QStringLiteral("select * from yu_suju where ysu_ilja = :ilja order by ysu_seq"),
                             {{":ilja", date}}));
}

QList<QSqlRecord> loads(const Database &db, const QString &date, const QString &order_seq)
{
    return all_rows(db.query(QStringLiteral("select * from yu_cholha where ych_ilja = :ilja and ych_su_seq = :su"
                                            " order by ych_seq"),
                             {{":ilja", date}, {":su", order_seq}}));
}

// Builds the order from the first matching row, and returns nullopt when no row matches.
std::optional<YusaOrder> find_order(const Database &db, const QString &date, const QString &seq)
{
    QSqlQuery q = db.query(QStringLiteral("select * from yu_suju where ysu_ilja = :ilja and ysu_seq = :seq"),
                           {{":ilja", date}, {":seq", seq}});
    if (!q.next())
        return std::nullopt;
    return order_from(q.record());
}

// Stores the order under the number it carries. insert_new_order is the variant that may move the
// number to a free one.
void insert_order(const Database &db, const YusaOrder &order)
{
    session::require(db, session::Right::AutoBook);
    in_transaction(db, [&] {
        insert_order_row(db, order);
    });
}

namespace {
void insert_order_row(const Database &db, const YusaOrder &order)
{
    db.exec(QStringLiteral("insert into yu_suju (ysu_ilja, ysu_seq, ysu_cu_name, ysu_hy_name, ysu_ru_name,"
                           " ysu_order_m3, ysu_first_time, ysu_wait_time, ysu_cement, ysu_gravel, ysu_japum,"
                           " ysu_hon) values (:ilja, :seq, :cu, :hy, :ru, :m3, :first, :wait, :cement, :gravel,"
                           " :japum, :hon)"),
            order_params(order));
    write_one(db, order_entry(Kind::Entered, order.date, order.seq, std::nullopt, order_row(db, order.date, order.seq)));
}
}

NewOrder insert_new_order(const Database &db, const YusaOrder &order)
{
    session::require(db, session::Right::AutoBook);
    bool ok = false;
    // The typed number must be a positive integer: "abc" or "0" is refused, and the message names
    // the text that was typed.
    const long long proposed = order.seq.trimmed().toLongLong(&ok);
    if (!ok || proposed < 1)
        throw ActionError(QStringLiteral("순번 \"%1\"을(를) 숫자로 입력하시오.").arg(order.seq));
    // Another PC may store the same free number between our look and our
    // insert; its key then refuses ours and the number is drawn again.
    YusaOrder numbered = order;
    in_numbering_transaction(db, [&] {
        numbered.seq = QString::number(free_number(db, order.date, proposed));
        insert_order_row(db, numbered);
    });
    // The second field tells the caller whether the number moved. Typed "5" with 5 taken and 6
    // free gives {"6", true}. Typed " 05" with 5 free gives {"5", false}, because the stored
    // number is the integer rewritten as text.
    return {numbered.seq, numbered.seq.toLongLong() != proposed};
}

// Returns false, writing and logging nothing, when the order is gone. Only the other columns
// change; the date and the number act solely as the key.
bool update_order(const Database &db, const YusaOrder &order)
{
    session::require(db, session::Right::AutoBook);
    return in_transaction(db, [&] {
        if (!lock_order(db, order.date, order.seq))
            return false;
        // The before image is read after the lock is held, so it matches the row that the update
        // replaces.
        const Row before = order_row(db, order.date, order.seq);
        db.exec(QStringLiteral("update yu_suju set ysu_cu_name = :cu, ysu_hy_name = :hy, ysu_ru_name = :ru,"
                               " ysu_order_m3 = :m3, ysu_first_time = :first, ysu_wait_time = :wait,"
                               " ysu_cement = :cement, ysu_gravel = :gravel, ysu_japum = :japum, ysu_hon = :hon"
                               " where ysu_ilja = :ilja and ysu_seq = :seq"),
                order_params(order));
        write_one(db, order_entry(Kind::Corrected, order.date, order.seq, before, order_row(db, order.date, order.seq)));
        return true;
    });
}

void delete_order(const Database &db, const QString &date, const QString &seq)
{
    session::require(db, session::Right::DeleteOrder);
    in_transaction(db, [&] {
        // An order that is already gone ends the transaction quietly, without deleting or logging
        // anything.
        if (!lock_order(db, date, seq))
            return;
        change_log::Changes changes;
        changes.add(order_entry(Kind::Deleted, date, seq, order_row(db, date, seq), std::nullopt));
        // The order's row and each of its loads are read before the deletes, so that every removed
        // row gets its own Deleted entry. The log is written only after both deletes have run.
        const QMap<QString, QJsonObject> loads = load_rows(db, date, seq);
        for (auto it = loads.cbegin(); it != loads.cend(); ++it)
            changes.add(load_entry(Kind::Deleted, date, seq, it.key(), it.value(), std::nullopt));
        db.exec(QStringLiteral("delete from yu_suju where ysu_ilja = :ilja and ysu_seq = :seq"),
                {{":ilja", date}, {":seq", seq}});
        delete_loads(db, date, seq);
        changes.write(db);
    });
}

int load_count(const Database &db, const QString &date, const QString &order_seq)
{
    // A count that comes back null or non-numeric reads as 0.
    return int(number_or_zero(db.scalar(QStringLiteral("select count(*) from yu_cholha"
                                                       " where ych_ilja = :ilja and ych_su_seq = :su"),
                                        {{":ilja", date}, {":su", order_seq}})));
}

bool load_exists(const Database &db, const QString &date, const QString &order_seq, const QString &seq)
{
    // True when a load with that number exists; the result depends on whether the scalar comes
    // back null.
    return !db.scalar(QStringLiteral("select ych_seq from yu_cholha"
                                     " where ych_ilja = :ilja and ych_su_seq = :su and ych_seq = :seq"),
                      {{":ilja", date}, {":su", order_seq}, {":seq", seq}})
                .isNull();
}

namespace {
void insert_load_row(const Database &db, const QString &date, const QString &order_seq, const YusaLoad &load)
{
    db.exec(QStringLiteral("insert into yu_cholha (ych_ilja, ych_su_seq, ych_seq, ych_time, ych_ca_number,"
                           " ych_chol_m3, ych_nu_m3) values (:ilja, :su, :seq, :time, :car, :m3, :nu)"),
            load_params(date, order_seq, load));
}
}

namespace {
// A load typed by hand, as its fields take it.
void check_typed(const YusaLoad &load)
{
    // Hand-typed quantities are checked against their fields before any transaction opens.
    // Generated loads skip this check because they go straight to insert_load_row.
    typed_number::required(load.m3, number_fields::yusa_load_quantity());
    typed_number::required(load.cumulative, number_fields::yusa_cumulative());
}
}

void insert_load(const Database &db, const QString &date, const QString &order_seq, const YusaLoad &load)
{
    session::require(db, session::Right::AutoBook);
    check_typed(load);
    in_transaction(db, [&] {
        insert_load_row(db, date, order_seq, load);
        // The Entered entry holds the row as it is read back after the insert.
        write_one(db, load_entry(Kind::Entered, date, order_seq, load.seq, std::nullopt,
                                 load_row(db, date, order_seq, load.seq)));
    });
}

void update_load(const Database &db, const QString &date, const QString &order_seq, const YusaLoad &load)
{
    session::require(db, session::Right::AutoBook);
    check_typed(load);
    in_transaction(db, [&] {
        lock_order(db, date, order_seq);
        // When the load does not exist, the update touches nothing and no entry is written.
        const Row before = load_row(db, date, order_seq, load.seq);
        db.exec(QStringLiteral("update yu_cholha set ych_time = :time, ych_ca_number = :car, ych_chol_m3 = :m3,"
                               " ych_nu_m3 = :nu where ych_ilja = :ilja and ych_su_seq = :su and ych_seq = :seq"),
                load_params(date, order_seq, load));
        if (before)
            write_one(db, load_entry(Kind::Corrected, date, order_seq, load.seq, before,
                                     load_row(db, date, order_seq, load.seq)));
    });
}

void delete_load(const Database &db, const QString &date, const QString &order_seq, const QString &seq)
{
    session::require(db, session::Right::DeleteLoad);
    in_transaction(db, [&] {
        // After a generation running on another PC, not in the middle of it.
        lock_order(db, date, order_seq);
        const Row before = load_row(db, date, order_seq, seq);
        db.exec(QStringLiteral("delete from yu_cholha where ych_ilja = :ilja and ych_su_seq = :su and ych_seq = :seq"),
                {{":ilja", date}, {":su", order_seq}, {":seq", seq}});
        // The entry is written only when the load was there to delete.
        if (before)
            write_one(db, load_entry(Kind::Deleted, date, order_seq, seq, before, std::nullopt));
    });
}

QStringList vehicles_in_service(const Database &db)
{
    // Only vehicles whose c_state is 'YES' are returned, ordered by code; generate draws its loads
    // from this list.
    QSqlQuery q = db.query(QStringLiteral("select code from car_code where c_state = 'YES' order by code"));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

QList<GeneratedLoad> generate(const Database &db, const QString &date, const QString &order_seq,
                              QRandomGenerator &random)
{
    session::require(db, session::Right::AutoBook);
    return in_transaction(db, [&] {
        // Two PCs generating the same order's loads take turns; each reads the
        // order as saved when its turn comes.
        const std::optional<YusaOrder> order =
            lock_order(db, date, order_seq) ? find_order(db, date, order_seq) : std::nullopt;
        if (!order)
            throw ActionError(QStringLiteral("유사 수주 %1이(가) 저장되어 있지 않습니다. 먼저 저장하시오."
                                             " (출하 자료를 만들지 않았습니다.)")
                                  .arg(order_seq));
        // The plan is drawn from the order's quantity, first time and interval. A non-empty
        // problem throws before any load is deleted, so the order's old loads stay as they were.
        const LoadPlan plan = generate_loads({order->quantity, order->first_time, order->interval},
                                             vehicles_in_service(db), random);
        if (!plan.problem.isEmpty())
            throw ActionError(plan.problem);
        // The old loads are captured before they are replaced, so the log can pair them with the
        // new rows by load number.
        const QMap<QString, QJsonObject> before = load_rows(db, date, order_seq);
        delete_loads(db, date, order_seq);
        for (const GeneratedLoad &l : plan.loads)
            insert_load_row(db, date, order_seq, {l.seq, l.time, l.vehicle_code, l.m3, l.cumulative});
        const QMap<QString, QJsonObject> after = load_rows(db, date, order_seq);
        change_log::Changes changes;
        // Each old load number gets a Generated entry, with an empty after-image when the new plan
        // lacks that number. For example, old loads 1–5 and new loads 1–3 log 1–3 as changed and
        // 4–5 as removed.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            changes.add(load_entry(Kind::Generated, date, order_seq, it.key(), it.value(),
                                   after.contains(it.key()) ? Row(after.value(it.key())) : std::nullopt));
        // Load numbers that appear only in the new plan are logged as added.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                changes.add(load_entry(Kind::Generated, date, order_seq, it.key(), std::nullopt, it.value()));
        changes.write(db);
        // The loads are returned as the plan made them, not as they are read back from the table.
        return plan.loads;
    });
}

TicketVehicle ticket_vehicle(const Database &db, const QString &code)
{
    QSqlQuery q = db.query(QStringLiteral("select code, scode, name from car_code where code = :c"), {{":c", code}});
    // An unknown code gives an empty TicketVehicle.
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}


}
