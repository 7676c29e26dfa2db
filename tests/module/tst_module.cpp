/*
 * Drives ModuleApplication in-process, starting it before each test with a temporary directory and
 * a fresh in-memory database and exiting it afterwards. Start creates six global objects under the
 * application in a fixed order, and exit deletes them in that same order, clearing each global
 * pointer first. The clock check accepts a server time within 0.125 of a day of local time, bounds
 * included. openParameters(true) runs that check and shows either the parameter list modally or a
 * warning prompt; openParameters(false) skips it. Other tests cover the session language read at
 * dbSync, the error handler kept after a failed dbSync, and errors routed to the F_Erro window.
 */
#include "ModalWatcher.h"
#include "ModuleTestDatabase.h"
#include "errors/TF_Erro.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "module/ModuleApplication.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/PromptScript.h"
#include "session/TDataModule_Library.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString warning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
// One second as a fraction of a day: 1/86400. Day counts put the whole days before the point and
// the time of day after it.
constexpr double oneSecond = 1.0 / 86400;
// A day count whose fraction is exact in binary, so that adding and taking
// away 0.125 gives it back unchanged.
constexpr double localTime = 45000.5;

// Lists the application's children by class name, in the order they were added.
QStringList globalClasses()
{
    QStringList classes;
    for (QObject* child : ModuleApplication::instance()->children())
        classes.append(QString::fromLatin1(child->metaObject()->className()));
    return classes;
}

} // namespace

