#include "core/framework/database.h"
#include "core/framework/server_transport.h"
#include "core/framework/statement_watchdog.h"
#include "core/framework/support_log.h"

#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QRandomGenerator>
#include <atomic>
#include <thread>

namespace {
thread_local std::chrono::milliseconds statement_limit = Database::default_statement_limit;
// Transactions open on this thread (a connection belongs to one thread).
thread_local int open_transactions = 0;
std::atomic<bool> away{false};

QString silent_server_text()
{
    return QStringLiteral("데이터베이스가 응답하지 않습니다 (%1초 안에 답이 없어 연결을 끊었습니다).\n"
                          "잠시 후 다시 하십시오.")
        .arg(statement_limit.count() / 1000);
}

Database::Tracer &tracer()
{
    static Database::Tracer t;
    return t;
}
}

bool Database::seems_away()
{
    return away;
}

namespace {
QMutex unencrypted_mutex;
QStringList unencrypted;

void note_transport(const QSqlDatabase &db)
{
    const QString host = unencrypted_remote_host(db);
    if (host.isEmpty())
        return;
    {
        const QMutexLocker lock(&unencrypted_mutex);
        if (unencrypted.contains(host))
            return;
        unencrypted << host;
    }
    qCWarning(lc_db).noquote() << "the connection to" << host
                               << "is not encrypted: passwords and data cross the network in the clear";
}
}

QStringList Database::unencrypted_servers()
{
    const QMutexLocker lock(&unencrypted_mutex);
    return unencrypted;
}

void Database::set_tracer(Tracer t)
{
    tracer() = std::move(t);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(name_, false);
}

Engine engine_of(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QPSQL"))
        return Engine::Postgres;
    if (driver == QLatin1String("QIBASE"))
        return Engine::Firebird;
    return Engine::Sqlite;
}

Engine Database::engine() const
{
    return engine_of(connection());
}

QString Database::identity() const
{
    const QSqlDatabase db = connection();
    if (db.driverName() == QLatin1String("QSQLITE")) {
        const QString file = db.databaseName();
        return QStringLiteral("QSQLITE:") + (file == QLatin1String(":memory:") ? file : QFileInfo(file).absoluteFilePath());
    }
    return QStringLiteral("%1://%2:%3/%4").arg(db.driverName(), db.hostName()).arg(db.port()).arg(db.databaseName());
}

bool Database::is_open() const
{
    return connection().isOpen();
}

QString describe_error(const QSqlError &error)
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("알 수 없는 오류");
    return QStringLiteral("데이터베이스 오류\n%1").arg(text);
}

namespace {
// A failure that says nothing about the statement, only that the database
// is not there for now.  The connection is closed, so the next statement
// opens a fresh one instead of failing with an empty error.
bool connection_lost(QSqlDatabase &db, const QSqlError &err)
{
    const QString code = err.nativeErrorCode();
    bool lost = !db.isOpen() || !db.driver()->isOpen();
    switch (engine_of(db)) {
    case Engine::Sqlite:
        // SQLITE_BUSY, SQLITE_LOCKED: another connection holds the file.
        if (code == QLatin1String("5") || code == QLatin1String("6"))
            return true;
        break;
    case Engine::Postgres:
        // connection exceptions, server shut down or backend killed
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
            lost = true;
        break;
    case Engine::Firebird:
        // Every network failure; the driver keeps calling the connection open.
        if (code == QLatin1String("-902"))
            lost = true;
        break;
    }
    if (lost)
        db.close();
    return lost;
}
}

namespace {
bool is_duplicate_key(const QSqlDatabase &db, const QSqlError &err)
{
    const QString code = err.nativeErrorCode();
    switch (engine_of(db)) {
    case Engine::Sqlite:  // SQLITE_CONSTRAINT_PRIMARYKEY, _UNIQUE
        return code == QLatin1String("1555") || code == QLatin1String("2067")
               || (code == QLatin1String("19") && err.databaseText().contains(QLatin1String("UNIQUE")));
    case Engine::Postgres:
        return code == QLatin1String("23505");
    case Engine::Firebird:
        return code == QLatin1String("-803");
    }
    return false;
}
}

