/*
 * Tests the Oracle-to-PostgreSQL translation done by OracleDialect::forPostgreSql(). Each
 * translate row pairs an Oracle statement with the exact text it must become and the rows it must
 * return from a server. translate always compares the text and the cacheable flag. Only when
 * ERPDB_TEST_PG_URL is set does it rebuild the KAVRO_TSD schema through makeTables and run the
 * Oracle text through the driver. The other slots check routine-name rewriting, a DECODE over a
 * bind tested against null, the error reported for a text-number comparison, and the rewrites kept
 * by a dialect built with its own Routines.
 */
#include "PgTestDb.h"
#include "platform/erpdb/OracleDialect.h"

#include <QtTest>

using erpdb::OracleDialect;

// The Oracle text the module sends, as the server gets it; with a server,
// what it gives there.
class TstPgDialect : public QObject {
    Q_OBJECT

private slots:
    void translate_data();
    void translate();
    void routineNames_data();
    void routineNames();
    void decodeOfABindAgainstNull_data();
    void decodeOfABindAgainstNull();
    void textComparedWithNumberOnTheServer();
    void sqliteTargetUnchanged();
};

void TstPgDialect::translate_data()
{
    // Each row gives the Oracle input, the exact expected translation, and the expected result
    // rows with columns joined by '|' as PgTestDb::rows builds them; an empty list means the
    // statement returns no rows.
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<QStringList>("rows");

    // The expected value is 1 because makeTables recreates SQ_X before every row is run.
    QTest::newRow("sequence") << "SELECT Kavro_Tsd.SQ_X.NEXTVAL SEQUENCIAL FROM DUAL"
                              << "SELECT NEXTVAL('KAVRO_TSD.SQ_X') SEQUENCIAL FROM DUAL"
                              << QStringList{"1"};
    // The server (15) wants a name for a subquery of FROM; Oracle does not.
    QTest::newRow("subquery of FROM named")
        << "select * from (select id from kavro_tsd.t where id < 3) order by 1"
        << "SELECT * FROM (SELECT ID FROM KAVRO_TSD.T WHERE ID < 3) ERP_Q1 ORDER BY 1"
        << QStringList{"1", "2"};
    // Only the unnamed FROM subquery gets the generated name ERP_Q1; the one aliased Q and the
    // scalar subquery in the select list are left alone. The row 1|2 is Q.ID 1 with the count of
    // the two LK rows.
    QTest::newRow("named subquery and a scalar one kept")
        << "select q.id, (select count(*) from kavro_tsd.lk) n from (select id from kavro_tsd.t) "
           "q, (select 1 um from dual) where q.id = 1"
        << "SELECT Q.ID, (SELECT COUNT(*) FROM KAVRO_TSD.LK) N FROM (SELECT ID FROM KAVRO_TSD.T) "
           "Q, (SELECT 1 UM FROM DUAL) ERP_Q1 WHERE Q.ID = 1"
        << QStringList{"1|2"};
    // The alias follows the closing parenthesis with no space, and the translation still separates
    // it as NOME; ids 1 and 2 give the match and the default branch.
    QTest::newRow("decode closed right before its name")
        << "select decode(id,1,'um','outro')nome from kavro_tsd.t where id < 3 order by id"
        << "SELECT CASE WHEN (ID) IS NOT DISTINCT FROM (1) THEN ('um') ELSE ('outro') END NOME "
           "FROM KAVRO_TSD.T WHERE ID < 3 ORDER BY ID"
        << QStringList{"um", "outro"};
    QTest::newRow("delete without from") << "delete kavro_tsd.t where id = 3"
                                         << "DELETE FROM KAVRO_TSD.T WHERE ID = 3" << QStringList{};
    // '' becomes NULL, so both comparisons are unknown and the count is 0, even for the rows that
    // have a name.
    QTest::newRow("compared empty text is never true")
        << "select count(*) from kavro_tsd.t where nome = '' or nome <> ''"
        << "SELECT COUNT(*) FROM KAVRO_TSD.T WHERE NOME = NULL OR NOME <> NULL" << QStringList{"0"};
    // (+) marks the optional side. T's codes 10, 99 and NULL are matched against LK ids 10 and 20:
    // only 10 finds a row, so ids 2 and 3 show <null>.
    QTest::newRow("(+) on the left")
        << "select p.id, d.descricao from kavro_tsd.t p, kavro_tsd.lk d "
           "where d.id(+) = p.code order by p.id"
        << "SELECT P.ID, D.DESCRICAO FROM KAVRO_TSD.T P LEFT JOIN KAVRO_TSD.LK D ON D.ID = P.CODE "
           "ORDER BY P.ID"
        << QStringList{"1|Um", "2|<null>", "3|<null>"};
    // Every condition carrying (+) on D moves into ON, so D.TIPO = 'E' filters LK before the join
    // instead of removing T rows.
    QTest::newRow("(+) on the right, two conditions")
        << "select p.id, d.descricao from kavro_tsd.t p, kavro_tsd.lk d "
           "where p.code = d.id(+) and d.tipo(+) = 'E' order by p.id"
        << "SELECT P.ID, D.DESCRICAO FROM KAVRO_TSD.T P LEFT JOIN KAVRO_TSD.LK D ON P.CODE = D.ID "
           "AND D.TIPO = 'E' ORDER BY P.ID"
        << QStringList{"1|Um", "2|<null>", "3|<null>"};
    // The inner-join condition stays in WHERE, and the plain table becomes a CROSS JOIN so the
    // LEFT JOIN can follow it. T id 2 has EMPRESA 9, which matches no E row, so only ids 1 and 3
    // remain.
    QTest::newRow("(+) beside an inner join")
        << "select p.id, e.nome, d.descricao from kavro_tsd.t p, kavro_tsd.e e, kavro_tsd.lk d "
           "where e.id = p.empresa and d.id(+) = p.code order by p.id"
        << "SELECT P.ID, E.NOME, D.DESCRICAO FROM KAVRO_TSD.T P CROSS JOIN KAVRO_TSD.E E LEFT JOIN "
           "KAVRO_TSD.LK D ON D.ID = P.CODE WHERE E.ID = P.EMPRESA ORDER BY P.ID"
        << QStringList{"1|Alfa|Um", "3|Beta|<null>"};
    // CONCAT ignores nulls as || does in Oracle, and NULLIF turns an empty result back into null.
    // For id 3, whose NOME is null, V is "()" and W is null.
    QTest::newRow("concatenation skips nulls")
        << "select '(' || p.nome || ')' v, p.nome || p.nome w from kavro_tsd.t p where p.id = 3"
        << "SELECT NULLIF(CONCAT('(', P.NOME, ')'), '') V, NULLIF(CONCAT(P.NOME, P.NOME), '') W "
           "FROM KAVRO_TSD.T P WHERE P.ID = 3"
        << QStringList{"()|<null>"};
    // Ids 1, 2 and 3 minus id 1 leave 2 and 3.
    QTest::newRow("MINUS") << "select id from kavro_tsd.t minus select id from kavro_tsd.t "
                              "where id = 1 order by 1"
                           << "SELECT ID FROM KAVRO_TSD.T EXCEPT SELECT ID FROM KAVRO_TSD.T "
                              "WHERE ID = 1 ORDER BY 1"
                           << QStringList{"2", "3"};
    // ORDER BY is left as written because the server already puts nulls last when ascending and
    // first when descending.
    QTest::newRow("nulls last ascending, as written")
        << "select nome from kavro_tsd.t order by nome"
        << "SELECT NOME FROM KAVRO_TSD.T ORDER BY NOME" << QStringList{"a", "b", "<null>"};
    QTest::newRow("nulls first descending, as written")
        << "select nome from kavro_tsd.t order by nome desc"
        << "SELECT NOME FROM KAVRO_TSD.T ORDER BY NOME DESC" << QStringList{"<null>", "b", "a"};
    // The alias becomes AS X and the SET target loses its qualifier, since the server does not
    // accept a qualified column on the left of SET.
    QTest::newRow("update with alias")
        << "update kavro_tsd.t x set x.nome = 'z' where x.id = 3"
        << "UPDATE KAVRO_TSD.T AS X SET NOME = 'z' WHERE X.ID = 3" << QStringList{};
    // NVL and NVL2 pass through unchanged and DECODE becomes CASE; id 3 has a null NOME and a null
    // CODE, which gives - and s.
    QTest::newRow("orafce's NVL and NVL2 as they are, DECODE as CASE")
        << "select nvl(p.nome, '-'), decode(p.id, 1, 'um', 'outro'), nvl2(p.code, 'c', 's') "
           "from kavro_tsd.t p order by p.id"
        << "SELECT NVL(P.NOME, '-'), CASE WHEN (P.ID) IS NOT DISTINCT FROM (1) THEN ('um') ELSE "
           "('outro') END, NVL2(P.CODE, 'c', 's') FROM KAVRO_TSD.T P ORDER BY P.ID"
        << QStringList{"a|um|c", "b|outro|c", "-|outro|s"};
    // A null search value is tested with IS NULL and the others with IS NOT DISTINCT FROM. The
    // default is cast to TEXT so all branches share one type. CODE values 10, 99 and NULL then
    // give dez, 99 and sem.
    QTest::newRow("DECODE matches null with null")
        << "select decode(p.code, null, 'sem', 10, 'dez', p.code) from kavro_tsd.t p order by p.id"
        << "SELECT CASE WHEN (P.CODE) IS NULL THEN ('sem') WHEN (P.CODE) IS "
           "NOT "
           "DISTINCT FROM (10) THEN ('dez') ELSE CAST(P.CODE AS TEXT) END FROM KAVRO_TSD.T P ORDER "
           "BY "
           "P.ID"
        << QStringList{"dez", "99", "sem"};
    // Adding one month to day 31 clamps to the last day of the following month. The TO_CHAR result
    // is wrapped in NULLIF like other text results.
    QTest::newRow("orafce's dates")
        << "select to_char(add_months(to_date('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY') "
           "from dual"
        << "SELECT NULLIF(TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), "
           "'DD/MM/YYYY'), '') FROM DUAL"
        << QStringList{"29/02/2024"};
    // Subtracting two dates yields days with a fraction: 1 day 3 hours is 1 + 3/24 = 1.125, and
    // minus 2 days 6 hours is -(2 + 6/24) = -2.25.
    QTest::newRow("a date minus a date is a number of days")
        << "select to_date('02/01/2024 03:00', 'DD/MM/YYYY HH24:MI') - to_date('01/01/2024', "
           "'DD/MM/YYYY'), to_date('01/01/2024', 'DD/MM/YYYY') - to_date('03/01/2024 06:00', "
           "'DD/MM/YYYY HH24:MI') from dual"
        << "SELECT TO_DATE('02/01/2024 03:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('01/01/2024', "
           "'DD/MM/YYYY'), TO_DATE('01/01/2024', 'DD/MM/YYYY') - TO_DATE('03/01/2024 06:00', "
           "'DD/MM/YYYY HH24:MI') FROM DUAL"
        << QStringList{"1.125|-2.25"};
    // Each text result that can come out empty is wrapped in NULLIF(..., '') so NVL sees null.
    // Two-argument REPLACE gains '' as its third argument, and a null replacement becomes ''. For
    // id 1 (NOME 'a'), the trimmed spaces, SUBSTR from 5 and 'a' with 'a' removed are all empty,
    // giving a, b and c, and 'xyx' without y is xx.
    QTest::newRow("computed empty text is null")
        << "select nvl(trim('  '), 'a'), nvl(substr(nome, 5), 'b'), nvl(replace(nome, nome), 'c'), "
           "replace('xyx', 'y', null) from kavro_tsd.t where id = 1"
        << "SELECT NVL(NULLIF(TRIM('  '), ''), 'a'), NVL(NULLIF(SUBSTR(NOME, 5), ''), 'b'), "
           "NVL(NULLIF(REPLACE(NOME, NOME, ''), ''), 'c'), NULLIF(REPLACE('xyx', 'y', ''), '') "
           "FROM "
           "KAVRO_TSD.T WHERE ID = 1"
        << QStringList{"a|b|c|xx"};
    // ROWID maps to CTID; '(0,1)' is the first tuple of the first page, which holds id 1 in the
    // freshly loaded table. translate also checks that the output column is named ROWID.
    QTest::newRow("ROWID") << "select p.rowid, nome from kavro_tsd.t p where p.rowid = '(0,1)'"
                           << "SELECT P.CTID, NOME FROM KAVRO_TSD.T P WHERE P.CTID = '(0,1)'"
                           << QStringList{"(0,1)|a"};
    // SYSDATE becomes a call to ERP_SYSDATE(), so that function has to exist on the test server
    // for the count to be 1.
    QTest::newRow("server clock")
        << "select count(*) from dual where sysdate > to_date('01/01/2000', 'DD/MM/YYYY')"
        << "SELECT COUNT(*) FROM DUAL WHERE ERP_SYSDATE() > TO_DATE('01/01/2000', 'DD/MM/YYYY')"
        << QStringList{"1"};
    // A numeric column has to be cast to TEXT before UPPER. LIKE also gains ESCAPE '' so that a
    // backslash is not taken as an escape character.
    QTest::newRow("a number in upper case, as a search of a code column asks")
        << "select id from kavro_tsd.t where upper(id) like upper('1%') order by id"
        << "SELECT ID FROM KAVRO_TSD.T WHERE CAST(NULLIF(UPPER(CAST(ID AS TEXT)), '') AS TEXT) "
           "LIKE NULLIF(UPPER(CAST('1%' AS TEXT)), '') ESCAPE '' ORDER BY ID"
        << QStringList{"1"};
    // Both sides of LIKE and NOT LIKE are cast to TEXT. Id 1 matches '1%', id 2's 'b' is not like
    // 'a%', and id 3's null NOME yields unknown, so it is not returned.
    QTest::newRow("a number compared with LIKE is its text")
        << "select p.id from kavro_tsd.t p where p.id like '1%' or p.nome not like 'a%' "
           "order by 1"
        << "SELECT P.ID FROM KAVRO_TSD.T P WHERE CAST(P.ID AS TEXT) LIKE '1%' ESCAPE '' OR "
           "CAST(P.NOME AS TEXT) NOT LIKE 'a%' ESCAPE '' ORDER BY 1"
        << QStringList{"1", "2"};
    // With no ESCAPE clause the translation adds ESCAPE '', which keeps the backslash literal; an
    // explicit ESCAPE '!' is kept as it is. 'a' does not equal 'a\', so only id 2 matches, through
    // 'b%'.
    QTest::newRow("a backslash in a pattern is a backslash, as in Oracle")
        << "select id from kavro_tsd.t where nome like 'a\\' or nome like 'b%' escape '!'"
        << "SELECT ID FROM KAVRO_TSD.T WHERE CAST(NOME AS TEXT) LIKE 'a\\' ESCAPE '' OR "
           "CAST(NOME AS TEXT) LIKE 'b%' ESCAPE '!'"
        << QStringList{"2"};
    // A quoted all-upper-case name is folded to lower case, the form the server gives unquoted
    // names, while a mixed-case quoted name stays as written.
    QTest::newRow("a quoted upper-case name is the name written without quotes")
        << "select x.nome \"NOME\", x.nome \"Nome\" from (select nome from kavro_tsd.t) x "
           "order by \"NOME\""
        << "SELECT X.NOME \"nome\", X.NOME \"Nome\" FROM (SELECT NOME FROM KAVRO_TSD.T) X "
           "ORDER BY \"nome\""
        << QStringList{"a|a", "b|b", "<null>|<null>"};
    // The text is sent unchanged and the server reads the quoted literals as numbers: '2' matches
    // id 2, '10' matches id 1's code, and ' 20 ' matches no code.
    QTest::newRow("text compared with a number")
        << "select id from kavro_tsd.t where id = '2' or code in ('10', ' 20 ')"
        << "SELECT ID FROM KAVRO_TSD.T WHERE ID = '2' OR CODE IN ('10', ' 20 ')"
        << QStringList{"1", "2"};
}

