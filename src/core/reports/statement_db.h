#pragma once
#include "core/reports/statement.h"

#include <QDate>

class Database;

// What the delivery statements are made of, read for a period.
namespace statement_db {

// The period's loads (by their order's date, as the status window counts
// them) with their orders and customers; a load whose order is gone comes
// without one.  Of one customer when `grcd` is given.
QList<statement::Load> loads(const Database &db, const QDate &first, const QDate &last, const QString &grcd = {});

// The orders of the month before `first`'s month (their prices, for the
// check against the previous month), of one customer when `grcd` is given.
QList<statement::Load> previous_orders(const Database &db, const QDate &first, const QString &grcd = {});

}
