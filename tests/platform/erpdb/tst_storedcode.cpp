/*
 * Tests the stored routines and triggers that the ERP database layer provides on SQLite, calling
 * them as SQL functions under their flattened names on a raw sqlite3 handle from ErpTestDatabase.
 * The helpers in the anonymous namespace run one statement and return its first value or its error
 * text, move the server clock through a setting, and read change-history lines recorded after a
 * given key. Every slot that touches data builds its own ErpTestDatabase, empty or with demo
 * content, so no database state carries from one slot to the next. Data-driven slots take their
 * rows from helpers in StoredCodeCases.h. Some tests use the ErpTestDatabase wrapper (exec, error,
 * rows, value) with named binds instead, to check PL/SQL-style blocks and transaction handling.
 * The last test reopens a file through ErpConnection to check the schema upgrade.
 */
#include "ErpTestDatabase.h"
#include "StoredCodeCases.h"
#include "platform/db/Connection.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/SchemaNames.h"
#include "platform/erpdb/StoredCode.h"

#include <QCryptographicHash>
#include <QDate>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using erpdb::StoredCode;

namespace {

// Outcome of one raw statement: the first column of the first row, or the
// error text. Stored code is called by its SQL name, below the dialect.
struct Outcome {
    // First column of the first row. It stays invalid when the statement returns no row, or when
    // that column is NULL or a blob, because those types fall to the default branch in run.
    QVariant value;
    // Empty on success; otherwise the sqlite3_errmsg text from the failed prepare or step.
    QString error;
};

// Maps dotted table names to stored names, prepares, and binds each QVariant by position. Invalid
// becomes NULL, Double becomes REAL, Int and LongLong become INTEGER, and any other type is bound
// as its toString text. It then reads the first column of the first row and drains the rest of the
// rows.
Outcome run(sqlite3* db, const QString& sql, const QVariantList& binds = {})
{
    Outcome outcome;
    sqlite3_stmt* stmt = nullptr;
    // Tables under the names SQLite stores them by.
    const QByteArray text = erpdb::SchemaNames::toStored(sql).toUtf8();
    // On a failed prepare there is no statement to finalize, so the error is returned at once.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        outcome.error = QString::fromUtf8(sqlite3_errmsg(db));
        return outcome;
    }
    // SQLite parameter positions start at 1, hence i + 1 below.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds.at(i);
        if (!v.isValid())
            sqlite3_bind_null(stmt, i + 1);
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else
            sqlite3_bind_text(stmt, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // The column's storage type picks the QVariant type. INTEGER comes back as qint64, which
        // is why the tests compare against QVariant(qint64(...)) rather than int or double.
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER:
            outcome.value = sqlite3_column_int64(stmt, 0);
            break;
        case SQLITE_FLOAT:
            outcome.value = sqlite3_column_double(stmt, 0);
            break;
        case SQLITE_TEXT:
            // The text is copied into a QString now because the pointer from sqlite3_column_text
            // stops being valid once the statement is stepped again or finalized.
            outcome.value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            break;
        default:
            break;
        }
        // The remaining rows are stepped through and discarded, so the statement runs to the end
        // and an error raised on a later row still reaches the check below.
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
    }
    // Any final code other than SQLITE_DONE is reported as an error, even when a first row was
    // already read.
    if (rc != SQLITE_DONE)
        outcome.error = QString::fromUtf8(sqlite3_errmsg(db));
    // Finalized on every path that reached a prepared statement.
    sqlite3_finalize(stmt);
    return outcome;
}

// For statements that must succeed. Any error stops the whole test run through qFatal, naming the
// SQL, instead of failing only the current slot.
QVariant value(sqlite3* db, const QString& sql, const QVariantList& binds = {})
{
    const Outcome outcome = run(db, sql, binds);
    if (!outcome.error.isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(outcome.error));
    return outcome.value;
}

// For statements expected to fail: returns only the error text, which is empty on success, and
// discards the value.
QString error(sqlite3* db, const QString& sql, const QVariantList& binds = {})
{
    return run(db, sql, binds).error;
}

// Day serial counted from 30 December 1899, where the whole part is the date and the fraction is
// the time of day. For example, 6 March 2024 is day 45357, and a fraction of 0.125 adds 3 hours,
// giving 45357.125.
double dayCount(const QDate& date, double fraction = 0.0)
{
    return QDate(1899, 12, 30).daysTo(date) + fraction;
}

// Puts the server clock on `date` at noon through CLOCK_OFFSET_DAYS.
void setServerDate(sqlite3* db, const QDate& date)
{
    // Current moment as a day serial. msecsSinceStartOfDay divided by 86400000 is the fraction of
    // the day, so 18:00 gives 0.75.
    const QDateTime now = QDateTime::currentDateTime();
    const double today = dayCount(now.date(), now.time().msecsSinceStartOfDay() / 86400000.0);
    // Stores the target's noon minus now. INSERT OR REPLACE lets a later call overwrite the
    // offset. Aiming at noon keeps the integer part of the server date on the target day while the
    // test runs.
    value(db,
          "INSERT OR REPLACE INTO main.ERPDB_SETTING (NAME, VALUE) "
          "VALUES ('CLOCK_OFFSET_DAYS', ?)",
          {dayCount(date, 0.5) - today});
}

