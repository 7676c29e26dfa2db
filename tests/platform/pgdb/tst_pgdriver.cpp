/*
 * Qt Test cases that run the pgdb PostgreSQL driver against a live server through the PgTestDb
 * helper, plus offline checks of how DatabaseName treats URLs. Each case with a _data slot runs
 * once per row its data slot adds, and init calls SKIP_WITHOUT_SERVER before every case except
 * databaseNames. Most server cases rebuild the KAVRO_TST schema, through createScratch or their
 * own DDL, so no case depends on rows another left. The cases check mapped error codes and texts,
 * transaction limits, cursor batches, prepared-statement reuse and round trips. They read
 * PgSession's static counters, the server's catalog views and a second PgTestDb connection.
 */
#include "PgTestDb.h"
#include "platform/db/DatabaseName.h"
#include "platform/pgdb/PgSession.h"

#include <QDateTime>
#include <QtTest>

using db::DbError;
using db::FieldType;

// Qt Test runs these private slots in the order they are declared, calling init before each one,
// and before each data row of a data-driven slot.
class TstPgDriver : public QObject {
    Q_OBJECT

private slots:
    void databaseNames_data();
    void databaseNames();
    // Runs before every test row whatever its place in this list, so its position among the slots
    // changes nothing.
    void init();
    void errorMapping_data();
    void errorMapping();
    void lockTimeoutIsBusy();
    void failedStatementLeavesTheTransaction_data();
    void failedStatementLeavesTheTransaction();
    void failedReadEndsItsReadTransaction_data();
    void failedReadEndsItsReadTransaction();
    void typedBindsRoundTrip_data();
    void typedBindsRoundTrip();
    void emptyTextIsNull();
    void preparedOncePerText();
    void firstRowsWithoutTheRest();
    void batchesGrowFromAPage();
    void smallReadIsOneRoundTrip_data();
    void smallReadIsOneRoundTrip();
    void fewRowsThenMany();
    void failedReadBesideAListKeepsWhatCameBefore();
    void openListBlocksNoWriter();
    void openListOutlivesSaves();
    void transactionPerSave();
    void blockIsOneStatement();
    void sessionsShareAnAdoptedConnection();
    void selectHasRunWhenExecuted();

private:
    // Scratch tables of the error cases, made again for each case.
    static void createScratch(PgTestDb& db);
};

// Each row gives the name as typed, whether isServerUrl should call it a server URL, whether
// refusePassword should throw, and the form shown to users.
void TstPgDriver::databaseNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("shown");

    QTest::newRow("file") << "/tmp/erp.db" << false << false << "/tmp/erp.db";
    // A colon and an at sign alone do not make a server URL; without a postgresql or postgres
    // scheme the name stays a file and is shown unchanged.
    QTest::newRow("file with a colon and an at")
        << "c:/a@b:c.db" << false << false << "c:/a@b:c.db";
    QTest::newRow("url") << "postgresql://erp@db.plant:5432/erp" << true << false
                         << "postgresql://erp@db.plant:5432/erp";
    // An empty host with a host parameter naming a folder still counts as a server URL and,
    // carrying no password, is shown as typed.
    QTest::newRow("short scheme, socket folder")
        << "postgres://erp@/erp?host=/run/pg&port=5433" << true << false
        << "postgres://erp@/erp?host=/run/pg&port=5433";
    // The shown form keeps the user and host but drops the whole ':password' part, including its
    // percent-encoded '@'.
    QTest::newRow("password in the user part") << "postgresql://erp:s3cr%40t@db:5432/erp" << true
                                               << true << "postgresql://erp@db:5432/erp";
    // A password given as a query parameter is masked as *** in place, and the other parameters
    // keep their order.
    QTest::newRow("password as a parameter")
        << "postgresql://erp@db/erp?sslmode=require&password=s3cret" << true << true
        << "postgresql://erp@db/erp?sslmode=require&password=***";
}

// A password never comes from a URL, and a refusal never repeats it.
void TstPgDriver::databaseNames()
{
    QFETCH(QString, name);
    QFETCH(bool, server);
    QFETCH(bool, refused);
    QFETCH(QString, shown);
    QCOMPARE(db::DatabaseName::isServerUrl(name), server);
    QCOMPARE(db::DatabaseName::shown(name), shown);
    // message stays empty when refusePassword does not throw, so its emptiness is what the refused
    // column is compared with.
    QString message;
    try {
        db::DatabaseName::refusePassword(name);
    } catch (const DbError& error) {
        message = error.message();
    }
    QCOMPARE(!message.isEmpty(), refused);
    // Checked for every row: both passwords start with s3c, so no fragment of them may reach the
    // message.
    QVERIFY(!message.contains(QLatin1String("s3c")));
    if (refused) {
        // The refusal quotes the masked form of the name, never the name as typed.
        QCOMPARE(message, shown + QStringLiteral(": a database URL carries no password; give it "
                                                 "in PGPASSWORD or ~/.pgpass"));
        // Opening refuses it before any connection is tried.
        try {
            // openNative must throw the very same message, so a refused URL fails identically
            // whichever way it is opened.
            pgdb::PgConnection::openNative(name);
            QFAIL("a URL with a password was opened");
        } catch (const DbError& error) {
            QCOMPARE(error.message(), message);
        }
    }
}

void TstPgDriver::init()
{
    // currentTestFunction returns a C string; wrapping it in QByteArray compares its content
    // rather than the pointer.
    if (QByteArray(QTest::currentTestFunction()) != "databaseNames")
        SKIP_WITHOUT_SERVER();
}

