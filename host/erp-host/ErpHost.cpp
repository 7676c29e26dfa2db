/*
 * Stands in for the ERP host around one module run: it opens or creates the ERP database, records
 * session parameters, loads the module library and drives its three entry points. `run` fixes the
 * order: open the native handle, register both drivers, write the session rows through a borrowed
 * `db::Connection`, then hand the same handle to the module. The handle is owned by a local RAII
 * guard, so it is closed with the matching driver on success or on any exception. Every failure
 * surfaces as a thrown exception.
 */
#include "ErpHost.h"

#include "WindowCapture.h"
#include "module/ModuleExports.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/pgdb/PgConnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace {

const QString hostAlias = QStringLiteral("ErpHost");

// Closes the host's own connection however the run ends.
class NativeDatabase {
public:
    // `server` chooses which driver's close is called, so it must match the driver that opened the
    // handle.
    NativeDatabase(db::NativeHandle handle, bool server) : m_handle(handle), m_server(server) {}
    ~NativeDatabase()
    {
        if (m_server)
            pgdb::PgConnection::closeNative(m_handle);
        else
            erpdb::ErpConnection::closeNative(m_handle);
    }
    NativeDatabase(const NativeDatabase&) = delete;
    NativeDatabase& operator=(const NativeDatabase&) = delete;
    db::NativeHandle handle() const { return m_handle; }

private:
    db::NativeHandle m_handle;
    bool m_server;
};

// Shared by the wait loop's entry check and its timer.
bool anyWindowVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

// The module's windows have the module's hidden owner as parent, so closing
// the last of them does not end the application's loop by itself.
void waitForWindowsToClose()
{
    if (!anyWindowVisible())
        return;
    // Polls every 100 ms and quits the event loop once no top-level widget is visible; returning
    // early avoids an `exec` that nothing would end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (!anyWindowVisible())
            QApplication::quit();
    });
    watch.start(100);
    QApplication::exec();
}

} // namespace

bool ErpHost::onServer() const
{
    return db::DatabaseName::isServerUrl(m_options.database);
}

QString ErpHost::driverName() const
{
    return onServer() ? QStringLiteral("PGDB") : QStringLiteral("ERPDB");
}

void ErpHost::run()
{
    // Constructed before anything else can throw, so the handle is closed whichever later step
    // fails.
    NativeDatabase database(openDatabase(), onServer());
    // Both drivers are registered whatever the database kind, before the session and the module
    // work through connections.
    erpdb::ErpConnection::registerDriver();
    pgdb::PgConnection::registerDriver();
    // The module adopts the host's connection with the driver its settings
    // name: the server's when its database is a URL.
    if (onServer())
        qputenv("PCP_DB_FILE", m_options.database.toUtf8());
    // The session rows must be in place before the module starts reading them in `runModule`.
    prepareSession(database.handle());
    runModule(database.handle());
}

