#pragma once
#include "core/framework/report.h"
#include "core/reports/statement.h"
#include "core/framework/workbook.h"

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
// The same as a workbook sheet: a row a line, the totals under it.
workbook::Sheet sheet(const statement::Statement &s, const Heading &heading);

// All the period's statements on one list: customer, site, m³, loads,
// supply, VAT and total a statement, the period's totals, and the section
// "확인 필요" with what needs a look.
report::Document summary(const QList<statement::Statement> &all, const QList<statement::Check> &checks,
                         const Heading &heading);
workbook::Sheet summary_sheet(const QList<statement::Statement> &all, const QList<statement::Check> &checks,
                              const Heading &heading);

// The statement's own name: customer, and site where it is one's.
QString name_of(const statement::Statement &s);

// "1,234,567": whole won with thousands separators.
QString won(qint64 amount);
// "12.5": cubic metres from thousandths, no trailing zeros.
QString m3(qint64 milli);

}