// Dropping the schema with CASCADE first removes the tables, function and trigger an earlier case
// left, so every call starts from the same state. Afterwards PAI holds row 1 ('a', ATIVO 1), FILHO
// row 1 points at it, and NETO holds (1, 1, null). The errorMapping rows are written to collide
// with these seed rows.
void TstPgDriver::createScratch(PgTestDb& db)
{
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    db.exec("CREATE TABLE KAVRO_TST.PAI (ID NUMERIC PRIMARY KEY, NOME VARCHAR(5), "
            "ATIVO NUMERIC CONSTRAINT CK_PAI_ATIVO CHECK (ATIVO IN (0, 1)), QTDE NUMERIC(3), "
            "PESO NUMERIC(4,2))");
    db.exec("CREATE TABLE KAVRO_TST.FILHO (ID NUMERIC PRIMARY KEY, PAI_ID NUMERIC NOT NULL "
            "REFERENCES KAVRO_TST.PAI (ID), NOME VARCHAR(5))");
    // A unique index over an expression rather than a constraint. With coalesce, two null NOMEs
    // under one PAI_ID both become 'x', so FILHO (2, 1) collides with row 1, and the error must
    // name the index.
    db.exec("CREATE UNIQUE INDEX UK_FILHO ON KAVRO_TST.FILHO (PAI_ID, coalesce(NOME, 'x'))");
    // NULLS NOT DISTINCT makes a second row with PAI_ID 1 and a null NOME collide with the seed
    // row (1, 1, null).
    db.exec("CREATE TABLE KAVRO_TST.NETO (ID NUMERIC PRIMARY KEY, PAI_ID NUMERIC NOT NULL, "
            "NOME VARCHAR(5), CONSTRAINT UK_NETO UNIQUE NULLS NOT DISTINCT (PAI_ID, NOME))");
    db.exec("insert into kavro_tst.neto (id, pai_id) values (1, 1)");
    // The trigger rejects ID 666 with a message that starts with a coded prefix. errorMapping
    // expects code 20001 and only the text after the prefix.
    db.exec("CREATE FUNCTION KAVRO_TST.TG_PAI() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.ID = 666 THEN RAISE EXCEPTION 'ORA-20001: Código 666 bloqueado'; END IF; "
            "RETURN NEW; END $$");
    db.exec("CREATE TRIGGER TG_PAI BEFORE INSERT ON KAVRO_TST.PAI FOR EACH ROW EXECUTE "
            "FUNCTION KAVRO_TST.TG_PAI()");
    // The single seed parent that FILHO row 1 references, and the row whose count errorMapping
    // checks afterwards.
    db.exec("insert into kavro_tst.pai (id, nome, ativo) values (1, 'a', 1)");
    db.exec("insert into kavro_tst.filho (id, pai_id) values (1, 1)");
}

// Rows are named for the SQLSTATE the server raises. Each gives the SQL, its binds in placeholder
// order, the expected DbError code and the expected message text.
void TstPgDriver::errorMapping_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("23505 primary key")
        << "insert into kavro_tst.pai (id, nome) values (:ID, 'b')" << QVariantList{1}
        << int(DbError::UniqueConstraint) << "unique constraint (KAVRO_TST.PAI.ID) violated";
    QTest::newRow("23505 key over expressions")
        << "insert into kavro_tst.filho (id, pai_id) values (2, 1)" << QVariantList{}
        << int(DbError::UniqueConstraint) << "unique constraint (KAVRO_TST.UK_FILHO) violated";
    QTest::newRow("23505 key over columns that may be null")
        << "insert into kavro_tst.neto (id, pai_id) values (2, :PAI)" << QVariantList{1}
        << int(DbError::UniqueConstraint) << "unique constraint (KAVRO_TST.UK_NETO) violated";
    QTest::newRow("23502 not null")
        << "insert into kavro_tst.filho (id) values (5)" << QVariantList{}
        << int(DbError::CannotInsertNull)
        << "cannot insert NULL into (\"KAVRO_TST\".\"FILHO\".\"PAI_ID\")";
    QTest::newRow("23503 parent key not found")
        << "insert into kavro_tst.filho (id, pai_id) values (6, :PAI)" << QVariantList{99}
        << int(DbError::ParentKeyNotFound)
        << "integrity constraint violated - parent key not found";
    // Deleting parent 1 is refused because FILHO row 1 still references it.
    QTest::newRow("23503 child record found")
        << "delete kavro_tst.pai where id = 1" << QVariantList{} << int(DbError::ChildRecordFound)
        << "integrity constraint violated - child record found";
    // Changing a referenced key maps to the same code and text as deleting it, although the row is
    // named for a changed parent key.
    QTest::newRow("23503 parent key changed")
        << "update kavro_tst.pai set id = 2 where id = 1" << QVariantList{}
        << int(DbError::ChildRecordFound) << "integrity constraint violated - child record found";
    // 'abcdefg' has seven characters against VARCHAR(5); the text names the schema, table and
    // column, and gives the maximum of 5.
    QTest::newRow("22001 value too large")
        << "update kavro_tst.pai set nome = :NOME where id = 1" << QVariantList{"abcdefg"}
        << int(DbError::ValueTooLarge)
        << "value too large for column \"KAVRO_TST\".\"PAI\".\"NOME\" (maximum: 5)";
    // 999.5 rounds to 1000 at scale 0, which is four digits against NUMERIC(3); the text reports
    // the column type as NUMBER(3).
    QTest::newRow("22003 beyond the precision")
        << "update kavro_tst.pai set qtde = :QTDE where id = 1" << QVariantList{999.5}
        << int(DbError::PrecisionExceeded)
        << "value larger than specified precision allowed for this column "
           "\"KAVRO_TST\".\"PAI\".\"QTDE\" (NUMBER(3))";
    // 100 needs three integer digits, but NUMERIC(4,2) leaves 4 - 2 = 2.
    QTest::newRow("22003 beyond the precision, with a scale")
        << "insert into kavro_tst.pai (id, peso) values (2, 100)" << QVariantList{}
        << int(DbError::PrecisionExceeded)
        << "value larger than specified precision allowed for this column "
           "\"KAVRO_TST\".\"PAI\".\"PESO\" (NUMBER(4,2))";
    QTest::newRow("22P02 invalid number, bound")
        << "select nome from kavro_tst.pai where id = :ID" << QVariantList{"um"}
        << int(DbError::InvalidNumber) << "invalid number";
    // The exponent puts the value beyond any numeric, yet the expected code is InvalidNumber, the
    // same as for a text that is not a number.
    QTest::newRow("22003 a text beyond any number, bound")
        << "select nome from kavro_tst.pai where id < :ID" << QVariantList{"-1e309999999"}
        << int(DbError::InvalidNumber) << "invalid number";
    QTest::newRow("22P02 invalid number, literal")
        << "update kavro_tst.pai set qtde = 'x1' where id = 1" << QVariantList{}
        << int(DbError::InvalidNumber) << "invalid number";
    QTest::newRow("23514 check") << "update kavro_tst.pai set ativo = 7" << QVariantList{}
                                 << int(DbError::CheckConstraint)
                                 << "check constraint (CK_PAI_ATIVO) violated";
    // The expected code is the raw number 20001, not a DbError enumerator.
    QTest::newRow("P0001 raised by stored code")
        << "insert into kavro_tst.pai (id, nome) values (666, 'x')" << QVariantList{} << 20001
        << "Código 666 bloqueado";
    QTest::newRow("42P01 no table")
        << "select * from kavro_tst.nada" << QVariantList{} << int(DbError::TableNotFound)
        << "table or view does not exist";
    // The failing reference appears upper-cased and quoted, alias included.
    QTest::newRow("42703 no column")
        << "select p.nada from kavro_tst.pai p" << QVariantList{} << int(DbError::InvalidIdentifier)
        << "\"P\".\"NADA\": invalid identifier";
}

