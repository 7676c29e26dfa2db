/*
 * Runs the cached-update dataset protocol against an in-memory database opened through the ERP
 * driver, on a three-row ITEM table rebuilt for every test. init opens the native handle and
 * attaches it to a Connection, then creates and fills the table. It also builds an UpdateSql with
 * insert, modify and delete statements, and a Query over the table that caches its changes and
 * writes them through that UpdateSql. Each test edits through the Query, applies the cached
 * changes inside a TransactionGuard or an explicit transaction, and checks the result through a
 * separate query. cleanup destroys the objects in reverse order before closing the handle.
 */
#include "ErrorText.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/erpdb/ErpConnection.h"

#include <QTest>

// The dataset protocol against the ERP database driver, on a plain table.
class TestDatasetSqlite : public QObject {
    Q_OBJECT
private slots:
    // Registers the driver once for the whole run, before any init creates a connection.
    void initTestCase();
    void init();
    void cleanup();
    void cachedChangesReachTheDatabase();
    void failedSaveRollsBackAndStaysPending();
    void rollbackLeavesNothing();
    void valuesRoundTrip();
    void modifyOfARowGoneFailsAndStaysPending_data();
    void modifyOfARowGoneFailsAndStaysPending();
    void saveCommitsTheTransactionItFindsOpen_data();
    void listReturnsToItsRowAfterRereading_data();
    void listReturnsToItsRowAfterRereading();
    void saveCommitsTheTransactionItFindsOpen();

private:
    QString tableText();
    void editName(int id, const QString& name);

    // Native handle of the in-memory database; a fresh one per test, so every test starts from the
    // same three rows.
    db::NativeHandle m_handle = nullptr;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::UpdateSql> m_update;
    // The list under test: it caches its changes and writes them through m_update.
    std::unique_ptr<db::Query> m_table;
};

void TestDatasetSqlite::initTestCase()
{
    erpdb::ErpConnection::registerDriver();
}

void TestDatasetSqlite::init()
{
    // ":memory:" gives a database that lives only as long as the handle, so closing it in cleanup
    // discards every row a test wrote.
    m_handle = erpdb::ErpConnection::openNative(QStringLiteral(":memory:"));
    m_connection =
        std::make_unique<db::Connection>(QStringLiteral("Data_Base"), QStringLiteral("ERPDB"));
    // From here on, every statement of the connection goes to the handle opened above.
    m_connection->attach(m_handle);
    m_connection->execute(
        QStringLiteral("CREATE TABLE ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(30), DATA DATE)"));
    // Three rows with a null DATA; the tests compare against "1:A 2:B 3:C".
    m_connection->execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) SELECT 1, 'A' UNION ALL "
                                         "SELECT 2, 'B' UNION ALL SELECT 3, 'C'"));

    m_update = std::make_unique<db::UpdateSql>();
    m_update->setSql(db::UpdateKind::Insert, {QStringLiteral("INSERT INTO ITEM (ID, NOME, DATA)"),
                                              QStringLiteral("VALUES (:ID, :NOME, :DATA)")});
    // Modify and delete find the row by :OLD_ID, the key as it was read, so a row whose key
    // another statement changed, or that was deleted, matches nothing.
    m_update->setSql(db::UpdateKind::Modify,
                     {QStringLiteral("UPDATE ITEM SET ID = :ID, NOME = :NOME, DATA = :DATA"),
                      QStringLiteral("WHERE ID = :OLD_ID")});
    m_update->setSql(db::UpdateKind::Delete, {QStringLiteral("DELETE ITEM WHERE ID = :OLD_ID")});
    m_table = std::make_unique<db::Query>(
        QStringLiteral("data_base"), QStringList{QStringLiteral("SELECT ID, NOME, DATA FROM ITEM"),
                                                 QStringLiteral("ORDER BY ID")});
    // With cached updates, post only records a change in memory, and nothing reaches the table
    // until applyUpdates.
    m_table->setCachedUpdates(true);
    m_table->setUpdateObject(m_update.get());
}

void TestDatasetSqlite::cleanup()
{
    // The query holds a pointer to m_update, so it goes first; the handle is closed only after the
    // connection that uses it is gone.
    m_table.reset();
    m_update.reset();
    m_connection.reset();
    erpdb::ErpConnection::closeNative(m_handle);
    m_handle = nullptr;
}

