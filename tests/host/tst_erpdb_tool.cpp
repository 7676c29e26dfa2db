/*
 * Drives the erpdb command-line tool as a separate process through runErpdb and checks its exit
 * code, stdout and stderr against exact text. The cases cover query with binds, init, clock, jobs,
 * check, statement tracing and the refusal of damaged or foreign files. initTestCase builds one
 * demo database that the read-only cases query directly, while cases that write work on a private
 * copy made by copyOfDemo, so no case sees another's changes. fingerprint hashes the database and
 * its write-ahead log, so a refused command can be shown to have changed no byte. A few cases also
 * open the same file in-process through ErpConnection, db::Connection and db::Query: to damage it,
 * to inspect it quickly after a kill, or to hold a lazily read list open while other connections
 * and processes write.
 */
#include "ErpdbRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <QtTest>

namespace {

using Run = ErpdbRun;

// The database and the write-ahead log SQLite keeps beside it while in use.
const char* const kDatabaseFiles[] = {"", "-wal"};

// What the database files hold, to show that a failure changed nothing.
QByteArray fingerprint(const QString& file)
{
    // The parts are fed one after another into a single SHA-256 digest, so a change in either the
    // database or its log changes the result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* suffix : kDatabaseFiles) {
        QFile part(file + QLatin1String(suffix));
        // A part that cannot be opened, such as an absent log, adds nothing, so a file that is
        // missing both before and after a command keeps the same fingerprint.
        if (part.open(QIODevice::ReadOnly))
            hash.addData(part.readAll());
    }
    // The digest is only compared for equality between two calls on the same path; its bytes are
    // never shown.
    return hash.result();
}

// A one-line error on stderr and a failing exit.
void expectFailure(const Run& run, const QString& line)
{
    // Stdout goes into the failure message, so an unexpected success shows what the tool printed.
    QVERIFY2(run.exitCode != 0, qPrintable(run.out));
    // All of stderr must equal the one prefixed line with its newline, so a second line or a
    // missing prefix fails the comparison.
    QCOMPARE(run.err, QStringLiteral("erpdb: ") + line + QLatin1Char('\n'));
    // A refused command must print nothing on stdout, not even a header line.
    QCOMPARE(run.out, QString());
}

} // namespace

// Qt Test runs initTestCase first and then each private slot in declaration order. A slot with a
// _data partner runs once per row that partner adds, and QFETCH reads that row's columns by name.
class TestErpdbTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void help();
    void initRefusesAnExistingSchema();
    void failedInitOfANewFileLeavesNothing();
    void rolePasswordFromTheEnvironment();
    void queryWithBinds_data();
    void queryWithBinds();
    void badBinds_data();
    void badBinds();
    void dmlAndValuesWithLineBreaks();
    void handoverStatements();
    void accountingInconsistencyBlocks();
    void blockingJobBlocks();
    void updateOfOtherBlockingCompanies();
    void quarteringLabelBlock();
    void workstationCopyBlock();
    void badInput_data();
    void badInput();
    void clock();
    void statementTrace_data();
    void statementTrace();
    void noTraceWhenUnset();
    void failingBlockLeavesNothing();
    void killedBlockLeavesBothSchemasOldOrNew();
    void dueJobRuns();
    void failingJobIsUndoneCountedAndBroken();
    void check();
    void openingRefusesWhatIsNoErpDatabase_data();
    void openingRefusesWhatIsNoErpDatabase();
    void openListKeepsNoOtherProcessWaiting();
    void serverUrlWithPasswordRefused_data();
    void serverUrlWithPasswordRefused();
    void serverUrl();

private:
    // QTemporaryDir removes the folder and everything in it when the test object is destroyed;
    // every database, copy and trace log of the cases lives here.
    QTemporaryDir m_dir;
    QString m_demo; // a demo database shared by the read-only cases
    // Returns the path of a fresh copy of m_demo under the given name in m_dir, and aborts the
    // whole run with qFatal if a copy fails.
    QString copyOfDemo(const QString& name);
};

