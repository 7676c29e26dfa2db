/*
 * Exercises db::Connection on the fake driver: the case-insensitive alias registry that Query
 * resolves at open, parameter lines, opening on its own versus an adopted host handle, the
 * after-connect hook, queries closing with their connection, TransactionGuard in both modes, and
 * FaultInjection. Every test builds its own connections, except m_early. init clears the shared
 * FakeDatabase so the counters and the statement log start empty for each test and data row.
 */
#include "ErrorText.h"
#include "FakeDatabase.h"
#include "FakeDriver.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/Query.h"

#include <QTest>

using db::Connection;
using fake::FakeDatabase;

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void driverIsCreatedAtFirstUse();
    void aliasLookupIgnoresCase_data();
    void aliasLookupIgnoresCase();
    void unknownAliasFails();
    void aliasForgottenWhenDestroyed();
    void paramsReplacedOnlyWhileClosed();
    void paramValue_data();
    void paramValue();
    void adoptAndDetachNeverClose();
    void attachingClosesOwnConnectionFirst();
    void queryOpensClosedConnectionAndRunsAfterConnectOnce();
    void failedAfterConnectLeavesConnectionClosed();
    void closingAndDetachingCloseOpenQueries_data();
    void closingAndDetachingCloseOpenQueries();
    void transactionGuardRollsBackUnlessCommitted();
    void transactionGuardCommits();
    void transactionGuardLeavesOuterTransactionAlone();
    void startingWhileOpenFailsAndKeepsTheOpenOne();
    void adoptingGuardEndsWhateverIsOpen_data();
    void adoptingGuardEndsWhateverIsOpen();
    void injectedFailureHitsTheChosenStatement_data();
    void injectedFailureHitsTheChosenStatement();

private:
    // Built in initTestCase before the fake driver is registered, so driverIsCreatedAtFirstUse
    // shows the driver is made at first open rather than when the connection is constructed.
    std::unique_ptr<Connection> m_early;
};

void TestConnection::initTestCase()
{
    // Made before any driver exists, as the module's data module may be.
    m_early = std::make_unique<Connection>(QStringLiteral("Early"));
    // Registering only now means m_early was created with no driver available.
    fake::FakeDriver::registerDriver();
}

void TestConnection::init()
{
    // FakeDatabase is one instance for the whole process; without this, counts and log entries
    // would carry over between tests and data rows.
    FakeDatabase::instance().reset();
}

void TestConnection::driverIsCreatedAtFirstUse()
{
    m_early->setParams({QStringLiteral("SERVER NAME=erp.db")});
    m_early->open();
    QVERIFY(m_early->isOpen());
    QCOMPARE(FakeDatabase::instance().opens, 1);
    // The parameter lines reach the driver's open unchanged.
    QCOMPARE(FakeDatabase::instance().lastOpenParameters, QStringList{"SERVER NAME=erp.db"});
    m_early->close();
    QVERIFY(!m_early->isOpen());
    QCOMPARE(FakeDatabase::instance().closes, 1);
}

void TestConnection::aliasLookupIgnoresCase_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::newRow("as registered") << "Data_Base";
    QTest::newRow("lower case") << "data_base";
    QTest::newRow("mixed case") << "Data_base";
    QTest::newRow("upper case") << "DATA_BASE";
}

void TestConnection::aliasLookupIgnoresCase()
{
    QFETCH(QString, lookup);
    Connection connection(QStringLiteral("Data_Base"));
    // find gives a pointer and byAlias a reference to the same registered object.
    QCOMPARE(Connection::find(lookup), &connection);
    QCOMPARE(&Connection::byAlias(lookup), &connection);
    // A longer name that starts with the registered alias is not found, so matching is on the
    // whole name.
    QCOMPARE(Connection::find(QStringLiteral("Data_Base2")), nullptr);
}

void TestConnection::unknownAliasFails()
{
    QCOMPARE(errorText([] { Connection::byAlias(QStringLiteral("Nowhere")); }),
             QStringLiteral("Unknown database alias: Nowhere"));
    // Constructing a query with an unknown alias does not fail; the alias is only resolved when
    // the query opens, and the failed open leaves the query inactive.
    db::Query query(QStringLiteral("Nowhere"), {QStringLiteral("select 1 from dual")});
    QCOMPARE(errorText([&] { query.open(); }), QStringLiteral("Unknown database alias: Nowhere"));
    QVERIFY(!query.isActive());
}

