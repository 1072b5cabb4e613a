/*
 * Turns a period's loads into per-customer statements in exact integer money, and lists the loads
 * that need a look. build first groups loads into lines, then prices each line once from its
 * summed quantity, then hands the statement to add_totals for the VAT. checks runs on its own,
 * against the previous month's prices.
 */
#include "core/reports/statement.h"
#include "core/framework/number_text.h"
#include "core/orders/price_rule.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace statement {

qint64 milli(double value)
{
    // Rounds to the nearest thousandth: 2.5 m³ becomes 2500, and a price of 64,000 won becomes
    // 64,000,000.
    return qint64(std::llround(value * 1000));
}

qint64 amount(qint64 m3_milli, qint64 price_milli)
{
    if (m3_milli <= 0 || price_milli <= 0)
        return 0;
    // The product is in millionths of a won. 1.5 m³ at 1 won gives 1,500,000, which rounds to 2;
    // 0.5 m³ gives 0.5, which rounds to 0. A zero or negative input gives 0.
    return price_rule::divide_half_even(m3_milli * price_milli, 1'000'000);
}

namespace {
bool per_site(const Load &l)
{
    return l.misu.trimmed() == QLatin1String("H");
}

void add_totals(Statement &s)
{
    qint64 extra = 0, included = 0, none = 0;
    for (const Line &l : s.lines) {
        // This must run once per statement, because it adds onto totals that start at zero.
        // Returned lines add their quantity and loads but no amount.
        s.m3_milli += l.m3_milli;
        s.loads += l.loads;
        if (l.vat == QLatin1String("V"))
            extra += l.amount;
        else if (l.vat == QLatin1String("N"))
            included += l.amount;
        else
            none += l.amount;
    }
    // VAT comes from the sums per class, not from each line: 100,000 won of V lines adds 10,000,
    // while 110,000 won of N lines splits into 100,000 supply and the remaining 10,000 VAT.
    const qint64 extra_vat = price_rule::divide_half_even(extra, 10);
    const qint64 included_supply = price_rule::divide_half_even(included * 10, 11);
    s.supply = extra + included_supply + none;
    s.vat = extra_vat + (included - included_supply);
    s.total = s.supply + s.vat;
    const bool has_extra = std::any_of(s.lines.cbegin(), s.lines.cend(), [](const Line &l) { return l.vat == QLatin1String("V"); });
    const bool has_included = std::any_of(s.lines.cbegin(), s.lines.cend(), [](const Line &l) { return l.vat == QLatin1String("N"); });
    s.vat_text = has_extra && has_included ? QStringLiteral("별도·포함")
                 : has_extra               ? QStringLiteral("별도")
                 : has_included            ? QStringLiteral("포함")
                                           : QString();
}
}

QList<Statement> build(const QList<Load> &loads)
{
    // Statement key: customer, then the site for a per-site customer.
    using Key = std::pair<QString, QString>;
    // Line key: day, order, returned, price.
    using LineKey = std::tuple<QString, QString, bool, qint64>;
    QMap<Key, Statement> statements;
    QMap<Key, QMap<LineKey, Line>> lines;
    for (const Load &l : loads) {
        // Loads without an order or a customer code make no statement; checks lists the ones
        // without an order.
        if (!l.has_order || l.grcd.isEmpty())
            continue;
        const Key key{l.grcd, per_site(l) ? l.site_code : QString()};
        Statement &s = statements[key];
        if (s.grcd.isEmpty()) {
            s.grcd = l.grcd;
            s.customer = l.customer;
            if (per_site(l)) {
                s.site_code = l.site_code;
                s.site = l.site;
            }
        }
        const qint64 price = milli(l.price);
        // Returned loads are keyed with price 0, so all of one order's returned loads on a day
        // share a line, whatever their stored price.
        Line &line = lines[key][{l.day, l.seq, l.returned, l.returned ? 0 : price}];
        // The first load of a line sets its site, specification and VAT class; later loads only
        // add quantity and count.
        if (line.loads == 0) {
            line.day = l.day;
            line.seq = l.seq;
            line.site = l.site;
            line.spec = l.spec;
            line.vat = l.vat.trimmed();
            line.price_milli = l.returned ? 0 : price;
            line.returned = l.returned;
        }
        line.m3_milli += milli(l.m3);
        ++line.loads;
    }
    QList<Statement> out;
    for (auto it = statements.begin(); it != statements.end(); ++it) {
        Statement s = it.value();
        // QMap keeps the order: statements by customer code then site code, and lines by day,
        // order, returned flag and price.
        for (Line line : lines.value(it.key())) {
            line.amount = line.returned ? 0 : amount(line.m3_milli, line.price_milli);
            s.lines << line;
        }
        add_totals(s);
        out << s;
    }
    return out;
}

QList<Check> checks(const QList<Load> &loads, const QList<Load> &previous)
{
    // The previous month's last price of each customer, site and specification.
    QHash<QString, std::pair<QString, qint64>> last;  // key -> (day + seq, price)
    // The 0x1f separator keeps "A" + "BC" and "AB" + "C" apart as keys.
    const auto key_of = [](const Load &l) { return l.grcd + QLatin1Char('\x1f') + l.site_code + QLatin1Char('\x1f') + l.spec_code; };
    for (const Load &p : previous) {
        const QString when = p.day + p.seq;
        auto found = last.find(key_of(p));
        // The latest is chosen by day followed by order number, compared as text; on a tie, the
        // first one read stays.
        if (found == last.end() || found->first < when)
            last.insert(key_of(p), {when, milli(p.price)});
    }
    QMap<std::tuple<QString, QString, QString>, Check> found;  // day, order, what
    for (const Load &l : loads) {
        QString what;
        // Each load gets at most one problem, and the first match wins: no order, then a zero
        // price, then a price other than last month's. Returned loads skip both price tests.
        if (!l.has_order)
            what = QStringLiteral("주문 없음");
        else if (!l.returned && milli(l.price) <= 0)
            what = QStringLiteral("단가 0");
        else if (const auto before = last.constFind(key_of(l));
                 !l.returned && before != last.cend() && before->second != milli(l.price))
            what = QStringLiteral("전월 단가 %1").arg(format_number(before->second / 1000.0, QStringLiteral("#,##0.###")));
        if (what.isEmpty())
            continue;
        Check &c = found[{l.day, l.seq, what}];
        if (c.loads == 0) {
            c.day = l.day;
            c.seq = l.seq;
            c.customer = l.customer;
            c.site = l.site;
            c.spec = l.spec;
            c.what = what;
        }
        c.m3_milli += milli(l.m3);
        ++c.loads;
    }
    return found.values();
}

}