namespace {
// Lost to another transaction's write of the same rows: running the whole
// transaction again is likely to succeed.
bool is_conflict(const QSqlDatabase &db, const QSqlError &err)
{
    const QString code = err.nativeErrorCode();
    switch (engine_of(db)) {
    case Engine::Sqlite:
        return false;
    case Engine::Postgres:  // serialization failure, deadlock
        return code == QLatin1String("40001") || code == QLatin1String("40P01");
    case Engine::Firebird:  // update conflict, deadlock; a lock conflict without waiting
        return code == QLatin1String("-913")
               || (code == QLatin1String("-901") && err.databaseText().contains(QLatin1String("lock conflict")));
    }
    return false;
}

bool worth_retrying(const QSqlDatabase &db, const QSqlError &err)
{
    const QString code = err.nativeErrorCode();
    if (engine_of(db) == Engine::Firebird) {
        // Firebird's driver gives the old SQLCODE: -902 the network or the
        // server, -904 resources, -204 a table missing, -551 a right missing.
        static const QStringList codes{QStringLiteral("-902"), QStringLiteral("-904"), QStringLiteral("-204"),
                                       QStringLiteral("-551")};
        return codes.contains(code) || is_conflict(db, err);
    }
    if (engine_of(db) == Engine::Sqlite) {
        // SQLITE_BUSY, _LOCKED, _IOERR, _CORRUPT, _FULL, _CANTOPEN, _NOTADB
        // (extended codes keep the primary one in the low byte), and a file
        // without its tables.
        const int primary = code.toInt() & 0xff;
        return primary == 5 || primary == 6 || primary == 10 || primary == 11 || primary == 13 || primary == 14
               || primary == 26 || err.databaseText().contains(QLatin1String("no such table"));
    }
    static const QStringList codes{
        QStringLiteral("40001"),  // serialization failure
        QStringLiteral("40P01"),  // deadlock
        QStringLiteral("55P03"),  // lock not available (lock timeout)
        QStringLiteral("57014"),  // statement timeout, cancelled
        QStringLiteral("25006"),  // read-only transaction: a standby
        QStringLiteral("42P01"),  // a table missing
        QStringLiteral("42501"),  // a right missing: the server's roles set up wrong, until mended
    };
    // 08: connection, 53: no resources (too many connections, disk full),
    // 57P: shut down, 58: system errors.
    return codes.contains(code) || code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("53"))
           || code.startsWith(QLatin1String("57P")) || code.startsWith(QLatin1String("58"));
}
}

namespace {
// SQLITE_CORRUPT and SQLITE_NOTADB (extended codes keep the primary one in
// the low byte).
bool file_damaged(const QSqlDatabase &db, const QSqlError &err)
{
    const int primary = err.nativeErrorCode().toInt() & 0xff;
    return engine_of(db) == Engine::Sqlite && (primary == 11 || primary == 26);
}
}

namespace {
// Firebird: each connection's database character set (asked when it
// opens), for the texts it cannot hold.
QMutex charsets_mutex;
QHash<QString, QString> charsets;  // connection name: Firebird's name of the set

// The converter's name for a Firebird character set that cannot hold every
// character; empty for one that can (UTF8) or that nothing converts (NONE).
const char *converter_for(const QString &charset)
{
    static const QHash<QString, const char *> names{
        {QStringLiteral("KSC_5601"), "windows-949"}, {QStringLiteral("KSC5601"), "windows-949"},
        {QStringLiteral("WIN949"), "windows-949"},   {QStringLiteral("ISO8859_1"), "ISO-8859-1"},
        {QStringLiteral("WIN1252"), "windows-1252"}, {QStringLiteral("ASCII"), "US-ASCII"},
    };
    return names.value(charset, nullptr);
}

void note_charset(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    QString charset;
    if (q.exec(QStringLiteral("select rdb$character_set_name from rdb$database")) && q.next())
        charset = q.value(0).toString().trimmed().toUpper();
    const QMutexLocker lock(&charsets_mutex);
    charsets.insert(db.connectionName(), charset);
}

// A text the database would refuse with "Cannot transliterate character",
// refused here first with its field and character named.
void check_charset(const QSqlDatabase &db, const Params &params)
{
    QString charset;
    {
        const QMutexLocker lock(&charsets_mutex);
        charset = charsets.value(db.connectionName());
    }
    const char *converter = converter_for(charset);
    if (!converter)
        return;
    for (const auto &[name, value] : params) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        // The encoder works when its result is taken.
        QStringEncoder whole(converter);
        const QByteArray all = whole.encode(text);
        if (!whole.hasError())
            continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QStringEncoder one(converter);
            const QByteArray bytes = one.encode(QStringView(text).sliced(i, n));
            if (one.hasError())
                throw DbError(QStringLiteral("\"%1\"의 글자 '%2'은(는) 데이터베이스의 문자 집합(%3)에 저장할 수 없습니다"
                                             " (항목 %4). 그 글자를 빼고 다시 하십시오.")
                                  .arg(text, text.mid(i, n), charset, name.mid(1)));
            i += n - 1;
        }
    }
}
}

