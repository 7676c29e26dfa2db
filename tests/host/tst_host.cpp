/*
 * Runs the built host program as a child process and checks its exit status, standard output,
 * standard error and screenshots against what each scenario expects. Every test goes through
 * host(), which writes a settings file into the temporary folder, starts the program there with
 * the offscreen platform and password variables in its environment, and records in m_leaks any of
 * those values that shows up in the output. cleanup() runs after each test row and fails it when
 * m_leaks is not empty. Databases are built in the same folder through ModuleTestDatabase, and
 * several tests reuse a file an earlier test left there when it exists.
 */
#include "module/ModuleTestDatabase.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first line the verbose output gives for the parameter list window; tests expect it first on
// success and check that it is absent when the host fails.
const QString listTitle = QStringLiteral("Parâmetros Módulo Produção");
// Expected after the "message: " prefix when the database clock is shifted; only
// shiftedServerClockShowsTheWarning compares against it.
const QString clockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// What host() returns: exitCode stays -1 when the wait failed or the program crashed, and out and
// err hold standard output and standard error decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// More than a handful of colours: the window was drawn, not left blank.
int colourCount(const QImage& image)
{
    // Only every second pixel in each direction is sampled, so a 300x200 image gives 150 x 100 =
    // 15000 samples; the set keeps only the distinct values.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// The verbose lines of a toolbar; states: e enabled, d disabled, h hidden.
QStringList toolbar(std::initializer_list<const char*> captions, const char* states)
{
    QStringList lines;
    int i = 0;
    for (const char* caption : captions) {
        // The i-th letter of states applies to the i-th caption, so states needs at least as many
        // letters as there are captions; any letter other than e or d gives "hidden". With
        // "eeeheheee", the fourth and sixth captions are hidden.
        const char state = states[i++];
        // Each line reads "button: <caption> <state>", for example "button: &Novo enabled", the
        // form the host prints under --verbose.
        lines.append(QStringLiteral("button: ") + QString::fromUtf8(caption) + QLatin1Char(' ') +
                     (state == 'e'   ? QStringLiteral("enabled")
                      : state == 'd' ? QStringLiteral("disabled")
                                     : QStringLiteral("hidden")));
    }
    return lines;
}

} // namespace

