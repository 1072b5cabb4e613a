#include "core/data/number_fields.h"

namespace number_fields {
namespace {
const QString m3 = QStringLiteral("m3");
using typed_number::Empty;
}

// Three digits of hundredths: 10 m3 would go out as 0.00.  A third decimal
// is rounded in the frame (half to even), as the controllers always had it.
Field slot_quantity(int unit, int slot)
{
    return {QStringLiteral("%1호기 예약%2의 수량").arg(unit).arg(slot), 0, 9.99, 3, m3, Empty::Refused};
}

Field yusa_quantity(int unit, int slot)
{
    return {QStringLiteral("%1호기 예약%2의 유사 수량").arg(unit).arg(slot), 0, 9.99, 3, m3, Empty::Refused};
}

Field mortar_quantity()
{
    return {QStringLiteral("몰탈수량"), 0, 9.99, 3, m3, Empty::Blank};
}

// An empty number box of a form stands for 0; the forms then ask for the
// value they need.  The ceilings are far above any real day, load or price
// and only catch a key held down or an extra zero or two.
Field order_quantity()
{
    return {QStringLiteral("수주량"), 0, 99999.999, 3, m3, Empty::Zero};
}

Field order_price()
{
    return {QStringLiteral("단가"), 0, 9999999.999, 3, QStringLiteral("원"), Empty::Zero};
}

Field order_distance()
{
    return {QStringLiteral("거리"), 0, 9999.9, 1, QStringLiteral("km"), Empty::Zero};
}

// One truck: the largest mixers carry about 12 m3.
Field load_quantity()
{
    return {QStringLiteral("출하량"), 0, 99.99, 2, m3, Empty::Zero};
}

Field load_mortar()
{
    return {QStringLiteral("몰탈"), 0, 99.99, 2, m3, Empty::Zero};
}

Field yusa_order_quantity()
{
    return {QStringLiteral("수주량"), 0, 99999.99, 2, m3, Empty::Zero};
}

Field yusa_load_quantity()
{
    return {QStringLiteral("출하량"), 0, 99.99, 2, m3, Empty::Zero};
}

Field yusa_cumulative()
{
    return {QStringLiteral("누계량"), 0, 99999.99, 2, m3, Empty::Zero};
}

Field ticket_quantity()
{
    return {QStringLiteral("납품용적"), 0, 99999.999, 3, m3, Empty::Zero};
}

Field ticket_cumulative()
{
    return {QStringLiteral("누계"), 0, 99999.999, 3, m3, Empty::Zero};
}

Field vehicle_capacity()
{
    return {QStringLiteral("적재량"), 0, 99.99, 2, m3, Empty::Zero};
}

Field vehicle_weight()
{
    return {QStringLiteral("공차중량"), 0, 99999, 2, QString(), Empty::Zero};
}

}
