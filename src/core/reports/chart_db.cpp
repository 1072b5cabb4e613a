/*
 * Reads the shipment table (cholha) and the order table (r_suju) to feed the day and period
 * charts. It builds a day's hourly production per batch unit with the quantity still to ship, each
 * order of a day with its pace, trucks' loads grouped by site for round trips, and shipped totals
 * per day and per customer. Dates are bound as ISO text. Each function runs its own query, and it
 * leaves judging and grouping to pace and round_trips.
 */
#include "core/reports/chart_db.h"
#include "core/framework/database.h"
#include "core/orders/pace.h"

#include <QSqlQuery>
#include <algorithm>

namespace chart_db {
namespace {
// ISO "yyyy-MM-dd" text sorts in date order, so the range queries below can compare these texts
// with >= and <=.
QString text_of(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// The hour of a stored time "hh:mm:ss"; -1 when it is none.
int hour_of(const QString &time)
{
    bool ok = false;
    const int h = time.left(2).toInt(&ok);
    return ok && h >= 0 && h < 24 ? h : -1;
}
}

DayProduction day_production(const Database &db, const QDate &day)
{
    DayProduction p;
    // Each unit gets 24 buckets, indexed by hour.
    for (QList<double> &u : p.unit)
        u.fill(0, 24);
    const QString d = text_of(day);
    QList<double> orders_loaded(24, 0);
    // Loads are picked by o_date, the day the load left, and not by the day of their order.
    QSqlQuery q = db.query(QStringLiteral("select o_hogi, o_otime, o_outorder, o_fdate from cholha where o_date = :d"),
                           {{":d", d}});
    while (q.next()) {
        const int h = hour_of(q.value(1).toString());
        // A load with an unreadable time is counted in no hour.
        if (h < 0)
            continue;
        const double m3 = number_or_zero(q.value(2));
        // Unit "2" goes to index 1, and any other value, blank included, goes to unit 1's index 0.
        p.unit[q.value(0).toString().trimmed() == QLatin1String("2") ? 1 : 0][h] += m3;
        // Only loads of this same day's orders count against the day's ordered total. A load that
        // leaves today for yesterday's order shows in the unit bars but does not lower
        // still_to_ship.
        if (q.value(3).toString() == d)
            orders_loaded[h] += m3;
    }
    p.ordered = number_or_zero(db.scalar(QStringLiteral("select sum(order_m3) from r_suju where ilja = :d"), {{":d", d}}));
    double loaded = 0;
    // The total runs hour by hour. Ordered 100 with 30 loaded at 8h and 40 at 9h gives 100 up to
    // 7h, 70 at 8h and 30 from 9h on. It never goes below zero.
    for (int h = 0; h < 24; ++h) {
        loaded += orders_loaded[h];
        p.still_to_ship << std::max(0.0, p.ordered - loaded);
    }
    return p;
}

QList<OrderPace> day_orders(const Database &db, const QDate &day, const QDateTime &now)
{
    QSqlQuery q = db.query(QStringLiteral("select seq, v_inout, v_station, time_, v_state, order_m3, v_outorder"
                                          " from r_suju where ilja = :d order by seq"),
                           {{":d", text_of(day)}});
    QList<OrderPace> orders;
    while (q.next()) {
        OrderPace o{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), number_or_zero(q.value(5)), number_or_zero(q.value(6)), false};
        // behind starts false, and pace::behind sets it from the order's state, quantities and
        // requested time as of now.
        o.behind = pace::behind({o.state, o.ordered, o.shipped, o.requested}, day, now);
        orders << o;
    }
    return orders;
}

QList<round_trips::Site> day_round_trips(const Database &db, const QDate &day)
{
    // Loads dated on the day and on the next day are fetched, while by_site receives the window
    // from the day's midnight to the next. The left join keeps loads whose order row is gone, with
    // an empty site.
    QSqlQuery q = db.query(QStringLiteral("select ch.o_carnum, ch.o_date, ch.o_otime, su.v_station from cholha ch"
                                          " left join r_suju su on su.ilja = ch.o_fdate and su.seq = ch.o_scode"
                                          " where ch.o_date >= :d1 and ch.o_date <= :d2"),
                           {{":d1", text_of(day)}, {":d2", text_of(day.addDays(1))}});
    QList<round_trips::Load> loads;
    while (q.next()) {
        const QDateTime at(QDate::fromString(q.value(1).toString(), Qt::ISODate),
                           QTime::fromString(q.value(2).toString().trimmed(), QStringLiteral("HH:mm:ss")));
        loads << round_trips::Load{q.value(0).toString(), at, q.value(3).toString()};
    }
    return round_trips::by_site(loads, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
}

QList<Amount> per_day(const Database &db, const QDate &first, const QDate &last)
{
    // Totals come from the orders' shipped figures, grouped by order day, with both ends of the
    // range included. A day without orders does not appear.
    QSqlQuery q = db.query(QStringLiteral("select ilja, sum(v_outorder) from r_suju where ilja >= :d1 and ilja <= :d2"
                                          " group by ilja order by ilja"),
                           {{":d1", text_of(first)}, {":d2", text_of(last)}});
    QList<Amount> days;
    while (q.next())
        days << Amount{q.value(0).toString(), number_or_zero(q.value(1))};
    return days;
}

QList<Amount> per_customer(const Database &db, const QDate &first, const QDate &last)
{
    QSqlQuery q = db.query(QStringLiteral("select v_inout, sum(v_outorder) from r_suju where ilja >= :d1 and ilja <= :d2"
                                          " group by v_inout"),
                           {{":d1", text_of(first)}, {":d2", text_of(last)}});
    QList<Amount> customers;
    while (q.next())
        customers << Amount{q.value(0).toString(), number_or_zero(q.value(1))};
    // The largest total comes first, and equal totals are ordered by customer name.
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Amount &a, const Amount &b) { return a.m3 > b.m3 || (a.m3 == b.m3 && a.name < b.name); });
    return customers;
}

}