// erp-host end to end, as the README's run command starts it.
class TstHost : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test row and stops it at once if the temporary folder could not be made,
    // since every path the tests use lies under it.
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // std::exchange empties the list before the check, so a leak fails only the row that
        // caused it and is not reported again in later rows.
        const QStringList leaks = std::exchange(m_leaks, {});
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral(", "))));
    }

    // Each row names the platform plugin that host() puts in QT_QPA_PLATFORM in place of
    // offscreen.
    void helpListsTheOptions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << "offscreen";
        // No display at all: the help is printed before any window system starts.
        QTest::newRow("no display") << "xcb";
    }
    void helpListsTheOptions()
    {
        QFETCH(QString, platform);
        // host() removes a variable whose value is empty, so DISPLAY and WAYLAND_DISPLAY are unset
        // rather than set to empty text.
        const Run run =
            host({QStringLiteral("--help")}, {{QStringLiteral("QT_QPA_PLATFORM"), platform},
                                              {QStringLiteral("DISPLAY"), QString()},
                                              {QStringLiteral("WAYLAND_DISPLAY"), QString()}});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The usage line must be the very first output, so nothing may be printed before it.
        QVERIFY(run.out.startsWith(QStringLiteral("Usage: erp-host [options]\n")));
        // Each option must appear with its placeholder, and the failure message names the one that
        // is missing.
        for (const char* option :
             {"--db FILE", "--language N", "--company N", "--user LOGIN", "--non-modal",
              "--screenshot FILE", "--verbose", "--timing", "--help"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
        // Pins the exact layout of the --verbose entry: the wrap after "once it is" and the
        // 21-space indent of the continuation line.
        QVERIFY(run.out.contains(
            QStringLiteral("  --verbose          print what the module's window on top shows "
                           "once it is\n"
                           "                     shown, then close it (as --screenshot does)\n")));
    }

    void freshDemoDatabaseShowsTheParameterList()
    {
        // Empties the shared folder, so the host has to create the demo database itself; files
        // that other tests left, such as toolbar.db, go as well.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        // There is no --db option, so the database is expected at demo/erp-demo.db under the
        // working directory that host() sets to the test folder.
        const Run run = host({QStringLiteral("--screenshot"), QStringLiteral("list.png"),
                              QStringLiteral("--verbose")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString file = m_dir.filePath(QStringLiteral("demo/erp-demo.db"));
        QVERIFY(QFile::exists(file));

        // The expected lines, in order: the window title, nine button lines, the column header,
        // one line per parameter row, then the screenshot line.
        QStringList expected{QStringLiteral("window: ") + listTitle};
        // With the default user and language, &Localiza and &Imprime are hidden and every other
        // button is enabled.
        expected += toolbar({"&Novo", "&Altera", "&Exclui", "&Localiza", "&Filtro", "&Imprime",
                             "&Histórico", "&Verificar", "&Sair"},
                            "eeeheheee");
        // The header separates columns with a tab and ends with a space after the last name; the
        // comparison is exact.
        expected.append(QStringLiteral("columns: Código Empresa\tRazão Social "));
        {
            // Reads the file the host has just created, so the expected rows come from its own
            // contents instead of fixed values.
            ModuleTestDatabase database(file);
            // The left join keeps parameter rows that have no matching company, and "order by 1"
            // sorts them by company code.
            for (const QString& row : database.rows(QStringLiteral(
                     "select P.CODIGO_EMPRESA, E.RAZAO_SOCIAL from KAVRO_PCP.PARAMETROS P left "
                     "join "
                     "KAVRO_FIS.EMPRESA E on E.CODIGO_EMPRESA = P.CODIGO_EMPRESA order by 1")))
                expected.append(QStringLiteral("row: ") + row);
            // The handover took the host's parameters out of the session table.
            QCOMPARE(database
                         .value(QStringLiteral("select count(*) from KAVRO.KAVRO_SESSION "
                                               "where NAME like '*BDE*%'"))
                         .toInt(),
                     0);
        }
        QVERIFY(expected.size() > 2);
        expected.append(QStringLiteral("screenshot: list.png"));
        // SkipEmptyParts drops the empty piece after the final newline, so the output compares
        // line for line with expected.
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), expected);

        const QImage shot(m_dir.filePath(QStringLiteral("list.png")));
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 300 && shot.height() >= 200);
        QVERIFY(colourCount(shot) > 8);
    }

    // The logins must exist in a database made with ModuleTestDatabase(file, true); an unknown
    // login makes the host fail, as the NINGUEM row of failuresEndWithAnErrorStatus expects.
    void toolbarFollowsTheUserAndTheLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("states");
        const QStringList portuguese{"&Novo",    "&Altera",    "&Exclui",    "&Localiza", "&Filtro",
                                     "&Imprime", "&Histórico", "&Verificar", "&Sair"};
        // &Altera stays enabled for CONSULTA and for ARIBEIRO alike; across these user rows only
        // &Novo and &Exclui change state.
        QTest::newRow("no insert, update or delete")
            << QStringList{"--user", "CONSULTA"} << portuguese << "dedheheee";
        QTest::newRow("no delete") << QStringList{"--user", "MSOUZA"} << portuguese << "eedheheee";
        QTest::newRow("no update keeps Altera")
            << QStringList{"--user", "ARIBEIRO"} << portuguese << "eedheheee";
        // Without --language the captions are the Portuguese ones; 3 gives English here and 2
        // gives Spanish, and the host refuses values outside 1 to 3.
        QTest::newRow("English") << QStringList{"--language", "3"}
                                 << QStringList{"&New",   "&Edit",    "&Delete", "&Find", "&Filter",
                                                "&Print", "&History", "&Verify", "E&xit"}
                                 << "eeeheheee";
        QTest::newRow("Spanish") << QStringList{"--language", "2"}
                                 << QStringList{"&Nuevo",     "&Edita",     "&Borra",
                                                "En&contra",  "&Filtro",    "&Imprime",
                                                "&Historial", "&Verificar", "&Salir"}
                                 << "eeeheheee";
    }
    void toolbarFollowsTheUserAndTheLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, captions);
        QFETCH(QString, states);
        const QString file = m_dir.filePath(QStringLiteral("toolbar.db"));
        // The file is built only by the first row that finds it missing. The object lives only
        // inside the block, so it is destroyed before the host opens the file.
        if (!QFile::exists(file)) {
            ModuleTestDatabase database(file, true);
        }
        // The row's extra options are appended after the fixed ones.
        const Run run =
            host(QStringList{QStringLiteral("--db"), file, QStringLiteral("--screenshot"),
                             QStringLiteral("toolbar.png"), QStringLiteral("--verbose")} +
                 arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // value(0) gives an empty string instead of failing on empty output, so a run that printed
        // nothing shows up as a mismatch.
        QCOMPARE(lines.value(0), QStringLiteral("window: ") + listTitle);
        // Only the button lines are compared; the column and row lines depend on the data and are
        // ignored.
        QStringList shown;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("button: ")))
                shown.append(line);
        }
        QStringList expected;
        // states.at(i) needs as many letters as captions; every row supplies nine of each.
        for (int i = 0; i < captions.size(); ++i) {
            const QChar state = states.at(i);
            expected.append(QStringLiteral("button: ") + captions.at(i) + QLatin1Char(' ') +
                            (state == 'e'   ? QStringLiteral("enabled")
                             : state == 'd' ? QStringLiteral("disabled")
                                            : QStringLiteral("hidden")));
        }
        QCOMPARE(shown, expected);
    }

    // What the start benchmark reads: one line, then the window closes.
    void timingReportsTheLibrarysStartToTheWindowShown()
    {
        // Shares toolbar.db with the toolbar test and builds it when this test runs on its own.
        const QString file = m_dir.filePath(QStringLiteral("toolbar.db"));
        if (!QFile::exists(file)) {
            ModuleTestDatabase database(file, true);
        }
        // Without --verbose or --screenshot, the timing line is the only output expected.
        const Run run = host({QStringLiteral("--db"), file, QStringLiteral("--timing")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Exactly one line: a number with two decimals, for example "library start to window
        // shown: 412.37 ms", then a newline and nothing else.
        static const QRegularExpression line(
            QStringLiteral("^library start to window shown: [0-9]+\\.[0-9]{2} ms\n$"));
        QVERIFY2(line.match(run.out).hasMatch(), qPrintable(run.out));
    }

    void nonModalWindowEndsTheRunWhenClosed()
    {
        // Unlike toolbar.db, this database is set up on every run of the test.
        const QString file = m_dir.filePath(QStringLiteral("nonmodal.db"));
        {
            ModuleTestDatabase database(file, true);
            // Same offset as the clock-warning test. Here the first line is still the window
            // title, so no warning came first.
            database.setClockOffset(0.2); // a non-modal call never compares the clocks
        }
        const Run run = host({QStringLiteral("--db"), file, QStringLiteral("--non-modal"),
                              QStringLiteral("--screenshot"), QStringLiteral("nonmodal.png"),
                              QStringLiteral("--verbose")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts).value(0),
                 QStringLiteral("window: ") + listTitle);
        // The screenshot shows that the window was shown and closed by the host itself, which lets
        // the process end with status 0.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("nonmodal.png"))));
    }

    void shiftedServerClockShowsTheWarning()
    {
        const QString file = m_dir.filePath(QStringLiteral("clock.db"));
        {
            ModuleTestDatabase database(file, true);
            // Same offset as in the non-modal test, where it produces no warning.
            database.setClockOffset(0.2);
        }
        const Run run = host({QStringLiteral("--db"), file, QStringLiteral("--screenshot"),
                              QStringLiteral("warning.png"), QStringLiteral("--verbose")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The whole output is the message and the screenshot line, with no "window:" line, so the
        // verbose report covers only the warning box.
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("message: ") + clockWarning,
                              QStringLiteral("screenshot: warning.png")}));
        const QImage shot(m_dir.filePath(QStringLiteral("warning.png")));
        QVERIFY(!shot.isNull());
        QVERIFY(colourCount(shot) > 8);
    }

    // In these rows, status 1 marks failures at run time and status 2 a bad command-line value.
    void failuresEndWithAnErrorStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // The error line is matched only as a prefix, so the text after ORA-20010 may vary.
        QTest::newRow("unknown login")
            << QStringList{"--user", "NINGUEM"} << 1 << "erp-host: ORA-20010";
        QTest::newRow("missing database") << QStringList{"--db", "nao-existe.db"} << 1
                                          << "erp-host: nao-existe.db: no such database file";
        QTest::newRow("bad language")
            << QStringList{"--language", "9"} << 2 << "erp-host: --language must be 1, 2 or 3";
    }
    void failuresEndWithAnErrorStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The rows without --db need the default database in place. Its folder is made first
        // because ModuleTestDatabase is given a path inside it.
        const QString file = m_dir.filePath(QStringLiteral("demo/erp-demo.db"));
        if (!QFile::exists(file)) {
            QDir().mkpath(m_dir.filePath(QStringLiteral("demo")));
            ModuleTestDatabase database(file, true);
        }
        const Run run = host(arguments);
        QCOMPARE(run.exitCode, status);
        // Qt itself may warn on standard error before the host's own line.
        QVERIFY2(run.err.split('\n')
                         .filter(QRegularExpression('^' + QRegularExpression::escape(error)))
                         .size() == 1,
                 qPrintable(run.err));
        // The list title must not appear, so the host failed before the window was shown.
        QVERIFY(!run.out.contains(listTitle));
    }

    // A file given with --db is opened only when it is a whole ERP database:
    // anything else is refused with one line, and nothing is created or changed.
    void refusesWhatIsNoErpDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // %1: the file
        QTest::newRow("missing file") << "missing"
                                      << "erp-host: %1: no such database file";
        QTest::newRow("empty file") << "empty"
                                    << "erp-host: %1: not an ERP database (erpdb init creates one)";
        QTest::newRow("text file") << "text"
                                   << "erp-host: %1: not an ERP database (erpdb init creates one)";
        // Here the file is a full database with one table dropped, and the expected error names
        // that table.
        QTest::newRow("a schema missing")
            << "schema"
            << "erp-host: %1: the ERP database lacks KAVRO_PEC.PARAMETROS";
    }
    void refusesWhatIsNoErpDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        // Each row uses its own file name, so rows never see each other's files.
        const QString name = QStringLiteral("recusado-%1.db").arg(kind);
        const QString file = m_dir.filePath(name);
        // The empty and text files are written directly. "missing" creates nothing, and "schema"
        // builds a full database and then drops a table.
        if (kind == QLatin1String("empty") || kind == QLatin1String("text")) {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == QLatin1String("text"))
                text.write("CODIGO;DESCRICAO\n1;Picanha\n");
        } else if (kind == QLatin1String("schema")) {
            ModuleTestDatabase database(file, true);
            database.exec(QStringLiteral("drop table kavro_pec.parametros"));
        }
        // The listing and the file's bytes are taken beforehand, to show afterwards that the host
        // created and changed nothing.
        const QStringList filesBefore =
            QDir(m_dir.path()).entryList({QStringLiteral("recusado-*")}, QDir::Files);
        QFile content(file);
        // For the missing file, open fails and before stays empty.
        const QByteArray before = content.open(QIODevice::ReadOnly) ? content.readAll() : "";
        content.close();

        // The relative name resolves against the working directory that host() sets, and it is the
        // name the error text must quote.
        const Run run = host({QStringLiteral("--db"), name});
        QCOMPARE(run.exitCode, 1);
        // Exactly one line starting with "erp-host: " is allowed, and it must equal the row's text
        // with %1 replaced by the name; Qt's own warnings don't start that way and are ignored.
        QVERIFY2(run.err.split('\n').filter(QRegularExpression(QStringLiteral("^erp-host: "))) ==
                     QStringList{error.arg(name)},
                 qPrintable(run.err));
        QVERIFY(!run.out.contains(listTitle));
        // An equal listing shows that no file was created; for example, the missing file was not
        // made into an empty database.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("recusado-*")}, QDir::Files),
                 filesBefore);
        // For the missing file, open fails, and readAll on the unopened file then gives empty
        // bytes, which equals before.
        QVERIFY(content.open(QIODevice::ReadOnly) || kind == QLatin1String("missing"));
        QCOMPARE(content.readAll(), before);
    }

