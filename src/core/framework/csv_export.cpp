#include "core/framework/csv_export.h"
#include "core/framework/safe_output.h"

namespace csv_export {
namespace {
// Whether a spreadsheet would run the text as a formula: =, +, - or @ first,
// in their ASCII or full-width forms (Excel reads "＝1+2" as "=1+2"), also
// after spaces and Tabs; a Tab or CR first lets some programs look past it.
bool formula_like(const QString &value)
{
    static const QString starts = QStringLiteral("=+-@\uFF1D\uFF0B\uFF0D\uFF20");
    static const QString blanks = QStringLiteral(" \t\u3000");
    if (value.startsWith(QLatin1Char('\t')) || value.startsWith(QLatin1Char('\r')))
        return true;
    for (QChar c : value) {
        if (!blanks.contains(c))
            return starts.contains(c);
    }
    return false;
}

QString field(QString value)
{
    bool number = false;
    value.toDouble(&number);
    if (!number && formula_like(value))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
}

QByteArray bytes(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines) {
        QStringList fields;
        for (const QString &v : line)
            fields << field(v);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void write(const QString &path, const QList<QStringList> &lines)
{
    safe_output::write(path, bytes(lines), QStringLiteral("파일을 저장하지 못했습니다"));
}

}
