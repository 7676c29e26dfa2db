/*
 * Exercises the embedded SQLite driver behind the ERP connection layer and checks that it answers
 * like the Oracle dialect the application SQL is written in. It covers typed binds and reads, ORA-
 * error texts, codes and context, session settings, masking of SET ROLE passwords, statement cache
 * reuse, transactions, Oracle functions, sequences, tracing and the SCHEMA__TABLE stored form of
 * qualified names. Each test builds its own Db: driver() prepares a statement, which is then
 * bound, executed and stepped with next(), in that order. The helpers exec, rows and error run one
 * statement: exec throws DbError, rows returns each row joined with '|' and error returns the
 * message or "<no error>". Data-driven cases pair an X_data method that fills QTest columns with
 * an X method that QFETCHes them.
 */
#include "DriverTestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/SchemaNames.h"
#include "platform/erpdb/SqliteDriver.h"
#include "platform/erpdb/SqliteStatement.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <thread>

using Db = DriverTestDb;

// Each private slot is one Qt Test case; a slot named X_data supplies the rows that the slot X
// runs once each.
class TstDriver : public QObject {
    Q_OBJECT

private slots:
    void typedRoundTrip_data();
    void typedRoundTrip();
    void expressionColumnTypes();
    void emptyTextIsNull();
    void refusedBindFailsTheStatement();
    void parametersByName();
    void errorTexts_data();
    void errorTexts();
    void errorCodesAndContext_data();
    void errorCodesAndContext();
    void readOnlyDatabase();
    void alterSessionKeepsTheSetting_data();
    void alterSessionKeepsTheSetting();
    void passwordNeverInErrors();
    void passwordNeverInErrorContext();
    void passwordMaskedWhereErrorsQuoteTheStatement();
    void setRoleNeverCached();
    void statementCacheReuse();
    void transactions();
    void commitInsideBlock();
    void readerSurvivesRollback();
    void manyOuterJoins();
    void functions_data();
    void functions();
    void caseSensitiveLike();
    void sharedTranslationFollowsDeclaredTypes();
    void sequences();
    void serverClockOffset();
    void busyTimeoutWaits();
    void openFromParametersAndQuery();
    void storedNames_data();
    void storedNames();
    void tableNamesQualifyColumns();
    void traceCountsAllTheWork();
    void declaredSizesReachTheCaller_data();
    void declaredSizesReachTheCaller();
};

// Each row binds one value as bindType, writes it to the named column and reads it back. readType
// is the type the select reports before any row is read. A NUMBER column reads as Float, so 7
// bound as Integer comes back as 7.0. Null rows expect an invalid QVariant.
void TstDriver::typedRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("bindType");
    QTest::addColumn<int>("readType");
    QTest::addColumn<QVariant>("expected");

    // Hour 3 with zero minutes and seconds, so the comparison only passes if the time part
    // survives the round trip.
    const QDateTime when(QDate(2024, 3, 5), QTime(3, 0));
    QTest::newRow("float") << "N" << QVariant(12.5) << int(db::FieldType::Float)
                           << int(db::FieldType::Float) << QVariant(12.5);
    QTest::newRow("integer arrives as float")
        << "N" << QVariant(qint64(7)) << int(db::FieldType::Integer) << int(db::FieldType::Float)
        << QVariant(7.0);
    QTest::newRow("date-time") << "D" << QVariant(when) << int(db::FieldType::DateTime)
                               << int(db::FieldType::DateTime) << QVariant(when);
    QTest::newRow("text with accents")
        << "S" << QVariant(QStringLiteral("Descrição")) << int(db::FieldType::Text)
        << int(db::FieldType::Text) << QVariant(QStringLiteral("Descrição"));
    // Built with the explicit length 4 so the leading zero byte is kept as data and does not end
    // the literal.
    QTest::newRow("blob") << "B" << QVariant(QByteArray("\x00\x01zz", 4))
                          << int(db::FieldType::Blob) << int(db::FieldType::Blob)
                          << QVariant(QByteArray("\x00\x01zz", 4));
    QTest::newRow("null float") << "N" << QVariant() << int(db::FieldType::Float)
                                << int(db::FieldType::Float) << QVariant();
    QTest::newRow("null date") << "D" << QVariant() << int(db::FieldType::DateTime)
                               << int(db::FieldType::DateTime) << QVariant();
}

// The column name is spliced into both statements, so one four-column table serves every row and
// the columns not written stay null.
void TstDriver::typedRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(int, bindType);
    QFETCH(int, readType);
    QFETCH(QVariant, expected);

    Db db;
    // Oracle declarations and a schema-qualified name, written in upper case here and in lower
    // case in the statements below.
    db.exec("CREATE TABLE KAVRO_PCP.T (N NUMBER(10,2), D DATE, S VARCHAR2(20), B BLOB)");
    auto insert =
        db.driver().prepare(QStringLiteral("insert into kavro_pcp.t (%1) values (:V)").arg(column));
    insert->bind(0, value, db::FieldType(bindType));
    insert->execute();
    QCOMPARE(insert->rowsAffected(), 1);
    // Drops the insert statement before the select is prepared.
    insert.reset();

    auto select = db.driver().prepare(QStringLiteral("select %1 from kavro_pcp.t").arg(column));
    select->execute();
    // The column type is checked after execute but before next, so it must be known before any row
    // is fetched.
    QCOMPARE(int(select->columnType(0)), readType);
    QVERIFY(select->next());
    const QVariant read = select->value(0);
    // Validity is compared first so the null rows end here; typeId then makes 7.0 fail if it came
    // back as an integer.
    QCOMPARE(read.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
    }
    // Exactly one row was written, so a second next must report the end.
    QVERIFY(!select->next());
}

// Expression columns have no declared type. With a row present, 1 + 1 reports Float, the
// concatenation reports Text and a null reports Text. With no row the same 1 + 1 reports Text, so
// the type of an expression follows the data.
void TstDriver::expressionColumnTypes()
{
    Db db;
    auto stmt = db.driver().prepare(
        QStringLiteral("select 1 + 1 a, 'x' || 'y' b, null c from dual where 1 = :ONE"));
    // :ONE is bound as the double 1.0; the row only comes back if 1 = 1.0 compares equal.
    stmt->bind(0, 1.0, db::FieldType::Float);
    stmt->execute();
    QCOMPARE(stmt->columnType(0), db::FieldType::Float);
    QCOMPARE(stmt->columnType(1), db::FieldType::Text);
    QCOMPARE(stmt->columnType(2), db::FieldType::Text);
    QVERIFY(stmt->next());
    // Integer arithmetic reads back as the double 2.0, the same as NUMBER columns.
    QCOMPARE(stmt->value(0), QVariant(2.0));
    QCOMPARE(stmt->value(1), QVariant(QStringLiteral("xy")));
    QVERIFY(!stmt->value(2).isValid());

    // No rows: expressions read as text.
    stmt = db.driver().prepare(QStringLiteral("select 1 + 1 a from dual where 1 = 0"));
    stmt->execute();
    QCOMPARE(stmt->columnType(0), db::FieldType::Text);
    QVERIFY(!stmt->next());
}

// A null QString, an empty QString and the literal '' are all stored as null, so the three inserts
// below give a count of 3 under "is null".
void TstDriver::emptyTextIsNull()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (S VARCHAR2(20))");
    db.exec("insert into kavro_pcp.t values (:S)", {QString()});
    db.exec("insert into kavro_pcp.t values (:S)", {QStringLiteral("")});
    db.exec("insert into kavro_pcp.t values ('')");
    QCOMPARE(db.rows("select count(*) from kavro_pcp.t where s is null"), QStringList{"3"});
    // Oracle finds nothing when comparing with an empty text.
    QCOMPARE(db.rows("select count(*) from kavro_pcp.t where s = :S", {QStringLiteral("")}),
             QStringList{"0"});
}

