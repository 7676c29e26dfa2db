/*
 * Exercises the translation of Oracle-style SQL and PL/SQL blocks for an embedded SQLite database
 * in two ways. The string tests call OracleDialect directly and compare the rewritten text. The
 * execution tests run the Oracle text through a DriverTestDb or ErpTestDatabase and check result
 * rows, column types, bound parameters, transactions and the Oracle-style error texts. Each
 * data-driven slot is fed by its matching _data function through the usual QtTest pairing, and
 * each test that runs SQL builds its own database, tables and rows first. The expected lists show
 * each result row as its columns joined by '|', with null shown as <null>.
 */
#include "DriverTestDb.h"
#include "ErpTestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/OracleDialect.h"
#include "platform/erpdb/SqliteDriver.h"

#include <QtTest>

using erpdb::OracleDialect;

using Db = DriverTestDb;

// A QtTest case with no shared state: every slot stands alone, so slots can be added or reordered
// freely.
class TstDialect : public QObject {
    Q_OBJECT

private slots:
    // Each X_data slot declares columns and rows; QtTest then calls X once per row, and QFETCH
    // reads that row's values by column name.
    void translate_data();
    void translate();
    void blockDetection_data();
    void blockDetection();
    void setRoleKeepsNoSecret();
    void outerJoinResults_data();
    void outerJoinResults();
    void wrappedListWithFilterAndSort();
    void concatenationIgnoresNull();
    void nullOrdering_data();
    void nullOrdering();
    void textComparedWithNumber_data();
    void textComparedWithNumber();
    void keyComparedWithParameterUsesIndex();
    void computedDates_data();
    void computedDates();
    void computedEmptyTextIsNull_data();
    void computedEmptyTextIsNull();
    void caseInConcatenation();
    void minusIsExcept();
    void untranslatableRefused_data();
    void untranslatableRefused();
    void literalsStayUntouched();
    void forLoopBlock();
    void blockWithOddSpacingAndCommit();
    void blockErrors_data();
    void blockErrors();
    void blocksOfTheModule();
};