db::NativeHandle ErpHost::openDatabase()
{
    const QString file = m_options.database;
    if (onServer())
        return pgdb::PgConnection::openNative(file);
    // Only the default demo database is made here; a file named with --db
    // must be an ERP database already (erpdb init makes one).
    if (!m_options.defaultDatabase || QFileInfo::exists(file))
        return erpdb::ErpConnection::openNative(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    db::NativeHandle handle = erpdb::ErpConnection::createNative(file);
    // If the schema or the demo data fails, the handle is closed and the partly made files are
    // removed. Otherwise the next run would find the file and open it as a complete database.
    try {
        erpdb::ErpSchema::create(handle);
        erpdb::DemoData::fill(handle);
    } catch (...) {
        erpdb::ErpConnection::closeNative(handle);
        for (const QString& part : erpdb::ErpSchema::files(file))
            QFile::remove(part);
        throw;
    }
    return handle;
}

void ErpHost::prepareSession(db::NativeHandle handle)
{
    // The connection only borrows the host's handle under the `hostAlias` name; it is detached at
    // the end, and `NativeDatabase` in `run` is what closes the handle.
    db::Connection connection(hostAlias, driverName());
    connection.attach(handle);
    db::TempQuery statement(hostAlias);

    statement->setSql(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_USUARIO(:login); END;"));
    statement->paramByName(QStringLiteral("login")).setText(m_options.user);
    statement->execSql();

    statement->setSql(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"));
    // The company travels as a float because the option is parsed as a double.
    statement->paramByName(QStringLiteral("empresa")).setFloat(m_options.company);
    statement->execSql();

    // The database answers in the session's language, its error texts too.
    static const char* const languages[] = {"BRAZILIAN PORTUGUESE", "LATIN AMERICAN SPANISH",
                                            "AMERICAN"};
    // `parse` already refuses values outside 1..3; the clamp keeps the array index in range
    // anyway. For example, language 2 gives index 1, "LATIN AMERICAN SPANISH".
    const int language = std::clamp(m_options.language, 1, 3);
    statement->setSql(QStringLiteral("ALTER SESSION SET NLS_LANGUAGE = '%1'")
                          .arg(QLatin1String(languages[language - 1])));
    statement->execSql();

    // One commit for the session's rows: each commit waits for the disk.
    db::TransactionGuard transaction(connection);
    // Rows an earlier run may have left behind would join this session's.
    statement->setSql(QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"));
    statement->execSql();

    // Each pair becomes one row with its order in n_value. With --language 2 the first row is
    // ("*BDE*LANGUAGE", "2", 1), then DEFAULT COMPANY at 2 and SERVER NAME at 3. A file path is
    // stored absolute, a server URL as given.
    const QList<QPair<QString, QString>> parameters{
        {QStringLiteral("LANGUAGE"), QString::number(m_options.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_options.company)},
        {QStringLiteral("SERVER NAME"),
         onServer() ? m_options.database : QFileInfo(m_options.database).absoluteFilePath()},
    };
    statement->setSql(QStringLiteral("insert into kavro.kavro_session (name, c_value, n_value) "
                                     "values (:name, :value, :position)"));
    int position = 0;
    for (const auto& [name, value] : parameters) {
        statement->paramByName(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + name);
        statement->paramByName(QStringLiteral("value")).setText(value);
        statement->paramByName(QStringLiteral("position")).setFloat(++position);
        statement->execSql();
    }
    transaction.commit();
    connection.detach();
}

void ErpHost::runModule(db::NativeHandle handle)
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("../lib/libParametroPCP.so"));
    // Started before the load, so --timing includes the time to load the library.
    QElapsedTimer sinceLoad;
    sinceLoad.start();
    QLibrary library(QDir::cleanPath(path));
    if (!library.load())
        throw std::runtime_error(
            ("cannot load the module: " + library.errorString()).toStdString());
    const auto dbSync = reinterpret_cast<DBSyncFunction>(library.resolve("DBSync"));
    const auto exF =
        reinterpret_cast<ExFParametroPCPFunction>(library.resolve("Ex_F_ParametroPCP"));
    const auto libExit = reinterpret_cast<LibExitFunction>(library.resolve("LibExit"));
    // All three entry points are required; a module missing any of them is rejected before it is
    // called.
    if (!dbSync || !exF || !libExit)
        throw std::runtime_error("the module lacks one of its entry points");

    WindowCapture capture(m_options.screenshot, m_options.verbose);
    if (!m_options.screenshot.isEmpty() || m_options.verbose || m_options.timing)
        capture.start(m_options.timing ? sinceLoad : QElapsedTimer());
    try {
        // The native handle is passed as an integer.
        dbSync(0, reinterpret_cast<std::intptr_t>(handle), 0);
        // The second argument is 1 for modal. In non-modal mode the call returns while windows
        // stay open, so the host waits for them itself.
        exF(0, m_options.modal ? 1 : 0);
        if (!m_options.modal)
            waitForWindowsToClose();
    } catch (...) {
        // `LibExit` runs on both the failing and the normal path before the exception or result
        // leaves.
        libExit();
        throw;
    }
    libExit();
    // A screenshot write failure is reported only after the module has been shut down.
    if (!capture.error().isEmpty())
        throw std::runtime_error(capture.error().toStdString());
}
