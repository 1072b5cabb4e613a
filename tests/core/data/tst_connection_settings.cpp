/*
 * Tests ConnectionSettings::load against small ini files written to a temporary folder, sometimes
 * with environment variables set for the length of one case through the Variable helper. Each case
 * checks one of two outcomes: the parsed driver, host, port and charset together with the libpq
 * option text from server_options, or a refusal message that names every rejected key or variable.
 * Refused settings are also passed to TF_DBMDL, to show that connect_database throws a DbError
 * carrying the same message and marked to retry later. Further cases check which hosts
 * on_this_machine treats as local, and when a readable password draws a warning.
 */
#include "core/data/connection_settings.h"
#include "core/data/data_module.h"
#include "core/framework/server_transport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An environment variable set for one case, put back afterwards.
class Variable {
public:
    // The old state is read before qputenv overwrites it, so the destructor can tell a variable
    // that was absent from one that was set to an empty value.
    Variable(const char *name, const QByteArray &value) : name_(name), was_set_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~Variable()
    {
        // An absent variable is removed again instead of being set to empty, so the next case sees
        // the environment exactly as it was before.
        if (was_set_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; the tests pass
    // literals or a QByteArray fetched in the same scope.
    const char *name_;
    bool was_set_;
    QByteArray was_;
};
}

// Connection.ini as the office writes it: one server or the pair.
class TestConnectionSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // A new file each time: QSettings keeps what it read of a path, and
    // takes a file of the same size written in the same second for it.
    QString write(const QByteArray &text)
    {
        // The counter is raised before use, so the first file is Connection1.ini; both writers
        // share it, so every path within the one temporary folder is new.
        const QString path = dir.filePath(QStringLiteral("Connection%1.ini").arg(++files_written));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Every file opens with the group and the PostgreSQL driver, so each case writes only the
        // keys it tests.
        f.write("[connection]\ndriver=postgres\n" + text);
        f.close();
        // Owner-only permissions keep an ordinary file from drawing the password warning; the
        // warning test widens them itself afterwards.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    int files_written = 0;

    QString write_firebird(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("Firebird%1.ini").arg(++files_written));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The driver, user and database are fixed here; f's destructor closes and flushes the file
        // when the function returns the path.
        f.write("[connection]\ndriver=firebird\nuser=SYSDBA\ndatabase=/srv/fb/rc_db.fdb\n" + text);
        return path;
    }

private Q_SLOTS:
    // Each row gives the file's keys, the host and port that load should report, and fragments
    // server_options must and must not contain; target_session_attrs=read-write is expected only
    // when two servers are listed.
    void the_servers_and_their_options_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("in_options");
        QTest::addColumn<QStringList>("not_in_options");
        const QStringList pair{QStringLiteral("target_session_attrs=read-write")};
        // A single server gets no read-write attribute, no sslmode and no port option: its 5433
        // shows only in c.port.
        QTest::newRow("one server") << QByteArray("host=dbserver\nport=5433\n") << "dbserver" << 5433 << QStringList()
                                    << (pair + QStringList{QStringLiteral("sslmode"), QStringLiteral(";port=")});
        QTest::newRow("the pair") << QByteArray("host=db1,db2\n") << "db1,db2" << 5432 << pair << QStringList();
        // The blank after the comma is dropped, giving "db1,db2" with the default port 5432.
        QTest::newRow("spaces") << QByteArray("host=db1, db2\n") << "db1,db2" << 5432 << pair << QStringList();
        // With one port per server, c.port holds the first one, 5432, and the whole list goes into
        // the options as port=5432,5433.
        QTest::newRow("a port each") << QByteArray("host=db1,db2\nport=5432,5433\n") << "db1,db2" << 5432
                                     << (pair + QStringList{QStringLiteral(";port=5432,5433")}) << QStringList();
        QTest::newRow("sslmode") << QByteArray("host=dbserver\nsslmode=verify-full\n") << "dbserver" << 5432
                                 << QStringList{QStringLiteral(";sslmode=verify-full")} << pair;
        for (const char *mode : {"disable", "allow", "prefer", "require", "verify-ca"})
            QTest::newRow(mode) << (QByteArray("host=dbserver\nsslmode=") + mode + '\n') << "dbserver" << 5432
                                << QStringList{QStringLiteral(";sslmode=") + QLatin1String(mode)} << pair;
        // The mode is lowered before it is written, so Verify-Full becomes verify-full.
        QTest::newRow("sslmode in capitals") << QByteArray("host=dbserver\nsslmode=Verify-Full\n") << "dbserver" << 5432
                                             << QStringList{QStringLiteral(";sslmode=verify-full")} << pair;
        // A path with a blank and a quote stays one value of libpq's options.
        QTest::newRow("sslrootcert") << QByteArray("host=dbserver\nsslmode=verify-full\nsslrootcert=/etc/veldaro/office's root.crt\n")
                                     << "dbserver" << 5432
                                     << QStringList{QStringLiteral(";sslrootcert='/etc/veldaro/office\\'s root.crt'")} << pair;
        // A host starting with a slash is kept as a socket folder together with its port.
        QTest::newRow("a socket folder") << QByteArray("host=/run/postgresql\nport=5433\n") << "/run/postgresql" << 5433
                                         << QStringList() << pair;
        // Colons and a % zone suffix are accepted in an IPv6 host.
        QTest::newRow("IPv6") << QByteArray("host=fe80::1%eth0\n") << "fe80::1%eth0" << 5432 << QStringList() << pair;
    }
    void the_servers_and_their_options()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QStringList, in_options);
        QFETCH(QStringList, not_in_options);
        // Every row must load without a refusal before its options are looked at.
        const ConnectionSettings c = ConnectionSettings::load(write(file));
        QCOMPARE(c.refusal, QString());
        QCOMPARE(c.host, host);
        QCOMPARE(c.port, port);
        const QString options = c.server_options();
        // connect_timeout=3 is expected in every row, whatever the other keys are.
        QVERIFY(options.contains(QStringLiteral("connect_timeout=3")));
        for (const QString &o : in_options)
            QVERIFY2(options.contains(o), qPrintable(options));
        for (const QString &o : not_in_options)
            QVERIFY2(!options.contains(o), qPrintable(options));
    }

    // The plant's Firebird server: its port unless told, the connection's
    // character set a name alone (it goes into the driver's options).
    void a_firebird_server()
    {
        // The false argument keeps environment variables out of the result; with no port in the
        // file the Firebird default 3050 is filled in, and the charset is upper-cased.
        const ConnectionSettings c = ConnectionSettings::load(write_firebird("host=dbserver\ncharset=ksc_5601\n"), false);
        QCOMPARE(c.refusal, QString());
        QCOMPARE(c.driver, ConnectionSettings::Driver::Firebird);
        QCOMPARE(c.port, 3050);
        QCOMPARE(c.charset, QStringLiteral("KSC_5601"));
        QCOMPARE(c.database, QStringLiteral("/srv/fb/rc_db.fdb"));
        // Without a charset key the set defaults to UTF8.
        QCOMPARE(ConnectionSettings::load(write_firebird("host=dbserver\n"), false).charset, QStringLiteral("UTF8"));
        // A charset with a comma and a further parameter, a charset with a blank, and a pair of
        // hosts are each refused for Firebird, although the pair is accepted for PostgreSQL.
        const struct {
            QByteArray text;
            const char *named;
        } refused[] = {{"host=dbserver\ncharset=UTF8,ISC_DPB_SQL_ROLE_NAME=RDB$ADMIN\n", "charset"},
                       {"host=dbserver\ncharset=UTF 8\n", "charset"},
                       {"host=db1,db2\n", "host"}};
        for (const auto &r : refused) {
            const ConnectionSettings bad = ConnectionSettings::load(write_firebird(r.text), false);
            // The refusal names the key after the Korean particle, here with no path before it.
            QVERIFY2(bad.refusal.contains(QStringLiteral("의 %1").arg(QLatin1String(r.named))), qPrintable(bad.refusal));
        }
        // Without the environment (each side of --copy-database) a server in
        // the variables does not count.
        const Variable driver("VELDARO_DB_DRIVER", "sqlite");
        QCOMPARE(ConnectionSettings::load(write_firebird("host=dbserver\n"), false).driver, ConnectionSettings::Driver::Firebird);
        // The one-argument load reads the environment, so the variable's sqlite replaces the
        // file's firebird.
        QCOMPARE(ConnectionSettings::load(write_firebird("host=dbserver\n")).driver, ConnectionSettings::Driver::Sqlite);
    }

    // Each value is checked against what its key takes before any of it
    // reaches libpq's options ("sslmode=prefer options=-csearch_path=evil"
    // once set the server's search path); a refused one is named, and no
    // connection is made.
    void a_value_that_does_not_fit_its_key_is_refused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("named");
        QTest::newRow("sslmode with options") << QByteArray("sslmode=prefer options=-csearch_path=evil\n") << "sslmode";
        QTest::newRow("sslmode unknown") << QByteArray("sslmode=bogus\n") << "sslmode";
        // A blank inside a value is refused for the port too, so no second key can follow it.
        QTest::newRow("port with options") << QByteArray("port=5432 options=x\n") << "port";
        QTest::newRow("port 0") << QByteArray("port=0\n") << "port";
        QTest::newRow("port too high") << QByteArray("port=99999\n") << "port";
        QTest::newRow("port no number") << QByteArray("port=abc\n") << "port";
        // A leading sign is refused even though the number it carries is in range.
        QTest::newRow("port with a sign") << QByteArray("port=+5432\n") << "port";
        // The port list must hold one port, or one per server: a trailing comma leaves an empty
        // item, and two ports for one or for three servers do not match.
        QTest::newRow("port list with a gap") << QByteArray("host=db1,db2\nport=5432,\n") << "port";
        QTest::newRow("two ports, one server") << QByteArray("host=db1\nport=5432,5433\n") << "port";
        QTest::newRow("two ports, three servers") << QByteArray("host=db1,db2,db3\nport=5432,5433\n") << "port";
        QTest::newRow("host with a blank") << QByteArray("host=db server\n") << "host";
        QTest::newRow("host with options") << QByteArray("host=db1 options=-csearch_path=evil\n") << "host";
        // An equals sign or a quote in a host is refused, since either would change how libpq
        // splits the option text.
        QTest::newRow("host with =") << QByteArray("host=db=1\n") << "host";
        QTest::newRow("host with a quote") << QByteArray("host=db'1\n") << "host";
        QTest::newRow("empty host in the list") << QByteArray("host=db1,,db2\n") << "host";
        // sslrootcert must be an absolute path.
        QTest::newRow("sslrootcert relative") << QByteArray("sslmode=verify-full\nsslrootcert=root.crt\n") << "sslrootcert";
        QTest::newRow("driver misspelt") << QByteArray("driver=postgress\n") << "driver";
        // Left out quietly, a misspelt sslmode would connect in the clear.
        QTest::newRow("unknown key") << QByteArray("ssl_mode=require\n") << "ssl_mode";
    }
    void a_value_that_does_not_fit_its_key_is_refused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, named);
        const QString path = write(file);
        const ConnectionSettings c = ConnectionSettings::load(path);
        // The refusal names the file by its native path, then the particle, then the key, so the
        // check holds with backslash separators too.
        QVERIFY2(c.refusal.contains(QStringLiteral("%1의 %2").arg(QDir::toNativeSeparators(path), named)), qPrintable(c.refusal));
        // The login shows what the data module throws.
        TF_DBMDL dbm(dir.filePath(QStringLiteral("Vorn.Ini")), c);
        // Building the module with refused settings opens no connection.
        QVERIFY(!dbm.db().connection().isValid());
        try {
            dbm.connect_database();
            QFAIL("connected with refused settings");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), c.refusal);
            // A refusal of settings is marked to retry later.
            QVERIFY(e.retry_later());
        }
    }

    void every_refused_value_is_named_and_a_password_is_not_repeated()
    {
        // Four keys are wrong here: passwd is refused as an unknown key while password is
        // accepted, and neither value may appear in the message.
        const ConnectionSettings c = ConnectionSettings::load(
            write("host=db server\nport=0\nsslmode=bogus\npasswd=dovtarmei\npassword=dovtarmei\n"));
        for (const char *key : {"host", "port", "sslmode", "passwd"})
            QVERIFY2(c.refusal.contains(QStringLiteral("의 ") + QLatin1String(key)), qPrintable(c.refusal));
        QVERIFY(!c.refusal.contains(QStringLiteral("dovtarmei")));
    }

    void a_variable_that_does_not_fit_is_refused_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        // A variable's value goes through the same check as the file's value for its key.
        QTest::newRow("sslmode") << QByteArray("VELDARO_DB_SSLMODE") << QByteArray("require sslcert=/tmp/x");
        QTest::newRow("port") << QByteArray("VELDARO_DB_PORT") << QByteArray("5432;options=x");
        QTest::newRow("host") << QByteArray("VELDARO_DB_HOST") << QByteArray("db1;options=-csearch_path=evil");
        QTest::newRow("sslrootcert with ;") << QByteArray("VELDARO_DB_SSLROOTCERT") << QByteArray("/etc/root.crt;sslmode=disable");
        QTest::newRow("sslrootcert of Windows") << QByteArray("VELDARO_DB_SSLROOTCERT") << QByteArray("E:\\certs\\root.crt");
        QTest::newRow("driver") << QByteArray("VELDARO_DB_DRIVER") << QByteArray("mysql");
    }
    void a_variable_that_does_not_fit_is_refused()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        const Variable set(variable.constData(), value);
        const ConnectionSettings c = ConnectionSettings::load(write("host=dbserver\n"));
        // The refusal names the variable instead of the file and quotes its value.
        QVERIFY2(c.refusal.contains(QStringLiteral("환경 변수 ") + QString::fromLatin1(variable)), qPrintable(c.refusal));
        QVERIFY(c.refusal.contains(QString::fromLatin1(value)));
    }

    void a_variable_over_the_file_is_the_value_checked()
    {
        const Variable set("VELDARO_DB_SSLMODE", "verify-full");
        // The variable replaces the file's value before the check, so the file's bogus sslmode is
        // never looked at.
        const ConnectionSettings c = ConnectionSettings::load(write("sslmode=bogus\n"));
        QCOMPARE(c.refusal, QString());
        QCOMPARE(c.sslmode, QStringLiteral("verify-full"));
    }

    void which_hosts_are_this_machine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("here");
        // An absolute socket folder and an @ name count as this machine; the relative folder below
        // does not.
        QTest::newRow("socket folder") << "/var/run/postgresql" << true;
        QTest::newRow("abstract socket") << "@pg" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("LOCALHOST") << "LOCALHOST" << true;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("::1") << "::1" << true;
        // Another loopback address may be forwarded anywhere.
        QTest::newRow("127.0.0.2") << "127.0.0.2" << false;
        QTest::newRow("a name") << "dbserver" << false;
        QTest::newRow("the office network") << "192.168.0.10" << false;
        QTest::newRow("a relative folder") << "run/postgresql" << false;
    }
    void which_hosts_are_this_machine()
    {
        QFETCH(QString, host);
        QFETCH(bool, here);
        QCOMPARE(on_this_machine(host), here);
    }

    void a_password_others_can_read_is_warned_of_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("warned");
        // Permissions are stored as int in the data column and turned back into QFile::Permissions
        // in the test.
        const int owner = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("owner only") << QByteArray("password=dovtarmei\n") << owner << false;
        QTest::newRow("group") << QByteArray("password=dovtarmei\n") << (owner | int(QFile::ReadGroup)) << true;
        QTest::newRow("everyone") << QByteArray("password=dovtarmei\n") << (owner | int(QFile::ReadOther)) << true;
        // With no password key in the file nothing is warned of, even when everyone can read it.
        QTest::newRow("no password: the password file") << QByteArray("user=office\n") << (owner | int(QFile::ReadOther)) << false;
    }
    void a_password_others_can_read_is_warned_of()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, permissions);
        QFETCH(bool, warned);
        const QString path = write(file);
        // This overrides the owner-only permissions set by write.
        QFile::setPermissions(path, QFile::Permissions(permissions));
        const QString warning = ConnectionSettings::exposed_password_warning(path);
        QCOMPARE(!warning.isEmpty(), warned);
        // The warning never repeats the password itself.
        QVERIFY(!warning.contains(QStringLiteral("dovtarmei")));
    }
};

// The tests run under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_connection_settings.moc"
