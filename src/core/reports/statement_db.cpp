/*
 * Reads the rows the statement code works on: a period's loads joined to their orders and
 * customers, and the previous month's orders with their prices. Both queries bind the dates as ISO
 * text bounds, inclusive at both ends. An optional customer filter is added by splicing a fixed
 * condition into %1 and binding its code.
 */
#include "core/reports/statement_db.h"
#include "core/framework/database.h"

#include <QSqlQuery>

namespace statement_db {
namespace {
QString text_of(const QDate &d)
{
    return d.toString(Qt::ISODate);
}
}

QList<statement::Load> loads(const Database &db, const QDate &first, const QDate &last, const QString &grcd)
{
    Params p{{":d1", text_of(first)}, {":d2", text_of(last)}};
    QString one;
    if (!grcd.isEmpty()) {
        // This condition also drops loads whose order is missing, because their joined su.grcd is
        // null and never equals the code.
        one = QStringLiteral(" and su.grcd = :g");
        p << qMakePair(QStringLiteral(":g"), QVariant(grcd));
    }
    // Left joins keep a load even when its order or customer row is missing; the name then falls
    // back to su.v_inout.
    QSqlQuery q = db.query(QStringLiteral("select ch.o_fdate, ch.o_scode, ch.o_outorder, ch.o_return, su.seq, su.grcd,"
                                          " coalesce(cu.name, su.v_inout), cu.misu, su.code, su.v_station, su.remi_code,"
                                          " su.v_rule, su.vat, su.danga"
                                          " from cholha ch left join r_suju su on su.ilja = ch.o_fdate and su.seq = ch.o_scode"
                                          " left join customer cu on cu.grcd = su.grcd"
                                          " where ch.o_fdate >= :d1 and ch.o_fdate <= :d2%1"
                                          " order by ch.o_fdate, ch.o_scode, ch.o_count")
                               .arg(one),
                           p);
    QList<statement::Load> out;
    while (q.next()) {
        statement::Load l;
        l.day = q.value(0).toString();
        l.seq = q.value(1).toString();
        l.m3 = number_or_zero(q.value(2));
        // Only the text 회차, with spaces trimmed, marks a returned load.
        l.returned = q.value(3).toString().trimmed() == QStringLiteral("회차");
        // su.seq is null only when no order row joined, which marks the load as having no order.
        l.has_order = !q.value(4).isNull();
        l.grcd = q.value(5).toString();
        l.customer = q.value(6).toString();
        l.misu = q.value(7).toString();
        l.site_code = q.value(8).toString();
        l.site = q.value(9).toString();
        l.spec_code = q.value(10).toString();
        l.spec = q.value(11).toString();
        l.vat = q.value(12).toString();
        l.price = number_or_zero(q.value(13));
        out << l;
    }
    return out;
}

QList<statement::Load> previous_orders(const Database &db, const QDate &first, const QString &grcd)
{
    // This is the first day of the month before first's month. With the last day computed below, a
    // first in March covers all of February, whether 28 or 29 days.
    const QDate start = QDate(first.year(), first.month(), 1).addMonths(-1);
    Params p{{":d1", text_of(start)}, {":d2", text_of(start.addMonths(1).addDays(-1))}};
    QString one;
    if (!grcd.isEmpty()) {
        one = QStringLiteral(" and grcd = :g");
        p << qMakePair(QStringLiteral(":g"), QVariant(grcd));
    }
    // Prices are read from the orders themselves, so an order with no loads still gives a price
    // for the comparison.
    QSqlQuery q = db.query(QStringLiteral("select ilja, seq, grcd, code, remi_code, danga from r_suju"
                                          " where ilja >= :d1 and ilja <= :d2%1")
                               .arg(one),
                           p);
    QList<statement::Load> out;
    while (q.next()) {
        // Only the fields that checks uses are filled; has_order keeps its default of true.
        statement::Load l;
        l.day = q.value(0).toString();
        l.seq = q.value(1).toString();
        l.grcd = q.value(2).toString();
        l.site_code = q.value(3).toString();
        l.spec_code = q.value(4).toString();
        l.price = number_or_zero(q.value(5));
        out << l;
    }
    return out;
}

}
