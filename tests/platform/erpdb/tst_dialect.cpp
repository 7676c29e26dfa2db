#include "DriverTestDb.h"
#include "ErpTestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/OracleDialect.h"
#include "platform/erpdb/SqliteDriver.h"

#include <QtTest>

using erpdb::OracleDialect;

using Db = DriverTestDb;

class TstDialect : public QObject {
    Q_OBJECT

private slots:
    void translate_data();
    void translate();
    void blockDetection_data();
    void blockDetection();
    void setRoleKeepsNoSecret();
    void outerJoinResults_data();
    void outerJoinResults();
    void wrappedListWithFilterAndSort();
    void concatenationIgnoresNull();
    void literalsStayUntouched();
    void forLoopBlock();
    void blockWithOddSpacingAndCommit();
    void blockErrors_data();
    void blockErrors();
    void blocksOfTheModule();
};

void TstDialect::translate_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("sqlite");

    QTest::newRow("server clock") << "select sysdate \"Data\" from dual"
                                  << "SELECT ERP_SYSDATE() \"Data\" FROM DUAL";
    QTest::newRow("sequence, schema-qualified")
        << "SELECT Kavro_Pcp.SQ_Parametros.NEXTVAL SEQUENCIAL FROM DUAL"
        << "SELECT ERP_NEXTVAL('KAVRO_PCP.SQ_PARAMETROS') SEQUENCIAL FROM DUAL";
    QTest::newRow("sequence, bare") << "select sq_x.nextval from dual"
                                    << "SELECT ERP_NEXTVAL('SQ_X') FROM DUAL";
    QTest::newRow("delete without from")
        << "delete kavro.kavro_session where name like '*BDE*%'"
        << "DELETE FROM KAVRO.KAVRO_SESSION WHERE NAME LIKE '*BDE*%'";
    QTest::newRow("delete table;") << "  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                                   << "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO";
    QTest::newRow("delete with tag and from")
        << "delete /*PRG #4882*/ from kavro_pcp.parametros where ID_PARAMETROS = :OLD_ID_PARAMETROS"
        << "DELETE /*PRG #4882*/ FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = "
           ":OLD_ID_PARAMETROS";
    QTest::newRow("delete with tag, no from")
        << "DELETE /*PRG #4883*/ kavro_pcp.t WHERE id = :OLD_id"
        << "DELETE /*PRG #4883*/ FROM KAVRO_PCP.T WHERE ID = :OLD_id";
    QTest::newRow("empty literal is null") << "select '' x from dual"
                                           << "SELECT NULL X FROM DUAL";
    QTest::newRow("doubled quote kept") << "select 'it''s' from dual"
                                        << "SELECT 'it''s' FROM DUAL";
    QTest::newRow("routine without parentheses")
        << "select kavro.pkg_kavro.Get_Empresa EMPRESA from dual"
        << "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA() EMPRESA FROM DUAL";
    QTest::newRow("routine inside NVL")
        << "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT from DUAL"
        << "SELECT NVL(KAVRO__PKG_KAVRO__GET_NO_INSERT(),0) NO_INSERT FROM DUAL";
    QTest::newRow("routine with arguments")
        << "select substr(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10) h from t p"
        << "SELECT SUBSTR(KAVRO__CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10) H FROM T P";
    QTest::newRow("quoted alias with accent")
        << "select codigo \"Código\", descricao \"Descrição\" from t order by \"Código\""
        << "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM T ORDER BY \"Código\"";
    QTest::newRow("literals with (+) ; -- NEXTVAL")
        << "select 'a(+)b;--x.NEXTVAL /*c*/' v from dual"
        << "SELECT 'a(+)b;--x.NEXTVAL /*c*/' V FROM DUAL";
    QTest::newRow("comment untouched") << "select a /* sysdate x(+) */ from t -- b.nextval"
                                       << "SELECT A /* sysdate x(+) */ FROM T -- b.nextval";
    QTest::newRow("(+) on the left")
        << "select p.x, d.descricao from t p, lk d where d.id(+) = p.x"
        << "SELECT P.X, D.DESCRICAO FROM T P LEFT JOIN LK D ON D.ID = P.X";
    QTest::newRow("(+) on the right")
        << "select p.x from t p, lk d where p.x = d.id (+) order by p.x"
        << "SELECT P.X FROM T P LEFT JOIN LK D ON P.X = D.ID ORDER BY P.X";
    QTest::newRow("several conditions on one alias, inner join and a filter")
        << "select /*PRG #4882*/ p.x from t p, e e, lk d where e.id = p.e and d.id(+) = p.x "
           "and d.tipo(+) = 'E' and p.ativo = 1"
        << "SELECT /*PRG #4882*/ P.X FROM T P, E E LEFT JOIN LK D ON D.ID = P.X AND D.TIPO = "
           "'E' WHERE E.ID = P.E AND P.ATIVO = 1";
    QTest::newRow("outer table listed first") << "select 1 from lk d, t p where d.id(+) = p.x"
                                              << "SELECT 1 FROM T P LEFT JOIN LK D ON D.ID = P.X";
    QTest::newRow("concatenation") << "select '(' || a.b || ')' from t a"
                                   << "SELECT '(' || COALESCE(A.B,'') || ')' FROM T A";
    QTest::newRow("update with alias")
        << "UPDATE /*PRG #4883*/ kavro_pcp.parametro_numero_etiqueta n set n.numero_etiqueta = "
           "nvl(n.empresa, 1), n.empresa = :empresa where n.id = :OLD_id"
        << "UPDATE /*PRG #4883*/ KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA AS N SET NUMERO_ETIQUETA = "
           "NVL(N.EMPRESA, 1), EMPRESA = :empresa WHERE N.ID = :OLD_id";
    QTest::newRow("delete with alias") << "delete kavro_pcp.t x where x.id = 1"
                                       << "DELETE FROM KAVRO_PCP.T AS X WHERE X.ID = 1";
    QTest::newRow("parameters keep their case") << "select :empresa, :Old_X from dual"
                                                << "SELECT :empresa, :Old_X FROM DUAL";
}