void TestConnection::aliasForgottenWhenDestroyed()
{
    {
        Connection connection(QStringLiteral("Short_Lived"));
        QVERIFY(Connection::find(QStringLiteral("short_lived")));
    }
    // Destroying the connection removes its alias from the registry.
    QCOMPARE(Connection::find(QStringLiteral("short_lived")), nullptr);
}

void TestConnection::paramsReplacedOnlyWhileClosed()
{
    Connection connection(QStringLiteral("Data_Base"));
    connection.setParams({QStringLiteral("USER NAME=a")});
    connection.open();
    QCOMPARE(errorText([&] { connection.setParams({QStringLiteral("USER NAME=b")}); }),
             QStringLiteral("Cannot perform this operation on an open database"));
    // The rejected call leaves the old lines in place.
    QCOMPARE(connection.params(), QStringList{"USER NAME=a"});
    connection.close();

    int handle = 0;
    // An adopted handle counts as open here too, so parameters stay locked until detach.
    connection.attach(&handle);
    QCOMPARE(errorText([&] { connection.setParams({QStringLiteral("USER NAME=c")}); }),
             QStringLiteral("Cannot perform this operation on an open database"));
    connection.detach();
    connection.setParams({QStringLiteral("USER NAME=d")});
    // Once detached, new parameters are accepted.
    QCOMPARE(connection.params(), QStringList{"USER NAME=d"});
}

void TestConnection::paramValue_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    // The lines cover a repeated name, a value holding equals signs, an empty value, a line with
    // no equals sign and a name with a blank.
    const QStringList lines = {"LANGUAGE=2", "LANGUAGE=3",     "PASSWORD=a=b==c",
                               "EMPTY=",     "NO EQUALS SIGN", "DEFAULT COMPANY=7"};
    QTest::newRow("first of two lines wins") << lines << "LANGUAGE"
                                             << "2" << true;
    QTest::newRow("name case ignored") << lines << "language"
                                       << "2" << true;
    QTest::newRow("value after first equals") << lines << "PASSWORD"
                                              << "a=b==c" << true;
    QTest::newRow("empty value") << lines << "EMPTY"
                                 << "" << true;
    QTest::newRow("name with blank") << lines << "DEFAULT COMPANY"
                                     << "7" << true;
    QTest::newRow("missing") << lines << "SERVER NAME" << QString() << false;
    QTest::newRow("line without equals") << lines << "NO EQUALS SIGN" << QString() << false;
    QTest::newRow("empty list") << QStringList() << "LANGUAGE" << QString() << false;
}

void TestConnection::paramValue()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, found);
    Connection connection(QStringLiteral("Data_Base"));
    connection.setParams(lines);
    const QString actual = connection.param(name);
    QCOMPARE(actual, value);
    // Found is told apart by null versus empty: "EMPTY=" yields an empty non-null string, a
    // missing name a null one.
    QCOMPARE(!actual.isNull(), found);
}

void TestConnection::adoptAndDetachNeverClose()
{
    Connection connection(QStringLiteral("Data_Base"));
    int afterConnectRuns = 0;
    connection.setAfterConnect([&](Connection&) { ++afterConnectRuns; });
    int hostHandle = 0;
    // Attaching neither opens the driver nor runs the after-connect hook, as the zero counts at
    // the end show.
    connection.attach(&hostHandle);
    QVERIFY(connection.isOpen());
    QVERIFY(connection.isAdopted());
    QCOMPARE(connection.nativeHandle(), static_cast<void*>(&hostHandle));

    db::Query query(QStringLiteral("data_base"), {QStringLiteral("update t set a = 1")});
    // The statement runs on the adopted handle without any open.
    query.execSql();
    QCOMPARE(FakeDatabase::instance().executedSql(), QStringList{"update t set a = 1"});

    connection.detach();
    QVERIFY(!connection.isOpen());
    QVERIFY(!connection.isAdopted());
    QCOMPARE(connection.nativeHandle(), nullptr);
    connection.attach(&hostHandle);
    // Closing an adopted connection detaches it instead of closing the driver, giving two detaches
    // and no close.
    connection.close();
    QCOMPARE(FakeDatabase::instance().detaches, 2);
    QCOMPARE(FakeDatabase::instance().closes, 0);
    QCOMPARE(FakeDatabase::instance().opens, 0);
    QCOMPARE(afterConnectRuns, 0);
}