namespace {

// Drops and recreates the schema with CASCADE, so every run starts from the same rows and a fresh
// sequence. Id 3 has nulls in CODE and NOME, id 2 has an EMPRESA (9) with no E row and a CODE (99)
// with no LK row; the join, concatenation and ordering rows above rely on these.
void makeTables(PgTestDb& db)
{
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TSD CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TSD");
    db.exec("CREATE SEQUENCE KAVRO_TSD.SQ_X");
    db.exec("CREATE TABLE KAVRO_TSD.T (ID NUMERIC, CODE NUMERIC, EMPRESA NUMERIC, "
            "NOME VARCHAR(10))");
    db.exec("CREATE TABLE KAVRO_TSD.LK (ID NUMERIC PRIMARY KEY, DESCRICAO VARCHAR(40), "
            "TIPO VARCHAR(1))");
    db.exec("CREATE TABLE KAVRO_TSD.E (ID NUMERIC PRIMARY KEY, NOME VARCHAR(40))");
    db.exec("INSERT INTO KAVRO_TSD.T VALUES (1, 10, 1, 'a'), (2, 99, 9, 'b'), (3, NULL, 2, NULL)");
    db.exec("INSERT INTO KAVRO_TSD.LK VALUES (10, 'Um', 'E'), (20, 'Dois', 'S')");
    db.exec("INSERT INTO KAVRO_TSD.E VALUES (1, 'Alfa'), (2, 'Beta')");
}

} // namespace

