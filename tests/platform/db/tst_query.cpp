/*
 * Tests Query against a fake driver whose FakeDatabase singleton records every prepare, execute
 * and bind, and returns result sets registered under an SQL fragment. init resets that singleton
 * and creates a connection named Data_Base, which the queries built with that name use. The tests
 * cover how parameter names are found in SQL text, how values are bound, what setSql keeps and
 * what it closes, how rows are read and fetched as needed, and how execSql prepares statements and
 * passes on errors.
 */
#include "ErrorText.h"
#include "FakeDatabase.h"
#include "FakeDriver.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTest>

using fake::FakeDatabase;

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parameters_data();
    void parameters();
    void parametersAcrossLines();
    void paramByNameIgnoresCase();
    void bindsTypedValuesAndNullWhenUnset();
    void newTextKeepsValuesOfSurvivingParameters();
    void newTextClosesTheQuery();
    void readsRowsAndColumns();
    void opensLazily();
    void execSqlPreparesOnceAndReportsRowsAffected();
    void execSqlPassesTheDatabaseError();

private:
    std::unique_ptr<db::Connection> m_connection;
};

void TestQuery::initTestCase()
{
    fake::FakeDriver::registerDriver();
}

void TestQuery::init()
{
    // Reset before each test, so counters such as prepares and nextCalls start from nothing.
    FakeDatabase::instance().reset();
    m_connection = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
}

void TestQuery::cleanup()
{
    m_connection.reset();
}

void TestQuery::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // Parameters keep the order and the spelling of their first appearance.
    QTest::newRow("plain") << "select * from t where a = :A and b = :b" << QStringList{"A", "b"};
    QTest::newRow("same name twice is one")
        << "where a = :ID or b = :id or c = :Id" << QStringList{"ID"};
    QTest::newRow("old prefix is a plain name")
        << "update t set id = :ID where id = :OLD_ID" << QStringList{"ID", "OLD_ID"};
    QTest::newRow("digits") << "where k = :1" << QStringList{"1"};
    // Colons inside text literals are not parameters.
    QTest::newRow("inside text literal") << "where a = 'x:A' and b = :B" << QStringList{"B"};
    QTest::newRow("doubled quote in literal")
        << "where a = 'it''s :A' and b = :B" << QStringList{"B"};
    QTest::newRow("time inside literal") << "where h = '12:30'" << QStringList{};
    // Double-quoted identifiers are skipped like literals.
    QTest::newRow("quoted identifier") << "select \"a:A\" from t where b = :B" << QStringList{"B"};
    QTest::newRow("line comment") << "select 1 -- :A\nfrom t where b = :B" << QStringList{"B"};
    QTest::newRow("block comment")
        << "select /* :A \n :C */ 1 from t where b = :B" << QStringList{"B"};
    // An unclosed comment runs to the end of the text.
    QTest::newRow("unclosed comment") << "select 1 /* :A" << QStringList{};
    // "::" is a cast, not a parameter.
    QTest::newRow("double colon") << "select a::int from t where b = :B" << QStringList{"B"};
    QTest::newRow("assignment") << "BEGIN v := :B; END;" << QStringList{"B"};
    // A colon followed by a space or a quote starts no parameter.
    QTest::newRow("lone colon") << "select ':' || : from t" << QStringList{};
    QTest::newRow("program tag") << "SELECT /*PRG #4882*/ * FROM t WHERE c = :CODIGO_EMPRESA"
                                 << QStringList{"CODIGO_EMPRESA"};
    // Punctuation ends a name, so three parameters are found with no spaces between them.
    QTest::newRow("adjacent to punctuation") << "values(:A,:B)||:C" << QStringList{"A", "B", "C"};
}

void TestQuery::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    db::Query query;
    query.setSql(sql);
    QStringList actual;
    for (int i = 0; i < query.paramCount(); ++i)
        actual << query.param(i).name();
    QCOMPARE(actual, names);
}

void TestQuery::parametersAcrossLines()
{
    // The lines are joined with line breaks: the block comment spanning the first two lines hides
    // :HIDDEN, and the -- comment ends with its line, so :B counts.
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("select * from t /* comment"), QStringLiteral(":HIDDEN */"),
                     QStringLiteral("where a = :A --"), QStringLiteral("and b = :B")});
    QCOMPARE(query.paramCount(), 2);
    QCOMPARE(query.param(0).name(), QStringLiteral("A"));
    QCOMPARE(query.param(1).name(), QStringLiteral("B"));
}