void TstDialect::translate()
{
    QFETCH(QString, oracle);
    QFETCH(QString, sqlite);
    const erpdb::Translation tr = OracleDialect().translate(oracle);
    QCOMPARE(tr.sql, sqlite);
    QVERIFY(tr.cacheable);
}

void TstDialect::blockDetection_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("block");
    QTest::newRow("BEGIN") << "BEGIN KAVRO.SET_NLS_PARAMETERS; END;" << true;
    QTest::newRow("leading blanks, lower case") << "  \n  begin null; end ;  " << true;
    QTest::newRow("leading comment") << "/* x */ -- y\nBegin null; End;" << true;
    QTest::newRow("select") << "select 'BEGIN' from dual" << false;
    QTest::newRow("column named begin_x") << "begin_x" << false;
}

void TstDialect::blockDetection()
{
    QFETCH(QString, sql);
    QFETCH(bool, block);
    QCOMPARE(OracleDialect::isBlock(sql), block);
}

void TstDialect::setRoleKeepsNoSecret()
{
    const erpdb::Translation tr =
        OracleDialect().translate(QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY AB12'CD"));
    QCOMPARE(tr.sql, QStringLiteral("SELECT ERP_SET_ROLE('KAVRO_USER', 'AB12''CD')"));
    QVERIFY(!tr.cacheable);
}

void TstDialect::outerJoinResults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("left side, missing and empty codes")
        << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
           "where d.id(+) = p.code order by p.id"
        << QStringList{"1|Um", "2|<null>", "3|<null>"};
    QTest::newRow("right side") << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
                                   "where p.code = d.id(+) order by p.id"
                                << QStringList{"1|Um", "2|<null>", "3|<null>"};
    QTest::newRow("two conditions on one alias keep the row")
        << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
           "where d.id(+) = p.code and d.tipo(+) = 'S' order by p.id"
        << QStringList{"1|<null>", "2|<null>", "3|<null>"};
    QTest::newRow("inner join drops the row")
        << "select p.id, e.nome, d.descricao from kavro_pcp.t p, kavro_fis.e e, kavro_mat.lk d "
           "where e.id = p.empresa and d.id(+) = p.code order by p.id"
        << QStringList{"1|Alfa|Um", "3|Beta|<null>"};
    QTest::newRow("filter on the looked-up column without (+) acts as inner")
        << "select p.id from kavro_pcp.t p, kavro_mat.lk d where d.id(+) = p.code "
           "and d.tipo = 'E'"
        << QStringList{"1"};
}

void TstDialect::outerJoinResults()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER, CODE NUMBER, EMPRESA NUMBER)");
    db.exec("CREATE TABLE KAVRO_MAT.LK (ID NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(40), TIPO "
            "VARCHAR2(1))");
    db.exec("CREATE TABLE KAVRO_FIS.E (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40))");
    db.exec("INSERT INTO KAVRO_PCP.T VALUES (1, 10, 1), (2, 99, 9), (3, NULL, 2)");
    db.exec("INSERT INTO KAVRO_MAT.LK VALUES (10, 'Um', 'E'), (20, 'Dois', 'S')");
    db.exec("INSERT INTO KAVRO_FIS.E VALUES (1, 'Alfa'), (2, 'Beta')");
    QCOMPARE(db.rows(sql), expected);
}

