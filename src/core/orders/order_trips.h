#pragma once
#include <QSet>
#include <QString>

class Database;

// The trip numbers of an order's loads.  A written load keeps its number:
// the driver carries it on the ticket, so a new load never takes a number
// another load holds, and writing one load never renumbers another.  Only
// the shipment editor renumbers, after an office correction, and the office
// reprints those tickets.
namespace order_trips {

struct Loads {
    long long count = 0;  // the order's loads
    double shipped = 0;   // their quantities added up
    QSet<int> trips;      // their trip numbers (a text that is no number left out)

    // The number of a load written now: one after the loads before it, or
    // one after the highest number when that one is taken (numbers left out
    // of line by a hand entry or by other office software).  Numbers then
    // rise in the order the loads were written, so a ticket's cumulative
    // (the loads before it and this one) is the total of the loads numbered
    // up to it, which is what a reprint adds up.
    int next() const;
    // `wanted` unless a load holds it, else next().
    int free_or_next(int wanted) const;
};

// Inside the transaction that holds the order's lock.
Loads read(const Database &db, const QString &date, const QString &seq);

// Three digits with leading zeros, as stored: "001".
QString text(long long trip);

}
