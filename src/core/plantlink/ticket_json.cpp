/*
 * Turns a printed delivery ticket into a JSON object and writes it to a file. make takes the
 * ticket's printed texts, the print facts and the plant's row. Figures are parsed back from the
 * printed texts, so the file shows what the paper shows, and empty texts become JSON null.
 * path_beside names the file after a PDF copy, and write serialises the object with indentation
 * through safe_output.
 */
#include "core/plantlink/ticket_json.h"
#include "core/data/data_module.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace ticket_json {
namespace {
// An empty text means no value, so it goes out as null and never as "".
QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// "1,234.50" as printed.
QJsonValue printed_number(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.trimmed().toDouble(&ok);
    return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

QJsonValue whole_number(const QString &text)
{
    // "007" gives 7, and any text that is not a whole number gives null.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}
}

QJsonObject make(const TicketData &t, const ticket_register::PrintFacts &f, const EnrolRow &plant)
{
    const TicketOrigin &o = t.origin;
    // The date is "yyyy-mm-dd" from the three printed parts, and it is empty, which becomes null,
    // when the year is empty.
    const QString date = t.year.isEmpty() ? QString() : QStringLiteral("%1-%2-%3").arg(t.year, t.month, t.day);
    // The departure is "hh:mm", and it is empty only when both the hour and the minute are empty.
    const QString time = t.hour.isEmpty() && t.minute.isEmpty() ? QString() : t.hour + QLatin1Char(':') + t.minute;
    // Every printed text is kept exactly as printed, beside the parsed fields, so a reader can
    // compare the two.
    const QJsonObject printed_text{
        {QStringLiteral("year"), t.year},         {QStringLiteral("month"), t.month},
        {QStringLiteral("day"), t.day},           {QStringLiteral("trip_no"), t.trip_no},
        {QStringLiteral("customer_name"), t.customer_name}, {QStringLiteral("site"), t.site},
        {QStringLiteral("vehicle_no"), t.vehicle_no}, {QStringLiteral("driver"), t.driver},
        {QStringLiteral("hour"), t.hour},         {QStringLiteral("minute"), t.minute},
        {QStringLiteral("quantity"), t.quantity}, {QStringLiteral("cumulative"), t.cumulative},
        {QStringLiteral("max_aggregate"), t.max_aggregate}, {QStringLiteral("strength"), t.strength},
        {QStringLiteral("slump"), t.slump},       {QStringLiteral("spec_other"), t.spec_other},
        {QStringLiteral("cement"), t.cement},     {QStringLiteral("admixture"), t.admixture},
        {QStringLiteral("admixture_rate"), t.admixture_rate}, {QStringLiteral("shipper"), t.shipper},
        {QStringLiteral("ks_mark"), t.ks_mark},
    };
    // The structured record. book falls back to "hand" when the origin names none. ks_mark is true
    // only for the exact text "KS". mortar_m3 is null when the origin carries no mortar figure.
    return {
        {QStringLiteral("format"), QString::fromLatin1(format_name)},
        {QStringLiteral("version"), format_version},
        {QStringLiteral("plant"), QJsonObject{{QStringLiteral("name"), plant.name},
                                              {QStringLiteral("product"), plant.japum}}},
        {QStringLiteral("book"), o.book.isEmpty() ? QStringLiteral("hand") : o.book},
        {QStringLiteral("work_date"), text_or_null(date)},
        {QStringLiteral("order_no"), text_or_null(t.order_no)},
        {QStringLiteral("customer"), t.customer_name},
        {QStringLiteral("site"), t.site},
        {QStringLiteral("specification"),
         QJsonObject{{QStringLiteral("name"), text_or_null(o.spec)},
                     {QStringLiteral("max_aggregate"), t.max_aggregate},
                     {QStringLiteral("strength"), t.strength},
                     {QStringLiteral("slump"), t.slump},
                     {QStringLiteral("other"), t.spec_other}}},
        {QStringLiteral("ks_mark"), t.ks_mark == QLatin1String("KS")},
        {QStringLiteral("quantity_m3"), printed_number(t.quantity)},
        {QStringLiteral("mortar_m3"), o.mortar ? QJsonValue(*o.mortar) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("trip_no"), whole_number(t.trip_no)},
        {QStringLiteral("cumulative_m3"), printed_number(t.cumulative)},
        {QStringLiteral("vehicle"), QJsonObject{{QStringLiteral("number"), t.vehicle_no},
                                                {QStringLiteral("code"), text_or_null(o.vehicle_code)}}},
        {QStringLiteral("driver"), t.driver},
        {QStringLiteral("departure"), text_or_null(time)},
        {QStringLiteral("load_time"), text_or_null(o.load_time)},
        {QStringLiteral("cement"), t.cement},
        {QStringLiteral("admixture"), t.admixture},
        {QStringLiteral("admixture_rate"), t.admixture_rate},
        {QStringLiteral("shipper"), t.shipper},
        {QStringLiteral("printed"),
         QJsonObject{{QStringLiteral("at"), f.printed_at},
                     {QStringLiteral("by"), f.author.operator_name},
                     {QStringLiteral("station"), f.author.station},
                     {QStringLiteral("reprint"), f.reprint},
                     {QStringLiteral("path"), text_or_null(o.path)},
                     {QStringLiteral("output"), f.output}}},
        {QStringLiteral("printed_text"), printed_text},
    };
}

// Only the last suffix is replaced: "/out/t 12.pdf" gives "/out/t 12.json", and "a.b.pdf" gives
// "a.b.json".
QString path_beside(const QString &pdf_path)
{
    const QFileInfo info(pdf_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".json"));
}

void write(const QJsonObject &json, const QString &path, safe_output::Readers readers)
{
    // The Korean text is the message that safe_output reports when the file cannot be written.
    safe_output::write(path, QJsonDocument(json).toJson(QJsonDocument::Indented),
                       QStringLiteral("송장 자료 파일을 쓸 수 없습니다"), readers);
}

}