// What the table holds, read through a separate query: "1:A 2:B".
QString TestDatasetSqlite::tableText()
{
    // A separate query, so it reads what the database holds and not the cached rows of m_table.
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID")});
    query.open();
    QStringList rows;
    // Walks from the first row until eof; an empty table gives an empty string.
    for (; !query.eof(); query.next())
        rows << query.fieldByName(QStringLiteral("ID"))->asString() + QLatin1Char(':') +
                    query.fieldByName(QStringLiteral("NOME"))->asString();
    return rows.join(QLatin1Char(' '));
}

void TestDatasetSqlite::editName(int id, const QString& name)
{
    // QVERIFY returns from this helper only, so on a failed locate the calling test goes on,
    // though QTest has recorded the failure.
    QVERIFY(m_table->locate(QStringLiteral("ID"), {id}));
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(name);
    m_table->post();
}

void TestDatasetSqlite::cachedChangesReachTheDatabase()
{
    m_table->open();
    // The driver reports NUMBER as Float and DATE as DateTime.
    QCOMPARE(m_table->fieldByName(QStringLiteral("ID"))->type(), db::FieldType::Float);
    QCOMPARE(m_table->fieldByName(QStringLiteral("DATA"))->type(), db::FieldType::DateTime);
    editName(2, QStringLiteral("B2"));
    m_table->append();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(4);
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("D"));
    m_table->post();
    QVERIFY(m_table->locate(QStringLiteral("ID"), {1}));
    m_table->remove();
    // Three cached changes, none written yet: the table still holds the rows of init.
    QCOMPARE(tableText(), QStringLiteral("1:A 2:B 3:C"));
    {
        // The guard opens a transaction; leaving the block without commit rolls it back, as
        // failedSaveRollsBackAndStaysPending checks.
        db::TransactionGuard guard(*m_connection);
        // errorText gives "<no error>" when the call throws nothing, and otherwise the error text.
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }), QStringLiteral("<no error>"));
        guard.commit();
    }
    // Comes after guard.commit, so the cache is cleared only once the database holds the changes.
    m_table->commitUpdates();
    QVERIFY(!m_table->updatesPending());
    QCOMPARE(tableText(), QStringLiteral("2:B2 3:C 4:D"));

    m_table->close();
    m_table->open();
    // Reopening rereads the table: rows 2, 3 and 4 give a count of 3.
    QCOMPARE(m_table->recordCount(), 3);
}

void TestDatasetSqlite::failedSaveRollsBackAndStaysPending()
{
    m_table->open();
    editName(1, QStringLiteral("A2"));
    m_table->append();
    // Key 3 already exists, so applying fails on the primary key.
    m_table->fieldByName(QStringLiteral("ID"))->setValue(3);
    m_table->post();
    QString error;
    {
        db::TransactionGuard guard(*m_connection);
        // No commit: the guard rolls back when the block ends, undoing the write of row 1 as well.
        error = errorText([&] { m_table->applyUpdates(); });
    }
    QVERIFY2(error.startsWith(QStringLiteral("ORA-00001: unique constraint")), qPrintable(error));
    // The rollback also ended the transaction.
    QVERIFY(!m_connection->inTransaction());
    QCOMPARE(tableText(), QStringLiteral("1:A 2:B 3:C"));
    // A failed apply keeps every cached change, so the user can correct it and save again.
    QVERIFY(m_table->updatesPending());

    // The user corrects the key and saves again.
    m_table->last();
    // last is the appended row; editing it changes only the cached insert, which stays pending.
    m_table->edit();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(5);
    m_table->post();
    {
        db::TransactionGuard guard(*m_connection);
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }), QStringLiteral("<no error>"));
        guard.commit();
    }
    m_table->commitUpdates();
    // "5:" has an empty name because the appended row never set NOME.
    QCOMPARE(tableText(), QStringLiteral("1:A2 2:B 3:C 5:"));
}

void TestDatasetSqlite::rollbackLeavesNothing()
{
    m_table->open();
    editName(3, QStringLiteral("C2"));
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(9);
    m_table->post();
    // An explicit transaction instead of a guard, so the table can be read between apply and
    // rollback.
    m_connection->startTransaction();
    QCOMPARE(errorText([&] { m_table->applyUpdates(); }), QStringLiteral("<no error>"));
    // The read sees the writes inside the open transaction.
    QCOMPARE(tableText(), QStringLiteral("1:A 2:B 3:C2 9:"));
    m_connection->rollback();
    QCOMPARE(tableText(), QStringLiteral("1:A 2:B 3:C"));
    // The database rollback does not touch the cache; cancelUpdates drops the insert and brings
    // back the name C.
    m_table->cancelUpdates();
    QCOMPARE(m_table->recordCount(), 3);
    QVERIFY(m_table->locate(QStringLiteral("ID"), {3}));
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant(QStringLiteral("C")));
}