void TstPgDialect::translate()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    QFETCH(QStringList, rows);
    const erpdb::Translation tr = OracleDialect::forPostgreSql().translate(oracle);
    QCOMPARE(tr.sql, postgres);
    // Every statement in this table must be marked cacheable by the dialect.
    QVERIFY(tr.cacheable);

    if (testServerUrl().isEmpty())
        QSKIP("ERPDB_TEST_PG_URL is not set: the texts are checked, not run on a server");
    PgTestDb db;
    makeTables(db);
    // The Oracle text itself goes to the driver, so the rows checked are the ones the driver
    // produces from it, not from the expected translation.
    QCOMPARE(db.rows(oracle), rows);
    // Output columns are named as Oracle names them.
    if (oracle.contains(QLatin1String("rowid"))) {
        auto stmt = db.run(oracle);
        QCOMPARE(stmt->columnName(0), QStringLiteral("ROWID"));
        QCOMPARE(stmt->columnName(1), QStringLiteral("NOME"));
    }
}

void TstPgDialect::routineNames_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");
    // Packaged calls replace the dot between package and routine with a double underscore and gain
    // () when written without arguments. A standalone routine keeps its name, and the SUBSTR
    // around it gets the NULLIF wrapper.
    QTest::newRow("packaged, without parentheses")
        << "select kavro.pkg_kavro.Get_Empresa EMPRESA from dual"
        << "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA() EMPRESA FROM DUAL";
    QTest::newRow("packaged, inside NVL")
        << "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT from DUAL"
        << "SELECT NVL(KAVRO.PKG_KAVRO__GET_NO_INSERT(),0) NO_INSERT FROM DUAL";
    QTest::newRow("standalone, with arguments")
        << "select substr(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10) h from t p"
        << "SELECT NULLIF(SUBSTR(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA),1,10), '') H FROM T P";
}