// The history lines (see addChangeHistoryRows) recorded after change `after`.
QStringList historyAfter(sqlite3* db, qint64 after)
{
    // The key is appended as text to historyQuery(), so that query has to end where a number can
    // follow. The lines are sorted at the end so the comparison does not depend on row order.
    QStringList lines;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql =
        erpdb::SchemaNames::toStored(QLatin1String(historyQuery()) + QString::number(after))
            .toUtf8();
    // A query that fails to prepare stops the run, as value does.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    // Maps a NULL column to an invalid QVariant, so historyLine can tell NULL apart from empty
    // text for columns 7 and 8. Columns 0 to 6 go through toString, which turns NULL into an empty
    // string.
    const auto column = [&](int i) {
        return sqlite3_column_type(stmt, i) == SQLITE_NULL
                   ? QVariant()
                   : QVariant(QString::fromUtf8(
                         reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList header;
        // The first five columns form the header list. Columns 5 to 8 are passed by position.
        for (int i = 0; i < 5; ++i)
            header << column(i).toString();
        lines << historyLine(header, column(5).toString(), column(6).toString(), column(7),
                             column(8));
    }
    sqlite3_finalize(stmt);
    lines.sort();
    return lines;
}

// Highest history key, or 0 on an empty table through IFNULL. Tests take it before a change so
// that only rows with a larger key are counted afterwards.
qint64 lastChange(sqlite3* db)
{
    return value(db, "SELECT IFNULL(MAX(ID_HISTORICO_ALTERACAO), 0) FROM "
                     "KAVRO_PCP.HISTORICO_ALTERACAO")
        .toLongLong();
}

} // namespace

// QtTest runs each private slot as a test. A slot named X_data supplies the rows that slot X reads
// with QFETCH.
class TestStoredCode : public QObject {
    Q_OBJECT

private slots:
    void routineNames_data();
    void routineNames();
    void companyOfTheSession();
    void permissionFlagsSetDirectly();
    void permissionFlagsOfALogin_data();
    void permissionFlagsOfALogin();
    void unknownLoginKeepsTheFlags();
    void nlsParametersAreKeptInTheSession();
    void errorMessage_data();
    void errorMessage();
    void inconsistenciesSurviveTheRollbackOfTheFailedStatement();
    void resettingDropsPendingInconsistencies();
    void createdJobIsListed();
    void creatingAnExistingJobFails();
    void droppedJobIsGone();
    void droppingAMissingJobSucceeds();
    void jobSharedByTwoCompanies_data();
    void jobSharedByTwoCompanies();
    void hours_data();
    void hours();
    void copyOfWorkstation();
    void copyRefused_data();
    void copyRefused();
    void copyCreatesAMissingWorkstation();
    void copyGoesToTheCompanyOfTheSession();
    void returnProductsBeforeTheirParameterRow();
    void blockingOfInactiveProducts();
    void blockingRefusesAMonthCountItCannotUse_data();
    void blockingRefusesAMonthCountItCannotUse();
    void blockInsideTheCallerTransaction_data();
    void blockInsideTheCallerTransaction();
    void rolePassword();
    void changeHistory_data();
    void changeHistory();
    void failingChangeLeavesNoHistory_data();
    void failingChangeLeavesNoHistory();
    void historyTellsWhenAndWho();
    void versionTwoFileGetsTheHistory();
};

// Each dotted name is trimmed, upper-cased and joined with double underscores. For example,
// "kavro.pkg_kavro.get_empresa" becomes KAVRO__PKG_KAVRO__GET_EMPRESA. sqlName converts even
// unknown names and table names, while isRoutine is true only for the stored routines.
void TestStoredCode::routineNames_data()
{
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<bool>("routine");
    QTest::addColumn<QString>("sqlName");
    QTest::newRow("lower case") << "kavro.pkg_kavro.get_empresa" << true
                                << "KAVRO__PKG_KAVRO__GET_EMPRESA";
    QTest::newRow("mixed case, blanks")
        << " Kavro_Pcp.Pkg_Parametro_Balanca.copiarParametroBalanca " << true
        << "KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA";
    QTest::newRow("function of a schema")
        << "KAVRO.CONVERTE_NUMERO_EM_HORAS" << true << "KAVRO__CONVERTE_NUMERO_EM_HORAS";
    QTest::newRow("unknown routine")
        << "KAVRO.PKG_KAVRO.NAO_EXISTE" << false << "KAVRO__PKG_KAVRO__NAO_EXISTE";
    QTest::newRow("table, not a routine")
        << "KAVRO_PCP.PARAMETROS" << false << "KAVRO_PCP__PARAMETROS";
}

void TestStoredCode::routineNames()
{
    QFETCH(QString, dotted);
    QFETCH(bool, routine);
    QFETCH(QString, sqlName);
    QCOMPARE(StoredCode::isRoutine(dotted), routine);
    QCOMPARE(StoredCode::sqlName(dotted), sqlName);
}

// With no company set, the getter reads NULL. The setter accepts a bound double or numeric text,
// and the value reads back as an integer. Non-numeric text raises ORA-01722 and leaves the
// previous company, 12, in place.
void TestStoredCode::companyOfTheSession()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    QVERIFY(!value(db, "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA()").isValid());
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_EMPRESA(?)", {3.0});
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA()"), QVariant(qint64(3)));
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_EMPRESA('12')");
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA()"), QVariant(qint64(12)));
    QCOMPARE(error(db, "SELECT KAVRO__PKG_KAVRO__SET_EMPRESA('doze')"),
             QStringLiteral("ORA-01722: invalid number"));
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_EMPRESA()"), QVariant(qint64(12)));
}

// The three flags start as NULL. Passing NULL as the third argument leaves the no-delete flag
// reading NULL, while 1 and 0 read back as integers.
void TestStoredCode::permissionFlagsSetDirectly()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    QVERIFY(!value(db, "SELECT KAVRO__PKG_KAVRO__GET_NO_INSERT()").isValid());
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_PERMISSOES(1, 0, NULL)");
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_NO_INSERT()"), QVariant(qint64(1)));
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_NO_UPDATE()"), QVariant(qint64(0)));
    QVERIFY(!value(db, "SELECT KAVRO__PKG_KAVRO__GET_NO_DELETE()").isValid());
}