void TstDriver::refusedBindFailsTheStatement()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (S VARCHAR2(200))");
    // A text longer than the connection takes is refused by the bind itself; written
    // on regardless, the row would get a null in its place.
    auto* handle = static_cast<sqlite3*>(db.handle());
    // Lowers SQLite's maximum text or blob length to 50, so binding 100 characters fails. The call
    // returns the old limit, which is restored on the next line, before any assertion can leave
    // the test early and strand the connection with the low limit.
    const int oldLimit = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 50);
    const QString message = db.error("insert into kavro_pcp.t values (:S)", {QString(100, u'x')});
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, oldLimit);
    // The message carries the ORA- prefix, and SQLite's own "too big" wording is kept inside it.
    QVERIFY2(message.startsWith(QLatin1String("ORA-")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("too big")), qPrintable(message));
    // The failed bind left no row behind, not even one with a null in place of the text.
    QCOMPARE(db.rows("select count(*) from kavro_pcp.t"), QStringList{"0"});
    // The statement binds again once the value fits.
    db.exec("insert into kavro_pcp.t values (:S)", {QString(10, u'y')});
    QCOMPARE(db.rows("select s from kavro_pcp.t"), QStringList{QString(10, u'y')});
}

// Parameter names match without regard to case and count once. :ESTACAO and :estacao share slot 0
// and :Id and :ID share slot 1, so five markers give three parameters. Each slot is named as it
// was first written.
void TstDriver::parametersByName()
{
    Db db;
    auto stmt = db.driver().prepare(QStringLiteral(
        "select 1 from dual where :ESTACAO = :Id or :estacao is null or :ID = :OTHER"));
    QCOMPARE(stmt->parameterCount(), 3);
    QCOMPARE(stmt->parameterName(0), QStringLiteral("ESTACAO"));
    QCOMPARE(stmt->parameterName(1), QStringLiteral("Id"));
    QCOMPARE(stmt->parameterName(2), QStringLiteral("OTHER"));

    // DECODE(:X, '', col, :X): an empty text matches every row.
    db.exec("CREATE TABLE KAVRO_PCP.B (ESTACAO VARCHAR2(20))");
    db.exec("INSERT INTO KAVRO_PCP.B VALUES ('PC1'), ('PC2')");
    // The bound empty text arrives as null, and the search value '' is null too. DECODE matches
    // null with null, so the where clause compares b.estacao with itself and every row passes.
    const QString sql = QStringLiteral(
        "select count(*) from kavro_pcp.b b where b.estacao = decode(:ESTACAO, '', b.estacao, "
        ":ESTACAO)");
    // PC2 matches one of the two rows; the empty text matches both.
    QCOMPARE(db.rows(sql, {QStringLiteral("PC2")}), QStringList{"1"});
    QCOMPARE(db.rows(sql, {QStringLiteral("")}), QStringList{"2"});
}

// Each row is a statement that fails against the tables errorTexts creates, paired with the full
// ORA- message it must give.
void TstDriver::errorTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");

    // Id 1 already exists. The unnamed primary key is reported as schema.table.column.
    QTest::newRow("unique") << "insert into kavro_pcp.pai (id, nome) values (1, 'b')"
                            << "ORA-00001: unique constraint (KAVRO_PCP.PAI.ID) violated";
    // As on Oracle without synonyms, a table is named with its schema.
    QTest::newRow("table named without its schema") << "insert into pai (id, nome) values (1, 'b')"
                                                    << "ORA-00942: table or view does not exist";
    // FILHO.PAI_ID is NOT NULL, and the message quotes schema, table and column upper-case in
    // double quotes.
    QTest::newRow("not null") << "insert into kavro_pcp.filho (id) values (5)"
                              << "ORA-01400: cannot insert NULL into "
                                 "(\"KAVRO_PCP\".\"FILHO\".\"PAI_ID\")";
    QTest::newRow("parent key not found")
        << "insert into kavro_pcp.filho (id, pai_id) values (6, 99)"
        << "ORA-02291: integrity constraint violated - parent key not found";
    QTest::newRow("child record found")
        << "delete kavro_pcp.pai where id = 1"
        << "ORA-02292: integrity constraint violated - child record found";
    // The NOME, QTDE and PESO messages carry the sizes found in the names of their check
    // constraints (LEN:NOME:5, NUM:QTDE:3:0, NUM:PESO:4:2). Here "abcdefg" has 7 characters
    // against a maximum of 5.
    QTest::newRow("value too large")
        << "update kavro_pcp.pai set nome = 'abcdefg' where id = 1"
        << "ORA-12899: value too large for column \"KAVRO_PCP\".\"PAI\".\"NOME\" (maximum: 5)";
    // 999.5 rounds to 1000 at scale 0, which fails abs(round(QTDE, 0)) < 1000.
    QTest::newRow("value beyond the precision")
        << "update kavro_pcp.pai set qtde = 999.5 where id = 1"
        << "ORA-01438: value larger than specified precision allowed for this column "
           "\"KAVRO_PCP\".\"PAI\".\"QTDE\" (NUMBER(3))";
    // 100 fails abs(round(PESO, 2)) < 100: NUMBER(4,2) leaves room for two integer digits only.
    QTest::newRow("value beyond the precision, with a scale")
        << "insert into kavro_pcp.pai (id, peso) values (2, 100)"
        << "ORA-01438: value larger than specified precision allowed for this column "
           "\"KAVRO_PCP\".\"PAI\".\"PESO\" (NUMBER(4,2))";
    // FILHO row (1, 1) with a null NOME already exists. ifnull(NOME, X'00') in UK_FILHO makes two
    // nulls equal, so (2, 1) collides, and the index name is what gets reported.
    QTest::newRow("unique key over expressions")
        << "insert into kavro_pcp.filho (id, pai_id) values (2, 1)"
        << "ORA-00001: unique constraint (KAVRO_PCP.UK_FILHO) violated";
    // CK_PAI_ATIVO carries no size in its name and is reported as it stands, under ORA-02290.
    QTest::newRow("other check") << "update kavro_pcp.pai set ativo = 7"
                                 << "ORA-02290: check constraint (CK_PAI_ATIVO) violated";
    QTest::newRow("no table") << "select * from kavro_pcp.nada"
                              << "ORA-00942: table or view does not exist";
    // The alias and the column are quoted and upper-cased in the message, whatever case the
    // statement used.
    QTest::newRow("no column") << "select p.nada from kavro_pcp.pai p"
                               << "ORA-00904: \"P\".\"NADA\": invalid identifier";
    QTest::newRow("syntax") << "select from where"
                            << "ORA-00900: invalid SQL statement";
    // A RAISE text that already starts with ORA- comes through as written.
    QTest::newRow("raised by a trigger passes unchanged")
        << "insert into kavro_pcp.pai (id, nome) values (666, 'x')"
        << "ORA-20001: Código 666 bloqueado";
}

void TstDriver::errorTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    Db db;
    // PAI carries the check constraints the messages above rely on; ATIVO accepts only 0 and 1.
    db.exec("CREATE TABLE KAVRO_PCP.PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(5) "
            "CONSTRAINT \"LEN:NOME:5\" CHECK (length(NOME) <= 5), ATIVO NUMBER "
            "CONSTRAINT CK_PAI_ATIVO CHECK (ATIVO IN (0, 1)), QTDE NUMBER(3) "
            "CONSTRAINT \"NUM:QTDE:3:0\" CHECK (abs(round(QTDE, 0)) < 1000), PESO NUMBER(4,2) "
            "CONSTRAINT \"NUM:PESO:4:2\" CHECK (abs(round(PESO, 2)) < 100))");
    db.exec("CREATE TABLE KAVRO_PCP.FILHO (ID NUMBER PRIMARY KEY, PAI_ID NUMBER NOT NULL "
            "REFERENCES KAVRO_PCP.PAI (ID), NOME VARCHAR2(5))");
    // The unique index works on an expression over NOME, so a null NOME takes part in the
    // uniqueness check.
    db.exec(
        "CREATE UNIQUE INDEX KAVRO_PCP.UK_FILHO ON KAVRO_PCP.FILHO (PAI_ID, ifnull(NOME, X'00'))");
    // The trigger aborts any PAI insert with ID 666, using its own ORA- text.
    db.exec(
        "CREATE TRIGGER KAVRO_PCP.TG_PAI BEFORE INSERT ON KAVRO_PCP.PAI WHEN NEW.ID = 666 BEGIN "
        "SELECT RAISE(ABORT, 'ORA-20001: Código 666 bloqueado'); END");
    // Row 1 is the target of the update and delete rows. Its child FILHO 1 is what blocks the
    // delete and what UK_FILHO collides with.
    db.exec("insert into kavro_pcp.pai (id, nome, ativo) values (1, 'a', 1)");
    db.exec("insert into kavro_pcp.filho (id, pai_id) values (1, 1)");
    // error returns the message of the failure, to be compared as a whole.
    QCOMPARE(db.error(sql), message);
}