// Stderr is compared before the exit code so that, if init fails, the failure message shows the
// tool's error text rather than only a number.
void TestErpdbTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_demo = m_dir.filePath(QStringLiteral("demo.db"));
    // --demo fills the new database with the sample rows later cases rely on, such as companies 1
    // and 2, the products and job 1.
    const Run run = runErpdb({QStringLiteral("init"), m_demo, QStringLiteral("--demo")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // The success message names the file it created, and nothing else is printed.
    QCOMPARE(run.out, QStringLiteral("ERP database created in %1 with demo data\n").arg(m_demo));
}

QString TestErpdbTool::copyOfDemo(const QString& name)
{
    const QString file = m_dir.filePath(name);
    // For each part, any old copy of the same name goes first: several data rows reuse one name
    // (bad.db, trace.db), and QFile::copy does not overwrite an existing file.
    for (const char* suffix : kDatabaseFiles) {
        // The part is removed even when the demo has none, so a log from an earlier copy never
        // sits beside a freshly copied database.
        QFile::remove(file + QLatin1String(suffix));
        // Only parts the demo actually has are copied; a missing log is not an error.
        if (QFile::exists(m_demo + QLatin1String(suffix)) &&
            !QFile::copy(m_demo + QLatin1String(suffix), file + QLatin1String(suffix)))
            qFatal("cannot copy the demo database");
    }
    return file;
}

void TestErpdbTool::help()
{
    // --help exits 0, and its text must contain the usage line of each of the six commands checked
    // below.
    const Run run = runErpdb({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QStringLiteral("erpdb init FILE [--demo]")));
    QVERIFY(run.out.contains(QStringLiteral("erpdb generate FILE")));
    QVERIFY(run.out.contains(QStringLiteral("erpdb query FILE SQL [:name=value ...]")));
    QVERIFY(run.out.contains(QStringLiteral("erpdb clock FILE DAYS")));
    QVERIFY(run.out.contains(QStringLiteral("erpdb jobs FILE")));
    QVERIFY(run.out.contains(QStringLiteral("erpdb check FILE")));

    // An unknown command is a usage error: exit code 2, apart from the exit 1 that jobs and check
    // give for failures, with the usage text on stderr.
    const Run wrong = runErpdb({QStringLiteral("drop")});
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY(wrong.err.startsWith(QStringLiteral("Usage:")));
}

void TestErpdbTool::initRefusesAnExistingSchema()
{
    // init without --demo creates the schema but no sample rows, so the product count reads 0.
    const QString file = m_dir.filePath(QStringLiteral("twice.db"));
    QCOMPARE(runErpdb({QStringLiteral("init"), file}).exitCode, 0);
    // Query output is a header of upper-case column names, then one line per row with cells
    // separated by tabs; a count aliased n therefore prints N and then 0.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select count(*) n from kavro_ven.produto")})
                 .out,
             QStringLiteral("N\n0\n"));
    // The fingerprint is taken after the first init, so the refused second init, even with --demo,
    // must leave the file exactly as it was.
    const QByteArray before = fingerprint(file);
    expectFailure(
        runErpdb({QStringLiteral("init"), file, QStringLiteral("--demo")}),
        QStringLiteral("%1 already holds an ERP database; nothing was changed").arg(file));
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::failedInitOfANewFileLeavesNothing()
{
    // The folder does not exist, so the tool cannot create the file.
    const QString file = m_dir.filePath(QStringLiteral("missing-folder/x.db"));
    const Run run = runErpdb({QStringLiteral("init"), file});
    QVERIFY(run.exitCode != 0);
    // Only the prefix and the ORA-12154 code are compared, not the rest of the message.
    QVERIFY(run.err.startsWith(QStringLiteral("erpdb: ORA-12154")));
    // A failed init must not leave a half-made file behind.
    QVERIFY(!QFile::exists(file));
}

void TestErpdbTool::rolePasswordFromTheEnvironment()
{
    const QString file = m_dir.filePath(QStringLiteral("role.db"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The role password reaches init through the environment, never through the command line.
    environment.insert(QStringLiteral("ERPDB_ROLE_PASSWORD"), QStringLiteral("PAPAGAIO42VERDE"));
    const Run init = runErpdb({QStringLiteral("init"), file}, environment);
    QCOMPARE(init.exitCode, 0);
    // Neither output stream may echo the password.
    QVERIFY(!init.out.contains(QStringLiteral("PAPAGAIO42VERDE")));
    QVERIFY(!init.err.contains(QStringLiteral("PAPAGAIO42VERDE")));

    // The role table keeps only the hex SHA-256 of the password, and the expected value recomputes
    // it with QCryptographicHash; toHex gives lowercase hex, so the tool must print it that way
    // too.
    const Run hash = runErpdb(
        {QStringLiteral("query"), file, QStringLiteral("select password_sha256 from erpdb_role")});
    QCOMPARE(
        hash.out,
        QStringLiteral("PASSWORD_SHA256\n%1\n")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash("PAPAGAIO42VERDE", QCryptographicHash::Sha256).toHex())));
    // A later query process accepts SET ROLE with the same password, so the stored hash is what
    // the password is checked against.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY PAPAGAIO42VERDE")})
                 .exitCode,
             0);
    // Any other password is refused with one ORA-01979 line that names the role.
    expectFailure(runErpdb({QStringLiteral("query"), file,
                            QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY papagaio")}),
                  QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
}

void TestErpdbTool::queryWithBinds_data()
{
    // Each row gives the SQL, followed by bind arguments of the form :name=value or
    // :name:type=value, and the exact stdout expected.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    // The untyped value 2 finds company 2 by its numeric key.
    QTest::newRow("number")
        << QStringList{"select codigo_empresa, razao_social from kavro_fis.empresa "
                       "where codigo_empresa = :empresa",
                       ":empresa=2"}
        << "CODIGO_EMPRESA\tRAZAO_SOCIAL\n2\tFrigorífico Serra Gaúcha S.A.\n";
    // Bind names match regardless of case: :Login in the SQL takes the value given as :LOGIN.
    QTest::newRow("text, case-insensitive name")
        << QStringList{"select nome from kavro_rh.funcionario where username = :Login",
                       ":LOGIN=CONSULTA"}
        << "NOME\nUsuário de Consulta\n";
    // Untyped, a value that starts with digits but has more after them stays whole text.
    QTest::newRow("text that starts with digits")
        << QStringList{"select :t texto from dual", ":t=12 caixas"} << "TEXTO\n12 caixas\n";
    // An empty value binds null, so nvl falls back to its second argument.
    QTest::newRow("empty is null")
        << QStringList{"select nvl(:x, 'nulo') valor from dual", ":x="} << "VALOR\nnulo\n";
    // The argument splits at its first equals sign only, so the value may hold more of them.
    QTest::newRow("value with an equals sign")
        << QStringList{"select :t texto from dual", ":t=a=b"} << "TEXTO\na=b\n";
    // A query with no matching row still prints its header line.
    QTest::newRow("no row") << QStringList{"select codigo_empresa from kavro_fis.empresa "
                                           "where codigo_empresa = :e",
                                           ":e=99"}
                            << "CODIGO_EMPRESA\n";
    // The demo's job is due at 03:00 of the day after the demo was made.
    QTest::newRow("dates") << QStringList{"select next_date from dba_jobs where job = 1"}
                           << QStringLiteral("NEXT_DATE\n%1 03:00:00\n")
                                  .arg(QDate::currentDate().addDays(1).toString(
                                      QStringLiteral("dd/MM/yyyy")));
    // The :text type keeps the leading zeros of 007 as given.
    QTest::newRow("typed text that reads as a number")
        << QStringList{"select :t texto from dual", ":t:text=007"} << "TEXTO\n007\n";
    // Typed as a number, 2.5 takes part in arithmetic: 2.5 + 1 prints as 3.5, with a dot as the
    // decimal mark.
    QTest::newRow("typed number") << QStringList{"select :n + 1 valor from dual", ":n:number=2.5"}
                                  << "VALOR\n3.5\n";
    QTest::newRow("typed integer")
        << QStringList{"select :n valor from dual", ":n:integer=7"} << "VALOR\n7\n";
    // An empty typed value is null too, so nvl returns -1.
    QTest::newRow("typed null number")
        << QStringList{"select nvl(:n, -1) valor from dual", ":n:number="} << "VALOR\n-1\n";
    // Dates are given as dd/mm/yyyy hh:mm:ss; adding one day to 31/12/2025 23:59 rolls over both
    // month and year, to 01/01/2026 23:59.
    QTest::newRow("typed date")
        << QStringList{"select to_char(:d + 1, 'dd/mm/yyyy hh24:mi') dia from dual",
                       ":d:date=31/12/2025 23:59:00"}
        << "DIA\n01/01/2026 23:59\n";
    // Stored fractions print with a dot, here 1.85 and 5.4.
    QTest::newRow("fractions")
        << QStringList{"select tara_carretilha, ph_minimo from kavro_pcp.parametros "
                       "where codigo_empresa = 1"}
        << "TARA_CARRETILHA\tPH_MINIMO\n1.85\t5.4\n";
}

// Every row only reads, so all of them run against the shared demo file without a copy.
void TestErpdbTool::queryWithBinds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const Run run = runErpdb(QStringList{QStringLiteral("query"), m_demo} + arguments);
    // Stderr is compared first, so a failing row shows the tool's error text.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestErpdbTool::badBinds_data()
{
    // Each row holds one malformed bind argument and the exact error line it must produce, quoting
    // the argument as given.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line");
    // With nothing before the equals sign, the argument lacks the :name=value shape altogether.
    QTest::newRow("no name") << "=1"
                             << "bad parameter '=1': expected :name=value";
    // Only text, number, integer and date are known types, and the message lists them.
    QTest::newRow("unknown type")
        << ":n:bool=1"
        << "bad parameter ':n:bool=1': the type is text, number, integer or date";
    // A comma is not accepted as the decimal mark, so 1,5 is not a number.
    QTest::newRow("not a number") << ":n:number=1,5"
                                  << "bad parameter ':n:number=1,5': not a number";
    // An integer must be whole: 1.5 is refused, not rounded.
    QTest::newRow("not a whole number") << ":n:integer=1.5"
                                        << "bad parameter ':n:integer=1.5': not a whole number";
    // The date is checked as a real calendar day, so 31 February is refused, and the message gives
    // the expected format.
    QTest::newRow("not a date") << ":n:date=31/02/2025 10:00:00"
                                << "bad parameter ':n:date=31/02/2025 10:00:00': not a date "
                                   "dd/mm/yyyy hh:mm:ss";
}

void TestErpdbTool::badBinds()
{
    QFETCH(QString, argument);
    QFETCH(QString, line);
    // The statement has one :n placeholder, and the argument under test is its only bind; every
    // row ends in a refusal, so all rows use the shared demo.
    expectFailure(runErpdb({QStringLiteral("query"), m_demo, QStringLiteral("select :n from dual"),
                            argument}),
                  line);
}

void TestErpdbTool::dmlAndValuesWithLineBreaks()
{
    // This case writes, so it works on its own copy.
    const QString file = copyOfDemo(QStringLiteral("dml.db"));
    // The :texto value holds a real tab and a real line break.
    const Run update =
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("update kavro_pcp.parametros set sql_codigo_barras = "
                                 ":texto where codigo_empresa = :empresa"),
                  QStringLiteral(":texto=select 1\tum\nfrom dual"), QStringLiteral(":empresa=2")});
    // DML prints nothing on stdout and exits 0.
    QCOMPARE(update.exitCode, 0);
    QCOMPARE(update.out, QString());
    // On output, a tab or line break inside a cell is written as backslash-t or backslash-n. Each
    // row therefore stays on one line, and a tab still separates only cells.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select sql_codigo_barras from kavro_pcp.parametros where "
                                      "codigo_empresa = 2")})
                 .out,
             QStringLiteral("SQL_CODIGO_BARRAS\nselect 1\\tum\\nfrom dual\n"));
}