// Each row gets a fresh scratch schema, since a row such as the check on every PAI row would
// change the seed rows if it succeeded.
void TstPgDriver::errorMapping()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(int, code);
    QFETCH(QString, text);
    PgTestDb db;
    createScratch(db);
    const DbError error = db.error(sql, values);
    QCOMPARE(error.text(), text);
    QCOMPARE(error.code(), code);
    // The statement is named for support staff; the connection goes on.
    QVERIFY(!error.context().statement.isEmpty());
    // PAI still counts one row on the same connection, so the failed statement changed nothing and
    // the connection still answers.
    QCOMPARE(db.rows("select count(*) from kavro_tst.pai"), QStringList{"1"});
}

// holder opens a transaction and updates row 1, keeping that row locked. other's update of the
// same row must wait, and with a lock timeout of 200 set on its handle it must fail as
// DbError::Busy, with the same text as DbError::busy().
void TstPgDriver::lockTimeoutIsBusy()
{
    PgTestDb holder;
    createScratch(holder);
    holder.driver().startTransaction();
    holder.exec("update kavro_tst.pai set nome = 'h' where id = 1");

    PgTestDb other;
    pgdb::PgConnection::setLockTimeout(other.handle(), 200);
    const DbError error = other.error("update kavro_tst.pai set nome = 'o' where id = 1");
    QCOMPARE(error.code(), int(DbError::Busy));
    QCOMPARE(error.text(), DbError::busy().text());
    // Rolling back releases the lock, so other's retry goes through.
    holder.driver().rollback();
    other.exec("update kavro_tst.pai set nome = 'o' where id = 1");
    // holder reads 'o', so other's update committed at once outside any transaction and holder's
    // 'h' was undone.
    QCOMPARE(holder.rows("select nome from kavro_tst.pai"), QStringList{"o"});
}

void TstPgDriver::failedStatementLeavesTheTransaction_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("code");
    // The case has already inserted id 2 by the time this row runs, so the same key fails as a
    // duplicate.
    QTest::newRow("write") << "insert into kavro_tst.pai (id, nome) values (2, 'c')"
                           << int(DbError::UniqueConstraint);
    // A list's cursor that cannot be declared, and one whose first rows fail.
    QTest::newRow("cursor") << "select to_number('x') from kavro_tst.pai"
                            << int(DbError::InvalidNumber);
    // 1 / (id - id) divides by zero on the first row, so this failure comes while the first rows
    // are fetched, not when the cursor is declared. The case expects code 1476 for it.
    QTest::newRow("first rows") << "select 1 / (id - id) from kavro_tst.pai" << 1476;
}

// As on Oracle, a failing statement undoes itself alone: the transaction
// goes on and commits the rest.
void TstPgDriver::failedStatementLeavesTheTransaction()
{
    QFETCH(QString, sql);
    QFETCH(int, code);
    PgTestDb db;
    createScratch(db);
    // The failing statement runs between two inserts inside one explicit transaction.
    db.driver().startTransaction();
    db.exec("insert into kavro_tst.pai (id, nome) values (2, 'b')");
    // Duplicate, cursor or fetch failure, depending on the row.
    QCOMPARE(db.error(sql).code(), code);
    db.exec("insert into kavro_tst.pai (id, nome) values (3, 'c')");
    // After the error and one more insert, the transaction must still be open.
    QVERIFY(db.driver().inTransaction());
    db.driver().commit();
    QVERIFY(!db.driver().inTransaction());
    // Rows 2 and 3 both survive the commit, and row 2 keeps 'b', so the failed duplicate (2, 'c')
    // left nothing behind.
    QCOMPARE(db.rows("select id, nome from kavro_tst.pai order by id"),
             (QStringList{"1|a", "2|b", "3|c"}));
}

