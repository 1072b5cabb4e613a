/*
 * Runs the data layer against a scratch PostgreSQL server that pg-tls.sh starts on a second
 * loopback address, and switches TLS on that server between tests. Each test checks one outcome: a
 * connection that is encrypted, one that is refused, or one in the clear that is warned about. The
 * fixture fields are shared by every test: the temporary home, the server directory, the port, the
 * log path and the last TLS state requested. initTestCase must start the server and install the
 * support log before any test runs, and cleanupTestCase undoes both. Tests run in declaration
 * order, so the encrypted rows run before any warning exists, and the warn-once test counts from a
 * log that nothing earlier has warned into.
 */
#include "core/data/connection_settings.h"
#include "core/data/data_module.h"
#include "core/data/schema.h"
#include "core/framework/server_transport.h"
#include "core/framework/support_log.h"
#include "gui/console/main_window.h"
#include "gui/data/login_window.h"
#include "window_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The plant's server over the network: a throw-away PostgreSQL server on a
// second loopback address (scripts/pg-tls.sh), which this program takes
// for another machine.  With TLS every sslmode connects encrypted and
// nothing is said; without it the default connects in the clear, and that
// is said once in the log and on the console's status line.
class TestServerEncryption : public QObject {
    Q_OBJECT

    const QString address = QStringLiteral("127.0.0.2");
    // Holds Connection.ini, the server directory, the copied root certificate and the log, so all
    // of them go away with the fixture.
    QTemporaryDir home;
    QString server_dir;
    QString log_path;
    int port = 0;
    // Set before the start script runs, so cleanupTestCase also stops a server whose start failed
    // partway.
    bool started = false;
    // The TLS state last asked of the server; server_tls compares against it, and it begins false.
    bool tls = false;

    // Exit status of pg-tls.sh run through run_script; callers treat 0 as success.
    static int run(const QStringList &args) { return run_script(QStringLiteral("pg-tls.sh"), args); }

