/*
 * Reads a number a person typed against a Field. It checks form, decimals, sign and range in that
 * order, and returns the value with the text to keep, or a Korean message naming the field and
 * ending with the accepted range. problem applies the same range check to a value that is already
 * a number. The two required overloads turn either refusal into an ActionError.
 */
#include "core/framework/typed_number.h"
#include "core/framework/guarded.h"
#include "core/framework/number_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace typed_number {
namespace {
QString shown(double value, int decimals)
{
    // Up to `decimals` optional digits after the point; decimals 2 gives the picture "#,##0.##".
    return format_number(value, QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('#')));
}

// What the field takes, as the last line of every message.
QString hint(const Field &f)
{
    const QString unit = f.unit.isEmpty() ? QString() : QLatin1Char(' ') + f.unit;
    return QStringLiteral("\n%1 ~ %2%3 사이의 숫자를 입력하십시오.")
        .arg(shown(f.minimum, f.decimals), shown(f.maximum, f.decimals), unit);
}

QString out_of_range(const QString &text, const Field &f)
{
    return QStringLiteral("%1 '%2'은(는) 입력할 수 있는 범위를 벗어났습니다.").arg(f.name, text) + hint(f);
}

QString not_a_number(const QString &text, const Field &f)
{
    return QStringLiteral("%1 '%2'은(는) 숫자가 아닙니다.").arg(f.name, text) + hint(f);
}

Reading refused(QString problem)
{
    Reading r;
    r.problem = std::move(problem);
    return r;
}
}

Reading read(const QString &typed, const Field &f)
{
    // Blanks around the text are dropped before both the empty check and the form check.
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        switch (f.empty) {
        case Empty::Zero:
            return {0.0, QStringLiteral("0"), QString()};
        case Empty::Blank:
            // Blank gives no value, empty text and no problem, so taken() is true.
            return {};
        case Empty::Refused:
            return refused(QStringLiteral("%1이(가) 비어 있습니다.").arg(f.name) + hint(f));
        }
    }
    // Digits with at most one point, at least one digit, a minus in front.
    static const QRegularExpression plain(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(t);
    // "-", "." and "-." match the pattern but hold no digit, so they are refused; "5." and ".5"
    // pass.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return refused(not_a_number(t, f));
    // Trailing zeros count: with decimals 1, "2.50" has two digits after the point and is refused.
    if (m.capturedLength(3) > f.decimals)
        return refused(f.decimals == 0
                           ? QStringLiteral("%1 '%2'은(는) 소수점 없이 입력하십시오.").arg(f.name, t) + hint(f)
                           : QStringLiteral("%1 '%2'은(는) 소수점 아래 %3자리까지만 입력할 수 있습니다.")
                                     .arg(f.name, t)
                                     .arg(f.decimals)
                                 + hint(f));
    // A minus is refused before conversion when the minimum is not negative, so "-0" in a 0..10
    // field is out of range instead of being read as 0.
    if (m.capturedLength(1) > 0 && f.minimum >= 0)
        return refused(out_of_range(t, f));
    bool ok = false;
    // The text is rebuilt in the C locale with a 0 before an empty integer part and a 0 at the
    // end: ".5" becomes "0.50", "-3." becomes "-3.0".
    const double value = QLocale::c().toDouble(m.captured(1) + (m.capturedLength(2) ? m.captured(2) : QStringLiteral("0"))
                                                   + QLatin1Char('.') + m.captured(3) + QLatin1Char('0'),
                                               &ok);
    // Digit strings too long for a double end up refused here as out of range.
    if (!ok || !std::isfinite(value) || value < f.minimum || value > f.maximum)
        return refused(out_of_range(t, f));
    // A typed "-0" in a field below 0 reads as -0.0, which equals 0 and is kept as +0.
    const double kept = value == 0 ? 0.0 : value;  // never "-0"
    return {kept, plain_number(kept), QString()};
}

QString problem(double value, const Field &f)
{
    // NaN is reported as not a number; the infinities as out of range.
    if (std::isnan(value))
        return not_a_number(plain_number(value), f);
    if (!std::isfinite(value) || value < f.minimum || value > f.maximum)
        return out_of_range(plain_number(value), f);
    return QString();
}

double required(const QString &typed, const Field &f)
{
    const Reading r = read(typed, f);
    if (!r.taken())
        throw ActionError(r.problem);
    // value_or covers Blank, whose reading is taken but has no value: 0 is returned.
    return r.value.value_or(0.0);
}

double required(double value, const Field &f)
{
    const QString why = problem(value, f);
    if (!why.isEmpty())
        throw ActionError(why);
    return value;
}

}
