#include "core/orders/pace.h"

#include <algorithm>

namespace pace {
namespace {
// The requested time as a moment of `day`; invalid when not given.
QDateTime requested_at(const Order &order, const QDate &day)
{
    const QTime t = QTime::fromString(order.requested.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid() || t == QTime(0, 0))
        return {};
    return QDateTime(day, t);
}
}

double expected_share(const Order &order, const QDate &day, const QDateTime &now)
{
    const QDateTime start = requested_at(order, day);
    if (!start.isValid() || now <= start)
        return 0;
    const QDateTime end = std::max(QDateTime(day, QTime(day_end_hour, 0)), start.addSecs(shortest_pour_minutes * 60));
    return std::min(1.0, double(start.secsTo(now)) / double(start.secsTo(end)));
}

bool behind(const Order &order, const QDate &day, const QDateTime &now)
{
    if (order.state != QLatin1String("YES") || order.ordered <= 0 || order.shipped >= order.ordered)
        return false;
    const double expected = expected_share(order, day, now);
    return expected > 0 && order.shipped / order.ordered < expected;
}

}