void TstPgDialect::routineNames()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    // No server is involved here; only the translated text is compared.
    QCOMPARE(OracleDialect::forPostgreSql().translate(oracle).sql, postgres);
}

void TstPgDialect::decodeOfABindAgainstNull_data()
{
    QTest::addColumn<QVariant>("nome");
    QTest::addColumn<QStringList>("rows");
    // With "b" only row b matches. An empty string or a null bind makes DECODE return NOME itself,
    // and NOME = NOME drops id 3, whose NOME is null, which leaves a and b.
    QTest::newRow("a name") << QVariant("b") << QStringList{"b"};
    QTest::newRow("empty: every name") << QVariant("") << QStringList{"a", "b"};
    QTest::newRow("null: every name") << QVariant() << QStringList{"a", "b"};
}

// The workstation screens filter by a station only when one is given: the
// bind is tested against null alone before it is compared, and the server
// must still learn its type when it prepares the statement.
void TstPgDialect::decodeOfABindAgainstNull()
{
    QFETCH(QVariant, nome);
    QFETCH(QStringList, rows);
    SKIP_WITHOUT_SERVER();
    PgTestDb db;
    makeTables(db);
    // The named bind :n occurs twice, and only one value is passed.
    QCOMPARE(db.rows("select nome from kavro_tsd.t where nome = decode(:n, '', nome, :n) "
                     "order by id",
                     {nome}),
             rows);
}

