#include "core/orders/pace.h"

#include <algorithm>

namespace pace {
namespace {
// The requested time "hh:mm" in seconds of its day; -1 when not given.
// Read by hand: the board asks this for every order at every reload.
int requested_secs(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 5 || t[2] != QLatin1Char(':'))
        return -1;
    int digits[4];
    const int at[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const int d = t[at[i]].digitValue();
        if (d < 0)
            return -1;
        digits[i] = d;
    }
    const int hours = digits[0] * 10 + digits[1], minutes = digits[2] * 10 + digits[3];
    if (hours > 23 || minutes > 59 || (hours == 0 && minutes == 0))
        return -1;
    return (hours * 60 + minutes) * 60;
}
}

double expected_share(const Order &order, const QDate &day, const QDateTime &now)
{
    const int start = requested_secs(order.requested);
    if (start < 0)
        return 0;
    // Seconds from the order's midnight, across days (a night pour).
    const qint64 at = day.daysTo(now.date()) * 86400 + now.time().msecsSinceStartOfDay() / 1000;
    if (at <= start)
        return 0;
    const int end = std::max(day_end_hour * 3600, start + shortest_pour_minutes * 60);
    return std::min(1.0, double(at - start) / double(end - start));
}

bool behind(const Order &order, const QDate &day, const QDateTime &now)
{
    if (order.state != QLatin1String("YES") || order.ordered <= 0 || order.shipped >= order.ordered)
        return false;
    const double expected = expected_share(order, day, now);
    return expected > 0 && order.shipped / order.ordered < expected;
}

}