void TestDatasetSqlite::valuesRoundTrip()
{
    // A leap day with a time, to check that DATE keeps both the date and the time.
    const QDateTime moment(QDate(2024, 2, 29), QTime(18, 30), Qt::LocalTime);
    m_table->open();
    m_table->append();
    // ID given as the text "7.5"; the query below finds the row by the float 7.5, so the fraction
    // survives.
    m_table->fieldByName(QStringLiteral("ID"))->setValue(QStringLiteral("7.5"));
    // Non-ASCII text checks that the name round-trips unchanged.
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("descrição"));
    m_table->fieldByName(QStringLiteral("DATA"))->setValue(moment);
    m_table->post();
    {
        db::TransactionGuard guard(*m_connection);
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }), QStringLiteral("<no error>"));
        guard.commit();
    }
    m_table->commitUpdates();

    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("SELECT NOME, DATA FROM ITEM WHERE ID = :ID")});
    query.paramByName(QStringLiteral("ID")).setFloat(7.5);
    query.open();
    QCOMPARE(query.value(QStringLiteral("NOME")), QVariant(QStringLiteral("descrição")));
    QCOMPARE(query.fieldByName(QStringLiteral("DATA"))->asDateTime(), moment);
    // Exactly one row matches 7.5.
    QCOMPARE(query.recordCount(), 1);
}

void TestDatasetSqlite::modifyOfARowGoneFailsAndStaysPending_data()
{
    QTest::addColumn<QString>("otherUser");
    QTest::addColumn<int>("rereadId"); // the row the user changes again after rereading
    QTest::addColumn<QString>("after");
    // The row is gone for good, so after rereading only row 1 is changed again; rereadId 0 skips
    // the second edit.
    QTest::newRow("deleted") << "DELETE ITEM WHERE ID = 2" << 0 << "1:A2 3:C";
    // The modify by :OLD_ID = 2 matches nothing, but the row still exists under key 20, where the
    // user renames it again.
    QTest::newRow("key changed") << "UPDATE ITEM SET ID = 20 WHERE ID = 2" << 20
                                 << "1:A2 3:C 20:B2";
}

void TestDatasetSqlite::modifyOfARowGoneFailsAndStaysPending()
{
    QFETCH(QString, otherUser);
    QFETCH(int, rereadId);
    QFETCH(QString, after);
    m_table->open();
    editName(1, QStringLiteral("A2"));
    editName(2, QStringLiteral("B2"));
    // Another user, after our rows were read.
    db::Query other(QStringLiteral("Data_Base"), {otherUser});
    other.execSql();
    // Taken after the other statement, so it holds that statement's change and none of the cached
    // ones.
    const QString before = tableText();

    QString error;
    {
        db::TransactionGuard guard(*m_connection);
        error = errorText([&] { m_table->applyUpdates(); });
        // Commits only on success; on the expected failure the guard rolls back.
        if (error == QLatin1String("<no error>"))
            guard.commit();
    }
    QCOMPARE(error, QStringLiteral("The modify statement wrote no row: the row was changed or "
                                   "deleted by another user since it was read"));
    QVERIFY(!m_connection->inTransaction());
    // The write of row 1, applied first, was rolled back with the rest.
    QCOMPARE(tableText(), before);
    QVERIFY(m_table->updatesPending());
    // Row 2 is still cached as modified with the name B2, even though the table no longer has a
    // row with ID 2.
    QVERIFY(m_table->locate(QStringLiteral("ID"), {2}));
    QCOMPARE(m_table->updateStatus(), db::UpdateStatus::Modified);
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant(QStringLiteral("B2")));

    // The user rereads the list and makes the changes again.
    m_table->close();
    // close drops the pending changes, or the second apply would fail again on row 2.
    m_table->open();
    editName(1, QStringLiteral("A2"));
    if (rereadId != 0)
        editName(rereadId, QStringLiteral("B2"));
    {
        db::TransactionGuard guard(*m_connection);
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }), QStringLiteral("<no error>"));
        guard.commit();
    }
    m_table->commitUpdates();
    QCOMPARE(tableText(), after);
}