private:
    // Runs erp-host in the test folder with secrets in its environment and
    // checks that none of them shows in what it prints. `environment` sets
    // variables over the test's own; an empty value removes one.
    Run host(const QStringList& arguments, const QList<QPair<QString, QString>>& environment = {})
    {
        // The last entry is the full path of the demo database, so that path must never be printed
        // either. Leak messages report the position in this list, 0 to 3.
        const QStringList secrets{
            QStringLiteral("Pw7q2db9"), QStringLiteral("R0LESECRET0123456789ABCDEFGHI"),
            QStringLiteral("Senha5Arquivo"), m_dir.filePath(QStringLiteral("demo/erp-demo.db"))};
        // Rewritten before every run with a password entry; PCP_SETTINGS points the host at it.
        QFile settings(m_dir.filePath(QStringLiteral("pcp.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[Connection]\nPassword=Senha5Arquivo\n");
        settings.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set before the caller's overrides, so a row such as the xcb help row can replace it.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PCP_DB_PASSWORD"), secrets[0]);
        env.insert(QStringLiteral("PCP_ROLE_PASSWORD"), secrets[1]);
        // Both variables get the same value, which is reported as position 1 if it leaks.
        env.insert(QStringLiteral("ERPDB_ROLE_PASSWORD"), secrets[1]);
        env.insert(QStringLiteral("PCP_SETTINGS"), settings.fileName());
        // Applied last, so the caller's values override both the system environment and the values
        // set above.
        for (const auto& [name, value] : environment) {
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        // QStringLiteral requires HOST_PROGRAM to expand to a string literal.
        process.start(QStringLiteral(HOST_PROGRAM), arguments);
        Run run;
        // If the wait fails, for example after 120000 ms (two minutes), the process is killed and
        // reaped. The result keeps exitCode -1 and empty output, and the leak check is skipped.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crash also gives -1, so callers that expect status 0 fail either way.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        // A leak is only recorded here, so the caller's own checks still run; cleanup() then fails
        // the row.
        for (int i = 0; i < secrets.size(); ++i) {
            if (run.out.contains(secrets[i]) || run.err.contains(secrets[i]))
                m_leaks.append(QStringLiteral("secret %1 printed by: ").arg(i) +
                               arguments.join(' '));
        }
        return run;
    }

    // Created once for the test object and shared by every test; QTemporaryDir removes it when the
    // object is destroyed.
    QTemporaryDir m_dir;
    QStringList m_leaks;
};

QTEST_MAIN(TstHost)
#include "tst_host.moc"
