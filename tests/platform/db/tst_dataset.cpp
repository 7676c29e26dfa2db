/*
 * Exercises db::Query as an editable dataset over the fake driver: the cache of pending inserts,
 * changes and deletions that applyUpdates writes through UpdateSql statements, commitUpdates and
 * cancelUpdates, writes at once without the cache, event and signal order, field conversions,
 * bookmarks, locate, navigation and lazy reading of large results. init builds a fresh connection,
 * an UpdateSql for table T and a cached query on it for every test. openTable scripts the rows and
 * clears the log, so written() shows only the statements the test's edits produce.
 */
#include "ErrorText.h"
#include "FakeDatabase.h"
#include "FakeDriver.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

using db::DatasetState;
using db::UpdateStatus;
using fake::FakeDatabase;

class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cachedChangesAppliedInChangeOrderWithOldValues();
    void insertedThenModifiedIsWrittenAsInsert();
    void insertedThenDeletedWritesNothing();
    void modifiedThenDeletedDeletesTheRowAsRead();
    void commitEmptiesTheCache();
    void cancelRestoresRowsAsRead_data();
    void cancelRestoresRowsAsRead();
    void cancelAfterCommitRestoresCommittedValues();
    void insertAmongRowsStillBeingRead();
    void failingApplyLeavesEverythingPending();
    void writeOfNoRowOrManyFails_data();
    void writeOfNoRowOrManyFails();
    void postWithoutChangesKeepsRowUnmodified();
    void beforePostThatThrowsLeavesStateUnchanged_data();
    void beforePostThatThrowsLeavesStateUnchanged();
    void eventsAndSignalsInOrder();
    void guardAndRulesBothRun_data();
    void guardAndRulesBothRun();
    void throwingGuardStopsThePost();
    void noRowWrittenIsTheRowChangedError();
    void afterInsertDefaultsCountAsChanges();
    void cancelInsertReturnsToPreviousRow();
    void setValueOutsideEditFails();
    void setValueConverts_data();
    void setValueConverts();
    void blobModifiedSinceRead();
    void withoutCacheWritesAtOnce();
    void failedImmediateWriteKeepsEditing();
    void commentOnlyStatementsWriteNothing();
    void updateStatementPreparedOnce();
    void applyBindsByFieldName();
    void bookmarksSurviveInsertAndDelete();
    void bookmarkFoundAfterReopen_data();
    void bookmarkFoundAfterReopen();
    void locate_data();
    void locate();
    void navigation();
    void lazyGridFollowsSignals();
    void fetchFailingPartWayStopsReading();

private:
    void openTable(const std::vector<QVariantList>& rows);
    QString rowsText() const;
    QStringList written() const;

    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::UpdateSql> m_update;
    std::unique_ptr<db::Query> m_table;
};

void TestDataset::initTestCase()
{
    fake::FakeDriver::registerDriver();
}

void TestDataset::init()
{
    FakeDatabase::instance().reset();
    m_connection = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
    m_update = std::make_unique<db::UpdateSql>();
    m_update->setSql(db::UpdateKind::Insert,
                     {QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)")});
    // The modify statement spans two lines. Parameters prefixed OLD_ bind the value as read and
    // the others the current value, as the writes checked below show.
    m_update->setSql(db::UpdateKind::Modify, {QStringLiteral("UPDATE T SET ID = :ID, NOME = :NOME"),
                                              QStringLiteral("WHERE ID = :OLD_ID")});
    m_update->setSql(db::UpdateKind::Delete, {QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID")});
    m_table = std::make_unique<db::Query>(QStringLiteral("Data_Base"),
                                          QStringList{QStringLiteral("SELECT ID, NOME FROM T")});
    // Cached by default; tests of writes at once switch it off before openTable.
    m_table->setCachedUpdates(true);
    m_table->setUpdateObject(m_update.get());
}

void TestDataset::cleanup()
{
    // The query goes first: it holds a raw pointer to the UpdateSql and runs on the connection, so
    // both must outlive it.
    m_table.reset();
    m_update.reset();
    m_connection.reset();
}

void TestDataset::openTable(const std::vector<QVariantList>& rows)
{
    fake::ResultSet result;
    result.columns = {{QStringLiteral("ID"), db::FieldType::Float},
                      {QStringLiteral("NOME"), db::FieldType::Text}};
    result.rows = rows;
    // Matching is by substring, so "DELETE FROM T" also contains this part, but the fake serves
    // rows only to select statements.
    FakeDatabase::instance().setResult(QStringLiteral("FROM T"), result);
    m_table->open();
    // Drops the SELECT itself from the log.
    FakeDatabase::instance().executed.clear();
}

// "1:A 2:B" for every row read, in order.
QString TestDataset::rowsText() const
{
    // Lists only rows fetched so far; rows not yet read are left out. A null value prints as
    // empty, as in ":default".
    QStringList parts;
    for (int row = 0; row < m_table->fetchedCount(); ++row) {
        parts << db::variantToText(m_table->valueAt(row, 0)) + QLatin1Char(':') +
                     db::variantToText(m_table->valueAt(row, 1));
    }
    return parts.join(QLatin1Char(' '));
}

// "UPDATE ID=20 NOME='B2' OLD_ID=2" for every statement written.
QStringList TestDataset::written() const
{
    QStringList list;
    for (const fake::Executed& e : FakeDatabase::instance().executed)
        list << e.sql.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + e.bindText();
    return list;
}

void TestDataset::cachedChangesAppliedInChangeOrderWithOldValues()
{
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    m_table->next();
    // next moved to row 2, so the edit changes ID 2 and NOME B.
    m_table->edit();
    m_table->fieldByName(QStringLiteral("nome"))->setValue(QStringLiteral("B2"));
    m_table->fieldByName(QStringLiteral("ID"))->setValue(20);
    m_table->post();
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Modified);
    m_table->append();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(4);
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("D"));
    m_table->post();
    m_table->first();
    // first and remove delete row 1; nothing reaches the database until applyUpdates.
    m_table->remove();
    QVERIFY(FakeDatabase::instance().executed.empty());
    // Reading order is kept: the changed row stays in place, the deleted one is gone, the appended
    // one is last.
    QCOMPARE(rowsText(), QStringLiteral("20:B2 3:C 4:D"));

    m_table->applyUpdates();
    // Written in the order the changes were made (update, insert, delete), with OLD_ID=2 being the
    // ID as read before it became 20.
    QCOMPARE(written(), (QStringList{"UPDATE ID=20 NOME='B2' OLD_ID=2", "INSERT ID=4 NOME='D'",
                                     "DELETE OLD_ID=1"}));
    // Applying marks nothing: the caller commits the cache after its transaction.
    QVERIFY(m_table->updatesPending());
}

void TestDataset::insertedThenModifiedIsWrittenAsInsert()
{
    openTable({{1.0, "A"}});
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(5);
    m_table->post();
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("E"));
    m_table->post();
    // A row inserted and then edited stays Inserted, so one INSERT carries its final values.
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Inserted);
    m_table->applyUpdates();
    QCOMPARE(written(), QStringList{"INSERT ID=5 NOME='E'"});
}