void TestErpdbTool::handoverStatements()
{
    // Inserts and deletes here go to a private copy.
    const QString file = copyOfDemo(QStringLiteral("handover.db"));
    // Each row is inserted by its own process, and the select below sees all of them, so each
    // run's change outlasts its process.
    for (const char* row :
         {"('*BDE*LANGUAGE', '2', 2)", "('*BDE*USER NAME', 'KAVRO', 1)", "('OUTRO', 'x', 3)"}) {
        QCOMPARE(
            runErpdb({QStringLiteral("query"), file,
                      QStringLiteral("insert into kavro.kavro_session (name, c_value, n_value) "
                                     "values %1")
                          .arg(QLatin1String(row))})
                .exitCode,
            0);
    }
    // Only the two *BDE* rows match the pattern, ordered by n_value: USER NAME (1) before LANGUAGE
    // (2).
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select * from kavro.kavro_session where name like '*BDE*%' "
                                      "order by n_value")})
                 .out,
             QStringLiteral("NAME\tC_VALUE\tN_VALUE\n*BDE*USER NAME\tKAVRO\t1\n"
                            "*BDE*LANGUAGE\t2\t2\n"));
    // DELETE without FROM is accepted and removes just the rows the pattern matches.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("delete kavro.kavro_session where name like '*BDE*%'")})
                 .exitCode,
             0);
    // Only OUTRO is left.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select name from kavro.kavro_session")})
                 .out,
             QStringLiteral("NAME\nOUTRO\n"));

    // The after-connect blocks run; their effect lives in the session only.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;")})
                 .exitCode,
             0);
    // A named bind works inside a BEGIN ... END block too.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"),
                       QStringLiteral(":empresa=1")})
                 .exitCode,
             0);
}

void TestErpdbTool::accountingInconsistencyBlocks()
{
    // A private copy, since the blocks below write.
    const QString file = copyOfDemo(QStringLiteral("ctb.db"));
    // The name is split across two literals that C++ joins into one text; the tool must accept the
    // call with its odd spacing as written.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_"
                                      "inconsistencia;END;")})
                 .exitCode,
             0);
    // One inconsistency row is recorded, so the clearing block below has something to remove.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("insert into kavro_fis.inconsistencia_contabilizacao "
                                      "(codigo_empresa, chave, descricao_erro) values (1, 'NF 9', "
                                      "'Conta sem centro de custo')")})
                 .exitCode,
             0);
    // A block with two statements: the package call, then a DELETE without FROM.
    const Run clear = runErpdb(
        {QStringLiteral("query"), file,
         QStringLiteral("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                        "DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")});
    // Empty stderr means the block ran without error.
    QCOMPARE(clear.err, QString());
    // The table is empty after the block.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select count(*) n from kavro_fis.inconsistencia_"
                                      "contabilizacao")})
                 .out,
             QStringLiteral("N\n0\n"));
}

void TestErpdbTool::blockingJobBlocks()
{
    // A private copy, since jobs are created and dropped.
    const QString file = copyOfDemo(QStringLiteral("job.db"));
    // The job's body has leading and trailing spaces, and the expected row appends it unchanged,
    // so the tool must store and print it verbatim.
    const QString what =
        QStringLiteral(" begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;"
                       "        end;             ");
    // The block has line breaks and runs of spaces around the call; the numeric :p_nextDate is
    // read back below as the date shown in the expected row.
    const Run create =
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("  BEGIN                                          \n     "
                                 "KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate, "
                                 ":p_interval , :p_what); \n  END;    "),
                  QStringLiteral(":job=2"), QStringLiteral(":p_nextDate=45357.125"),
                  QStringLiteral(":p_interval=trunc(SYSDATE) + 1 +  0.125"),
                  QStringLiteral(":p_what=") + what});
    // Empty stderr means the job was created.
    QCOMPARE(create.err, QString());
    // The new job has the highest number in the job table.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("SELECT MAX(JOB) MAIOR_JOB FROM DBA_JOBS")})
                 .out,
             QStringLiteral("MAIOR_JOB\n2\n"));
    // The next date comes back as 06/03/2024 03:00:00, and the interval and body come back exactly
    // as bound, runs of spaces included.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select job, next_date, interval, what from dba_jobs "
                                      "where job = 2")})
                 .out,
             QStringLiteral("JOB\tNEXT_DATE\tINTERVAL\tWHAT\n2\t06/03/2024 03:00:00\t"
                            "trunc(SYSDATE) + 1 +  0.125\t") +
                 what + QLatin1Char('\n'));

    // The drop block takes the job number as its only bind.
    const QString drop =
        QStringLiteral("BEGIN                                         \n  "
                       "KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); \nEND;     ");
    QCOMPARE(runErpdb({QStringLiteral("query"), file, drop, QStringLiteral(":numero_job=2")}).err,
             QString());
    // No row is left for job 2 after the drop.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select count(*) n from dba_jobs where job = 2")})
                 .out,
             QStringLiteral("N\n0\n"));
    // A dropped job is gone: dropping it again succeeds and changes nothing.
    const QByteArray before = fingerprint(file);
    const Run again =
        runErpdb({QStringLiteral("query"), file, drop, QStringLiteral(":numero_job=2")});
    QCOMPARE(again.err, QString());
    // The exit code is checked as well, not only the empty stderr.
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::updateOfOtherBlockingCompanies()
{
    // A private copy, since company settings are updated.
    const QString file = copyOfDemo(QStringLiteral("hour.db"));
    // The loop updates each company other than :CODIGO_EMPRESA whose BLOQUEIO_PRODUTOS_INATIVOS is
    // 1; with :CODIGO_EMPRESA=1 the result shows that only company 2 changes.
    const Run run = runErpdb({QStringLiteral("query"), file,
                              QStringLiteral("BEGIN\n"
                                             "  FOR REG IN (SELECT CODIGO_EMPRESA\n"
                                             "                FROM KAVRO_PCP.PARAMETROS P\n"
                                             "               WHERE P.CODIGO_EMPRESA <> "
                                             ":CODIGO_EMPRESA\n"
                                             "                 AND P.BLOQUEIO_PRODUTOS_INATIVOS = "
                                             "1) LOOP\n"
                                             "    UPDATE KAVRO_PCP.PARAMETROS P\n"
                                             "       SET HORA_BLOQUEIO_PRODUTO = "
                                             ":HORA_BLOQUEIO_PRODUTO\n"
                                             "     WHERE CODIGO_EMPRESA = REG.CODIGO_EMPRESA;\n"
                                             "  END LOOP;\n"
                                             "END;"),
                              QStringLiteral(":CODIGO_EMPRESA=1"),
                              QStringLiteral(":HORA_BLOQUEIO_PRODUTO=0.25")});
    // Empty stderr means the loop ran without error.
    QCOMPARE(run.err, QString());
    // Company 1 keeps a null hour, which prints as empty cells. Company 2 holds 0.25, which the
    // conversion function shows as 06:00:00, a quarter of 24 hours.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("SELECT P.CODIGO_EMPRESA, P.HORA_BLOQUEIO_PRODUTO HORARIO_JOB, "
                                 "substr(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA_BLOQUEIO_"
                                 "PRODUTO),1,10) DESC_HR_EXECUCAO_JOB FROM KAVRO_PCP.PARAMETROS "
                                 "P ORDER BY 1")})
            .out,
        QStringLiteral("CODIGO_EMPRESA\tHORARIO_JOB\tDESC_HR_EXECUCAO_JOB\n1\t\t\n"
                       "2\t0.25\t06:00:00\n"));
}

void TestErpdbTool::quarteringLabelBlock()
{
    // A private copy, since product flags are changed.
    const QString file = copyOfDemo(QStringLiteral("label.db"));
    // QString::arg fills %1 before the run, so the flag is part of the SQL text and only the
    // product code is a bind; the block commits by itself.
    const QString block = QStringLiteral("begin \n UPDATE KAVRO_VEN.PRODUTO SET "
                                         "IMPRIME_ETIQUETA_QUARTEIO = %1 \n  WHERE CODIGO_PRODUTO "
                                         "= :CODIGO_PRODUTO ;  \n  commit ; \nend ;  ");
    QCOMPARE(runErpdb({QStringLiteral("query"), file, block.arg(1),
                       QStringLiteral(":CODIGO_PRODUTO=100050")})
                 .err,
             QString());
    QCOMPARE(runErpdb({QStringLiteral("query"), file, block.arg(0),
                       QStringLiteral(":CODIGO_PRODUTO=100010")})
                 .err,
             QString());
    // The demo's products 1 and 5 carry codes 100010 and 100050, and each now holds the flag its
    // run set.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select codigo_produto, imprime_etiqueta_quarteio from "
                                      "kavro_ven.produto where sequencial_produto in (1, 5) "
                                      "order by 1")})
                 .out,
             QStringLiteral("CODIGO_PRODUTO\tIMPRIME_ETIQUETA_QUARTEIO\n100010\t0\n100050\t1\n"));
}

