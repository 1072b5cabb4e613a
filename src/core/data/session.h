#pragma once
#include <QString>
#include <optional>

class Database;

// Who is logged in and what that operator may do.  With no operator made
// (accounts off) anybody may do everything, as the login of old; once the
// first operator exists (accounts on) each right needs a role:
//   "출하"  the console: slots, the link, the boards, closing an order, the
//          console's reprint, the status window;
//   "사무"  also order entry, the master data, the shipment editor's entry
//          and correction, the auto ticket book, the hand ticket, the
//          change log window, exports;
//   "관리"  also every delete of a load or an order, the settings, restore
//          and the operators.
// The operation that changes data asks its connection's session itself
// (require), so no menu, key or right-click path gets around it.
namespace session {

enum class Role { Shipping, Office, Admin };  // "출하", "사무", "관리"
QString role_text(Role role);
std::optional<Role> role_of(const QString &text);
const QList<Role> &roles();

enum class Right {
    Console,
    CloseOrder,
    Reprint,
    StatusWindow,
    OrderEntry,
    MasterData,
    EditorEntry,
    AutoBook,
    HandTicket,
    ChangeLog,
    Export,
    DeleteLoad,
    DeleteOrder,
    Settings,
    Restore,
    Operators,
};
Role needed(Right right);

struct Session {
    bool accounts_on = false;
    QString name;
    Role role = Role::Shipping;
    // The operator's proof of the password (see password_hash::proof),
    // kept for the changes only an administrator may make; never stored.
    QString proof;

    bool may(Right right) const { return !accounts_on || role >= needed(right); }
};

// "권한이 없습니다 (관리)": what a refused action says, naming the role it needs.
QString refusal(Right right);

// Accounts are on for the whole program once an operator exists: from then
// on a connection whose session was never set may do nothing that needs a
// right.
void set_accounts_on(bool on);
bool accounts_on();

// The session of the changes made on a connection (the data module's at
// login and at a change of operator, a worker's with each job).
void set(const Database &db, const Session &s);
Session of(const Database &db);

// Throws ActionError(refusal(right)) when the connection's session may not.
void require(const Database &db, Right right);

}