// Each row pairs an Oracle statement with the exact text the dialect must produce. Outside
// literals, quoted identifiers, comments and :parameters, everything comes out upper-cased.
void TstDialect::translate_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("sqlite");

    // The server clock becomes a call to ERP_SYSDATE(), which the embedded database must supply as
    // a function.
    QTest::newRow("server clock") << "select sysdate \"Data\" from dual"
                                  << "SELECT ERP_SYSDATE() \"Data\" FROM DUAL";
    // A sequence's NEXTVAL turns into ERP_NEXTVAL with the full upper-cased sequence name, schema
    // included when given, passed as a text literal.
    QTest::newRow("sequence, schema-qualified")
        << "SELECT Kavro_Pcp.SQ_Parametros.NEXTVAL SEQUENCIAL FROM DUAL"
        << "SELECT ERP_NEXTVAL('KAVRO_PCP.SQ_PARAMETROS') SEQUENCIAL FROM DUAL";
    QTest::newRow("sequence, bare") << "select sq_x.nextval from dual"
                                    << "SELECT ERP_NEXTVAL('SQ_X') FROM DUAL";
    // Oracle allows DELETE without FROM; SQLite needs the keyword, so it is inserted before the
    // table name, after any leading comment.
    QTest::newRow("delete without from")
        << "delete kavro.kavro_session where name like '*BDE*%'"
        << "DELETE FROM KAVRO.KAVRO_SESSION WHERE NAME LIKE '*BDE*%'";
    // The trailing semicolon is dropped and the leading blanks are kept as they are.
    QTest::newRow("delete table;") << "  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                                   << "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO";
    QTest::newRow("delete with tag and from")
        << "delete /*PRG #4882*/ from kavro_pcp.parametros where ID_PARAMETROS = :OLD_ID_PARAMETROS"
        << "DELETE /*PRG #4882*/ FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = "
           ":OLD_ID_PARAMETROS";
    QTest::newRow("delete with tag, no from")
        << "DELETE /*PRG #4883*/ kavro_pcp.t WHERE id = :OLD_id"
        << "DELETE /*PRG #4883*/ FROM KAVRO_PCP.T WHERE ID = :OLD_id";
    // Oracle treats the empty literal as null, so '' is rewritten to the keyword NULL. The doubled
    // quote in the next row shows that a non-empty literal keeps its escaping.
    QTest::newRow("empty literal is null") << "select '' x from dual"
                                           << "SELECT NULL X FROM DUAL";
    QTest::newRow("doubled quote kept") << "select 'it''s' from dual"
                                        << "SELECT 'it''s' FROM DUAL";
    // A dotted routine name becomes one identifier, with the dots replaced by double underscores.
    // Empty parentheses are added when none follow, while existing arguments are kept.
    QTest::newRow("routine without parentheses")
        << "select kavro.pkg_kavro.Get_Empresa EMPRESA from dual"
        << "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA() EMPRESA FROM DUAL";
    QTest::newRow("routine inside NVL")
        << "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT from DUAL"
        << "SELECT NVL(KAVRO__PKG_KAVRO__GET_NO_INSERT(),0) NO_INSERT FROM DUAL";
    QTest::newRow("routine with arguments")
        << "select substr(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10) h from t p"
        << "SELECT SUBSTR(KAVRO__CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10) H FROM T P";
    // Every ascending ORDER BY term, even one naming a quoted alias, gets NULLS LAST so that nulls
    // sort as Oracle puts them.
    QTest::newRow("quoted alias with accent")
        << "select codigo \"Código\", descricao \"Descrição\" from t order by \"Código\""
        << "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM T ORDER BY \"Código\" NULLS "
           "LAST";
    // Text inside literals and comments is left alone, even when it looks like (+), a semicolon, a
    // line comment or NEXTVAL.
    QTest::newRow("literals with (+) ; -- NEXTVAL")
        << "select 'a(+)b;--x.NEXTVAL /*c*/' v from dual"
        << "SELECT 'a(+)b;--x.NEXTVAL /*c*/' V FROM DUAL";
    QTest::newRow("comment untouched") << "select a /* sysdate x(+) */ from t -- b.nextval"
                                       << "SELECT A /* sysdate x(+) */ FROM T -- b.nextval";
    // The (+) marker names the optional side: the marked table moves into a LEFT JOIN, and the
    // condition moves into its ON clause with the marker removed, whichever side of '=' it stands
    // on.
    QTest::newRow("(+) on the left")
        << "select p.x, d.descricao from t p, lk d where d.id(+) = p.x"
        << "SELECT P.X, D.DESCRICAO FROM T P LEFT JOIN LK D ON D.ID = P.X";
    QTest::newRow("(+) on the right")
        << "select p.x from t p, lk d where p.x = d.id (+) order by p.x"
        << "SELECT P.X FROM T P LEFT JOIN LK D ON P.X = D.ID ORDER BY P.X NULLS LAST";
    // Worked case: both conditions on D carry (+) and join the ON clause with AND. E has no
    // marker, so it stays in the comma list, and its condition stays in WHERE together with the
    // plain filter.
    QTest::newRow("several conditions on one alias, inner join and a filter")
        << "select /*PRG #4882*/ p.x from t p, e e, lk d where e.id = p.e and d.id(+) = p.x "
           "and d.tipo(+) = 'E' and p.ativo = 1"
        << "SELECT /*PRG #4882*/ P.X FROM T P, E E LEFT JOIN LK D ON D.ID = P.X AND D.TIPO = "
           "'E' WHERE E.ID = P.E AND P.ATIVO = 1";
    // The outer-joined table is listed first here, yet it is moved behind the table it depends on.
    QTest::newRow("outer table listed first") << "select 1 from lk d, t p where d.id(+) = p.x"
                                              << "SELECT 1 FROM T P LEFT JOIN LK D ON D.ID = P.X";
    // Every operand of a || chain becomes an argument of a single ERP_CONCAT call. A CASE
    // expression or an arithmetic term counts as one operand.
    QTest::newRow("concatenation") << "select '(' || a.b || ')' from t a"
                                   << "SELECT ERP_CONCAT('(', A.B, ')') FROM T A";
    QTest::newRow("concatenation of CASE and arithmetic")
        << "select 'n' || case when a.x = 1 then 'um' else 'outro' end || a.y * 2 v from t a"
        << "SELECT ERP_CONCAT('n', CASE WHEN A.X = 1 THEN 'um' ELSE 'outro' END, A.Y * 2) V FROM "
           "T A";
    QTest::newRow("MINUS") << "select a from t minus select a from u"
                           << "SELECT A FROM T EXCEPT SELECT A FROM U";
    // NULLS FIRST or LAST is decided per term: DESC gets NULLS FIRST, ASC or no direction gets
    // NULLS LAST, and a term that already states its null order is kept as written.
    QTest::newRow("nulls order per term")
        << "select a from t order by a desc, b, c nulls first, 2 asc"
        << "SELECT A FROM T ORDER BY A DESC NULLS FIRST, B NULLS LAST, C NULLS FIRST, 2 ASC "
           "NULLS LAST";
    // The UPDATE alias gets AS, and the columns on the left side of SET lose the alias prefix.
    // Conditions and right-hand values keep the prefix.
    QTest::newRow("update with alias")
        << "UPDATE /*PRG #4883*/ kavro_pcp.parametro_numero_etiqueta n set n.numero_etiqueta = "
           "nvl(n.empresa, 1), n.empresa = :empresa where n.id = :OLD_id"
        << "UPDATE /*PRG #4883*/ KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA AS N SET NUMERO_ETIQUETA = "
           "NVL(N.EMPRESA, 1), EMPRESA = :empresa WHERE N.ID = :OLD_id";
    QTest::newRow("delete with alias") << "delete kavro_pcp.t x where x.id = 1"
                                       << "DELETE FROM KAVRO_PCP.T AS X WHERE X.ID = 1";
    // The parameter names keep their case even though the rest of the statement is upper-cased.
    QTest::newRow("parameters keep their case") << "select :empresa, :Old_X from dual"
                                                << "SELECT :empresa, :Old_X FROM DUAL";
}

// Every statement in these rows is expected to be marked cacheable.
void TstDialect::translate()
{
    QFETCH(QString, oracle);
    QFETCH(QString, sqlite);
    const erpdb::Translation tr = OracleDialect().translate(oracle);
    QCOMPARE(tr.sql, sqlite);
    QVERIFY(tr.cacheable);
}