// The pai/filho tables of errorTexts, with a trigger that refuses one key.
static void createParentAndChild(Db& db)
{
    // Fewer columns than in errorTexts: no ATIVO, QTDE, PESO or unique index, because
    // errorCodesAndContext only needs the keys, NOME's length and the trigger.
    db.exec("CREATE TABLE KAVRO_PCP.PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(5) "
            "CONSTRAINT \"LEN:NOME:5\" CHECK (length(NOME) <= 5))");
    db.exec("CREATE TABLE KAVRO_PCP.FILHO (ID NUMBER PRIMARY KEY, PAI_ID NUMBER NOT NULL "
            "REFERENCES KAVRO_PCP.PAI (ID))");
    db.exec(
        "CREATE TRIGGER KAVRO_PCP.TG_PAI BEFORE INSERT ON KAVRO_PCP.PAI WHEN NEW.ID = 666 BEGIN "
        "SELECT RAISE(ABORT, 'ORA-20001: Código 666 bloqueado'); END");
    db.exec("insert into kavro_pcp.pai (id, nome) values (1, 'a')");
    db.exec("insert into kavro_pcp.filho (id, pai_id) values (1, 1)");
}

// code is the number in ORA-nnnnn, text is the message after the prefix, and parameter is the bind
// name a failure is tied to, empty when there is none.
void TstDriver::errorCodesAndContext_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parameter");

    QTest::newRow("unique key") << "insert into kavro_pcp.pai (id, nome) values (:ID, 'b')"
                                << QVariantList{1} << int(db::DbError::UniqueConstraint)
                                << "unique constraint (KAVRO_PCP.PAI.ID) violated"
                                << "";
    QTest::newRow("value too large")
        << "update kavro_pcp.pai set nome = :NOME where id = 1" << QVariantList{"abcdefg"}
        << int(db::DbError::ValueTooLarge)
        << "value too large for column \"KAVRO_PCP\".\"PAI\".\"NOME\" (maximum: 5)"
        << "";
    QTest::newRow("child record found") << "delete kavro_pcp.pai where id = :ID" << QVariantList{1}
                                        << int(db::DbError::ChildRecordFound)
                                        << "integrity constraint violated - child record found"
                                        << "";
    // "um" is bound where a number is compared, so the error is InvalidNumber and its context
    // names :ID. :NOME gets "a", a valid text.
    QTest::newRow("invalid number, at its parameter")
        << "select nome from kavro_pcp.pai where id = :ID and nome = :NOME"
        << QVariantList{"um", "a"} << int(db::DbError::InvalidNumber) << "invalid number"
        << ":ID";
    // The day and the month are both 31, so the date does not fit the format; the row expects code
    // 1861.
    QTest::newRow("raised by a function")
        << "select to_date(:D, 'DD/MM/YYYY') from dual" << QVariantList{"31/31/2024"} << 1861
        << "literal does not match format string"
        << "";
    // The stored code is called with a null origin, and the row expects that code's own number
    // 20101 and its own text.
    QTest::newRow("raised by stored code")
        << "select kavro_pcp.pkg_parametro_balanca.copiarparametrobalanca(:ORIGEM, 'X') from dual"
        << QVariantList{QVariant()} << 20101 << "Estação de origem não informada!"
        << "";
    QTest::newRow("raised by a trigger") << "insert into kavro_pcp.pai (id, nome) values (666, 'x')"
                                         << QVariantList{} << 20001 << "Código 666 bloqueado"
                                         << "";
    // The statement is refused as InvalidStatement, with a text naming the clause the embedded
    // database lacks.
    QTest::newRow("refused by the dialect")
        << "select id from kavro_pcp.pai connect by prior id = id" << QVariantList{}
        << int(db::DbError::InvalidStatement)
        << "invalid SQL statement: CONNECT BY is not supported by the embedded database"
        << "";
}

// The expected text, code and message of each row are checked on the DbError that exec throws,
// together with its context.
void TstDriver::errorCodesAndContext()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, parameter);
    Db db;
    createParentAndChild(db);
    // exec throws DbError on failure; reaching QFAIL means the statement ran.
    try {
        db.exec(sql, values);
        QFAIL("the statement ran");
    } catch (const db::DbError& error) {
        QCOMPARE(error.code(), code);
        QCOMPARE(error.text(), text);
        // The message is rebuilt from code and text with five zero-padded digits: code 1 gives
        // "ORA-00001: …" and 20001 gives "ORA-20001: …".
        QCOMPARE(error.message(),
                 QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text));
        // Codes from 20000 upward count as user-defined, which holds for the trigger and
        // stored-code rows.
        QCOMPARE(error.isUserDefined(), code >= 20000);
        // The context keeps the statement as the caller wrote it, not its stored form.
        QCOMPARE(error.context().statement, sql);
        QCOMPARE(error.context().parameter, parameter);
    }
    // Still one PAI row afterwards: none of the failures, the refused insert included, left a
    // write behind.
    QCOMPARE(db.rows("select count(*) from kavro_pcp.pai"), QStringList{"1"});
}

void TstDriver::readOnlyDatabase()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER PRIMARY KEY)");
    // query_only makes SQLite refuse writes on this connection. The driver reports this as
    // ORA-16000 and keeps SQLite's text in parentheses.
    db.exec("PRAGMA query_only = 1");
    QCOMPARE(db.error("insert into kavro_pcp.t (id) values (1)"),
             QStringLiteral("ORA-16000: database open for read-only access (attempt to write a "
                            "readonly database)"));
    QCOMPARE(db.rows("select count(*) from kavro_pcp.t"), QStringList{"0"});
}

// kept is either NAME|VALUE, the row expected in temp.erpdb_session, or the ORA- message the
// statement must give instead.
void TstDriver::alterSessionKeepsTheSetting_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("kept");
    QTest::newRow("quoted value") << "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"
                                  << "NLS_LANGUAGE|AMERICAN";
    // Lower-case keywords, a value with blanks and a trailing semicolon; the setting's name is
    // still kept upper-case.
    QTest::newRow("value with blanks, lower case")
        << "alter session set nls_language = 'LATIN AMERICAN SPANISH';"
        << "NLS_LANGUAGE|LATIN AMERICAN SPANISH";
    QTest::newRow("plain word") << "ALTER SESSION SET NLS_TERRITORY = BRAZIL"
                                << "NLS_TERRITORY|BRAZIL";
    // SET with nothing after it, and SET with a name but no value, both give ORA-00922.
    QTest::newRow("no setting") << "ALTER SESSION SET"
                                << "ORA-00922: missing or invalid option";
    QTest::newRow("no value") << "ALTER SESSION SET NLS_LANGUAGE ="
                              << "ORA-00922: missing or invalid option";
    // Any ALTER SESSION other than SET is refused with ORA-02248.
    QTest::newRow("not SET") << "ALTER SESSION CLOSE DATABASE LINK X"
                             << "ORA-02248: invalid option for ALTER SESSION";
}

void TstDriver::alterSessionKeepsTheSetting()
{
    QFETCH(QString, sql);
    QFETCH(QString, kept);
    Db db;
    const QString error = db.error(sql);
    // Rows that expect an error compare the message and stop there.
    if (kept.startsWith(QLatin1String("ORA-"))) {
        QCOMPARE(error, kept);
        return;
    }
    // "<no error>" is what error returns when the statement ran.
    QCOMPARE(error, QStringLiteral("<no error>"));
    // section(u'|', 0, 0) takes the name before the bar, so "NLS_LANGUAGE|AMERICAN" looks up
    // NLS_LANGUAGE. rows joins name and value with '|', so the row read back equals kept.
    QCOMPARE(db.rows(QStringLiteral("select name, value from temp.erpdb_session where name = '%1'")
                         .arg(kept.section(u'|', 0, 0))),
             QStringList{kept});
}