void TestStoredCode::permissionFlagsOfALogin_data()
{
    addLoginFlagRows();
}

// Setting a login loads its three flags. They are read back joined by spaces, so a single NULL
// flag would turn the whole concatenation NULL and compare as empty text. The login itself reads
// back trimmed and upper-cased.
void TestStoredCode::permissionFlagsOfALogin()
{
    QFETCH(QString, login);
    QFETCH(QString, flags);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_USUARIO(?)", {login});
    QCOMPARE(value(db,
                   "SELECT KAVRO__PKG_KAVRO__GET_NO_INSERT() || ' ' || "
                   "KAVRO__PKG_KAVRO__GET_NO_UPDATE() || ' ' || KAVRO__PKG_KAVRO__GET_NO_DELETE()")
                 .toString(),
             flags);
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_USUARIO()").toString(),
             login.trimmed().toUpper());
}

// A login that is not registered fails with ORA-20010, naming it upper-cased. The earlier login
// CONSULTA stays, along with its no-delete flag of 1.
void TestStoredCode::unknownLoginKeepsTheFlags()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_USUARIO('CONSULTA')");
    QCOMPARE(error(db, "SELECT KAVRO__PKG_KAVRO__SET_USUARIO('fulano')"),
             QStringLiteral("ORA-20010: Usuário FULANO não cadastrado nas permissões do sistema!"));
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_NO_DELETE()"), QVariant(qint64(1)));
    QCOMPARE(value(db, "SELECT KAVRO__PKG_KAVRO__GET_USUARIO()").toString(),
             QStringLiteral("CONSULTA"));
}

// Session settings live in temp.ERPDB_SESSION, which in SQLite belongs to the one connection and
// is not stored in the database file.
void TestStoredCode::nlsParametersAreKeptInTheSession()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    value(db, "SELECT KAVRO__SET_NLS_PARAMETERS()");
    QCOMPARE(value(db, "SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = 'NLS_DATE_FORMAT'"),
             QVariant(QStringLiteral("DD/MM/YYYY HH24:MI:SS")));
}

void TestStoredCode::errorMessage_data()
{
    addErrorMessageRows();
}

// When the row gives a language, it is set through the wrapper's ALTER SESSION before
// MENSAGEM_ERRO runs. An empty language keeps the session default.
void TestStoredCode::errorMessage()
{
    QFETCH(QVariant, raw);
    QFETCH(QVariant, shown);
    QFETCH(QString, language);
    ErpTestDatabase erp;
    if (!language.isEmpty())
        erp.exec(QStringLiteral("ALTER SESSION SET NLS_LANGUAGE = '%1'").arg(language));
    QCOMPARE(value(erp.sqlite(), "SELECT KAVRO__PKG_ERRO__MENSAGEM_ERRO(?)", {raw}), shown);
}

// REGISTRA_INCONSISTENCIA queues rows outside the database transaction. Both are registered
// between BEGIN and ROLLBACK, yet GRAVA_INCONSISTENCIA writes both afterwards. The first row
// carries an explicit date; the second passes NULL.
void TestStoredCode::inconsistenciesSurviveTheRollbackOfTheFailedStatement()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    const char* registra = "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                           "(?, ?, ?, ?, ?, ?)";
    value(db, "BEGIN");
    value(db, registra,
          {1, dayCount(QDate(2024, 3, 5)), "NF 1020", "NFS", "1020",
           "Conta contábil do cliente não cadastrada"});
    value(db, registra, {1, QVariant(), "NF 1021", "NFS", "1021", "Centro de custo inativo"});
    value(db, "ROLLBACK");

    // GRAVA_INCONSISTENCIA is called twice. Each row still appears only once below, so the first
    // call empties the queue.
    value(db, "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    value(db, "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    QCOMPARE(value(db, "SELECT group_concat(CODIGO_EMPRESA || '|' || CHAVE || '|' || ESPECIE || "
                       "'|' || DOCUMENTO || '|' || DESCRICAO_ERRO, ';') "
                       "FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
             QVariant("1|NF 1020|NFS|1020|Conta contábil do cliente não cadastrada;"
                      "1|NF 1021|NFS|1021|Centro de custo inativo"));
    QCOMPARE(value(db, "SELECT DATA FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                       "WHERE CHAVE = 'NF 1020'"),
             QVariant(dayCount(QDate(2024, 3, 5))));
    // An inconsistency without a date is dated with the server clock.
    QVERIFY(value(db, "SELECT DATA FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                      "WHERE CHAVE = 'NF 1021'")
                .toDouble() > dayCount(QDate(2024, 1, 1)));
}

// ZERA_INCONSISTENCIA drops the queued row before GRAVA_INCONSISTENCIA, which then writes nothing.
void TestStoredCode::resettingDropsPendingInconsistencies()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    value(db, "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
              "(2, NULL, 'OP 77', 'OP', '77', 'Lote sem custo')");
    value(db, "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
    value(db, "SELECT KAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    QCOMPARE(value(db, "SELECT COUNT(*) FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
             QVariant(qint64(0)));
}

// CRIAR_JOB_NOTIFICACAO stores the job number, the next date and the interval and WHAT texts
// exactly as given, spacing included. BROKEN is set to N and LAST_DATE is left NULL. The next date
// is 6 March 2024 at 03:00, which is 45357.125.
void TestStoredCode::createdJobIsListed()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    const double nextDate = dayCount(QDate(2024, 3, 6), 0.125);
    value(db, "SELECT KAVRO__PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(?, ?, ?, ?)",
          {7.0, nextDate, "trunc(SYSDATE) + 1 +  0.125",
           " begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;        end;"
           "             "});
    QCOMPARE(value(db, "SELECT JOB || '|' || NEXT_DATE || '|' || INTERVAL || '|' || BROKEN || '|' "
                       "|| ifnull(LAST_DATE, '-') FROM main.DBA_JOBS"),
             QVariant("7|45357.125|trunc(SYSDATE) + 1 +  0.125|N|-"));
    QCOMPARE(value(db, "SELECT WHAT FROM main.DBA_JOBS WHERE JOB = 7"),
             QVariant(" begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT; "
                      "       end;             "));
}

// Demo content already holds job 1. Creating it again fails with ORA-00001 and leaves the existing
// row's interval untouched.
void TestStoredCode::creatingAnExistingJobFails()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    QCOMPARE(error(db, "SELECT KAVRO__PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(1, 45000, 'null', "
                       "'begin null; end;')"),
             QStringLiteral("ORA-00001: unique constraint (SYS.I_JOB_JOB) violated"));
    QCOMPARE(value(db, "SELECT INTERVAL FROM main.DBA_JOBS WHERE JOB = 1"),
             QVariant("trunc(SYSDATE) + 1 +  0.125"));
}

void TestStoredCode::droppedJobIsGone()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // Job 1 is the only job in the demo content, so dropping it leaves the table empty.
    value(db, "SELECT KAVRO__PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO(?)", {1.0});
    QCOMPARE(value(db, "SELECT COUNT(*) FROM main.DBA_JOBS"), QVariant(qint64(0)));
}

