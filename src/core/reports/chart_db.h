#pragma once
#include "core/reports/round_trips.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// What the chart window "출하 그래프" draws, read from the loads and orders.
namespace chart_db {

// A day's production: cubic metres loaded in each hour of the day by each
// batch unit (loads made that day, whatever day their order is of), and
// what the day's orders still had to ship at the end of each hour.
struct DayProduction {
    QList<double> unit[2];      // 24 hours each
    double ordered = 0;         // the day's orders, open and closed
    QList<double> still_to_ship;  // 24 hours: ordered less the day's orders' loads so far, at least 0
};
DayProduction day_production(const Database &db, const QDate &day);

// An order of the day with its pace at `now` (see core/orders/pace.h).
struct OrderPace {
    QString seq, customer, site, requested, state;
    double ordered = 0, shipped = 0;
    bool behind = false;
};
QList<OrderPace> day_orders(const Database &db, const QDate &day, const QDateTime &now);

// The loads the round trips of the day are made of: the day's and the next
// morning's, so that a trip across midnight is counted; only the trips that
// began on the day are kept.
QList<round_trips::Site> day_round_trips(const Database &db, const QDate &day);

// A period: the shipped cubic metres of its orders per day (by the order's
// date, as the status window counts them) and per customer, most first.
struct Amount {
    QString name;  // "yyyy-mm-dd" or the customer's name
    double m3 = 0;
};
QList<Amount> per_day(const Database &db, const QDate &first, const QDate &last);
QList<Amount> per_customer(const Database &db, const QDate &first, const QDate &last);

}
