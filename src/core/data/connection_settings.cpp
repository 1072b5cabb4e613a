/*
 * Reads the database connection from the [connection] section of an INI file. Environment
 * variables then override it key by key, when asked. Each value is checked, and each problem found
 * is gathered into one refusal text, so all of them are reported together instead of stopping at
 * the first. server_options builds the libpq option string from the checked values, with timeouts,
 * the extra ports, a read-write target for a server pair, and TLS settings. The remaining
 * functions give the default paths and the warning texts about a readable password and an
 * unencrypted link.
 */
#include "core/data/connection_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <span>

namespace {
QString env(const char *name)
{
    // Empty when the variable is unset.
    return qEnvironmentVariable(name);
}

// QSettings reads "db1,db2" as a list.
QString text_of(const QVariant &v)
{
    // For example, "host=a,b" comes back as the list ["a", "b"] and is joined again as "a,b".
    // items() later trims each part.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// A value as given, and where: a key of the file or an environment variable.
struct Given {
    // `where` names the file key or the variable, so a refusal can say exactly which setting to
    // change.
    QString value;
    QString where;
};

// Any other key in the section is reported by name, and its value is not shown.
const QStringList file_keys{QStringLiteral("driver"),   QStringLiteral("alias"), QStringLiteral("database"),
                            QStringLiteral("user"),     QStringLiteral("password"), QStringLiteral("host"),
                            QStringLiteral("port"),     QStringLiteral("sslmode"), QStringLiteral("sslrootcert"),
                            QStringLiteral("file"),     QStringLiteral("charset")};

// The variable over each key; those marked override also when set empty.
struct Variable {
    const char *key;
    const char *name;
    // When this is set, a variable that is set but empty still overrides. That lets the
    // environment clear a password, sslmode or root certificate given in the file.
    bool when_empty;
};
const Variable variables[] = {
    {"driver", "VELDARO_DB_DRIVER", false}, {"file", "VELDARO_DB_FILE", false},
    {"database", "VELDARO_DB_NAME", false}, {"user", "VELDARO_DB_USER", false},
    {"password", "VELDARO_DB_PASSWORD", true}, {"host", "VELDARO_DB_HOST", false},
    {"port", "VELDARO_DB_PORT", false}, {"sslmode", "VELDARO_DB_SSLMODE", true},
    {"sslrootcert", "VELDARO_DB_SSLROOTCERT", true}, {"charset", "VELDARO_DB_CHARSET", false},
};

// libpq's sslmode values; the given value is lower-cased before the check.
const QStringList sslmodes{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                           QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// A comma list's items, the blanks around each taken off.
QStringList items(const QString &list)
{
    // For example, " a , b,c" gives "a", "b" and "c". An empty list gives one empty item.
    QStringList out = list.split(QLatin1Char(','));
    for (QString &item : out)
        item = item.trimmed();
    return out;
}

// Nothing that libpq's option string (or Qt, which turns every ";" of it
// into a blank) would read as more than the one value.
bool one_value(const QString &text)
{
    // Refuses control and other non-printable characters, and any semicolon.
    return std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return !ch.isPrint() || ch == QLatin1Char(';'); });
}

bool host_name(const QString &host)
{
    // An empty item fails, so "a,,b" or a trailing comma is refused.
    return !host.isEmpty() && one_value(host) && std::none_of(host.cbegin(), host.cend(), [](QChar ch) {
        return ch.isSpace() || QStringLiteral("='\"\\").contains(ch);
    });
}

// "5432" or "5432,5433": each a port number; nothing when any is not.
std::optional<QList<int>> port_numbers(const QString &list)
{
    QList<int> ports;
    for (const QString &item : items(list)) {
        // At most 5 ASCII digits. Full-width or other Unicode digits are refused, and so are "0"
        // and "70000".
        const bool digits = !item.isEmpty() && item.size() <= 5
                            && std::all_of(item.cbegin(), item.cend(), [](QChar ch) { return ch.isDigit() && ch.unicode() < 128; });
        const int port = digits ? item.toInt() : 0;
        if (port < 1 || port > 65535)
            return std::nullopt;
        ports << port;
    }
    return ports;
}

// A value between single quotes as libpq's option string reads it.
QString quoted(QString value)
{
    // Backslashes are doubled first, so the backslash added before each quote is not doubled
    // again. For example, O'B becomes 'O\'B'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}
}

QString ConnectionSettings::server_options() const
{
    // Nothing waits without bound: the connection attempt (each server of
    // a pair), a peer gone silent (keep-alives, unacknowledged data), a
    // statement (stopped by the server at 4 s, the connection cut by the
    // client at 5 s).
    QString o = QStringLiteral("connect_timeout=3;keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                               "keepalives_count=3;tcp_user_timeout=10000;"
                               "options='-c statement_timeout=4000'");
    // After Qt's own "port=": the last one counts.
    if (!ports.isEmpty())
        o += QStringLiteral(";port=") + ports;
    // libpq then connects only to a server that accepts writes.
    if (server_pair())
        o += QStringLiteral(";target_session_attrs=read-write");
    if (!sslmode.isEmpty())
        o += QStringLiteral(";sslmode=") + sslmode;
    if (!sslrootcert.isEmpty())
        o += QStringLiteral(";sslrootcert=") + quoted(sslrootcert);
    return o;
}

QString ConnectionSettings::exposed_password_warning(const QString &path)
{
#ifdef Q_OS_WIN
    // On Windows this check is skipped and no warning is given.
    Q_UNUSED(path);
    return QString();
#else
    if (!QFileInfo::exists(path))
        return QString();
    QSettings f(path, QSettings::IniFormat);
    if (text_of(f.value(QStringLiteral("connection/password"))).isEmpty())
        return QString();
    // A warning is given only when the file exists, holds a password, and has its group or other
    // read bit set.
    if (!(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther)))
        return QString();
    return QStringLiteral("연결 설정 파일 %1에 데이터베이스 암호가 있는데 이 PC의 다른 사용자도 읽을 수 있습니다.\n"
                          "chmod 600 %1 로 이 계정만 읽게 하거나, 암호를 ~/.pgpass 에 두십시오.")
        .arg(path);
#endif
}

