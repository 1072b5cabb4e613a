/*
 * Starts the program in one of two ways, chosen from the raw arguments before Qt parses them. A
 * terminal-only run uses a QCoreApplication with no display: it opens the support log, runs one
 * command (adding an operator, copying a database or restoring a backup) and returns that
 * command's exit code, reading any passwords from standard input. Otherwise a QApplication shows
 * the splash, parses the options and warns about files open to others and exposed passwords. It
 * can also create the schema or demo data, then takes the data folder's instance lock, starts the
 * day's backup on a thread, builds the console and the shared AppContext, and runs the event loop.
 * On exit it waits for the morning backup, runs the closing backup and destroys the console.
 */
#include "gui/app/application.h"
#include "core/data/backup.h"
#include "core/data/data_folder.h"
#include "core/data/instance_lock.h"
#include "core/data/database_copy.h"
#include "core/data/operator_command.h"
#include "core/framework/guarded.h"
#include "core/framework/support_log.h"
#include "gui/framework/pictures.h"
#include "gui/data/app_context.h"
#include "core/data/connection_settings.h"
#include "core/data/data_module.h"
#include "core/data/demo_data.h"
#include "core/data/plant_settings.h"
#include "core/data/print_settings.h"
#include "core/data/schema.h"
#include "gui/app/screenshot_tour.h"
#include "gui/app/splash_window.h"
#include "gui/console/main_window.h"
#include "core/framework/clock.h"
#include "core/framework/korean_text.h"
#include "gui/framework/message_box_prompter.h"
#include "gui/framework/report_output.h"
#include "gui/masterdata/list_window.h"
#include "core/masterdata/lookup_state.h"
#include "gui/plantlink/ticket_report.h"
#include "gui/shipments/hand_ticket.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QIcon>
#include <QLoggingCategory>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {
// Holds the parsed command line. An empty string means the option was not given, except
// add_operator, where a name that was given counts as set even if it is empty.
struct Options {
    QString settings_path;
    QString connection_path;
    bool create_schema = false;
    bool demo_data = false;
    bool quit = false;
    QString restore;
    std::optional<QString> add_operator;
    QString role;
    QString by;
    QString screenshots;
    QString copy_from;
    QString copy_to;
};