void TstPgDriver::failedReadEndsItsReadTransaction_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("code");
    QTest::newRow("cursor") << "select to_number('x') from dual" << int(DbError::InvalidNumber);
    // generate_series gives three rows, and each divides by zero.
    QTest::newRow("first rows") << "select 1 / (n - n) from generate_series(1, 3) n" << 1476;
}

// A read that fails outside a transaction leaves none open behind it (an
// idle transaction would keep its snapshot and locks), and the next read
// reads.
void TstPgDriver::failedReadEndsItsReadTransaction()
{
    QFETCH(QString, sql);
    QFETCH(int, code);
    PgTestDb db;
    PgTestDb other;
    // db's backend pid lets other watch db's session in pg_stat_activity. There 'idle' means no
    // transaction is open, unlike 'idle in transaction'.
    const QString pid = db.rows("select pg_backend_pid() from dual").value(0);
    const QString state = QStringLiteral("select state from pg_stat_activity where pid = :P");
    QCOMPARE(other.rows(state, {pid.toDouble()}), QStringList{"idle"});
    // Each read runs on db while other, a separate connection, reads db's state.
    QCOMPARE(db.error(sql).code(), code);
    // Still idle after the failed read, so no transaction was left open.
    QCOMPARE(other.rows(state, {pid.toDouble()}), QStringList{"idle"});
    // The next read on db still gives its rows.
    QCOMPARE(db.rows("select n from generate_series(1, 2) n"), (QStringList{"1", "2"}));
    // A successful read also leaves db idle.
    QCOMPARE(other.rows(state, {pid.toDouble()}), QStringList{"idle"});
}

// Each row names the column to write (N numeric, T text, D timestamp), the value and the FieldType
// it is bound with, the value expected back, and the FieldType the column must report when read.
void TstPgDriver::typedBindsRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("columnType");

    QTest::newRow("float") << "N" << QVariant(12.625) << int(FieldType::Float) << QVariant(12.625)
                           << int(FieldType::Float);
    // 9007199254740991 is 2^53 - 1, the largest integer a double holds exactly. Bound as Integer,
    // it reads back from the numeric column as a Float holding that double.
    QTest::newRow("integer") << "N" << QVariant(qint64(9007199254740991)) << int(FieldType::Integer)
                             << QVariant(9007199254740991.0) << int(FieldType::Float);
    QTest::newRow("negative float") << "N" << QVariant(-0.001) << int(FieldType::Float)
                                    << QVariant(-0.001) << int(FieldType::Float);
    // 0.1 has no exact binary form. The row checks that it is stored, found and printed as 0.1.
    QTest::newRow("a tenth, stored as typed")
        << "N" << QVariant(0.1) << int(FieldType::Float) << QVariant(0.1) << int(FieldType::Float);
    // Quotes, a backslash, the LIKE wildcards % and _, accented letters and an emoji outside the
    // basic plane all have to pass through the bind unchanged.
    const QString text = QStringLiteral("it's 50% _x_ ção \"q\" \\ 😀");
    QTest::newRow("text with quotes, % and _, unicode")
        << "T" << QVariant(text) << int(FieldType::Text) << QVariant(text) << int(FieldType::Text);
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    QTest::newRow("date-time") << "D" << QVariant(when) << int(FieldType::DateTime)
                               << QVariant(when) << int(FieldType::DateTime);
    // db::toDayCount turns the date-time into a day count. Bound as DateTime, it must still read
    // back as the same QDateTime.
    QTest::newRow("date-time as a day count")
        << "D" << QVariant(db::toDayCount(when)) << int(FieldType::DateTime) << QVariant(when)
        << int(FieldType::DateTime);
    QTest::newRow("midnight") << "D" << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0)))
                              << int(FieldType::DateTime)
                              << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0)))
                              << int(FieldType::DateTime);
    QTest::newRow("null number") << "N" << QVariant() << int(FieldType::Float) << QVariant()
                                 << int(FieldType::Float);
    QTest::newRow("null date") << "D" << QVariant() << int(FieldType::DateTime) << QVariant()
                               << int(FieldType::DateTime);
    // An empty QString is expected back as an invalid QVariant, that is, as null.
    QTest::newRow("empty text is null") << "T" << QVariant(QString("")) << int(FieldType::Text)
                                        << QVariant() << int(FieldType::Text);
    // A text with spaces bound into the numeric column reads back as the double 42.5.
    QTest::newRow("number given as text")
        << "N" << QVariant(QString(" 42.5 ")) << int(FieldType::Text) << QVariant(42.5)
        << int(FieldType::Float);
}