// Whether a text is a PL/SQL block decides how it is run. Only a leading BEGIN word counts, after
// blanks and comments and in any case.
void TstDialect::blockDetection_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("block");
    QTest::newRow("BEGIN") << "BEGIN KAVRO.SET_NLS_PARAMETERS; END;" << true;
    QTest::newRow("leading blanks, lower case") << "  \n  begin null; end ;  " << true;
    QTest::newRow("leading comment") << "/* x */ -- y\nBegin null; End;" << true;
    QTest::newRow("select") << "select 'BEGIN' from dual" << false;
    // BEGIN as the start of a longer identifier, or inside a literal, is not a block.
    QTest::newRow("column named begin_x") << "begin_x" << false;
}

void TstDialect::blockDetection()
{
    QFETCH(QString, sql);
    QFETCH(bool, block);
    QCOMPARE(OracleDialect::isBlock(sql), block);
}

// SET ROLE becomes a call to ERP_SET_ROLE with the role and password as literals. The stray quote
// in the password is doubled, and the result is marked not cacheable because its text holds the
// password.
void TstDialect::setRoleKeepsNoSecret()
{
    const erpdb::Translation tr =
        OracleDialect().translate(QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY AB12'CD"));
    QCOMPARE(tr.sql, QStringLiteral("SELECT ERP_SET_ROLE('KAVRO_USER', 'AB12''CD')"));
    QVERIFY(!tr.cacheable);
}

// Data shared by the rows: T holds (1, code 10, empresa 1), (2, 99, 9) and (3, NULL, 2); LK holds
// 10 'Um' 'E' and 20 'Dois' 'S'; E holds 1 'Alfa' and 2 'Beta'.
void TstDialect::outerJoinResults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    // Row 1 finds code 10. Row 2's code 99 has no match, and row 3's null code matches nothing,
    // yet both rows are kept with a null description.
    QTest::newRow("left side, missing and empty codes")
        << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
           "where d.id(+) = p.code order by p.id"
        << QStringList{"1|Um", "2|<null>", "3|<null>"};
    QTest::newRow("right side") << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
                                   "where p.code = d.id(+) order by p.id"
                                << QStringList{"1|Um", "2|<null>", "3|<null>"};
    // d.tipo(+) = 'S' sits in the ON clause, so row 1's match, whose type is 'E', is rejected
    // without losing the row: every description is null.
    QTest::newRow("two conditions on one alias keep the row")
        << "select p.id, d.descricao from kavro_pcp.t p, kavro_mat.lk d "
           "where d.id(+) = p.code and d.tipo(+) = 'S' order by p.id"
        << QStringList{"1|<null>", "2|<null>", "3|<null>"};
    // e.id = p.empresa stays an inner join. Row 2's empresa 9 has no E row, so row 2 disappears,
    // while row 3 keeps Beta with a null description.
    QTest::newRow("inner join drops the row")
        << "select p.id, e.nome, d.descricao from kavro_pcp.t p, kavro_fis.e e, kavro_mat.lk d "
           "where e.id = p.empresa and d.id(+) = p.code order by p.id"
        << QStringList{"1|Alfa|Um", "3|Beta|<null>"};
    // Without (+), the condition on d.tipo stays in WHERE. Rows whose lookup is null fail it, so
    // only row 1 survives.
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
    // The schema prefix in each table name must be accepted by the test database as written.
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
    // The derived table carries its own ORDER BY, and the outer WHERE uses the quoted alias
    // together with a bound prefix joined to '%' by ||.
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
    // :P1 gets 'Código', so both rows match the LIKE, and DESC on the description puts B before A.
    // p.* spreads into ID and CODE ahead of the description.
    QCOMPARE(db.rows(sql, {QStringLiteral("Código")}),
             (QStringList{"2|20|Código B", "1|10|Código A"}));
}

void TstDialect::concatenationIgnoresNull()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.PB (CODIGO_EMPRESA NUMBER, ESTACAO VARCHAR2(30))");
    db.exec("INSERT INTO KAVRO_PCP.PB VALUES (1, 'PC01'), (12, NULL)");
    // Oracle's || treats null as empty text: row 12 has a null station, yet it still gives "(12) "
    // instead of a null result. to_char with the mask '00' pads company 1 to '01'.
    const QString sql = QStringLiteral(
        "select /*PRG #7619*/ '('|| TRIM(to_char(pb.codigo_empresa,'00')) ||') '|| pb.estacao "
        "desc_estacao from kavro_pcp.pb pb order by pb.codigo_empresa, pb.estacao");
    QCOMPARE(db.rows(sql), (QStringList{"(01) PC01", "(12) "}));
}

