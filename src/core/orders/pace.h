#pragma once
#include <QDateTime>
#include <QString>

// Whether an order keeps pace with its day: from the requested time of its
// first truck to the end of the plant's day its shipped share should grow
// evenly from nothing to all of it.  An order is behind when that time has
// passed and it has shipped less than the share of the time gone since.
namespace pace {

// The day's end for the pace; a pour asked for later than two hours before
// it is given two hours.
inline constexpr int day_end_hour = 18;
inline constexpr int shortest_pour_minutes = 120;

struct Order {
    QString state;      // v_state: "YES" open, "NO" closed
    double ordered = 0;
    double shipped = 0;
    QString requested;  // time_, "hh:mm"; "00:00" or empty: not given
};

// The share (0 to 1) the order should have shipped by `now`; 0 before its
// requested time or without one.
double expected_share(const Order &order, const QDate &day, const QDateTime &now);

// Open, with a requested time that has passed, and shipped below the
// expected share.  Closed orders, orders without a quantity or a time, and
// orders shipped in full never are.
bool behind(const Order &order, const QDate &day, const QDateTime &now);

}