void TestDataset::insertedThenDeletedWritesNothing()
{
    openTable({{1.0, "A"}});
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(5);
    m_table->post();
    // Deleting a row that was only inserted in the cache drops it, leaving nothing to write.
    m_table->remove();
    QVERIFY(!m_table->updatesPending());
    m_table->applyUpdates();
    QVERIFY(written().isEmpty());
    QCOMPARE(rowsText(), QStringLiteral("1:A"));
}

void TestDataset::modifiedThenDeletedDeletesTheRowAsRead()
{
    openTable({{1.0, "A"}, {2.0, "B"}});
    m_table->edit();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(10);
    m_table->post();
    m_table->remove();
    m_table->applyUpdates();
    // The delete keys on the ID as read, 1, not the edited 10, and the cached update is dropped.
    QCOMPARE(written(), QStringList{"DELETE OLD_ID=1"});
}

void TestDataset::commitEmptiesTheCache()
{
    openTable({{1.0, "A"}, {2.0, "B"}});
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("A2"));
    m_table->post();
    m_table->last();
    m_table->remove();
    m_table->applyUpdates();
    // commitUpdates clears the cache: the current values (A2) become the old ones, and the deleted
    // row 2 is gone for good, so cancel has nothing left to restore.
    m_table->commitUpdates();
    QVERIFY(!m_table->updatesPending());
    m_table->first();
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Unmodified);
    QCOMPARE(m_table->fieldByName(QStringLiteral("NOME"))->oldValue(), QVariant("A2"));
    m_table->cancelUpdates();
    QCOMPARE(rowsText(), QStringLiteral("1:A2"));
    FakeDatabase::instance().executed.clear();
    m_table->applyUpdates();
    QVERIFY(written().isEmpty());
}

void TestDataset::cancelRestoresRowsAsRead_data()
{
    // Deletion orders checking that cancel puts each row back in its place whatever the order,
    // including deleting all five.
    QTest::addColumn<QList<int>>("deleteIds");
    QTest::newRow("first and last") << QList<int>{1, 5};
    QTest::newRow("last then first") << QList<int>{5, 1};
    QTest::newRow("adjacent, forward") << QList<int>{2, 3, 4};
    QTest::newRow("adjacent, backward") << QList<int>{4, 3, 2};
    QTest::newRow("every row") << QList<int>{3, 1, 5, 2, 4};
    QTest::newRow("none") << QList<int>{};
}

void TestDataset::cancelRestoresRowsAsRead()
{
    QFETCH(QList<int>, deleteIds);
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}, {4.0, "D"}, {5.0, "E"}});
    // A modified row, and new rows around the deletions.
    QVERIFY(m_table->locate(QStringLiteral("ID"), {3}));
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("changed"));
    m_table->post();
    // insert places the new row before the current one (ID 3) and append puts it at the end;
    // cancel undoes both along with the edit and the deletions.
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(30);
    m_table->post();
    m_table->append();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(60);
    m_table->post();
    for (int id : deleteIds) {
        QVERIFY(m_table->locate(QStringLiteral("ID"), {id}));
        m_table->remove();
    }
    m_table->cancelUpdates();
    QCOMPARE(rowsText(), QStringLiteral("1:A 2:B 3:C 4:D 5:E"));
    QVERIFY(!m_table->updatesPending());
    m_table->applyUpdates();
    QVERIFY(written().isEmpty());
}

void TestDataset::cancelAfterCommitRestoresCommittedValues()
{
    openTable({{1.0, "A"}, {2.0, "B"}});
    db::Field* name = m_table->fieldByName(QStringLiteral("NOME"));
    m_table->edit();
    name->setValue(QStringLiteral("A2"));
    m_table->post();
    m_table->commitUpdates();
    // After commit the old value is the committed A2; the later A3 and A4 posts keep it.
    QCOMPARE(name->oldValue(), QVariant("A2"));
    m_table->edit();
    name->setValue(QStringLiteral("A3"));
    m_table->post();
    m_table->edit();
    name->setValue(QStringLiteral("A4"));
    m_table->post();
    QCOMPARE(name->oldValue(), QVariant("A2"));
    m_table->next();
    m_table->remove();
    m_table->first();
    m_table->remove();
    // Both rows are now deleted in the cache.
    QCOMPARE(rowsText(), QString());

    m_table->cancelUpdates();
    // Row 1 returns with the committed A2, not the A as read, and row 2 as read.
    QCOMPARE(rowsText(), QStringLiteral("1:A2 2:B"));
    QCOMPARE(name->value(), QVariant("A2"));
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Unmodified);
    m_table->applyUpdates();
    QVERIFY(written().isEmpty());
}

