#include "HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const char* const help = R"(Usage: erp-host [options]

Stands in for the ERP host: opens the ERP database, leaves the connection
parameters in the session table, loads the production-parameters module
(../lib/libParametroPCP.so beside this program) and calls DBSync,
Ex_F_ParametroPCP and LibExit.

Options:
  --db FILE          ERP database file (default: demo/erp-demo.db in the
                     current folder, created with demo data when missing)
  --language N       language of the session: 1 Portuguese, 2 Spanish,
                     3 English (default 1)
  --company N        company of the session (default 1)
  --user LOGIN       login whose permission flags the session takes
                     (default KAVRO)
  --non-modal        open the parameter list without waiting for it
  --screenshot FILE  write a PNG of the module's window on top once it is
                     shown (the list, or the clock warning), then close it
  --verbose          print what the module's windows show
  --help             show this text

Settings of the module's own connection, used only without a host handle,
come from the environment (PCP_DB_FILE, PCP_DB_USER, PCP_DB_PASSWORD,
PCP_ROLE_PASSWORD) or from the INI file named by PCP_SETTINGS.
)";

} // namespace

QString HostOptions::helpText()
{
    return QString::fromUtf8(help);
}

bool HostOptions::parse(const QCoreApplication& app, QString& error)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption dbOption(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QString(),
                                            QStringLiteral("N"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QString(),
                                           QStringLiteral("N"));
    const QCommandLineOption userOption(QStringLiteral("user"), QString(), QStringLiteral("LOGIN"));
    const QCommandLineOption nonModalOption(QStringLiteral("non-modal"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"), QString(),
                                              QStringLiteral("FILE"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"));
    parser.addOptions({helpOption, dbOption, languageOption, companyOption, userOption,
                       nonModalOption, screenshotOption, verboseOption});
    if (!parser.parse(app.arguments())) {
        error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }
    helpRequested = parser.isSet(helpOption);
    if (parser.isSet(dbOption)) {
        defaultDatabase = false;
        database = parser.value(dbOption);
    } else {
        database = QStringLiteral("demo/erp-demo.db");
    }
    if (parser.isSet(languageOption)) {
        bool ok = false;
        language = parser.value(languageOption).toInt(&ok);
        if (!ok || language < 1 || language > 3) {
            error = QStringLiteral("--language must be 1, 2 or 3");
            return false;
        }
    }
    if (parser.isSet(companyOption)) {
        bool ok = false;
        company = parser.value(companyOption).toDouble(&ok);
        if (!ok || company <= 0) {
            error = QStringLiteral("--company must be a positive company code");
            return false;
        }
    }
    if (parser.isSet(userOption))
        user = parser.value(userOption);
    modal = !parser.isSet(nonModalOption);
    verbose = parser.isSet(verboseOption);
    screenshot = parser.value(screenshotOption);
    return true;
}
