/*
 * Reads and writes r_suju order rows, keyed by date (ilja) and two-digit sequence (seq), and
 * counts the cholha loads shipped against them. Quantity, price and distance are parsed by the
 * helpers at the top, which throw ActionError on bad input before anything is written. Every write
 * checks a session right and runs in a transaction; update and delete first take order_lock so
 * they cannot interleave with a load being recorded. Each write records before and after snapshots
 * through change_log.
 */
#include "core/orders/order_db.h"
#include "core/data/session.h"
#include "core/data/change_log.h"
#include "core/data/number_fields.h"
#include "core/framework/guarded.h"
#include "core/masterdata/master_db.h"
#include "core/masterdata/text_pad.h"
#include "core/orders/order_lock.h"

namespace order_db {
namespace {
// Numbers go in as numbers, as their fields take them (an empty field
// counts 0); anything else is an ActionError naming the field.
double quantity(const OrderEntry &o)
{
    return typed_number::required(o.order_m3, number_fields::order_quantity());
}

double price(const OrderEntry &o)
{
    return typed_number::required(o.danga, number_fields::order_price());
}

// The distance is kept in whole kilometres, cut.
qint64 whole_distance(const OrderEntry &o)
{
    // The cast drops the fraction, e.g. 12.9 km is stored as 12.
    return qint64(typed_number::required(o.dist, number_fields::order_distance()));
}

// distinct_values splices the column name into SQL text, so only these four names are accepted;
// any other throws ActionError naming it.
QString key_column(const QString &column)
{
    static const QStringList allowed{QStringLiteral("cement"), QStringLiteral("gravel"), QStringLiteral("japum"),
                                     QStringLiteral("con")};
    if (!allowed.contains(column))
        throw ActionError(QStringLiteral("알 수 없는 항목: %1").arg(column));
    return column;
}
}

QStringList distinct_values(const Database &db, const QString &column)
{
    const QString c = key_column(column);
    // One index seek per value instead of a scan of every order ever taken.
    // The first has a bound too: Firebird files NULLs first in its indexes
    // and reads the order of each one on the way to a plain minimum.
    const QString first = QStringLiteral("select min(%1) from r_suju where %1 >= ''").arg(c);
    const QString next = QStringLiteral("select min(%1) from r_suju where %1 > :x").arg(c);
    QStringList values;
    // Each step asks for the smallest value above the last one, e.g. stored values "B", "A", "B"
    // give "A", then "B", then a null that ends the loop.
    for (QVariant v = db.scalar(first); !v.isNull(); v = db.scalar(next, {{":x", v}}))
        values << v.toString();
    // Orders without the text show as an empty item, as an empty text does.
    if (!values.contains(QString())
        && !db.scalar(QStringLiteral("select min(ilja) from r_suju where %1 is null").arg(c)).isNull())
        values.prepend(QString());
    // Values come back ascending, with the empty item first when present.
    return values;
}

QList<QSqlRecord> earlier_orders(const Database &db, const QString &grcd, int most)
{
    // Read row by row and left after `most`: the engines share no way of
    // saying "the first N".
    QSqlQuery q = db.query(QStringLiteral("select ilja, seq, code, v_station, remi_code, v_rule, order_m3, danga, memo,"
                                          " time_, ground, dist, v_okno, cement, gravel, japum, con, v_hon"
                                          " from r_suju where grcd = :g order by ilja desc, seq desc"),
                           {{":g", grcd}});
    QList<QSqlRecord> rows;
    // The size check comes first so no row past `most` is fetched; a most of 0 or less returns an
    // empty list.
    while (rows.size() < most && q.next())
        rows << q.record();
    return rows;
}

QList<QSqlRecord> day_orders(const Database &db, const QString &date)
{
    return fetch_records(db, QStringLiteral("select seq, v_inout, v_station, remi_code, v_rule, kind, order_m3,"
                                            " danga, time_, ground, dist, ondo, memo"
                                            " from r_suju where ilja = :d order by seq"),
                         {{":d", date}});
}

QString next_seq(const Database &db, const QString &date)
{
    const QVariant last = db.scalar(QStringLiteral("select max(seq) from r_suju where ilja = :d"), {{":d", date}});
    // The first order of a day gets "01".
    if (last.isNull())
        return QStringLiteral("01");
    bool ok = false;
    // Stored text is trimmed before parsing; "07" gives 7, then 8, padded to two places.
    const int n = last.toString().trimmed().toInt(&ok);
    if (!ok)
        throw ActionError(QStringLiteral("'%1'은(는) 올바른 정수가 아닙니다.").arg(last.toString()));
    return pad_zero(QString::number(n + 1), 2);
}

std::optional<QSqlRecord> load_order(const Database &db, const QString &date, const QString &seq)
{
    // Left joins keep the order even when its customer, site or salesman row is missing; those
    // columns then come back null. The site is matched on both code and grcd because site codes
    // are numbered per customer.
    const QList<QSqlRecord> rows = fetch_records(
        db,
        QStringLiteral("select su.code, su.grcd, su.saup, su.ilja, su.seq, su.remi_code, su.order_m3, su.danga,"
                       " su.time_, su.memo, su.dist, su.ground, su.ondo, su.v_rule, su.kind, su.cement, su.gravel,"
                       " su.japum, su.con, su.v_okno, su.v_hon,"
                       " hy.name as site_name, hy.man_code, hy.office_tel, hy.ground_tel, hy.memo as site_memo,"
                       " hy.order_nul, hy.gover, hy.gover_num, hy.build,"
                       " cu.julsa, cu.name as cust_name, cu.kawn_sa, cu.misu as cust_misu, cu.vat as cust_vat,"
                       " cu.rank, yu.man"
                       " from r_suju su"
                       " left join customer cu on su.grcd = cu.grcd"
                       " left join r_hyunjang hy on su.code = hy.code and su.grcd = hy.grcd"
                       " left join youngup yu on hy.man_code = yu.code"
                       " where su.ilja = :d and su.seq = :s"),
        {{":d", date}, {":s", seq}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool order_exists(const Database &db, const QString &date, const QString &seq)
{
    return !db.scalar(QStringLiteral("select ilja from r_suju where ilja = :d and seq = :s"),
                      {{":d", date}, {":s", seq}})
                .isNull();
}

namespace {
// Nothing is shipped yet, so v_outorder starts at 0 and v_reorder, the remaining quantity, equals
// the ordered quantity; the times, counters and v_state take fixed starting values.
void insert_row(const Database &db, const OrderEntry &o)
{
    db.exec(QStringLiteral("insert into r_suju (ilja, seq, grcd, v_inout, code, v_station, time_, saup, dist,"
                           " v_okno, memo, ground, remi_code, v_rule, order_m3, danga, vat, v_outorder, v_reorder,"
                           " v_ftime, v_ltime, v_ccount, v_nocarin, v_cincout, v_state, kind, cement, gravel,"
                           " japum, con, v_hon)"
                           " values (:ilja, :seq, :grcd, :v_inout, :code, :v_station, :time_, 'AA', :dist,"
                           " :v_okno, :memo, :ground, :remi_code, :v_rule, :order_m3, :danga, :vat, 0, :v_reorder,"
                           " '00:00', '00:00', 0, '0', '00:00', 'YES', :kind, :cement, :gravel,"
                           " :japum, :con, :v_hon)"),
            {{":ilja", o.ilja}, {":seq", o.seq}, {":grcd", o.grcd}, {":v_inout", o.v_inout},
             {":code", o.code}, {":v_station", o.v_station}, {":time_", o.time_}, {":dist", whole_distance(o)},
             {":v_okno", o.v_okno}, {":memo", o.memo}, {":ground", o.ground}, {":remi_code", o.remi_code},
             {":v_rule", o.v_rule}, {":order_m3", quantity(o)}, {":danga", price(o)},
             {":vat", o.vat}, {":v_reorder", quantity(o)}, {":kind", o.kind}, {":cement", o.cement},
             {":gravel", o.gravel}, {":japum", o.japum}, {":con", o.con}, {":v_hon", o.v_hon}});
}
}

// Returns the seq actually stored, which differs from o.seq when that slot was taken.
QString insert_order(const Database &db, const OrderEntry &o)
{
    session::require(db, session::Right::OrderEntry);
    QString stored;
    in_numbering_transaction(db, [&] {
        // A copy, because the sequence may change and a retried attempt must start again from the
        // caller's seq.
        OrderEntry row = o;
        // Unlike the master-data adds, a taken slot is always renumbered, never refused.
        if (order_exists(db, row.ilja, row.seq)) {
            row.seq = next_seq(db, row.ilja);
            if (row.seq == QLatin1String("00"))  // past 99
                throw ActionError(QStringLiteral("순번을 확인하세요"));
        }
        insert_row(db, row);
        change_log::Changes changes;
        // The entry has no before state and takes its after state from the row as read back, so
        // values set by the insert itself are logged too.
        changes.add(change_log::order_entry(change_log::Kind::Entered, std::nullopt,
                                            change_log::order_row(db, row.ilja, row.seq)));
        changes.write(db);
        stored = row.seq;
    });
    return stored;
}

bool update_order(const Database &db, const OrderEntry &o)
{
    session::require(db, session::Right::OrderEntry);
    // Returns false, with nothing written or logged, when order_lock::lock returns false.
    return in_transaction(db, [&] {
        // Locked before the shipped quantity is read: a load being recorded
        // either is in it or waits until this update is committed.
        if (!order_lock::lock(db, o.ilja, o.seq))
            return false;
        // Taken after the lock, so it is exactly the state this update replaces.
        const std::optional<QJsonObject> before = change_log::order_row(db, o.ilja, o.seq);
        const QVariant shipped = db.scalar(QStringLiteral("select v_outorder from r_suju where ilja = :d and seq = :s"),
                                           {{":d", o.ilja}, {":s", o.seq}});
        // A null shipped amount counts 0; e.g. ordering 30 after 12 shipped leaves 18, and cutting
        // the order to 10 leaves 0 rather than -2.
        const double remaining = qMax(0.0, quantity(o) - number_or_zero(shipped));
        db.exec(QStringLiteral("update r_suju set grcd = :grcd, v_inout = :v_inout, code = :code, v_station = :v_station,"
                               " time_ = :time_, saup = 'AA', dist = :dist, v_okno = :v_okno, memo = :memo, vat = :vat,"
                               " ground = :ground, remi_code = :remi_code, v_rule = :v_rule, order_m3 = :order_m3,"
                               " danga = :danga, v_reorder = :v_reorder, kind = :kind, cement = :cement,"
                               " gravel = :gravel, japum = :japum, con = :con, v_hon = :v_hon"
                               " where ilja = :ilja and seq = :seq"),
                {{":grcd", o.grcd}, {":v_inout", o.v_inout}, {":code", o.code}, {":v_station", o.v_station},
                 {":time_", o.time_}, {":dist", whole_distance(o)}, {":v_okno", o.v_okno}, {":memo", o.memo},
                 {":vat", o.vat}, {":ground", o.ground}, {":remi_code", o.remi_code}, {":v_rule", o.v_rule},
                 {":order_m3", quantity(o)}, {":danga", price(o)}, {":v_reorder", remaining},
                 {":kind", o.kind}, {":cement", o.cement}, {":gravel", o.gravel}, {":japum", o.japum},
                 {":con", o.con}, {":v_hon", o.v_hon}, {":ilja", o.ilja}, {":seq", o.seq}});
        change_log::Changes changes;
        changes.add(change_log::order_entry(change_log::Kind::Corrected, before, change_log::order_row(db, o.ilja, o.seq)));
        changes.write(db);
        return true;
    });
}

DeleteOutcome delete_order(const Database &db, const QString &date, const QString &seq)
{
    session::require(db, session::Right::DeleteOrder);
    return in_transaction(db, [&] {
        DeleteOutcome out;
        // Locked before the loads are counted: a load recorded at the same
        // moment is either counted here or finds the order gone.
        const bool there = order_lock::lock(db, date, seq);
        if (there) {
            out.loads = int(number_or_zero(db.scalar(QStringLiteral("select count(*) from cholha"
                                                                    " where o_fdate = :d and o_scode = :s"),
                                                     {{":d", date}, {":s", seq}})));
            // An order with loads is never deleted; the outcome carries the count, and the
            // cont_carry cleanup below is skipped too.
            if (out.loads > 0)
                return out;
            const std::optional<QJsonObject> before = change_log::order_row(db, date, seq);
            // deleted is true only when the delete removed a row.
            out.deleted = db.exec(QStringLiteral("delete from r_suju where ilja = :d and seq = :s"),
                                  {{":d", date}, {":s", seq}}) > 0;
            change_log::Changes changes;
            changes.add(change_log::order_entry(change_log::Kind::Deleted, before, std::nullopt));
            changes.write(db);
        }
        // Runs whether or not the lock found the order, clearing cont_carry rows kept for that
        // date and seq.
        db.exec(QStringLiteral("delete from cont_carry where ilja = :d and seq = :s"), {{":d", date}, {":s", seq}});
        return out;
    });
}

// The same count delete_order makes, but outside any transaction and without the lock.
int load_count(const Database &db, const QString &date, const QString &seq)
{
    return int(number_or_zero(db.scalar(QStringLiteral("select count(*) from cholha where o_fdate = :d and o_scode = :s"),
                                        {{":d", date}, {":s", seq}})));
}

// Returns an empty list when no order is stored under that date and seq.
QStringList changed_texts(const Database &db, const OrderEntry &order)
{
    QSqlQuery q = db.query(QStringLiteral("select grcd, code, remi_code from r_suju where ilja = :d and seq = :s"),
                           {{":d", order.ilja}, {":s", order.seq}});
    QStringList changed;
    if (!q.next())
        return changed;
    if (q.value(0).toString() != order.grcd)
        changed << QStringLiteral("거래처");
    // Site codes belong to a customer, so a changed customer also marks the site as changed even
    // when the code text is the same.
    if (q.value(1).toString() != order.code || q.value(0).toString() != order.grcd)
        changed << QStringLiteral("현장");
    if (q.value(2).toString() != order.remi_code)
        changed << QStringLiteral("규격");
    return changed;
}

QString last_price(const Database &db, const QString &grcd, const QString &code, const QString &remi_code)
{
    // Takes the price from the latest date with an order for the same customer, site and spec;
    // within that date the highest seq wins, and no earlier order gives an empty string.
    QSqlQuery q = db.query(QStringLiteral("select danga from r_suju"
                                          " where grcd = :g1 and code = :c1 and remi_code = :r1 and ilja ="
                                          " (select max(ilja) from r_suju where grcd = :g2 and code = :c2"
                                          " and remi_code = :r2)"
                                          " order by seq desc"),
                           {{":g1", grcd}, {":c1", code}, {":r1", remi_code},
                            {":g2", grcd}, {":c2", code}, {":r2", remi_code}});
    return q.next() ? q.value(0).toString() : QString();
}

}