QString ConnectionSettings::default_path(const QString &settings_path)
{
    // Connection.ini sits in the same folder as the settings file.
    return QFileInfo(settings_path).dir().filePath(QStringLiteral("Connection.ini"));
}

QString ConnectionSettings::default_sqlite_file()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Under the account's shared data folder, which is created nowhere here.
    return QDir(dir).filePath(QStringLiteral("vorn/dodaviv/rc_db.sqlite"));
}

QString ConnectionSettings::unencrypted_notice(const QString &host)
{
    return QStringLiteral("데이터베이스 서버(%1) 연결이 암호화되지 않았습니다: 암호와 자료가 네트워크에 그대로 보입니다"
                          " (Connection.ini에 sslmode=verify-full과 sslrootcert를 쓰십시오)")
        .arg(host);
}

ConnectionSettings ConnectionSettings::load(const QString &path, bool environment)
{
    QStringList problems;
    QMap<QString, Given> given;
    if (QFileInfo::exists(path)) {
        QSettings f(path, QSettings::IniFormat);
        f.beginGroup(QStringLiteral("connection"));
        for (const QString &key : f.childKeys()) {
            const QString where = QStringLiteral("%1의 %2").arg(QDir::toNativeSeparators(path), key);
            // A misspelt key would quietly be left out (sslmode among them);
            // its value is not repeated, it may be the password.
            if (!file_keys.contains(key))
                problems << QStringLiteral("%1: 모르는 키입니다 (쓸 수 있는 키: %2)").arg(where, file_keys.join(QStringLiteral(", ")));
            else
                given.insert(key, {text_of(f.value(key)), where});
        }
    }
    // When environment is false, the span is empty, so no variable is read and the driver is never
    // guessed from a host variable.
    for (const Variable &v : environment ? variables : std::span<const Variable>()) {
        const QString value = env(v.name);
        if (v.when_empty ? qEnvironmentVariableIsSet(v.name) : !value.isEmpty())
            given.insert(QLatin1String(v.key), {value, QStringLiteral("환경 변수 %1").arg(QLatin1String(v.name))});
    }
    // Trimmed. user and password are taken untrimmed below, so blanks in a password are kept.
    const auto value = [&](const char *key) { return given.value(QLatin1String(key)).value.trimmed(); };
    // Quotes the given value in the message. It is never called for user or password.
    const auto refuse = [&](const char *key, const QString &takes) {
        const Given &g = given[QLatin1String(key)];
        problems << QStringLiteral("%1 \"%2\": %3").arg(g.where, g.value, takes);
    };

    ConnectionSettings c;
    const QString driver = value("driver").toLower();
    if (driver == QLatin1String("postgres") || driver == QLatin1String("postgresql"))
        c.driver = Driver::Postgres;
    else if (driver == QLatin1String("firebird"))
        c.driver = Driver::Firebird;
    else if (!driver.isEmpty() && driver != QLatin1String("sqlite"))
        refuse("driver", QStringLiteral("sqlite, postgres 또는 firebird여야 합니다"));
    // A server named in the environment is a server to use.
    else if (environment && env("VELDARO_DB_DRIVER").isEmpty() && !env("VELDARO_DB_HOST").isEmpty())
        c.driver = Driver::Postgres;
    if (!value("alias").isEmpty())
        c.alias = value("alias");
    if (!value("database").isEmpty())
        c.database = value("database");
    c.user = given.value(QStringLiteral("user")).value;
    c.password = given.value(QStringLiteral("password")).value;
    // An empty file setting falls back to the default SQLite path.
    c.sqlite_file = value("file").isEmpty() ? default_sqlite_file() : value("file");

    // With no host, this is one empty item, so more than one port is refused as not matching the
    // servers.
    const QStringList hosts = items(value("host"));
    if (!value("host").isEmpty()) {
        if (c.driver == Driver::Firebird && hosts.size() > 1)
            refuse("host", QStringLiteral("Firebird 서버는 하나만 쓸 수 있습니다"));
        else if (std::all_of(hosts.cbegin(), hosts.cend(), host_name))
            c.host = hosts.join(QLatin1Char(','));
        else
            refuse("host", QStringLiteral("서버 이름, IP 주소 또는 소켓 폴더여야 합니다 (서버가 여럿이면 쉼표로 나누고,"
                                          " 빈칸, =, 따옴표, 역슬래시, ; 없이)"));
    }
    // Firebird's default port, which a given port replaces.
    if (c.driver == Driver::Firebird)
        c.port = 3050;
    if (!value("port").isEmpty()) {
        const std::optional<QList<int>> ports = port_numbers(value("port"));
        if (!ports) {
            refuse("port", QStringLiteral("1에서 65535 사이의 숫자여야 합니다 (서버마다 다르면 쉼표로 나누어 하나씩)"));
        } else if (ports->size() > 1 && ports->size() != hosts.size()) {
            refuse("port", QStringLiteral("포트가 %1개인데 서버(host)는 %2개입니다: 포트 하나, 또는 서버마다 하나씩 쓰십시오")
                               .arg(ports->size())
                               .arg(hosts.size()));
        } else {
            c.port = ports->first();
            // Only a list of ports is kept in `ports`, and server_options appends it after Qt's
            // own port.
            if (ports->size() > 1)
                c.ports = items(value("port")).join(QLatin1Char(','));
        }
    }
    const QString sslmode = value("sslmode").toLower();
    if (sslmode.isEmpty() || sslmodes.contains(sslmode))
        c.sslmode = sslmode;
    else
        refuse("sslmode", QStringLiteral("%1 중 하나여야 합니다").arg(sslmodes.join(QStringLiteral(", "))));
    const QString root = value("sslrootcert");
    // A root certificate must be an absolute path with no semicolon or control characters, so it
    // cannot break out of the quoted option value.
    if (root.isEmpty() || (QDir::isAbsolutePath(root) && one_value(root)))
        c.sslrootcert = root;
    else
        refuse("sslrootcert", QStringLiteral("루트 인증서 파일의 절대 경로여야 합니다 (; 와 제어 문자 없이)"));

    // Goes into the driver's option string: a character set's name only.
    const QString charset = value("charset").toUpper();
    if (charset.isEmpty())
        ;
    else if (charset.size() <= 31 && std::all_of(charset.cbegin(), charset.cend(), [](QChar ch) {
                 return ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == QLatin1Char('_'));
             }))
        c.charset = charset;
    else
        refuse("charset", QStringLiteral("문자 집합 이름이어야 합니다 (UTF8, KSC_5601 등)"));

    // The settings are returned even when refused, with the values that passed. A non-empty
    // refusal lists one problem per line after the heading.
    if (!problems.isEmpty())
        c.refusal = QStringLiteral("연결 설정을 쓸 수 없어 데이터베이스에 연결하지 않았습니다.\n") + problems.join(QLatin1Char('\n'));
    return c;
}