void TestErpdbTool::workstationCopyBlock()
{
    // A private copy, since workstation settings are copied.
    const QString file = copyOfDemo(QStringLiteral("copy.db"));
    const QString block =
        QStringLiteral("BEGIN\n  KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca(:ID_"
                       "PARAMETRO_BALANCA_ORIGEM, :ESTACAO_DESTINO);\nEND;");
    // Copying workstation parameter 1 to DESOSSA-SAI-01 succeeds.
    QCOMPARE(runErpdb({QStringLiteral("query"), file, block,
                       QStringLiteral(":ID_PARAMETRO_BALANCA_ORIGEM=1"),
                       QStringLiteral(":ESTACAO_DESTINO=DESOSSA-SAI-01")})
                 .err,
             QString());
    // The copy becomes parameter 2 with its own items 5 and 6, for ID_BALANCA 1 and 4, all under
    // the new station name.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("select i.id_parametro_balanca_item, i.id_balanca, b.estacao "
                                 "from kavro_pcp.parametro_balanca_item i, "
                                 "kavro_pcp.parametro_balanca b where b.id_parametro_balanca = "
                                 "i.id_parametro_balanca and b.id_parametro_balanca = 2 "
                                 "order by 1")})
            .out,
        QStringLiteral("ID_PARAMETRO_BALANCA_ITEM\tID_BALANCA\tESTACAO\n"
                       "5\t1\tDESOSSA-SAI-01\n6\t4\tDESOSSA-SAI-01\n"));

    // The fingerprint is taken after the successful copy, so the refused copy is measured alone.
    const QByteArray before = fingerprint(file);
    // The block raises its own ORA-20104 error; the tool's single line must carry that text
    // unchanged, and the file must stay exactly as it was.
    expectFailure(runErpdb({QStringLiteral("query"), file, block,
                            QStringLiteral(":ID_PARAMETRO_BALANCA_ORIGEM=1"),
                            QStringLiteral(":ESTACAO_DESTINO=DESOSSA-ENT-01")}),
                  QStringLiteral("ORA-20104: A estação de destino deve ser diferente da estação "
                                 "de origem!"));
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::badInput_data()
{
    // Each row is one statement the database refuses, with its exact error line.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("line");
    // An unknown table is refused with ORA-00942 both when read and when written.
    QTest::newRow("unknown table") << "select * from kavro_pcp.nao_existe"
                                   << "ORA-00942: table or view does not exist";
    QTest::newRow("unknown table in an update") << "update kavro_pcp.nao_existe set x = 1"
                                                << "ORA-00942: table or view does not exist";
    // A misspelt keyword gives ORA-00900.
    QTest::newRow("syntax error") << "selec codigo_empresa from kavro_fis.empresa"
                                  << "ORA-00900: invalid SQL statement";
    // Company 1 already exists in the demo, so inserting it again breaks the unique key named in
    // the line.
    QTest::newRow("unique key")
        << "insert into kavro_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')"
        << "ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) violated";
    // SITUACAO holds one character; 'AT' needs two, and the message gives the maximum.
    QTest::newRow("too long") << "update kavro_rh.funcionario set situacao = 'AT'"
                              << "ORA-12899: value too large for column "
                                 "\"KAVRO_RH\".\"FUNCIONARIO\".\"SITUACAO\" (maximum: 1)";
}

void TestErpdbTool::badInput()
{
    QFETCH(QString, sql);
    QFETCH(QString, line);
    // Each row gets a fresh copy under the same name, because copyOfDemo replaces any earlier
    // bad.db.
    const QString file = copyOfDemo(QStringLiteral("bad.db"));
    const QByteArray before = fingerprint(file);
    // A refused statement must leave no trace in the file.
    expectFailure(runErpdb({QStringLiteral("query"), file, sql}), line);
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::clock()
{
    const QString missing = m_dir.filePath(QStringLiteral("nowhere.db"));
    // Both query and clock refuse a path that has no file behind it.
    expectFailure(
        runErpdb({QStringLiteral("query"), missing, QStringLiteral("select 1 from dual")}),
        QStringLiteral("%1: no such database file").arg(missing));
    expectFailure(runErpdb({QStringLiteral("clock"), missing, QStringLiteral("1")}),
                  QStringLiteral("%1: no such database file").arg(missing));
    // Neither refusal may create the file, its log or anything else whose name starts the same
    // way.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("nowhere.db*")}), QStringList());

    // A private copy, since the clock offset is stored in the database.
    const QString file = copyOfDemo(QStringLiteral("clock.db"));
    // The tool keeps the offset as a row of erpdb_setting.
    const QString offset =
        QStringLiteral("select value from erpdb_setting where name = 'CLOCK_OFFSET_DAYS'");
    // The server day: the local day moved by the offset.
    const auto serverDay = [&] {
        const Run run = runErpdb({QStringLiteral("query"), file,
                                  QStringLiteral("select to_char(sysdate, 'DD/MM/YYYY') dia "
                                                 "from dual")});
        // The query prints a header and one row; section 1 of the output is that row, the day as
        // dd/mm/yyyy.
        return run.out.section(QLatin1Char('\n'), 1, 1);
    };

    // A fractional offset is accepted and echoed in the message.
    QCOMPARE(runErpdb({QStringLiteral("clock"), file, QStringLiteral("1.5")}).out,
             QStringLiteral("Server clock moved by 1.5 day(s)\n"));
    // The setting holds the offset as given.
    QCOMPARE(runErpdb({QStringLiteral("query"), file, offset}).out, QStringLiteral("VALUE\n1.5\n"));
    // A new offset replaces the old one rather than adding to it: -2 after 1.5 reads -2, not -0.5.
    QCOMPARE(runErpdb({QStringLiteral("clock"), file, QStringLiteral("-2")}).exitCode, 0);
    QCOMPARE(runErpdb({QStringLiteral("query"), file, offset}).out, QStringLiteral("VALUE\n-2\n"));
    const QDate local = QDate::currentDate();
    const QString moved = serverDay();
    // With an offset of -2, the server day is the local day minus two. The local day minus one is
    // also accepted, for when midnight passes between reading the local date and the tool's query.
    QVERIFY2(moved == local.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")) ||
                 moved == local.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")),
             qPrintable(moved));

    // An offset of 0 has its own message.
    QCOMPARE(runErpdb({QStringLiteral("clock"), file, QStringLiteral("0")}).out,
             QStringLiteral("Server clock follows the local clock\n"));
    // Offset 0 also removes the setting, so the query prints only its header.
    QCOMPARE(runErpdb({QStringLiteral("query"), file, offset}).out, QStringLiteral("VALUE\n"));

    const QByteArray before = fingerprint(file);
    // A non-numeric day count is refused with the argument quoted, and the file is unchanged.
    expectFailure(runErpdb({QStringLiteral("clock"), file, QStringLiteral("amanhã")}),
                  QStringLiteral("bad number of days 'amanhã'"));
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::statementTrace_data()
{
    QTest::addColumn<QStringList>("arguments"); // SQL, then binds
    QTest::addColumn<QString>("traced");        // the statement's line, without time and duration
    QTest::addColumn<QStringList>("secrets");   // never in the trace
    // Line breaks and runs of spaces in the SQL come out as single spaces. After a tab the trace
    // lists the bind names, never their values, so neither the quote nor the station name may
    // appear.
    QTest::newRow("quotes in a text")
        << QStringList{"UPDATE KAVRO_PCP.PARAMETRO_BALANCA\n   SET NOME_ALIAS = :NOME\n"
                       " WHERE ESTACAO = :ESTACAO",
                       ":NOME=Balança d'Ávila \"A\"", ":ESTACAO=EXPEDICAO-01"}
        << "UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = :NOME WHERE ESTACAO = "
           ":ESTACAO\t:NOME :ESTACAO"
        << QStringList{"d'Ávila", "EXPEDICAO-01"};
    // Percent signs and underscores in the values must not reach the trace, whole or in part.
    QTest::newRow("wildcards")
        << QStringList{"select count(*) n from kavro_ven.produto where descricao like :FILTRO "
                       "or codigo_produto = :CODIGO",
                       ":FILTRO=%Pic_nha 100%%", ":CODIGO=_777_"}
        << "select count(*) n from kavro_ven.produto where descricao like :FILTRO or "
           "codigo_produto = :CODIGO\t:FILTRO :CODIGO"
        << QStringList{"Pic_nha", "_777_"};
    // A block is traced the same way, and the number bound must not appear.
    QTest::newRow("block") << QStringList{"BEGIN\n  KAVRO.PKG_KAVRO.SET_EMPRESA(:EMPRESA);\nEND;",
                                          ":EMPRESA=86420"}
                           << "BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:EMPRESA); END;\t:EMPRESA"
                           << QStringList{"86420"};
    // A statement the database refuses is still traced, without its bind value.
    QTest::newRow("refused statement")
        << QStringList{"select x from kavro_pcp.nao_existe where a = :SEGREDO",
                       ":SEGREDO=Tatu%Bola_9"}
        << "select x from kavro_pcp.nao_existe where a = :SEGREDO\t:SEGREDO"
        << QStringList{"Tatu", "Bola_9"};
    // The SET ROLE password is replaced by ***, quotes and all; with no binds, nothing follows the
    // tab.
    QTest::newRow("role password")
        << QStringList{"SET ROLE KAVRO_USER IDENTIFIED BY \"Sapo'Cururu9\""}
        << "SET ROLE KAVRO_USER IDENTIFIED BY ***\t" << QStringList{"Sapo", "Cururu9"};
}

void TestErpdbTool::statementTrace()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, traced);
    QFETCH(QStringList, secrets);
    // The copy and the log keep one name across rows, so both are made afresh each time.
    const QString file = copyOfDemo(QStringLiteral("trace.db"));
    const QString trace = m_dir.filePath(QStringLiteral("trace.log"));
    // Removing the old log keeps lines from an earlier row from satisfying this row's check.
    QFile::remove(trace);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ERPDB_TRACE names the file the tool writes its statement trace to.
    environment.insert(QStringLiteral("ERPDB_TRACE"), trace);
    // The run's own result is ignored: in the refused-statement row it fails, and only the trace
    // is under test.
    runErpdb(QStringList{QStringLiteral("query"), file} + arguments, environment);

    QFile log(trace);
    // The log must exist after the run.
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Each secret is matched as a substring, so even a fragment of a value fails the case.
    for (const QString& secret : secrets)
        QVERIFY2(!text.contains(secret), qPrintable(text));
    // time, text, parameter names, duration
    static const QRegularExpression line(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\t(.*)\t\d+\.\d{3} ms( failed)?$)"));
    // Group 1 is greedy, so it runs up to the last tab before the duration and keeps the inner tab
    // and bind names; that is why the expected lines include "\t:NOME :ESTACAO".
    QStringList statements;
    for (const QString& row : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(row);
        // Every line of the log must have this shape, not only the one looked for.
        QVERIFY2(m.hasMatch(), qPrintable(row));
        statements << m.captured(1);
    }
    // The run may trace several statements; the expected one only has to be among them.
    QVERIFY2(statements.contains(traced), qPrintable(text));
}

