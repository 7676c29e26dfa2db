/*
 * Reads erp-host's command line into `HostOptions`. `declareOptions` is the single list of known
 * options, shared by two parsers. `asksForHelp` checks for --help without validating anything, so
 * the help can be shown without an application object. `parse` fills and checks each field and
 * returns the first problem as a message. Fields whose option is absent keep their defaults,
 * except `database`, which falls back to the demo file path, and the flags and `screenshot`, which
 * are always overwritten.
 */
#include "HostOptions.h"

#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"

#include <QCommandLineParser>

namespace {

// Printed as-is by `helpText`; its option list must be kept in step with `declareOptions`.
const char* const help = R"(Usage: erp-host [options]

Stands in for the ERP host: opens the ERP database, leaves the connection
parameters in the session table, loads the production-parameters module
(../lib/libParametroPCP.so beside this program) and calls DBSync,
Ex_F_ParametroPCP and LibExit.

Options:
  --db FILE|URL      ERP database file (default: demo/erp-demo.db in the
                     current folder, created with demo data when missing),
                     or the URL of one on a PostgreSQL server,
                     postgresql://user@host:port/database; its password comes
                     from PGPASSWORD or ~/.pgpass, never from the URL
  --language N       language of the session: 1 Portuguese, 2 Spanish,
                     3 English (default 1)
  --company N        company of the session (default 1)
  --user LOGIN       login whose permission flags the session takes
                     (default KAVRO)
  --non-modal        open the parameter list without waiting for it
  --screenshot FILE  write a PNG of the module's window on top once it is
                     shown (the list, or the clock warning), then close it
  --verbose          print what the module's window on top shows once it is
                     shown, then close it (as --screenshot does)
  --timing           print the milliseconds from the library's load to the
                     module's window on top shown, then close it
  --help             show this text (needs no display)

Settings of the module's own connection, used only without a host handle,
come from the environment (PCP_DB_FILE, PCP_DB_USER, PCP_DB_PASSWORD,
PCP_ROLE_PASSWORD) or from the INI file named by PCP_SETTINGS.
)";

// The options erp-host knows; values are read by name.
void declareOptions(QCommandLineParser& parser)
{
    // A single-dash word such as -db is read as --db.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
        QCommandLineOption(QStringLiteral("db"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("language"), QString(), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("company"), QString(), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("user"), QString(), QStringLiteral("LOGIN")),
        QCommandLineOption(QStringLiteral("non-modal")),
        QCommandLineOption(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("verbose")),
        QCommandLineOption(QStringLiteral("timing")),
    });
}

} // namespace

QString HostOptions::helpText()
{
    return QString::fromUtf8(help);
}

bool HostOptions::asksForHelp(const QStringList& arguments)
{
    QCommandLineParser parser;
    declareOptions(parser);
    // The window system's own options are unknown here; they do not hide --help.
    parser.parse(arguments);
    return parser.isSet(QStringLiteral("help"));
}

bool HostOptions::parse(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    declareOptions(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Only options are accepted: any bare word is an error, and the first one is named in the
    // message.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }
    // An explicit --db turns off `defaultDatabase`, so `ErpHost::openDatabase` will not create it.
    // A URL that carries a password is refused with the DbError's message.
    if (parser.isSet(QStringLiteral("db"))) {
        defaultDatabase = false;
        database = parser.value(QStringLiteral("db"));
        try {
            db::DatabaseName::refusePassword(database);
        } catch (const db::DbError& refused) {
            error = refused.message();
            return false;
        }
    } else {
        // The default is relative, so it resolves against the current folder.
        database = QStringLiteral("demo/erp-demo.db");
    }
    if (parser.isSet(QStringLiteral("language"))) {
        bool ok = false;
        // Non-numeric text fails `toInt`, and values such as 0 or 4 fail the range check; both
        // give the same message.
        language = parser.value(QStringLiteral("language")).toInt(&ok);
        if (!ok || language < 1 || language > 3) {
            error = QStringLiteral("--language must be 1, 2 or 3");
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("company"))) {
        bool ok = false;
        // Parsed as a double, so "2.5" passes while "0", "-3" or "abc" are refused.
        company = parser.value(QStringLiteral("company")).toDouble(&ok);
        if (!ok || company <= 0) {
            error = QStringLiteral("--company must be a positive company code");
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("user")))
        user = parser.value(QStringLiteral("user"));
    modal = !parser.isSet(QStringLiteral("non-modal"));
    verbose = parser.isSet(QStringLiteral("verbose"));
    timing = parser.isSet(QStringLiteral("timing"));
    // Empty when --screenshot is absent, which `WindowCapture` reads as no file to write.
    screenshot = parser.value(QStringLiteral("screenshot"));
    return true;
}
