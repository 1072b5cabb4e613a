/*
 * Carries out the operator side of the add-operator and restore commands. read_line takes
 * passwords from the input one line at a time, and administrator turns a name and password into an
 * administrator's Credentials or throws. add_operator checks the role and name before it reads any
 * password. check_restore decides whether a restore needs an administrator at all. Refusals are
 * ActionError carrying the text the user sees.
 */
#include "core/data/operator_command.h"
#include "core/data/sqlite_file.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSqlDatabase>
#include <QUrl>
#include <QUuid>

namespace operator_command {
namespace {

// Whether the file's database has operators; nothing when it cannot be
// read (missing, damaged, no database of this program).
std::optional<bool> accounts_in(const QString &file, bool immutable)
{
    // A missing path is answered without opening anything, so it counts as unreadable, just like a
    // damaged file.
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    try {
        const SqliteFile own(file, immutable ? SqliteFile::Immutable : SqliteFile::ReadOnly);
        return operators::accounts_on(own.db());
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// `what` needs an administrator, whose password is on `line` of the input.
QString needs_by(const QString &what, const QString &line)
{
    return QStringLiteral("이 데이터베이스에는 사용자가 있습니다. %1에는 --by 관리자 이름과 그 관리자의 암호(표준 입력의 %2)가 "
                          "필요합니다.")
        .arg(what, line);
}
}

QString read_line(QIODevice &input)
{
    QByteArray line = input.readLine();
    // A Windows line end goes in two steps: "abc\r\n" loses '\n' and then '\r', giving "abc",
    // while a bare "\n" end loses only the first.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

operators::Credentials administrator(const Database &db, const QString &name, const QString &password)
{
    const std::optional<session::Session> s = operators::log_in(db, name, password);
    if (!s)
        throw ActionError(QStringLiteral("--by: %1").arg(operators::wrong_text()));
    if (s->role != session::Role::Admin)
        throw ActionError(QStringLiteral("--by %1: %2").arg(name, session::refusal(session::Right::Operators)));
    // Only the name and proof come back; the typed password is not kept.
    return {s->name, s->proof};
}

QString add_operator(const Database &db, const NewOperator &request, QIODevice &input)
{
    const std::optional<session::Role> role = session::role_of(request.role);
    if (!role) {
        QStringList all;
        for (session::Role r : session::roles())
            all << session::role_text(r);
        throw ActionError(QStringLiteral("--role: 역할은 %1 중 하나입니다.").arg(all.join(QStringLiteral(", "))));
    }
    if (const QString why = operators::name_problem(request.name); !why.isEmpty())
        throw ActionError(why);
    const QString password = read_line(input);
    if (password.isEmpty())
        throw ActionError(QStringLiteral("새 사용자의 암호가 없습니다: 표준 입력의 첫 줄에 주십시오."));
    if (const QString why = operators::password_problem(password); !why.isEmpty())
        throw ActionError(why);
    operators::Credentials by;
    // The first operator needs no --by, and only then is a single input line enough.
    if (operators::accounts_on(db)) {
        if (request.by.isEmpty())
            throw ActionError(needs_by(QStringLiteral("사용자 추가"), QStringLiteral("둘째 줄")));
        by = administrator(db, request.by, read_line(input));
    }
    operators::Operator op;
    op.name = request.name;
    op.role = *role;
    operators::add(db, op, password, by);
    return QStringLiteral("사용자를 추가했습니다: %1 (%2)").arg(op.name, session::role_text(op.role));
}

void check_restore(const QString &db_file, const QString &backup_file, const QString &by, QIODevice &input)
{
    // The database's operators decide; only when it cannot be read, the
    // backup's (which then become the database's).
    QString judge = db_file;
    bool immutable = false;
    std::optional<bool> accounts = accounts_in(db_file, false);
    if (!accounts) {
        judge = backup_file;
        immutable = true;
        accounts = accounts_in(backup_file, true);
    }
    // With no operators, or with neither file readable, the restore goes on without reading the
    // input.
    if (!accounts.value_or(false))
        return;
    if (by.isEmpty())
        throw ActionError(needs_by(QStringLiteral("복원"), QStringLiteral("첫 줄")));
    const QString password = read_line(input);
    const SqliteFile own(judge, immutable ? SqliteFile::Immutable : SqliteFile::ReadOnly);
    // Only the possible throw matters here; the returned credentials are dropped.
    administrator(own.db(), by, password);
}

}
