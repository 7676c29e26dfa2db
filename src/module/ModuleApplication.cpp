/*
 * Holds the module's hidden owner widget and its life cycle. start registers the drivers and
 * creates the owner, then the global dialogs, error window and data module as its children; dbSync
 * routes errors to F_Erro and hands the host connection to the data module; exit removes the
 * handler and open list windows before the globals, then the owner. openParameters shows the list
 * window, and in modal mode only when the server and local clocks agree.
 */
#include "ModuleApplication.h"

#include "errors/TF_Erro.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/GridToolkit.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"
#include "session/TDataModule_Library.h"

#include <QDateTime>
#include <memory>

namespace {

ModuleApplication* application = nullptr;

double localNow()
{
    // The computer's time as a day count, the unit clocksAgree compares with the server clock.
    return db::toDayCount(QDateTime::currentDateTime());
}

// The global is cleared before the delete, so code reached while the object is destroyed finds
// nullptr, not a half-destroyed object.
template <class T> void release(T*& global)
{
    T* object = global;
    global = nullptr;
    delete object;
}

} // namespace

ModuleApplication::ModuleApplication()
{
    setObjectName(QStringLiteral("ModuleApplication"));
    // The owner can be shown and get a native handle while staying off screen.
    setAttribute(Qt::WA_DontShowOnScreen);
}

ModuleApplication::~ModuleApplication() = default;

ModuleApplication* ModuleApplication::instance()
{
    return application;
}

void ModuleApplication::start(const QString& translationFolder)
{
    // A second start does nothing, so each global is created once.
    if (application)
        return;
    ui::GridToolkit::initialize();
    erpdb::ErpConnection::registerDriver();
    pgdb::PgConnection::registerDriver();
    application = new ModuleApplication;
    F_PesquisaGlobal = new TF_PesquisaGlobal(application);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(application);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(application);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(application);
    F_Erro = new TF_Erro(application);
    DataModule_Library = new TDataModule_Library(application, translationFolder);
    ui::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void ModuleApplication::exit()
{
    if (!application)
        return;
    // Without a handler, errors raised during teardown no longer go to F_Erro, which is deleted
    // below.
    ui::ErrorRouter::setHandler({});
    // List windows still open use the data module: they go first.
    const QList<TF_Parametro*> windows =
        application->findChildren<TF_Parametro*>(QString(), Qt::FindDirectChildrenOnly);
    // Only direct children are found; modeless windows from openParameters have this object as
    // parent.
    qDeleteAll(windows);
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    // Deleting the owner also deletes any children still hanging from it.
    delete application;
    application = nullptr;
    // The grid toolkit goes last, after every widget that could use it.
    ui::GridToolkit::finalize();
}

void ModuleApplication::dbSync(db::NativeHandle hostConnection)
{
    // A native window of its own, so that the module's dialogs have an owner.
    winId();
    ui::ErrorRouter::setHandler([](const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(nullptr, error);
    });
    DataModule_Library->Handover(hostConnection);
}

void ModuleApplication::openParameters(bool modal)
{
    // A modeless window deletes itself on close and is opened without the clock check.
    if (!modal) {
        auto* window = new TF_Parametro(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return;
    }
    // The unique_ptr destroys the window on every way out, including the early return when the
    // clocks disagree.
    const std::unique_ptr<TF_Parametro> window = std::make_unique<TF_Parametro>(this);
    // Clocks set through setClocks come first; empty ones fall back to DataHoraServidor and
    // localNow.
    const double server = m_serverClock ? m_serverClock() : DataHoraServidor();
    const double local = m_localClock ? m_localClock() : localNow();
    if (!clocksAgree(server, local)) {
        ui::Prompt::warning(clockWarning());
        return;
    }
    window->showModal();
}

bool ModuleApplication::clocksAgree(double server, double local)
{
    // 0.125 day is three hours; e.g. server 100.0 and local 100.125 agree, local 100.13 does not.
    return !(server - 0.125 > local || server + 0.125 < local);
}

QString ModuleApplication::clockWarning()
{
    return QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
}

void ModuleApplication::setClocks(Clock server, Clock local)
{
    m_serverClock = std::move(server);
    m_localClock = std::move(local);
}
