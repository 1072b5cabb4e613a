#pragma once
#include "core/framework/report.h"
#include "core/reports/statement.h"

// A delivery statement printed on A4 through the list builder: the plant's
// name, the customer (and site), the period and "n / N" on every page; a
// row a line; the supply total, the VAT and the total, and how the amounts
// were rounded.
namespace statement_report {

struct Heading {
    QString plant;  // enrol's name
    QString first_date, last_date;
};

report::Document document(const statement::Statement &s, const Heading &heading);

// "1,234,567": whole won with thousands separators.
QString won(qint64 amount);
// "12.5": cubic metres from thousandths, no trailing zeros.
QString m3(qint64 milli);

}