void TestQuery::paramByNameIgnoresCase()
{
    db::Query query;
    query.setSql(QStringLiteral("where a = :Codigo_Empresa"));
    // Both calls return the same parameter object.
    QCOMPARE(&query.paramByName(QStringLiteral("CODIGO_EMPRESA")), &query.param(0));
    // findParam returns null for an unknown name, while paramByName throws.
    QCOMPARE(query.findParam(QStringLiteral("X")), nullptr);
    QCOMPARE(errorText([&] { query.paramByName(QStringLiteral("X")); }),
             QStringLiteral("Parameter 'X' not found"));
}

void TestQuery::bindsTypedValuesAndNullWhenUnset()
{
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("insert into t values (:F, :I, :T, :D, :N, :U)")});
    const QDateTime moment(QDate(2024, 1, 31), QTime(0, 0), Qt::LocalTime);
    query.paramByName(QStringLiteral("f")).setFloat(12.5);
    query.paramByName(QStringLiteral("i")).setInteger(7);
    query.paramByName(QStringLiteral("t")).setText(QStringLiteral("abc"));
    query.paramByName(QStringLiteral("d")).setDateTime(moment);
    query.paramByName(QStringLiteral("n")).setFloat(1);
    // clear leaves a null value but keeps the Float type; :U, never set, binds null with the type
    // Unknown.
    query.paramByName(QStringLiteral("n")).clear();
    query.execSql();

    const auto& binds = FakeDatabase::instance().executed.at(0).binds;
    // One bind per parameter, in order of appearance.
    QCOMPARE(binds.size(), size_t(6));
    QCOMPARE(binds[0].value, QVariant(12.5));
    QCOMPARE(binds[0].type, db::FieldType::Float);
    QCOMPARE(binds[1].value, QVariant(qint64(7)));
    QCOMPARE(binds[1].type, db::FieldType::Integer);
    QCOMPARE(binds[2].value, QVariant(QStringLiteral("abc")));
    QCOMPARE(binds[2].type, db::FieldType::Text);
    QCOMPARE(binds[3].value, QVariant(moment));
    QCOMPARE(binds[3].type, db::FieldType::DateTime);
    QVERIFY(!binds[4].value.isValid());
    QCOMPARE(binds[4].type, db::FieldType::Float);
    QVERIFY(!binds[5].value.isValid());
    QCOMPARE(binds[5].type, db::FieldType::Unknown);
}

void TestQuery::newTextKeepsValuesOfSurvivingParameters()
{
    db::Query query;
    query.setSql(QStringLiteral("where a = :A and b = :B"));
    query.paramByName(QStringLiteral("A")).setFloat(1);
    query.paramByName(QStringLiteral("B")).setText(QStringLiteral("two"));
    // "b" matches B without case, so it keeps "two" and the Text type but takes the new spelling;
    // C is new and null; A is gone.
    query.setSql(QStringList{QStringLiteral("where b = :b"), QStringLiteral("and c = :C")});
    QCOMPARE(query.paramCount(), 2);
    QCOMPARE(query.param(0).name(), QStringLiteral("b"));
    QCOMPARE(query.param(0).value(), QVariant(QStringLiteral("two")));
    QCOMPARE(query.param(0).type(), db::FieldType::Text);
    QVERIFY(query.param(1).isNull());
    QCOMPARE(query.findParam(QStringLiteral("A")), nullptr);
}

void TestQuery::newTextClosesTheQuery()
{
    fake::ResultSet rows;
    rows.columns = {{QStringLiteral("X"), db::FieldType::Float}};
    rows.rows = {{1.0}};
    FakeDatabase::instance().setResult(QStringLiteral("from t"), rows);
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("select x from t")});
    query.open();
    QVERIFY(query.isActive());
    // Changing the text closes the open query; reopening runs the new text, its lines joined by a
    // newline.
    query.setSql(query.sql() << QStringLiteral("order by x"));
    QVERIFY(!query.isActive());
    query.open();
    QCOMPARE(FakeDatabase::instance().executedSql().last(),
             QStringLiteral("select x from t\norder by x"));
}