// QCommandLineParser::process ends the program on --help, --version or a parse error, so this
// returns only for a run that goes on.
Options parse_options(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("레미콘출하: the shipping office of a ready-mixed concrete plant."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settings({QStringLiteral("s"), QStringLiteral("settings")},
                                      QStringLiteral("Settings file (Vorn.Ini) to use."),
                                      QStringLiteral("file"));
    const QCommandLineOption connection({QStringLiteral("c"), QStringLiteral("connection")},
                                        QStringLiteral("Connection settings file (default: Connection.ini beside the settings file)."),
                                        QStringLiteral("file"));
    const QCommandLineOption create_schema(QStringLiteral("create-schema"),
                                           QStringLiteral("Create the tables that the database lacks (for a new, empty server database)."));
    const QCommandLineOption demo(QStringLiteral("demo-data"),
                                  QStringLiteral("Fill an empty database with a small demo plant, and write demo settings if there is no settings file."));
    const QCommandLineOption quit(QStringLiteral("quit"),
                                  QStringLiteral("Stop after --create-schema / --demo-data instead of starting."));
    const QCommandLineOption restore(QStringLiteral("restore"),
                                     QStringLiteral("Put a backup of the embedded database back, after checking it (the program must not be running)."),
                                     QStringLiteral("file"));
    const QCommandLineOption add_operator(
        QStringLiteral("add-operator"),
        QStringLiteral("Add an operator with --role; its password is the first line of standard input. Once operators exist, "
                       "--by names the administrator whose password is the second line."),
        QStringLiteral("name"));
    const QCommandLineOption role(QStringLiteral("role"), QStringLiteral("The new operator's role: 출하, 사무 or 관리."),
                                  QStringLiteral("role"));
    const QCommandLineOption by(QStringLiteral("by"),
                                QStringLiteral("The administrator who adds an operator or restores a backup "
                                               "(once operators exist); the password comes on standard input."),
                                QStringLiteral("name"));
    const QCommandLineOption copy_database(
        QStringLiteral("copy-database"),
        QStringLiteral("Copy every table from FROM into the empty database TO (the next argument) and check the copy; "
                       "each a connection file ending in .ini or an SQLite database file."),
        QStringLiteral("FROM"));
    parser.addPositionalArgument(QStringLiteral("TO"), QStringLiteral("With --copy-database: the database to copy into."),
                                 QStringLiteral("[TO]"));
    // The guide's pictures (scripts/screenshots.sh); not for the office.
    QCommandLineOption screenshots(QStringLiteral("screenshots"), QStringLiteral("Grab every window into a folder."),
                                   QStringLiteral("folder"));
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({settings, connection, create_schema, demo, quit, restore, add_operator, role, by, screenshots,
                       copy_database});
    parser.process(app);

    Options o;
    o.settings_path = parser.isSet(settings) ? parser.value(settings) : default_settings_path();
    // The connection file's default is derived from the settings path, so the settings path must
    // be resolved first.
    o.connection_path = parser.isSet(connection) ? parser.value(connection)
                                                 : ConnectionSettings::default_path(o.settings_path);
    o.create_schema = parser.isSet(create_schema);
    o.demo_data = parser.isSet(demo);
    o.quit = parser.isSet(quit);
    o.restore = parser.value(restore);
    if (parser.isSet(add_operator))
        o.add_operator = parser.value(add_operator);
    o.role = parser.value(role);
    o.by = parser.value(by);
    o.screenshots = parser.value(screenshots);
    o.copy_from = parser.value(copy_database);
    if (parser.isSet(copy_database)) {
        // --copy-database needs exactly one positional TO. None, or two or more, ends with status
        // 2 before any database is opened.
        if (parser.positionalArguments().size() != 1) {
            QTextStream(stderr) << "--copy-database FROM TO: name the database to copy into" << Qt::endl;
            std::exit(2);
        }
        o.copy_to = parser.positionalArguments().constFirst();
    }
    return o;
}

Q_LOGGING_CATEGORY(lc_app, "veldaro.app")

// The support log in the data folder, from the first message on.
void start_log(const ConnectionSettings &connection)
{
    // The log is installed before any message is written, and the connection password is
    // registered as hidden before the first line, which names the database.
    support_log::install(support_log::default_path(data_folder::path()));
    support_log::hide(connection.password);
    // The first line names the SQLite file for an embedded database, or host:port/database for a
    // server.
    qCInfo(lc_app).noquote() << "veldaro" << QStringLiteral(VELDARO_VERSION) << "started:"
                             << QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')) << "- database"
                             << (connection.embedded() ? connection.sqlite_file
                                                       : QStringLiteral("%1:%2/%3").arg(connection.host).arg(connection.port).arg(connection.database));
}

// What answers on the terminal alone, without a display, as a Debian
// program does: --help, --version, --restore, --add-operator, --copy-database.
bool terminal_only(int argc, char **argv)
{
    static const QByteArrayList words{"-h", "--help", "-?", "--help-all", "-v", "--version"};
    // The raw argv is checked before any application object exists, because this choice decides
    // between QCoreApplication and QApplication, and so whether a display is needed. A prefix
    // match covers both "--restore file" and "--restore=file".
    for (int i = 1; i < argc; ++i)
        if (words.contains(QByteArray(argv[i])) || QByteArray(argv[i]).startsWith("--restore")
            || QByteArray(argv[i]).startsWith("--add-operator") || QByteArray(argv[i]).startsWith("--copy-database"))
            return true;
    return false;
}

// Passwords come on standard input, read line by line as they are needed
// (a terminal gives a line at a time).
bool open_standard_input(QFile &in)
{
    // Unbuffered, so each read takes only the line it needs and leaves later lines, such as the
    // administrator's password, for the next read.
    return in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

int add_operator_command(const Options &o)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QFile in;
    if (!open_standard_input(in)) {
        err << "standard input: " << in.errorString() << Qt::endl;
        return 1;
    }
    try {
        // The connection is opened only after standard input is open. Any ActionError or DbError
        // from here on prints its message, then the "not added" line, and gives exit status 1.
        TF_DBMDL dbm(o.settings_path, ConnectionSettings::load(o.connection_path));
        dbm.connect_database();
        out << operator_command::add_operator(dbm.db(), {*o.add_operator, o.role, o.by}, in) << Qt::endl;
        return 0;
    } catch (const ActionError &e) {
        err << e.message() << Qt::endl;
    } catch (const DbError &e) {
        err << e.message() << Qt::endl;
    }
    err << "사용자를 추가하지 않았습니다." << Qt::endl;
    return 1;
}

int copy_command(const Options &o)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ConnectionSettings from = database_copy::side(o.copy_from);
    const ConnectionSettings to = database_copy::side(o.copy_to);
    // Both sides are checked before anything connects. A refusal from either side, or an embedded
    // source file that does not exist, stops the run with status 1.
    for (const ConnectionSettings *c : {&from, &to}) {
        if (!c->refusal.isEmpty()) {
            err << c->refusal << Qt::endl << "복사하지 않았습니다." << Qt::endl;
            return 1;
        }
    }
    if (from.embedded() && !QFileInfo::exists(from.sqlite_file)) {
        err << "원본 파일이 없습니다: " << from.sqlite_file << Qt::endl << "복사하지 않았습니다." << Qt::endl;
        return 1;
    }
    try {
        TF_DBMDL source(o.settings_path, from);
        TF_DBMDL target(o.settings_path, to);
        source.connect_database();
        target.connect_database();
        database_copy::copy(source.db(), target.db(), [&out](const QString &line) { out << line << Qt::endl; });
        return 0;
    } catch (const ActionError &e) {
        err << e.message() << Qt::endl;
    } catch (const DbError &e) {
        err << e.message() << Qt::endl;
    }
    // Reached only after a failure once the copy has begun, so the message asks for the target to
    // be emptied before the next try.
    err << "복사를 마치지 못했습니다. 대상 데이터베이스를 비우고 다시 하십시오." << Qt::endl;
    return 1;
}