void TstDriver::passwordNeverInErrors()
{
    Db db;
    // The stored code refuses the role: the message names neither the password
    // nor the statement.
    const QString message = db.error("SET ROLE KAVRO_USER IDENTIFIED BY SEGREDO123");
    // The role is refused, yet the message must still be an ORA- text and must not contain the
    // password.
    QVERIFY(message.startsWith(QLatin1String("ORA-")));
    QVERIFY2(!message.contains(QLatin1String("SEGREDO123")), qPrintable(message));
}

// The statement an error keeps for support staff is written as the trace
// writes it: without the password.
void TstDriver::passwordNeverInErrorContext()
{
    // The refused SET ROLE must throw, and the context the error carries is checked.
    Db db;
    try {
        db.exec("SET ROLE KAVRO_USER IDENTIFIED BY SEGREDO123");
        QFAIL("the role was set");
    } catch (const db::DbError& error) {
        // The role really failed, with an actual code.
        QVERIFY(error.code() != db::DbError::None);
        // The password is written as *** in context().statement; technical() must lack it as well.
        QCOMPARE(error.context().statement,
                 QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY ***"));
        QVERIFY2(!error.technical().contains(QLatin1String("SEGREDO123")),
                 qPrintable(error.technical()));
    }
}

// A stand-in for the role check whose error names a table: the error text
// then takes the table's schema from the statement text when it is given one.
static void failWithUniqueViolation(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The error text is set first and the extended code second, because sqlite3_result_error alone
    // leaves the generic error code; this way the driver sees a UNIQUE failure with this message.
    // The arguments are ignored, so every call fails.
    sqlite3_result_error(ctx, "UNIQUE constraint failed: ERPDB_ROLE.ROLE_NAME", -1);
    sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT_UNIQUE);
}

void TstDriver::passwordMaskedWhereErrorsQuoteTheStatement()
{
    Db db;
    auto* handle = static_cast<sqlite3*>(db.handle());
    // Registers ERP_SET_ROLE with two arguments on the raw handle, taking the place of the
    // function of that name and arity the connection had, so the SET ROLE below fails through it.
    QCOMPARE(sqlite3_create_function_v2(handle, "ERP_SET_ROLE", 2, SQLITE_UTF8, nullptr,
                                        failWithUniqueViolation, nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Shown the statement, the message would read "SEGREDO9.ERPDB_ROLE.ROLE_NAME".
    const QString message = db.error("SET ROLE KAVRO_USER IDENTIFIED BY SEGREDO9.ERPDB_ROLE");
    QVERIFY2(message.startsWith(QLatin1String("ORA-00001: unique constraint (")),
             qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("ERPDB_ROLE.ROLE_NAME")), qPrintable(message));
    // The table name survives in the message, but the password-shaped schema does not.
    QVERIFY2(!message.contains(QLatin1String("SEGREDO9")), qPrintable(message));
}

void TstDriver::setRoleNeverCached()
{
    Db db;
    auto* handle = static_cast<sqlite3*>(db.handle());
    const QString sql = QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY SEGREDO123");
    // Runs twice: if the first statement had been kept, the second prepare of the same text would
    // have taken it from the cache.
    for (int run = 0; run < 2; ++run) {
        auto stmt = db.driver().prepare(sql);
        try {
            stmt->execute();
        } catch (const db::DbError&) {
            // Refused or not, the statement must not be kept.
        }
    }
    // An ordinary statement, so the connection has at least one statement for the loop below to
    // inspect.
    db.rows("select dummy from dual");
    // No prepared statement of the connection, idle in the cache or not, holds the password.
    int statements = 0;
    // sqlite3_next_stmt walks every statement prepared on the handle and not yet finalized,
    // whether it is in use or idle in the cache.
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s;
         s = sqlite3_next_stmt(handle, s)) {
        ++statements;
        QVERIFY2(!QString::fromUtf8(sqlite3_sql(s)).contains(QLatin1String("SEGREDO123")),
                 sqlite3_sql(s));
    }
    // Guards against a pass that checked nothing.
    QVERIFY(statements > 0);
}

void TstDriver::statementCacheReuse()
{
    Db db;
    const QString sql = QStringLiteral("select dummy from dual where dummy = :D");
    const void* first = nullptr;
    {
        auto stmt = db.driver().prepare(sql);
        // handle() exposes the underlying SQLite statement pointer, so comparing it shows whether
        // the cache handed the same statement back.
        first = static_cast<erpdb::SqliteStatement*>(stmt.get())->handle();
        stmt->bind(0, QStringLiteral("X"), db::FieldType::Text);
        stmt->execute();
        QVERIFY(stmt->next());
    }
    // The first statement went out of scope above, so it sits idle and prepare of the same text
    // returns it.
    auto again = db.driver().prepare(sql);
    QCOMPARE(static_cast<erpdb::SqliteStatement*>(again.get())->handle(), first);
    // Handed out again with its bindings cleared and at its start.
    again->execute();
    QVERIFY(!again->next());

    // While again is still held, the same text gets a different statement, because an idle cached
    // statement goes to one holder at a time.
    auto second = db.driver().prepare(sql);
    QVERIFY(static_cast<erpdb::SqliteStatement*>(second.get())->handle() != first);
    second->bind(0, QStringLiteral("X"), db::FieldType::Text);
    // Both statements run with different values and keep their own bindings and cursors: X finds
    // dual's row and Y finds none.
    again->bind(0, QStringLiteral("Y"), db::FieldType::Text);
    second->execute();
    again->execute();
    QVERIFY(second->next());
    QCOMPARE(second->value(0), QVariant(QStringLiteral("X")));
    QVERIFY(!again->next());
}

void TstDriver::transactions()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER)");
    db.exec("CREATE TABLE KAVRO_MAT.U (ID NUMBER)");
    QVERIFY(!db.driver().inTransaction());
    // commit and rollback with no transaction open are accepted without error.
    db.driver().commit();
    db.driver().rollback();

    // One transaction spans two schemas, so the rollback undoes the writes in each.
    db.driver().startTransaction();
    QVERIFY(db.driver().inTransaction());
    db.exec("insert into kavro_pcp.t values (1)");
    db.exec("insert into kavro_mat.u values (1)");
    db.driver().rollback();
    QVERIFY(!db.driver().inTransaction());
    // The two counts add up to 0 after the rollback.
    QCOMPARE(db.rows("select (select count(*) from kavro_pcp.t) + (select count(*) from "
                     "kavro_mat.u) from dual"),
             QStringList{"0"});

    db.driver().startTransaction();
    db.exec("insert into kavro_pcp.t values (2)");
    db.exec("insert into kavro_mat.u values (2)");
    db.driver().commit();
    // The cross join of the two single-row tables shows the committed 2 in each.
    QCOMPARE(db.rows("select t.id, u.id from kavro_pcp.t t, kavro_mat.u u"), QStringList{"2|2"});

    // Outside a transaction each statement stands alone.
    QVERIFY(!db.driver().inTransaction());
    // Outside a transaction the insert is committed at once, so the rollback after it changes
    // nothing and the count stays 2.
    db.exec("insert into kavro_pcp.t values (3)");
    db.driver().rollback();
    QCOMPARE(db.rows("select count(*) from kavro_pcp.t"), QStringList{"2"});
}

void TstDriver::commitInsideBlock()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER)");
    db.driver().startTransaction();
    db.exec("insert into kavro_pcp.t values (1)");
    // The COMMIT inside the block ends the transaction opened outside it and commits row 1 along
    // with row 2. The rollback that follows has nothing left to undo.
    db.exec("BEGIN INSERT INTO KAVRO_PCP.T VALUES (:ID); COMMIT; END;", {2.0});
    QVERIFY(!db.driver().inTransaction());
    db.driver().rollback();
    QCOMPARE(db.rows("select id from kavro_pcp.t order by id"), (QStringList{"1", "2"}));
}