// Rows read later keep their order and values around a row inserted while
// reading was still lazy.
void TestDataset::insertAmongRowsStillBeingRead()
{
    std::vector<QVariantList> rows;
    for (int id = 1; id <= 250; ++id)
        rows.push_back({double(id), QStringLiteral("N%1").arg(id)});
    openTable(rows);
    // The first batch stops short of the 250 rows, so the insert lands among rows still unread.
    QVERIFY(m_table->fetchedCount() < 250);
    // recNo is one-based: 50 is index 49, where the new row goes, shifting N50 to index 50.
    m_table->setRecNo(50);
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(1000);
    m_table->post();
    const db::Bookmark inserted = m_table->bookmark();
    // 251 means the 250 rows plus the new one.
    QCOMPARE(m_table->recordCount(), 251);
    QCOMPARE(m_table->valueAt(48, 1), QVariant("N49"));
    QCOMPARE(m_table->valueAt(49, 0), QVariant(1000.0));
    // Only ID was set, so the new row's NOME is null.
    QCOMPARE(m_table->valueAt(49, 1), QVariant());
    QCOMPARE(m_table->valueAt(50, 1), QVariant("N50"));
    QCOMPARE(m_table->valueAt(250, 1), QVariant("N250"));
    m_table->gotoBookmark(inserted);
    // The bookmark of the new row leads back to recNo 50.
    QCOMPARE(m_table->recNo(), 50);

    m_table->cancelUpdates();
    QCOMPARE(m_table->recordCount(), 250);
    for (int row = 0; row < 250; ++row)
        QCOMPARE(m_table->valueAt(row, 1), QVariant(QStringLiteral("N%1").arg(row + 1)));
    // The canceled insert leaves its bookmark pointing nowhere.
    QVERIFY(!m_table->bookmarkValid(inserted));
}

void TestDataset::failingApplyLeavesEverythingPending()
{
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    m_table->next();
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("B2"));
    m_table->post();
    m_table->first();
    m_table->remove();
    // Only statements whose text contains DELETE fail, so the update before it succeeds.
    FakeDatabase::instance().failOn(
        QStringLiteral("DELETE"),
        QStringLiteral("ORA-02292: integrity constraint violated - child record found"));
    {
        // The guard starts a transaction and rolls it back when applyUpdates throws out of its
        // scope.
        db::TransactionGuard guard(*m_connection);
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }),
                 QStringLiteral("ORA-02292: integrity constraint violated - child record found"));
    }
    // The failed DELETE is absent because the fake throws before logging it.
    QCOMPARE(written(), (QStringList{"START ", "UPDATE ID=2 NOME='B2' OLD_ID=2", "ROLLBACK "}));
    QVERIFY(m_table->updatesPending());
    // The failure keeps the whole cache: row 1 is still deleted and row 2 still Modified with old
    // value B.
    QCOMPARE(rowsText(), QStringLiteral("2:B2 3:C"));
    QVERIFY(m_table->locate(QStringLiteral("ID"), {2}));
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Modified);
    QCOMPARE(m_table->fieldByName(QStringLiteral("NOME"))->oldValue(), QVariant("B"));

    // The next save tries the same changes again.
    FakeDatabase::instance().clearFailures();
    FakeDatabase::instance().executed.clear();
    m_table->applyUpdates();
    // The failed attempt marked nothing done, so both changes are written again in the same order.
    QCOMPARE(written(), (QStringList{"UPDATE ID=2 NOME='B2' OLD_ID=2", "DELETE OLD_ID=1"}));
}

void TestDataset::writeOfNoRowOrManyFails_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QString>("error");
    // %1 takes the statement kind; the same text is expected for modify, delete and insert.
    const QString none = QStringLiteral("The %1 statement wrote no row: the row was changed or "
                                        "deleted by another user since it was read");
    for (bool cached : {true, false}) {
        const char* mode = cached ? "cached" : "at once";
        QTest::addRow("%s modify, none", mode)
            << cached << int(db::UpdateKind::Modify) << qint64(0) << none.arg("modify");
        QTest::addRow("%s delete, none", mode)
            << cached << int(db::UpdateKind::Delete) << qint64(0) << none.arg("delete");
        QTest::addRow("%s insert, none", mode)
            << cached << int(db::UpdateKind::Insert) << qint64(0) << none.arg("insert");
        // A modify that writes two rows also fails, with the count in the message; the delete
        // writing one row is the control case.
        QTest::addRow("%s modify, two", mode)
            << cached << int(db::UpdateKind::Modify) << qint64(2)
            << QStringLiteral("The modify statement wrote 2 rows instead of one");
        QTest::addRow("%s delete, one", mode)
            << cached << int(db::UpdateKind::Delete) << qint64(1) << QStringLiteral("<no error>");
    }
}

void TestDataset::writeOfNoRowOrManyFails()
{
    QFETCH(bool, cached);
    QFETCH(int, kind);
    QFETCH(qint64, rows);
    QFETCH(QString, error);
    m_table->setCachedUpdates(cached);
    openTable({{1.0, "A"}, {2.0, "B"}});
    // Applies to every non-select statement the fake runs in this test.
    FakeDatabase::instance().rowsAffected = rows;
    // Makes one change of the chosen kind, on row 1 or a new row 3; without the cache it writes at
    // once.
    const auto change = [&] {
        switch (db::UpdateKind(kind)) {
        case db::UpdateKind::Modify:
            m_table->edit();
            m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("A2"));
            m_table->post();
            break;
        case db::UpdateKind::Insert:
            m_table->append();
            m_table->fieldByName(QStringLiteral("ID"))->setValue(3);
            m_table->post();
            break;
        case db::UpdateKind::Delete:
            m_table->remove();
            break;
        }
    };
    const bool ok = error == QLatin1String("<no error>");
    if (cached) {
        change();
        QCOMPARE(errorText([&] { m_table->applyUpdates(); }), error);
        // A failed apply leaves the change pending for the next attempt.
        QVERIFY(m_table->updatesPending());
    } else {
        // Without the cache the post or remove itself throws.
        QCOMPARE(errorText(change), error);
        // A write at once that failed leaves the row as it was before.
        if (!ok && db::UpdateKind(kind) != db::UpdateKind::Delete)
            m_table->cancel();
        // A failed write at once that leaves edit or insert state is canceled; a failed delete
        // leaves no edit to cancel. Either way nothing is pending, since nothing is cached.
        QVERIFY(!m_table->updatesPending());
    }
    // Exactly one statement reached the fake in every case, failed or not.
    QCOMPARE(written().size(), 1);
    // A successful delete at once removes row 1; after a failure and the cancel, rows 1 and 2 are
    // as read.
    if (!cached)
        QCOMPARE(rowsText(), ok ? QStringLiteral("2:B") : QStringLiteral("1:A 2:B"));
}

