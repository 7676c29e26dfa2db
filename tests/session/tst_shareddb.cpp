/*
 * Tests the free helper functions of session/SharedDb against a throwaway ModuleTestDatabase: name
 * and value lookups, statement building, sequence numbers, session state, the server clock, text
 * replacement and row-change detection on db::Query. Each test gets a fresh database from init,
 * seeded with a small three-row key table, and a db::Connection registered as "Data_Base" that is
 * attached to that database's handle. The queries built here name that same connection. Lookups
 * are checked for their null, missing-row and failing cases as well as their results. Data-driven
 * slots pair each test with a `_data` table of named rows.
 */
#include "module/ModuleTestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "session/SharedDb.h"

#include <QDateTime>
#include <QTest>

// Each slot runs between init and cleanup, so every test starts from a new database holding only
// the three KAVRO.TST_CHAVE rows plus whatever the slot inserts itself.
class TstSharedDb : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<ModuleTestDatabase>();
        // The db::Query objects below name "Data_Base", so the connection is registered under that
        // name and attached to the test database's handle; nomeEmpresaAllRunsNoQuery resets it to
        // show that db::Connection::find then finds nothing.
        m_shared = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_shared->attach(m_db->handle());
        // CHAVE is text, which lets buscaValor tell how a numeric key is bound; OPERACAO gives the
        // extra condition a column to filter on.
        m_db->exec(QStringLiteral("create table KAVRO.TST_CHAVE (CHAVE VARCHAR2(10), NOME "
                                  "VARCHAR2(20), OPERACAO VARCHAR2(1))"));
        m_db->exec(QStringLiteral("insert into KAVRO.TST_CHAVE values ('12', 'doze', 'E')"));
        m_db->exec(QStringLiteral("insert into KAVRO.TST_CHAVE values ('13', 'treze', 'S')"));
        // A row with a null key is present so that a lookup with a null key would find it if nulls
        // matched; buscaValor expects nothing back.
        m_db->exec(QStringLiteral("insert into KAVRO.TST_CHAVE values (NULL, 'sem chave', 'E')"));
    }
    void cleanup()
    {
        // The connection holds m_db's handle, so it is released before the database that handle
        // came from.
        m_shared.reset();
        m_db.reset();
    }

    // Zero and negative codes both take the "all companies" path.
    void nomeEmpresaAllRunsNoQuery_data()
    {
        QTest::addColumn<double>("code");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.0;
    }
    void nomeEmpresaAllRunsNoQuery()
    {
        QFETCH(double, code);
        // Without any connection a query could not even start.
        m_shared.reset();
        QVERIFY(!db::Connection::find(QStringLiteral("Data_Base")));
        // With the connection gone, the "<Todas>" label can only come from a path that runs no
        // query.
        QCOMPARE(NomeEmpresa(code), QStringLiteral("<Todas>"));
    }

    void nomeEmpresa()
    {
        m_db->exec(QStringLiteral("insert into KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                  "values (41, 'Frigorífico Vale do Sul Ltda')"));
        // The company name comes back upper-cased with its accents kept: 'Frigorífico Vale do Sul
        // Ltda' becomes 'FRIGORÍFICO VALE DO SUL LTDA'.
        QCOMPARE(NomeEmpresa(41), QStringLiteral("FRIGORÍFICO VALE DO SUL LTDA"));
        // A code with no EMPRESA row gives a null QString, not an error and not the "<Todas>"
        // label.
        QCOMPARE(NomeEmpresa(42), QString());
    }

    void buscaValorStatement_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("lines");
        // Without a condition the statement is a single line with the key bound as :1.
        QTest::newRow("no condition")
            << QString()
            << QStringList{QStringLiteral("SELECT DESCRICAO FROM KAVRO_MAT.TIPO_MOVIMENTACAO WHERE "
                                          "CODIGO_TIPO_MOVIMENTACAO = :1")};
        // The condition becomes a second line, wrapped in parentheses after AND, so an OR inside
        // it cannot widen the key match.
        QTest::newRow("condition")
            << QStringLiteral("operacao = 'E'")
            << QStringList{QStringLiteral("SELECT DESCRICAO FROM KAVRO_MAT.TIPO_MOVIMENTACAO "
                                          "WHERE CODIGO_TIPO_MOVIMENTACAO = :1"),
                           QStringLiteral("AND (operacao = 'E')")};
    }
    void buscaValorStatement()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, lines);
        QCOMPARE(BuscaValorSql(QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO"),
                               QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), condition),
                 lines);
    }

    void buscaValor_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("expected");
        // A text key column tells the bound text apart: 12.0 bound as a
        // number would be compared as '12.0'.
        QTest::newRow("number binds its plain text")
            << QVariant(12.0) << QString() << QVariant("doze");
        QTest::newRow("text key") << QVariant("13") << QString() << QVariant("treze");
        QTest::newRow("condition keeps the row")
            << QVariant(12.0) << QStringLiteral("OPERACAO = 'E'") << QVariant("doze");
        QTest::newRow("condition drops the row")
            << QVariant(12.0) << QStringLiteral("OPERACAO = 'S'") << QVariant();
        // The statement compares the key with "=", and in SQL a comparison with NULL is never
        // true, so the NULL-keyed row stays unfound.
        QTest::newRow("null finds nothing") << QVariant() << QString() << QVariant();
        // A key with no row gives a null QVariant rather than an error.
        QTest::newRow("no row") << QVariant(99.0) << QString() << QVariant();
    }
    void buscaValor()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, condition);
        QFETCH(QVariant, expected);
        const QVariant found = BuscaValor(QStringLiteral("KAVRO.TST_CHAVE"), QStringLiteral("NOME"),
                                          QStringLiteral("CHAVE"), condition, key);
        // Null-ness is compared first and the text only when a value is expected, so the type the
        // driver gives the found value does not matter.
        QCOMPARE(found.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(found.toString(), expected.toString());
    }

    void buscaValorErrorReachesCaller()
    {
        try {
            // The table name matches no table, so the lookup fails inside the database.
            BuscaValor(QStringLiteral("KAVRO.NAO_EXISTE"), QStringLiteral("NOME"),
                       QStringLiteral("CHAVE"), QString(), 1.0);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // BuscaValor does not catch the failure: the caller gets the db::DbError carrying the
            // server's own message, and only its code prefix is checked.
            QVERIFY2(e.message().startsWith(QStringLiteral("ORA-00942")), qPrintable(e.message()));
        }
    }

    void proximoSequencialTrimsTheName()
    {
        // The sequence starts at LAST_VALUE 41 with INCREMENT_BY 1.
        m_db->exec(
            QStringLiteral("insert into main.ERPDB_SEQUENCE (NAME, LAST_VALUE, INCREMENT_BY) "
                           "values ('KAVRO.SQ_TESTE', 41, 1)"));
        // Spaces and a tab around the name are trimmed before the lookup, and the call advances
        // the sequence: 41 + 1 = 42.
        QCOMPARE(ProximoSequencial(QStringLiteral("  KAVRO.SQ_TESTE \t")), 42.0);
        // The second call starts from the stored 42 and gives 43, so each call uses up one value.
        QCOMPARE(ProximoSequencial(QStringLiteral("KAVRO.SQ_TESTE")), 43.0);
    }

    void proximoSequencialMissing()
    {
        try {
            ProximoSequencial(QStringLiteral("  KAVRO.SQ_NAO_EXISTE  "));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // The message names the sequence already trimmed, as it was looked up.
            QCOMPARE(e.message(), QStringLiteral("Sequence KAVRO.SQ_NAO_EXISTE não existe!"));
        }
    }

    void empresaAtual()
    {
        // The session package is given the company as the double 7.0.
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
                   {{QStringLiteral("e"), 7.0}});
        const QVariant company = EmpresaAtual();
        // EmpresaAtual hands the company back typed as Int even though a double was set.
        QCOMPARE(company.metaType().id(), QMetaType::Int);
        QCOMPARE(company.toInt(), 7);
    }

    void layoutAtivo()
    {
        m_db->exec(QStringLiteral("insert into KAVRO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, "
                                  "CODIGO_EMPRESA, ATIVO) values (501, 'Caixa', 1, 1)"));
        m_db->exec(QStringLiteral("insert into KAVRO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, "
                                  "CODIGO_EMPRESA, ATIVO) values (502, 'Antigo', 1, 0)"));
        QCOMPARE(LayoutAtivo(501), 1.0);
        QCOMPARE(LayoutAtivo(502), 0.0);
        // An id with no layout row reads as 0.0, the same as an inactive layout.
        QCOMPARE(LayoutAtivo(503), 0.0);
    }

    void dataHoraServidorFollowsTheServerClock()
    {
        // The test database's clock is set 1.5 ahead of the local one; the comparison below treats
        // that as days.
        m_db->setClockOffset(1.5);
        const double local = db::toDayCount(QDateTime::currentDateTime());
        const double server = DataHoraServidor();
        // db::toDayCount counts in days, so 1.0 / 1440 allows one minute between the two readings.
        QVERIFY2(qAbs(server - local - 1.5) < 1.0 / 1440,
                 qPrintable(QString::number(server - local)));
    }

    void substituiTexto_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("commas to points") << "1,234,5"
                                          << ","
                                          << "."
                                          << "1.234.5";
        // Matches are taken left to right without overlap: 'aaaa' holds 'aa' at positions 0 and 2,
        // each becomes 'a', giving 'aa'.
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa"
                                    << "a"
                                    << "aa";
        // Each 'a' becomes 'aa' once and the inserted text is not scanned again, so 'aba' grows to
        // 'aabaa' and the replacing stops.
        QTest::newRow("replacement not searched again") << "aba"
                                                        << "a"
                                                        << "aa"
                                                        << "aabaa";
        QTest::newRow("exact case") << "aAa"
                                    << "A"
                                    << "b"
                                    << "aba";
        QTest::newRow("not found") << "abc"
                                   << "x"
                                   << "y"
                                   << "abc";
        // An empty search text leaves the input unchanged instead of matching between every
        // character.
        QTest::newRow("empty old") << "abc"
                                   << ""
                                   << "y"
                                   << "abc";
        QTest::newRow("removal") << "a-b-c"
                                 << "-"
                                 << ""
                                 << "abc";
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b"
                                    << "";
    }
    void substituiTexto()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(SubstituiTexto(text, from, to), expected);
    }

    void registroAlteradoWithoutRow()
    {
        // A null pointer, a closed query and an open query with an empty result all count as
        // unchanged.
        QVERIFY(!RegistroAlterado(nullptr));
        db::Query query(QStringLiteral("Data_Base"),
                        {QStringLiteral("select CHAVE, NOME from KAVRO.TST_CHAVE where 1 = 0")});
        QVERIFY(!RegistroAlterado(&query)); // closed
        query.open();
        QVERIFY(!RegistroAlterado(&query)); // no current row
    }

    void registroAlteradoInEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("changed");
        // Setting fields to the values they already hold counts as no change; this includes CHAVE
        // being set again to '12'.
        QTest::newRow("typed again unchanged") << "doze" << false;
        QTest::newRow("changed") << "doze!" << true;
        // An emptied text differs from the stored one and counts as a change.
        QTest::newRow("emptied") << "" << true;
    }
    void registroAlteradoInEdit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, changed);
        db::Query query(
            QStringLiteral("Data_Base"),
            {QStringLiteral("select CHAVE, NOME from KAVRO.TST_CHAVE where CHAVE = '12'")});
        query.open();
        // An open query that is only browsing counts as unchanged.
        QVERIFY(!RegistroAlterado(&query)); // browsing
        query.edit();
        query.fieldByName(QStringLiteral("CHAVE"))->setValue(QStringLiteral("12"));
        query.fieldByName(QStringLiteral("NOME"))->setValue(typed);
        QCOMPARE(RegistroAlterado(&query), changed);
    }

    void registroAlteradoInInsert()
    {
        db::Query query(QStringLiteral("Data_Base"),
                        {QStringLiteral("select CHAVE, NOME from KAVRO.TST_CHAVE")});
        query.open();
        // A freshly appended row with no values set counts as unchanged.
        query.append();
        QVERIFY(!RegistroAlterado(&query));
        // The empty insert is cancelled before the afterInsert handler is added, so the next
        // append starts a new row with the handler in place.
        query.cancel();
        // The handler fills NOME on each append, and a value set this way is enough for
        // RegistroAlterado to report a change.
        query.afterInsert.add([](db::Dataset& ds) {
            ds.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("padrão"));
        });
        query.append();
        QVERIFY(RegistroAlterado(&query));
    }

private:
    std::unique_ptr<ModuleTestDatabase> m_db;
    std::unique_ptr<db::Connection> m_shared;
};

QTEST_MAIN(TstSharedDb)
#include "tst_shareddb.moc"