void TstDriver::readerSurvivesRollback()
{
    // A list reads lazily while a save fails and rolls back.
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER)");
    db.exec("insert into kavro_pcp.t select 1 from dual union all select 2 from dual");
    auto reader = db.driver().prepare(QStringLiteral("select id from kavro_pcp.t order by id"));
    reader->execute();
    // The reader is part way through its result, first row read, when the transaction starts.
    QVERIFY(reader->next());
    db.driver().startTransaction();
    db.exec("insert into kavro_pcp.t values (3)");
    db.driver().rollback();
    // After the rollback the reader still steps on to row 2.
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0), QVariant(2.0));
}

void TstDriver::manyOuterJoins()
{
    // The shape of the parameter list: one row table, a company inner join and
    // 66 look-ups by key written with (+): 68 tables in one join.
    constexpr int lookups = 66;
    Db db;
    // PARAMETROS has ID, CODIGO_EMPRESA and NUMERO_JOB, then C1 to C66, so p.* spans 69 columns.
    QStringList columns{"ID NUMBER", "CODIGO_EMPRESA NUMBER", "NUMERO_JOB NUMBER"};
    for (int i = 1; i <= lookups; ++i)
        columns << QStringLiteral("C%1 NUMBER").arg(i);
    db.exec(QStringLiteral("CREATE TABLE KAVRO_PCP.PARAMETROS (%1)").arg(columns.join(", ")));
    db.exec("CREATE TABLE KAVRO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL "
            "VARCHAR2(60))");
    // DBA_JOBS is created in main, and the query names it without any schema.
    db.exec("CREATE TABLE main.DBA_JOBS (JOB NUMBER PRIMARY KEY, LAST_DATE DATE, NEXT_DATE "
            "DATE)");
    // Only 65 look-up tables; the 66th look-up is DBA_JOBS, joined by NUMERO_JOB. With PARAMETROS
    // and EMPRESA that makes 68 tables.
    for (int i = 1; i <= lookups - 1; ++i) {
        db.exec(QStringLiteral("CREATE TABLE KAVRO_MAT.L%1 (ID NUMBER PRIMARY KEY, DESCRICAO "
                               "VARCHAR2(40))")
                    .arg(i));
        db.exec(QStringLiteral("INSERT INTO KAVRO_MAT.L%1 VALUES (%1, 'd%1')").arg(i));
    }
    db.exec("INSERT INTO KAVRO_FIS.EMPRESA VALUES (1, 'Frigorífico Um'), (2, 'Dois')");
    // Job 7 has a null LAST_DATE and a NEXT_DATE stored as a number whose fraction .125 of a day
    // is 03:00; it is expected below as a DateTime.
    db.exec("INSERT INTO main.DBA_JOBS VALUES (7, NULL, 45356.125)");
    // Row 1 matches every look-up; row 2 none; row 3 has no company and is not listed.
    QStringList all{"1", "1", "7"}, none{"2", "2", "NULL"}, orphan{"3", "9", "NULL"};
    // Row 1 puts i in Ci, so each table Li finds its key i. Row 2 has NULL in every look-up column
    // and in the job. Row 3's company 9 has no EMPRESA row, so the inner join drops it.
    for (int i = 1; i <= lookups; ++i) {
        all << QString::number(i);
        none << QStringLiteral("NULL");
        orphan << QString::number(i);
    }
    for (const QStringList& row : {all, none, orphan})
        db.exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETROS VALUES (%1)").arg(row.join(", ")));

    // Builds the statement line by line. Each look-up table is joined with (+) on its own side,
    // which makes it an outer join, while EMPRESA stays an inner join.
    QStringList select{"      select p.*,", "             e.razao_social,"};
    QStringList from{"        from kavro_pcp.parametros p,", "             kavro_fis.empresa e,"};
    QStringList where{"       where e.codigo_empresa = p.codigo_empresa"};
    for (int i = 1; i <= lookups - 1; ++i) {
        select << QStringLiteral("             l%1.descricao descricao_%1,").arg(i);
        from << QStringLiteral("             kavro_mat.l%1 l%1,").arg(i);
        where << QStringLiteral("         and l%1.id(+)                    = p.c%1").arg(i);
    }
    select << "             job_bloqueio.last_date desc_ultima_exec,"
           << "             job_bloqueio.next_date desc_proxima_exec";
    from << "             dba_jobs job_bloqueio";
    where << "         and job_bloqueio.job(+) = p.numero_job";
    // Wrapped in an outer select * with a comment after select, so the outer joins are translated
    // inside a subquery.
    const QString sql = QStringList{"select /*PRG #4882*/ *", " from("}.join('\n') + '\n' +
                        select.join('\n') + '\n' + from.join('\n') + '\n' + where.join('\n') +
                        "\n         order by p.codigo_empresa\n     )";

    auto stmt = db.driver().prepare(sql);
    stmt->execute();
    // base is the first DESCRICAO column: 3 fixed columns plus 66 C columns put RAZAO_SOCIAL at
    // 69, so base = 70.
    const int base = 3 + lookups + 1;
    // 70 columns, then 65 descriptions and 2 job dates, give 137.
    QCOMPARE(stmt->columnCount(), base + lookups - 1 + 2);
    QCOMPARE(stmt->columnName(base), QStringLiteral("DESCRICAO_1"));
    QCOMPARE(stmt->columnType(base), db::FieldType::Text);
    // DESC_PROXIMA_EXEC sits at 136 and DESC_ULTIMA_EXEC at 135. Both are DateTime from their DATE
    // declarations, even where the value is null.
    QCOMPARE(stmt->columnName(base + lookups), QStringLiteral("DESC_PROXIMA_EXEC"));
    QCOMPARE(stmt->columnType(base + lookups), db::FieldType::DateTime);
    QCOMPARE(stmt->columnType(base + lookups - 1), db::FieldType::DateTime);

    QVERIFY(stmt->next());
    QCOMPARE(stmt->value(0), QVariant(1.0));
    QCOMPARE(stmt->value(base - 1), QVariant(QStringLiteral("Frigorífico Um")));
    QCOMPARE(stmt->value(base), QVariant(QStringLiteral("d1")));
    // base + 64 is DESCRICAO_65, the last look-up table.
    QCOMPARE(stmt->value(base + lookups - 2), QVariant(QStringLiteral("d65")));
    // LAST_DATE of job 7 is null.
    QVERIFY(!stmt->value(base + lookups - 1).isValid());
    QCOMPARE(stmt->value(base + lookups), QVariant(QDateTime(QDate(2024, 3, 5), QTime(3, 0))));
    QVERIFY(stmt->next());
    // Row 2 matched no look-up, so every column from base on is null.
    QCOMPARE(stmt->value(0), QVariant(2.0));
    for (int c = base; c < stmt->columnCount(); ++c)
        QVERIFY(!stmt->value(c).isValid());
    // Row 3 was dropped by the inner join with EMPRESA.
    QVERIFY(!stmt->next());
}