void TestErpdbTool::noTraceWhenUnset()
{
    // A private copy, since the update below writes.
    const QString file = copyOfDemo(QStringLiteral("untraced.db"));
    // A working folder that starts empty, so any file the tool drops there shows up.
    QTemporaryDir workDir;
    // Unset, then empty: no file anywhere, not even in the working folder.
    for (const bool empty : {false, true}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("ERPDB_TRACE"));
        if (empty)
            environment.insert(QStringLiteral("ERPDB_TRACE"), QString());
        // QProcess is used directly rather than runErpdb, so that the working folder can be set.
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workDir.path());
        process.start(QStringLiteral(ERPDB_PROGRAM),
                      {QStringLiteral("query"), file,
                       QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = :N "
                                      "WHERE ID_PARAMETRO_BALANCA = 1"),
                       QStringLiteral(":N=X")});
        // Waits up to 60 s for the tool to finish.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // The folder is still empty, so an empty ERPDB_TRACE is not taken as a file name in the
        // working folder.
        QCOMPARE(QDir(workDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void TestErpdbTool::failingBlockLeavesNothing()
{
    // A private copy, since the blocks below write before failing.
    const QString file = copyOfDemo(QStringLiteral("block.db"));
    const QByteArray before = fingerprint(file);
    // Two schemas written, then a duplicate key.
    expectFailure(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("BEGIN\n"
                                 "  UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = "
                                 ":DIAS WHERE CODIGO_EMPRESA = 1;\n"
                                 "  UPDATE DBA_JOBS SET TOTAL_TIME = :DIAS;\n"
                                 "  INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, "
                                 "RAZAO_SOCIAL) VALUES (1, 'Outra');\n"
                                 "END;"),
                  QStringLiteral(":DIAS=77")}),
        QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) violated"));
    // Even the writes before the failing insert, in two schemas, are gone.
    QCOMPARE(fingerprint(file), before);

    // What a block did before its COMMIT stays.
    expectFailure(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("BEGIN\n"
                                 "  UPDATE DBA_JOBS SET TOTAL_TIME = 5;\n"
                                 "  COMMIT;\n"
                                 "  UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = "
                                 "6 WHERE CODIGO_EMPRESA = 1;\n"
                                 "  INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, "
                                 "RAZAO_SOCIAL) VALUES (1, 'Outra');\n"
                                 "END;")}),
        QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) violated"));
    // TOTAL_TIME keeps the 5 committed inside the block, while DIAS_LIMITE_PRODUCAO is back at the
    // demo's 3, because its update after the COMMIT was undone with the failure.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("SELECT J.TOTAL_TIME, P.DIAS_LIMITE_PRODUCAO FROM DBA_JOBS J, "
                                 "KAVRO_PCP.PARAMETROS P WHERE P.CODIGO_EMPRESA = 1")})
            .out,
        QStringLiteral("TOTAL_TIME\tDIAS_LIMITE_PRODUCAO\n5\t3\n"));
}