// Rows of N as (id, v, t, k): (1, 2, 'b', 1), (2, null, null, 1) and (3, 1, 'a', 2). Ascending by
// v gives 3, 1, 2, nulls last; descending gives 2, 1, 3, nulls first.
void TstDialect::nullOrdering_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    const QStringList ascending{"3", "1", "2"};
    const QStringList descending{"2", "1", "3"};
    QTest::newRow("ascending") << "select id from kavro_pcp.n order by v" << ascending;
    QTest::newRow("ASC") << "select id from kavro_pcp.n order by v asc" << ascending;
    QTest::newRow("DESC") << "select id from kavro_pcp.n order by v desc" << descending;
    QTest::newRow("ascending NULLS FIRST")
        << "select id from kavro_pcp.n order by v nulls first" << QStringList{"2", "3", "1"};
    QTest::newRow("DESC NULLS LAST")
        << "select id from kavro_pcp.n order by v desc nulls last" << QStringList{"1", "3", "2"};
    // The index on T must not change where nulls sort, so the text column shows the same pattern
    // as V.
    QTest::newRow("indexed text column")
        << "select id from kavro_pcp.n order by t" << QStringList{"3", "1", "2"};
    QTest::newRow("indexed text column DESC")
        << "select id from kavro_pcp.n order by t desc" << QStringList{"2", "1", "3"};
    // Worked: the first term is k, so ids 1 and 2 come first. Their v values are 2 and null, and
    // the DESC order puts the null first, giving id 2 and then id 1; id 3 with k 2 comes last.
    QTest::newRow("second term and position")
        << "select k, id from kavro_pcp.n order by 1, v desc" << QStringList{"1|2", "1|1", "2|3"};
    // The outer sort appended after the derived table still gets NULLS FIRST for DESC, so the null
    // row leads.
    QTest::newRow("wrapped select, sort appended by a window")
        << "select * from (select id, v from kavro_pcp.n order by v) "
           "/* Clausula WHERE */ where id > 0 /* Clausula ORDER BY */ order by 2 desc"
        << QStringList{"2|<null>", "1|2", "3|1"};
    // The null order applies inside a subquery too: DESC with LIMIT 1 picks id 2, whose v is null.
    QTest::newRow("subquery in a condition")
        << "select id from kavro_pcp.n where id = (select id from kavro_pcp.n m order by m.v "
           "desc limit 1)"
        << QStringList{"2"};
    // The ORDER BY inside OVER is also given null order: v ascending numbers id 3, then 1, then 2
    // (the null).
    QTest::newRow("analytic function")
        << "select id, row_number() over (order by v) from kavro_pcp.n order by id"
        << QStringList{"1|2", "2|3", "3|1"};
    // The compound takes the values 2, null and 1 from N plus one null from DUAL, and sorting by
    // position DESC puts both nulls first.
    QTest::newRow("compound") << "select v from kavro_pcp.n union all select null from dual "
                                 "order by 1 desc"
                              << QStringList{"<null>", "<null>", "2", "1"};
}

void TstDialect::nullOrdering()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.N (ID NUMBER PRIMARY KEY, V NUMBER, T VARCHAR2(5), K NUMBER)");
    db.exec("CREATE INDEX KAVRO_PCP.N_T ON KAVRO_PCP.N (T)");
    db.exec("INSERT INTO KAVRO_PCP.N VALUES (1, 2, 'b', 1), (2, NULL, NULL, 1), (3, 1, 'a', 2)");
    QCOMPARE(db.rows(sql), expected);
}