void TstDialect::wrappedListWithFilterAndSort()
{
    // The list statement shape: a derived table of outer joins, then the
    // filter and sort clauses appended after the closing parenthesis.
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER, CODE NUMBER)");
    db.exec("CREATE TABLE KAVRO_MAT.LK (ID NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(40))");
    db.exec("INSERT INTO KAVRO_PCP.T VALUES (1, 10), (2, 20), (3, NULL)");
    db.exec("INSERT INTO KAVRO_MAT.LK VALUES (10, 'Código A'), (20, 'Código B')");
    const QString sql = QStringLiteral("select /*PRG #4882*/ *\n"
                                       " from(\n"
                                       "      select p.*,\n"
                                       "             d.descricao \"Descrição\"\n"
                                       "        from kavro_pcp.t p,\n"
                                       "             kavro_mat.lk d\n"
                                       "       where d.id(+)          = p.code\n"
                                       "         order by p.id\n"
                                       "     )\n"
                                       "/* Clausula WHERE */\n"
                                       "WHERE \n"
                                       "\"Descrição\" LIKE :P1 || '%'\n"
                                       "/* Clausula ORDER BY */\n"
                                       "ORDER BY \"Descrição\" DESC");
    QCOMPARE(db.rows(sql, {QStringLiteral("Código")}),
             (QStringList{"2|20|Código B", "1|10|Código A"}));
}

void TstDialect::concatenationIgnoresNull()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.PB (CODIGO_EMPRESA NUMBER, ESTACAO VARCHAR2(30))");
    db.exec("INSERT INTO KAVRO_PCP.PB VALUES (1, 'PC01'), (12, NULL)");
    const QString sql = QStringLiteral(
        "select /*PRG #7619*/ '('|| TRIM(to_char(pb.codigo_empresa,'00')) ||') '|| pb.estacao "
        "desc_estacao from kavro_pcp.pb pb order by pb.codigo_empresa, pb.estacao");
    QCOMPARE(db.rows(sql), (QStringList{"(01) PC01", "(12) "}));
}

void TstDialect::literalsStayUntouched()
{
    Db db;
    QCOMPARE(db.rows("select 'x(+)y; -- a.NEXTVAL /* */' v, 'sysdate' w from dual"),
             QStringList{"x(+)y; -- a.NEXTVAL /* */|sysdate"});
}

void TstDialect::forLoopBlock()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.PARAMETROS (CODIGO_EMPRESA NUMBER, "
            "BLOQUEIO_PRODUTOS_INATIVOS NUMBER, HORA_BLOQUEIO_PRODUTO NUMBER)");
    db.exec("INSERT INTO KAVRO_PCP.PARAMETROS VALUES (1, 1, 0.1), (2, 1, 0.2), (3, 0, 0.3), "
            "(4, 1, 0.4)");
    const QString block =
        QStringLiteral("BEGIN\n"
                       "  FOR REG IN (SELECT CODIGO_EMPRESA\n"
                       "                FROM KAVRO_PCP.PARAMETROS P\n"
                       "               WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA\n"
                       "                 AND P.BLOQUEIO_PRODUTOS_INATIVOS = 1) LOOP\n"
                       "    UPDATE KAVRO_PCP.PARAMETROS P\n"
                       "       SET HORA_BLOQUEIO_PRODUTO = :HORA_BLOQUEIO_PRODUTO\n"
                       "     WHERE CODIGO_EMPRESA = REG.CODIGO_EMPRESA;\n"
                       "  END LOOP;\n"
                       "END;");
    auto stmt = db.driver().prepare(block);
    QCOMPARE(stmt->parameterCount(), 2);
    QCOMPARE(stmt->parameterName(0), QStringLiteral("CODIGO_EMPRESA"));
    QCOMPARE(stmt->parameterName(1), QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
    stmt->bind(0, 2.0, db::FieldType::Float);
    stmt->bind(1, 0.125, db::FieldType::Float);
    stmt->execute();
    QCOMPARE(stmt->rowsAffected(), 2);
    QCOMPARE(db.rows("select codigo_empresa, hora_bloqueio_produto from kavro_pcp.parametros "
                     "order by 1"),
             (QStringList{"1|0.125", "2|0.2", "3|0.3", "4|0.125"}));
}