// expected is the single row of "select <expression> r from dual" as rows gives it; "<null>" marks
// a null result.
void TstDriver::functions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("NVL") << "nvl(null, 'x')"
                         << "x";
    QTest::newRow("NVL keeps value") << "nvl(3, 0)"
                                     << "3";
    QTest::newRow("DECODE null matches null") << "decode(null, null, 'a', 'b')"
                                              << "a";
    QTest::newRow("DECODE default") << "decode('Z', 'A', 'Liberar', 'D', 'Desabilitar', 'Outro')"
                                    << "Outro";
    QTest::newRow("DECODE number") << "decode(2, 1, 'um', 2, 'dois')"
                                   << "dois";
    QTest::newRow("DECODE no default") << "decode(3, 1, 'um')"
                                       << "<null>";
    // The format '00' keeps a leading blank for the sign, giving " 01"; the trim below removes it.
    QTest::newRow("TO_CHAR 00") << "to_char(1, '00')"
                                << " 01";
    QTest::newRow("TRIM TO_CHAR 00") << "trim(to_char(12, '00'))"
                                     << "12";
    QTest::newRow("TO_CHAR grouping") << "to_char(1234.5, '9,999.99')"
                                      << " 1,234.50";
    // '999' is three digit places plus a sign place, so -5 gives "  -5".
    QTest::newRow("TO_CHAR negative") << "to_char(-5, '999')"
                                      << "  -5";
    // Without a format, 0.125 is written without its leading zero.
    QTest::newRow("TO_CHAR plain fraction") << "to_char(0.125)"
                                            << ".125";
    QTest::newRow("TO_CHAR date")
        << "to_char(to_date('05/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY "
           "HH24:MI:SS')"
        << "05/03/2024 13:45:10";
    // A plain number is taken as a date: its fraction .125 of a day is 03:00.
    QTest::newRow("TO_CHAR hour") << "to_char(45356.125, 'HH24:MI')"
                                  << "03:00";
    // Date results come back in ISO form with milliseconds.
    QTest::newRow("TO_DATE day") << "to_date('05/03/2024', 'DD/MM/YYYY')"
                                 << "2024-03-05T00:00:00.000";
    QTest::newRow("TO_NUMBER") << "to_number('12.5') + 1"
                               << "13.5";
    QTest::newRow("RPAD") << "rpad('ab', 5, '*')"
                          << "ab***";
    QTest::newRow("RPAD blanks") << "length(rpad(' ', 40))"
                                 << "40";
    // LPAD to a length shorter than the text cuts it to its first two characters.
    QTest::newRow("LPAD truncates") << "lpad('abc', 2)"
                                    << "ab";
    // TRUNC drops digits without rounding: 45.678 to one place is 45.6.
    QTest::newRow("TRUNC number") << "trunc(45.678, 1)"
                                  << "45.6";
    // TRUNC goes toward zero, so -1.5 gives -1.
    QTest::newRow("TRUNC negative") << "trunc(-1.5)"
                                    << "-1";
    // TRUNC drops the 13:00, then + 1 day and + 0.125 day (3 hours) give 2024-03-06 03:00.
    QTest::newRow("TRUNC date")
        << "trunc(to_date('05/03/2024 13:00', 'DD/MM/YYYY HH24:MI')) + 1 + 0.125"
        << "2024-03-06T03:00:00.000";
    // A start of 0 counts as 1.
    QTest::newRow("SUBSTR 0 is 1") << "substr('abcdef', 0, 2)"
                                   << "ab";
    QTest::newRow("SUBSTR from end") << "substr('abcdef', -2)"
                                     << "ef";
    // A start past the end gives null, not an empty text.
    QTest::newRow("SUBSTR past end") << "substr('abc', 5)"
                                     << "<null>";
    // Positions count characters, not UTF-8 bytes: ç, ã and o are characters 7 to 9.
    QTest::newRow("SUBSTR accents") << "substr('Descrição', 7, 3)"
                                    << "ção";
    // The second "b" in "abcabc" is at 5.
    QTest::newRow("INSTR occurrence") << "instr('abcabc', 'b', 1, 2)"
                                      << "5";
    // A negative start searches backward from the end, finding the last "b" at 5.
    QTest::newRow("INSTR backwards") << "instr('abcabc', 'b', -1)"
                                     << "5";
    QTest::newRow("INSTR missing") << "instr('abc', 'z')"
                                   << "0";
    // Case mapping covers accented letters, not only ASCII.
    QTest::newRow("UPPER Unicode") << "upper('descrição')"
                                   << "DESCRIÇÃO";
    QTest::newRow("LOWER Unicode") << "lower('AÇÃO')"
                                   << "ação";
    QTest::newRow("UPPER ASCII") << "upper('Costela Bovina 1/2')"
                                 << "COSTELA BOVINA 1/2";
    QTest::newRow("UPPER already upper") << "upper('PICANHA-01')"
                                         << "PICANHA-01";
    QTest::newRow("UPPER accented tail") << "upper('ção')"
                                         << "ÇÃO";
    QTest::newRow("UPPER mixed") << "upper('Pão de Açúcar x')"
                                 << "PÃO DE AÇÚCAR X";
    QTest::newRow("UPPER number") << "upper(12.5)"
                                  << "12.5";
    QTest::newRow("LOWER ASCII") << "lower('Costela [A-Z]')"
                                 << "costela [a-z]";
    QTest::newRow("LOWER already lower") << "lower('picanha')"
                                         << "picanha";
    QTest::newRow("LOWER accented") << "lower('ÍMPAR')"
                                    << "ímpar";
    QTest::newRow("LOWER mixed") << "lower('Fígado BOVINO')"
                                 << "fígado bovino";
    // Dotless ı upper-cases to plain I, and ÿ to Ÿ.
    QTest::newRow("UPPER Latin Extended-A") << "upper('œuvre ÿ ő ı')"
                                            << "ŒUVRE Ÿ Ő I";
    // ß upper-cases to two letters, SS, so the text grows by one character.
    QTest::newRow("UPPER sharp s") << "upper('Straße')"
                                   << "STRASSE";
    QTest::newRow("UPPER Greek") << "upper('αβγ ção')"
                                 << "ΑΒΓ ÇÃO";
    QTest::newRow("LOWER Latin Extended-A") << "lower('ŒUVRE Ÿ Ő')"
                                            << "œuvre ÿ ő";
    // The pattern is built from UPPER on both sides, so it matches whatever case the text had.
    QTest::newRow("UPPER of a LIKE pattern") << "case when upper('Linguiça fina') like "
                                                "'%' || upper('guiça') || '%' then 'sim' end"
                                             << "sim";
    // A null in a concatenation counts as an empty text, not a null result.
    QTest::newRow("concatenation with null") << "'(' || null || ')'"
                                             << "()";
}

void TstDriver::functions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    Db db;
    // Each expression is evaluated in a single-row select from dual.
    QCOMPARE(db.rows(QStringLiteral("select %1 r from dual").arg(expression)),
             QStringList{expected});
}

void TstDriver::caseSensitiveLike()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_VEN.P (D VARCHAR2(20))");
    db.exec("INSERT INTO KAVRO_VEN.P VALUES ('Abc'), ('abc'), ('xABC')");
    // Unlike SQLite's default LIKE, which ignores ASCII case, 'a' || '%' matches only "abc" here.
    QCOMPARE(db.rows("select d from kavro_ven.p where d like :W || '%' order by d",
                     {QStringLiteral("a")}),
             QStringList{"abc"});
    // UPPER on the column is the way to match without regard to case, and it finds all three rows.
    QCOMPARE(db.rows("select d from kavro_ven.p where upper(d) like '%ABC%' order by d"),
             (QStringList{"Abc", "abc", "xABC"}));
}

// Connections share the translation of a text only where their tables
// declare the same types: a number column makes a text bound to it a number
// (ORA-01722 for "x"), a text column leaves it text.
void TstDriver::sharedTranslationFollowsDeclaredTypes()
{
    // The same statement text is run on two connections whose TIPOS tables declare C differently.
    const QString sql = QStringLiteral("select count(*) from kavro_ven.tipos where c = :V");
    Db numeric;
    numeric.exec("CREATE TABLE KAVRO_VEN.TIPOS (C NUMBER)");
    numeric.exec("INSERT INTO KAVRO_VEN.TIPOS VALUES (1)");
    // "1.0" bound as text equals the number 1 because C is NUMBER.
    QCOMPARE(numeric.rows(sql, {QStringLiteral("1.0")}), QStringList{"1"});
    // "x" cannot become a number and fails with ORA-01722.
    QVERIFY(numeric.error(sql, {QStringLiteral("x")}).startsWith(QStringLiteral("ORA-01722")));
    Db text;
    // On a VARCHAR2 column the bound text stays text and matches "x".
    text.exec("CREATE TABLE KAVRO_VEN.TIPOS (C VARCHAR2(5))");
    text.exec("INSERT INTO KAVRO_VEN.TIPOS VALUES ('x')");
    QCOMPARE(text.rows(sql, {QStringLiteral("x")}), QStringList{"1"});
    // numeric is checked again after text ran the same text, so text's translation did not carry
    // over to numeric.
    QCOMPARE(numeric.rows(sql, {QStringLiteral("1.0")}), QStringList{"1"});
}

