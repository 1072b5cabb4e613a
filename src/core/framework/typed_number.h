#pragma once
#include <QString>
#include <optional>

// A number typed by a person, and the one rule every box that takes one
// goes by: plain decimal text (digits and at most one point, a leading minus
// only where the field goes below 0, blanks around it ignored), finite, with
// no more decimals than the field keeps and within its range.  "nan", "inf",
// "1e3", "6,5" and "+6" are not numbers here, whatever QString::toDouble
// makes of them.
namespace typed_number {

// What an empty box means.
enum class Empty {
    Refused,  // a number is required
    Zero,     // the box's empty state stands for 0
    Blank,    // nothing: kept empty
};

struct Field {
    QString name;           // as the operator knows it; every message names it
    double minimum = 0;     // a minus sign is taken only when this is below 0
    double maximum = 0;
    int decimals = 0;       // digits after the point at most
    QString unit;           // "m3", "km": after the range in messages
    Empty empty = Empty::Refused;
};

struct Reading {
    std::optional<double> value;  // nothing when blank or refused
    QString text;                 // the number as it is kept: "6", "0.5", "-2.25"
    QString problem;              // why it is refused, naming the field
    bool taken() const { return problem.isEmpty(); }
};

Reading read(const QString &typed, const Field &field);

// For a value that reaches an operation as a number: why it cannot be kept
// (not finite, outside the range), or empty.
QString problem(double value, const Field &field);

// The typed number, or an ActionError with the reading's problem.
double required(const QString &typed, const Field &field);
// The value itself, or an ActionError with its problem.
double required(double value, const Field &field);

}