int restore_command(const Options &o)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ConnectionSettings connection = ConnectionSettings::load(o.connection_path);
    if (!connection.refusal.isEmpty()) {
        err << connection.refusal << Qt::endl;
        return 1;
    }
    // Only the embedded database is restored here; a server connection is refused with a pointer
    // to that server's own tool.
    if (!connection.embedded()) {
        err << "--restore puts back a backup of the embedded database; a server's is restored with its own tool"
               " (pg_restore for PostgreSQL, gbak for Firebird)"
            << Qt::endl;
        return 1;
    }
    InstanceLock instance(data_folder::path());
    // The same lock that the running program holds on the data folder, so a restore is refused
    // while the program is open. The lock is kept until this function returns.
    if (!instance.acquire()) {
        err << instance.refusal() << Qt::endl;
        return 1;
    }
    const backup::Folder folder = backup::folder_setting(o.settings_path, connection.sqlite_file);
    if (!folder.refusal.isEmpty()) {
        err << folder.refusal << Qt::endl << "복원하지 않았습니다." << Qt::endl;
        return 1;
    }
    try {
        QFile in;
        if (!open_standard_input(in))
            throw ActionError(QStringLiteral("standard input: %1").arg(in.errorString()));
        // Reads the administrator's password from standard input and checks the backup before
        // backup::restore replaces the file. restore returns where the previous database was kept,
        // or an empty string, in which case no second line is printed.
        operator_command::check_restore(connection.sqlite_file, o.restore, o.by, in);
        const QString kept = backup::restore(o.restore, connection.sqlite_file, folder.path, QDateTime::currentDateTime());
        out << "복원했습니다: " << QDir::toNativeSeparators(o.restore) << " → "
            << QDir::toNativeSeparators(connection.sqlite_file) << Qt::endl;
        if (!kept.isEmpty())
            out << "복원 전의 데이터베이스: " << QDir::toNativeSeparators(kept) << Qt::endl;
        return 0;
    } catch (const ActionError &e) {
        err << e.message() << Qt::endl << "복원하지 않았습니다." << Qt::endl;
    } catch (const DbError &e) {
        err << e.message() << Qt::endl;
    }
    return 1;
}

