/*
 * Measures trucks' round trips per site. Loads are ordered by truck, then by time. Each pair of
 * consecutive loads of one truck gives one gap in minutes, and that gap goes to the earlier load's
 * site.
 */
#include "core/reports/round_trips.h"

#include <QMap>
#include <algorithm>

namespace round_trips {

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::pair<double, double> quartiles(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n < 2)
        return {values.value(0), values.value(0)};
    // The middle value of an odd count falls in neither half: 1 to 5 gives {1, 2} and {4, 5}, so
    // the quartiles are 1.5 and 4.5.
    return {median(values.mid(0, n / 2)), median(values.mid((n + 1) / 2))};
}

QList<Site> by_site(QList<Load> loads, const QDateTime &from, const QDateTime &to)
{
    std::stable_sort(loads.begin(), loads.end(), [](const Load &a, const Load &b) {
        return a.truck != b.truck ? a.truck < b.truck : a.at < b.at;
    });
    QMap<QString, QList<double>> minutes;
    for (qsizetype i = 1; i < loads.size(); ++i) {
        const Load &before = loads[i - 1];
        const Load &after = loads[i];
        if (before.truck != after.truck || !before.at.isValid() || !after.at.isValid())
            continue;
        // Only the trip's start is tested against the window, so a trip that starts before `to`
        // counts even if it ends after it.
        if ((from.isValid() && before.at < from) || (to.isValid() && before.at >= to))
            continue;
        const double gap = before.at.secsTo(after.at) / 60.0;
        // A load at 08:00 followed by one at 09:30 gives 90. Equal times, and gaps over
        // longest_trip_minutes, give no trip.
        if (gap > 0 && gap <= longest_trip_minutes)
            minutes[before.site] << gap;
    }
    QList<Site> sites;
    for (auto it = minutes.cbegin(); it != minutes.cend(); ++it)
        sites << Site{it.key(), it.value(), median(it.value())};
    return sites;
}

}