// The column name is spliced in with arg because it is part of the SQL; the value always goes
// through a bind.
void TstPgDriver::typedBindsRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    QFETCH(int, columnType);
    PgTestDb db;
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    // TIMESTAMP(0) keeps whole seconds, enough for every date-time row here.
    db.exec("CREATE TABLE KAVRO_TST.V (ID NUMERIC, N NUMERIC, T VARCHAR(100), D TIMESTAMP(0))");

    auto insert = db.driver().prepare(
        QStringLiteral("insert into kavro_tst.v (id, %1) values (1, :VALUE)").arg(column));
    // Placeholders are bound by position, 0 being the first.
    insert->bind(0, value, FieldType(type));
    insert->execute();
    QCOMPARE(insert->rowsAffected(), 1);

    auto select = db.driver().prepare(
        QStringLiteral("select %1 from kavro_tst.v where id = :ID").arg(column));
    select->bind(0, 1, FieldType::Integer);
    select->execute();
    QVERIFY(select->next());
    // columnName must equal the upper-case letter the row gives, so names come back upper-cased.
    QCOMPARE(select->columnType(0), FieldType(columnType));
    QCOMPARE(select->columnName(0), column);
    const QVariant read = select->value(0);
    QCOMPARE(read.isValid(), expected.isValid());
    if (expected.isValid()) {
        // typeId is compared too, so 9007199254740991 has to come back as a double, not as an
        // integer.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
    }
    // The table holds the single inserted row.
    QVERIFY(!select->next());

    // The value found by itself, bound the same way.
    if (expected.isValid()) {
        // Skipped for null rows, since = never matches null. count(*) reads back as the double
        // 1.0.
        auto find = db.driver().prepare(
            QStringLiteral("select count(*) from kavro_tst.v where %1 = :VALUE").arg(column));
        find->bind(0, value, FieldType(type));
        find->execute();
        QVERIFY(find->next());
        QCOMPARE(find->value(0), QVariant(1.0));
    }
    // A number is stored as the shortest text that reads back as it.
    if (column == QLatin1String("N") && expected.isValid())
        QCOMPARE(
            db.rows("select n::text from kavro_tst.v"),
            QStringList{QString::number(expected.toDouble(), 'f', QLocale::FloatingPointShortest)});
}

void TstPgDriver::emptyTextIsNull()
{
    PgTestDb db;
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    db.exec("CREATE TABLE KAVRO_TST.E (ID NUMERIC, T VARCHAR(10))");
    // Written or bound, an empty text is stored as null, as on Oracle.
    db.exec("insert into kavro_tst.e values (1, '')");
    db.exec("insert into kavro_tst.e values (2, :T)", {QString("")});
    // The literal '' and the bound empty QString both land as null.
    QCOMPARE(db.rows("select id from kavro_tst.e where t is null order by id"),
             (QStringList{"1", "2"}));
    // A null QString bound into nvl gives the fallback 'vazio'.
    QCOMPARE(db.rows("select nvl(:T, 'vazio') from dual", {QString()}), QStringList{"vazio"});
    // Compared, it is never equal to anything.
    QCOMPARE(db.rows("select count(*) from dual where '' = ''"), QStringList{"0"});
    // || skips nulls and gives null for an empty result.
    QCOMPARE(db.rows("select 'a' || t || 'b', nvl(t || t, 'vazio') from kavro_tst.e where id = 1"),
             QStringList{"ab|vazio"});
}

// Both texts go through prepare again in each of the five passes. A preparedCount rise of 3 shows
// that preparing is keyed by the SQL text, not done once per prepare call.
void TstPgDriver::preparedOncePerText()
{
    PgTestDb db;
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    db.exec("CREATE TABLE KAVRO_TST.P (ID NUMERIC PRIMARY KEY, NOME VARCHAR(10))");
    // Read before the loop, so statements prepared during setup do not count.
    const int before = pgdb::PgSession::preparedCount();
    for (int id = 1; id <= 5; ++id) {
        auto insert = db.driver().prepare(
            QStringLiteral("insert into kavro_tst.p (id, nome) values (:ID, :NOME)"));
        insert->bind(0, id, FieldType::Integer);
        // The stored names n1 to n5 let each select prove it read its own row.
        insert->bind(1, QStringLiteral("n%1").arg(id), FieldType::Text);
        insert->execute();
        auto select =
            db.driver().prepare(QStringLiteral("select nome from kavro_tst.p where id = :ID"));
        select->bind(0, id, FieldType::Integer);
        select->execute();
        QVERIFY(select->next());
        QCOMPARE(select->value(0).toString(), QStringLiteral("n%1").arg(id));
    }
    // One insert prepared, run five times; one select, run first through a
    // cursor and, having given one row, four times as a plain statement.
    QCOMPARE(pgdb::PgSession::preparedCount() - before, 3);
    // The server holds each of them once.
    const QStringList onServer =
        db.rows("select count(*) from pg_prepared_statements where statement like :INSERT_TEXT "
                "or statement like :SELECT_TEXT or statement like :PLAIN_TEXT",
                {QStringLiteral("INSERT INTO KAVRO_TST.P (%"),
                 QStringLiteral("DECLARE % FOR SELECT NOME FROM KAVRO_TST.P WHERE %"),
                 QStringLiteral("SELECT * FROM (SELECT NOME FROM KAVRO_TST.P WHERE %")});
    // One stored statement per pattern means none was prepared twice.
    QCOMPARE(onServer, QStringList{"3"});
}

// A list over a million rows shows its first rows at once: the rest is
// never computed (the rows beyond 1000 would fail).
void TstPgDriver::firstRowsWithoutTheRest()
{
    PgTestDb db;
    // Only rows above 1000 divide by zero, so 50 good rows prove the server has not yet computed
    // that far.
    auto list = db.run("select n, case when n > 1000 then 1 / (n - n) end x "
                       "from generate_series(1, 1000000) n");
    for (int n = 1; n <= 50; ++n) {
        QVERIFY(list->next());
        QCOMPARE(list->value(0), QVariant(double(n)));
    }
    // Two columns; the first is reported upper-cased as N.
    QCOMPARE(list->columnCount(), 2);
    QCOMPARE(list->columnName(0), QStringLiteral("N"));
    // Read on, the rows beyond fail as the server computes them.
    try {
        // The loop reads until the batch that reaches past row 1000 throws.
        while (list->next()) {
        }
        QFAIL("the rows beyond 1000 were expected to fail");
    } catch (const DbError& error) {
        // 1476 is the code the case expects for the division by zero.
        QCOMPARE(error.code(), 1476);
    }
    // The connection goes on.
    QCOMPARE(db.rows("select 1 from dual"), QStringList{"1"});
}