// Rows of C as (id, n, s): (1, 12, '12'), (2, 5, 'abc') and (3, null, '012'). Text compared with
// the number column n is read as a number, while text compared with the text column s stays text.
void TstDialect::textComparedWithNumber_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("expected");

    // Every row that should fail expects exactly this message as its only element, because the
    // runner stores a caught error that way.
    const QString invalid = QStringLiteral("ORA-01722: invalid number");
    const QString base = QStringLiteral("select id from kavro_pcp.c where ");
    QTest::newRow("literal reads as a number")
        << base + "n = '12'" << QVariantList{} << QStringList{"1"};
    QTest::newRow("bound text reads as a number")
        << base + "n = :V" << QVariantList{QStringLiteral("12")} << QStringList{"1"};
    // Blanks around a bound number are ignored: ' 12 ' matches 12.
    QTest::newRow("bound text with blanks")
        << base + "n = :V" << QVariantList{QStringLiteral(" 12 ")} << QStringList{"1"};
    // With the value on the left, '6' < n holds only for 12, so row 2's 5 is not returned.
    QTest::newRow("value on the left")
        << base + ":V < n order by id" << QVariantList{QStringLiteral("6")} << QStringList{"1"};
    QTest::newRow("computed column")
        << base + "n + 0 = :V" << QVariantList{QStringLiteral("12")} << QStringList{"1"};
    // NVL turns row 3's null into 0, which matches '0' read as a number.
    QTest::newRow("NVL of a number")
        << base + "nvl(n, 0) = '0'" << QVariantList{} << QStringList{"3"};
    QTest::newRow("column computed by a subquery")
        << "select id from (select id, n * 1 m from kavro_pcp.c) where m = :V"
        << QVariantList{QStringLiteral("5")} << QStringList{"2"};
    QTest::newRow("column of a subquery")
        << "select id from (select c.* from kavro_pcp.c c) "
           "where n >= :V order by id"
        << QVariantList{QStringLiteral("5.0")} << QStringList{"1", "2"};
    // Both the literal '12' and the bound ' 5' are read as numbers, so the IN list finds 12 and 5.
    QTest::newRow("IN list") << base + "n in ('12', :V) order by id"
                             << QVariantList{QStringLiteral(" 5")} << QStringList{"1", "2"};
    QTest::newRow("BETWEEN") << base + "n between '4' and :V order by id"
                             << QVariantList{QStringLiteral("12")} << QStringList{"1", "2"};
    // s is text, so '012' matches only row 3, and '12' bound against s matches only row 1.
    QTest::newRow("text column compared as text")
        << base + "s = '012'" << QVariantList{} << QStringList{"3"};
    QTest::newRow("text column, bound text")
        << base + "s = :V" << QVariantList{QStringLiteral("12")} << QStringList{"1"};
    // As text, '12' and 'abc' sort after '100', while '012' sorts before it, so rows 1 and 2 come
    // back.
    QTest::newRow("text column ordered as text")
        << base + "s > :V order by id" << QVariantList{QStringLiteral("100")}
        << QStringList{"1", "2"};
    // The update returns no rows. The runner then checks that only row 2, whose id matched ' 2 ',
    // got s = 'x'.
    QTest::newRow("key of an update") << "update kavro_pcp.c set s = 'x' where id = :V"
                                      << QVariantList{QStringLiteral(" 2 ")} << QStringList{};
    // Oracle knows no empty text: bound against a number it is null, never
    // ORA-01722, and finds nothing.
    QTest::newRow("bound empty text is null")
        << base + "n = :V" << QVariantList{QString(QLatin1String(""))} << QStringList{};
    // The empty bind is null, so n * 2 < null is unknown for every row, and only the id = 3 branch
    // finds a row.
    QTest::newRow("bound empty text, computed column")
        << base + "n * 2 < :V or id = 3" << QVariantList{QString(QLatin1String(""))}
        << QStringList{"3"};
    QTest::newRow("bound empty text in an IN list")
        << base + "n in (12, :V) order by id" << QVariantList{QString(QLatin1String(""))}
        << QStringList{"1"};
    // Text that is not a number raises ORA-01722 the moment it is compared with a number, whether
    // it is a literal, a bind, inside IN, or in an update.
    QTest::newRow("literal that is no number")
        << base + "n > 'abc'" << QVariantList{} << QStringList{invalid};
    QTest::newRow("bound text that is no number")
        << base + "n = :V" << QVariantList{QStringLiteral("12a")} << QStringList{invalid};
    QTest::newRow("computed column, no number")
        << base + "n * 2 < :V" << QVariantList{QStringLiteral("abc")} << QStringList{invalid};
    QTest::newRow("subquery column, no number")
        << "select id from (select id, n * 1 m from kavro_pcp.c) where m = :V"
        << QVariantList{QStringLiteral("x")} << QStringList{invalid};
    QTest::newRow("IN list, no number")
        << base + "n in (1, 'um')" << QVariantList{} << QStringList{invalid};
    QTest::newRow("in an update") << "update kavro_pcp.c set s = 'x' where n = :V"
                                  << QVariantList{QStringLiteral("doze")} << QStringList{invalid};
    // The filter builder's test run: the bind is converted even though no row
    // is ever compared.
    QTest::newRow("bound text, condition that finds nothing")
        << base + "n = :V and 1 = 0" << QVariantList{QStringLiteral("abc")} << QStringList{invalid};
}

// A DbError does not fail the test on its own: its message becomes the whole result, so error rows
// and data rows are compared the same way.
void TstDialect::textComparedWithNumber()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.C (ID NUMBER PRIMARY KEY, N NUMBER, S VARCHAR2(10))");
    db.exec("INSERT INTO KAVRO_PCP.C VALUES (1, 12, '12'), (2, 5, 'abc'), (3, NULL, '012')");
    QStringList got;
    try {
        got = db.rows(sql, values);
    } catch (const db::DbError& e) {
        got = QStringList{e.message()};
    }
    QCOMPARE(got, expected);
    // Only for an update that succeeded, check that the key comparison changed exactly row 2.
    if (sql.startsWith(QLatin1String("update")) && expected.isEmpty())
        QCOMPARE(db.rows("select id from kavro_pcp.c where s = 'x'"), QStringList{"2"});
}

void TstDialect::keyComparedWithParameterUsesIndex()
{
    // The checked parameter is a constant of the statement: the key's index
    // still finds the row.
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.K (ID NUMBER PRIMARY KEY, V NUMBER)");
    const QStringList plan =
        db.rows("explain query plan select v from kavro_pcp.k where id = :ID", {1.0});
    // Only the presence of USING INDEX in the joined plan text is checked, and the whole plan is
    // printed if it is missing.
    QVERIFY2(plan.join(u' ').contains(QLatin1String("USING INDEX")), qPrintable(plan.join(u' ')));
}

