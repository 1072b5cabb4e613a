/*
 * Derives the trip numbers for an order's loads from its cholha rows. read counts the loads, adds
 * up their quantities and collects the trip numbers that parse as integers. next and free_or_next
 * then pick a number for a new load, and text formats it as stored.
 */
#include "core/orders/order_trips.h"
#include "core/framework/database.h"

#include <QSqlQuery>
#include <algorithm>

namespace order_trips {

int Loads::next() const
{
    // Example: 3 loads numbered {1, 2, 5} give max(4, 6) = 6.
    const int highest = trips.isEmpty() ? 0 : *std::max_element(trips.cbegin(), trips.cend());
    return std::max(static_cast<int>(count) + 1, highest + 1);
}

int Loads::free_or_next(int wanted) const
{
    return trips.contains(wanted) ? next() : wanted;
}

Loads read(const Database &db, const QString &date, const QString &seq)
{
    QSqlQuery q = db.query(QStringLiteral("select o_count, o_outorder from cholha where o_fdate = :d and o_scode = :s"),
                           {{":d", date}, {":s", seq}});
    Loads loads;
    while (q.next()) {
        ++loads.count;
        loads.shipped += number_or_zero(q.value(1));
        bool ok = false;
        // A trip text that is not a number still counts in count and shipped, but not in trips.
        const int trip = q.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            loads.trips.insert(trip);
    }
    return loads;
}

QString text(long long trip)
{
    // Trips above 999 simply get more digits.
    return QStringLiteral("%1").arg(trip, 3, 10, QLatin1Char('0'));
}

}