void TestDataset::postWithoutChangesKeepsRowUnmodified()
{
    openTable({{1.0, "A"}});
    m_table->edit();
    // Setting the same value still marks the record modified, yet the post records no change: the
    // status depends on values, not on that flag.
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("A"));
    QVERIFY(m_table->isModified());
    m_table->post();
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QCOMPARE(m_table->updateStatus(), UpdateStatus::Unmodified);
    QVERIFY(!m_table->updatesPending());
}

void TestDataset::beforePostThatThrowsLeavesStateUnchanged_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("inserting");
    QTest::newRow("abort while inserting") << true << true;
    QTest::newRow("abort while editing") << true << false;
    QTest::newRow("database error while editing") << false << false;
}

void TestDataset::beforePostThatThrowsLeavesStateUnchanged()
{
    QFETCH(bool, silent);
    QFETCH(bool, inserting);
    openTable({{1.0, "A"}});
    m_table->beforePost.add([silent](db::Dataset&) {
        if (silent)
            throw db::Abort();
        // Abort stops silently and DbError carries a database refusal; both must leave the dataset
        // as it was before the post.
        throw db::DbError(QStringLiteral("ORA-20001: rejected"));
    });
    if (inserting)
        m_table->insert();
    else
        m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("Z"));
    bool aborted = false;
    QString error;
    try {
        m_table->post();
    } catch (const db::Abort&) {
        aborted = true;
    } catch (const db::DbError& e) {
        error = e.message();
    }
    QCOMPARE(aborted, silent);
    QCOMPARE(error, silent ? QString() : QStringLiteral("ORA-20001: rejected"));
    // The post changes nothing: the state, the typed value and, when inserting, the unposted new
    // row among the fetched rows all stay, and nothing is cached.
    QCOMPARE(m_table->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant("Z"));
    QVERIFY(!m_table->updatesPending());
    QCOMPARE(m_table->fetchedCount(), inserting ? 2 : 1);
}

void TestDataset::eventsAndSignalsInOrder()
{
    openTable({{1.0, "A"}});
    QStringList log;
    m_table->beforeInsert.add([&](db::Dataset&) { log << "beforeInsert"; });
    m_table->afterInsert.add([&](db::Dataset&) { log << "afterInsert"; });
    m_table->beforePost.add([&](db::Dataset&) { log << "beforePost"; });
    m_table->afterPost.add([&](db::Dataset&) { log << "afterPost"; });
    m_table->onFieldChange.add([&](db::Field& f) { log << "change " + f.name(); });
    // rowsInserted reports 0-0 because the insert goes before the current first row.
    connect(m_table.get(), &db::Dataset::rowsInserted, this,
            [&](int first, int last) { log << QStringLiteral("rows %1-%2").arg(first).arg(last); });
    connect(m_table.get(), &db::Dataset::stateChanged, this, [&] { log << "state"; });
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(9);
    m_table->post();
    // The new row is signaled before the state change, and the field change comes before
    // beforePost.
    QCOMPARE(log, (QStringList{"beforeInsert", "rows 0-0", "state", "afterInsert", "change ID",
                               "beforePost", "state", "afterPost"}));
}

void TestDataset::guardAndRulesBothRun_data()
{
    QTest::addColumn<bool>("guardFirst");
    QTest::newRow("guard set up first") << true;
    QTest::newRow("rules set up first") << false;
}

// A write guard and a window's own save rules hook the same events; neither
// set-up line may drop the other, and the guard sees the event first.
void TestDataset::guardAndRulesBothRun()
{
    QFETCH(bool, guardFirst);
    openTable({{1.0, "A"}});
    QStringList log;
    const auto guard = [&] {
        // addFront places a handler before all handlers added with add, whenever it is called; add
        // appends.
        m_table->beforePost.addFront([&](db::Dataset&) { log << "guard post"; });
        m_table->beforeDelete.addFront([&](db::Dataset&) { log << "guard delete"; });
    };
    const auto rules = [&] {
        m_table->beforePost.add([&](db::Dataset&) { log << "rules post"; });
        m_table->beforeDelete.add([&](db::Dataset&) { log << "rules delete"; });
        m_table->afterScroll.add(
            [&](db::Dataset& d) { log << "scroll " + QString::number(d.recNo()); });
    };
    if (guardFirst) {
        guard();
        rules();
    } else {
        rules();
        guard();
    }
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("B"));
    m_table->post();
    m_table->remove();
    // remove on the only row runs the beforeDelete handlers, then afterScroll with recNo 0 because
    // the dataset is empty; the post caused no scroll.
    QCOMPARE(log,
             (QStringList{"guard post", "rules post", "guard delete", "rules delete", "scroll 0"}));
}

void TestDataset::throwingGuardStopsThePost()
{
    m_table->setCachedUpdates(false);
    openTable({{1.0, "A"}});
    bool rulesRan = false;
    m_table->beforePost.add([&](db::Dataset&) { rulesRan = true; });
    // Added later in code but placed first in the chain, so it throws before the rules handler
    // runs.
    m_table->beforePost.addFront([](db::Dataset&) { throw db::Abort(); });
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("B"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, m_table->post());
    QVERIFY(!rulesRan);
    QCOMPARE(m_table->state(), DatasetState::Edit);
    // No write went out at once, even though the cache is off.
    QVERIFY(FakeDatabase::instance().executed.empty());
}

