#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// Trucks' round trips: the time from one load of a truck to its next, put
// to the site of the first of the two (where it went and came back from).
namespace round_trips {

// A gap this long is a truck that stood (a break, the night), not a trip.
inline constexpr int longest_trip_minutes = 240;

struct Load {
    QString truck;
    QDateTime at;  // the load's own date and time: a trip may cross midnight
    QString site;
};

struct Site {
    QString site;
    QList<double> minutes;  // each round trip, in the order of the loads
    double median = 0;
};

// Per site, in the order of the sites' names; a truck with one load makes
// no trip.  With `from` and `to`, only the trips that began in [from, to).
QList<Site> by_site(QList<Load> loads, const QDateTime &from = {}, const QDateTime &to = {});

// The middle value (the mean of the two middle ones for an even count);
// 0 for none.
double median(QList<double> values);
// The lower and upper quartiles: the medians of the values below and above
// the middle; both the value itself for one.
std::pair<double, double> quartiles(QList<double> values);

}