// --create-schema and --demo-data, before anything is shown.
bool prepare_database(const Options &o, const ConnectionSettings &connection, const Clock &clock)
{
    QTextStream err(stderr);
    try {
        // Demo settings are written only when --demo-data is given and write_default_settings
        // reports having written them.
        if (o.demo_data && demo::write_default_settings(o.settings_path))
            err << "demo settings written to " << o.settings_path << Qt::endl;
        TF_DBMDL dbm(o.settings_path, connection);
        dbm.connect_database();
        // After connecting, one notice is printed for each server reached without encryption.
        for (const QString &host : Database::unencrypted_servers())
            err << ConnectionSettings::unencrypted_notice(host) << Qt::endl;
        const QStringList made = schema::create_missing(dbm.db());
        if (!made.isEmpty())
            err << "tables created: " << made.join(QStringLiteral(", ")) << Qt::endl;
        if (o.demo_data) {
            demo::fill(dbm.db(), clock.today());
            err << "demo data written" << Qt::endl;
        }
        // Only a DbError gives false, and run_application then exits with status 1 before taking
        // the instance lock.
        return true;
    } catch (const DbError &e) {
        err << e.message() << Qt::endl;
        return false;
    }
}
}

int run_application(int argc, char **argv)
{
    QElapsedTimer since_start;
    since_start.start();
    // The terminal path never creates a QApplication. add_operator is tried first, then copy, then
    // restore; a run with none of them returns 0.
    if (terminal_only(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("veldaro"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VELDARO_VERSION));
        const Options options = parse_options(app);  // --help and --version answer and end
        start_log(ConnectionSettings::load(options.connection_path));
        if (options.add_operator)
            return add_operator_command(options);
        if (!options.copy_from.isEmpty())
            return copy_command(options);
        return options.restore.isEmpty() ? 0 : restore_command(options);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELDARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kr.vorn.veldaro"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("veldaro")));
    init_resources();
    install_korean_fonts();

    // The splash is shown, repainted and given one pass of the event loop, so it appears before
    // the slower setup that follows.
    auto splash = std::make_unique<TF_SPLASH>();
    splash->show();
    splash->repaint();
    app.processEvents();

    QApplication::setApplicationName(QStringLiteral("레미콘출하"));
    const Options options = parse_options(app);
    const ConnectionSettings connection = ConnectionSettings::load(options.connection_path);
    start_log(connection);
    // Files an earlier version (or a hand) left open to other accounts.
    const QString open_to_others = data_folder::open_to_others_warning(
        data_folder::path(),
        connection.embedded() && connection.sqlite_file != QLatin1String(":memory:") ? connection.sqlite_file : QString());
    if (!open_to_others.isEmpty())
        qCWarning(lc_app).noquote() << open_to_others;

    SystemClock clock;
    MessageBoxPrompter prompter;
    if (!cp949::available())
        prompter.error(nullptr, QStringLiteral("이 시스템에는 CP949 문자 변환이 없습니다. 한글 설정과 통신이 깨질 수 있습니다."));
    // The password file readable by every account of the PC.
    const QString exposed = ConnectionSettings::exposed_password_warning(options.connection_path);
    if (!exposed.isEmpty()) {
        qCWarning(lc_app).noquote() << exposed;
        // With --quit the exposed password is only logged, and no dialog is shown.
        if (!options.quit)
            prompter.error(nullptr, exposed);
    }
    if ((options.create_schema || options.demo_data) && !prepare_database(options, connection, clock))
        return 1;
    if (options.quit)
        return 0;

    // The outage journal in the data folder is this program's alone.
    InstanceLock instance(data_folder::path());
    // The splash is closed first, and the refusal goes to stderr as well as to a dialog.
    if (!instance.acquire()) {
        splash.reset();
        fprintf(stderr, "%s\n", qPrintable(instance.refusal()));
        prompter.error(nullptr, instance.refusal());
        return 1;
    }

    // The day's backup at its first start, on a thread of its own (a large
    // file takes seconds), and again when the program closes.
    std::unique_ptr<DailyBackup> daily;
    std::unique_ptr<QThread> morning_backup;
    QString morning_failure;
    // The daily backup runs only for an embedded database backed by a real file and a connection
    // that was not refused.
    if (connection.embedded() && connection.refusal.isEmpty() && connection.sqlite_file != QLatin1String(":memory:")) {
        // A folder setting refused is said as a failed backup is.
        daily = std::make_unique<DailyBackup>(connection.sqlite_file,
                                              backup::folder_setting(options.settings_path, connection.sqlite_file));
        daily->say = [&prompter](const QString &text) { prompter.error(nullptr, text); };
        const QDate today = clock.today();
        if (daily->due(today)) {
            // The thread captures daily and morning_failure by reference. Both outlive it, because
            // the thread is waited for after exec returns. The finished handler has &app as its
            // context, so the report runs in the GUI thread.
            morning_backup.reset(QThread::create([&daily, &morning_failure, today] { morning_failure = daily->run(today); }));
            QObject::connect(morning_backup.get(), &QThread::finished, &app, [&daily, &morning_failure] {
                daily->report(morning_failure);
            });
            morning_backup->start();
        }
    }

    AppContext ctx;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    auto console = std::make_unique<TF_MAIN>(ctx);
    console->add_standing_notice(open_to_others);
    auto dbm = std::make_unique<TF_DBMDL>(options.settings_path, connection);
    ctx.dbm = dbm.get();
    LookupState lookup;
    ctx.lookup = &lookup;
    auto list = std::make_unique<TF_LIST>(ctx);
    ctx.list = list.get();
    const PrintSettings printing = PrintSettings::load(options.settings_path);
    ReportOutput reports(printing.pdf_folder);
    ctx.reports = &reports;
    // Printed ticket copies are made readable by the group or by the owner alone, depending on the
    // print setting.
    auto qr_songjang = std::make_unique<TF_QR_SONGJANG>(
        *dbm, prompter, clock, reports, printing.ticket_copy_folder,
        printing.ticket_copies_group ? safe_output::Readers::Group : safe_output::Readers::Owner);
    ctx.qr_songjang = qr_songjang.get();
    auto handprint = std::make_unique<TF_HANDPRINT>(ctx);
    ctx.handprint = handprint.get();

    // The splash closes before the settings notice, so the notice appears on its own.
    splash.reset();
    if (!dbm->settings_notice.isEmpty())
        prompter.information(nullptr, dbm->settings_notice);

    // When VELDARO_TIMING is set, the time from start to the console's first ready signal is
    // printed to stderr.
    const bool timing = qEnvironmentVariableIsSet("VELDARO_TIMING");
    QObject::connect(console.get(), &TF_MAIN::ready, [&] {
        if (timing)
            fprintf(stderr, "first working screen after %lld ms\n",
                    static_cast<long long>(since_start.elapsed()));
    });
    if (!options.screenshots.isEmpty()) {
        // A window of an office PC's size, whatever the screen.
        auto *tour = new ScreenshotTour(*console, options.screenshots);
        QObject::connect(console.get(), &TF_MAIN::ready, tour, &ScreenshotTour::console_ready);
        // A fixed 1280×800 window makes every screenshot the same size on any screen.
        console->resize(1280, 800);
        console->show();
    } else {
        // Full screen also where no window manager maximises.
        console->setGeometry(console->screen()->availableGeometry());
        console->showMaximized();
    }
    const int rc = app.exec();
    qCInfo(lc_app) << "closing";
    // The morning backup must finish before the closing backup runs, so the two never work on the
    // file at once. The closing backup runs in this thread and reports its result.
    if (morning_backup)
        morning_backup->wait();
    if (daily)
        daily->report(daily->run(clock.today()));
    // Locals are destroyed in reverse order of declaration, which would remove handprint,
    // qr_songjang, reports, list, lookup and dbm before the console. Resetting the console here
    // destroys it while those objects still exist.
    console.reset();
    return rc;
}