void TestStoredCode::droppingAMissingJobSucceeds()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // Dropping a job that does not exist returns no error and leaves the demo's single job in
    // place.
    QCOMPARE(error(db, "SELECT KAVRO__PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO(?)", {8.0}), QString());
    QCOMPARE(value(db, "SELECT COUNT(*) FROM main.DBA_JOBS"), QVariant(qint64(1)));
}

void TestStoredCode::jobSharedByTwoCompanies_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::newRow("company 1 first") << 1.0 << 2.0;
    QTest::newRow("company 2 first") << 2.0 << 1.0;
}

// Both companies point at job 1. Each save is a block run through erp.error with named binds that
// turns blocking off and drops job 1. Only the first drop finds the job; the later ones must still
// succeed.
void TestStoredCode::jobSharedByTwoCompanies()
{
    QFETCH(double, first);
    QFETCH(double, second);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // Company 1 blocks with company 2's job 1 too.
    erp.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                            "NUMERO_JOB_BLOQUEIO_PRODUTO = 1 WHERE CODIGO_EMPRESA = 1"));
    // Each save that turns blocking off drops the job; the first company saves again.
    const QString save =
        QStringLiteral("BEGIN\n"
                       "  UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 0, "
                       "NUMERO_JOB_BLOQUEIO_PRODUTO = NULL, DIAS_LIMITE_PRODUCAO = :DIAS "
                       "WHERE CODIGO_EMPRESA = :EMPRESA;\n"
                       "  KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job);\n"
                       "END;");
    // days is incremented before each use, giving 11, 12 and 13. The first company saves twice and
    // ends at 13, the second at 12. rows shows columns separated by tabs, with a NULL column as
    // empty text.
    const double companies[] = {first, second, first};
    double days = 10;
    for (const double company : companies) {
        QCOMPARE(erp.error(save, {{QStringLiteral("EMPRESA"), company},
                                  {QStringLiteral("DIAS"), ++days},
                                  {QStringLiteral("numero_job"), 1.0}}),
                 QString());
    }
    QCOMPARE(erp.rows(QStringLiteral("SELECT CODIGO_EMPRESA, BLOQUEIO_PRODUTOS_INATIVOS, "
                                     "NUMERO_JOB_BLOQUEIO_PRODUTO, DIAS_LIMITE_PRODUCAO "
                                     "FROM KAVRO_PCP.PARAMETROS ORDER BY 1")),
             first == 1.0 ? QStringList({"1\t0\t\t13", "2\t0\t\t12"})
                          : QStringList({"1\t0\t\t12", "2\t0\t\t13"}));
    // The wrapper's value returns this count as a double, unlike the raw helper, which returns
    // qint64.
    QCOMPARE(erp.value(QStringLiteral("SELECT COUNT(*) FROM DBA_JOBS")), QVariant(0.0));
}

void TestStoredCode::hours_data()
{
    addHoursRows();
}

void TestStoredCode::hours()
{
    QFETCH(QVariant, fraction);
    QFETCH(QVariant, text);
    ErpTestDatabase erp;
    // The fraction and expected text come from addHoursRows and are bound as they are, so the bind
    // type follows each row's QVariant type.
    QCOMPARE(value(erp.sqlite(), "SELECT KAVRO__CONVERTE_NUMERO_EM_HORAS(?)", {fraction}), text);
}