// Each row lists the type code expected for each result column of the statement, in order.
void TstDialect::computedDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<int>>("types");

    const int date = int(db::FieldType::DateTime);
    const int number = int(db::FieldType::Float);
    const int text = int(db::FieldType::Text);
    // SYSDATE and TRUNC(SYSDATE) + 1 must both report as date-time, even though the second is
    // computed.
    QTest::newRow("SYSDATE, TRUNC(SYSDATE) + 1")
        << "select sysdate, trunc(sysdate)+1 from dual" << QList<int>{date, date};
    QTest::newRow("TO_DATE, date minus a number, NVL of dates")
        << "select to_date('05/03/2024', 'DD/MM/YYYY') a, e.d - 1 b, nvl(e.d, sysdate) c "
           "from kavro_pcp.e e"
        << QList<int>{date, date, date};
    QTest::newRow("TRUNC to the month, MAX, CASE of dates")
        << "select trunc(e.d, 'MM'), max(e.d) m, case when e.n > 0 then e.d end x "
           "from kavro_pcp.e e"
        << QList<int>{date, date, date};
    // A date minus a date is a number of days, TRUNC of a number stays a number, and to_char gives
    // text.
    QTest::newRow("date minus date, TRUNC of a number, text")
        << "select sysdate - e.d, trunc(e.n), to_char(e.d, 'DD') from kavro_pcp.e e"
        << QList<int>{number, number, text};
    // The star expands to E's columns with their declared types, D as a date and N as a number,
    // between the computed columns on each side.
    QTest::newRow("around a star") << "select sysdate a, e.*, e.d + 1 z from kavro_pcp.e e"
                                   << QList<int>{date, date, number, date};
    // The type of a computed column must survive being read through the outer select of a derived
    // table.
    QTest::newRow("wrapped by a window")
        << "select * from (select e.n, trunc(e.d) dia from kavro_pcp.e e) where n = 1"
        << QList<int>{number, date};
}

void TstDialect::computedDates()
{
    QFETCH(QString, sql);
    QFETCH(QList<int>, types);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.E (D DATE, N NUMBER)");
    db.exec("INSERT INTO KAVRO_PCP.E VALUES (45356.5, 1)");
    // The statement is prepared through the driver instead of Db::rows, so that the column types
    // and the raw values can be read.
    auto stmt = db.driver().prepare(sql);
    stmt->execute();
    QVERIFY(stmt->next());
    QCOMPARE(stmt->columnCount(), types.size());
    for (int c = 0; c < types.size(); ++c) {
        QCOMPARE(int(stmt->columnType(c)), types[c]);
        // For each date-time column, the value must arrive as a QDateTime and not as a number or
        // text.
        if (types[c] == int(db::FieldType::DateTime))
            QCOMPARE(stmt->value(c).typeId(), int(QMetaType::QDateTime));
    }
    // TRUNC(SYSDATE) + 1 must be midnight of the day after the clock value read in column 0.
    if (sql.contains(QLatin1String("trunc(sysdate)+1"))) {
        QCOMPARE(stmt->value(1).toDateTime(),
                 QDateTime(stmt->value(0).toDateTime().date().addDays(1), QTime(0, 0)));
    }
}

// Each expression is evaluated against one row, where A and B are null and N is 12. Expected "x"
// means the inner expression produced Oracle's null, because Oracle has no empty text.
void TstDialect::computedEmptyTextIsNull_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("NVL of TRIM of blanks") << "nvl(trim('   '), 'x')"
                                           << "x";
    QTest::newRow("NVL of empty || empty") << "nvl('' || '', 'x')"
                                           << "x";
    QTest::newRow("null || null") << "nvl(null || null, 'x')"
                                  << "x";
    QTest::newRow("column || column, both null") << "nvl(e.a || e.b, 'x')"
                                                 << "x";
    QTest::newRow("SUBSTR past the end") << "nvl(substr('abc', 5), 'x')"
                                         << "x";
    QTest::newRow("REPLACE of everything") << "nvl(replace('a', 'a'), 'x')"
                                           << "x";
    // REPLACE with a null replacement removes every 'a' from 'aba', leaving 'b', which is not
    // null.
    QTest::newRow("REPLACE with null") << "nvl(replace('aba', 'a', null), 'x')"
                                       << "b";
    QTest::newRow("RPAD to length 0") << "nvl(rpad('abc', 0), 'x')"
                                      << "x";
    QTest::newRow("LTRIM of its set") << "nvl(ltrim('00', '0'), 'x')"
                                      << "x";
    QTest::newRow("RTRIM keeps the rest") << "rtrim('ab  ')"
                                          << "ab";
    QTest::newRow("TRIM keeps the middle") << "trim('  a b  ')"
                                           << "a b";
    // Oracle writes 0.5 as .5 when it turns a number into text, and 12 as 12.
    QTest::newRow("numbers in || as Oracle writes them") << "e.n || '|' || 0.5"
                                                         << "12|.5";
}

void TstDialect::computedEmptyTextIsNull()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.E (A VARCHAR2(5), B VARCHAR2(5), N NUMBER)");
    db.exec("INSERT INTO KAVRO_PCP.E VALUES (NULL, NULL, 12)");
    QCOMPARE(db.rows(QStringLiteral("select %1 from kavro_pcp.e e").arg(expression)),
             QStringList{expected});
    // IS NULL finds what NVL replaces.
    if (expected == QLatin1String("x")) {
        // Strips "nvl(" and the text from the last comma on: "nvl(trim('   '), 'x')" gives "trim('
        // ')". The last comma is used so that inner commas, as in replace('a', 'a'), stay in
        // place.
        const QString inner = expression.mid(4, expression.lastIndexOf(u',') - 4);
        QCOMPARE(
            db.rows(
                QStringLiteral("select count(*) from kavro_pcp.e e where %1 is null").arg(inner)),
            QStringList{"1"});
    }
}