void TestConnection::attachingClosesOwnConnectionFirst()
{
    Connection connection(QStringLiteral("Data_Base"));
    connection.open();
    int hostHandle = 0;
    // Attaching over a connection it opened itself closes that one first, exactly once.
    connection.attach(&hostHandle);
    QCOMPARE(FakeDatabase::instance().closes, 1);
    QCOMPARE(connection.nativeHandle(), static_cast<void*>(&hostHandle));
}

void TestConnection::queryOpensClosedConnectionAndRunsAfterConnectOnce()
{
    fake::ResultSet rows;
    rows.columns = {{QStringLiteral("X"), db::FieldType::Float}};
    rows.rows = {{1.0}};
    // One scripted part matches the text of both queries.
    FakeDatabase::instance().setResult(QStringLiteral("from dual"), rows);

    Connection connection(QStringLiteral("Data_Base"));
    connection.setParams({QStringLiteral("DEFAULT COMPANY=3")});
    QStringList seen;
    connection.setAfterConnect([&](Connection& c) {
        seen << c.param(QStringLiteral("DEFAULT COMPANY"));
        // Statements the hook runs are logged before the query that triggered the open.
        c.execute(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"));
    });

    db::Query first(QStringLiteral("Data_Base"), {QStringLiteral("select 1 x from dual")});
    first.open();
    db::Query second(QStringLiteral("DATA_BASE"), {QStringLiteral("select 2 x from dual")});
    // A second query under the same alias in different case reuses the open connection: one driver
    // open and one hook run.
    second.open();

    QCOMPARE(seen, QStringList{"3"});
    QCOMPARE(FakeDatabase::instance().opens, 1);
    QCOMPARE(FakeDatabase::instance().executedSql(),
             (QStringList{"BEGIN KAVRO.SET_NLS_PARAMETERS; END;", "select 1 x from dual",
                          "select 2 x from dual"}));
    QVERIFY(!connection.isAdopted());
}

void TestConnection::failedAfterConnectLeavesConnectionClosed()
{
    Connection connection(QStringLiteral("Data_Base"));
    int runs = 0;
    connection.setAfterConnect([&](Connection&) {
        // Only the first run throws. The connection is left closed, and the next open runs the
        // hook again, making two runs.
        if (++runs == 1)
            throw db::DbError(QStringLiteral("ORA-01924: role not granted"));
    });
    QCOMPARE(errorText([&] { connection.open(); }), QStringLiteral("ORA-01924: role not granted"));
    QVERIFY(!connection.isOpen());
    connection.open();
    QVERIFY(connection.isOpen());
    QCOMPARE(runs, 2);
}

void TestConnection::closingAndDetachingCloseOpenQueries_data()
{
    QTest::addColumn<bool>("adopted");
    QTest::newRow("own connection closed") << false;
    QTest::newRow("adopted handle detached") << true;
}

void TestConnection::closingAndDetachingCloseOpenQueries()
{
    QFETCH(bool, adopted);
    fake::ResultSet rows;
    rows.columns = {{QStringLiteral("X"), db::FieldType::Float}};
    rows.rows = {{1.0}, {2.0}};
    FakeDatabase::instance().setResult(QStringLiteral("from t"), rows);

    Connection connection(QStringLiteral("Data_Base"));
    int hostHandle = 0;
    if (adopted)
        connection.attach(&hostHandle);
    // On the own connection, opening the query opens the driver; on the adopted one it runs
    // against the host handle.
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("select x from t")});
    query.open();
    QVERIFY(query.isActive());
    if (adopted)
        connection.detach();
    else
        connection.close();
    // Closing or detaching the connection ends its open query either way.
    QVERIFY(!query.isActive());
    // Only the own-connection row reaches the driver's close; the adopted one is detached.
    QCOMPARE(FakeDatabase::instance().closes, adopted ? 0 : 1);
}

