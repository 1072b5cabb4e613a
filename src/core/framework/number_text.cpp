/*
 * Turns doubles into display text, using the C locale for plain text and a US English locale for
 * ',' grouping. format_number reads its format into a count of fixed decimals, a count of optional
 * decimals and a grouping flag. It then rounds the value itself, and trims optional zeros and a
 * minus sign left on a zero.
 */
#include "core/framework/number_text.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
QLocale grouping()
{
    // Korean grouping is the Western one: ',' every three digits, '.' decimals.
    QLocale l(QLocale::English, QLocale::UnitedStates);
    // Default options leave group separators on.
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
}
}

QString general_number(double value)
{
    // Both signs of zero give "0".
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise (0.1 + 0.2 shows 0.3); very large or small
    // magnitudes switch to exponent form.
    return QString::number(value, 'g', 15);
}

QString plain_number(double value)
{
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString number_2n(double value)
{
    return grouping().toString(value, 'f', 2);
}

QString number_0n(double value)
{
    return grouping().toString(value, 'f', 0);
}

QString format_number(double value, const QString &format)
{
    if (format.isEmpty())
        return general_number(value);
    int shown = 0;    // decimals always shown
    int optional = 0; // further decimals shown when not zero
    bool groups = false;
    if (format.startsWith(QLatin1Char('%')) && format.endsWith(QLatin1Char('n'))) {
        // The digits between "%." and "n": for "%.2n", mid(2, 1) is "2".
        shown = format.mid(2, format.size() - 3).toInt();
        groups = true;
    } else {
        const qsizetype point = format.indexOf(QLatin1Char('.'));
        const QString whole = point < 0 ? format : format.left(point);
        groups = whole.contains(QLatin1Char(','));
        if (point >= 0) {
            for (QChar c : format.mid(point + 1)) {
                if (c == QLatin1Char('0'))
                    ++shown;
                else if (c == QLatin1Char('#'))
                    ++optional;
            }
        }
    }
    const int decimals = shown + optional;
    // Round on the decimal text, half away from zero, not on the binary value
    // (2.675 is stored as 2.67499999... and must still show 2.68).
    const double scale = std::pow(10.0, decimals);
    // The factor 1 + 4ε lifts a product stored just below a half: 2.675 × 100 lands on or above
    // 267.5 and rounds to 268, giving 2.68.
    double rounded = std::round(std::abs(value) * scale * (1 + 4 * std::numeric_limits<double>::epsilon())) / scale;
    if (value < 0)
        rounded = -rounded;
    QString text = groups ? grouping().toString(rounded, 'f', decimals) : QString::number(rounded, 'f', decimals);
    if (optional > 0) {
        int drop = 0;
        // Only '#' decimals are dropped: "0.##" turns 1234.5 from "1234.50" into "1234.5", and 3
        // from "3.00" into "3".
        while (drop < optional && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            ++drop;
        }
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A negative value that rounds to zero (-0.004 with two decimals gives "-0.00") loses its
    // minus sign.
    if (text == QLatin1String("-0") || (text.startsWith(QLatin1String("-")) && rounded == 0))
        text.remove(0, 1);
    return text;
}