class TstModule : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<ModuleTestDatabase>(QStringLiteral(":memory:"), true);
        // All tests share m_dir, which lives as long as the test object, so start receives the
        // same path each time.
        ModuleApplication::start(m_dir.path());
    }
    void cleanup()
    {
        // Exit runs before the database is released, the reverse of the order in init.
        ModuleApplication::exit();
        m_db.reset();
    }

    void startCreatesTheGlobalObjectsInOrder()
    {
        QCOMPARE(globalClasses(),
                 (QStringList{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                              "TF_PesquisaGlobal5Report", "TF_Erro", "TDataModule_Library"}));
        QCOMPARE(F_PesquisaGlobal->parent(), ModuleApplication::instance());
        QCOMPARE(DataModule_Library->parent(), ModuleApplication::instance());
        // Start also installs a day-first date format, so 7 March 2024 prints as 07/03/2024.
        QCOMPARE(ui::FormatSettings::shortDateFormat(), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(ui::FormatSettings::dateToText(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
    }

    void exitReleasesInCreationOrder()
    {
        QStringList released;
        // The pointers are captured before exit, since exit clears them.
        const QList<QObject*> globals{
            F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report,
            F_Erro,           DataModule_Library};
        for (QObject* object : globals) {
            const QString name = object->objectName();
            // Each destroyed handler reads its own global pointer while the object is being
            // destroyed, which shows whether the pointer was cleared first.
            connect(object, &QObject::destroyed, this, [&released, name] {
                // Each pointer is cleared before its object goes.
                const bool cleared = name == "F_PesquisaGlobal"          ? !F_PesquisaGlobal
                                     : name == "F_PesquisaGlobal2"       ? !F_PesquisaGlobal2
                                     : name == "F_PesquisaGlobal5"       ? !F_PesquisaGlobal5
                                     : name == "F_PesquisaGlobal5Report" ? !F_PesquisaGlobal5Report
                                     : name == "F_Erro"                  ? !F_Erro
                                                                         : !DataModule_Library;
                released.append(name + (cleared ? "" : " (pointer still set)"));
            });
        }
        // A completed handover comes first, so exit is tested on a module that holds the host's
        // connection.
        ModuleApplication::instance()->dbSync(m_db->handle());
        ModuleApplication::exit();
        QCOMPARE(released,
                 (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                              "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
        QVERIFY(!ModuleApplication::instance());
        // Exit also removes the error handler installed at start.
        QVERIFY(!ui::ErrorRouter::hasHandler());
        // The host's connection outlives the module.
        QCOMPARE(m_db->value(QStringLiteral("select DUMMY from DUAL")).toString(),
                 QStringLiteral("X"));
    }

    void clocksAgree_data()
    {
        QTest::addColumn<double>("server");
        QTest::addColumn<bool>("agree");
        QTest::newRow("same") << localTime << true;
        // The bounds are inclusive: 45000.5 + 0.125 = 45000.625 agrees, while one second more does
        // not.
        QTest::newRow("exactly 0.125 ahead") << localTime + 0.125 << true;
        QTest::newRow("exactly 0.125 behind") << localTime - 0.125 << true;
        QTest::newRow("0.125 + 1 s ahead") << localTime + 0.125 + oneSecond << false;
        QTest::newRow("0.125 + 1 s behind") << localTime - 0.125 - oneSecond << false;
    }
    void clocksAgree()
    {
        QFETCH(double, server);
        QFETCH(bool, agree);
        QCOMPARE(ModuleApplication::clocksAgree(server, localTime), agree);
    }

    void modalWindowAtTheClockBounds_data()
    {
        QTest::addColumn<double>("server");
        QTest::addColumn<bool>("opens");
        QTest::newRow("exactly 0.125 ahead") << localTime + 0.125 << true;
        QTest::newRow("exactly 0.125 behind") << localTime - 0.125 << true;
        QTest::newRow("0.125 + 1 s ahead") << localTime + 0.125 + oneSecond << false;
        QTest::newRow("0.125 + 1 s behind") << localTime - 0.125 - oneSecond << false;
    }
    void modalWindowAtTheClockBounds()
    {
        QFETCH(double, server);
        QFETCH(bool, opens);
        ModuleApplication* app = ModuleApplication::instance();
        app->dbSync(m_db->handle());
        // setClocks replaces the server and local clock readers, so each row tests an exact
        // distance with no database clock involved.
        app->setClocks([server] { return server; }, [] { return localTime; });
        // PromptScript records prompt requests instead of showing them, which lets the warning
        // case be checked without a dialog.
        ui::PromptScript prompts;
        int rows = -1;
        ModalWatcher watcher([&rows](QWidget* window) {
            // rows becomes 1 when the list's table already holds data at the moment it is shown.
            if (auto* list = qobject_cast<TF_Parametro*>(window))
                rows = list->MainTable->isEmpty() ? 0 : 1;
        });
        app->openParameters(true);
        if (opens) {
            QCOMPARE(watcher.seen, 1);
            QCOMPARE(watcher.seenClass, QStringLiteral("TF_Parametro"));
            QCOMPARE(watcher.seenTitle, QStringLiteral("Parâmetros Módulo Produção"));
            QVERIFY(rows > 0);
            QVERIFY(prompts.requests().isEmpty());
        } else {
            QCOMPARE(watcher.seen, 0);
            QCOMPARE(prompts.requests().size(), 1);
            const ui::PromptRequest& shown = prompts.requests().first();
            QCOMPARE(shown.text, warning);
            QCOMPARE(shown.icon, ui::PromptIcon::Warning);
            QCOMPARE(shown.buttons, ui::PromptButtons(ui::PromptButton::Ok));
        }
        // Whether shown modally or refused by the clock check, no TF_Parametro child is left
        // behind.
        QVERIFY(app->findChildren<TF_Parametro*>().isEmpty()); // destroyed either way
    }

    void modalCheckReadsTheServerClock()
    {
        // No clocks are injected here, so the 0.2 offset on the database clock must be what
        // triggers the warning.
        m_db->setClockOffset(0.2);
        ModuleApplication* app = ModuleApplication::instance();
        app->dbSync(m_db->handle());
        ui::PromptScript prompts;
        ModalWatcher watcher;
        app->openParameters(true);
        QCOMPARE(prompts.texts(), QStringList{warning});
        QCOMPARE(watcher.seen, 0);
    }

    void nonModalNeverReadsTheClocks()
    {
        ModuleApplication* app = ModuleApplication::instance();
        app->dbSync(m_db->handle());
        int reads = 0;
        // These clocks disagree by a whole day, so any read followed by a check would prompt;
        // reads must stay 0.
        app->setClocks(
            [&reads] {
                ++reads;
                return localTime + 1;
            },
            [&reads] {
                ++reads;
                return localTime;
            });
        ui::PromptScript prompts;
        app->openParameters(false);
        // Each non-modal call opens a window of its own; two calls give two visible windows.
        app->openParameters(false);
        QCOMPARE(reads, 0);
        QVERIFY(prompts.requests().isEmpty());
        const QList<TF_Parametro*> windows = app->findChildren<TF_Parametro*>();
        QCOMPARE(windows.size(), 2);
        for (TF_Parametro* window : windows) {
            QVERIFY(window->isVisible());
            QVERIFY(!window->isModal());
        }
    }

    void handoverSetsTheLanguage()
    {
        // dbSync reads this session row, and DataModule_Library's language comes out as 2, from
        // C_VALUE.
        m_db->exec(QStringLiteral("insert into KAVRO.KAVRO_SESSION (NAME, C_VALUE, N_VALUE) values "
                                  "('*BDE*LANGUAGE', '2', 1)"));
        ModuleApplication::instance()->dbSync(m_db->handle());
        QCOMPARE(DataModule_Library->language(), 2);
    }

    void failedHandoverKeepsTheErrorHandler()
    {
        // Without the session table the handover query fails with db::DbError, yet the handler
        // installed at start must remain.
        m_db->exec(QStringLiteral("drop table KAVRO.KAVRO_SESSION"));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 ModuleApplication::instance()->dbSync(m_db->handle()));
        QVERIFY(ui::ErrorRouter::hasHandler());
    }

    void errorsInWindowsReachTheErrorWindow()
    {
        ModuleApplication::instance()->dbSync(m_db->handle());
        ui::PromptScript prompts;
        QString shown;
        // The memo is read while the error window is shown modally, before the window is hidden
        // again.
        ModalWatcher watcher([&shown](QWidget*) { shown = F_Erro->Memo1->toPlainText(); });
        ui::ErrorRouter::run(
            [] { throw db::DbError(QStringLiteral("ORA-00942: table or view does not exist")); });
        // db::Abort opens no window and no prompt, which is why seen stays at 1 after both runs.
        ui::ErrorRouter::run([] { throw db::Abort(); });
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(watcher.seenClass, QStringLiteral("TF_Erro"));
        QCOMPARE(shown, QStringLiteral("Tabela ou visão inexistente no banco de dados!"));
        QVERIFY(prompts.requests().isEmpty());
        QCOMPARE(F_Erro->sMensagemTecnica,
                 QStringLiteral("ORA-00942: table or view does not exist"));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ModuleTestDatabase> m_db;
};

QTEST_MAIN(TstModule)
#include "tst_module.moc"
