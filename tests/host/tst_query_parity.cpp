// `erpdb query` on a server database against `erpdb query` on a database
// file: every statement the module's tests make it run, with the values they
// bound, replayed in the order run on two fresh demo databases, must give the
// same rows and the same errors on both; so must the Oracle behaviours the
// embedded database follows.
#include "ErpTestDatabase.h"
#include "ErpdbRun.h"
#include "RecordedStatements.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = db::StatementRecorder::Run;
using Bind = db::StatementRecorder::Bind;

// The test programs whose statements are replayed: every window's, the
// workstations', the parameter rules', the searches and filters', the
// blocking job's and the accounting findings'.
const char* const kRecordedPrograms[] = {"tst_detalhe_estoque_producao",
                                         "tst_detalhe_labels_entry",
                                         "tst_detalhe_frame",
                                         "tst_detalhe_quartering_pallet",
                                         "tst_detalhe_permissions",
                                         "tst_detalhe_list",
                                         "tst_detalhe_workstations",
                                         "tst_detalhe_hostil",
                                         "tst_validacao",
                                         "tst_parametro",
                                         "tst_balanca",
                                         "tst_balanca_itens",
                                         "tst_balanca_antenas",
                                         "tst_balanca_copia",
                                         "tst_pesquisaglobal5",
                                         "tst_host_flow",
                                         "tst_jobbloqueio",
                                         "tst_inconsistencia",
                                         "tst_erro",
                                         "tst_filterbuilder",
                                         "tst_framework_bases",
                                         "tst_module"};

using Output = ErpdbRun;

// Failure text: the exit code on the first line, then standard output and standard error as they
// are.
QString describe(const Output& output)
{
    return QStringLiteral("exit %1\n%2%3").arg(output.exitCode).arg(output.out, output.err);
}

