#pragma once
#include "core/data/session.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// The plant's operators (the added table `operators`): name, role,
// password hash (Argon2id), active, when made and by whom.  The hashes are
// never handed to the program on a server: it asks the server for a hash's
// head (parameters and salt), computes its proof of the password, and the
// server's functions compare (see password_hash).  On the embedded
// database the program compares itself.
namespace operators {

using session::Role;

struct Operator {
    QString name;
    Role role = Role::Shipping;
    bool active = true;
    QString made_at;  // "yyyy-mm-dd hh:mm:ss"
    QString made_by;
};

// Whoever makes a change of the operators: an active "관리" and the proof
// of that operator's password (the session's).  Empty while no operator
// exists: the first is made by whoever installs the program.
struct Credentials {
    QString name;
    QString proof;
};

// Any operator made: the login asks for a password from then on.
bool accounts_on(const Database &db);

// Every operator by name (never a hash).
QList<Operator> list(const Database &db);

// What a name, a role and a password must be; empty when they are fine.
QString name_problem(const QString &name);
QString password_problem(const QString &password);

// Adds an operator with a hash made of `password` (about a tenth of a
// second: not for the console's thread).  Throws ActionError: the name or
// password not fit, the name taken, the first operator not "관리", `by` not
// an active "관리" once operators exist.
void add(const Database &db, const Operator &op, const QString &password, const Credentials &by);

// The changes "사용자 관리" makes; each throws ActionError as add() does,
// and when it would leave no active "관리".
void set_role(const Database &db, const QString &name, Role role, const Credentials &by);
void set_active(const Database &db, const QString &name, bool active, const Credentials &by);
void set_password(const Database &db, const QString &name, const QString &password, const Credentials &by);

// The session of an active operator whose password this is, with the
// proof kept for later changes; nothing otherwise (which of name and
// password was wrong is not said).  As slow as making a hash.
std::optional<session::Session> log_in(const Database &db, const QString &name, const QString &password);

// The change log's entries of a login, a logout and a failed login (the
// typed name), in the operator's name; throws DbError.
void log_login(const Database &db, const QString &name);
void log_logout(const Database &db, const QString &name);
void log_failed_login(const Database &db, const QString &typed_name);

// One try at the login window, with its change-log entry: a login, or a
// failed login under the typed name.  `previous`: the operator handing
// over at a change of operator, logged out before the new one logs in.
// Makes a hash's proof: not for the console's thread.  Throws DbError.
struct Attempt {
    enum Outcome { NoAccounts, PasswordMissing, Accepted, Refused };
    Outcome outcome = NoAccounts;
    session::Session session;  // Accepted: the operator's
};
Attempt attempt_login(const Database &db, const QString &name, const QString &password,
                      const QString &previous = QString());

// What a wrong name or password says.
QString wrong_text();

}
