// erpdb: creates, queries, checks, runs the jobs of and sets the clock of the
// embedded ERP database, or of the ERP database on a PostgreSQL server.

#include "health/VerificacaoConfiguracao.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/JobQueue.h"
#include "platform/erpdb/PlantData.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/pgdb/PgPlantData.h"
#include "platform/pgdb/PgSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdio>

namespace {

// The help text. It goes to stdout with exit 0 for --help or -h, and to stderr with exit 2 for any
// malformed or unknown command line.
const char* const kUsage =
    "Usage:\n"
    "  erpdb init FILE [--demo]\n"
    "      Creates the ERP database (every schema and the stored-code tables) in\n"
    "      FILE; --demo fills realistic demo data. Refuses a file that exists,\n"
    "      unless it is empty. The role password of KAVRO_USER is taken\n"
    "      from the environment variable ERPDB_ROLE_PASSWORD, or is random when it\n"
    "      is unset; only its SHA-256 is stored.\n"
    "  erpdb generate FILE\n"
    "      Creates FILE as init --demo does and grows it to the size of a large\n"
    "      plant, for measuring: 204 companies, 1,000,000 products, 100,000\n"
    "      employees, 5,000 movement types, 2,000 layouts and 504 workstations\n"
    "      with 3 scales each.\n"
    "  erpdb query FILE SQL [:name=value ...]\n"
    "      Runs one Oracle statement or anonymous block. A value that reads as a\n"
    "      number is bound as a number, any other as text, an empty one as null.\n"
    "      :name:text=value, :name:number=value, :name:integer=value and\n"
    "      :name:date=dd/mm/yyyy hh:mm:ss bind as that type, an empty value as\n"
    "      its null.\n"
    "      Rows are printed tab-separated under a header line; dates as\n"
    "      dd/mm/yyyy hh:mm:ss; tabs, line breaks and backslashes inside values as\n"
    "      \\t, \\n, \\r and \\\\.\n"
    "  erpdb clock FILE DAYS\n"
    "      Moves the server clock (SYSDATE) by DAYS days, fractions and negative\n"
    "      values allowed; 0 puts it back on the local clock.\n"
    "  erpdb jobs FILE\n"
    "      Runs every job of DBA_JOBS that is due and not broken, each in a\n"
    "      transaction of its own, and prints what it ran; exits with 1 when a\n"
    "      job failed. Meant to be run every minute by the plant's scheduler.\n"
    "  erpdb check FILE\n"
    "      Runs SQLite's integrity and foreign-key checks on the database and\n"
    "      looks for every table of its schemas; prints \"ok\" or each fault and\n"
    "      then exits with 1.\n"
    "  erpdb health FILE [COMPANY]\n"
    "      Checks the production configuration of one company, or of every\n"
    "      company: movement types and layouts, workstation devices, the\n"
    "      blocking job and the lists of users. Prints one line per finding\n"
    "      (company, where to fix it, what is wrong; tab-separated) and exits\n"
    "      with 1, or prints \"ok\" and exits with 0; exits with 2 on an error.\n"
    "  erpdb --help\n"
    "\n"
    "FILE may also be the URL of a database on a PostgreSQL server,\n"
    "postgresql://user@host:port/database (or ...?host=/socket/folder); its password\n"
    "comes from PGPASSWORD or ~/.pgpass, never from the URL. On a server, init\n"
    "creates the schema in an empty database (made by a superuser: it creates the\n"
    "role KAVRO_USER), jobs runs the due jobs through the schema's job runner, and\n"
    "check looks for the extensions, functions and schemas the module needs, and\n"
    "generate grows the demo to plant size on the server itself.\n";

// A failure that ends the program with one line on stderr.
struct Failure {
    QString message;
};

// Writes the text as raw UTF-8 bytes with no newline added, so every caller puts its own line
// breaks into the text.
void out(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
}

// Turns any message into exactly one line: each run of CR/LF becomes a single space, then the ends
// are trimmed. For example, "bad\r\nvalue\n" prints "erpdb: bad value". It always returns 1 so
// callers can return it as the exit code; health ignores it and returns 2.
int fail(const QString& message)
{
    QString line = message;
    line.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    std::fprintf(stderr, "erpdb: %s\n", line.trimmed().toUtf8().constData());
    return 1;
}

// Exit code 2 keeps usage errors apart from 1, which means a command failed or found something.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// The native connection of an existing database, a file (never created
// here) or a server's.
class OpenDatabase {
public:
    // m_server is declared before m_handle, so it is already set when the handle initializer reads
    // it to pick the backend. If opening throws, the constructor does not complete and the
    // destructor never runs on a half-built object.
    explicit OpenDatabase(const QString& name)
        : m_server(db::DatabaseName::isServerUrl(name)),
          m_handle(m_server ? pgdb::PgConnection::openNative(name)
                            : erpdb::ErpConnection::openNative(name))
    {
    }
    // Closes through the same backend that opened the handle, chosen again by m_server.
    ~OpenDatabase()
    {
        if (m_server)
            pgdb::PgConnection::closeNative(m_handle);
        else
            erpdb::ErpConnection::closeNative(m_handle);
    }
    // Copying is disabled because each copy's destructor would close the same native handle.
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