void TestDataset::noRowWrittenIsTheRowChangedError()
{
    m_table->setCachedUpdates(false);
    openTable({{1.0, "A"}});
    // Zero rows written becomes a DbError flagged rowChanged with no database code.
    FakeDatabase::instance().rowsAffected = 0;
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("B"));
    try {
        m_table->post();
        QFAIL("the post wrote");
    } catch (const db::DbError& e) {
        QVERIFY(e.rowChanged());
        QCOMPARE(e.code(), int(db::DbError::None));
        QVERIFY(e.message().startsWith(QLatin1String("The modify statement wrote no row")));
    }
}

void TestDataset::afterInsertDefaultsCountAsChanges()
{
    openTable({{1.0, "A"}});
    // A default set in afterInsert counts as a change of the new row, whose old value stays null.
    m_table->afterInsert.add([](db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("default"));
    });
    m_table->insert();
    QVERIFY(m_table->isModified());
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant("default"));
    QVERIFY(m_table->fieldByName(QStringLiteral("NOME"))->oldValue().isNull());
    // Leaving a changed new row keeps it.
    m_table->last();
    // Moving to another row posts the changed new row and returns to Browse; its null ID prints as
    // empty.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QCOMPARE(rowsText(), QStringLiteral(":default 1:A"));
}

void TestDataset::cancelInsertReturnsToPreviousRow()
{
    openTable({{1.0, "A"}, {2.0, "B"}});
    m_table->next();
    QSignalSpy removed(m_table.get(), &db::Dataset::rowsRemoved);
    m_table->insert();
    // next moved to row 2, so insert puts the new row at index 1, which is recNo 2.
    QCOMPARE(m_table->recNo(), 2);
    m_table->cancel();
    QCOMPARE(removed.count(), 1);
    // The signal carries the first and last index: only index 1 is removed, and the cursor returns
    // to ID 2.
    QCOMPARE(removed.at(0), (QVariantList{1, 1}));
    QCOMPARE(m_table->value(QStringLiteral("ID")), QVariant(2.0));
    QCOMPARE(rowsText(), QStringLiteral("1:A 2:B"));
    QVERIFY(!m_table->updatesPending());
}

void TestDataset::setValueOutsideEditFails()
{
    openTable({{1.0, "A"}});
    // Changing a field or posting outside edit or insert state throws and leaves the value
    // unchanged.
    QCOMPARE(errorText([&] { m_table->fieldByName(QStringLiteral("NOME"))->setValue("X"); }),
             QStringLiteral("Dataset not in edit or insert mode"));
    QCOMPARE(errorText([&] { m_table->post(); }),
             QStringLiteral("Dataset not in edit or insert mode"));
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant("A"));
}

void TestDataset::setValueConverts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("error");
    const QVariant null;
    // Text converts to a float only with a dot as decimal point; for float and text fields, empty
    // text gives null.
    QTest::newRow("float from text") << "F" << QVariant("12.5") << QVariant(12.5) << "";
    QTest::newRow("float from comma text")
        << "F" << QVariant("12,5") << null << "'12,5' is not a valid floating point value";
    QTest::newRow("float from empty text") << "F" << QVariant("") << null << "";
    QTest::newRow("float from integer") << "F" << QVariant(3) << QVariant(3.0) << "";
    // Integer text is trimmed before parsing and stored as a 64-bit integer.
    QTest::newRow("integer from text") << "I" << QVariant(" 7 ") << QVariant(qint64(7)) << "";
    QTest::newRow("integer from bad text")
        << "I" << QVariant("7x") << null << "'7x' is not a valid integer value";
    QTest::newRow("text from number") << "T" << QVariant(12.5) << QVariant("12.5") << "";
    QTest::newRow("text empty is null") << "T" << QVariant("") << null << "";
    QTest::newRow("date from text")
        << "D" << QVariant("31/01/2024")
        << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::LocalTime)) << "";
    // The fraction 0.125 of a day is three hours, matching the expected time.
    QTest::newRow("date from day count")
        << "D" << QVariant(45292.125)
        << QVariant(QDateTime(QDate(2024, 1, 1), QTime(3, 0), Qt::LocalTime)) << "";
    QTest::newRow("date from bad text")
        << "D" << QVariant("2024-13-45") << null << "'2024-13-45' is not a valid date and time";
}

void TestDataset::setValueConverts()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    QFETCH(QString, error);
    fake::ResultSet result;
    result.columns = {{QStringLiteral("F"), db::FieldType::Float},
                      {QStringLiteral("I"), db::FieldType::Integer},
                      {QStringLiteral("T"), db::FieldType::Text},
                      {QStringLiteral("D"), db::FieldType::DateTime}};
    // No rows are scripted, so insert starts from an empty dataset.
    FakeDatabase::instance().setResult(QStringLiteral("FROM TYPES"), result);
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("SELECT * FROM TYPES")});
    query.open();
    query.insert();
    db::Field* f = query.fieldByName(field);
    QCOMPARE(errorText([&] { f->setValue(input); }),
             error.isEmpty() ? QStringLiteral("<no error>") : error);
    QCOMPARE(f->value(), stored);
    // The stored type is checked as well as the value; for example, a double 12.5 given to T is
    // stored as text.
    QCOMPARE(f->value().typeId(), stored.typeId());
}

void TestDataset::blobModifiedSinceRead()
{
    fake::ResultSet result;
    result.columns = {{QStringLiteral("ID"), db::FieldType::Float},
                      {QStringLiteral("IMG"), db::FieldType::Blob}};
    result.rows = {{1.0, QByteArray("abc")}};
    FakeDatabase::instance().setResult(QStringLiteral("FROM PICS"), result);
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("SELECT * FROM PICS")});
    query.setCachedUpdates(true);
    query.open();
    db::Field* img = query.fieldByName(QStringLiteral("IMG"));
    QVERIFY(!img->isBlobModified());
    query.edit();
    img->setValue(QByteArray("abc"));
    // Setting the same bytes does not count as a blob change; different bytes do, and stay so
    // after post until cancelUpdates restores the bytes as read.
    QVERIFY(!img->isBlobModified());
    img->setValue(QByteArray("xyz"));
    QVERIFY(img->isBlobModified());
    query.post();
    QVERIFY(img->isBlobModified());
    QVERIFY(!query.fieldByName(QStringLiteral("ID"))->isBlobModified());
    query.cancelUpdates();
    QVERIFY(!img->isBlobModified());
    QCOMPARE(img->value(), QVariant(QByteArray("abc")));
}

