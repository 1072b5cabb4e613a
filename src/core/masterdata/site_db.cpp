/*
 * Reads and adds r_hyunjang site rows, each belonging to one customer code (grcd). The read
 * queries share one select prefix. add_site follows the same check, renumber and insert pattern as
 * add_customer inside in_numbering_transaction.
 */
#include "core/masterdata/site_db.h"
#include "core/data/session.h"
#include "core/masterdata/customer_db.h"
#include "core/masterdata/master_db.h"
#include "core/masterdata/text_pad.h"

namespace {
// Ends in the grcd condition, so each query appends either an "and" filter or its "order by".
const QString site_columns = QStringLiteral("select code, name, man_code, man_name from r_hyunjang where grcd = :g");
}

QList<QSqlRecord> list_sites(const Database &db, const QString &grcd)
{
    return fetch_records(db, site_columns + QStringLiteral(" order by code"), {{":g", grcd}});
}

QList<QSqlRecord> sites_named_like(const Database &db, const QString &grcd, const QString &text)
{
    return fetch_records(db, site_columns + QStringLiteral(" and name like :p escape '!' order by name"),
                         {{":g", grcd}, {":p", like_pattern(text)}});
}

QList<QSqlRecord> sites_ordered_by(const Database &db, const QString &grcd, const QString &field)
{
    return fetch_records(db, site_columns + QStringLiteral(" order by ") + order_column("r_hyunjang", field),
                         {{":g", grcd}});
}

QString next_site_code(const Database &db, const QString &grcd)
{
    const QString last = db.scalar(QStringLiteral("select max(code) from r_hyunjang where grcd = :g"),
                                   {{":g", grcd}}).toString();
    // A customer with no sites gives an empty max, read as 0, so the first code is 1 padded to
    // three places.
    return pad_zero(QString::number(last.toInt() + 1), 3);
}

bool site_exists(const Database &db, const QString &grcd, const QString &code)
{
    return !db.scalar(QStringLiteral("select code from r_hyunjang where grcd = :g and code = :c"),
                      {{":g", grcd}, {":c", code}}).isNull();
}

// Returns the code stored, or nullopt when the given code is taken for that customer and renumber
// is false.
std::optional<QString> add_site(const Database &db, const NewSite &s, bool renumber)
{
    session::require(db, session::Right::MasterData);
    std::optional<QString> stored;
    in_numbering_transaction(db, [&] {
        // Cleared because a retried attempt that stores nothing must not report the code of a
        // failed earlier attempt.
        stored.reset();
        QString code = s.code;
        if (site_exists(db, s.grcd, code)) {
            if (!renumber)
                return;
            code = next_site_code(db, s.grcd);
        }
        // grcode joins customer code and site code, e.g. "A007" and "012" give "A007012"; kawn_sa
        // is copied from the customer's row at insert time.
        db.exec(QStringLiteral("insert into r_hyunjang (saup, grcd, code, name, man_code, man_name, misu,"
                               " grcd_name, grcode, kawn_sa)"
                               " values (:n1, :n2, :n3, :n4, :n5, :n6, :n7, :n8, :n9, :n10)"),
                {{":n1", QStringLiteral("AA")}, {":n2", s.grcd}, {":n3", code}, {":n4", s.name},
                 {":n5", s.man_code}, {":n6", s.man_name}, {":n7", QStringLiteral("H")},
                 {":n8", s.customer_name}, {":n9", s.grcd + code},
                 {":n10", customer_kawn_sa(db, s.grcd)}});
        stored = code;
    });
    return stored;
}