void TestQuery::readsRowsAndColumns()
{
    fake::ResultSet rows;
    rows.columns = {{QStringLiteral("ID"), db::FieldType::Float},
                    {QStringLiteral("Razao_Social"), db::FieldType::Text}};
    // The second row has a null name.
    rows.rows = {{1.0, QStringLiteral("ACME")}, {2.0, QVariant()}};
    FakeDatabase::instance().setResult(QStringLiteral("from empresa"), rows);
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("select * from empresa where id > :ID")});
    query.paramByName(QStringLiteral("ID")).setFloat(0);
    query.open();
    QCOMPARE(query.fieldCount(), 2);
    QCOMPARE(query.fieldByName(QStringLiteral("RAZAO_SOCIAL"))->type(), db::FieldType::Text);
    QCOMPARE(query.value(QStringLiteral("razao_social")), QVariant(QStringLiteral("ACME")));
    QVERIFY(query.bof());
    query.next();
    QCOMPARE(query.fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    QVERIFY(query.fieldByName(QStringLiteral("RAZAO_SOCIAL"))->isNull());
    // A null field reads as an empty string.
    QCOMPARE(query.fieldByName(QStringLiteral("RAZAO_SOCIAL"))->asString(), QString());
    query.next();
    QVERIFY(query.eof());
    // recNo is 2 at eof after two rows.
    QCOMPARE(query.recNo(), 2);
    QCOMPARE(errorText([&] { query.fieldByName(QStringLiteral("NOPE")); }),
             QStringLiteral("Field 'NOPE' not found"));
    // The float 0 appears bare in the record of the execute.
    QCOMPARE(FakeDatabase::instance().executed.at(0).bindText(), QStringLiteral("ID=0"));
}

void TestQuery::opensLazily()
{
    constexpr qint64 total = 1000000;
    fake::ResultSet rows;
    rows.columns = {{QStringLiteral("N"), db::FieldType::Float}};
    rows.generatedRows = total;
    // Each value is its row index, so the first 100 rows sum to 0 + 1 + … + 99 = 4950.
    rows.generator = [](qint64 row, int) { return QVariant(double(row)); };
    FakeDatabase::instance().setResult(QStringLiteral("from big"), rows);

    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("select n from big")});
    query.open();
    double sum = 0;
    for (int i = 0; i < 100; ++i) {
        sum += query.fieldByName(QStringLiteral("N"))->asFloat();
        query.next();
    }
    QCOMPARE(sum, 4950.0);
    // Reading 100 of the million rows fetched at most 300, so rows come from the driver as needed
    // and not all on open.
    QVERIFY(FakeDatabase::instance().nextCalls <= 300);
    QVERIFY(query.fetchedCount() <= 300);
    QVERIFY(query.canFetchMore());
    QVERIFY(!query.eof());

    // recordCount fetches the rest: one million calls to next plus one more that finds the end.
    QCOMPARE(query.recordCount(), int(total));
    QCOMPARE(FakeDatabase::instance().nextCalls, total + 1);
    QVERIFY(!query.canFetchMore());
}

void TestQuery::execSqlPreparesOnceAndReportsRowsAffected()
{
    // Each execute reports 3 rows affected.
    FakeDatabase::instance().rowsAffected = 3;
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("update t set a = :A where b = :B")});
    for (int i = 1; i <= 3; ++i) {
        query.paramByName(QStringLiteral("A")).setFloat(i);
        query.paramByName(QStringLiteral("B")).setText(QString::number(i * 10));
        query.execSql();
    }
    QCOMPARE(query.rowsAffected(), 3);
    // Three executions of one text are prepared once, with different binds each time.
    QCOMPARE(FakeDatabase::instance().prepares, 1);
    QStringList binds;
    for (const auto& e : FakeDatabase::instance().executed)
        binds << e.bindText();
    // bindText shows text quoted and numbers bare.
    QCOMPARE(binds, (QStringList{"A=1 B='10'", "A=2 B='20'", "A=3 B='30'"}));

    query.setSql(QStringLiteral("delete from t"));
    // New text is prepared again.
    query.execSql();
    QCOMPARE(FakeDatabase::instance().prepares, 2);
}

void TestQuery::execSqlPassesTheDatabaseError()
{
    // Any statement containing "insert" fails, and execSql passes that message on unchanged.
    FakeDatabase::instance().failOn(QStringLiteral("insert"),
                                    QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("insert into t values (1)")});
    QCOMPARE(errorText([&] { query.execSql(); }),
             QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