void TestStoredCode::copyOfWorkstation()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // The destination is given padded and in lower case, but the station is later found as
    // 'DESOSSA-SAI-01', so the name is trimmed and upper-cased. Row 2 keeps its key, company,
    // station and alias.
    value(db, "SELECT KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(?, ?)",
          {1.0, " desossa-sai-01 "});

    // Settings of the origin, identity of the destination.
    QCOMPARE(value(db, "SELECT ID_PARAMETRO_BALANCA || '|' || CODIGO_EMPRESA || '|' || ESTACAO "
                       "|| '|' || NOME_ALIAS || '|' || PORTA_LEITOR || '|' || "
                       "UTILIZA_TERMINAL_DESOSSA || '|' || PORTA_IMPRESSORA_1 || '|' || "
                       "ID_ANTENA_RFID || '|' || ID_BALANCA "
                       "FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'DESOSSA-SAI-01'"),
             QVariant("2|1|DESOSSA-SAI-01|SAÍDA DESOSSA 01|COM2|1|TSPRN|1|1"));
    // Its own scale is replaced by copies of the origin's, under new keys.
    QCOMPARE(value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA_ITEM || ':' || ID_BALANCA || ':' "
                       "|| DESCRICAO_BALANCA || ':' || PADRAO, ';') FROM (SELECT * FROM "
                       "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = 2 "
                       "ORDER BY 1)"),
             QVariant("5:1:Toledo 9091 Genérica:1;6:4:Alfa 3102C Plataforma:0"));
    // RFID rows are replaced the same way as the scale items, under new keys 4 and 5.
    QCOMPARE(value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA_RFID || ':' || ID_ANTENA_RFID || "
                       "':' || PADRAO, ';') FROM (SELECT * FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                       "WHERE ID_PARAMETRO_BALANCA = 2 ORDER BY 1)"),
             QVariant("4:1:1;5:2:0"));
    // The origin keeps its own rows and the sequences moved on.
    QCOMPARE(value(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                       "WHERE ID_PARAMETRO_BALANCA = 1"),
             QVariant(qint64(2)));
    // The item sequence ends at 6, the highest of the new item keys 5 and 6.
    QCOMPARE(value(db, "SELECT LAST_VALUE FROM main.ERPDB_SEQUENCE "
                       "WHERE NAME = 'KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM'"),
             QVariant(qint64(6)));
}

void TestStoredCode::copyRefused_data()
{
    addCopyRefusedRows();
}

// The item keys are captured before the call. Each refused copy must return the row's message and
// leave those keys exactly as they were.
void TestStoredCode::copyRefused()
{
    QFETCH(QVariant, origin);
    QFETCH(QVariant, destination);
    QFETCH(QString, message);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    const QString before = value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA_ITEM) "
                                     "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM")
                               .toString();
    QCOMPARE(error(db, "SELECT KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(?, ?)",
                   {origin, destination}),
             message);
    QCOMPARE(value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA_ITEM) "
                       "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM")
                 .toString(),
             before);
}

void TestStoredCode::copyCreatesAMissingWorkstation()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // QUARTEIO-01 is a computer of company 2 only: company 1 gets one of its own.
    value(db, "SELECT KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(?, ?)",
          {1.0, " quarteio-01 "});
    QCOMPARE(value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA || ':' || CODIGO_EMPRESA, ' ') "
                       "FROM (SELECT * FROM KAVRO_PCP.PARAMETRO_BALANCA "
                       "WHERE ESTACAO = 'QUARTEIO-01' ORDER BY 1)"),
             QVariant("4:2 5:1"));
    // The alias is not copied from the origin, so the new row has none and shows '-'. Ports,
    // terminal, printer, antenna and scale come from origin 1.
    QCOMPARE(value(db, "SELECT IFNULL(NOME_ALIAS, '-') || '|' || PORTA_LEITOR || '|' || "
                       "UTILIZA_TERMINAL_DESOSSA || '|' || PORTA_IMPRESSORA_1 || '|' || "
                       "ID_ANTENA_RFID || '|' || ID_BALANCA "
                       "FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 5"),
             QVariant("-|COM2|1|TSPRN|1|1"));
    QCOMPARE(value(db, "SELECT group_concat(ID_BALANCA || ':' || PADRAO, ';') FROM (SELECT * "
                       "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = 5 "
                       "ORDER BY 1)"),
             QVariant("1:1;4:0"));
    QCOMPARE(value(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                       "WHERE ID_PARAMETRO_BALANCA = 5"),
             QVariant(qint64(2)));
    QCOMPARE(value(db, "SELECT LAST_VALUE FROM main.ERPDB_SEQUENCE "
                       "WHERE NAME = 'KAVRO_PCP.SQ_PARAMETRO_BALANCA'"),
             QVariant(qint64(5)));
}

// Company 1's keys are captured first. After SET_EMPRESA(2), copying to QUARTEIO-01 updates
// company 2's row 4 and leaves company 1's rows as they were.
void TestStoredCode::copyGoesToTheCompanyOfTheSession()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    const QString companyOne = value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA) FROM "
                                         "KAVRO_PCP.PARAMETRO_BALANCA WHERE CODIGO_EMPRESA = 1")
                                   .toString();
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_EMPRESA(2)");
    value(db, "SELECT KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(?, ?)",
          {1.0, "QUARTEIO-01"});
    // Company 2's workstation 4 keeps its identity and takes the settings.
    QCOMPARE(value(db, "SELECT CODIGO_EMPRESA || '|' || ESTACAO || '|' || NOME_ALIAS || '|' || "
                       "PORTA_LEITOR || '|' || PORTA_IMPRESSORA_1 FROM "
                       "KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 4"),
             QVariant("2|QUARTEIO-01|BALANÇA QUARTEIO|COM2|TSPRN"));
    QCOMPARE(value(db, "SELECT group_concat(ID_BALANCA || ':' || PADRAO, ';') FROM (SELECT * "
                       "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = 4 "
                       "ORDER BY 1)"),
             QVariant("1:1;4:0"));
    QCOMPARE(value(db, "SELECT group_concat(ID_PARAMETRO_BALANCA) FROM "
                       "KAVRO_PCP.PARAMETRO_BALANCA WHERE CODIGO_EMPRESA = 1")
                 .toString(),
             companyOne);
    // A new computer of the session's company.
    value(db, "SELECT KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(?, ?)",
          {1.0, "EXPEDICAO-01"});
    QCOMPARE(value(db, "SELECT group_concat(CODIGO_EMPRESA, ' ') FROM (SELECT * FROM "
                       "KAVRO_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'EXPEDICAO-01' ORDER BY 1)"),
             QVariant("1 2"));
}

