/*
 * Sets up the module's single database connection, its session language and the optional toolkit
 * translation, and lets a host hand over its own open connection. The constructor loads the
 * settings, builds the connection with default parameters and an after-connect hook, then tries to
 * load the translation file. Handover attaches to the host handle just long enough to read and
 * delete the parameters the host left in a session table. It then reattaches with those parameters
 * and sets the language they name. Database1AfterConnect enables the role, sets the session
 * formatting and selects the company on the connection that just connected.
 */
#include "TDataModule_Library.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/SessionLanguage.h"
#include "platform/ui/ToolkitLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Defined here and null until something assigns it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The alias that the connection and the temporary queries use to reach the shared connection.
constexpr QLatin1StringView alias("Data_Base");
constexpr QLatin1StringView translationFile("traducaodevexpress.ini");
constexpr QLatin1StringView bdeMarker("*BDE*");

// The password goes into the statement text (SET ROLE cannot take a bound
// value), so only a plain word of letters and digits is accepted.
bool isPlainPassword(const QString& password)
{
    // Only ASCII letters and digits, at least one of them; an empty password also fails, so SET
    // ROLE never runs with an empty or quoted value.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    return plain.match(password).hasMatch();
}

} // namespace

// m_settings is loaded in the initializer list because the body reads it to choose the driver name
// and build the parameters. A server URL selects one driver name; anything else, an empty name
// included, selects the other.
TDataModule_Library::TDataModule_Library(QObject* owner, const QString& translationFolder)
    : QObject(owner), m_settings(ConnectionSettings::load())
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new ui::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    // The settings name a file of the embedded database or a server's URL;
    // a host's handle is of the same kind.
    Database1 = new db::Connection(QString(alias),
                                   db::DatabaseName::isServerUrl(m_settings.serverName)
                                       ? QStringLiteral("PGDB")
                                       : QStringLiteral("ERPDB"),
                                   this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(defaultParams(m_settings));
    // Registered before any connect can happen, so the first connection already runs the role and
    // company setup.
    Database1->setAfterConnect([this](db::Connection& c) { Database1AfterConnect(c); });
    // Portuguese until the host's session says otherwise.
    ui::SessionLanguage::set(ui::SessionLanguage::Portuguese);
    // The localizer starts empty and inactive; DataModuleCreate activates it only when the file
    // loads.
    cxLocalizer = std::make_unique<ui::ToolkitLocalizer>();
    Main_StyleRepository_Default =
        std::make_unique<ui::GridStyleSheet>(QStringLiteral("Windows Standard"));
    // Runs last, once the localizer exists.
    DataModuleCreate(translationFolder);
}

TDataModule_Library::~TDataModule_Library()
{
    // Forgets an adopted handle; the host's connection stays open.
    Database1->close();
}

// SERVER NAME, USER NAME and PASSWORD come from the settings and the rest is fixed. DEFAULT
// COMPANY=1 is what Database1AfterConnect later reads to select the company.
QStringList TDataModule_Library::defaultParams(const ConnectionSettings& settings)
{
    return {
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

// A missing or unreadable file leaves the localizer inactive, so the toolkit keeps its built-in
// texts. When the file loads, the second language it lists (index 1) is selected. A file listing
// fewer than two leaves none selected, and text() then falls back to the built-in texts.
void TDataModule_Library::DataModuleCreate(const QString& translationFolder)
{
    const QString folder =
        translationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : translationFolder;
    const QString path = QDir(folder).filePath(QString(translationFile));
    if (!QFileInfo::exists(path) || !cxLocalizer->loadFromFile(path))
        return;
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

int TDataModule_Library::language() const
{
    return siLangDispatcher_Main->language();
}

void TDataModule_Library::Handover(db::NativeHandle hostHandle)
{
    // Closed first, so a connection opened from the settings is dropped before the host handle is
    // attached.
    Database1->close();
    Database1->attach(hostHandle);

    // This first attach uses the current parameters only to read the session table.
    const QString parameterText = collectSessionParameters();

    // The parameters are replaced while detached, then the same handle is attached again with
    // them.
    Database1->detach();
    // Any line ending is accepted. The empty piece after the final CRLF from
    // collectSessionParameters is dropped, so no empty parameter is set; with no rows at all the
    // list ends up empty.
    QStringList lines = parameterText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Database1->setParams(lines);
    Database1->attach(hostHandle);

    bool ok = false;
    // A missing or non-numeric LANGUAGE parameter falls back to 1, Portuguese; any other number is
    // passed on as it is.
    const int language = Database1->param(QStringLiteral("LANGUAGE")).toInt(&ok);
    siLangDispatcher_Main->setLanguage(ok ? language : 1);
    // The controls' own texts and, on a machine without a regional format,
    // the number format follow the session.
    ui::SessionLanguage::set(siLangDispatcher_Main->language());
}

// Reads every session row whose name matches the marker pattern, in n_value order, and builds
// NAME=C_VALUE lines ending in CRLF with the marker removed from the name. Example: a row
// *BDE*LANGUAGE with value 3 gives LANGUAGE=3.
QString TDataModule_Library::collectSessionParameters()
{
    QString text;
    db::TempQuery query{QString(alias)};
    query->setSql(QStringLiteral(
        "select * from kavro.kavro_session where name like '*BDE*%' order by n_value"));
    query->open();
    for (query->first(); !query->eof(); query->next()) {
        QString name = query->fieldByName(QStringLiteral("NAME"))->asString();
        name.remove(bdeMarker, Qt::CaseSensitive);
        const QString value = query->fieldByName(QStringLiteral("C_VALUE"))->asString();
        text += name + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    query->close();
    // Those rows are deleted after reading, so a later handover finds none and sets an empty
    // parameter list.
    query->setSql(QStringLiteral("delete kavro.kavro_session where name like '*BDE*%'"));
    query->execSql();
    return text;
}

// Throws before running any statement when the role password is not a plain word.
void TDataModule_Library::Database1AfterConnect(db::Connection& connection)
{
    db::TempQuery statement(connection.alias());
    const QString& password = m_settings.rolePassword;
    if (!isPlainPassword(password))
        throw db::DbError::invalidRolePassword(QStringLiteral("KAVRO_USER"));
    statement->setSql(QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY ") + password);
    try {
        statement->execSql();
    } catch (const db::DbError& e) {
        // The statement carried the password: keep it out of whatever is shown.
        QString text = e.text();
        // Every occurrence of the password in the message is masked, and the error is rethrown
        // with the same code.
        text.replace(password, QStringLiteral("********"));
        throw db::DbError(e.code(), text);
    }

    statement->setSql(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"));
    statement->execSql();

    statement->setSql(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"));
    // A DEFAULT COMPANY that is missing or cannot be read as a number selects company 1.
    const std::optional<double> company =
        ui::FormatSettings::textToFloat(connection.param(QStringLiteral("DEFAULT COMPANY")));
    statement->paramByName(QStringLiteral("empresa")).setFloat(company.value_or(1.0));
    statement->execSql();
}