void TestDataset::withoutCacheWritesAtOnce()
{
    m_table->setCachedUpdates(false);
    openTable({{1.0, "A"}, {2.0, "B"}});
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("A2"));
    m_table->post();
    // Each post or remove writes at once.
    QCOMPARE(written(), QStringList{"UPDATE ID=1 NOME='A2' OLD_ID=1"});
    // The new row goes before the current row 1. Its NOME was never set, so NOME=null is bound and
    // the row prints as "7:".
    m_table->insert();
    m_table->fieldByName(QStringLiteral("ID"))->setValue(7);
    m_table->post();
    m_table->last();
    m_table->remove();
    QCOMPARE(written(), (QStringList{"UPDATE ID=1 NOME='A2' OLD_ID=1", "INSERT ID=7 NOME=null",
                                     "DELETE OLD_ID=2"}));
    QVERIFY(!m_table->updatesPending());
    QCOMPARE(rowsText(), QStringLiteral("7: 1:A2"));
}

void TestDataset::failedImmediateWriteKeepsEditing()
{
    m_table->setCachedUpdates(false);
    openTable({{1.0, "A"}});
    FakeDatabase::instance().failOn(QStringLiteral("UPDATE"),
                                    QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
    m_table->edit();
    m_table->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("A2"));
    // The failed UPDATE leaves the record in Edit with its old value A.
    QCOMPARE(errorText([&] { m_table->post(); }),
             QStringLiteral("ORA-00001: unique constraint (T.ID) violated"));
    QCOMPARE(m_table->state(), DatasetState::Edit);
    QCOMPARE(m_table->fieldByName(QStringLiteral("NOME"))->oldValue(), QVariant("A"));
    FakeDatabase::instance().failOn(QStringLiteral("DELETE"), QStringLiteral("ORA-02292: child"));
    m_table->cancel();
    // The failing DELETE leaves the row in place.
    QCOMPARE(errorText([&] { m_table->remove(); }), QStringLiteral("ORA-02292: child"));
    QCOMPARE(rowsText(), QStringLiteral("1:A"));
}

void TestDataset::commentOnlyStatementsWriteNothing()
{
    // The filter criteria store: rows live only in the cache.
    fake::ResultSet result;
    result.columns = {{QStringLiteral("conector"), db::FieldType::Text},
                      {QStringLiteral("campo"), db::FieldType::Text}};
    FakeDatabase::instance().setResult(QStringLiteral("from dual"), result);
    db::UpdateSql store;
    // Statements made only of comments and blanks execute nothing, so the rows exist only in the
    // cache; the one log entry is the select.
    store.setSql(db::UpdateKind::Modify, {QStringLiteral("/* inserido para permitir alterar */")});
    store.setSql(db::UpdateKind::Insert, {QStringLiteral("/* inserido para permitir inserir */")});
    store.setSql(db::UpdateKind::Delete,
                 {QStringLiteral("  "), QStringLiteral("/* inserido para permitir excluir */"),
                  QStringLiteral("-- nada")});
    db::Query criteria(QStringLiteral("Data_Base"),
                       {QStringLiteral("select rpad(' ',2) conector, rpad(' ',30) campo"),
                        QStringLiteral("from dual"), QStringLiteral("where 1 = 0")});
    criteria.setCachedUpdates(true);
    criteria.setUpdateObject(&store);
    criteria.open();
    QVERIFY(criteria.isEmpty());
    for (const char* campo : {"RAZAO_SOCIAL", "CODIGO_EMPRESA"}) {
        criteria.append();
        criteria.fieldByName(QStringLiteral("CONECTOR"))->setValue(QStringLiteral("E"));
        criteria.fieldByName(QStringLiteral("CAMPO"))->setValue(QString::fromLatin1(campo));
        criteria.post();
    }
    criteria.commitUpdates();
    criteria.first();
    criteria.edit();
    criteria.fieldByName(QStringLiteral("CONECTOR"))->setValue(QStringLiteral("OU"));
    criteria.post();
    criteria.last();
    criteria.remove();
    criteria.applyUpdates();
    criteria.commitUpdates();
    QCOMPARE(FakeDatabase::instance().executedSql().size(), 1);
    QCOMPARE(criteria.recordCount(), 1);
    QCOMPARE(criteria.value(QStringLiteral("conector")), QVariant("OU"));
}

void TestDataset::updateStatementPreparedOnce()
{
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    for (int i = 0; i < 3; ++i) {
        // setRecNo is one-based: rows 1 to 3 get NOME 0, 1 and 2.
        m_table->setRecNo(i + 1);
        m_table->edit();
        m_table->fieldByName(QStringLiteral("NOME"))->setValue(QString::number(i));
        m_table->post();
    }
    const int before = FakeDatabase::instance().prepares;
    m_table->applyUpdates();
    m_table->applyUpdates();
    // Two applies of three updates prepare the modify statement once; each apply writes all three
    // again, since applying does not clear the cache.
    QCOMPARE(FakeDatabase::instance().prepares - before, 1);
    QCOMPARE(written().size(), 6);
    QCOMPARE(written().last(), QStringLiteral("UPDATE ID=3 NOME='2' OLD_ID=3"));
}

