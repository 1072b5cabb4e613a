#include "core/data/schema.h"
#include "core/framework/database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace schema {
namespace {
// Widths follow the entry fields and zero-fill rules; free texts get room.
constexpr const char *date = "varchar(10)";
constexpr const char *text = "varchar(100)";
constexpr const char *number = "double precision";
constexpr const char *whole = "integer";
}

const QList<Table> &tables()
{
    static const QList<Table> all{
        {"r_suju",
         {{"ilja", date}, {"seq", "varchar(2)"}, {"grcd", "varchar(4)"}, {"v_inout", "varchar(30)"},
          {"code", "varchar(3)"}, {"v_station", "varchar(40)"}, {"time_", "varchar(10)"},
          {"saup", "varchar(2)"}, {"dist", number}, {"v_okno", "varchar(10)"},
          {"memo", "varchar(30)"}, {"ground", "varchar(50)"}, {"remi_code", "varchar(4)"},
          {"v_rule", "varchar(10)"}, {"order_m3", number}, {"danga", number}, {"vat", "varchar(1)"},
          {"v_outorder", number}, {"v_reorder", number}, {"v_ccount", whole},
          {"v_ftime", "varchar(8)"}, {"v_ltime", "varchar(8)"}, {"v_nocarin", "varchar(10)"},
          {"v_cincout", "varchar(8)"}, {"v_state", "varchar(3)"}, {"kind", "varchar(10)"},
          {"cement", text}, {"gravel", text}, {"japum", text}, {"con", text}, {"v_hon", text},
          {"ondo", whole}, {"yeom", text}, {"kong", text}},
         {"ilja", "seq"},
         {},
         // Order entry's price proposal and its four value lists; whether a
         // list has orders without the value, from an index of those alone
         // (a plan that cannot turn into a walk over every order).
         {{"grcd", "code", "remi_code", "ilja"}, {"cement", "ilja"}, {"gravel", "ilja"},
          {"japum", "ilja"}, {"con", "ilja"},
          {"ilja", "where cement is null"}, {"ilja", "where gravel is null"},
          {"ilja", "where japum is null"}, {"ilja", "where con is null"}}},
        {"cholha",
         {{"o_date", date}, {"o_fdate", date}, {"o_otime", "varchar(8)"}, {"o_scode", "varchar(2)"},
          {"o_count", "varchar(3)"}, {"o_carnum", "varchar(9)"}, {"o_hogi", "varchar(1)"},
          {"o_outorder", number}, {"o_moltal", number}, {"o_ccode", "varchar(4)"},
          {"o_return", "varchar(10)"}},
         {},
         {{"o_fdate", "o_scode", "o_count"},
          {"o_date", "o_carnum"},
          {"o_carnum", "o_date"},
          {"o_fdate", "o_otime"},
          {"o_date", "o_otime"}},
         // The status lists' period totals per vehicle, read from the index
         // alone; a vehicle's loads of a period in order, for its log.
         {{"o_fdate", "o_carnum", "o_outorder"}, {"o_carnum", "o_fdate"}}},
        {"car_code",
         {{"saup", "varchar(2)"}, {"code", "varchar(9)"}, {"scode", "varchar(4)"},
          {"name", "varchar(10)"}, {"m3", number}, {"wight", number}, {"carco", "varchar(2)"},
          {"company", "varchar(10)"}, {"gubun", "varchar(10)"}, {"sudang", "varchar(2)"},
          {"c_bool", "varchar(1)"}, {"c_otime", "varchar(8)"}, {"c_state", "varchar(3)"},
          {"c_dsum", whole}, {"c_msum", whole}, {"c_station", "varchar(40)"}},
         {"code"},
         {{"scode"}, {"c_state", "code"}}},
        {"customer",
         {{"saup", "varchar(2)"}, {"cust_set", "varchar(1)"}, {"cust_seq", whole},
          {"grcd", "varchar(4)"}, {"name", "varchar(30)"}, {"kawn_sa", "varchar(1)"},
          {"vat", "varchar(1)"}, {"misu", "varchar(1)"}, {"rank", "varchar(2)"},
          {"julsa", "varchar(4)"}},
         {"grcd"},
         {{"name"}}},
        {"r_hyunjang",
         {{"saup", "varchar(2)"}, {"grcd", "varchar(4)"}, {"code", "varchar(3)"},
          {"name", "varchar(40)"}, {"man_code", "varchar(3)"}, {"man_name", "varchar(40)"},
          {"misu", "varchar(1)"}, {"grcd_name", "varchar(30)"}, {"grcode", "varchar(7)"},
          {"kawn_sa", "varchar(1)"}, {"office_tel", "varchar(20)"}, {"ground_tel", "varchar(20)"},
          {"memo", text}, {"order_nul", number}, {"build", text}, {"gover", text},
          {"gover_num", "varchar(30)"}, {"ilja", date}},
         {"grcd", "code"},
         {{"name"}}},
        {"r_size",
         {{"remi_code", "varchar(4)"}, {"standard", "varchar(30)"}, {"rul_ks", "varchar(10)"},
          {"ilja", date}, {"gubun", "varchar(1)"}, {"kind", "varchar(10)"},
          {"kwan_danga", number}, {"sa_danga", number}, {"remi_code1", "varchar(10)"}},
         {"remi_code"},
         {{"standard"}}},
        {"youngup",
         {{"code", "varchar(3)"}, {"man", "varchar(40)"}},
         {"code"},
         {}},
        {"r_hyun_order",
         {{"grcd", "varchar(4)"}, {"code", "varchar(3)"}, {"remi_code", "varchar(4)"},
          {"kind", "varchar(10)"}, {"standard", "varchar(10)"}, {"demand1", date},
          {"demand2", date}, {"amount", number}, {"cost", number}, {"order_num", "varchar(20)"},
          {"delivery", date}, {"memo", "varchar(30)"}},
         {},
         {{"grcd", "code", "remi_code", "demand1"}}},
        {"r_mast",
         {{"grcd", "varchar(4)"}, {"code", "varchar(3)"}, {"remi_code", "varchar(4)"},
          {"remi_code1", "varchar(10)"}, {"standard", "varchar(30)"}, {"kind", "varchar(10)"},
          {"ilja", date}, {"m3", number}, {"kum", number}, {"vatkum", number}, {"hap", number}},
         {},
         {{"grcd", "code", "remi_code", "ilja"}}},
        {"cont_carry",
         {{"ilja", date}, {"seq", "varchar(2)"}, {"gubun", "varchar(10)"}, {"danga", number}},
         {},
         {{"ilja", "seq"}}},
        {"car_cust",
         {{"code", "varchar(2)"}, {"name", "varchar(40)"}},
         {"code"},
         {}},
        {"carry",
         {{"code", "varchar(10)"}, {"dis_kum", number}},
         {"code"},
         {}},
        {"enrol",
         {{"name", "varchar(40)"}, {"japum", "varchar(40)"}},
         {},
         {}},
        {"yu_suju",
         {{"ysu_ilja", date}, {"ysu_seq", "varchar(10)"}, {"ysu_cu_name", "varchar(30)"},
          {"ysu_hy_name", "varchar(40)"}, {"ysu_ru_name", "varchar(30)"},
          {"ysu_order_m3", number}, {"ysu_first_time", "varchar(5)"},
          {"ysu_wait_time", "varchar(2)"}, {"ysu_cement", text}, {"ysu_gravel", text},
          {"ysu_japum", text}, {"ysu_hon", text}},
         {"ysu_ilja", "ysu_seq"},
         {}},
        {"yu_cholha",
         {{"ych_ilja", date}, {"ych_su_seq", "varchar(10)"}, {"ych_seq", "varchar(3)"},
          {"ych_time", "varchar(5)"}, {"ych_ca_number", "varchar(9)"},
          {"ych_chol_m3", number}, {"ych_nu_m3", number}},
         {"ych_ilja", "ych_su_seq", "ych_seq"},
         {}},
        // Added tables.
        // The identity each batch-unit load got when it was journalled,
        // written with the load: a replay that finds it does nothing.  The
        // shipment editor finds an order's identities by their loads' trips,
        // to keep them in step.
        {"cholha_ident",
         {{"load_id", "varchar(40)"}, {"o_fdate", date}, {"o_scode", "varchar(2)"}, {"o_count", "varchar(3)"},
          {"o_hogi", "varchar(1)"}, {"journalled", "varchar(19)"}},
         {"load_id"},
         {},
         {{"o_fdate", "o_scode", "o_count"}},
         true},
        // Every change of a shipment, an order, an auto-book order or load and
        // a vehicle's service state: one row per changed row, written with the
        // change.  The key begins with the time, so it orders the log.
        {"change_log",
         {{"entry_id", "varchar(40)"}, {"logged_at", "varchar(19)"}, {"op_name", "varchar(40)"},
          {"station", "varchar(64)"}, {"tbl_name", "varchar(20)"}, {"row_key", "varchar(60)"},
          {"kind", "varchar(20)"}, {"work_date", date}, {"order_no", "varchar(10)"},
          {"vehicle_code", "varchar(9)"}, {"vehicle_no", "varchar(10)"}, {"changed", "varchar(1000)"},
          {"before_json", "varchar(8000)"}, {"after_json", "varchar(8000)"}},
         {"entry_id"},
         {},
         {},
         true},
        // Every delivery ticket printed or written to PDF, by any path.
        {"ticket_register",
         {{"entry_id", "varchar(40)"}, {"printed_at", "varchar(19)"}, {"op_name", "varchar(40)"},
          {"station", "varchar(64)"}, {"print_path", "varchar(20)"}, {"reprint", "varchar(1)"},
          {"output", "varchar(400)"}, {"book", "varchar(10)"}, {"work_date", date},
          {"order_no", "varchar(10)"}, {"trip_no", "varchar(10)"}, {"load_time", "varchar(8)"},
          {"vehicle_no", "varchar(10)"}, {"ticket_json", "varchar(8000)"}},
         {"entry_id"},
         {{"work_date", "order_no", "load_time"}},
         {},
         true},
        // The plant's operators: a role each, the password as an Argon2id
        // hash ("사용자 관리").  On a server the office's login reads
        // neither the hashes nor changes a row: the functions below do.
        {"operators",
         {{"name", "varchar(40)"}, {"role", "varchar(10)"}, {"pw_hash", "varchar(200)"},
          {"active", "varchar(3)"}, {"made_at", "varchar(19)"}, {"made_by", "varchar(40)"}},
         {"name"},
         {},
         {},
         true},
    };
    return all;
}

