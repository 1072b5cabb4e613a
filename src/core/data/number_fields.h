#pragma once
#include "core/framework/typed_number.h"

// Every number a person types into the program and what it takes: the
// boxes check what is typed against these, and the operations that send or
// store a number check it again, so nothing else gets past them.
namespace number_fields {

using typed_number::Field;

// A reservation slot's quantity (and its yusa quantity): what the
// controller's frame carries, hundredths of a cubic metre in three digits.
Field slot_quantity(int unit, int slot);
Field yusa_quantity(int unit, int slot);
// The setting the mortar button puts into a slot; may be left empty.
Field mortar_quantity();

// Order entry.
Field order_quantity();
Field order_price();
Field order_distance();

// One load, by hand in the shipment editor.
Field load_quantity();
Field load_mortar();

// The auto ticket book.
Field yusa_order_quantity();
Field yusa_load_quantity();
Field yusa_cumulative();

// The hand ticket (printed only).
Field ticket_quantity();
Field ticket_cumulative();

// A vehicle.
Field vehicle_capacity();
Field vehicle_weight();

}