void TestErpdbTool::killedBlockLeavesBothSchemasOldOrNew()
{
    // A private copy, since a hundred interrupted runs write to it.
    const QString file = copyOfDemo(QStringLiteral("kill.db"));
    const QString trace = m_dir.filePath(QStringLiteral("kill.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The trace shows how far each killed run got.
    environment.insert(QStringLiteral("ERPDB_TRACE"), trace);
    // Both values come back in one row; after any round they must be equal.
    const QString state = QStringLiteral(
        "SELECT P.DIAS_LIMITE_PRODUCAO, J.TOTAL_TIME FROM KAVRO_PCP.PARAMETROS P, DBA_JOBS J "
        "WHERE P.CODIGO_EMPRESA = 1 AND J.JOB = 1");
    // Both values start at 0, the same state that a completed run with :V=0 leaves, so current
    // starts at 0 as well.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("BEGIN UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = "
                                 "0 WHERE CODIGO_EMPRESA = 1; UPDATE DBA_JOBS SET TOTAL_TIME "
                                 "= 0; END;")})
            .exitCode,
        0);
    // A slow cross join between the writes of the two schemas.
    const QString block = QStringLiteral(
        "BEGIN\n"
        "  UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = :V WHERE CODIGO_EMPRESA = 1;\n"
        "  SELECT COUNT(*) FROM KAVRO_VEN.PRODUTO A, KAVRO_VEN.PRODUTO B, KAVRO_PCP.BALANCA C, "
        "KAVRO_PCP.BALANCA D;\n"
        "  UPDATE DBA_JOBS SET TOTAL_TIME = :V WHERE JOB = 1;\n"
        "END;");
    // The trace text that marks the block's first update, searched for in the raw log bytes.
    const QByteArray firstWrite = "(in block) UPDATE KAVRO_PCP.PARAMETROS";

    // How long a whole run takes, for kills at random moments.
    QElapsedTimer timer;
    timer.start();
    // This complete run also shows that the block succeeds and leaves both values at 0.
    QCOMPARE(runErpdb({QStringLiteral("query"), file, block, QStringLiteral(":V=0")}).exitCode, 0);
    const int runMs = int(timer.elapsed());

    // current is the round whose value was last seen committed; interrupted counts the rounds that
    // left the old value.
    int current = 0;
    int interrupted = 0;
    // Each of the 100 rounds binds its own number, so a fresh result can be told from an old one.
    for (int round = 1; round <= 100; ++round) {
        QFile::remove(trace);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ERPDB_PROGRAM),
                      {QStringLiteral("query"), file, block, QStringLiteral(":V=%1").arg(round)});
        QVERIFY(process.waitForStarted());
        // Odd rounds wait for the first write; even rounds wait a random time.
        if (round % 2) {
            // Between the two writes: the first is in the trace.
            QElapsedTimer waited;
            waited.start();
            bool written = false;
            // The wait ends when the line appears, when the process has already ended, or after 20
            // s.
            while (!written && process.state() == QProcess::Running && waited.elapsed() < 20000) {
                QFile log(trace);
                // Until the tool creates the log, open fails and the loop keeps polling every 200
                // microseconds.
                written = log.open(QIODevice::ReadOnly) && log.readAll().contains(firstWrite);
                if (!written)
                    QThread::usleep(200);
            }
        } else {
            // bounded excludes its upper limit, so runMs + 1 lets the delay reach the full
            // measured run time and keeps the limit above 0 when a run took 0 ms.
            QThread::msleep(QRandomGenerator::global()->bounded(runMs + 1));
        }
        // A process that finished before this point shows a normal exit, which the checks below
        // treat as a completed run.
        process.kill();
        QVERIFY(process.waitForFinished(60000));
        // A normal exit means the run finished before the kill.
        const bool killed = process.exitStatus() == QProcess::CrashExit;

        // Read and checked here, by the code of `erpdb query` and `erpdb check`,
        // so that a hundred rounds take seconds; every tenth round by the tool.
        QString row;
        QStringList problems;
        {
            // The raw handle is opened first, wrapped by a named db::Connection for the query, and
            // unwrapped again before ErpSchema::check works on the handle itself.
            const db::NativeHandle handle = erpdb::ErpConnection::openNative(file);
            erpdb::ErpConnection::registerDriver();
            db::Connection connection(QStringLiteral("Kill"), QStringLiteral("ERPDB"));
            connection.attach(handle);
            {
                // The query lives in its own scope, so it is gone before the connection detaches.
                db::Query query;
                query.setDatabaseName(connection.alias());
                query.setSql(state);
                query.open();
                // The state query returns one row; its two cells are joined with a tab, like the
                // tool's output.
                row = query.field(0)->asString() + u'\t' + query.field(1)->asString();
            }
            connection.detach();
            problems = erpdb::ErpSchema::check(handle);
            erpdb::ErpConnection::closeNative(handle);
        }
        // old is the last committed value twice, fresh is this round's value twice. For round 7
        // after round 4 committed, the row must be "4\t4" or "7\t7"; "7\t4" would be a
        // half-applied block.
        const QString old = QStringLiteral("%1\t%1").arg(current);
        const QString fresh = QStringLiteral("%1\t%1").arg(round);
        QVERIFY2(row == old || row == fresh,
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(row)));
        // A process that was not killed must have committed.
        if (!killed)
            QCOMPARE(row, fresh);
        if (row == old)
            ++interrupted;
        // Only a fresh row moves current forward.
        current = row == fresh ? round : current;
        // The in-process check must find no damage after any kill.
        QCOMPARE(problems, QStringList());
        // Every tenth round, the tool's own check command confirms the same.
        if (round % 10 == 0)
            QCOMPARE(runErpdb({QStringLiteral("check"), file}).out, QStringLiteral("ok\n"));
    }
    // The waits for the trace kill in the middle of the block.
    QVERIFY2(interrupted >= 40, qPrintable(QString::number(interrupted)));
}

void TestErpdbTool::dueJobRuns()
{
    // A private copy, since the clock moves and the job writes.
    const QString file = copyOfDemo(QStringLiteral("jobs.db"));
    // The server on 15/03/2024: products 9 to 14 of company 2 are inactive.
    const int days = int(QDate::currentDate().daysTo(QDate(2024, 3, 15)));
    QCOMPARE(runErpdb({QStringLiteral("clock"), file, QString::number(days)}).exitCode, 0);
    // The demo's job is due tomorrow from the day it was made.
    QCOMPARE(runErpdb({QStringLiteral("jobs"), file}).out, QStringLiteral("No job due\n"));
    // Moves job 1 just into the past and gives it three earlier failures.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  // Three failures before: a run that succeeds starts the count again.
                  QStringLiteral("UPDATE DBA_JOBS SET NEXT_DATE = SYSDATE - 0.01, FAILURES = 3 "
                                 "WHERE JOB = 1")})
            .exitCode,
        0);

    // jobs runs job 1 and reports its next run, at 03:00 on the following server day.
    const Run run = runErpdb({QStringLiteral("jobs"), file});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("Job 1 ran; next run 16/03/2024 03:00:00\n"));
    // TOTAL_TIME >= 42 is a comparison whose result prints as 1 when true.
    const Run job = runErpdb({QStringLiteral("query"), file,
                              QStringLiteral("SELECT LAST_DATE, THIS_DATE, NEXT_DATE, FAILURES, "
                                             "BROKEN, TOTAL_TIME >= 42 FROM DBA_JOBS")});
    // The first data row, split at tabs into its six cells.
    const QStringList cells = job.out.section(u'\n', 1, 1).split(u'\t');
    QCOMPARE(cells.size(), 6);
    // LAST_DATE is the moved server day; its time depends on when the run happened, so only the
    // day is checked.
    QVERIFY2(cells[0].startsWith(QStringLiteral("15/03/2024 ")), qPrintable(job.out));
    // THIS_DATE is cleared after the run, FAILURES goes back to 0, and the job is not broken.
    QCOMPARE(cells.mid(1), QStringList({"", "16/03/2024 03:00:00", "0", "N", "1"}));
    // The job's body blocked exactly the six inactive products of company 2.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("SELECT CODIGO_EMPRESA, SEQUENCIAL_PRODUTO FROM "
                                      "KAVRO_MAT.BLOQUEIO_PRODUTO ORDER BY 1, 2")})
                 .out,
             QStringLiteral("CODIGO_EMPRESA\tSEQUENCIAL_PRODUTO\n2\t9\n2\t10\n2\t11\n2\t12\n"
                            "2\t13\n2\t14\n"));
    // Done for today.
    QCOMPARE(runErpdb({QStringLiteral("jobs"), file}).out, QStringLiteral("No job due\n"));
}