void TstDialect::caseInConcatenation()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.E (ID NUMBER, A VARCHAR2(5))");
    db.exec("INSERT INTO KAVRO_PCP.E VALUES (1, 'x'), (2, NULL)");
    // Row 1 gives 'n' || ('um' || 'x') || '!', which is "numx!". Row 2's simple CASE has no match
    // and no ELSE, so it is null, and || drops it, giving "noutro".
    QCOMPARE(db.rows("select 'n' || case when e.id = 1 then 'um' || e.a else 'outro' end || "
                     "case e.a when 'x' then '!' end r from kavro_pcp.e e order by e.id"),
             (QStringList{"numx!", "noutro"}));
    // Row 1: null || 'x' is 'x'. Row 2: every operand is null, so the whole concatenation is null
    // and not empty text.
    QCOMPARE(db.rows("select case when e.a is null then null end || e.a from kavro_pcp.e e "
                     "order by e.id"),
             (QStringList{"x", "<null>"}));
}

void TstDialect::minusIsExcept()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.E (ID NUMBER)");
    db.exec("INSERT INTO KAVRO_PCP.E VALUES (1), (2), (2), (3)");
    // The ids 1, 2, 2, 3 minus 2 leave 1 and 3. Like EXCEPT, the result is a set without
    // duplicates, and it is sorted here by position, DESC.
    QCOMPARE(db.rows("select id from kavro_pcp.e minus select 2 from dual order by 1 desc"),
             (QStringList{"3", "1"}));
}

// Each row is a statement the dialect must refuse, with the Oracle-style code and the detail text
// that names the offending term.
void TstDialect::untranslatableRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");

    QTest::newRow("OR in the condition")
        << "select p.id from kavro_pcp.t p, kavro_mat.lk d where d.id(+) = p.code or p.id = 1"
        << "ORA-01719: outer join operator (+) not allowed in operand of OR or IN: D.ID(+) of "
           "KAVRO_MAT.LK";
    QTest::newRow("ANSI join beside it")
        << "select p.id from kavro_pcp.t p join kavro_fis.e e on e.id = p.empresa, "
           "kavro_mat.lk d where d.id(+) = p.code"
        << "ORA-25156: old style outer join (+) cannot be used with ANSI joins: D.ID(+) of "
           "KAVRO_MAT.LK";
    QTest::newRow("two outer tables in one condition")
        << "select 1 from kavro_pcp.t p, kavro_mat.lk d, kavro_fis.e e "
           "where d.id(+) = e.id(+)"
        << "ORA-01468: a predicate may reference only one outer-joined table: D.ID(+) = E.ID(+)";
    // Even a single (+) condition is refused when parentheses wrap it.
    QTest::newRow("in parentheses")
        << "select p.id from kavro_pcp.t p, kavro_mat.lk d where (d.id(+) = p.code)"
        << "ORA-01719: outer join operator (+) not allowed here: D.ID(+)";
    QTest::newRow("no such table") << "select p.id from kavro_pcp.t p where x.id(+) = p.code"
                                   << "ORA-00904: \"X\": invalid identifier in outer join (+)";
    // Hierarchical queries are refused outright rather than translated.
    QTest::newRow("hierarchical query")
        << "select id from kavro_pcp.t start with code is null connect by prior id = code"
        << "ORA-00900: invalid SQL statement: START WITH is not supported by the embedded "
           "database";
    QTest::newRow("CASE without END") << "select case when id = 1 then 'a' from kavro_pcp.t"
                                      << "ORA-00905: missing keyword: CASE without END";
    QTest::newRow("|| without an operand") << "select 'a' || from kavro_pcp.t"
                                           << "ORA-00936: missing expression after ||";
}

void TstDialect::untranslatableRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER, CODE NUMBER, EMPRESA NUMBER)");
    db.exec("CREATE TABLE KAVRO_MAT.LK (ID NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(40))");
    db.exec("CREATE TABLE KAVRO_FIS.E (ID NUMBER PRIMARY KEY)");
    // error() is expected to return the message of the failure as a string.
    QCOMPARE(db.error(sql), message);
}

void TstDialect::literalsStayUntouched()
{
    Db db;
    // Both literals come back exactly as written, including 'sysdate', which is not turned into a
    // clock call.
    QCOMPARE(db.rows("select 'x(+)y; -- a.NEXTVAL /* */' v, 'sysdate' w from dual"),
             QStringList{"x(+)y; -- a.NEXTVAL /* */|sysdate"});
}