    // A port nobody listens on at the address.
    int free_port() const
    {
        // Binding with port 0 lets the kernel choose a port, and getsockname reads it back; the
        // socket is closed before the server binds.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr);
        socklen_t len = sizeof addr;
        const bool bound = ::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
                           && ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len) == 0;
        ::close(s);
        // The port comes back in network byte order; 0 means bind or getsockname failed, which
        // initTestCase rejects.
        return bound ? ntohs(addr.sin_port) : 0;
    }

    bool server_tls(bool on)
    {
        // When the server is already in the requested state the script is not run, so tests can
        // ask for the state they need without cost.
        if (tls == on)
            return true;
        tls = on;
        return run({QStringLiteral("tls"), server_dir, on ? QStringLiteral("on") : QStringLiteral("off")}) == 0;
    }

    // Connection.ini as the office writes it for the server.
    ConnectionSettings settings(const QByteArray &more) const
    {
        // Rewritten on every call, so each test sees only its own extra lines.
        const QString path = home.filePath(QStringLiteral("Connection.ini"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        // Writes the [connection] section for this address and port and appends more verbatim, so
        // callers pass whole lines ending in a newline; if the file cannot be opened, a default
        // ConnectionSettings is returned.
        f.write(QStringLiteral("[connection]\ndriver=postgres\ndatabase=postgres\nuser=rc\nhost=%1\nport=%2\n")
                    .arg(address)
                    .arg(port)
                    .toUtf8()
                + more);
        f.close();
        return ConnectionSettings::load(path);
    }

    QString log() const
    {
        // Reads the whole log on each call and gives an empty string when the file is missing, so
        // counts start at zero.
        QFile f(log_path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString warning_line() const { return QStringLiteral("the connection to %1 is not encrypted").arg(address); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Skips rather than fails on machines without the server programs.
        if (!ready_for_test_servers(home.path()))
            QSKIP("the PostgreSQL programs are not installed");
        port = free_port();
        QVERIFY(port > 0);
        server_dir = home.filePath(QStringLiteral("server"));
        // Stopped at the end whatever happens from here on.
        started = true;
        const int rc = run({QStringLiteral("start"), server_dir, address, QString::number(port)});
        // The start script exits with 77 when openssl is missing, and the test skips in that case.
        if (rc == 77)
            QSKIP("no openssl");
        QCOMPARE(rc, 0);
        // The office's root where its folder has a blank and a quote: the
        // path must reach libpq as one value.
        const QString root_dir = home.filePath(QStringLiteral("office's certs"));
        QVERIFY(QDir().mkpath(root_dir));
        // The verify-ca and verify-full rows point sslrootcert at this copy.
        QVERIFY(QFile::copy(server_dir + QStringLiteral("/root.crt"), root_dir + QStringLiteral("/root.crt")));
        log_path = home.filePath(QStringLiteral("veldaro.log"));
        // Installed after the server is up, so every later warning lands in this file and log()
        // can count it.
        support_log::install(log_path);
    }

    void cleanupTestCase()
    {
        // The log is uninstalled first, so stopping the server writes nothing into it.
        support_log::uninstall();
        if (started)
            run({QStringLiteral("stop"), server_dir});
    }

    // First: nothing has been said yet in this run.
    void an_encrypted_connection_is_not_warned_data()
    {
        // more holds the extra Connection.ini lines; ROOT is a placeholder that the test replaces
        // with the copied certificate's path.
        QTest::addColumn<QByteArray>("more");
        QTest::newRow("no sslmode (prefer)") << QByteArray();
        QTest::newRow("require") << QByteArray("sslmode=require\n");
        QTest::newRow("verify-ca") << QByteArray("sslmode=verify-ca\nsslrootcert=ROOT\n");
        QTest::newRow("verify-full") << QByteArray("sslmode=verify-full\nsslrootcert=ROOT\n");
    }
    void an_encrypted_connection_is_not_warned()
    {
        QFETCH(QByteArray, more);
        QVERIFY(server_tls(true));
        // QFile::encodeName gives the path in the local 8-bit encoding, so it can be spliced into
        // the byte array.
        more.replace("ROOT", QFile::encodeName(home.filePath(QStringLiteral("office's certs/root.crt"))));
        const ConnectionSettings c = settings(more);
        // An empty refusal means the settings were accepted.
        QCOMPARE(c.refusal, QString());
        TF_DBMDL dbm(home.filePath(QStringLiteral("Vorn.Ini")), c);
        try {
            dbm.connect_database();
            // pg_stat_ssl's row for this backend reports whether this very session runs over TLS.
            QCOMPARE(dbm.db().scalar(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")).toBool(), true);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(unencrypted_remote_host(dbm.db().connection()), QString());
        QCOMPARE(Database::unencrypted_servers(), QStringList());
        QVERIFY2(!log().contains(warning_line()), qPrintable(log()));
    }

    void a_server_certificate_the_root_did_not_sign_is_refused()
    {
        QVERIFY(server_tls(true));
        // other-root.crt did not sign the server's certificate, so verify-full must fail during
        // the handshake.
        const ConnectionSettings c = settings("sslmode=verify-full\nsslrootcert=" + QFile::encodeName(server_dir)
                                              + "/other-root.crt\n");
        TF_DBMDL dbm(home.filePath(QStringLiteral("Vorn.Ini")), c);
        try {
            dbm.connect_database();
            QFAIL("connected to a server its root does not vouch for");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("certificate verify failed")), qPrintable(e.message()));
        }
    }

    void require_does_not_connect_in_the_clear()
    {
        // With TLS off, require must throw instead of falling back to the clear, and a failed
        // attempt records no server.
        QVERIFY(server_tls(false));
        TF_DBMDL dbm(home.filePath(QStringLiteral("Vorn.Ini")), settings("sslmode=require\n"));
        QVERIFY_THROWS_EXCEPTION(DbError, dbm.connect_database());
        QCOMPARE(Database::unencrypted_servers(), QStringList());
    }

    void a_connection_in_the_clear_is_warned_once_in_the_log_and_on_the_console()
    {
        QVERIFY(server_tls(false));
        // An empty more leaves sslmode at its default, which connects in the clear here.
        const ConnectionSettings c = settings(QByteArray());
        {
            // Two connections, one line in the log.
            TF_DBMDL first(home.filePath(QStringLiteral("Vorn.Ini")), c);
            TF_DBMDL second(home.filePath(QStringLiteral("Vorn.Ini")), c);
            try {
                first.connect_database();
                second.connect_database();
                schema::create_missing(first.db());
            } catch (const DbError &e) {
                QFAIL(qPrintable(e.message()));
            }
            QCOMPARE(unencrypted_remote_host(first.db().connection()), address);
        }
        // The record outlives both connections and lists the address once, although it connected
        // twice.
        QCOMPARE(Database::unencrypted_servers(), QStringList{address});
        // Exactly one warning line, although two connections were made.
        QCOMPARE(log().count(warning_line()), 1);

        // The console logged in on that server says it on its status line.
        WindowPlant plant;
        // The console gets its own connection through the plant's context, which makes a third
        // connection to the same server.
        TF_DBMDL server(plant.settings_path, c);
        plant.ctx.dbm = &server;
        plant.ctx.outage_journal = plant.dir.filePath(QStringLiteral("outage_journal.jsonl"));
        TF_MAIN console(plant.ctx);
        QSignalSpy ready(&console, &TF_MAIN::ready);
        // Presses Return in the user field of the login dialog that showing the console opens.
        on_next_modal([](QWidget *modal) { QTest::keyClick(static_cast<TF_PASS *>(modal)->useredt, Qt::Key_Return); });
        console.show();
        // Waits up to 10 s for the console to report that it is ready.
        QVERIFY(ready.wait(10000));
        QVERIFY(console.journal_lab->isVisible());
        QVERIFY2(console.journal_lab->text().contains(ConnectionSettings::unencrypted_notice(address)),
                 qPrintable(console.journal_lab->text()));
        // The address appears once on the status line, not once per connection.
        QCOMPARE(console.journal_lab->text().count(address), 1);
        QCOMPARE(plant.prompter.shown, QStringList());
        // Still one line: the console's connection added no further warning.
        QCOMPARE(log().count(warning_line()), 1);
    }
};

QTEST_MAIN(TestServerEncryption)
#include "tst_server_encryption.moc"