void TestErpdbTool::failingJobIsUndoneCountedAndBroken()
{
    // A private copy, since a job is added and run.
    const QString file = copyOfDemo(QStringLiteral("failing.db"));
    // Its second statement repeats a key: the first must not stay.
    QCOMPARE(
        runErpdb({QStringLiteral("query"), file,
                  QStringLiteral("INSERT INTO DBA_JOBS (JOB, NEXT_DATE, INTERVAL, BROKEN, "
                                 "FAILURES, TOTAL_TIME, WHAT) VALUES (5, SYSDATE - 1, "
                                 "'SYSDATE + 1', 'N', 0, 0, :WHAT)"),
                  QStringLiteral(":WHAT=begin UPDATE KAVRO_PCP.PARAMETROS SET "
                                 "DIAS_LIMITE_PRODUCAO = 99 WHERE CODIGO_EMPRESA = 1; "
                                 "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                 "VALUES (1, 'Outra'); end;")})
            .err,
        QString());
    // Job 5's schedule and failure state, read after each run.
    const QString jobState =
        QStringLiteral("SELECT NEXT_DATE, LAST_DATE, FAILURES, BROKEN FROM DBA_JOBS WHERE JOB = 5");
    // The next date before any failure, taken from the first cell of the first data row; each
    // failed run must leave it as it is.
    const QString nextDate = runErpdb({QStringLiteral("query"), file, jobState})
                                 .out.section(u'\n', 1, 1)
                                 .section(u'\t', 0, 0);
    const QString data = QStringLiteral(
        "SELECT CODIGO_EMPRESA, DIAS_LIMITE_PRODUCAO FROM KAVRO_PCP.PARAMETROS ORDER BY 1");
    // The data that the job's first statement would change, kept to show that each failed run
    // undoes it.
    const QString before = runErpdb({QStringLiteral("query"), file, data}).out;
    const QString error =
        QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) violated");

    // Sixteen due runs in a row, each failing on the duplicate key.
    for (int failures = 1; failures <= 16; ++failures) {
        const Run run = runErpdb({QStringLiteral("jobs"), file});
        // A failed job makes the jobs command exit 1.
        QCOMPARE(run.exitCode, 1);
        // The two-argument arg fills %2 and %3 together: with failures at 16 the line reads "Job 5
        // failed (16 in a row, now broken): ORA-00001: ...".
        QCOMPARE(run.out,
                 QStringLiteral("Job 5 failed (%1 in a row%2): %3\n")
                     .arg(failures)
                     .arg(failures == 16 ? QStringLiteral(", now broken") : QString(), error));
        // The update before the failing insert is undone every time.
        QCOMPARE(runErpdb({QStringLiteral("query"), file, data}).out, before);
        // NEXT_DATE stays put and LAST_DATE stays empty, FAILURES counts each run, and BROKEN
        // turns Y at the sixteenth failure.
        QCOMPARE(runErpdb({QStringLiteral("query"), file, jobState}).out,
                 QStringLiteral("NEXT_DATE\tLAST_DATE\tFAILURES\tBROKEN\n%1\t\t%2\t%3\n")
                     .arg(nextDate)
                     .arg(failures)
                     .arg(failures == 16 ? QStringLiteral("Y") : QStringLiteral("N")));
    }
    // A broken job runs no more.
    const Run broken = runErpdb({QStringLiteral("jobs"), file});
    // Job 5 still has a past next date but is skipped because it is broken; job 1 is not due yet,
    // so nothing runs and the exit is 0.
    QCOMPARE(broken.exitCode, 0);
    QCOMPARE(broken.out, QStringLiteral("No job due\n"));
}

void TestErpdbTool::check()
{
    // A private copy, since its bytes are overwritten.
    const QString file = copyOfDemo(QStringLiteral("check.db"));
    const Run healthy = runErpdb({QStringLiteral("check"), file});
    QCOMPARE(healthy.exitCode, 0);
    QCOMPARE(healthy.out, QStringLiteral("ok\n"));

    // Garbage over pages of the file after its first.
    QFile part(file);
    QVERIFY(part.open(QIODevice::ReadWrite));
    // The file must span more than three 4096-byte pages, so the write below stays inside it.
    QVERIFY(part.size() > 3 * 4096);
    // Two pages from offset 4096 are filled with one repeated byte, and the first page is left as
    // it was.
    part.seek(4096);
    part.write(QByteArray(2 * 4096, '\x5a'));
    part.close();
    const Run broken = runErpdb({QStringLiteral("check"), file});
    QCOMPARE(broken.exitCode, 1);
    // The report may name the damaged schema, or the tool may fail to read the file with its
    // prefixed error; either way the exit is 1 and the answer is not ok.
    QVERIFY2(broken.out.contains(QStringLiteral("KAVRO_PCP")) ||
                 broken.err.startsWith(QStringLiteral("erpdb: ")),
             qPrintable(broken.out + broken.err));
    QVERIFY(broken.out != QStringLiteral("ok\n"));
}

void TestErpdbTool::openingRefusesWhatIsNoErpDatabase_data()
{
    // Each row names a way to build the file and the refusal line, in which %1 becomes the file's
    // path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line"); // %1: the file
    // A missing file has its own line, apart from a file that exists but is not an ERP database.
    QTest::newRow("missing file") << "missing"
                                  << "%1: no such database file";
    QTest::newRow("empty file") << "empty"
                                << "%1: not an ERP database (erpdb init creates one)";
    QTest::newRow("text file") << "text"
                               << "%1: not an ERP database (erpdb init creates one)";
    // With one table dropped, the line names it.
    QTest::newRow("a schema missing") << "schema"
                                      << "%1: the ERP database lacks KAVRO_PEC.PARAMETROS";
    // Three tables are touched but five objects are reported, BALANCA first and the rest counted;
    // the count is the tool's.
    QTest::newRow("tables missing")
        << "tables"
        << "%1: the ERP database lacks KAVRO_PCP.BALANCA and 4 more of its objects";
    // The stored version is set to 1 while the program reads 3, and the line says to create the
    // database again with init.
    QTest::newRow("another layout")
        << "layout"
        << "%1: an ERP database of another layout (version 1, this program reads version 3); "
           "create it again with erpdb init";
}

void TestErpdbTool::openingRefusesWhatIsNoErpDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    // Each kind gets its own file name, so the rows never share a file.
    const QString name = QStringLiteral("refused-%1.db").arg(kind);
    const QString file = m_dir.filePath(name);
    // Empty and text files are written directly; a missing file is left absent.
    if (kind == QLatin1String("empty") || kind == QLatin1String("text")) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A few lines of plain text that are not a database.
        if (kind == QLatin1String("text"))
            text.write("CODIGO;DESCRICAO\n1;Picanha\n");
    } else if (kind != QLatin1String("missing")) {
        // The damaged kinds start from a demo copy and are damaged in-process rather than through
        // the tool.
        copyOfDemo(name);
        // The damage for each kind; the tables kind empties parametro_balanca before it drops two
        // other tables.
        const QStringList damage =
            kind == QLatin1String("schema")
                ? QStringList{QStringLiteral("drop table kavro_pec.parametros")}
            : kind == QLatin1String("tables")
                ? QStringList{QStringLiteral("delete from kavro_pcp.parametro_balanca"),
                              QStringLiteral("drop table kavro_pcp.parametro_balanca_item"),
                              QStringLiteral("drop table kavro_pcp.balanca")}
                : QStringList{QStringLiteral("update erpdb_setting set value = 1 "
                                             "where name = 'SCHEMA_VERSION'")};
        // The driver is registered, the raw handle wrapped, and each damage statement is run in
        // turn through the same query object.
        erpdb::ErpConnection::registerDriver();
        const db::NativeHandle handle = erpdb::ErpConnection::openNative(file);
        {
            db::Connection connection(QStringLiteral("Estrago"), QStringLiteral("ERPDB"));
            connection.attach(handle);
            db::Query statement;
            statement.setDatabaseName(connection.alias());
            for (const QString& sql : damage) {
                statement.setSql(sql);
                statement.execSql();
            }
            // The connection detaches inside the block, before it goes out of scope, and
            // closeNative then releases the handle.
            connection.detach();
        }
        erpdb::ErpConnection::closeNative(handle);
    }
    // The list of refused-* files before the commands, to show that none of them creates a log or
    // any other file.
    const QStringList filesBefore =
        QDir(m_dir.path()).entryList({QStringLiteral("refused-*")}, QDir::Files);
    // For the missing kind this hashes nothing, and it stays equal only if no command creates the
    // file.
    const QByteArray before = fingerprint(file);

    // Every command that opens the database refuses it with the same line.
    for (const QStringList& command :
         {QStringList{QStringLiteral("query"), file, QStringLiteral("select 1 from dual")},
          QStringList{QStringLiteral("jobs"), file}, QStringList{QStringLiteral("check"), file},
          QStringList{QStringLiteral("clock"), file, QStringLiteral("1")}})
        expectFailure(runErpdb(command), line.arg(file));
    // All four refusals together must leave the folder unchanged.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("refused-*")}, QDir::Files), filesBefore);
    // The file itself must be unchanged too.
    QCOMPARE(fingerprint(file), before);
}