void TestStoredCode::returnProductsBeforeTheirParameterRow()
{
    // The child row names parent 30 before that parent exists, and the insert is still accepted.
    // Deleting the parent then removes its children, while the return products of other parameter
    // rows remain.
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // The window writes return products of a parameter row not saved yet.
    erp.exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                            "(ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, SEQUENCIAL_PRODUTO, "
                            "TIPO_PECA_RETORNO) VALUES (:ID, :PARAMETROS, :PRODUTO, 1)"),
             {{QStringLiteral("ID"), 90.0},
              {QStringLiteral("PARAMETROS"), 30.0},
              {QStringLiteral("PRODUTO"), 21.0}});
    erp.exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) "
                            "VALUES (30, 3)"));
    QCOMPARE(erp.rows(QStringLiteral("SELECT R.SEQUENCIAL_PRODUTO FROM "
                                     "KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO R, "
                                     "KAVRO_PCP.PARAMETROS P WHERE P.ID_PARAMETROS = "
                                     "R.ID_PARAMETROS AND P.CODIGO_EMPRESA = 3")),
             QStringList({"21"}));
    // They go with their parameter row.
    erp.exec(QStringLiteral("DELETE FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = 30"));
    QCOMPARE(erp.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                                      "WHERE ID_PARAMETROS = 30")),
             QVariant(0.0));
    QVERIFY(erp.value(QStringLiteral("SELECT COUNT(*) FROM "
                                     "KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO"))
                .toDouble() > 0);
}

void TestStoredCode::blockingOfInactiveProducts()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // Company 2 blocks after 6 months: the cutoff is 15/09/2023. Products 9 to
    // 14 last moved there before it, 15 and 16 after; company 1 does not block.
    setServerDate(db, QDate(2024, 3, 15));
    // Called twice, yet each product appears once below, so a second run does not block an already
    // blocked product again.
    value(db, "SELECT KAVRO_VEN__PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    value(db, "SELECT KAVRO_VEN__PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    QCOMPARE(value(db, "SELECT group_concat(CODIGO_EMPRESA || ':' || SEQUENCIAL_PRODUTO || ':' || "
                       "ID_MOTIVO_BLOQUEIO_MATERIAL, ';') FROM (SELECT * FROM "
                       "KAVRO_MAT.BLOQUEIO_PRODUTO ORDER BY 1, 2)"),
             QVariant("2:9:1;2:10:1;2:11:1;2:12:1;2:13:1;2:14:1"));
    // In SQLite the comparison yields integer 1 when every block shares one date and its whole day
    // is the server date, 15 March 2024.
    QCOMPARE(value(db,
                   "SELECT MIN(DATA_BLOQUEIO) = MAX(DATA_BLOQUEIO) AND "
                   "CAST(MIN(DATA_BLOQUEIO) AS INTEGER) = ? FROM KAVRO_MAT.BLOQUEIO_PRODUTO",
                   {dayCount(QDate(2024, 3, 15))}),
             QVariant(qint64(1)));

    // A movement after the cutoff keeps a product free.
    value(db, "DELETE FROM KAVRO_MAT.BLOQUEIO_PRODUTO");
    // With this movement dated 16/09/2023, one day after the cutoff, product 12 drops out of the
    // blocked list.
    value(db, "INSERT INTO KAVRO_MAT.MOVIMENTO_ESTOQUE VALUES (50, 2, 12, 101, ?, 10)",
          {dayCount(QDate(2023, 9, 16))});
    value(db, "SELECT KAVRO_VEN__PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    QCOMPARE(value(db, "SELECT group_concat(SEQUENCIAL_PRODUTO, ',') FROM (SELECT * FROM "
                       "KAVRO_MAT.BLOQUEIO_PRODUTO ORDER BY 2)"),
             QVariant("9,10,11,13,14"));
}

// A count the procedure cannot use fails the call, blocks nothing, and names
// the company and the value. Rows written before the column's precision was
// enforced, or by other programs, can hold any number.
void TestStoredCode::blockingRefusesAMonthCountItCannotUse_data()
{
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QString>("shown");
    // Rows use -1 and 1.5, 3000000000 (above the 32-bit limit of 2147483647), 1000 (above the 999
    // in the message), 1e20 and text. shown is how each stored value must appear in the message.
    QTest::newRow("negative") << QVariant(-1) << "-1";
    QTest::newRow("fractional") << QVariant(1.5) << "1.5";
    QTest::newRow("beyond an int") << QVariant(qint64(3000000000)) << "3000000000";
    QTest::newRow("beyond the column") << QVariant(1000) << "1000";
    QTest::newRow("huge") << QVariant(1e20) << "1.0e+20";
    QTest::newRow("text") << QVariant(QStringLiteral("seis")) << "seis";
}

void TestStoredCode::blockingRefusesAMonthCountItCannotUse()
{
    QFETCH(QVariant, months);
    QFETCH(QString, shown);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    setServerDate(db, QDate(2024, 3, 15));
    // Check constraints are switched off, and this trigger is dropped, so that the UPDATE can
    // store a value the schema would refuse. The constraints are switched back on before the
    // procedure runs.
    value(db, "PRAGMA ignore_check_constraints = 1");
    value(db, "DROP TRIGGER KAVRO_PCP.\"NUM:PARAMETROS:UPDATE\"");
    value(db,
          "UPDATE KAVRO_PCP.PARAMETROS SET QTDE_MESES_BLOQUEIO_PRODUTO = ? "
          "WHERE CODIGO_EMPRESA = 2",
          {months});
    value(db, "PRAGMA ignore_check_constraints = 0");
    QCOMPARE(error(db, "SELECT KAVRO_VEN__PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()"),
             QStringLiteral("ORA-20041: Quantidade de meses sem movimentação inválida na empresa "
                            "2: %1. Informe um número inteiro de 0 a 999.")
                 .arg(shown));
    QCOMPARE(value(db, "SELECT COUNT(*) FROM KAVRO_MAT.BLOQUEIO_PRODUTO"), QVariant(qint64(0)));

    // The first and last counts it can use.
    for (const int usable : {0, 999}) {
        value(db,
              "UPDATE KAVRO_PCP.PARAMETROS SET QTDE_MESES_BLOQUEIO_PRODUTO = ? "
              "WHERE CODIGO_EMPRESA = 2",
              {usable});
        QCOMPARE(error(db, "SELECT KAVRO_VEN__PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()"),
                 QString());
    }
}