// A list read just past its first page asks the server for twice a page
// more, not for a thousand rows: the server computes few rows the list did
// not need, and a list read to its end asks for ever larger batches.
void TstPgDriver::batchesGrowFromAPage()
{
    // The sequence advances once per row the server computes, so its last_value counts the
    // computed rows.
    PgTestDb db;
    // Only needed for the KAVRO_TST schema the sequence is created in.
    createScratch(db);
    db.exec("create sequence kavro_tst.linhas");
    const QString computed = QStringLiteral("select last_value from kavro_tst.linhas");
    auto list = db.run("select n, nextval('kavro_tst.linhas') from generate_series(1, 100000) n");
    for (int n = 1; n <= 100; ++n)
        QVERIFY(list->next());
    // Reading exactly 100 rows computed exactly 100.
    QCOMPARE(db.rows(computed), QStringList{"100"});
    QVERIFY(list->next());
    QCOMPARE(list->value(0), QVariant(101.0));
    // Row 101 asked for twice a page more: 100 + 2 × 100 = 300 computed.
    QCOMPARE(db.rows(computed), QStringList{"300"});
    int rows = 101;
    while (list->next())
        ++rows;
    // Read to its end, the list gives all 100000 rows however its batches grow.
    QCOMPARE(rows, 100000);
}

// A small read in a save, or beside an open list, costs one round trip, as a
// plain statement does: its cursor, read to its end, is closed with the next
// statement. None is left open after the save or the list.
void TstPgDriver::smallReadIsOneRoundTrip_data()
{
    // save picks an explicit transaction over an open list beside the read. committed picks commit
    // over rollback and only matters when save is true.
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("committed");
    QTest::newRow("in a save, committed") << true << true;
    QTest::newRow("in a save, rolled back") << true << false;
    QTest::newRow("beside an open list") << false << true;
}

void TstPgDriver::smallReadIsOneRoundTrip()
{
    QFETCH(bool, save);
    QFETCH(bool, committed);
    PgTestDb db;
    createScratch(db);
    // Stays null in the save rows; the drain loop below checks it before calling next.
    std::unique_ptr<db::DriverStatement> list;
    if (save) {
        db.driver().startTransaction();
    } else {
        list = db.run("select n from generate_series(1, 1000) n");
        QVERIFY(list->next());
    }
    auto read =
        db.driver().prepare(QStringLiteral("select nome from kavro_tst.pai where id = :ID"));
    // The bind is set once and kept for every execute below.
    read->bind(0, 1, FieldType::Integer);
    // Prepared on the server with its first runs: through a cursor, then
    // plain once it gave few rows.
    for (int run = 0; run < 2; ++run) {
        read->execute();
        while (read->next()) {
        }
    }
    // roundTrips is a static counter read before and after, so only the ten counted runs are
    // measured.
    const int before = pgdb::PgSession::roundTrips();
    for (int run = 0; run < 10; ++run) {
        read->execute();
        QVERIFY(read->next());
        QCOMPARE(read->value(0).toString(), QStringLiteral("a"));
        QVERIFY(!read->next());
    }
    // Ten runs cost ten round trips: each execute and its reads together make one.
    QCOMPARE(pgdb::PgSession::roundTrips() - before, 10);
    if (save && committed)
        db.driver().commit();
    else if (save)
        db.driver().rollback();
    // Reads the open list to its end.
    while (list && list->next()) {
    }
    // The one cursor left is the one this count's own read goes through, as noted in
    // sessionsShareAnAdoptedConnection. Neither the read's cursor nor the list's remains.
    QCOMPARE(db.rows("select count(*) from pg_cursors where name like 'erp%'"), QStringList{"1"});
    // Whether committed or rolled back, the reads changed nothing.
    QCOMPARE(db.rows("select nome from kavro_tst.pai where id = 1"), QStringList{"a"});
}

// A statement that gave few rows runs plain the next time; given more rows
// than a batch then, it still gives them all, in order, read through a cursor.
void TstPgDriver::fewRowsThenMany()
{
    // With counts 5, 5, 1000, 3 and 250, the first run goes through a cursor and five rows make
    // the next one plain. The 1000 run then returns more rows than a batch, the remaining counts
    // switch again, and every run must still give all its rows in order.
    PgTestDb db;
    auto list = db.driver().prepare(
        QStringLiteral("select n, 'n' || n from generate_series(1, :N) n order by n"));
    QStringList names;
    // The bind is replaced before each execute of the same prepared statement.
    for (const int count : {5, 5, 1000, 3, 250}) {
        list->bind(0, count, FieldType::Integer);
        list->execute();
        int rows = 0;
        while (list->next()) {
            ++rows;
            QCOMPARE(list->value(0), QVariant(double(rows)));
            QCOMPARE(list->value(1), QVariant(QStringLiteral("n%1").arg(rows)));
        }
        QCOMPARE(rows, count);
        // The same columns, plain or through a cursor.
        names << list->columnName(0) + u'|' + list->columnName(1);
    }
    // Every run reported the same column names as the first.
    QCOMPARE(names.count(names.first()), names.size());
    // The first column is reported as N, upper-cased.
    QCOMPARE(names.first().section(u'|', 0, 0), QStringLiteral("N"));
}