// A FOR loop over a cursor, with an UPDATE in its body, must run as a single block.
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
    // Both parameters are reported without the colon, in order of first appearance in the block.
    QCOMPARE(stmt->parameterCount(), 2);
    QCOMPARE(stmt->parameterName(0), QStringLiteral("CODIGO_EMPRESA"));
    QCOMPARE(stmt->parameterName(1), QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
    // With company 2 excluded and company 3 not blocked (flag 0), the loop visits companies 1 and
    // 4, so two rows are affected and both get 0.125.
    stmt->bind(0, 2.0, db::FieldType::Float);
    stmt->bind(1, 0.125, db::FieldType::Float);
    stmt->execute();
    QCOMPARE(stmt->rowsAffected(), 2);
    QCOMPARE(db.rows("select codigo_empresa, hora_bloqueio_produto from kavro_pcp.parametros "
                     "order by 1"),
             (QStringList{"1|0.125", "2|0.2", "3|0.3", "4|0.125"}));
}

// Lower-case keywords, blanks before semicolons, and a COMMIT inside the block must all be
// accepted.
void TstDialect::blockWithOddSpacingAndCommit()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_VEN.PRODUTO (CODIGO_PRODUTO VARCHAR2(20), "
            "IMPRIME_ETIQUETA_QUARTEIO NUMBER)");
    db.exec("INSERT INTO KAVRO_VEN.PRODUTO VALUES ('A1', 0), ('B2', NULL)");
    // A transaction is opened beforehand, so that the effect of the block's COMMIT can be seen.
    db.driver().startTransaction();
    auto stmt = db.driver().prepare(
        QStringLiteral("begin \n UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 1 \n"
                       "  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO ;  \n  commit ; \nend ;  "));
    QCOMPARE(stmt->parameterCount(), 1);
    stmt->bind(0, QStringLiteral("B2"), db::FieldType::Text);
    stmt->execute();
    // The COMMIT inside the block ended the transaction, so the later rollback cannot undo the
    // update to B2.
    QVERIFY(!db.driver().inTransaction());
    db.driver().rollback();
    QCOMPARE(db.rows("select codigo_produto from kavro_ven.produto where "
                     "imprime_etiqueta_quarteio = 1"),
             QStringList{"B2"});
}

// Each row expects a PL/SQL-style error, with the line and column of the problem followed by the
// PLS message.
void TstDialect::blockErrors_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("message");
    // Column 7 is where the unknown name starts, just after "BEGIN ".
    QTest::newRow("unknown procedure")
        << "BEGIN KAVRO.NAO_EXISTE(1); END;"
        << "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'KAVRO.NAO_EXISTE' must be "
           "declared";
    QTest::newRow("missing END") << "BEGIN NULL;"
                                 << "ORA-06550: line 1, column 1:\nPLS-00103: "
                                    "Encountered the symbol \"end-of-file\"";
    // The loop has no END LOOP, so the ';' after END is reported as the problem.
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
        // Preparation or execution must throw. Reaching QFAIL means the block was accepted.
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
    // Blocks calling stored code run through ErpTestDatabase, which takes parameters by name.
    erp.exec(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"));
    erp.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"),
             {{QStringLiteral("empresa"), 3.0}});
    // The company set by the previous block is read back in a separate statement, so that state
    // persists in the same database between calls.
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
    // After registering and then saving a finding, exactly one row is stored.
    QCOMPARE(erp.value(QStringLiteral("select count(*) from "
                                      "kavro_fis.inconsistencia_contabilizacao")),
             QVariant(1.0));
    erp.exec(QStringLiteral("BEGIN"
                            "  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                            "  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                            "END;"));
    // The clean-up block, whose DELETE has no FROM, empties the table.
    QCOMPARE(erp.value(QStringLiteral("select count(*) from "
                                      "kavro_fis.inconsistencia_contabilizacao")),
             QVariant(0.0));

    // The job query must match this value exactly, so it is built the same way as the p_nextDate
    // bind and has to survive the round trip unchanged.
    const QDateTime nextRun(QDate(2024, 3, 5), QTime(3, 0));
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
    // The job created above is found by its next date, with job number 7.
    QCOMPARE(erp.value(QStringLiteral("  SELECT JOB JOB                        FROM DBA_JOBS  "
                                      "  WHERE NEXT_DATE = :D"),
                       {{QStringLiteral("D"), nextRun}}),
             QVariant(7.0));
    erp.exec(QStringLiteral("BEGIN                                         \n"
                            "  KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); \n"
                            "END;     "),
             {{QStringLiteral("numero_job"), 7.0}});
    // After the job is dropped, MAX over no rows is null, which comes back as an invalid QVariant.
    QCOMPARE(erp.value(QStringLiteral("  SELECT MAX(JOB) MAIOR_JOB         FROM DBA_JOBS    ")),
             QVariant());

    // The copy procedure is reached with both parameters; an unknown origin is
    // refused by the database.
    const QString copy = QStringLiteral(
        "BEGIN\n"
        "  KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca(:ID_PARAMETRO_BALANCA_ORIGEM, "
        ":ESTACAO_DESTINO);\n"
        "END;");
    // The stored procedure's own error for an unknown origin must reach the caller as the message,
    // with its code and text unchanged.
    QCOMPARE(erp.error(copy, {{QStringLiteral("ID_PARAMETRO_BALANCA_ORIGEM"), 999.0},
                              {QStringLiteral("ESTACAO_DESTINO"), QStringLiteral("PC2")}}),
             QStringLiteral("ORA-20101: Estação de origem (código 999) não cadastrada!"));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstDialect)
#include "tst_dialect.moc"