void TstDriver::sequences()
{
    Db db;
    // IF NOT EXISTS lets this run whether or not the connection already has the table.
    db.exec("CREATE TABLE IF NOT EXISTS main.ERPDB_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE "
            "INTEGER, INCREMENT_BY INTEGER)");
    // A sequence is a row keyed by its upper-case schema.name, holding the last value given out
    // and the step.
    db.exec("INSERT INTO main.ERPDB_SEQUENCE VALUES ('KAVRO_PCP.SQ_PARAMETROS', 10, 1)");
    // The mixed-case name still finds the upper-case row.
    const QString next =
        QStringLiteral("SELECT Kavro_Pcp.SQ_Parametros.NEXTVAL SEQUENCIAL FROM DUAL");
    // Last value 10 plus step 1 gives 11, then 12.
    QCOMPARE(db.rows(next), QStringList{"11"});
    QCOMPARE(db.rows(next), QStringList{"12"});
    db.exec("INSERT INTO main.ERPDB_SEQUENCE VALUES ('KAVRO_PCP.SQ_CINCO', 100, 5)");
    const QString byFive = QStringLiteral("select kavro_pcp.sq_cinco.nextval from dual");
    // 100 plus step 5 gives 105, then 110.
    QCOMPARE(db.rows(byFive), QStringList{"105"});
    QCOMPARE(db.rows(byFive), QStringList{"110"});
    // Each sequence advances on its own: SQ_PARAMETROS moves on from 12 to 13.
    QCOMPARE(db.rows(next), QStringList{"13"});
    // A name with no row fails with ORA-02289.
    QCOMPARE(db.error("SELECT KAVRO_PCP.SQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL"),
             QStringLiteral("ORA-02289: sequence does not exist"));
}

void TstDriver::serverClockOffset()
{
    Db db;
    // sysdate minus a bound date gives days. Rounding to 2 places makes the milliseconds between
    // taking now and running the query count as 0.
    const QString diff = QStringLiteral("select round(abs(sysdate - :NOW), 2) from dual");
    const QVariantList now{QDateTime::currentDateTime()};
    QCOMPARE(db.rows(diff, now), QStringList{"0"});
    db.exec("CREATE TABLE IF NOT EXISTS main.ERPDB_SETTING (NAME TEXT PRIMARY KEY, VALUE)");
    // A CLOCK_OFFSET_DAYS setting of 2 moves sysdate two days, so the same now differs by 2.
    db.exec("INSERT INTO main.ERPDB_SETTING VALUES ('CLOCK_OFFSET_DAYS', 2)");
    QCOMPARE(db.rows(diff, now), QStringList{"2"});
}

void TstDriver::busyTimeoutWaits()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("erp.db"));
    // Two Db objects on one file are two connections to it.
    Db writer(file);
    writer.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER)");
    Db other(file);

    // The writer's open transaction holds the write lock until the thread below commits.
    writer.driver().startTransaction();
    writer.exec("insert into kavro_pcp.t values (1)");
    // The lock goes away shortly after the second connection starts waiting.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer.driver().commit();
    });
    QString error;
    // The other connection's insert must wait for the lock rather than fail with a busy error; any
    // error is kept and checked after the join.
    try {
        other.exec("insert into kavro_pcp.t values (2)");
    } catch (const db::DbError& e) {
        error = e.message();
    }
    // Joined before any QCOMPARE, which can return early, so the thread never outlives writer or
    // is destroyed while still joinable.
    release.join();
    QCOMPARE(error, QString());
    QCOMPARE(other.rows("select id from kavro_pcp.t order by id"), (QStringList{"1", "2"}));
}

void TstDriver::openFromParametersAndQuery()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("erp.db"));
    {
        // The insert needs no CREATE, so EMPRESA already exists when a Db opens a file. The block
        // closes setup before the application layer opens the same file.
        Db setup(file);
        setup.exec("INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                   "VALUES (1, 'Frigorífico')");
    }
    // Every schema is in the one file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("erp.db")});

    // Called twice to show that a second registration is accepted.
    erpdb::ErpConnection::registerDriver();
    erpdb::ErpConnection::registerDriver();
    db::Connection connection(QStringLiteral("Tst_Driver"), QStringLiteral("ERPDB"));
    // Parameters are KEY=value strings; SERVER NAME points the connection at the file.
    connection.setParams({QStringLiteral("SERVER NAME=") + file, QStringLiteral("USER NAME=x")});
    // The query text is given as a list of lines. Its :empresa parameter is found below as
    // "EMPRESA", so parameter lookup ignores case.
    db::Query query(QStringLiteral("tst_driver"),
                    {QStringLiteral("select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA"),
                     QStringLiteral("WHERE Codigo_Empresa=:empresa")});
    query.paramByName(QStringLiteral("EMPRESA")).setFloat(1);
    query.open();
    // The column alias NOME is read as "nome".
    QCOMPARE(query.value(QStringLiteral("nome")), QVariant(QStringLiteral("Frigorífico")));
    // The query is closed before the connection it uses.
    query.close();
    connection.close();
}

// stored is what SchemaNames::toStored makes of sql: SCHEMA.TABLE becomes SCHEMA__TABLE. A table
// read in FROM or JOIN without an alias gets its own name as alias, so columns qualified with the
// table name still resolve.
void TstDriver::storedNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stored");
    QTest::newRow("table of a FROM list takes its name as alias")
        << "SELECT PARAMETROS.X FROM KAVRO_PCP.PARAMETROS WHERE PARAMETROS.Y = 1"
        << "SELECT PARAMETROS.X FROM KAVRO_PCP__PARAMETROS AS PARAMETROS WHERE PARAMETROS.Y = 1";
    // An existing alias, with or without AS, is left as written.
    QTest::newRow("an alias stays")
        << "select p.x from kavro_pcp.parametros p, KAVRO_FIS.EMPRESA AS E"
        << "select p.x from kavro_pcp__parametros p, KAVRO_FIS__EMPRESA AS E";
    // Every table of a comma list, of a JOIN and of a subquery gets its alias; the subquery's own
    // alias X stays.
    QTest::newRow("comma list and joins")
        << "SELECT 1 FROM KAVRO.A, KAVRO_RH.B LEFT JOIN KAVRO_VEN.C ON C.ID = B.ID, (SELECT 1 "
           "FROM KAVRO_MAT.D) X ORDER BY 1"
        << "SELECT 1 FROM KAVRO__A AS A, KAVRO_RH__B AS B LEFT JOIN KAVRO_VEN__C AS C ON C.ID = "
           "B.ID, (SELECT 1 FROM KAVRO_MAT__D AS D) X ORDER BY 1";
    // A column written as schema.table.column loses the schema and is reached through the alias T.
    QTest::newRow("schema, table and column") << "SELECT KAVRO_PCP.T.ID FROM KAVRO_PCP.T"
                                              << "SELECT T.ID FROM KAVRO_PCP__T AS T";
    // DELETE, UPDATE and INSERT targets are renamed but take no AS, while U, read in a subquery,
    // does.
    QTest::newRow("targets of writes take no alias")
        << "DELETE FROM KAVRO_PCP.T WHERE ID IN (SELECT ID FROM KAVRO_PCP.U); UPDATE KAVRO.V SET "
           "A = 1; INSERT INTO KAVRO_PEC.W (A) VALUES (1)"
        << "DELETE FROM KAVRO_PCP__T WHERE ID IN (SELECT ID FROM KAVRO_PCP__U AS U); UPDATE "
           "KAVRO__V SET A = 1; INSERT INTO KAVRO_PEC__W (A) VALUES (1)";
    // Nothing changes inside quotes and comments, after an alias (x.KAVRO_PCP) or for main.
    QTest::newRow("literals, comments, quoted names, main and aliases stay")
        << "SELECT 'KAVRO_PCP.T', \"KAVRO_PCP.T\", x.KAVRO_PCP /* KAVRO.A */ FROM main.DUAL x"
        << "SELECT 'KAVRO_PCP.T', \"KAVRO_PCP.T\", x.KAVRO_PCP /* KAVRO.A */ FROM main.DUAL x";
    // A quoted object name takes the schema inside its quotes, and the trigger body's targets are
    // renamed too.
    QTest::newRow("quoted object name")
        << "CREATE TRIGGER KAVRO_PCP.\"NUM:T:INSERT\" AFTER INSERT ON KAVRO_PCP.T BEGIN UPDATE "
           "KAVRO_PCP.T SET A = 1; END"
        << "CREATE TRIGGER \"KAVRO_PCP__NUM:T:INSERT\" AFTER INSERT ON KAVRO_PCP__T BEGIN UPDATE "
           "KAVRO_PCP__T SET A = 1; END";
}