// Reads beside an open list run in its read transaction; one that fails
// undoes itself alone: what ran before it (a block's session setting), the
// list's cursor and the reads after it are all as they were.
void TstPgDriver::failedReadBesideAListKeepsWhatCameBefore()
{
    PgTestDb db;
    createScratch(db);
    // The list stays open throughout, with only its first row read.
    auto list = db.run("select n from generate_series(1, 1000) n order by n");
    QVERIFY(list->next());
    auto read =
        db.driver().prepare(QStringLiteral("select nome from kavro_tst.pai where id = :ID"));
    read->bind(0, 1, FieldType::Integer);
    auto number = db.driver().prepare(QStringLiteral("select to_number(:T) from dual"));
    number->bind(0, QStringLiteral("12"), FieldType::Text);
    // Each once through a cursor; after that they run plain.
    for (db::DriverStatement* statement : {read.get(), number.get()}) {
        statement->execute();
        while (statement->next()) {
        }
    }
    // The block's second run is a plain statement too, after reads.
    for (const QString& mark : {QStringLiteral("primeiro"), QStringLiteral("antes")}) {
        read->execute();
        QVERIFY(read->next());
        // set_config with false keeps the value for the session, not only for the current
        // transaction.
        db.exec("BEGIN SELECT set_config('erpdb.marca', :M, false) FROM DUAL; END;", {mark});
    }
    read->execute();
    QVERIFY(read->next());
    // '12a' is not a number, so number's next plain run fails.
    number->bind(0, QStringLiteral("12a"), FieldType::Text);
    try {
        number->execute();
        QFAIL("the number was read");
    } catch (const DbError& error) {
        QCOMPARE(error.code(), int(DbError::InvalidNumber));
    }
    // 'antes' is still set, so the failed read did not undo the block that ran before it.
    QCOMPARE(db.rows("select current_setting('erpdb.marca') from dual"), QStringList{"antes"});
    // A read after the failure still gives row 1's 'a'.
    read->execute();
    QVERIFY(read->next());
    QCOMPARE(read->value(0).toString(), QStringLiteral("a"));
    // The list then gives rows 2 to 1000 in order.
    int n = 1;
    while (list->next())
        QCOMPARE(list->value(0).toInt(), ++n);
    QCOMPARE(n, 1000);
}

// While a list is open, another session updates and inserts in the table it
// reads and commits at once; the list reads the rows as they were when it
// started.
void TstPgDriver::openListBlocksNoWriter()
{
    PgTestDb reader;
    reader.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    reader.exec("CREATE SCHEMA KAVRO_TST");
    reader.exec("CREATE TABLE KAVRO_TST.L (ID NUMERIC PRIMARY KEY, NOME VARCHAR(20))");
    // 5000 rows, so the list cannot have fetched them all when it opens.
    reader.exec("INSERT INTO KAVRO_TST.L SELECT n, 'n' || n FROM generate_series(1, 5000) n");
    auto list = reader.run("select id, nome from kavro_tst.l order by id");
    QVERIFY(list->next());

    PgTestDb writer;
    // The lock timeout makes the writer fail, rather than wait forever, if the list held a lock in
    // its way.
    pgdb::PgConnection::setLockTimeout(writer.handle(), 500);
    // Outside a transaction, the update of rows 1 and 4000 and the insert of 9999 each commit at
    // once.
    writer.exec("update kavro_tst.l set nome = 'mudou' where id in (1, 4000)");
    writer.exec("insert into kavro_tst.l (id, nome) values (9999, 'novo')");
    writer.driver().startTransaction();
    writer.exec("update kavro_tst.l set nome = 'de novo' where id = 2");
    writer.driver().commit();

    // Starts at 1 to count the row read before the writer ran.
    int rows = 1;
    QString row4000;
    while (list->next()) {
        ++rows;
        if (list->value(0).toDouble() == 4000)
            row4000 = list->value(1).toString();
    }
    // 5000 rows, not 5001: the list never sees row 9999, and row 4000 keeps its old name.
    QCOMPARE(rows, 5000);
    QCOMPARE(row4000, QStringLiteral("n4000"));
    // A new query on the reader sees the writer's committed changes.
    QCOMPARE(reader.rows("select nome from kavro_tst.l where id in (1, 9999) order by id"),
             (QStringList{"mudou", "novo"}));
}

// Saves on the connection that reads a list, committed or rolled back, leave
// the list readable to its end.
void TstPgDriver::openListOutlivesSaves()
{
    PgTestDb db;
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    db.exec("CREATE TABLE KAVRO_TST.L (ID NUMERIC PRIMARY KEY, NOME VARCHAR(20))");
    db.exec("INSERT INTO KAVRO_TST.L SELECT n, 'n' || n FROM generate_series(1, 3000) n");
    auto before = db.run("select id from kavro_tst.l order by id");
    QVERIFY(before->next());

    db.driver().startTransaction();
    // This list is opened inside the transaction that is later rolled back.
    auto during = db.run("select id from kavro_tst.l where id > 1000 order by id");
    QVERIFY(during->next());
    db.exec("insert into kavro_tst.l (id, nome) values (5000, 'x')");
    db.driver().rollback();
    // Between the two saves, this update commits at once.
    db.exec("update kavro_tst.l set nome = 'y' where id = 1");

    db.driver().startTransaction();
    db.exec("insert into kavro_tst.l (id, nome) values (6000, 'z')");
    db.driver().commit();

    int rows = 1;
    while (before->next())
        ++rows;
    // All 3000 rows, read after both saves.
    QCOMPARE(rows, 3000);
    rows = 1;
    while (during->next())
        ++rows;
    // Ids 1001 to 3000 give 2000 rows, though the list was opened in a transaction that was rolled
    // back.
    QCOMPARE(rows, 2000);
    // 3000 seed rows plus 6000 make 3001. The rolled-back 5000 is absent, so the maximum is 6000.
    QCOMPARE(db.rows("select count(*), max(id) from kavro_tst.l"), QStringList{"3001|6000"});
}