// Rows written at once before the save (satellite lists) go with the save's
// transaction: committed when the save succeeds, rolled back when it fails.
void TestDatasetSqlite::saveCommitsTheTransactionItFindsOpen_data()
{
    QTest::addColumn<int>("newId");
    QTest::addColumn<QString>("after");
    // Key 4 is free, so the save commits the new row and the satellite row 8 together.
    QTest::newRow("save succeeds") << 4 << "1:A 2:B 3:C 4:D 8:satellite";
    // Key 3 collides, so the rollback also removes the satellite row.
    QTest::newRow("save fails") << 3 << "1:A 2:B 3:C";
}

void TestDatasetSqlite::saveCommitsTheTransactionItFindsOpen()
{
    QFETCH(int, newId);
    QFETCH(QString, after);
    m_table->open();
    // The transaction is opened before the guard, with a row written outside the cached changes.
    m_connection->startTransaction();
    m_connection->execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (8, 'satellite')"));

    QString error;
    try {
        // AdoptOpen makes the guard take over the transaction already open instead of starting
        // one, so its commit or rollback also covers the satellite row.
        db::TransactionGuard save(*m_connection, db::TransactionGuard::Outer::AdoptOpen);
        m_table->append();
        m_table->fieldByName(QStringLiteral("ID"))->setValue(newId);
        m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("D"));
        m_table->post();
        // With ID 3 this throws DbError and skips the commit; the guard's destructor then rolls
        // back the adopted transaction.
        m_table->applyUpdates();
        save.commit();
        // Reached only after a successful commit; on failure the change stays pending, as checked
        // below.
        m_table->commitUpdates();
    } catch (const db::DbError& e) {
        error = e.message();
    }
    // The error is empty exactly when the save succeeds.
    QCOMPARE(error.isEmpty(), newId != 3);
    QVERIFY(!m_connection->inTransaction());
    QCOMPARE(tableText(), after);
    QCOMPARE(m_table->updatesPending(), newId == 3);
}

// A list keeps a bookmark, another statement changes the table, the list
// rereads itself and goes back to the bookmark when it is still valid.
void TestDatasetSqlite::listReturnsToItsRowAfterRereading_data()
{
    QTest::addColumn<QString>("keyFields");
    QTest::addColumn<QString>("change");
    // An empty keyFields means the bookmark holds the row's position instead of its key.
    QTest::addColumn<QString>("found"); // empty: the bookmark is invalid
    // By key, the bookmark holds ID 2, so a new row 0 before it doesn't matter and B is found.
    QTest::newRow("by key, a row added before it")
        << "ID"
        << "INSERT INTO ITEM (ID, NOME) VALUES (0, 'new')"
        << "B";
    QTest::newRow("by key, its row renamed") << "ID"
                                             << "UPDATE ITEM SET NOME = 'B2' WHERE ID = 2"
                                             << "B2";
    QTest::newRow("by key, its row deleted") << "ID"
                                             << "DELETE ITEM WHERE ID = 2"
                                             << "";
    // By position, the bookmark is the second row; with row 0 added, the second row is now ID 1,
    // named A.
    QTest::newRow("by position, a row added before it")
        << ""
        << "INSERT INTO ITEM (ID, NOME) VALUES (0, 'new')"
        << "A";
    // Row 9 sorts after row 2, so the second row is still B.
    QTest::newRow("by position, a row added after it")
        << ""
        << "INSERT INTO ITEM (ID, NOME) VALUES (9, 'new')"
        << "B";
    // Only row 1 remains, so the second position no longer exists.
    QTest::newRow("by position, the list shorter") << ""
                                                   << "DELETE ITEM WHERE ID > 1"
                                                   << "";
}

void TestDatasetSqlite::listReturnsToItsRowAfterRereading()
{
    QFETCH(QString, keyFields);
    QFETCH(QString, change);
    QFETCH(QString, found);
    m_table->setKeyFields(keyFields);
    m_table->open();
    QVERIFY(m_table->locate(QStringLiteral("ID"), {2}));
    const db::Bookmark mark = m_table->bookmark();
    m_connection->execute(change);
    m_table->close();
    m_table->open();
    QCOMPARE(m_table->bookmarkValid(mark), !found.isEmpty());
    if (found.isEmpty()) {
        // An invalid bookmark throws "Record not found", and the list stays with recNo 1.
        QCOMPARE(errorText([&] { m_table->gotoBookmark(mark); }),
                 QStringLiteral("Record not found"));
        QCOMPARE(m_table->recNo(), 1);
        return;
    }
    m_table->gotoBookmark(mark);
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant(found));
}

QTEST_GUILESS_MAIN(TestDatasetSqlite)
#include "tst_dataset_sqlite.moc"