// toStored works on text alone, so this test needs no Db.
void TstDriver::storedNames()
{
    QFETCH(QString, sql);
    QFETCH(QString, stored);
    QCOMPARE(erpdb::SchemaNames::toStored(sql), stored);
}

void TstDriver::tableNamesQualifyColumns()
{
    Db db;
    db.exec("CREATE TABLE KAVRO_PCP.PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(5))");
    db.exec("CREATE TABLE KAVRO_PEC.PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(5))");
    db.exec("INSERT INTO KAVRO_PCP.PAI VALUES (1, 'pcp')");
    // Both tables hold id 1 with different names, so the result shows which table each column came
    // from.
    db.exec("INSERT INTO KAVRO_PEC.PAI VALUES (1, 'pec')");
    // Two schemas, one table name each: both stay apart.
    QCOMPARE(db.rows("select kavro_pcp.pai.nome, p.nome from kavro_pcp.pai, kavro_pec.pai p "
                     "where pai.id = p.id"),
             QStringList{"pcp|pec"});
    // Inside the subquery, PAI refers to KAVRO_PCP.PAI, the table the alias rule names PAI in that
    // FROM. The EXISTS is true for id 1, so the PEC row is updated.
    db.exec("UPDATE KAVRO_PEC.PAI SET NOME = 'novo' WHERE EXISTS (SELECT 1 FROM KAVRO_PCP.PAI "
            "WHERE PAI.ID = 1)");
    QCOMPARE(db.rows("select nome from kavro_pec.pai"), QStringList{"novo"});
}

void TstDriver::declaredSizesReachTheCaller_data()
{
    QTest::addColumn<bool>("traced");
    QTest::newRow("untraced") << false;
    QTest::newRow("traced") << true;
}

// Numeric fields check what is typed against the column's precision, so the
// declaration must reach them whether or not the statements are traced.
void TstDriver::declaredSizesReachTheCaller()
{
    // Runs once with tracing off and once with it on, since the declared sizes must arrive either
    // way.
    QFETCH(bool, traced);
    QTemporaryDir dir;
    // ERPDB_TRACE is set only while Db is built and restored at once; an empty value leaves the
    // trace off, as the last check below shows.
    const QByteArray previous = qgetenv("ERPDB_TRACE");
    qputenv("ERPDB_TRACE", traced ? dir.filePath(QStringLiteral("trace.log")).toUtf8() : "");
    Db db;
    qputenv("ERPDB_TRACE", previous);
    db.exec("CREATE TABLE KAVRO_PCP.T (MESES NUMBER(3), PESO NUMBER(7,2), NOME VARCHAR2(19))");
    // select * over a subquery reaches the table's columns through two layers, yet their declared
    // sizes must still come through.
    auto stmt =
        db.driver().prepare(QStringLiteral("select * from (select t.*, 1 um from kavro_pcp.t t)"));
    stmt->execute();
    QCOMPARE(stmt->columnCount(), 4);
    // NUMBER(3) gives size 3 and scale 0; NUMBER(7,2) gives 7 and 2.
    QCOMPARE(stmt->columnSize(0), 3);
    QCOMPARE(stmt->columnScale(0), 0);
    QCOMPARE(stmt->columnSize(1), 7);
    QCOMPARE(stmt->columnScale(1), 2);
    // VARCHAR2(19) gives size 19.
    QCOMPARE(stmt->columnSize(2), 19);
    // The constant column 1 has no declaration, and its scale reads as -1.
    QCOMPARE(stmt->columnScale(3), -1);
    // The trace file exists only in the traced run.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("trace.log"))), traced);
}

void TstDriver::traceCountsAllTheWork()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trace.log"));
    const QByteArray previous = qgetenv("ERPDB_TRACE");
    // The variable is set only while Db is built and then restored, so the setting stays with this
    // connection alone.
    qputenv("ERPDB_TRACE", file.toUtf8());
    {
        Db db;
        qputenv("ERPDB_TRACE", previous);
        db.exec("CREATE TABLE KAVRO_PCP.T (ID NUMBER)");
        db.exec("INSERT INTO KAVRO_PCP.T VALUES (1), (2), (3)");
        const QString select = QStringLiteral("select id from kavro_pcp.t where id >= :MENOR");
        {
            // Read to its end.
            auto stmt = db.driver().prepare(select);
            // MENOR = 1 matches ids 1, 2 and 3, and all are read to the end.
            stmt->bind(0, 1.0, db::FieldType::Float);
            stmt->execute();
            while (stmt->next())
                stmt->value(0);
            // Run again and left after its first row.
            stmt->bind(0, 2.0, db::FieldType::Float);
            // MENOR = 2 matches two rows, but only one is read before the statement is destroyed,
            // so its rows line starts with "closed after 1 row".
            stmt->execute();
            QVERIFY(stmt->next());
        }
    }
    // Db was destroyed at the end of the block above, so the whole log can be read now.
    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // One trace line: the statement field and the time it reports in ms.
    struct Line {
        QString statement;
        double ms;
    };
    QList<Line> lines;
    // Each line has four tab-separated fields: the statement is field 1 and the time, ending in "
    // ms", is field 3.
    for (const QString& text : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = text.split(u'\t');
        QCOMPARE(fields.size(), 4);
        QVERIFY2(fields[3].endsWith(QStringLiteral(" ms")), qPrintable(text));
        lines.append({fields[1], fields[3].chopped(3).toDouble()});
    }
    // Each run's line, then its rows' line: their number, all the work of the
    // run (translation and preparing included) and the time to its last row.
    static const QRegularExpression rowsLine(
        QStringLiteral(R"(^\((closed after )?(\d+) rows?, (\d+\.\d{3}) ms of work\) (.*)$)"));
    // rowsLine captures an optional "closed after ", the row count, the work time with three
    // decimals and the statement, for example "(3 rows, 0.412 ms of work) select …".
    const QString shown = QStringLiteral("select id from kavro_pcp.t where id >= :MENOR");
    // The lines of this statement, after those of the setup.
    while (!lines.isEmpty() && !lines.first().statement.endsWith(shown))
        lines.removeFirst();
    // Four lines remain: run 1, its rows line, run 2 and its rows line.
    QCOMPARE(lines.size(), 4);
    for (int run : {0, 2}) {
        QCOMPARE(lines[run].statement, shown);
        const QRegularExpressionMatch m = rowsLine.match(lines[run + 1].statement);
        QVERIFY2(m.hasMatch(), qPrintable(lines[run + 1].statement));
        QCOMPARE(m.captured(4), shown);
        // Only the second run, left after its first row, is marked "closed after".
        QCOMPARE(m.captured(1).isEmpty(), run == 0);
        // 3 rows for MENOR = 1 and 1 row read for MENOR = 2.
        QCOMPARE(m.captured(2).toInt(), run == 0 ? 3 : 1);
        // The whole run holds its first step, and its last row comes after it.
        QVERIFY(m.captured(3).toDouble() >= lines[run].ms);
        // The rows line's own time, up to the last row read, is no less than the run line's time.
        QVERIFY(lines[run + 1].ms >= lines[run].ms);
    }
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TstDriver)
#include "tst_driver.moc"
