#pragma once
#include "core/data/operators.h"

#include <QString>

class Database;
class QIODevice;

// What `veldaro --add-operator` and `veldaro --restore` do about operators,
// apart from the command line: passwords come on standard input, never as
// arguments (which every account of the PC can see in the process list).
namespace operator_command {

// The next line of `input` as typed (its line end taken off, the system's
// 8-bit encoding); empty at the end of the input.
QString read_line(QIODevice &input);

// The credentials of the active administrator `name` whose password this
// is; throws ActionError otherwise (a wrong name or password, not a "관리").
operators::Credentials administrator(const Database &db, const QString &name, const QString &password);

struct NewOperator {
    QString name;
    QString role;  // "출하", "사무" or "관리"
    QString by;    // the administrator who adds it; needed once operators exist
};

// Adds the operator: its password on the first line of `input`, and once
// operators exist the administrator's (`by`) on the second.  Returns the
// line that says it was done; throws ActionError when refused (nothing
// changed) or DbError.
QString add_operator(const Database &db, const NewOperator &request, QIODevice &input);

// Whether a restore of `backup_file` in the place of the embedded database
// `db_file` may go on: once operators exist it needs the administrator
// `by` and that administrator's password on the first line of `input`,
// checked against the database's operators, or the backup's when the
// database cannot be read (a damaged file, the usual reason for a restore).
// Throws ActionError when refused; reads `input` only when a password is
// needed.
void check_restore(const QString &db_file, const QString &backup_file, const QString &by, QIODevice &input);

}
