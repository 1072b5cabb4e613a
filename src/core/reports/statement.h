#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// The month's delivery statements ("거래명세서"): the loads of a period
// turned into what each customer owes.  Money is exact: quantities in
// thousandths of a cubic metre, prices in thousandths of a won, amounts in
// whole won.  Each line's amount is rounded to the won (a half to the even
// neighbour); the VAT is worked out on the statement's totals.
namespace statement {

// One load with its order, as read for a period.
struct Load {
    QString day;   // the order's date, "yyyy-mm-dd"
    QString seq;   // the order's number
    bool has_order = true;  // false: the order is gone (deleted on another PC)
    QString grcd, customer;
    QString misu;  // the customer's receivables class: "H" a statement per site
    QString site_code, site;
    QString spec_code, spec;
    QString vat;   // the order's VAT class: "V" extra, "N" included, else none
    double m3 = 0;
    double price = 0;  // the order's unit price, won a cubic metre
    bool returned = false;  // "회차"
};

// One line: a day's loads of one order at one price; returned loads on a
// line of their own, with their quantity and no amount.
struct Line {
    QString day, seq, site, spec, vat;
    qint64 m3_milli = 0;
    int loads = 0;
    qint64 price_milli = 0;
    qint64 amount = 0;  // won, 0 for returned loads
    bool returned = false;
};

struct Statement {
    QString grcd, customer;
    QString site_code, site;  // empty for a statement of all the customer's sites
    QList<Line> lines;
    qint64 m3_milli = 0;  // returned loads included
    int loads = 0;
    qint64 supply = 0, vat = 0, total = 0;  // won
    // Which VAT the statement shows: "별도" (10 % added), "포함" (the amounts
    // hold it, split out), "별도·포함" (both kinds of order), empty: no VAT line.
    QString vat_text;
};

// A line's amount: m³ × price, to the won, a half to the even neighbour.
qint64 amount(qint64 m3_milli, qint64 price_milli);
// The quantity (3 decimals) and price (3 decimals) of the stored numbers.
qint64 milli(double value);

// The statements of the loads that have an order and a customer: one per
// customer, or one per site for a customer whose receivables class is "H";
// by customer code and site code, the lines by day, order and price.
QList<Statement> build(const QList<Load> &loads);

// What needs a look before the statements go out.
struct Check {
    QString day, seq, customer, site, spec;
    QString what;  // "단가 0", "주문 없음", "전월 단가 64,000"
    qint64 m3_milli = 0;
    int loads = 0;
};
// Loads without an order, loads of orders with a price of 0 (returned
// loads left out), and the orders priced otherwise than the customer's
// last order of the previous month for the same site and specification
// (`previous`: those orders' loads, or orders, with their prices).
QList<Check> checks(const QList<Load> &loads, const QList<Load> &previous);

}