const QList<ServerFunction> &server_functions()
{
    // The head of an active operator's hash (parameters and salt: no
    // secret), the role for a proof of the password, and the one way to
    // write an operator: for an administrator's proof, or the first of all.
    static const QList<ServerFunction> all{
        {"veldaro_operator_head",
         "create function veldaro_operator_head(p_name varchar) returns varchar"
         " language sql stable security definer set search_path = public, pg_temp as"
         " $f$ select left(pw_hash, length(pw_hash) - strpos(reverse(pw_hash), '$')) from operators"
         " where name = p_name and active = 'YES' $f$"},
        {"veldaro_operator_check",
         "create function veldaro_operator_check(p_name varchar, p_proof varchar) returns varchar"
         " language sql stable security definer set search_path = public, pg_temp as"
         " $f$ select role from operators where name = p_name and active = 'YES'"
         " and coalesce(p_proof, '') <> ''"
         " and substr(pw_hash, length(pw_hash) - strpos(reverse(pw_hash), '$') + 2) = p_proof $f$"},
        {"veldaro_operator_write",
         "create function veldaro_operator_write(p_by varchar, p_by_proof varchar, p_name varchar, p_role varchar,"
         " p_hash varchar, p_active varchar, p_made_at varchar, p_made_by varchar) returns integer"
         " language plpgsql volatile security definer set search_path = public, pg_temp as $f$"
         " begin"
         " lock table operators in share row exclusive mode;"
         " if exists (select 1 from operators)"
         " and coalesce(veldaro_operator_check(p_by, p_by_proof), '') <> '관리' then"
         " raise exception 'veldaro: not an administrator' using errcode = '42501';"
         " end if;"
         " update operators set role = p_role, active = p_active,"
         " pw_hash = case when coalesce(p_hash, '') = '' then pw_hash else p_hash end"
         " where name = p_name;"
         " if not found then"
         " insert into operators (name, role, pw_hash, active, made_at, made_by)"
         " values (p_name, p_role, p_hash, p_active, p_made_at, p_made_by);"
         " end if;"
         // Checked again under the lock: two administrators changing each
         // other at once would otherwise leave none.
         " if not exists (select 1 from operators where role = '관리' and active = 'YES') then"
         " raise exception 'veldaro: the last administrator' using errcode = '42501';"
         " end if;"
         " return 1;"
         " end $f$"},
    };
    return all;
}