void TstPgDialect::textComparedWithNumberOnTheServer()
{
    SKIP_WITHOUT_SERVER();
    PgTestDb db;
    // Comparing 1 with 'um' fails on the server, and the error that comes back must carry
    // DbError::InvalidNumber and the text "invalid number".
    const db::DbError error = db.error("select 1 from dual where 1 = 'um'");
    QCOMPARE(error.code(), int(db::DbError::InvalidNumber));
    QCOMPARE(error.text(), QStringLiteral("invalid number"));
}

// The SQLite target keeps its own steps: the same text differs where
// PostgreSQL needs none of them.
void TstPgDialect::sqliteTargetUnchanged()
{
    const QString oracle = QStringLiteral(
        "select p.id, '(' || p.nome || ')' from t p, e e, lk d where e.id = p.empresa and "
        "d.id(+) = p.code order by p.id");
    // The dialect's Routines answer false for every name and return each name unchanged. With
    // them, || becomes ERP_CONCAT instead of CONCAT with NULLIF, T P and E E stay in the comma
    // list with only LK moving into the LEFT JOIN, and NULLS LAST is appended to ORDER BY.
    QCOMPARE(OracleDialect(OracleDialect::Routines{[](const QString&) { return false; },
                                                   [](const QString& n) { return n; }})
                 .translate(oracle)
                 .sql,
             QStringLiteral("SELECT P.ID, ERP_CONCAT('(', P.NOME, ')') FROM T P, E E LEFT JOIN "
                            "LK D ON D.ID = P.CODE WHERE E.ID = P.EMPRESA ORDER BY P.ID NULLS "
                            "LAST"));
}

// Runs the test object with a non-GUI application object.
QTEST_GUILESS_MAIN(TstPgDialect)
#include "tst_pgdialect.moc"