void TestStoredCode::blockInsideTheCallerTransaction_data()
{
    QTest::addColumn<bool>("callerTransaction");
    QTest::newRow("inside the caller's transaction") << true;
    QTest::newRow("outside any transaction") << false;
}

// The block updates DIAS_LIMITE_PRODUCAO and then inserts company :EMPRESA. Company 1 already
// exists, so EMPRESA 1 fails on the unique key, while 9 succeeds. Both the wrapper's inTransaction
// and SQLite's autocommit are checked so that they agree.
void TestStoredCode::blockInsideTheCallerTransaction()
{
    QFETCH(bool, callerTransaction);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    db::Connection& connection = erp.connection();
    const QString jobTime = QStringLiteral("SELECT TOTAL_TIME FROM DBA_JOBS WHERE JOB = 1");
    const QString days =
        QStringLiteral("SELECT DIAS_LIMITE_PRODUCAO FROM KAVRO_PCP.PARAMETROS WHERE "
                       "CODIGO_EMPRESA = 1");
    const QString block = QStringLiteral(
        "BEGIN\n"
        "  UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 7 WHERE CODIGO_EMPRESA = 1;\n"
        "  INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:EMPRESA, 'X');\n"
        "END;");
    const QVariant daysBefore = erp.value(days);

    if (!callerTransaction) {
        // Outside a transaction a failing block leaves none open, with
        // nothing of its first step in it.
        QCOMPARE(erp.error(block, {{QStringLiteral("EMPRESA"), 1.0}}),
                 QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) "
                                "violated"));
        QVERIFY(!connection.inTransaction());
        QVERIFY(sqlite3_get_autocommit(erp.sqlite()));
        QCOMPARE(erp.value(days), daysBefore);
        // One that succeeds is committed at once.
        erp.exec(block, {{QStringLiteral("EMPRESA"), 9.0}});
        QVERIFY(!connection.inTransaction());
        QVERIFY(sqlite3_get_autocommit(erp.sqlite()));
        QCOMPARE(erp.value(days), QVariant(7.0));
        return;
    }

    // The caller's own change to TOTAL_TIME comes first, so the test can show that a failing block
    // does not undo it.
    connection.startTransaction();
    erp.exec(QStringLiteral("UPDATE DBA_JOBS SET TOTAL_TIME = 1 WHERE JOB = 1"));
    // A failing block undoes its own work only.
    QCOMPARE(erp.error(block, {{QStringLiteral("EMPRESA"), 1.0}}),
             QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) "
                            "violated"));
    QVERIFY(connection.inTransaction());
    QCOMPARE(erp.value(jobTime), QVariant(1.0));
    QCOMPARE(erp.value(days), daysBefore);
    // One that succeeds leaves its work to the caller's commit or rollback.
    erp.exec(block, {{QStringLiteral("EMPRESA"), 9.0}});
    QVERIFY(connection.inTransaction());
    QCOMPARE(erp.value(days), QVariant(7.0));
    // Rolling back the caller's transaction undoes both the block's update and the caller's.
    // TOTAL_TIME returns to the demo value of 42.
    connection.rollback();
    QCOMPARE(erp.value(jobTime), QVariant(42.0));
    QCOMPARE(erp.value(days), daysBefore);
}

// ERP_SET_ROLE compares the SHA-256 hex digest of the password with ERPDB_ROLE. The role name is
// matched case-insensitively, but the password is matched case-sensitively. A NULL password is
// refused, and an unknown role gives ORA-01919.
void TestStoredCode::rolePassword()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    // A fresh schema knows the role but no test knows its random password.
    QCOMPARE(error(db, "SELECT ERP_SET_ROLE('KAVRO_USER', 'SEGREDO2024')"),
             QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));

    // The lower-case name is stored as KAVRO_USER. The digest is compared with toHex output, which
    // is lower-case hex.
    StoredCode::setRolePassword(db, QStringLiteral("kavro_user"), "SEGREDO2024");
    QCOMPARE(value(db, "SELECT PASSWORD_SHA256 FROM main.ERPDB_ROLE WHERE ROLE_NAME = 'KAVRO_USER'")
                 .toString(),
             QString::fromLatin1(
                 QCryptographicHash::hash("SEGREDO2024", QCryptographicHash::Sha256).toHex()));
    QCOMPARE(error(db, "SELECT ERP_SET_ROLE('kavro_user', 'SEGREDO2024')"), QString());
    QCOMPARE(value(db, "SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = 'ROLE'"),
             QVariant("KAVRO_USER"));
    QCOMPARE(error(db, "SELECT ERP_SET_ROLE('KAVRO_USER', 'segredo2024')"),
             QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
    QCOMPARE(error(db, "SELECT ERP_SET_ROLE('KAVRO_USER', NULL)"),
             QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
    QCOMPARE(error(db, "SELECT ERP_SET_ROLE('DBA', 'SEGREDO2024')"),
             QStringLiteral("ORA-01919: role 'DBA' does not exist"));
}

void TestStoredCode::changeHistory_data()
{
    addChangeHistoryRows();
}

// The login KAVRO and company 4 are set, then the setup statements run before the baseline key is
// taken. Only the change statements' history is compared.
void TestStoredCode::changeHistory()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, change);
    QFETCH(QStringList, history);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_USUARIO('KAVRO')");
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_EMPRESA(4)");
    for (const QString& sql : std::as_const(setup))
        value(db, sql);
    const qint64 before = lastChange(db);
    for (const QString& sql : std::as_const(change))
        value(db, sql);
    QCOMPARE(historyAfter(db, before), history);
    // Every change recorded has columns.
    QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.HISTORICO_ALTERACAO H "
                                      "WHERE ID_HISTORICO_ALTERACAO > %1 AND NOT EXISTS (SELECT "
                                      "1 FROM KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA C WHERE "
                                      "C.ID_HISTORICO_ALTERACAO = H.ID_HISTORICO_ALTERACAO)")
                           .arg(before)),
             QVariant(0LL));
}