void TstPgDriver::transactionPerSave()
{
    PgTestDb db;
    db.exec("DROP SCHEMA IF EXISTS KAVRO_TST CASCADE");
    db.exec("CREATE SCHEMA KAVRO_TST");
    db.exec("CREATE TABLE KAVRO_TST.S (ID NUMERIC PRIMARY KEY)");
    PgTestDb other;

    db.driver().startTransaction();
    db.exec("insert into kavro_tst.s values (1)");
    // The uncommitted insert is invisible to the other connection.
    QCOMPARE(other.rows("select count(*) from kavro_tst.s"), QStringList{"0"});
    // A second startTransaction while one is open throws DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, db.driver().startTransaction());
    db.driver().rollback();
    // The rollback left the table empty.
    QCOMPARE(db.rows("select count(*) from kavro_tst.s"), QStringList{"0"});

    db.driver().startTransaction();
    db.exec("insert into kavro_tst.s values (2)");
    db.driver().commit();
    QCOMPARE(other.rows("select id from kavro_tst.s"), QStringList{"2"});
    // Outside a transaction every statement commits at once.
    db.exec("insert into kavro_tst.s values (3)");
    // The count is 2, for rows 2 and 3, so row 3 committed without a commit call.
    QCOMPARE(other.rows("select count(*) from kavro_tst.s"), QStringList{"2"});
}

// An anonymous block runs as one statement: a failing step undoes the
// block's earlier steps, the caller's work stays.
void TstPgDriver::blockIsOneStatement()
{
    PgTestDb db;
    createScratch(db);
    // Binds are matched by name: :NOME appears twice but takes one value, 'bl', and :ID takes 7.
    db.exec("begin update kavro_tst.pai set nome = :NOME where id = 1; "
            "insert into kavro_tst.pai (id, nome) values (:ID, :NOME); end;",
            {QStringLiteral("bl"), 7});
    QCOMPARE(db.rows("select id, nome from kavro_tst.pai order by id"),
             (QStringList{"1|bl", "7|bl"}));

    db.driver().startTransaction();
    db.exec("insert into kavro_tst.pai (id, nome) values (8, 'c')");
    // The block first sets row 1 to 'no', then inserts 666, which the trigger rejects with code
    // 20001.
    const DbError error = db.error("begin update kavro_tst.pai set nome = 'no' where id = 1; "
                                   "insert into kavro_tst.pai (id) values (666); end;");
    QCOMPARE(error.code(), 20001);
    // The explicit transaction survives the failed block.
    QVERIFY(db.driver().inTransaction());
    db.driver().commit();
    // Row 1 keeps 'bl', so the block's own update was undone, while row 8 from before the block
    // was committed.
    QCOMPARE(db.rows("select id, nome from kavro_tst.pai order by id"),
             (QStringList{"1|bl", "7|bl", "8|c"}));
}

// A host's session and then its module's adopt one connection: their
// statements and cursors do not clash, and one that lets go leaves nothing.
void TstPgDriver::sessionsShareAnAdoptedConnection()
{
    PgTestDb db;
    const QString count = QStringLiteral("select count(*) from pg_prepared_statements");
    // The count's own statement, through a cursor and then plain.
    QCOMPARE(db.rows(count), QStringList{"1"});
    QCOMPARE(db.rows(count), QStringList{"2"});
    {
        // host and module attach db's handle in turn, so both work on one server session.
        pgdb::PgDriver host;
        host.attach(db.handle());
        auto list = host.prepare(QStringLiteral("select n from generate_series(1, 500) n"));
        list->execute();
        QVERIFY(list->next());
        pgdb::PgDriver module;
        module.attach(db.handle());
        // The same text is prepared while host's list is still open on it.
        auto same = module.prepare(QStringLiteral("select n from generate_series(1, 500) n"));
        same->execute();
        int rows = 0;
        while (same->next())
            ++rows;
        QCOMPARE(rows, 500);
        rows = 1;
        while (list->next())
            ++rows;
        QCOMPARE(rows, 500);
        // Detached in reverse order of attaching.
        module.detach();
        host.detach();
    }
    // Back to 2: neither driver left a prepared statement behind.
    QCOMPARE(db.rows(count), QStringList{"2"});
    // Only the count's own cursor is left (the FETCH that reads it runs in an
    // unnamed portal).
    QCOMPARE(db.rows("select count(*) from pg_cursors where name like 'erp%'"), QStringList{"1"});
}

// A routine called by a SELECT has run once the statement is executed, its
// rows unread (a block's procedure call is such a SELECT).
void TstPgDriver::selectHasRunWhenExecuted()
{
    PgTestDb db;
    createScratch(db);
    // The function inserts a row and returns its ID, so a PAI row proves that it ran.
    db.exec("CREATE FUNCTION KAVRO_TST.MARCA(N NUMERIC) RETURNS NUMERIC LANGUAGE sql AS $$ "
            "INSERT INTO KAVRO_TST.PAI (ID, NOME) VALUES (N, 'fn') RETURNING ID $$");
    // Executed only; the select's row is never read.
    db.exec("select kavro_tst.marca(:N) from dual", {5});
    QCOMPARE(db.rows("select id, nome from kavro_tst.pai where id = 5"), QStringList{"5|fn"});
}

// Builds main for these tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstPgDriver)
#include "tst_pgdriver.moc"
