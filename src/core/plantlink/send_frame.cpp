/*
 * Builds the frame sent to a unit's controller: STX, a field for slot 1, a field that is always
 * empty, fields for slots 2 and 3, then ETX. Unit 1 also gets three 21-byte site names before ETX.
 * Each field is a 4-byte product code, the quantity in hundredths padded to at least three digits,
 * and a 4-byte vehicle code; a slot that is not complete gives eleven '0's. A bad code or quantity
 * throws ActionError, so no frame is built.
 */
#include "core/plantlink/send_frame.h"
#include <optional>
#include "core/framework/guarded.h"
#include "core/framework/korean_text.h"
#include "core/data/number_fields.h"

#include <cmath>

namespace send_frame {
namespace {
constexpr int site_bytes = 21;
const QByteArray empty_load(11, '0');

QString slot_name(int unit, int slot)
{
    return QStringLiteral("%1호기 예약%2").arg(unit).arg(slot);
}

// Any byte from 0x81 to 0xFE is counted together with the byte after it as one character.
bool is_lead_byte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
}

SiteName normalise_site_name(const QString &name)
{
    QString text = name;
    // Leading and trailing spaces and control characters are stripped before the name is measured
    // in bytes.
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);

    QByteArray bytes = cp949::encode(text);
    if (bytes.size() > site_bytes) {
        // Walk the characters so that a double-byte character is never split.
        int cut = 0;
        // For example, 20 single-byte characters followed by a lead byte at index 20: cut is 20,
        // width is 2, and 22 > 21 stops the loop. That leaves 20 bytes and one byte of padding.
        while (cut < site_bytes) {
            const int width = is_lead_byte(static_cast<unsigned char>(bytes[cut])) ? 2 : 1;
            if (cut + width > site_bytes)
                break;
            cut += width;
        }
        bytes.truncate(cut);
        text = cp949::decode(bytes);
    }
    // Both are padded by the same count: a space is one byte and one character, so text and bytes
    // stay in step.
    const int pad = site_bytes - bytes.size();
    bytes.append(QByteArray(pad, ' '));
    text.append(QString(pad, QLatin1Char(' ')));
    return {text, bytes};
}

namespace {
// Single precision and half to even, as the controllers were always sent.
std::optional<int> hundredths_of(const QString &quantity, QString *problem, int unit, int slot)
{
    const typed_number::Reading typed = typed_number::read(quantity, number_fields::slot_quantity(unit, slot));
    if (!typed.taken()) {
        *problem = typed.problem;
        return std::nullopt;
    }
    // The value goes through float, times 100, then nearbyint under the default rounding mode. For
    // example, 0.125 gives exactly 12.5, which rounds to 12.
    return static_cast<int>(std::nearbyint(static_cast<float>(*typed.value) * 100.0f));
}
}

// Empty when the quantity can be read.
QString quantity_problem(const QString &quantity, int unit, int slot)
{
    QString problem;
    hundredths_of(quantity, &problem, unit, slot);
    return problem;
}

QByteArray quantity_digits(const QString &quantity, int unit, int slot)
{
    QString problem;
    const std::optional<int> hundredths = hundredths_of(quantity, &problem, unit, slot);
    if (!hundredths)
        throw ActionError(problem + QStringLiteral("\n전송하지 않았습니다."));
    // Padded only: 5 becomes "005", and 1234 stays "1234" without being cut.
    return QByteArray::number(*hundredths).rightJustified(3, '0');
}

QByteArray load_field(const SlotLoad &load, int unit, int slot)
{
    if (!load.complete())
        return empty_load;
    const QByteArray product = cp949::encode(load.product);
    // The length is counted in encoded bytes, so a code of two double-byte characters counts as 4.
    if (product.size() != 4)
        throw ActionError(QStringLiteral("%1의 규격 코드 '%2'는 4자리가 아닙니다.\n전송하지 않았습니다.")
                              .arg(slot_name(unit, slot), load.product));
    const QByteArray vehicle = cp949::encode(load.vehicle);
    if (vehicle.size() != 4)
        throw ActionError(QStringLiteral("%1의 차번 '%2'는 4자리가 아닙니다.\n전송하지 않았습니다.")
                              .arg(slot_name(unit, slot), load.vehicle));
    return product + quantity_digits(load.quantity, unit, slot) + vehicle;
}

QByteArray build(int unit, const std::array<SlotLoad, 3> &loads, const std::array<QByteArray, 3> &site_names)
{
    QByteArray frame;
    frame.reserve(109);
    frame += STX;
    frame += load_field(loads[0], unit, 1);
    frame += empty_load;
    frame += load_field(loads[1], unit, 2);
    frame += load_field(loads[2], unit, 3);
    // Only unit 1 carries site names, and an empty name is sent as 21 spaces.
    if (unit == 1)
        for (const QByteArray &name : site_names)
            frame += name.isEmpty() ? QByteArray(site_bytes, ' ') : name;
    frame += ETX;
    return frame;
}

}