void TestStoredCode::failingChangeLeavesNoHistory_data()
{
    addFailingChangeRows();
}

// A failing statement must raise an error, leave no history line and consume no history key.
void TestStoredCode::failingChangeLeavesNoHistory()
{
    QFETCH(QString, sql);
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    const qint64 before = lastChange(db);
    QVERIFY(!error(db, sql).isEmpty());
    QCOMPARE(historyAfter(db, before), QStringList());
    QCOMPARE(lastChange(db), before);
}

// The first update runs with no login and records USUARIO as NULL, shown as '-'. The second
// records MSOUZA upper-cased. Both carry ERPDB as USUARIO_BANCO and 16 March 2024 as the whole day
// of DATA_ALTERACAO.
void TestStoredCode::historyTellsWhenAndWho()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    setServerDate(db, QDate(2024, 3, 16));
    // No login set: none recorded.
    value(db, "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 5 WHERE ID_PARAMETROS = 1");
    value(db, "SELECT KAVRO__PKG_KAVRO__SET_USUARIO('msouza')");
    value(db, "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 6 WHERE ID_PARAMETROS = 1");
    QCOMPARE(value(db, "SELECT GROUP_CONCAT(IFNULL(USUARIO, '-') || ' ' || USUARIO_BANCO || ' ' "
                       "|| CAST(DATA_ALTERACAO AS INTEGER) || ' ' || ID_HISTORICO_ALTERACAO, "
                       "'|') FROM (SELECT * FROM KAVRO_PCP.HISTORICO_ALTERACAO "
                       "ORDER BY ID_HISTORICO_ALTERACAO)"),
             QVariant(QStringLiteral("- ERPDB %1 1|MSOUZA ERPDB %1 2")
                          .arg(qint64(dayCount(QDate(2024, 3, 16))))));
    // The key comes from the history's sequence.
    QCOMPARE(value(db, "SELECT LAST_VALUE FROM main.ERPDB_SEQUENCE "
                       "WHERE NAME = 'KAVRO_PCP.SQ_HISTORICO_ALTERACAO'"),
             QVariant(2LL));
}

// Builds a file-backed demo database and takes it back to the version 2 layout. The inner scope
// destroys erp before the file is reopened.
void TestStoredCode::versionTwoFileGetsTheHistory()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("v2.db"));
    {
        ErpTestDatabase erp(ErpTestDatabase::Content::Demo, QStringLiteral("Data_Base"), file);
        // The file as the layout before the history made it.
        value(erp.sqlite(), "DROP TABLE KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA");
        value(erp.sqlite(), "DROP TABLE KAVRO_PCP.HISTORICO_ALTERACAO");
        // The escaped underscores match literally, while the bare one between TH and the second
        // underscore matches any one character. group_concat puts one ';' between names, so 20
        // separators means at least 21 triggers.
        const QVariant triggers =
            value(erp.sqlite(), "SELECT GROUP_CONCAT('DROP TRIGGER \"' || name || '\"', ';') FROM "
                                "sqlite_master WHERE type = 'trigger' AND name LIKE '%\\_TH_\\_%' "
                                "ESCAPE '\\'");
        QVERIFY(triggers.toString().count(u';') >= 20);
        // sqlite3_exec runs all the joined DROP TRIGGER statements in one call.
        QCOMPARE(sqlite3_exec(erp.sqlite(), triggers.toString().toUtf8().constData(), nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        value(erp.sqlite(),
              "DELETE FROM main.ERPDB_SEQUENCE WHERE NAME = 'KAVRO_PCP.SQ_HISTORICO_ALTERACAO'");
        value(erp.sqlite(),
              "UPDATE main.ERPDB_SETTING SET VALUE = 2 WHERE NAME = 'SCHEMA_VERSION'");
        // With the tables, triggers and sequence gone, the schema reports 32 objects missing.
        QCOMPARE(erpdb::ErpSchema::missingObjects(erp.handle()).size(), 32);
    }
    // Reopening through openNative is expected to bring the file to version 3, with check
    // reporting nothing.
    const db::NativeHandle handle = erpdb::ErpConnection::openNative(file);
    sqlite3* db = static_cast<sqlite3*>(handle);
    QCOMPARE(erpdb::ErpSchema::storedVersion(handle), 3);
    QCOMPARE(erpdb::ErpSchema::check(handle), QStringList());
    value(db, "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 5 WHERE ID_PARAMETROS = 1");
    // An update after the upgrade yields exactly one history line, so the reinstalled triggers
    // record changes from the first key on.
    QCOMPARE(historyAfter(db, 0),
             QStringList{"KAVRO_PCP.PARAMETROS 1 U 1 - DIAS_LIMITE_PRODUCAO N [3] -> [5]"});
    erpdb::ErpConnection::closeNative(handle);
}

// Runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestStoredCode)
#include "tst_storedcode.moc"
