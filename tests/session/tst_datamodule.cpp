/*
 * Tests TDataModule_Library against a fresh ModuleTestDatabase for each test. Handover reads the
 * KAVRO_SESSION rows whose NAME holds the exact-case "*BDE*" marker. It turns them into Database1
 * parameters in N_VALUE order, takes the language from them, deletes those rows and adopts the
 * given native handle. Other tests cover the grid translation file read from the directory given
 * to the constructor, default parameters from a settings file and environment variables, and
 * connecting alone with a role password checked against a SHA-256 hash. Because m_dir outlives
 * each test, cleanup() removes what a test put there or in the environment.
 */
#include "module/ModuleTestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/ToolkitLocalizer.h"
#include "session/SharedDb.h"
#include "session/TDataModule_Library.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Row = QPair<QString, QString>;

class TstDataModule : public QObject {
    Q_OBJECT

private slots:
    // Each test gets its own session table; the directory stays the same.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<ModuleTestDatabase>();
    }
    // Clearing the variables keeps a stand-alone or settings test from steering the next module's
    // connection.
    void cleanup()
    {
        m_db.reset();
        qunsetenv("PCP_DB_FILE");
        qunsetenv("PCP_ROLE_PASSWORD");
        qunsetenv("PCP_SETTINGS");
        QFile::remove(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")));
    }

    void handover_data()
    {
        QTest::addColumn<QList<Row>>("rows"); // NAME, C_VALUE; N_VALUE descends down the list
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("language");
        QTest::newRow("same name twice: both lines, lower N_VALUE first")
            << QList<Row>{{"*BDE*LANGUAGE", "3"}, {"*BDE*LANGUAGE", "2"}}
            << QStringList{"LANGUAGE=2", "LANGUAGE=3"} << 2;
        QTest::newRow("marker twice in a name") << QList<Row>{{"*BDE*USER*BDE* NAME", "planejador"}}
                                                << QStringList{"USER NAME=planejador"} << 1;
        QTest::newRow("value with =")
            << QList<Row>{{"*BDE*SERVER NAME", "a=b=c"}, {"*BDE*LANGUAGE", "3"}}
            << QStringList{"LANGUAGE=3", "SERVER NAME=a=b=c"} << 3;
        QTest::newRow("marker removed in exact case only")
            << QList<Row>{{"*BDE*ALIAS*bde*", "x"}} << QStringList{"ALIAS*bde*=x"} << 1;
        QTest::newRow("language not an integer")
            << QList<Row>{{"*BDE*LANGUAGE", "dois"}} << QStringList{"LANGUAGE=dois"} << 1;
        QTest::newRow("no rows") << QList<Row>{} << QStringList{} << 1;
    }
    void handover()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        // The first row gets the highest N_VALUE and the last row gets 1, so the expected
        // parameter order shows sorting by N_VALUE, not by insertion.
        int position = int(rows.size());
        for (const Row& row : rows)
            insertSessionRow(row.first, row.second, position--);
        // Both rows have N_VALUE 0 and would come first if read. Neither has the exact "*BDE*"
        // marker, so both must survive the handover.
        insertSessionRow(QStringLiteral("*bde*LANGUAGE"), QStringLiteral("3"), 0);
        insertSessionRow(QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);

        TDataModule_Library module(nullptr, m_dir.path());
        // Setting 2 first means the expected 1 in rows without a usable LANGUAGE line comes from
        // the handover, not from a left-over value.
        module.siLangDispatcher_Main->setLanguage(2);
        module.Handover(m_db->handle());

        // In the "marker twice" row each occurrence is removed, giving "USER NAME". Only the first
        // '=' separates name from value, as the "a=b=c" row shows.
        QCOMPARE(module.Database1->params(), params);
        QCOMPARE(module.language(), language);
        QVERIFY(module.Database1->isAdopted());
        QCOMPARE(module.Database1->nativeHandle(), m_db->handle());
        // The handed-over rows are deleted, and only rows without the marker remain.
        QCOMPARE(m_db->rows(QStringLiteral("select NAME from KAVRO.KAVRO_SESSION order by NAME")),
                 (QStringList{"*bde*LANGUAGE", "OUTRO"}));
    }

    // Of two lines with one name, param() returns the one with the lower N_VALUE, which is listed
    // first.
    void firstLineWinsWhenReadingAName()
    {
        insertSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("4"), 2);
        insertSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("9"), 1);
        TDataModule_Library module(nullptr, m_dir.path());
        module.Handover(m_db->handle());
        QCOMPARE(module.Database1->param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("9"));
    }

    // The first handover deletes its rows, so the second one sees none. It replaces the parameters
    // with an empty list and the language falls back to 1 instead of keeping 3.
    void secondHandoverFindsNoRows()
    {
        insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        TDataModule_Library module(nullptr, m_dir.path());
        module.Handover(m_db->handle());
        QCOMPARE(module.language(), 3);
        module.Handover(m_db->handle());
        QCOMPARE(module.Database1->params(), QStringList());
        QCOMPARE(module.language(), 1);
    }

    // With the table dropped, the second handover throws. The parameters, language and adoption
    // from the first handover must stay as they were.
    void failedHandoverKeepsParametersAndLanguage()
    {
        insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        TDataModule_Library module(nullptr, m_dir.path());
        module.Handover(m_db->handle());
        m_db->exec(QStringLiteral("drop table KAVRO.KAVRO_SESSION"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, module.Handover(m_db->handle()));
        QCOMPARE(module.Database1->params(), QStringList{QStringLiteral("LANGUAGE=3")});
        QCOMPARE(module.language(), 3);
        QVERIFY(module.Database1->isAdopted());
    }

    void translationFile()
    {
        QFile file(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Under [Languages], PT is the second entry, and index 1 selects it.
        file.write("; grid texts\n[Languages]\nEN=English\nPT=Português\nES=Español\n"
                   "[EN]\nGrid.NoData=<Nothing here>\n"
                   "[PT]\nGrid.NoData=<Sem dados para exibir>\n"
                   "[ES]\nGrid.NoData=<Sin datos>\n");
        file.close();
        ui::PromptScript prompts;
        {
            TDataModule_Library module(nullptr, m_dir.path());
            QCOMPARE(module.cxLocalizer->languageIndex(), 1);
            QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                     QStringLiteral("<Sem dados para exibir>"));
        }
        // Once the module is destroyed, the localizer's built-in text comes back.
        QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                 QStringLiteral("<Nenhum registro para exibir>"));
        // Loading the file must not ask the user anything.
        QVERIFY(prompts.requests().isEmpty());
    }

    void missingTranslationFileIsNotReported()
    {
        ui::PromptScript prompts;
        TDataModule_Library module(nullptr, m_dir.path());
        // Without the file the localizer stays inactive and reports nothing.
        QVERIFY(!module.cxLocalizer->isActive());
        QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                 QStringLiteral("<Nenhum registro para exibir>"));
        QVERIFY(prompts.requests().isEmpty());
    }

    void defaultParametersComeFromSettings()
    {
        QFile ini(m_dir.filePath(QStringLiteral("pcp.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Connection]\nServerName=from-file.db\nUserName=usuario\nPassword=x1y2z3w\n");
        ini.close();
        qputenv("PCP_SETTINGS", ini.fileName().toUtf8());
        // PCP_DB_FILE overrides the file's ServerName, while user name and password still come
        // from the file.
        qputenv("PCP_DB_FILE", "from-env.db");
        TDataModule_Library module(nullptr, m_dir.path());
        const QStringList params = module.Database1->params();
        QCOMPARE(module.Database1->param(QStringLiteral("SERVER NAME")),
                 QStringLiteral("from-env.db"));
        QCOMPARE(module.Database1->param(QStringLiteral("USER NAME")), QStringLiteral("usuario"));
        QCOMPARE(module.Database1->param(QStringLiteral("PASSWORD")), QStringLiteral("x1y2z3w"));
        QCOMPARE(module.Database1->param(QStringLiteral("SQLPASSTHRU MODE")),
                 QStringLiteral("SHARED AUTOCOMMIT"));
        QCOMPARE(module.Database1->param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
        // The remaining lines are defaults the module adds, 21 lines in all.
        QCOMPARE(params.size(), 21);
    }

    void standAloneConnect_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("expected");
        QTest::newRow("default company") << "7" << 7;
        QTest::newRow("not a number") << "sete" << 1;
        QTest::newRow("missing") << QString() << 1;
    }
    void standAloneConnect()
    {
        QFETCH(QString, company);
        QFETCH(int, expected);
        // The database file and the environment variable hold the same password, so the connection
        // succeeds.
        const QString file = standAloneDatabase(QStringLiteral("R0WQ3AIYMANUI9KTN7KVVUH1NMVF0"));
        qputenv("PCP_DB_FILE", file.toUtf8());
        qputenv("PCP_ROLE_PASSWORD", "R0WQ3AIYMANUI9KTN7KVVUH1NMVF0");
        TDataModule_Library module(nullptr, m_dir.path());
        QStringList params = module.Database1->params();
        // Every DEFAULT COMPANY line is replaced. A null company leaves none, which covers the
        // "missing" row.
        params.removeIf(
            [](const QString& l) { return l.startsWith(QStringLiteral("DEFAULT COMPANY=")); });
        if (!company.isNull())
            params.append(QStringLiteral("DEFAULT COMPANY=") + company);
        module.Database1->setParams(params);

        // EmpresaAtual connects through Database1 on its own. A company that is not a number, or
        // is absent, reads as 1.
        QCOMPARE(EmpresaAtual().toInt(), expected);
        QVERIFY(module.Database1->isOpen());
        // The connection was opened by the module itself, not adopted through Handover.
        QVERIFY(!module.Database1->isAdopted());
    }

    void wrongRolePasswordIsNeverShown_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong") << "WRADK3JPLNYXNF4SRV2OATJP0FORB";
        // A password holding quotes gets the same refusal as any other wrong one.
        QTest::newRow("not a plain word") << "X' OR 'A'='A";
        // A null QString sets the variable to an empty value rather than unsetting it.
        QTest::newRow("missing") << QString();
    }
    void wrongRolePasswordIsNeverShown()
    {
        QFETCH(QString, password);
        const QString file = standAloneDatabase(QStringLiteral("R0WQ3AIYMANUI9KTN7KVVUH1NMVF0"));
        qputenv("PCP_DB_FILE", file.toUtf8());
        qputenv("PCP_ROLE_PASSWORD", password.toUtf8());
        TDataModule_Library module(nullptr, m_dir.path());
        try {
            EmpresaAtual();
            QFAIL("connected with a wrong role password");
        } catch (const db::DbError& e) {
            // The only check is that the message equals this fixed role error.
            QCOMPARE(
                e.message(),
                QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
        }
    }

private:
    // N_VALUE is bound as a double, which fixes the order Handover reads the rows in.
    void insertSessionRow(const QString& name, const QString& value, int position)
    {
        m_db->exec(QStringLiteral("insert into KAVRO.KAVRO_SESSION (NAME, C_VALUE, N_VALUE) "
                                  "values (:n, :v, :p)"),
                   {{QStringLiteral("n"), name},
                    {QStringLiteral("v"), value},
                    {QStringLiteral("p"), double(position)}});
    }

    // A database file whose role KAVRO_USER takes the given password.
    QString standAloneDatabase(const QString& rolePassword)
    {
        // m_dir lasts for the whole test object, so a counter gives each data row a new file
        // instead of reusing an earlier one.
        const QString file = m_dir.filePath(QStringLiteral("standalone-%1.db").arg(++m_files));
        ModuleTestDatabase database(file);
        database.exec(QStringLiteral("delete from main.ERPDB_ROLE where ROLE_NAME = 'KAVRO_USER'"));
        // The role table holds the hex SHA-256 of the password, not the password itself.
        database.exec(
            QStringLiteral("insert into main.ERPDB_ROLE (ROLE_NAME, PASSWORD_SHA256) values "
                           "('KAVRO_USER', :h)"),
            {{QStringLiteral("h"),
              QString::fromLatin1(
                  QCryptographicHash::hash(rolePassword.toUtf8(), QCryptographicHash::Sha256)
                      .toHex())}});
        return file;
    }

    // Shared by all tests and removed only when the test object is destroyed.
    QTemporaryDir m_dir;
    // Rebuilt in init() and released in cleanup(), so no test sees another test's session rows.
    std::unique_ptr<ModuleTestDatabase> m_db;
    int m_files = 0;
};

QTEST_MAIN(TstDataModule)
#include "tst_datamodule.moc"