void TestErpdbTool::openListKeepsNoOtherProcessWaiting()
{
    // A private copy, since several connections and processes write to it.
    const QString file = copyOfDemo(QStringLiteral("reader.db"));
    // The demo's job due now, and a job that fails.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("BEGIN UPDATE DBA_JOBS SET NEXT_DATE = SYSDATE - 0.01 "
                                      "WHERE JOB = 1; INSERT INTO DBA_JOBS (JOB, NEXT_DATE, "
                                      "INTERVAL, BROKEN, FAILURES, WHAT) VALUES (7, SYSDATE - 1, "
                                      "'SYSDATE + 1', 'N', 0, 'KAVRO.NAO_EXISTE;'); END;")})
                 .err,
             QString());
    const QString products = QStringLiteral("select count(*) n from kavro_ven.produto");
    // The total product count, to show later that the list reads every row.
    const int total =
        runErpdb({QStringLiteral("query"), file, products}).out.section(u'\n', 1, 1).toInt();

    erpdb::ErpConnection::registerDriver();
    // Two raw handles to the same file: one for a reader and one for a writer.
    const db::NativeHandle reader = erpdb::ErpConnection::openNative(file);
    const db::NativeHandle writer = erpdb::ErpConnection::openNative(file);
    // A writer that waits for nobody: it fails at once if anything holds a lock.
    erpdb::ErpConnection::setBusyTimeout(writer, 0);
    {
        // Named connections, so that queries can pick them by alias.
        db::Connection readerConnection(QStringLiteral("Leitor"), QStringLiteral("ERPDB"));
        readerConnection.attach(reader);
        db::Connection writerConnection(QStringLiteral("Escritor"), QStringLiteral("ERPDB"));
        writerConnection.attach(writer);

        // A list read lazily: its statement is still open.
        db::Query list;
        list.setDatabaseName(readerConnection.alias());
        list.setSql(QStringLiteral("select descricao from kavro_ven.produto "
                                   "order by sequencial_produto"));
        // open fetches lazily: canFetchMore and a fetched count below the total show the statement
        // is still open with rows left.
        list.open();
        QVERIFY(list.canFetchMore());
        QVERIFY2(list.fetchedCount() < total, qPrintable(QString::number(list.fetchedCount())));
        // The first description, as the list saw it when it opened.
        const QString first = list.field(0)->asString();

        // Another connection commits at once.
        db::Query change;
        change.setDatabaseName(writerConnection.alias());
        change.setSql(QStringLiteral("update kavro_ven.produto set descricao = 'Outra' "
                                     "where sequencial_produto = 1"));
        // The writer commits while the list is still open, with the zero busy timeout set above.
        writerConnection.startTransaction();
        change.execSql();
        writerConnection.commit();

        // Another process writes, runs the jobs and records the failure meanwhile.
        const Run update =
            runErpdb({QStringLiteral("query"), file,
                      QStringLiteral("update kavro_ven.produto set descricao = 'Mais outra' "
                                     "where sequencial_produto = 2")});
        // Another process's update succeeds with the list still open.
        QCOMPARE(update.err, QString());
        QCOMPARE(update.exitCode, 0);
        // The same jobs run must both record job 7's failure and run job 1 while the list is open.
        const Run jobs = runErpdb({QStringLiteral("jobs"), file});
        const QStringList lines = jobs.out.split(u'\n', Qt::SkipEmptyParts);
        // Job 7 is reported first, then job 1.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Job 7 failed (1 in a row): ORA-")),
                 qPrintable(jobs.out + jobs.err));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Job 1 ran; next run ")),
                 qPrintable(jobs.out + jobs.err));
        // Job 7's failure count was written despite the open list.
        QCOMPARE(runErpdb({QStringLiteral("query"), file,
                           QStringLiteral("select failures from dba_jobs where job = 7")})
                     .out,
                 QStringLiteral("FAILURES\n1\n"));

        // The list's own connection writes too, over the newer data.
        db::Query own;
        // The list's own connection now writes and commits row 3, which no other writer touched;
        // rowsAffected confirms that exactly one row changed.
        own.setDatabaseName(readerConnection.alias());
        own.setSql(QStringLiteral("update kavro_ven.produto set descricao = 'Terceira' "
                                  "where sequencial_produto = 3 and descricao <> 'Outra'"));
        readerConnection.startTransaction();
        own.execSql();
        readerConnection.commit();
        QCOMPARE(own.rowsAffected(), 1);

        // The list reads on to its end, the rows as they were when it opened.
        QCOMPARE(list.field(0)->asString(), first);
        // Counting from first to eof reads every row, the total seen before any write.
        int rows = 0;
        for (list.first(); !list.eof(); list.next())
            ++rows;
        QCOMPARE(rows, total);
        // Going back to the first row still gives the description from the moment the list opened,
        // not 'Outra'.
        list.first();
        QCOMPARE(list.field(0)->asString(), first);
        // The list is closed before the connections detach and the raw handles close.
        list.close();
        readerConnection.detach();
        writerConnection.detach();
    }
    erpdb::ErpConnection::closeNative(reader);
    erpdb::ErpConnection::closeNative(writer);
    // All three writes are there once everything is closed; ordered by text they are 'Mais outra',
    // 'Outra', 'Terceira'.
    QCOMPARE(runErpdb({QStringLiteral("query"), file,
                       QStringLiteral("select descricao from kavro_ven.produto "
                                      "where sequencial_produto <= 3 order by 1")})
                 .out,
             QStringLiteral("DESCRICAO\nMais outra\nOutra\nTerceira\n"));
}

void TestErpdbTool::serverUrlWithPasswordRefused_data()
{
    // Each row is a command line whose URL holds a password, with the refusal expected.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    // A password in the user part is dropped from the URL that the line repeats.
    QTest::newRow("query") << QStringList{"query", "postgresql://erp:s3cret@db/erp",
                                          "select 1 from dual"}
                           << "postgresql://erp@db/erp: a database URL carries no password; give "
                              "it in PGPASSWORD or ~/.pgpass";
    // A password given as a URL parameter is shown as *** instead.
    QTest::newRow("check, as a parameter")
        << QStringList{"check", "postgresql://erp@db/erp?password=s3cret"}
        << "postgresql://erp@db/erp?password=***: a database URL carries no password; give it in "
           "PGPASSWORD or ~/.pgpass";
}

// A password never comes from the command line and is never repeated.
void TestErpdbTool::serverUrlWithPasswordRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    // The refusal is one stderr line with nothing on stdout.
    expectFailure(runErpdb(arguments), line);
}

// The same commands on a database on a server (scripts/test starts one).
void TestErpdbTool::serverUrl()
{
    // The server URL comes from ERPDB_TEST_PG_URL; without it the case is skipped, not failed.
    const QString url = qEnvironmentVariable("ERPDB_TEST_PG_URL");
    if (url.isEmpty())
        QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test against");
    // The same bind rules hold on the server: :n=1 gives 2, and the empty :t is null, so nvl
    // prints vazio.
    Run run = runErpdb({QStringLiteral("query"), url,
                        QStringLiteral("select :n + 1 dois, nvl(:t, 'vazio') t from dual"),
                        QStringLiteral(":n=1"), QStringLiteral(":t=")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("DOIS\tT\n2\tvazio\n"));
    // Text that is not a number, compared with a number, gives the same ORA-01722 line as locally.
    expectFailure(
        runErpdb({QStringLiteral("query"), url, QStringLiteral("select 1 from dual where 1 = :n"),
                  QStringLiteral(":n=um")}),
        QStringLiteral("ORA-01722: invalid number"));
    // clock with 0 works against the server too.
    run = runErpdb({QStringLiteral("clock"), url, QStringLiteral("0")});
    QCOMPARE(run.out, QStringLiteral("Server clock follows the local clock\n"));
    QCOMPARE(run.exitCode, 0);
    // The scratch database of the server has no ERP schema to run jobs from.
    expectFailure(runErpdb({QStringLiteral("jobs"), url}),
                  url + QStringLiteral(" holds no ERP database (erpdb init creates one); nothing "
                                       "was changed"));
}

// Builds a main that starts a QCoreApplication without a GUI and runs the test object; the moc
// include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestErpdbTool)
#include "tst_erpdb_tool.moc"