    db::NativeHandle handle() const { return m_handle; }
    bool server() const { return m_server; }
    // The data layer's driver for the handle.
    QString driver() const
    {
        // Registers the matching driver as a side effect before returning its name. Callers
        // therefore call driver() while building the db::Connection that uses the name, as query
        // and health do.
        if (m_server) {
            pgdb::PgConnection::registerDriver();
            return QStringLiteral("PGDB");
        }
        erpdb::ErpConnection::registerDriver();
        return QStringLiteral("ERPDB");
    }

private:
    bool m_server = false;
    db::NativeHandle m_handle = nullptr;
};

// A command the server database does not offer in this build.
int initServer(const QString& url, bool demo)
{
    // Refuses a server database that already holds the schema before anything is touched. Only
    // then are the connection's dialect functions dropped and the schema created, with the role
    // password taken from ERPDB_ROLE_PASSWORD.
    OpenDatabase database(url);
    // On a server the native handle is a libpq PGconn, which PgSchema takes directly.
    auto* conn = static_cast<PGconn*>(database.handle());
    if (pgdb::PgSchema::exists(conn))
        throw Failure{QStringLiteral("%1 already holds an ERP database; nothing was changed")
                          .arg(db::DatabaseName::shown(url))};
    // The schema brings its own clock and session functions in place of the
    // stand-ins a connection installs on a database that has none.
    pgdb::PgConnection::removeDialectFunctions(database.handle());
    // With demo set, the demo data is filled in the same call.
    pgdb::PgSchema::initialize(conn, qgetenv("ERPDB_ROLE_PASSWORD"), demo);
    out(QStringLiteral("ERP database created in %1%2\n")
            .arg(db::DatabaseName::shown(url),
                 demo ? QStringLiteral(" with demo data") : QString()));
    return 0;
}

// For a file, an existing non-empty file is always refused. The message tells a readable ERP
// database apart from anything else. An existing empty file is reused. If schema creation throws,
// the files made by this run are removed, a reused empty file is cut back to zero bytes, and the
// error goes on to main.
int init(const QString& file, bool demo)
{
    if (db::DatabaseName::isServerUrl(file))
        return initServer(file, demo);
    const QFileInfo info(file);
    if (info.exists() && info.size() > 0) {
        try {
            // Opened only to choose between the two messages; it is closed again when the try
            // block ends.
            OpenDatabase existing(file);
        } catch (const db::DbError&) {
            throw Failure{QStringLiteral("%1 exists and holds no ERP database this program "
                                         "reads; nothing was changed")
                              .arg(file)};
        }
        throw Failure{
            QStringLiteral("%1 already holds an ERP database; nothing was changed").arg(file)};
    }
    // Taken before createNative, so the cleanup below knows whether the main file was there before
    // this run.
    const bool existed = info.exists();
    db::NativeHandle handle = erpdb::ErpConnection::createNative(file);
    try {
        erpdb::ErpSchema::initialize(handle, qgetenv("ERPDB_ROLE_PASSWORD"), demo);
    } catch (...) {
        erpdb::ErpConnection::closeNative(handle);
        // A file this run created is not left behind half made.
        for (const QString& part : erpdb::ErpSchema::files(file)) {
            if (part != file || !existed)
                QFile::remove(part);
        }
        if (existed)
            QFile(file).resize(0);
        // Rethrows the original exception, so main prints its own message.
        throw;
    }
    erpdb::ErpConnection::closeNative(handle);
    out(QStringLiteral("ERP database created in %1%2\n")
            .arg(file, demo ? QStringLiteral(" with demo data") : QString()));
    return 0;
}

int generate(const QString& file)
{
    // init returns 0 or throws, so the plant-size fill below only runs on a database this call has
    // just created with demo data.
    init(file, true);
    OpenDatabase database(file);
    // The same native handle is grown by PgPlantData on a server and by PlantData for a file.
    if (database.server())
        pgdb::PgPlantData::fill(database.handle());
    else
        erpdb::PlantData::fill(database.handle());
    out(QStringLiteral("grown to plant size\n"));
    return 0;
}

QString firstKeyword(const QString& sql)
{
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/|--[^\n]*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString text = sql;
    text.remove(comments);
    static const QRegularExpression word(QStringLiteral(R"(^\s*\(*\s*([A-Za-z]+))"));
    const QRegularExpressionMatch m = word.match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// A number as the embedded database keeps it: whole below 2^53, else float.
void bindNumber(db::Param& param, double number)
{
    // Example: 42.0 binds as the integer 42, while 2.5 or 1e16 bind as a float.
    if (std::floor(number) == number && std::fabs(number) < 9.0e15)
        param.setInteger(qint64(number));
    else
        param.setFloat(number);
}

// Parses :name, an optional :type, then =value. The value is everything after that '=', so it may
// itself contain '=' or line breaks, and the name may not.
void bind(db::Query& query, const QString& argument)
{
    static const QRegularExpression form(QStringLiteral(R"(^:(\w+)(?::(\w+))?=(.*)$)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(argument);
    if (!m.hasMatch())
        throw Failure{QStringLiteral("bad parameter '%1': expected :name=value").arg(argument)};
    // The type is compared lower-cased, so :n:NUMBER=1 and :n:number=1 are the same.
    const QString type = m.captured(2).toLower();
    const QString value = m.captured(3);
    db::Param& param = query.paramByName(m.captured(1));
    bool isNumber = false;
    // Parsed once with the C locale, so '.' is the only decimal separator, and from the trimmed
    // value, so " 7 " reads as 7. Each branch below decides whether this result is used.
    const double number = QLocale::c().toDouble(value.trimmed(), &isNumber);
    // An untyped empty value binds null text. A finite number goes through bindNumber. Anything
    // else binds as the original untrimmed text, so " 7x" keeps its leading space.
    if (type.isEmpty()) {
        if (value.isEmpty())
            param.setText(QString());
        else if (isNumber && std::isfinite(number))
            bindNumber(param, number);
        else
            param.setText(value);
    } else if (type == QLatin1String("text")) {
        param.setText(value);
    } else if (type == QLatin1String("number") || type == QLatin1String("integer")) {
        // integer demands a whole value: :n:integer=3.0 binds 3, while :n:integer=2.5 fails. An
        // empty value binds a typed null instead of failing.
        const bool whole = type == QLatin1String("integer");
        if (value.isEmpty())
            param.setValue(QVariant(), whole ? db::FieldType::Integer : db::FieldType::Float);
        else if (!isNumber || !std::isfinite(number) || (whole && std::floor(number) != number))
            throw Failure{QStringLiteral("bad parameter '%1': not a%2 number")
                              .arg(argument, whole ? QStringLiteral(" whole") : QString())};
        else if (whole)
            param.setInteger(qint64(number));
        else
            param.setFloat(number);
    } else if (type == QLatin1String("date")) {
        // The date is parsed before the empty test, but an empty value still binds a DateTime null
        // rather than being rejected as an invalid date.
        const QDateTime date =
            QDateTime::fromString(value.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (value.isEmpty())
            param.setValue(QVariant(), db::FieldType::DateTime);
        else if (date.isValid())
            param.setDateTime(date);
        else
            throw Failure{
                QStringLiteral("bad parameter '%1': not a date dd/mm/yyyy hh:mm:ss").arg(argument)};
    } else {
        throw Failure{
            QStringLiteral("bad parameter '%1': the type is text, number, integer or date")
                .arg(argument)};
    }
}

// Dates print in the same dd/MM/yyyy hh:mm:ss form the date parameters accept. Backslashes are
// escaped first, so a literal backslash followed by t prints as \\t and stays distinct from a real
// tab, which prints as \t.
QString cellText(const QVariant& value)
{
    QString text = value.typeId() == QMetaType::QDateTime
                       ? value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                       : db::variantToText(value);
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

// Opens the database and attaches its handle under the alias Data_Base. It then binds every
// argument and either executes the statement or opens it and prints the rows. Only a first keyword
// of SELECT or WITH prints rows; anything else, anonymous blocks included, runs with no output and
// exit 0.
int query(const QString& file, const QString& sql, const QStringList& binds)
{
    OpenDatabase database(file);
    db::Connection connection(QStringLiteral("Data_Base"), database.driver());
    // The Connection borrows the native handle rather than opening its own. OpenDatabase still
    // owns the handle and closes it, which is why both paths detach first.
    connection.attach(database.handle());

    db::Query statement;
    statement.setDatabaseName(connection.alias());
    statement.setSql(sql);
    for (const QString& argument : binds)
        bind(statement, argument);

    const QString keyword = firstKeyword(sql);
    if (keyword != QLatin1String("SELECT") && keyword != QLatin1String("WITH")) {
        statement.execSql();
        connection.detach();
        return 0;
    }
    // The header line is printed even when the result has no rows.
    statement.open();
    QStringList header;
    for (int i = 0; i < statement.fieldCount(); ++i)
        header << statement.field(i)->name();
    out(header.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    for (statement.first(); !statement.eof(); statement.next()) {
        QStringList cells;
        for (int i = 0; i < statement.fieldCount(); ++i)
            cells << cellText(statement.field(i)->value());
        out(cells.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
    statement.close();
    connection.detach();
    return 0;
}

// Accepts a comma as decimal separator: "1,5" moves the clock by 1.5 days and "-0,25" moves it
// back six hours. Text that is not a finite number is refused before the database is opened.
int clock(const QString& file, const QString& daysText)
{
    bool ok = false;
    QString normalized = daysText.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    const double days = QLocale::c().toDouble(normalized, &ok);
    if (!ok || !std::isfinite(days))
        throw Failure{QStringLiteral("bad number of days '%1'").arg(daysText)};

    OpenDatabase database(file);
    if (database.server())
        pgdb::PgConnection::setClockOffset(database.handle(), days);
    else
        erpdb::ErpConnection::setClockOffset(database.handle(), days);
    // Printed with up to 15 significant digits, so an input of 1.5 prints "moved by 1.5 day(s)".
    out(days == 0.0 ? QStringLiteral("Server clock follows the local clock\n")
                    : QStringLiteral("Server clock moved by %1 day(s)\n")
                          .arg(QString::number(days, 'g', 15)));
    return 0;
}

// Job dates come as a day count; db::fromDayCount turns one into a date-time in the report format.
QString dateText(double dayCount)
{
    return db::fromDayCount(dayCount).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Refuses a server database that has no schema. Otherwise the backend runs the due jobs itself and
// returns a ready-made report, setting failed when a job failed. An empty report means nothing was
// due.
int jobsOnServer(const QString& url)
{
    OpenDatabase database(url);
    if (!pgdb::PgSchema::exists(static_cast<PGconn*>(database.handle())))
        throw Failure{QStringLiteral("%1 holds no ERP database (erpdb init creates one); nothing "
                                     "was changed")
                          .arg(db::DatabaseName::shown(url))};
    bool failed = false;
    const QString report = pgdb::PgConnection::runDueJobs(database.handle(), failed);
    out(report.isEmpty() ? QStringLiteral("No job due\n") : report);
    return failed ? 1 : 0;
}

// For a file, JobQueue::runDue returns one Run per job it ran. Each run gets one line: ran and
// removed, ran with its next date, or failed with its count of failures in a row and whether it is
// now broken. The exit is 1 if any run failed, even when others succeeded.
int jobs(const QString& file)
{
    if (db::DatabaseName::isServerUrl(file))
        return jobsOnServer(file);
    OpenDatabase database(file);
    const QList<erpdb::JobQueue::Run> runs = erpdb::JobQueue::runDue(database.handle());
    if (runs.isEmpty())
        out(QStringLiteral("No job due\n"));
    bool failed = false;
    for (const erpdb::JobQueue::Run& run : runs) {
        QString error = run.error;
        // The error text is flattened so each job stays on a single report line.
        error.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
        if (run.succeeded && run.removed)
            out(QStringLiteral("Job %1 ran; no next run, removed\n").arg(run.job));
        else if (run.succeeded)
            out(QStringLiteral("Job %1 ran; next run %2\n")
                    .arg(run.job)
                    .arg(dateText(run.nextDate)));
        else
            out(QStringLiteral("Job %1 failed (%2 in a row%3): %4\n")
                    .arg(run.job)
                    .arg(run.failures)
                    .arg(run.broken ? QStringLiteral(", now broken") : QString(), error));
        failed = failed || !run.succeeded;
    }
    return failed ? 1 : 0;
}

// A server reports what is missing, and a file reports the results of ErpSchema::check. An empty
// list prints ok with exit 0; otherwise each problem gets its own line and the exit is 1.
int check(const QString& file)
{
    OpenDatabase database(file);
    const QStringList problems = database.server() ? pgdb::PgConnection::missing(database.handle())
                                                   : erpdb::ErpSchema::check(database.handle());
    if (problems.isEmpty()) {
        out(QStringLiteral("ok\n"));
        return 0;
    }
    for (const QString& problem : problems)
        out(problem + QLatin1Char('\n'));
    return 1;
}

// Errors exit with 2 here: 1 means the check found something.
int health(const QString& file, const QStringList& rest)
{
    // 0 means every company. A given code must parse as a whole number above zero, so "0", "-3" or
    // "abc" exits with 2.
    qint64 empresa = 0;
    if (!rest.isEmpty()) {
        bool ok = false;
        empresa = rest.first().trimmed().toLongLong(&ok);
        if (!ok || empresa <= 0) {
            fail(QStringLiteral("bad company '%1': expected a company code").arg(rest.first()));
            return 2;
        }
    }
    QList<Achado> achados;
    // Errors are caught here rather than in main, so they exit with 2 and are not confused with
    // the 1 that means findings.
    try {
        OpenDatabase database(file);
        db::Connection connection(QStringLiteral("Data_Base"), database.driver());
        connection.attach(database.handle());
        const VerificacaoConfiguracao verificacao(connection.alias());
        achados = empresa != 0 ? verificacao.verifica(empresa) : verificacao.verificaTodas();
        connection.detach();
    } catch (const db::DbError& error) {
        fail(error.message());
        return 2;
    } catch (const std::exception& error) {
        fail(QString::fromLocal8Bit(error.what()));
        return 2;
    }
    if (achados.isEmpty()) {
        out(QStringLiteral("ok\n"));
        return 0;
    }
    // Each finding prints three tab-separated fields: the company code, or "-" when the finding
    // has no company; the place from onde(); and the text.
    for (const Achado& achado : achados)
        out(QStringLiteral("%1\t%2\t%3\n")
                .arg(achado.empresa != 0 ? QString::number(achado.empresa) : QStringLiteral("-"),
                     achado.onde(), achado.texto));
    return 1;
}

// Dispatches on the first argument, which must be the command name. Each command checks its exact
// argument count, and a wrong count or an unknown command prints usage and exits 2.
int run(const QStringList& args)
{
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out(QString::fromLatin1(kUsage));
        return 0;
    }
    if (command == QLatin1String("init")) {
        // init takes FILE alone or FILE --demo; any other third argument is a usage error.
        const bool demo = args.size() == 3 && args.at(2) == QLatin1String("--demo");
        if (args.size() != 2 && !demo)
            return usage();
        return init(args.at(1), demo);
    }
    if (command == QLatin1String("generate")) {
        if (args.size() != 2)
            return usage();
        return generate(args.at(1));
    }
    if (command == QLatin1String("query")) {
        if (args.size() < 3)
            return usage();
        // Every argument after the SQL is a parameter binding.
        return query(args.at(1), args.at(2), args.mid(3));
    }
    if (command == QLatin1String("clock")) {
        if (args.size() != 3)
            return usage();
        return clock(args.at(1), args.at(2));
    }
    if (command == QLatin1String("jobs")) {
        if (args.size() != 2)
            return usage();
        return jobs(args.at(1));
    }
    if (command == QLatin1String("health")) {
        if (args.size() != 2 && args.size() != 3)
            return usage();
        return health(args.at(1), args.mid(2));
    }
    if (command == QLatin1String("check")) {
        if (args.size() != 2)
            return usage();
        return check(args.at(1));
    }
    return usage();
}

} // namespace

// The program name is dropped before dispatch. Failure, DbError and any other std::exception each
// become one stderr line and exit 1. Usage errors and health return their own codes through run.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const Failure& failure) {
        return fail(failure.message);
    } catch (const db::DbError& error) {
        return fail(error.message());
    } catch (const std::exception& error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
}