// Parameters bind by field name, new or as read, with the field's type; one
// that names no field binds null.
void TestDataset::applyBindsByFieldName()
{
    // Table IDS has only ID, so :NOME names no field here.
    fake::ResultSet result;
    result.columns = {{QStringLiteral("ID"), db::FieldType::Float}};
    result.rows = {{1.0}};
    FakeDatabase::instance().setResult(QStringLiteral("FROM IDS"), result);
    db::Query ids(QStringLiteral("Data_Base"), {QStringLiteral("SELECT ID FROM IDS")});
    ids.setCachedUpdates(true);
    ids.setUpdateObject(m_update.get());
    ids.open();
    ids.edit();
    ids.fieldByName(QStringLiteral("ID"))->setValue(2);
    ids.post();
    FakeDatabase::instance().executed.clear();
    ids.applyUpdates();
    // NOME is bound null; the binds follow the statement's parameter order ID, NOME, OLD_ID.
    QCOMPARE(written(), QStringList{"UPDATE ID=2 NOME=null OLD_ID=1"});
    const std::vector<fake::Bind>& binds = FakeDatabase::instance().executed.at(0).binds;
    QCOMPARE(binds.at(0).type, db::FieldType::Float);
    // Both the new ID and OLD_ID bind with the field's Float type.
    QCOMPARE(binds.at(2).type, db::FieldType::Float);
}

void TestDataset::bookmarksSurviveInsertAndDelete()
{
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    m_table->last();
    const db::Bookmark third = m_table->bookmark();
    QVERIFY(third != 0);
    m_table->first();
    m_table->insert();
    // The new row goes before row 1; removing recNo 2 then deletes the original ID 1, leaving IDs
    // 0, 2 and 3.
    m_table->fieldByName(QStringLiteral("ID"))->setValue(0);
    m_table->post();
    m_table->setRecNo(2);
    m_table->remove();
    QVERIFY(m_table->bookmarkValid(third));
    m_table->gotoBookmark(third);
    QCOMPARE(m_table->value(QStringLiteral("ID")), QVariant(3.0));
    // The bookmark follows its row through both shifts, back at recNo 3.
    QCOMPARE(m_table->recNo(), 3);
    m_table->remove();
    QVERIFY(!m_table->bookmarkValid(third));
    QCOMPARE(errorText([&] { m_table->gotoBookmark(third); }), QStringLiteral("Record not found"));
}

void TestDataset::bookmarkFoundAfterReopen_data()
{
    QTest::addColumn<QString>("keyFields");
    QTest::addColumn<QList<int>>("idsAfter"); // the table when reopened
    QTest::addColumn<int>("reopens");
    QTest::addColumn<int>("foundId"); // 0: the bookmark is invalid
    QList<int> same, newFirst, without120, fewer;
    // ID lists for the reopened table: all 1000, all but 120, and 1 to 99.
    for (int id = 1; id <= 1000; ++id) {
        same << id;
        if (id != 120)
            without120 << id;
        if (id < 100)
            fewer << id;
    }
    // A new ID 5000 read first shifts every row down by one.
    newFirst = QList<int>{5000} + same;
    QTest::newRow("by key, same rows") << "ID" << same << 1 << 120;
    QTest::newRow("by key, a row added before it") << "ID" << newFirst << 1 << 120;
    QTest::newRow("by key, two reopens") << "ID" << newFirst << 2 << 120;
    QTest::newRow("by key, row deleted") << "ID" << without120 << 1 << 0;
    // Key fields may be given with a blank after the semicolon.
    QTest::newRow("by key of two fields") << "NOME; ID" << newFirst << 1 << 120;
    QTest::newRow("by position, same rows") << "" << same << 1 << 120;
    // By position the mark finds whatever row is now 120th, here ID 119, which sits at index 119
    // of the shifted list.
    QTest::newRow("by position, a row added before it") << "" << newFirst << 1 << 119;
    QTest::newRow("by position, two reopens") << "" << same << 2 << 120;
    // With only 99 rows, position 120 no longer exists.
    QTest::newRow("by position, fewer rows") << "" << fewer << 1 << 0;
}

void TestDataset::bookmarkFoundAfterReopen()
{
    QFETCH(QString, keyFields);
    QFETCH(QList<int>, idsAfter);
    QFETCH(int, reopens);
    QFETCH(int, foundId);
    const auto rowsOf = [](const QList<int>& ids) {
        std::vector<QVariantList> rows;
        for (int id : ids)
            rows.push_back({double(id), QStringLiteral("N%1").arg(id)});
        return rows;
    };
    QList<int> before;
    for (int id = 1; id <= 1000; ++id)
        before << id;
    m_table->setKeyFields(keyFields);
    openTable(rowsOf(before));
    m_table->setRecNo(120);
    // The mark is on the 120th row, ID 120, before any reopen.
    const db::Bookmark mark = m_table->bookmark();
    m_table->first();
    // Each round closes the query and reads the reopened table; two rounds check that the mark
    // survives more than one reopen.
    for (int i = 0; i < reopens; ++i) {
        m_table->close();
        openTable(rowsOf(idsAfter));
    }
    QCOMPARE(m_table->bookmarkValid(mark), foundId != 0);
    // Checking validity does not move the cursor from the first row.
    QCOMPARE(m_table->recNo(), 1);
    if (foundId == 0) {
        QCOMPARE(errorText([&] { m_table->gotoBookmark(mark); }),
                 QStringLiteral("Record not found"));
        return;
    }
    m_table->gotoBookmark(mark);
    QCOMPARE(m_table->value(QStringLiteral("ID")), QVariant(double(foundId)));
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant(QStringLiteral("N%1").arg(foundId)));
    // Found by reading ahead, not by reading the whole table.
    QVERIFY2(m_table->fetchedCount() < 400, qPrintable(QString::number(m_table->fetchedCount())));
    // Valid again after one more reopen: it now follows the row it found.
    m_table->close();
    // Reopens once more after the goto; the mark now follows the row it found.
    openTable(rowsOf(idsAfter));
    m_table->gotoBookmark(mark);
    QCOMPARE(m_table->value(QStringLiteral("ID")), QVariant(double(foundId)));
}