void TestConnection::transactionGuardRollsBackUnlessCommitted()
{
    Connection connection(QStringLiteral("Data_Base"));
    try {
        db::TransactionGuard guard(connection);
        QVERIFY(connection.inTransaction());
        connection.execute(QStringLiteral("insert into t values (1)"));
        // Leaving the scope by exception makes the guard's destructor roll back, which is the last
        // log entry.
        throw db::DbError(QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
    } catch (const db::DbError&) {
    }
    QVERIFY(!connection.inTransaction());
    QCOMPARE(FakeDatabase::instance().executedSql(),
             (QStringList{"START TRANSACTION", "insert into t values (1)", "ROLLBACK"}));
}

void TestConnection::transactionGuardCommits()
{
    Connection connection(QStringLiteral("Data_Base"));
    {
        db::TransactionGuard guard(connection);
        connection.execute(QStringLiteral("insert into t values (1)"));
        // After commit the guard's destructor adds nothing, so COMMIT is the only ending logged.
        guard.commit();
    }
    QCOMPARE(FakeDatabase::instance().executedSql(),
             (QStringList{"START TRANSACTION", "insert into t values (1)", "COMMIT"}));
}

void TestConnection::transactionGuardLeavesOuterTransactionAlone()
{
    Connection connection(QStringLiteral("Data_Base"));
    // The transaction is started outside the guards. Guards in the default mode neither commit nor
    // roll it back, so only the explicit rollback appears.
    connection.startTransaction();
    {
        db::TransactionGuard inner(connection);
    }
    {
        db::TransactionGuard inner(connection);
        inner.commit();
    }
    QVERIFY(connection.inTransaction());
    connection.rollback();
    QCOMPARE(FakeDatabase::instance().executedSql(),
             (QStringList{"START TRANSACTION", "ROLLBACK"}));
}

void TestConnection::startingWhileOpenFailsAndKeepsTheOpenOne()
{
    Connection connection(QStringLiteral("Data_Base"));
    connection.startTransaction();
    connection.execute(QStringLiteral("insert into t values (1)"));
    // The expected text is capitalized, unlike the fake driver's own message for this case, and
    // the running transaction survives the failed start.
    QCOMPARE(errorText([&] { connection.startTransaction(); }),
             QStringLiteral("Transaction already active"));
    QVERIFY(connection.inTransaction());
    connection.commit();
    QCOMPARE(FakeDatabase::instance().executedSql(),
             (QStringList{"START TRANSACTION", "insert into t values (1)", "COMMIT"}));
}

// The record editor's save: whatever transaction is open when it commits is
// committed, whatever is open when it fails is rolled back.
void TestConnection::adoptingGuardEndsWhateverIsOpen_data()
{
    QTest::addColumn<bool>("outerOpen");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QStringList>("log");
    const QStringList outer{"START TRANSACTION", "insert into t values (1)"};
    QTest::newRow("own, committed")
        << false << true << QStringList{"START TRANSACTION", "insert into t values (2)", "COMMIT"};
    QTest::newRow("own, failed") << false << false
                                 << QStringList{"START TRANSACTION", "insert into t values (2)",
                                                "ROLLBACK"};
    // The outer insert of row 1 stays in the log and is committed or rolled back together with row
    // 2 by the guard.
    QTest::newRow("adopted, committed")
        << true << true << outer + QStringList{"insert into t values (2)", "COMMIT"};
    QTest::newRow("adopted, failed")
        << true << false << outer + QStringList{"insert into t values (2)", "ROLLBACK"};
}

void TestConnection::adoptingGuardEndsWhateverIsOpen()
{
    QFETCH(bool, outerOpen);
    QFETCH(bool, succeeds);
    QFETCH(QStringList, log);
    Connection connection(QStringLiteral("Data_Base"));
    if (outerOpen) {
        // Opens a transaction with a first row before the save, for the adopted rows.
        connection.startTransaction();
        connection.execute(QStringLiteral("insert into t values (1)"));
    }
    try {
        // AdoptOpen makes the guard own whatever transaction is open, starting one when none is,
        // as the logs of the own rows show; so it also ends the outer one.
        db::TransactionGuard save(connection, db::TransactionGuard::Outer::AdoptOpen);
        QVERIFY(save.ownsTransaction());
        connection.execute(QStringLiteral("insert into t values (2)"));
        if (!succeeds)
            throw db::DbError(QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
        save.commit();
        // Committing gives up ownership, and the destructor then adds nothing.
        QVERIFY(!save.ownsTransaction());
    } catch (const db::DbError&) {
    }
    QVERIFY(!connection.inTransaction());
    QCOMPARE(FakeDatabase::instance().executedSql(), log);
}

void TestConnection::injectedFailureHitsTheChosenStatement_data()
{
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("failing"); // index of the statement that fails
    // nth counts statements from one after arming; failing is the zero-based index in texts, or -1
    // for none. Seven is past the six statements run, and the expected index 1 in the pattern row
    // shows the match ignores case.
    QTest::newRow("first") << 1 << QString() << 0;
    QTest::newRow("third") << 3 << QString() << 2;
    QTest::newRow("by pattern") << 0 << QStringLiteral("^update T SET B") << 1;
    QTest::newRow("beyond the last") << 7 << QString() << -1;
    QTest::newRow("no match") << 0 << QStringLiteral("delete") << -1;
}

// Statements prepared before the failure is armed (a query kept prepared)
// fail too; the armed failure fires once, with the error chosen.
void TestConnection::injectedFailureHitsTheChosenStatement()
{
    QFETCH(int, nth);
    QFETCH(QString, pattern);
    QFETCH(int, failing);
    db::FaultInjection::install();
    Connection connection(QStringLiteral("Data_Base"));
    int hostHandle = 0;
    connection.attach(&hostHandle);
    db::Query kept(QStringLiteral("Data_Base"), {QStringLiteral("update t set a = 1")});
    // Run once before arming, so this statement is already prepared when the failure is armed.
    kept.execSql();
    const QStringList texts{QStringLiteral("update t set a = 1"),
                            QStringLiteral("update t set b = 2"),
                            QStringLiteral("insert into t values (3)")};
    // The caught message carries a prefix that this text lacks, as the check in the catch block
    // expects.
    const db::DbError injected(db::DbError::Busy, QStringLiteral("resource busy"));
    if (nth > 0)
        db::FaultInjection::failNth(nth, injected);
    else
        db::FaultInjection::failMatching(pattern, injected);
    // Clears the first execSql from the fake log so it holds only the loop's statements; the
    // FaultInjection counts checked below also leave that run out.
    FakeDatabase::instance().reset();
    // Two rounds: the armed failure fires at most once, so every statement of the second round
    // must succeed.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < texts.size(); ++i) {
            try {
                if (i == 0)
                    kept.execSql();
                else
                    connection.execute(texts[i]);
                // Reaching here is wrong only for the failing statement of the first round; with
                // failing at -1 it never is.
                QVERIFY2(round == 1 || i != failing, qPrintable(texts[i]));
            } catch (const db::DbError& e) {
                QCOMPARE(round, 0);
                QCOMPARE(i, failing);
                QCOMPARE(e.code(), int(db::DbError::Busy));
                QCOMPARE(e.message(), QStringLiteral("ORA-00054: resource busy"));
                // The error's context names the text of the statement that failed.
                QCOMPARE(e.context().statement, texts[i]);
            }
        }
    }
    QCOMPARE(db::FaultInjection::fired(), failing >= 0);
    // Six executions are counted, including the one made to fail.
    QCOMPARE(db::FaultInjection::executed(), 6);
    QCOMPARE(db::FaultInjection::executedTexts(), texts + texts);
    // The failed statement never reached the database; the others did.
    QStringList ran = texts + texts;
    // The failing index falls in the first copy of texts, which is the round that failed.
    if (failing >= 0)
        ran.removeAt(failing);
    QCOMPARE(FakeDatabase::instance().executedSql(), ran);
    // Disarms injection so the tests that follow run without it.
    db::FaultInjection::reset();
    connection.detach();
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