// A bound value as `erpdb query` takes it, typed as the module bound it.
QString argumentOf(const Bind& bind)
{
    // An invalid value, meaning a null bind, becomes empty text, so each typed form then ends in
    // "=" with nothing after it; an unset integer :n gives ":n:integer=".
    const QString value = bind.value.isValid() ? bind.value.toString() : QString();
    switch (bind.type) {
    case db::FieldType::Text:
        return QStringLiteral(":%1:text=%2").arg(bind.name, value);
    case db::FieldType::Integer:
        return QStringLiteral(":%1:integer=%2").arg(bind.name, value);
    // Seventeen significant digits let the double round-trip exactly; 0.1 is written as
    // 0.10000000000000001.
    case db::FieldType::Float:
        return QStringLiteral(":%1:number=%2")
            .arg(bind.name, bind.value.isValid() ? QString::number(bind.value.toDouble(), 'g', 17)
                                                 : QString());
    // Dates use the dd/MM/yyyy hh:mm:ss form that the date binds in oracleBehaviours also use, so
    // any milliseconds are dropped.
    case db::FieldType::DateTime:
        return QStringLiteral(":%1:date=%2")
            .arg(bind.name, bind.value.isValid() ? bind.value.toDateTime().toString(
                                                       QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                                 : QString());
    // Any other type becomes a bind with no type and an empty value, whatever it held.
    default:
        return QStringLiteral(":%1=").arg(bind.name);
    }
}

// Whether the statement orders its rows: without ORDER BY their order is
// the database's own, on Oracle as well.
bool ordered(const QString& sql)
{
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/|--[^\n]*)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The word boundaries keep longer words that contain ORDER from matching, and \s+ allows a
    // line break between ORDER and BY.
    static const QRegularExpression orderBy(QStringLiteral(R"(\bORDER\s+BY\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return orderBy.match(QString(sql).remove(comment)).hasMatch();
}

// A write that breaks two keys at once: which one a database names is its
// own order of checking, on Oracle as well.
bool breaksTwoKeys(const Output& onFile, const Output& onServer, const QString& sql)
{
    static const QString duplicate = QStringLiteral("erpdb: ORA-00001: ");
    // Only two inserts qualify: into PARAMETRO_BALANCA with those first three columns, and into
    // PARAMETROS with values (3, 3). sql.simplified() folds line breaks and runs of spaces so that
    // the recorded text matches.
    static const QRegularExpression twoKeys(
        QStringLiteral(R"(^INSERT INTO KAVRO_PCP\.(PARAMETRO_BALANCA \(ID_PARAMETRO_BALANCA, )"
                       R"(CODIGO_EMPRESA, ESTACAO|PARAMETROS \(ID_PARAMETROS, CODIGO_EMPRESA\) )"
                       R"(VALUES \(3, 3\)))"));
    // Both sides must fail with a duplicate-key error, and the statement must be one of those
    // inserts; then any other difference between the outputs is let through.
    return onFile.err.startsWith(duplicate) && onServer.err.startsWith(duplicate) &&
           twoKeys.match(sql.simplified()).hasMatch();
}

// The output made comparable: rows of an unordered statement sorted, and a
// date within minutes of now (SYSDATE, read a moment apart) shown as such.
Output comparable(Output output, bool sortRows)
{
    static const QRegularExpression date(QStringLiteral(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"));
    const QDateTime now = QDateTime::currentDateTime();
    QString text;
    qsizetype from = 0;
    // Rebuilds out piece by piece: the text between matches is copied, and each date within 300
    // seconds of now becomes <agora>. A SYSDATE read at 10:00:05 on one side and 10:00:07 on the
    // other both become <agora>.
    for (const QRegularExpressionMatch& m : date.globalMatch(output.out)) {
        text += output.out.mid(from, m.capturedStart() - from);
        // A match that is no real date, such as 31/02/2024 00:00:00, gives an invalid QDateTime
        // and stays as printed.
        const QDateTime when =
            QDateTime::fromString(m.captured(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        text += when.isValid() && qAbs(when.secsTo(now)) < 300 ? QStringLiteral("<agora>")
                                                               : m.captured();
        from = m.capturedEnd();
    }
    output.out = text + output.out.mid(from);
    if (sortRows) {
        QStringList lines = output.out.split(u'\n');
        if (lines.size() > 2)
            std::sort(lines.begin() + 1, lines.end());
        output.out = lines.join(u'\n');
    }
    return output;
}

// An unnamed computed column is named by its text on the file and by its
// function on the server (documented): its name is left out of the comparison.
void headedAlike(const Output& onFile, Output& onServer)
{
    // A plain identifier is a real column name or alias and is compared; any other header, such as
    // COUNT(*) on the file, counts as computed.
    static const QRegularExpression plainName(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$#]*$)"));
    const qsizetype fileEnd = onFile.out.indexOf(u'\n');
    const qsizetype serverEnd = onServer.out.indexOf(u'\n');
    // Output without a header line, such as an error alone, is left as it is.
    if (fileEnd < 0 || serverEnd < 0)
        return;
    const QStringList fileNames = onFile.out.left(fileEnd).split(u'\t');
    QStringList serverNames = onServer.out.left(serverEnd).split(u'\t');
    // Different column counts are left for onBoth to report as a mismatch.
    if (fileNames.size() != serverNames.size())
        return;
    for (qsizetype i = 0; i < fileNames.size(); ++i)
        if (!plainName.match(fileNames[i]).hasMatch())
            serverNames[i] = fileNames[i];
    // Only the header of the server's output is rewritten, and the rows are untouched.
    onServer.out.replace(0, serverEnd, serverNames.join(u'\t'));
}

// The tables the statements name after FROM, JOIN, INTO or UPDATE.
QStringList tablesOf(const QList<Run>& runs)
{
    // Only schema-qualified names that start with KAVRO are collected, so DUAL and DBA_JOBS are
    // not. Upper-casing merges names that differ only in case.
    static const QRegularExpression named(
        QStringLiteral(R"(\b(?:FROM|JOIN|INTO|UPDATE)\s+(KAVRO\w*\.\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const Run& run : runs)
        for (const QRegularExpressionMatch& m : named.globalMatch(run.sql))
            tables.insert(m.captured(1).toUpper());
    // Sorted, so the tables are compared in the same order on every run.
    QStringList sorted(tables.begin(), tables.end());
    sorted.sort();
    return sorted;
}

} // namespace

// QtTest runs the slots in the order declared, and they share the two databases. demosAlike
// compares them fresh, oracleBehaviours and statements then run the same writes on both, and
// rowsAlikeAfterwards checks that every table still matches.
class TestQueryParity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void demosAlike();
    void oracleBehaviours_data();
    void oracleBehaviours();
    void statements_data();
    void statements();
    void rowsAlikeAfterwards();

private:
    Output onBoth(const QStringList& arguments, bool sortRows);
    void compareTables();

    QTemporaryDir m_dir;
    std::unique_ptr<ErpTestDatabase> m_server;
    QString m_file;
    QList<Run> m_runs; // one per statement text, the first run of it
    // The tables the recorded statements name, compared in full before and after the replay.
    QStringList m_tables;
};

void TestQueryParity::initTestCase()
{
    // Without the server backend the whole class is skipped, since one side of every comparison is
    // missing.
    if (!ErpTestDatabase::onServer())
        QSKIP(
            "compares the server database with the embedded one: needs ERPDB_TEST_BACKEND=server");
    QVERIFY(m_dir.isValid());

    // What the module's tests run, recorded on the embedded database.
    const QString folder = m_dir.filePath(QStringLiteral("recorded"));
    QVERIFY(QDir().mkpath(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The backend and file variables are removed so the programs run on the embedded database, and
    // ERPDB_TEST_RECORD gives them the folder to record into.
    environment.remove(QStringLiteral("ERPDB_TEST_BACKEND"));
    environment.remove(QStringLiteral("PCP_DB_FILE"));
    environment.insert(QStringLiteral("ERPDB_TEST_RECORD"), folder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* program : kRecordedPrograms) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        // Each program is looked up next to this test's own executable.
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(program)),
                      QStringList{});
        // Allows four minutes per program. A program that times out or fails stops the setup, and
        // its failure message shows the last 2000 bytes of its standard output.
        QVERIFY2(process.waitForFinished(240000), program);
        QVERIFY2(
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            qPrintable(QStringLiteral("%1 failed:\n%2")
                           .arg(QLatin1String(program),
                                QString::fromUtf8(process.readAllStandardOutput().right(2000)))));
    }

    // Left out: the tests' own tables, which come and go (the module changes
    // no table's shape), and the embedded database's own tables, which some
    // tests read or set directly.
    static const QRegularExpression ddl(
        QStringLiteral(R"(^\s*(CREATE|DROP|ALTER)\b|\bmain\.|\bpragma_)"),
        QRegularExpression::CaseInsensitiveOption);
    // Keeps the first run of each distinct text; later runs of the same statement with other binds
    // are not replayed.
    QSet<QString> seen;
    QList<Run> all = RecordedStatements::load(folder);
    for (const Run& run : std::as_const(all))
        if (!seen.contains(run.sql) && !ddl.match(run.sql).hasMatch()) {
            seen.insert(run.sql);
            m_runs.append(run);
        }
    // Fails when 300 or fewer distinct statements were kept, and prints the count.
    QVERIFY2(m_runs.size() > 300, qPrintable(QString::number(m_runs.size())));
    m_tables = tablesOf(m_runs);

    // Two fresh demo databases, made the same minute.
    m_file = m_dir.filePath(QStringLiteral("demo.db"));
    // erpdb init --demo creates the file database, and the server's demo copy named Paridade is
    // made right after.
    const Output made = runErpdb({QStringLiteral("init"), m_file, QStringLiteral("--demo")});
    QVERIFY2(made.exitCode == 0, qPrintable(describe(made)));
    m_server = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo,
                                                 QStringLiteral("Paridade"));
}

Output TestQueryParity::onBoth(const QStringList& arguments, bool sortRows)
{
    // The first argument is the SQL, and the binds follow it.
    const QString sql = arguments.value(0);
    const Output onFile =
        comparable(runErpdb(QStringList{QStringLiteral("query"), m_file} + arguments), sortRows);
    Output onServer = comparable(
        runErpdb(QStringList{QStringLiteral("query"), m_server->name()} + arguments), sortRows);
    headedAlike(onFile, onServer);
    // qFail marks the row failed but does not return, so the file's output is still returned. The
    // two-key exception passes any difference when both sides failed on one of those inserts.
    if (onFile != onServer && !breaksTwoKeys(onFile, onServer, sql))
        QTest::qFail(qPrintable(QStringLiteral("the file gives\n%1\nthe server gives\n%2")
                                    .arg(describe(onFile), describe(onServer))),
                     __FILE__, __LINE__);
    // Callers check the file's output, which equals the server's after a pass.
    return onFile;
}

void TestQueryParity::compareTables()
{
    QVERIFY(!m_tables.isEmpty());
    for (const QString& table : std::as_const(m_tables)) {
        // Rows are sorted because "select *" has no ORDER BY.
        onBoth({QStringLiteral("select * from ") + table}, true);
        // qFail does not leave the loop, so this stops at the first table that differs.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestQueryParity::demosAlike()
{
    // Compares the two databases before any statement is replayed.
    compareTables();
}

void TestQueryParity::statements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("binds");
    int n = 0;
    for (const Run& run : std::as_const(m_runs)) {
        QStringList binds;
        for (const Bind& bind : run.binds)
            binds << argumentOf(bind);
        // Row names carry a running number and the first 90 characters of the folded SQL, so they
        // are unique and still readable.
        QTest::addRow("%d %s", ++n, qPrintable(run.sql.simplified().left(90))) << run.sql << binds;
    }
}

void TestQueryParity::statements()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, binds);
    // Rows of a statement without ORDER BY are sorted before the comparison.
    onBoth(QStringList{sql} + binds, !ordered(sql));
}

void TestQueryParity::rowsAlikeAfterwards()
{
    // Compares every table again after the replay, so writes that produced the same output but
    // different data still show.
    compareTables();
}

void TestQueryParity::oracleBehaviours_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // A three-row table with the values 2, null and 1, used by the three ordering rows.
    const QString numbers = QStringLiteral(
        "(select 2 n from dual union all select null from dual union all select 1 from dual)");
    // Ascending order puts the null last; it prints as the empty line before the final newline in
    // "N\n1\n2\n\n".
    QTest::newRow("nulls last going up")
        << QStringList{QStringLiteral("select n from %1 order by n").arg(numbers)} << "N\n1\n2\n\n"
        << QString();
    QTest::newRow("nulls first going down")
        << QStringList{QStringLiteral("select n from %1 order by n desc").arg(numbers)}
        << "N\n\n2\n1\n"
        << QString();
    QTest::newRow("nulls first asked")
        << QStringList{QStringLiteral("select n from %1 order by n nulls first").arg(numbers)}
        << "N\n\n1\n2\n"
        << QString();

    QTest::newRow("invalid number") << QStringList{"select to_number('12a') n from dual"}
                                    << QString() << "erpdb: ORA-01722: invalid number\n";
    QTest::newRow("text compared with a number")
        << QStringList{"select count(*) n from kavro_fis.empresa where codigo_empresa = '1x'"}
        << QString() << "erpdb: ORA-01722: invalid number\n";
    // The bound text '02' is converted to the number 2 and matches one row.
    QTest::newRow("bound text as a number")
        << QStringList{"select count(*) n from kavro_fis.empresa where codigo_empresa = :c",
                       ":c:text=02"}
        << "N\n1\n"
        << QString();

    QTest::newRow("day after a leap day")
        << QStringList{"select to_char(to_date('29/02/2024', 'dd/mm/yyyy') + 1, 'dd/mm/yyyy') d "
                       "from dual"}
        << "D\n01/03/2024\n"
        << QString();
    QTest::newRow("a date cut to its day")
        << QStringList{"select trunc(to_date('15/12/2026 17:45:10', 'dd/mm/yyyy hh24:mi:ss')) d "
                       "from dual"}
        << "D\n15/12/2026 00:00:00\n"
        << QString();
    // 0.5 / 24 of a day is 30 minutes, so 23:45 on 15/12 moves past midnight to 16/12 00:15.
    QTest::newRow("bound date with hours added as a fraction")
        << QStringList{"select to_char(:d + 0.5 / 24, 'dd/mm/yyyy hh24:mi:ss') d from dual",
                       ":d:date=15/12/2025 23:45:00"}
        << "D\n16/12/2025 00:15:00\n"
        << QString();
    // Subtracting dates gives days; 2024 has 29 February, so 28/02 to 01/03 is 2.
    QTest::newRow("days between dates")
        << QStringList{"select to_date('01/03/2024', 'dd/mm/yyyy') - to_date('28/02/2024', "
                       "'dd/mm/yyyy') d from dual"}
        << "D\n2\n"
        << QString();
    QTest::newRow("date not in the format")
        << QStringList{"select to_date('2026/12/15', 'dd/mm/yyyy') d from dual"} << QString()
        << "erpdb: ORA-01861: literal does not match format string\n";

    // Each expression yields empty text, which counts as null. length('') is null and prints empty
    // in A; B, C and E fall back to 'nulo'; D concatenates to just 'a'.
    QTest::newRow("computed empty text is null")
        << QStringList{"select length('') a, nvl(substr('abc', 5), 'nulo') b, "
                       "nvl(trim('  '), 'nulo') c, 'a' || null || '' d, "
                       "nvl(replace('aa', 'a'), 'nulo') e from dual"}
        << "A\tB\tC\tD\tE\n\tnulo\tnulo\ta\tnulo\n"
        << QString();
    QTest::newRow("empty text bound is null")
        << QStringList{"select count(*) n from dual where :t is null", ":t:text="} << "N\n1\n"
        << QString();
    // Comparing with '' is comparing with null, which is never true, so the count is 0.
    QTest::newRow("written empty text is null")
        << QStringList{"select count(*) n from kavro_fis.empresa where razao_social = ''"}
        << "N\n0\n"
        << QString();
    // decode takes a null as equal to a null search value, so '' matches null and gives 'igual'.
    QTest::newRow("empty text in a decode")
        << QStringList{"select decode('', null, 'igual', 'outro') d from dual"} << "D\nigual\n"
        << QString();

    // A block is one statement: what it did before failing is undone.
    QTest::newRow("a failing block leaves nothing")
        << QStringList{"begin update kavro_fis.empresa set razao_social = 'Trocada' where "
                       "codigo_empresa = 1; insert into kavro_fis.empresa (codigo_empresa, "
                       "razao_social) values (2, 'Repetida'); end;"}
        << QString()
        << "erpdb: ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) violated\n";
    // Depends on the row before it: a count of 0 shows that the block's update was undone.
    QTest::newRow("after the failing block")
        << QStringList{"select count(*) n from kavro_fis.empresa where razao_social = 'Trocada'"}
        << "N\n0\n"
        << QString();

    // Empty expected out and err mean that only the two sides are compared, not a fixed text.
    QTest::newRow("the demo's job")
        << QStringList{"select job, what, broken, failures, interval from dba_jobs order by job"}
        << QString() << QString();
    // The lifecycle of the blocking job, as a parameter save drives it.
    const QString create = QStringLiteral(
        "begin kavro.pkg_notificacao.criar_job_notificacao(:j, :d, 'trunc(sysdate) + 1 + 0.25', "
        "'begin null; end;'); end;");
    // The job rows run in order on job number 50. The second create fails with a duplicate key
    // because the first job still exists; the drop then removes it.
    QTest::newRow("a job created")
        << QStringList{create, ":j:integer=50", ":d:date=01/01/2027 06:00:00"} << QString()
        << QString();
    QTest::newRow("the job created")
        << QStringList{"select job, next_date, broken, interval from dba_jobs where job = 50"}
        << "JOB\tNEXT_DATE\tBROKEN\tINTERVAL\n50\t01/01/2027 06:00:00\tN\ttrunc(sysdate) + 1 + "
           "0.25\n"
        << QString();
    QTest::newRow("a job number taken")
        << QStringList{create, ":j:integer=50", ":d:date=01/01/2027 06:00:00"} << QString()
        << "erpdb: ORA-00001: unique constraint (SYS.I_JOB_JOB) violated\n";
    QTest::newRow("a job dropped")
        << QStringList{"begin kavro.pkg_notificacao.drop_job_notificacao(50); end;"} << QString()
        << QString();
    QTest::newRow("the job dropped")
        << QStringList{"select count(*) n from dba_jobs where job = 50"} << "N\n0\n"
        << QString();
}

void TestQueryParity::oracleBehaviours()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Nothing is sorted: each statement here either has ORDER BY or returns a single row.
    const Output output = onBoth(arguments, false);
    // Rows whose expected out and err are both empty are checked only for parity between the two
    // sides.
    if (!out.isEmpty() || !err.isEmpty()) {
        QCOMPARE(output.out, out);
        QCOMPARE(output.err, err);
    }
}

QTEST_GUILESS_MAIN(TestQueryParity)
#include "tst_query_parity.moc"