void TestDataset::locate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("foundId"); // 0: not found
    // The rows are Alpha, Beta, alphabet and null; the cursor starts on Beta (ID 2).
    QTest::newRow("exact text") << "NOME" << QVariantList{"Beta"} << false << false << 2;
    QTest::newRow("case differs") << "NOME" << QVariantList{"beta"} << false << false << 0;
    QTest::newRow("case ignored") << "nome" << QVariantList{"beta"} << true << false << 2;
    // A partial match that keeps case finds alphabet, not Alpha; ignoring case finds Alpha first,
    // so the search starts from the first row, not the current one.
    QTest::newRow("partial keeps case") << "NOME" << QVariantList{"alph"} << false << true << 3;
    QTest::newRow("partial ignoring case") << "NOME" << QVariantList{"ALPH"} << true << true << 1;
    QTest::newRow("partial needs option") << "NOME" << QVariantList{"Bet"} << false << false << 0;
    // An integer 3 matches the float 3.0; with two fields, both must match.
    QTest::newRow("number against float") << "ID" << QVariantList{3} << false << false << 3;
    QTest::newRow("two fields") << "ID;NOME" << QVariantList{3, "alphabet"} << false << false << 3;
    QTest::newRow("two fields, one differs")
        << "ID;NOME" << QVariantList{3, "Alpha"} << false << false << 0;
    QTest::newRow("null") << "NOME" << QVariantList{QVariant()} << false << false << 4;
}

void TestDataset::locate()
{
    QFETCH(QString, keys);
    QFETCH(QVariantList, values);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, partial);
    QFETCH(int, foundId);
    openTable({{1.0, "Alpha"}, {2.0, "Beta"}, {3.0, "alphabet"}, {4.0, QVariant()}});
    m_table->next();
    // The options are passed as case-insensitive, then partial.
    const bool found = m_table->locate(keys, values, {caseInsensitive, partial});
    QCOMPARE(found, foundId != 0);
    // When nothing matches, the cursor stays on Beta.
    QCOMPARE(m_table->value(QStringLiteral("ID")), QVariant(double(found ? foundId : 2)));
}

void TestDataset::navigation()
{
    openTable({{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    QVERIFY(m_table->bof());
    QVERIFY(!m_table->eof());
    // moveBy returns the rows actually moved: 2 from row 1 of 3, then -1 from row 2.
    QCOMPARE(m_table->moveBy(5), 2);
    QVERIFY(m_table->eof());
    QCOMPARE(m_table->recNo(), 3);
    m_table->prior();
    QVERIFY(!m_table->eof());
    QCOMPARE(m_table->moveBy(-5), -1);
    QVERIFY(m_table->bof());
    m_table->setRecNo(2);
    QCOMPARE(m_table->value(QStringLiteral("NOME")), QVariant("B"));

    m_table->close();
    openTable({});
    QVERIFY(m_table->isEmpty());
    QVERIFY(m_table->bof() && m_table->eof());
    // An empty dataset is at both ends with recNo 0, and remove fails.
    QCOMPARE(m_table->recNo(), 0);
    QCOMPARE(errorText([&] { m_table->remove(); }),
             QStringLiteral("Cannot perform this operation on an empty dataset"));
}

void TestDataset::lazyGridFollowsSignals()
{
    fake::ResultSet result;
    result.columns = {{QStringLiteral("N"), db::FieldType::Float}};
    // A generator produces 1000 rows without listing them.
    result.generatedRows = 1000;
    result.generator = [](qint64 row, int) { return QVariant(double(row)); };
    FakeDatabase::instance().setResult(QStringLiteral("FROM BIG"), result);
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("SELECT N FROM BIG")});
    int shown = 0; // what a grid model would count, following the signals only
    // rowsReset sets the count when the query opens.
    connect(&query, &db::Dataset::rowsReset, this, [&] { shown = query.fetchedCount(); });
    connect(&query, &db::Dataset::rowsInserted, this, [&](int first, int last) {
        // Fetching only ever adds rows at the end of what was already signaled.
        QCOMPARE(first, shown);
        shown += last - first + 1;
    });
    connect(&query, &db::Dataset::rowsRemoved, this,
            [&](int first, int last) { shown -= last - first + 1; });
    query.open();
    const int firstBatch = query.fetchedCount();
    QVERIFY(firstBatch > 0 && firstBatch < 1000);
    QCOMPARE(shown, firstBatch);
    // fetchMore returns the number of rows read.
    QCOMPARE(query.fetchMore(10), 10);
    query.moveToRow(query.fetchedCount() - 1);
    // Moving past the last fetched row reads another batch, signaled like the rest.
    query.next();
    QVERIFY(query.fetchedCount() > firstBatch + 10);
    QCOMPARE(shown, query.fetchedCount());
    query.last();
    // last reads to the end, so nothing remains to fetch.
    QCOMPARE(shown, 1000);
    QVERIFY(!query.canFetchMore());
}

// A row that fails to read ends the reading: the rows after it are not
// shown as if the failed one did not exist.
void TestDataset::fetchFailingPartWayStopsReading()
{
    fake::ResultSet result;
    result.columns = {{QStringLiteral("N"), db::FieldType::Float}};
    result.generatedRows = 1000;
    result.generator = [](qint64 row, int) {
        // Row index 150 fails after indices 0 to 149 were read.
        if (row == 150)
            throw db::DbError(QStringLiteral("ORA-01722: invalid number"));
        return QVariant(double(row));
    };
    FakeDatabase::instance().setResult(QStringLiteral("FROM BIG"), result);
    db::Query query(QStringLiteral("Data_Base"), {QStringLiteral("SELECT N FROM BIG")});
    query.open();
    QCOMPARE(errorText([&] { query.last(); }), QStringLiteral("ORA-01722: invalid number"));
    // The failure ends reading: a second last raises nothing, and the 150 rows read stay, with the
    // cursor on the last one, N 149.
    QVERIFY(!query.canFetchMore());
    QCOMPARE(errorText([&] { query.last(); }), QStringLiteral("<no error>"));
    QCOMPARE(query.recordCount(), 150);
    QCOMPARE(query.value(QStringLiteral("N")), QVariant(149.0));
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