namespace {
// Whether `word` stands at `i` of the statement as a word of its own.
bool word_at(const QString &sql, qsizetype i, QLatin1StringView word)
{
    const auto part_of_word = [&sql](qsizetype at) {
        return at >= 0 && at < sql.size() && (sql.at(at).isLetterOrNumber() || sql.at(at) == QLatin1Char('_'));
    };
    return sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 && !part_of_word(i - 1)
           && !part_of_word(i + word.size());
}

// Whether the statement has a "from" outside its brackets and quotes.
bool has_outer_from(const QString &sql)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && word_at(sql, i, QLatin1StringView("from")))
            return true;
    }
    return false;
}

// The statement as the engine takes it: Firebird's select always reads a
// table (its one-row rdb$database where the others read none).
QString for_engine(const QString &sql, Engine engine)
{
    if (engine == Engine::Firebird && sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        && !has_outer_from(sql))
        return sql + QStringLiteral(" from rdb$database");
    return sql;
}

// The rows of an "insert ... values (...), (...)" as statements of one row
// each (Firebird 3 takes one); empty for any other statement.
QStringList single_row_inserts(const QString &sql)
{
    if (!sql.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive))
        return {};
    QStringList rows;
    qsizetype values = -1;
    qsizetype open = -1;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (depth == 0 && values < 0 && word_at(sql, i, QLatin1StringView("values"))) {
            values = i + 6;
        } else if (ch == QLatin1Char('(')) {
            if (depth++ == 0 && values >= 0)
                open = i;
        } else if (ch == QLatin1Char(')')) {
            if (--depth == 0 && open >= 0) {
                rows << sql.mid(open, i + 1 - open);
                open = -1;
            }
        }
    }
    if (rows.size() < 2)
        return {};
    const QString head = sql.left(values);
    for (QString &row : rows)
        row = head + QLatin1Char(' ') + row;
    return rows;
}

// The parameters that a statement names.
Params named_in(const QString &sql, const Params &params)
{
    Params used;
    for (const auto &p : params) {
        const qsizetype at = sql.indexOf(p.first);
        for (qsizetype i = at; i >= 0; i = sql.indexOf(p.first, i + 1)) {
            const qsizetype end = i + p.first.size();
            if (end == sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_'))) {
                used << p;
                break;
            }
        }
    }
    return used;
}

// Whether the driver can tell the rows a statement changed (Firebird's
// warns for any other statement).
bool changes_rows(const QString &sql)
{
    static const QStringList verbs{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                   QStringLiteral("merge")};
    const QString first = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    return verbs.contains(first);
}
}

void Database::ensure_open() const
{
    QSqlDatabase db = connection();
    // Refused settings (the data module says which) or a driver that is not
    // installed: no statement can reach the database until someone mends
    // it, so the loads wait in the journal meanwhile.
    if (!db.isValid())
        throw DbError(QStringLiteral("데이터베이스 오류\n연결이 설정되지 않았습니다."), true);
    if (db.isOpen())
        return;
    if (!(engine_of(db) == Engine::Firebird ? open_noting_socket(db) : db.open())) {
        // Tried every half second while it is away: said once an outage.
        if (!away.exchange(true))
            qCWarning(lc_db).noquote() << "cannot connect to" << identity() << "-" << db.lastError().text().trimmed();
        else
            qCDebug(lc_db).noquote() << "still cannot connect to" << identity();
        throw DbError(describe_error(db.lastError()), true);
    }
    if (engine_of(db) == Engine::Firebird) {
        // Qt's driver keeps the handle of a transaction that was open when
        // the connection was closed (cut by the watchdog) and would run the
        // new connection's statements in it: a rollback forgets it.
        db.rollback();
        note_charset(db);
    }
    note_transport(db);
}

QSqlQuery Database::query(const QString &sql, const Params &params) const
{
    return run(sql, params, true);
}

QSqlQuery Database::query_kept(const QString &sql, const Params &params) const
{
    return run(sql, params, engine() != Engine::Postgres);
}