void TstDialect::blockWithOddSpacingAndCommit()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_VEN.PRODUTO (CODIGO_PRODUTO VARCHAR2(20), "
            "IMPRIME_ETIQUETA_QUARTEIO NUMBER)");
    db.exec("INSERT INTO KAVRO_VEN.PRODUTO VALUES ('A1', 0), ('B2', NULL)");
    db.driver().startTransaction();
    auto stmt = db.driver().prepare(
        QStringLiteral("begin \n UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 1 \n"
                       "  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO ;  \n  commit ; \nend ;  "));
    QCOMPARE(stmt->parameterCount(), 1);
    stmt->bind(0, QStringLiteral("B2"), db::FieldType::Text);
    stmt->execute();
    QVERIFY(!db.driver().inTransaction());
    db.driver().rollback();
    QCOMPARE(db.rows("select codigo_produto from kavro_ven.produto where "
                     "imprime_etiqueta_quarteio = 1"),
             QStringList{"B2"});
}

void TstDialect::blockErrors_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown procedure")
        << "BEGIN KAVRO.NAO_EXISTE(1); END;"
        << "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'KAVRO.NAO_EXISTE' must be "
           "declared";
    QTest::newRow("missing END") << "BEGIN NULL;"
                                 << "ORA-06550: line 1, column 1:\nPLS-00103: "
                                    "Encountered the symbol \"end-of-file\"";
    QTest::newRow("unclosed loop")
        << "BEGIN FOR R IN (SELECT 1 X FROM DUAL) LOOP NULL; END;"
        << "ORA-06550: line 1, column 1:\nPLS-00103: Encountered the symbol \";\"";
}

void TstDialect::blockErrors()
{
    QFETCH(QString, block);
    QFETCH(QString, message);
    Db db;
    try {
        db.driver().prepare(block)->execute();
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TstDialect::blocksOfTheModule()
{
    // The module's blocks, verbatim, on the whole schema and its stored code.
    ErpTestDatabase erp;
    erp.exec(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"));
    erp.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"),
             {{QStringLiteral("empresa"), 3.0}});
    QCOMPARE(erp.value(QStringLiteral("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual")),
             QVariant(3.0));

    // A finding is written first, so that the clean-up has something to remove.
    erp.exec(QStringLiteral("BEGIN"
                            "  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                            ":empresa, NULL, 'CHAVE', 'NF', '123', 'Conta não cadastrada');"
                            "END;"),
             {{QStringLiteral("empresa"), 1.0}});
    erp.exec(QStringLiteral("BEGIN"
                            "  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
                            "END;"));
    QCOMPARE(erp.value(QStringLiteral("select count(*) from "
                                      "kavro_fis.inconsistencia_contabilizacao")),
             QVariant(1.0));
    erp.exec(QStringLiteral("BEGIN"
                            "  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                            "  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                            "END;"));
    QCOMPARE(erp.value(QStringLiteral("select count(*) from "
                                      "kavro_fis.inconsistencia_contabilizacao")),
             QVariant(0.0));

    const double nextRun = 45356.125;
    erp.exec(QStringLiteral("  BEGIN                                          \n"
                            "     KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate, "
                            ":p_interval , :p_what); \n"
                            "  END;    "),
             {{QStringLiteral("job"), 7.0},
              {QStringLiteral("p_nextDate"), QDateTime(QDate(2024, 3, 5), QTime(3, 0))},
              {QStringLiteral("p_interval"), QStringLiteral("trunc(SYSDATE) + 1 +  0.125")},
              {QStringLiteral("p_what"),
               QStringLiteral(" begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     "
                              "COMMIT;        end;             ")}});
    QCOMPARE(erp.value(QStringLiteral("  SELECT JOB JOB                        FROM DBA_JOBS  "
                                      "  WHERE NEXT_DATE = :D"),
                       {{QStringLiteral("D"), nextRun}}),
             QVariant(7.0));
    erp.exec(QStringLiteral("BEGIN                                         \n"
                            "  KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); \n"
                            "END;     "),
             {{QStringLiteral("numero_job"), 7.0}});
    QCOMPARE(erp.value(QStringLiteral("  SELECT MAX(JOB) MAIOR_JOB         FROM DBA_JOBS    ")),
             QVariant());

    // The copy procedure is reached with both parameters; an unknown origin is
    // refused by the database.
    const QString copy = QStringLiteral(
        "BEGIN\n"
        "  KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca(:ID_PARAMETRO_BALANCA_ORIGEM, "
        ":ESTACAO_DESTINO);\n"
        "END;");
    QCOMPARE(erp.error(copy, {{QStringLiteral("ID_PARAMETRO_BALANCA_ORIGEM"), 999.0},
                              {QStringLiteral("ESTACAO_DESTINO"), QStringLiteral("PC2")}}),
             QStringLiteral("ORA-20101: Estação de origem (código 999) não cadastrada!"));
}

QTEST_GUILESS_MAIN(TstDialect)
#include "tst_dialect.moc"