int width(const char *table, const char *column)
{
    for (const Table &t : tables()) {
        if (qstrcmp(t.name, table) != 0)
            continue;
        for (const Column &c : t.columns) {
            if (qstrcmp(c.name, column) != 0)
                continue;
            const QLatin1StringView type(c.type);
            bool ok = false;
            const int n = type.startsWith(QLatin1StringView("varchar("))
                              ? type.sliced(8, type.size() - 9).toString().toInt(&ok)
                              : 0;
            if (!ok)
                break;
            return n;
        }
        break;
    }
    throw std::invalid_argument(std::string("no text column ") + table + "." + column);
}

QString fit(const char *table, const char *column, const QString &text)
{
    // varchar(N) counts characters on every engine, not bytes; a character
    // beyond the first plane is two QChars and is never split.
    QString kept = text.left(width(table, column));
    if (kept.size() < text.size() && !kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

QStringList missing_tables(const Database &db)
{
    db.ensure_open();
    QStringList existing = db.connection().tables(QSql::Tables);
    for (QString &t : existing)
        t = t.toLower();
    QStringList missing;
    for (const Table &t : tables())
        if (!existing.contains(QString::fromLatin1(t.name)))
            missing << QString::fromLatin1(t.name);
    return missing;
}

QString missing_tables_problem(const Database &db)
{
    const QStringList missing = missing_tables(db);
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("데이터베이스에 표가 없습니다: %1 (veldaro --create-schema)").arg(missing.join(QStringLiteral(", ")));
}

QString file_problem(const Database &db)
{
    if (db.is_server())
        return QString();
    QSqlQuery q = db.query(QStringLiteral("pragma quick_check"));
    const QString first = q.next() ? q.value(0).toString() : QString();
    return first == QLatin1String("ok") ? QString() : QStringLiteral("데이터베이스 파일이 손상되었습니다: %1").arg(first);
}

QString file_problem_on_own_connection(const QString &connection_name, bool *damaged)
{
    const QString name = connection_name + QStringLiteral("-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    bool is_damaged = false;
    {
        QSqlDatabase::cloneDatabase(connection_name, name);
        try {
            problem = file_problem(Database(name));
            is_damaged = !problem.isEmpty();
        } catch (const DbError &e) {
            problem = e.message();
            is_damaged = e.damaged();
        }
        if (damaged)
            *damaged = is_damaged;
        QSqlDatabase::database(name, false).close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

QString problems(const Database &db)
{
    QStringList said{missing_tables_problem(db), file_problem(db)};
    said.removeAll(QString());
    return said.join(QStringLiteral(" / "));
}

void refresh_statistics(const Database &db)
{
    const Database::NoStatementLimit unlimited;
    if (db.engine() != Engine::Firebird) {
        db.exec(QStringLiteral("analyze"));
        return;
    }
    QStringList names;
    QSqlQuery q = db.query(QStringLiteral("select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0"));
    while (q.next())
        names << q.value(0).toString().trimmed();
    q = QSqlQuery();
    // Names from the catalogue, of the indexes this program and the
    // tables' keys made: plain identifiers.
    for (const QString &name : names)
        db.exec(QStringLiteral("set statistics index %1").arg(name));
}

bool is_empty(const Database &db)
{
    return missing_tables(db).size() == tables().size();
}

namespace {
// A column's type as the engine takes it.  Firebird keeps a row within
// 64 KB, counting four bytes a character on a UTF8 database: the change
// log's two long texts are text blobs there.
QString column_type(const Column &c, Engine engine)
{
    const QLatin1StringView type(c.type);
    if (engine == Engine::Firebird && type == QLatin1StringView("varchar(8000)"))
        return QStringLiteral("blob sub_type text");
    return type.toString();
}

QString table_statement(const Table &t, Engine engine = Engine::Sqlite)
{
    QStringList defs;
    for (const Column &c : t.columns)
        defs << QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name), column_type(c, engine));
    if (!t.primary_key.isEmpty())
        defs << QStringLiteral("primary key (%1)").arg(t.primary_key.join(QStringLiteral(", ")));
    return QStringLiteral("create table %1 (%2)").arg(QString::fromLatin1(t.name), defs.join(QStringLiteral(", ")));
}

struct Index {
    QString name;
    QString definition;  // what follows "create index": "r_suju_ix1 on r_suju (ilja)"
    bool added;
    bool partial;  // "where ...": not in Firebird 3, which goes without them
    QString statement() const { return QStringLiteral("create index ") + definition; }
};

QList<Index> indexes_of(const Table &t)
{
    const QString table = QString::fromLatin1(t.name);
    QList<Index> all;
    int n = 0;
    for (bool added : {false, true}) {
        for (QStringList cols : added ? t.added_indexes : t.indexes) {
            // A last entry "where ..." makes a partial index.
            QString where;
            if (cols.last().startsWith(QLatin1String("where ")))
                where = QLatin1Char(' ') + cols.takeLast();
            const QString name = QStringLiteral("%1_ix%2").arg(table).arg(++n);
            all.append({name, QStringLiteral("%1 on %2 (%3)%4").arg(name, table, cols.join(QStringLiteral(", ")), where),
                        added, !where.isEmpty()});
        }
    }
    return all;
}

// A statement as SQLite keeps it in its schema and as this program writes it.
QString comparable(const QString &statement)
{
    return statement.simplified().toLower();
}

// The indexes a statement without a schema name finds, by name.
QStringList existing_indexes(const Database &db)
{
    QString sql;
    switch (db.engine()) {
    case Engine::Sqlite:
        sql = QStringLiteral("select name from sqlite_master where type = 'index'");
        break;
    case Engine::Postgres:
        sql = QStringLiteral("select relname from pg_class where relkind = 'i' and pg_table_is_visible(oid)");
        break;
    case Engine::Firebird:
        sql = QStringLiteral("select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
        break;
    }
    QSqlQuery q = db.query(sql);
    QStringList names;
    while (q.next())
        names << q.value(0).toString().trimmed().toLower();
    return names;
}

// Only what is missing is made: a server's office login, which is not the
// tables' owner, may not even run "create index if not exists" for an
// index that is there.
QStringList create(const Database &db, bool added_only)
{
    const QStringList missing = missing_tables(db);
    const QStringList indexes = existing_indexes(db);
    const Engine engine = db.engine();
    QStringList statements;
    for (const Table &t : tables()) {
        if (added_only && !t.added)
            continue;
        const bool made = missing.contains(QString::fromLatin1(t.name));
        if (made)
            statements << table_statement(t, engine);
        for (const Index &index : indexes_of(t)) {
            if (index.partial && engine == Engine::Firebird)
                continue;
            // "if not exists": another PC may make it meanwhile (Firebird 3
            // has no such clause: the second PC's commit fails and it goes
            // on with the index the first made).
            if (index.added && !indexes.contains(index.name))
                statements << (engine == Engine::Firebird ? QStringLiteral("create index ")
                                                          : QStringLiteral("create index if not exists "))
                                  + index.definition;
            else if (made && !index.added)
                statements << index.statement();
        }
    }
    if (db.is_postgres()) {
        for (const ServerFunction &f : server_functions()) {
            const bool there = !db.scalar(QStringLiteral("select 1 from pg_proc where proname = :n"),
                                          {{":n", QString::fromLatin1(f.name)}})
                                    .isNull();
            if (!there)
                statements << QString::fromUtf8(f.definition);
        }
    }
    if (!statements.isEmpty()) {
        // An index on a table of millions of rows takes its time.
        const Database::NoStatementLimit unlimited;
        Transaction tx(db);
        try {
            if (db.is_postgres())
                db.exec(QStringLiteral("set local statement_timeout = 0"));
            for (const QString &statement : statements)
                db.exec(statement);
        } catch (const DbError &e) {
            if (!db.is_server() || e.unreachable() || e.duplicate_key())
                throw;
            // Most likely an office login, which may not make them.
            throw DbError(QStringLiteral("데이터베이스에 없는 표, 색인 또는 함수를 만들지 못했습니다."
                                         " 표의 소유자 계정으로 veldaro --create-schema --quit 를 실행하십시오.\n")
                              + e.message(),
                          false, false, e.retry_later());
        }
        tx.commit();
    }
    if (!added_only)
        return missing;
    QStringList made;
    for (const Table &t : tables())
        if (t.added && missing.contains(QString::fromLatin1(t.name)))
            made << QString::fromLatin1(t.name);
    return made;
}
}

QStringList create_missing(const Database &db)
{
    return create(db, false);
}

QStringList create_added(const Database &db)
{
    return create(db, true);
}

QStringList unknown_objects(const Database &db, const QMap<QString, QString> &also)
{
    QMap<QString, QString> known_tables;  // name: statement
    QMap<QString, QStringList> known_columns;
    QMap<QString, QString> known_indexes;
    for (const Table &t : tables()) {
        const QString name = QString::fromLatin1(t.name);
        known_tables.insert(name, comparable(table_statement(t)));
        for (const Column &c : t.columns)
            known_columns[name] << QString::fromLatin1(c.name);
        for (const Index &index : indexes_of(t))
            known_indexes.insert(index.name, comparable(index.statement()));
    }
    for (auto it = also.begin(); it != also.end(); ++it)
        known_tables.insert(it.key(), comparable(it.value()));
    // SQLite's own: statistics (ANALYZE), autoincrement counters.
    static const QStringList sqlite_tables{QStringLiteral("sqlite_stat1"), QStringLiteral("sqlite_stat2"),
                                           QStringLiteral("sqlite_stat3"), QStringLiteral("sqlite_stat4"),
                                           QStringLiteral("sqlite_sequence")};

    QStringList unknown;
    QSqlQuery q = db.query(QStringLiteral("select type, name, sql from sqlite_master"
                                          " order by case type when 'table' then 0 else 1 end, name"));
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString().toLower();
        const QString sql = comparable(q.value(2).toString());
        if (type == QLatin1String("table")) {
            if (sqlite_tables.contains(name))
                continue;
            if (!known_tables.contains(name)) {
                unknown << QStringLiteral("표 %1").arg(name);
                continue;
            }
            if (sql == known_tables.value(name))
                continue;
            // Name the columns that are not this program's; otherwise the
            // definition differs (a type, a constraint, a default).
            const QStringList expected = known_columns.value(name);
            QStringList extra;
            QSqlQuery cols = db.query(QStringLiteral("select name from pragma_table_xinfo(:t)"), {{QStringLiteral(":t"), name}});
            while (cols.next())
                if (const QString c = cols.value(0).toString().toLower(); !expected.contains(c))
                    extra << QStringLiteral("열 %1.%2").arg(name, c);
            unknown << (extra.isEmpty() || expected.isEmpty() ? QStringList{QStringLiteral("표 %1의 정의").arg(name)} : extra);
        } else if (type == QLatin1String("index")) {
            // A key's index, made by SQLite with its table (whose statement
            // is checked above).
            if (name.startsWith(QLatin1String("sqlite_autoindex_")) && q.value(2).isNull())
                continue;
            if (!known_indexes.contains(name))
                unknown << QStringLiteral("색인 %1").arg(name);
            else if (sql != known_indexes.value(name))
                unknown << QStringLiteral("색인 %1의 정의").arg(name);
        } else if (type == QLatin1String("trigger")) {
            unknown << QStringLiteral("트리거 %1").arg(name);
        } else if (type == QLatin1String("view")) {
            unknown << QStringLiteral("뷰 %1").arg(name);
        }
    }
    return unknown;
}

}
