/*
 * Keeps the operator accounts: it checks names and passwords, adds operators, changes their role,
 * active flag or password, logs people in, and writes each of these to the change log. Hashes are
 * read and written through a Store chosen per call by database kind. LocalStore works on the
 * operators table itself, while ServerStore calls the server's veldaro_operator_* functions.
 * Logging in takes a hash head from the store, derives a proof from it and the password with
 * password_hash, and lets the store compare that proof. Once any operator exists, writes need an
 * active administrator's Credentials.
 */
#include "core/data/operators.h"
#include "core/data/change_log.h"
#include "core/data/schema.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "core/framework/password_hash.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSqlQuery>
#include <memory>

namespace operators {
namespace {
// Counted in QString units by password_problem, so "abcd" is the shortest password it lets
// through.
constexpr int shortest_password = 4;

// Local time as text; add() stores it as made_at.
QString now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString last_admin_text(const QString &name)
{
    return QStringLiteral("마지막 '관리' 사용자 %1은(는) 끄거나 다른 역할로 바꿀 수 없습니다.").arg(name);
}

QString active_text(bool active)
{
    return active ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Where the hashes are and who compares.  The embedded database is the
// program's own: it reads the hash.  A server keeps them from the office's
// login: its functions (made with the schema) give a hash's head, compare a
// proof, and write an operator only for an administrator's proof.
class Store {
public:
    virtual ~Store() = default;
    virtual std::optional<QString> head(const QString &name) const = 0;
    // The role of the active operator `name` when `proof` is the last part
    // of its hash.
    virtual std::optional<Role> check(const QString &name, const QString &proof) const = 0;
    // Inserts or updates the row (an empty hash keeps the one there),
    // `by` proven an active administrator once any operator exists.
    virtual void write(const Operator &op, const QString &hash, const Credentials &by) const = 0;
    // Holds the administrators' rows until the transaction ends, before
    // the last-administrator rule is read: two of them stopping each other
    // at once on two PCs must not both count the other as active.
    virtual void lock_administrators() const = 0;
};

// A null result means no matching active operator; otherwise the text goes through
// session::role_of.
std::optional<Role> role_in(const QVariant &v)
{
    return v.isNull() ? std::nullopt : session::role_of(v.toString());
}

class LocalStore : public Store {
public:
    explicit LocalStore(const Database &db) : db_(db) {}
    std::optional<QString> head(const QString &name) const override
    {
        // An unknown or inactive name gives an empty text from hash_of, which is handed to
        // password_hash::head as is.
        return password_hash::head(hash_of(name));
    }
    std::optional<Role> check(const QString &name, const QString &proof) const override
    {
        QSqlQuery q = db_.query(QStringLiteral("select role, pw_hash from operators where name = :n and active = 'YES'"),
                                {{":n", name}});
        // An empty proof is refused before comparing, so a stored hash ending in '$' (whose last
        // part is empty) cannot match it.
        if (!q.next() || proof.isEmpty())
            return std::nullopt;
        const QString hash = q.value(1).toString();
        // Only the part after the last '$' is compared: for a stored "a$b$c" the proof must be
        // "c".
        if (hash.section(QLatin1Char('$'), -1) != proof)
            return std::nullopt;
        return role_in(q.value(0));
    }
    // Assigning active to itself changes nothing in the rows, yet it makes the transaction take
    // the write locks on every administrator row.
    void lock_administrators() const override
    {
        // On Firebird each transaction reads its own snapshot: the second
        // one waits here, loses the conflict and runs again on the first
        // one's change.
        db_.exec(QStringLiteral("update operators set active = active where role = :r"),
                 {{":r", session::role_text(Role::Admin)}});
    }
    void write(const Operator &op, const QString &hash, const Credentials &by) const override
    {
        // While the table is empty, no credentials are checked, which is how the first operator
        // gets in.
        if (accounts_on(db_) && check(by.name, by.proof) != Role::Admin)
            throw ActionError(session::refusal(session::Right::Operators));
        // Without a new hash the stored one stays.
        Params params{{":r", session::role_text(op.role)}, {":a", active_text(op.active)}, {":n", op.name}};
        if (!hash.isEmpty())
            params.append({QStringLiteral(":h"), hash});
        // Update first; zero changed rows means no row has this name yet, and only then is a row
        // inserted.
        const int changed = db_.exec(QStringLiteral("update operators set role = :r, active = :a%1 where name = :n")
                                         .arg(hash.isEmpty() ? QString() : QStringLiteral(", pw_hash = :h")),
                                     params);
        if (changed == 0)
            db_.exec(QStringLiteral("insert into operators (name, role, pw_hash, active, made_at, made_by)"
                                    " values (:n, :r, :h, :a, :at, :by)"),
                     {{":n", op.name}, {":r", session::role_text(op.role)}, {":h", hash},
                      {":a", active_text(op.active)}, {":at", op.made_at}, {":by", op.made_by}});
    }

private:
    QString hash_of(const QString &name) const
    {
        return db_.scalar(QStringLiteral("select pw_hash from operators where name = :n and active = 'YES'"),
                          {{":n", name}})
            .toString();
    }
    const Database &db_;
};

class ServerStore : public Store {
public:
    explicit ServerStore(const Database &db) : db_(db) {}
    std::optional<QString> head(const QString &name) const override
    {
        // A null from the server function is returned as no head.
        const QVariant h = db_.scalar(QStringLiteral("select veldaro_operator_head(:n)"), {{":n", name}});
        return h.isNull() ? std::nullopt : std::optional<QString>(h.toString());
    }
    std::optional<Role> check(const QString &name, const QString &proof) const override
    {
        return role_in(db_.scalar(QStringLiteral("select veldaro_operator_check(:n, :p)"), {{":n", name}, {":p", proof}}));
    }
    // The server's write function locks the table and checks the rule
    // again under that lock; the office's login may not update the rows.
    void lock_administrators() const override {}
    void write(const Operator &op, const QString &hash, const Credentials &by) const override
    {
        try {
            db_.query(QStringLiteral("select veldaro_operator_write(:by, :proof, :n, :r, :h, :a, :at, :made_by)"),
                      {{":by", by.name}, {":proof", by.proof}, {":n", op.name}, {":r", session::role_text(op.role)},
                       {":h", hash}, {":a", active_text(op.active)}, {":at", op.made_at}, {":made_by", op.made_by}});
        } catch (const DbError &e) {
            // The server's refusals are turned into the same texts the local store gives; any
            // other database error is rethrown unchanged.
            if (e.message().contains(QLatin1String("veldaro: not an administrator")))
                throw ActionError(session::refusal(session::Right::Operators));
            if (e.message().contains(QLatin1String("veldaro: the last administrator")))
                throw ActionError(last_admin_text(op.name));
            throw;
        }
    }

private:
    const Database &db_;
};

// Each call builds a new store object, so change() and log_in get their own short-lived ones.
std::unique_ptr<Store> store(const Database &db)
{
    if (db.is_postgres())
        return std::make_unique<ServerStore>(db);
    return std::make_unique<LocalStore>(db);
}

Operator from_query(const QSqlQuery &q)
{
    Operator o;
    o.name = q.value(0).toString();
    // A role text that session::role_of does not recognise is read as Shipping.
    o.role = session::role_of(q.value(1).toString()).value_or(Role::Shipping);
    o.active = q.value(2).toString() == QLatin1String("YES");
    o.made_at = q.value(3).toString();
    o.made_by = q.value(4).toString();
    return o;
}

std::optional<Operator> find(const Database &db, const QString &name)
{
    QSqlQuery q = db.query(QStringLiteral("select name, role, active, made_at, made_by from operators where name = :n"),
                           {{":n", name}});
    if (!q.next())
        return std::nullopt;
    return from_query(q);
}

// Counts active administrators, including one that is about to be changed.
int active_admins(const Database &db)
{
    return db.scalar(QStringLiteral("select count(*) from operators where role = :r and active = 'YES'"),
                     {{":r", session::role_text(Role::Admin)}})
        .toInt();
}

// An operator's row in the change log: never its hash.
QJsonObject row_of(const Operator &o)
{
    return {{QStringLiteral("name"), o.name},
            {QStringLiteral("role"), session::role_text(o.role)},
            {QStringLiteral("active"), active_text(o.active)},
            {QStringLiteral("made_at"), o.made_at},
            {QStringLiteral("made_by"), o.made_by}};
}

void log_change(const Database &db, change_log::Kind kind, const std::optional<Operator> &before,
                const std::optional<Operator> &after, const QString &by, const QString &note = QString())
{
    change_log::Entry e;
    e.table = QStringLiteral("operators");
    // The key comes from the row after the change, or from the row before when there is none
    // after.
    e.key = (after ? after->name : before ? before->name : QString());
    e.kind = kind;
    if (before)
        e.before = row_of(*before);
    if (after) {
        e.after = row_of(*after);
        if (!note.isEmpty())
            e.after->insert(QStringLiteral("note"), note);
    }
    change_log::Changes changes;
    changes.add(e);
    // The entry is credited to `by` together with this station.
    changes.write(db, {by, ChangeAuthor::this_station()});
}

// Changes one operator in a transaction, the rules checked on what the
// database holds inside it.
void change(const Database &db, const QString &name, const Credentials &by,
            const std::function<void(Operator &op, QString &hash)> &edit, const QString &note = QString())
{
    in_transaction(db, [&] {
        // The lock comes before find and active_admins, so both read administrator rows that no
        // other transaction can change until this one ends.
        store(db)->lock_administrators();
        const std::optional<Operator> before = find(db, name);
        if (!before)
            throw ActionError(QStringLiteral("사용자 '%1'이(가) 없습니다.").arg(name));
        Operator after = *before;
        QString hash;
        edit(after, hash);
        const bool was_admin = before->active && before->role == Role::Admin;
        const bool is_admin = after.active && after.role == Role::Admin;
        // The count still includes this operator: with two active administrators, turning one off
        // sees 2 and goes on; with one, it sees 1 and is refused.
        if (was_admin && !is_admin && active_admins(db) <= 1)
            throw ActionError(last_admin_text(name));
        // The store checks `by` as well, so passing the last-administrator rule does not skip the
        // rights check.
        store(db)->write(after, hash, by);
        log_change(db, change_log::Kind::Corrected, before, after, by.name, note);
    });
}
}

bool accounts_on(const Database &db)
{
    // Inactive operators count too, so once an account has ever been made, a --by is always
    // required, even if every account is switched off.
    return db.scalar(QStringLiteral("select count(*) from operators")).toInt() > 0;
}

QList<Operator> list(const Database &db)
{
    QSqlQuery q = db.query(QStringLiteral("select name, role, active, made_at, made_by from operators order by name"));
    QList<Operator> all;
    while (q.next())
        all << from_query(q);
    return all;
}

QString name_problem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("사용자 이름을 입력하십시오.");
    // Surrounding spaces are refused rather than trimmed, so the stored name is exactly what was
    // typed.
    if (name != name.trimmed())
        return QStringLiteral("사용자 이름의 앞뒤에 빈칸을 둘 수 없습니다.");
    // The length is measured in QString units against the column width the schema gives.
    if (name.size() > schema::width("operators", "name"))
        return QStringLiteral("사용자 이름은 %1자까지입니다.").arg(schema::width("operators", "name"));
    // Control characters such as tabs and line breaks are refused anywhere in the name.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("사용자 이름에 쓸 수 없는 글자가 있습니다.");
    return QString();
}

QString password_problem(const QString &password)
{
    if (password.size() < shortest_password)
        return QStringLiteral("암호는 %1자 이상이어야 합니다.").arg(shortest_password);
    return QString();
}

void add(const Database &db, const Operator &given, const QString &password, const Credentials &by)
{
    if (const QString why = name_problem(given.name); !why.isEmpty())
        throw ActionError(why);
    if (const QString why = password_problem(password); !why.isEmpty())
        throw ActionError(why);
    // Made before the transaction: it takes its time.
    const QString hash = password_hash::make(password);
    // The existence check, the first-administrator rule, the write and the log entry all run in
    // this one transaction, committed only at the end.
    Transaction tx(db);
    if (find(db, given.name))
        throw ActionError(QStringLiteral("사용자 '%1'은(는) 이미 있습니다.").arg(given.name));
    // The first operator must be an administrator, since every later addition needs an
    // administrator's proof.
    if (!accounts_on(db) && given.role != Role::Admin)
        throw ActionError(QStringLiteral("첫 사용자는 '관리'여야 합니다."));
    Operator op = given;
    op.made_at = now_text();
    // A made_by given by the caller is kept; otherwise the adding administrator is recorded.
    if (op.made_by.isEmpty())
        op.made_by = by.name;
    store(db)->write(op, hash, by);
    // With no administrator credentials (the first operator), the log entry is credited to made_by
    // instead.
    log_change(db, change_log::Kind::Entered, std::nullopt, op, by.name.isEmpty() ? op.made_by : by.name);
    tx.commit();
}

void set_role(const Database &db, const QString &name, Role role, const Credentials &by)
{
    change(db, name, by, [role](Operator &op, QString &) { op.role = role; });
}

void set_active(const Database &db, const QString &name, bool active, const Credentials &by)
{
    change(db, name, by, [active](Operator &op, QString &) { op.active = active; });
}

void set_password(const Database &db, const QString &name, const QString &password, const Credentials &by)
{
    if (const QString why = password_problem(password); !why.isEmpty())
        throw ActionError(why);
    const QString hash = password_hash::make(password);
    // The log entry carries only the note "암호 변경"; row_of never puts the hash in.
    change(db, name, by, [&hash](Operator &, QString &h) { h = hash; }, QStringLiteral("암호 변경"));
}

std::optional<session::Session> log_in(const Database &db, const QString &name, const QString &password)
{
    const std::unique_ptr<Store> s = store(db);
    // Only the head of the hash leaves the store; the full hash is never read here, and the server
    // compares the proof on its side.
    const std::optional<QString> head = s->head(name);
    if (!head)
        return std::nullopt;
    const std::optional<QString> proof = password_hash::proof(*head, password);
    if (!proof)
        return std::nullopt;
    const std::optional<Role> role = s->check(name, *proof);
    if (!role)
        return std::nullopt;
    // The proof stays in the session, where it can later serve as the Credentials that
    // administrator and the stores check.
    return session::Session{true, name, *role, *proof};
}

namespace {
void log_event(const Database &db, change_log::Kind kind, const QString &name)
{
    change_log::Entry e;
    e.table = QStringLiteral("operators");
    // The name is cut to the log key's width, because a failed login logs whatever name was typed.
    e.key = schema::fit("change_log", "row_key", name);
    e.kind = kind;
    e.after = QJsonObject{{QStringLiteral("name"), name}};
    change_log::Changes changes;
    changes.add(e);
    // Each event is credited to the name itself, even when that name failed to log in.
    changes.write(db, {name, ChangeAuthor::this_station()});
}
}

void log_login(const Database &db, const QString &name)
{
    log_event(db, change_log::Kind::LoggedIn, name);
}

void log_logout(const Database &db, const QString &name)
{
    log_event(db, change_log::Kind::LoggedOut, name);
}

void log_failed_login(const Database &db, const QString &typed_name)
{
    log_event(db, change_log::Kind::LoginFailed, typed_name);
}

Attempt attempt_login(const Database &db, const QString &name, const QString &password, const QString &previous)
{
    // With no accounts at all, the result is NoAccounts whatever was typed; nothing is logged.
    if (!accounts_on(db))
        return {Attempt::NoAccounts, {}};
    // An empty password is answered before any lookup and is not logged as a failed login.
    if (password.isEmpty())
        return {Attempt::PasswordMissing, {}};
    const std::optional<session::Session> s = log_in(db, name, password);
    if (!s) {
        log_failed_login(db, name);
        return {Attempt::Refused, {}};
    }
    // The previous user's logout is logged only when the switch succeeds; a refused attempt leaves
    // that user logged in.
    if (!previous.isEmpty())
        log_logout(db, previous);
    log_login(db, name);
    return {Attempt::Accepted, *s};
}

QString wrong_text()
{
    return QStringLiteral("이름 또는 암호가 맞지 않습니다.");
}

}