QSqlQuery Database::run(const QString &sql, const Params &params, bool forward_only, bool retry_lost) const
{
    ensure_open();
    if (tracer())
        tracer()(sql, params);
    QSqlDatabase db = connection();
    if (engine_of(db) == Engine::Firebird)
        check_charset(db, params);
    if (engine_of(db) == Engine::Firebird) {
        const QStringList rows = single_row_inserts(sql);
        if (!rows.isEmpty()) {
            QSqlQuery last;
            for (const QString &row : rows)
                last = run(row, named_in(row, params), forward_only, retry_lost);
            return last;
        }
    }
    const QString statement = for_engine(sql, engine_of(db));
    QSqlQuery q(db);
    q.setForwardOnly(forward_only);
    // Statements without values run directly: PostgreSQL cannot prepare DDL.
    const StatementWatchdog::Watch watch(db, statement_limit);
    const bool ok = params.isEmpty() ? q.exec(statement) : [&] {
        if (!q.prepare(statement))
            return false;
        for (const auto &[name, value] : params)
            q.bindValue(name, value);
        return q.exec();
    }();
    if (!ok) {
        const QSqlError err = q.lastError();
        q = QSqlQuery();
        const bool lost = connection_lost(db, err);
        // A lost conflict is run again (in_transaction): only worth a trace.
        if (is_conflict(db, err))
            qCDebug(lc_db).noquote() << "conflict on" << identity() << "-" << sql.simplified().left(300);
        else
            qCWarning(lc_db).noquote() << "statement failed on" << identity() << "-" << (watch.fired() ? QStringLiteral("no answer, connection cut") : err.text().trimmed())
                                   << "- code" << err.nativeErrorCode() << "-" << sql.simplified().left(300);
        if (watch.fired()) {
            db.close();
            away = true;
            throw DbError(silent_server_text(), true);
        }
        // A connection the server dropped while it sat idle (a restart, an
        // outage that is over) fails its next statement: a read outside a
        // transaction is simply asked again on a fresh one.
        if (lost && retry_lost && open_transactions == 0
            && sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            return run(sql, params, forward_only, false);
        away = lost;
        throw DbError(describe_error(err), lost, is_duplicate_key(db, err), worth_retrying(db, err), file_damaged(db, err),
                      is_conflict(db, err));
    }
    if (away.exchange(false))
        qCInfo(lc_db).noquote() << "the database answers again:" << identity();
    return q;
}

int Database::exec(const QString &sql, const Params &params) const
{
    QSqlQuery q = query(sql, params);
    return engine() == Engine::Firebird && !changes_rows(sql) ? 0 : q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const Params &params) const
{
    QSqlQuery q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

Transaction::Transaction(const Database &db) : db_(db.connection())
{
    db.ensure_open();
    if (engine_of(db_) == Engine::Sqlite) {
        // The write lock at the start: two programs on one file queue here
        // (for the busy timeout) instead of one failing half-way, when its
        // first write finds the other's lock.
        QSqlQuery begin(db_);
        if (!begin.exec(QStringLiteral("begin immediate"))) {
            const QSqlError err = begin.lastError();
            qCWarning(lc_db).noquote() << "cannot begin a transaction:" << err.text().trimmed();
            begin = QSqlQuery();
            throw DbError(describe_error(err), connection_lost(db_, err), false, worth_retrying(db_, err),
                          file_damaged(db_, err));
        }
        ++open_transactions;
        return;
    }
    bool begun = false;
    {
        const StatementWatchdog::Watch watch(db_, statement_limit);
        begun = db_.transaction();
    }
    if (!begun) {
        // Beginning fails only when the connection does.
        const QSqlError err = db_.lastError();
        qCWarning(lc_db).noquote() << "cannot begin a transaction:" << err.text().trimmed();
        db_.close();
        throw DbError(describe_error(err), true);
    }
    ++open_transactions;
}

Transaction::~Transaction()
{
    if (!done_)
        db_.rollback();
    --open_transactions;
}

void Transaction::commit()
{
    const StatementWatchdog::Watch watch(db_, statement_limit);
    if (!db_.commit()) {
        qCWarning(lc_db).noquote() << "commit failed:" << (watch.fired() ? QStringLiteral("no answer, connection cut") : db_.lastError().text().trimmed());
        if (watch.fired()) {
            db_.close();
            done_ = true;
            throw DbError(silent_server_text(), true);
        }
        const QSqlError err = db_.lastError();
        const bool lost = connection_lost(db_, err);
        done_ = lost;  // a closed connection has nothing left to roll back
        throw DbError(describe_error(err), lost, false, worth_retrying(db_, err), file_damaged(db_, err),
                      is_conflict(db_, err));
    }
    done_ = true;
}

void Database::lift_server_statement_limit() const
{
    if (is_postgres())
        exec(QStringLiteral("set statement_timeout = 0"));
}

Database::NoStatementLimit::NoStatementLimit() : before_(statement_limit)
{
    statement_limit = std::chrono::hours(24);
}

Database::NoStatementLimit::~NoStatementLimit()
{
    statement_limit = before_;
}

void run_in_transaction(const Database &db, const std::function<void()> &work)
{
    constexpr int attempts = 20;
    for (int n = 1;; ++n) {
        // The loser of a race tries again at once: its rival, which goes
        // on without pausing, would otherwise take the row first each
        // time.  Two losers in a row take turns by a short random pause.
        if (n > 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(n)));
        try {
            Transaction tx(db);
            work();
            tx.commit();
            return;
        } catch (const DbError &e) {
            if (!e.conflict() || n == attempts)
                throw;
        }
    }
}

double number_or_zero(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}
