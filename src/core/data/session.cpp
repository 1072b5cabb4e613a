/*
 * Keeps one operator session per connection name in a process-wide hash guarded by a mutex, beside
 * an atomic flag saying whether accounts are on. Roles are ordered Shipping < Office < Admin, so
 * needed() gives the lowest role a right takes and Session::may compares with >=. require reads
 * the flag first and the connection's session only when accounts are on, so with accounts off
 * nothing is looked up or refused.
 */
#include "core/data/session.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace session {
namespace {
QMutex sessions_mutex;
QHash<QString, Session> &sessions()
{
    // Read and written only under sessions_mutex, from any thread.
    static QHash<QString, Session> all;
    return all;
}
std::atomic<bool> accounts{false};
}

QString role_text(Role role)
{
    switch (role) {
    case Role::Shipping: return QStringLiteral("출하");
    case Role::Office: return QStringLiteral("사무");
    case Role::Admin: return QStringLiteral("관리");
    }
    // Only for a value outside the enum.
    return QString();
}

const QList<Role> &roles()
{
    static const QList<Role> all{Role::Shipping, Role::Office, Role::Admin};
    return all;
}

std::optional<Role> role_of(const QString &text)
{
    // The text is trimmed first, so " 관리 " gives Admin.
    for (Role r : roles())
        if (role_text(r) == text.trimmed())
            return r;
    return std::nullopt;
}

Role needed(Right right)
{
    switch (right) {
    case Right::Console:
    case Right::CloseOrder:
    case Right::Reprint:
    case Right::StatusWindow:
        return Role::Shipping;
    case Right::OrderEntry:
    case Right::MasterData:
    case Right::EditorEntry:
    case Right::AutoBook:
    case Right::HandTicket:
    case Right::ChangeLog:
    case Right::Export:
        return Role::Office;
    case Right::DeleteLoad:
    case Right::DeleteOrder:
    case Right::Settings:
    case Right::Restore:
    case Right::Operators:
        return Role::Admin;
    }
    // A value outside the enum needs the highest role.
    return Role::Admin;
}

QString refusal(Right right)
{
    return QStringLiteral("권한이 없습니다 (%1)").arg(role_text(needed(right)));
}

void set_accounts_on(bool on)
{
    accounts = on;
}

bool accounts_on()
{
    return accounts;
}

void set(const Database &db, const Session &s)
{
    const QMutexLocker lock(&sessions_mutex);
    sessions().insert(db.connection_name(), s);
}

Session of(const Database &db)
{
    const QMutexLocker lock(&sessions_mutex);
    // A connection never set gets the flag as it is now, an empty name and Shipping; with accounts
    // on, the empty name makes require refuse.
    return sessions().value(db.connection_name(), Session{accounts, QString(), Role::Shipping, QString()});
}

void require(const Database &db, Right right)
{
    if (!accounts)
        return;  // no operator made: anybody, as the login of old
    const Session s = of(db);
    // A connection nobody logged in on, or logged in before accounts were
    // on: nothing until an operator logs in.
    if (!s.accounts_on || s.name.isEmpty() || !s.may(right))
        throw ActionError(refusal(right));
}

}
