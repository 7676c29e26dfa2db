// Times the module's windows on a plant-size database (erpdb generate) against
// their limits, and prints each work's figure, the limit's and their ratio
// (medians of alternated runs):
// - the database work of a window: raw SQLite stepping, through prepared
//   statements kept between runs, the same statements the window ran (read
//   from its statement trace) for as many rows as the window read them;
// - the save with the change history recorded: the same save with the
//   parameter row's update trigger gone (limit 1.20);
// - another process's commit: the same commit with no window open;
// - the library's start (erp-host --timing: its library's load to its window
//   painted): bench_bare, a bare Qt program showing an empty window, from its
//   process's start to painted.
//
//   bench_windows FILE [RUNS [WORK]]   (FILE made by `erpdb generate`; WORK,
//   for profiling, runs only the works whose name holds it)
//
// FILE may be the URL of a server database grown by `erpdb generate URL`
// (or `--server URL`): the raw side is then libpq, preparing the text the
// dialect gives each traced statement and binding the same values, another
// process's commit is a libpq program's, and `--demo URL` names the demo
// database the detail editor at plant size is compared with.

#include "detail/AbaPesagemQuarteio.h"
#include "detail/TF_ParametroDetalhe.h"
#include "framework/TF_FiltroGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/SchemaNames.h"
#include "platform/erpdb/SqliteSession.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

#include "RawPq.h"

namespace {

const QString alias = QStringLiteral("Data_Base");
constexpr int company = 1;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void line(const QString& work, double module, const QString& limitName, double limit)
{
    std::printf("%-46s module %9.2f ms   %-14s %9.2f ms   ratio %5.2f\n", qPrintable(work), module,
                qPrintable(limitName), limit, limit > 0 ? module / limit : 0.0);
    std::fflush(stdout);
}

[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "bench_windows: %s\n", qPrintable(message));
    std::exit(1);
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// --- other processes --------------------------------------------------------

// The same commit of a libpq program on the server.
int commitOnServer(const QString& url)
{
    PGconn* conn = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("failed %s\n", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    PGresult* result = PQexec(conn, "BEGIN; UPDATE KAVRO_VEN.PRODUTO SET PESO_MEDIO = PESO_MEDIO "
                                    "WHERE SEQUENCIAL_PRODUTO = 1; COMMIT;");
    const double ms = msSince(timer);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::printf("failed %s after %.2f\n", PQresultErrorMessage(result), ms);
    else
        std::printf("%.3f\n", ms);
    PQclear(result);
    PQfinish(conn);
    return ok ? 0 : 1;
}

// Child mode: one commit of another program on the file, its time printed.
int commitOnce(const QString& file)
{
    if (db::DatabaseName::isServerUrl(file))
        return commitOnServer(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 5000);
    QElapsedTimer timer;
    timer.start();
    const int rc = sqlite3_exec(db,
                                "BEGIN IMMEDIATE; UPDATE KAVRO_VEN__PRODUTO SET PESO_MEDIO = "
                                "PESO_MEDIO WHERE SEQUENCIAL_PRODUTO = 1; COMMIT;",
                                nullptr, nullptr, nullptr);
    const double ms = msSince(timer);
    if (rc != SQLITE_OK) {
        std::printf("failed %s after %.2f\n", sqlite3_errmsg(db), ms);
        sqlite3_close(db);
        return 1;
    }
    std::printf("%.3f\n", ms);
    sqlite3_close(db);
    return 0;
}

// From the start of the process to its first line on standard output; the
// process is then waited for.
double msToFirstLine(const QString& program, const QStringList& arguments,
                     QString* output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double ms = -1;
    while (ms < 0 && process.waitForReadyRead(120000)) {
        if (process.canReadLine())
            ms = msSince(timer);
    }
    if (ms < 0 || !process.waitForFinished(120000) || process.exitCode() != 0)
        die(program + QStringLiteral(" failed: ") +
            QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput()));
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return ms;
}

double processMs(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        die(program + QStringLiteral(" failed: ") +
            QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput()));
    const double ms = msSince(timer);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return ms;
}

// --- the raw side: statements of a trace, stepped on SQLite ------------------

struct Step {
    QString sql;   // as traced
    int rows = -1; // rows read; -1: to the end
    bool writes = false;
    double workMs = 0; // the module's time for it, as the trace counts it
};

// The statements a trace holds that started between the byte offsets `from`
// and `until`, each with the rows its reader took (their lines may come
// later, when the reader is closed) and the time the module spent on it.
// Blocks are replaced by their own statements, which the trace holds as
// "(in block)" lines.
QList<Step> readTrace(const QString& path, qint64 from, qint64 until)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(from);
    QList<Step> steps;
    std::map<QString, qsizetype> open; // statement -> its step waiting for its rows line
    static const QRegularExpression rowsMark(QStringLiteral(
        R"(^(\(in block\) )?\((closed after )?(\d+) rows?, ([\d.]+) ms of work\) )"));
    qint64 at = from;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        const qint64 lineStart = at;
        at += raw.size();
        const QStringList fields = QString::fromUtf8(raw).trimmed().split(u'\t');
        if (fields.size() != 4 || fields.at(3).endsWith(QLatin1String("failed")))
            continue;
        QString statement = fields.at(1);
        const QRegularExpressionMatch rows = rowsMark.match(statement);
        if (rows.hasMatch()) {
            statement.remove(0, rows.capturedLength());
            const auto waiting = open.find(statement);
            if (waiting != open.end()) {
                Step& step = steps[waiting->second];
                if (!rows.captured(2).isEmpty())
                    step.rows = rows.captured(3).toInt();
                step.workMs = rows.captured(4).toDouble();
                open.erase(waiting);
            }
            continue;
        }
        if (lineStart >= until)
            continue;
        if (statement.startsWith(QLatin1String("(in block) ")))
            statement.remove(0, 11);
        const QString head = statement.section(u' ', 0, 0).toUpper();
        if (head == QLatin1String("BEGIN") || head == QLatin1String("DECLARE"))
            continue;
        Step step;
        step.sql = statement;
        step.writes = head == QLatin1String("UPDATE") || head == QLatin1String("INSERT") ||
                      head == QLatin1String("DELETE");
        step.workMs = fields.at(3).section(u' ', 0, 0).toDouble();
        open[statement] = steps.size();
        steps.append(step);
    }
    return steps;
}

double workOf(const QList<Step>& steps)
{
    double ms = 0;
    for (const Step& step : steps)
        ms += step.workMs;
    return ms;
}

// The traced statements run again by the raw side.
class Replay {
public:
    virtual ~Replay() = default;
    virtual void setSteps(QList<Step> steps) = 0;
    virtual int size() const = 0;
    // The statements' time: the trace the module's figure comes from times
    // statements, not the commit, so neither side counts the transaction's ends.
    virtual double run() = 0;
};

// Runs a list of traced statements on SQLite, their prepared statements kept
// between runs as the module's connection keeps its own.
class RawReplay : public Replay {
public:
    RawReplay(sqlite3* db, std::shared_ptr<erpdb::SqliteSession> session, QVariantMap values)
        : m_db(db), m_session(std::move(session)), m_values(std::move(values))
    {
    }
    ~RawReplay() override
    {
        for (auto& [sql, stmt] : m_prepared)
            sqlite3_finalize(stmt);
    }

    void setSteps(QList<Step> steps) override
    {
        m_steps = std::move(steps);
        for (const Step& step : std::as_const(m_steps))
            prepared(step.sql);
    }
    int size() const override { return int(m_steps.size()); }

    double run() override
    {
        const bool writes =
            std::any_of(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.writes; });
        if (writes)
            sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        QElapsedTimer timer;
        timer.start();
        for (const Step& step : std::as_const(m_steps)) {
            sqlite3_stmt* stmt = prepared(step.sql);
            bind(stmt);
            int n = 0;
            while ((step.rows < 0 || n < step.rows) && sqlite3_step(stmt) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(stmt);
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                        m_sink += sqlite3_column_bytes(stmt, c);
                    else
                        m_sink += int(sqlite3_column_double(stmt, c));
                }
                ++n;
            }
            sqlite3_reset(stmt);
        }
        const double ms = msSince(timer);
        if (writes)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return ms;
    }

private:
    sqlite3_stmt* prepared(const QString& sql)
    {
        const auto found = m_prepared.find(sql);
        if (found != m_prepared.end())
            return found->second;
        QString text;
        try {
            text = erpdb::SchemaNames::toStored(m_session->dialect().translate(sql).sql);
        } catch (const db::DbError& error) {
            die(error.message() + QStringLiteral(": ") + sql);
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ") + text);
        m_prepared[sql] = stmt;
        return stmt;
    }

    // Values by parameter name, as the window bound them; a name the bench
    // does not know is bound null.
    void bind(sqlite3_stmt* stmt)
    {
        sqlite3_clear_bindings(stmt);
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt, i);
            if (!raw)
                continue;
            const QVariant value = m_values.value(QString::fromUtf8(raw + 1).toUpper());
            if (!value.isValid() || value.isNull())
                continue;
            if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(stmt, i, value.toDouble());
            }
        }
    }

    sqlite3* m_db;
    std::shared_ptr<erpdb::SqliteSession> m_session;
    QVariantMap m_values;
    QList<Step> m_steps;
    std::map<QString, sqlite3_stmt*> m_prepared;
    qint64 m_sink = 0;
};

// Runs a list of traced statements on the server through libpq: each the
// text the dialect gives it, prepared once, the window's values bound as the
// driver binds them (numbers as numeric, dates as timestamps, texts typed by
// their place). A statement the window read to its end is run whole; one it
// stopped reading is read through a cursor for as many rows.
class PqReplay : public Replay {
public:
    PqReplay(PGconn* conn, QVariantMap values) : m_raw(conn), m_values(std::move(values)) {}

    void setSteps(QList<Step> steps) override
    {
        m_steps.clear();
        for (Step& step : steps) {
            Prepared p;
            p.step = std::move(step);
            QStringList names;
            const QByteArray text = RawPq::serverText(p.step.sql, &names);
            std::vector<Oid> types;
            for (const QString& name : std::as_const(names)) {
                const QVariant value = m_values.value(name);
                QByteArray bytes;
                Oid type = 0;
                switch (value.typeId()) {
                case QMetaType::Double:
                    type = 1700;
                    bytes = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                .toLatin1();
                    break;
                case QMetaType::QDateTime:
                    type = 1114;
                    bytes = value.toDateTime()
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                .toLatin1();
                    break;
                default:
                    bytes = value.toString().toUtf8();
                }
                types.push_back(type);
                p.values.push_back(bytes);
                p.nulls.push_back(value.isNull() || bytes.isEmpty());
            }
            const bool cursor = p.step.rows >= 0;
            p.sql = cursor ? "DECLARE raw_cursor NO SCROLL CURSOR FOR " + text : text;
            QByteArray error;
            p.name = m_raw.prepared(p.sql, types, &error);
            if (p.name.isEmpty())
                die(QString::fromUtf8(error) + QStringLiteral(": ") + QString::fromUtf8(p.sql));
            if (cursor)
                p.fetch = m_raw.prepared(
                    "FETCH FORWARD " + QByteArray::number(p.step.rows) + " FROM raw_cursor", {});
            m_steps.push_back(std::move(p));
        }
    }
    int size() const override { return int(m_steps.size()); }

    double run() override
    {
        const bool writes = std::any_of(m_steps.begin(), m_steps.end(),
                                        [](const Prepared& p) { return p.step.writes; });
        if (writes)
            m_raw.exec("BEGIN");
        QElapsedTimer timer;
        timer.start();
        for (const Prepared& p : m_steps) {
            std::vector<const char*> values;
            for (size_t i = 0; i < p.values.size(); ++i)
                values.push_back(p.nulls[i] ? nullptr : p.values[i].constData());
            if (p.fetch.isEmpty()) {
                PGresult* result = m_raw.run(p.name, values);
                read(result);
                PQclear(result);
                continue;
            }
            if (!writes)
                m_raw.exec("BEGIN");
            PQclear(m_raw.run(p.name, values));
            PGresult* result = m_raw.run(p.fetch, {});
            read(result);
            PQclear(result);
            m_raw.exec("CLOSE raw_cursor");
            if (!writes)
                m_raw.exec("COMMIT");
        }
        const double ms = msSince(timer);
        if (writes)
            m_raw.exec("COMMIT");
        return ms;
    }

private:
    struct Prepared {
        Step step;
        QByteArray sql;
        QByteArray name;
        QByteArray fetch; // the cursor's FETCH, when read through one
        std::vector<QByteArray> values;
        std::vector<bool> nulls;
    };

    // Every value of every row: numbers as doubles, other values as texts.
    void read(PGresult* result)
    {
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        std::vector<bool> number(size_t(columns), false);
        for (int c = 0; c < columns; ++c) {
            const Oid type = PQftype(result, c);
            number[size_t(c)] = type == 20 || type == 21 || type == 23 || type == 700 ||
                                type == 701 || type == 1700;
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, r, c))
                    continue;
                if (number[size_t(c)])
                    m_sink += qint64(std::strtod(PQgetvalue(result, r, c), nullptr));
                else
                    m_sink += QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c))
                                  .size();
            }
        }
    }

    RawPq m_raw;
    QVariantMap m_values;
    std::vector<Prepared> m_steps;
    qint64 m_sink = 0;
};

// --- the module's side ------------------------------------------------------

// Runs `action` once the next window of class T has painted, with the time
// of that paint since `since` started.
template <class T> class WhenShown : public QObject {
public:
    WhenShown(const QElapsedTimer& since, std::function<void(T*, double)> action)
        : m_since(since), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint) {
            if (auto* window = qobject_cast<T*>(watched)) {
                m_seen = true;
                const double ms = msSince(m_since);
                QPointer<T> target(window);
                QTimer::singleShot(0, this, [this, target, ms] {
                    if (target)
                        m_action(target, ms);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_since;
    std::function<void(T*, double)> m_action;
    bool m_seen = false;
};

void waitPainted(QWidget* window)
{
    bool painted = false;
    QElapsedTimer since;
    since.start();
    WhenShown<QWidget> watch(since, [&](QWidget*, double) { painted = true; });
    QTest::qWaitFor([&] { return painted; }, 10000);
}

class Bench {
public:
    Bench(const QString& file, int runs, const QString& only, const QString& demo)
        : m_file(file), m_runs(runs), m_only(only), m_demo(demo),
          m_server(db::DatabaseName::isServerUrl(file))
    {
    }

    int run();

private:
    void open(const QString& file, bool traced);
    void close();
    qint64 traceSize() const { return QFileInfo(m_tracePath).size(); }
    QVariantMap values() const;

    // The works, each as the module does it; every one leaves the windows as
    // it found them. The time of the work is returned.
    double listShown();
    double editorOpened();
    double saved(int run);
    double searchWork(const std::function<double(TF_PesquisaGlobal5*)>& inDialog);
    double searchShown();
    double contendo();
    double titleClick();
    double filtered();
    void unfiltered();
    double commitWith(const std::function<void(const std::function<void()>&)>& withWindow);
    void measureHistory();
    void recordHistory(bool on);

    bool positionOnCompany(int code);
    void withEditor(const std::function<void(TF_ParametroDetalhe*)>& action);
    void withSearch(const std::function<void(TF_PesquisaGlobal5*)>& action);

    struct Work {
        QString name;
        std::function<double(int)> module;
        // Puts back what the work changed, outside its timing.
        std::function<void()> after = [] {};
        bool plainScan = false; // the limit is SQLite's own scan
    };
    void measure(Work& work);
    // The part of the trace a work's timing covers, when not the whole work.
    void markStart() { m_markStart = traceSize(); }
    void markEnd() { m_markEnd = traceSize(); }
    qint64 m_markStart = -1;
    qint64 m_markEnd = -1;

    QString m_file;
    int m_runs;
    QString m_only; // for profiling: only the works whose name holds it
    QString m_demo; // the server's demo database
    bool m_server;
    static bool onServer(const QString& name) { return db::DatabaseName::isServerUrl(name); }

    // On the server, the database work of erp-host's start done by raw
    // libpq, on a connection of its own opened as the host opens its own: the
    // host's session statements, then the library's (those after the host's
    // last session row). Gives the whole time, and the library's part in
    // `libraryMs`.
    double rawStart(const QList<Step>& host, const QList<Step>& library, double* libraryMs) const
    {
        QElapsedTimer whole;
        whole.start();
        auto* conn = static_cast<PGconn*>(pgdb::PgConnection::openNative(m_file));
        {
            PqReplay replay(conn, values());
            replay.setSteps(host);
            replay.run();
            QElapsedTimer part;
            part.start();
            replay.setSteps(library);
            replay.run();
            *libraryMs = msSince(part);
        }
        pgdb::PgConnection::closeNative(conn);
        return msSince(whole);
    }

    // The statements of erp-host's start, from a traced run of it, split into
    // the host's session statements and the library's.
    void startSteps(QList<Step>& host, QList<Step>& library) const
    {
        const QString trace = m_dir.filePath(QStringLiteral("start-trace.txt"));
        QFile::remove(trace);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ERPDB_TRACE"), trace);
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/erp-host"),
                      {QStringLiteral("--db"), m_file, QStringLiteral("--timing")});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            die(QStringLiteral("erp-host failed: ") +
                QString::fromUtf8(process.readAllStandardError()));
        const QList<Step> all = readTrace(trace, 0, QFileInfo(trace).size());
        qsizetype split = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].sql.startsWith(QLatin1String("insert into kavro.kavro_session"),
                                      Qt::CaseInsensitive))
                split = i + 1;
        }
        if (split == 0 || split == all.size())
            die(QStringLiteral("erp-host's start trace has no session rows"));
        host = all.mid(0, split);
        library = all.mid(split);
    }

    // The library's start to the list shown, against a bare Qt program showing
    // an empty window: erp-host times its library from its load to the window
    // painted; the bare program is timed from the start of its process to the
    // line it prints once painted. Beside it, for information, erp-host's
    // process from its start, and the whole run with a screenshot written.
    // On the server the limit adds raw libpq doing the start's database work
    // (the bare program does none): the library's statements to the library's
    // start, the connection and every statement to the process's.
    void measureStart() const
    {
        const QString bin = QCoreApplication::applicationDirPath();
        const QString host = bin + QStringLiteral("/erp-host");
        const QString bare = bin + QStringLiteral("/bench_bare");
        const QString png = m_dir.filePath(QStringLiteral("shot.png"));
        static const QRegularExpression reported(
            QStringLiteral("^library start to window shown: ([0-9.]+) ms$"),
            QRegularExpression::MultilineOption);
        std::vector<double> library, process, bareShown, hostWhole, bareWhole;
        std::vector<double> rawLibrary, rawWhole;
        QList<Step> hostSteps, librarySteps;
        if (m_server)
            startSteps(hostSteps, librarySteps);
        for (int i = 0; i < m_runs; ++i) {
            if (m_server) {
                double part = 0;
                rawWhole.push_back(rawStart(hostSteps, librarySteps, &part));
                rawLibrary.push_back(part);
            }
            QString output;
            process.push_back(msToFirstLine(
                host, {QStringLiteral("--db"), m_file, QStringLiteral("--timing")}, &output));
            const QRegularExpressionMatch m = reported.match(output);
            if (!m.hasMatch())
                die(QStringLiteral("erp-host --timing printed: ") + output);
            library.push_back(m.captured(1).toDouble());
            bareShown.push_back(msToFirstLine(bare, {}));
            hostWhole.push_back(processMs(
                host, {QStringLiteral("--db"), m_file, QStringLiteral("--screenshot"), png}));
            bareWhole.push_back(processMs(bare, {png}));
        }
        if (m_server) {
            std::printf("raw libpq start: %d library statements %.2f ms, with the connection "
                        "and %d host statements %.2f ms\n",
                        int(librarySteps.size()), median(rawLibrary), int(hostSteps.size()),
                        median(rawWhole));
            line(QStringLiteral("library start to list shown"), median(library),
                 QStringLiteral("Qt + libpq"), median(bareShown) + median(rawLibrary));
            line(QStringLiteral("process start to list shown (erp-host)"), median(process),
                 QStringLiteral("Qt + libpq"), median(bareShown) + median(rawWhole));
            line(QStringLiteral("whole run with a screenshot (erp-host)"), median(hostWhole),
                 QStringLiteral("Qt + libpq"), median(bareWhole) + median(rawWhole));
            return;
        }
        line(QStringLiteral("library start to list shown"), median(library),
             QStringLiteral("bare Qt"), median(bareShown));
        line(QStringLiteral("process start to list shown (erp-host)"), median(process),
             QStringLiteral("bare Qt"), median(bareShown));
        line(QStringLiteral("whole run with a screenshot (erp-host)"), median(hostWhole),
             QStringLiteral("bare Qt"), median(bareWhole));
    }
    QTemporaryDir m_dir;
    QString m_tracePath;
    db::NativeHandle m_handle = nullptr;
    bool m_handleOnServer = false;
    QByteArray m_historyTrigger; // the update trigger, while dropped
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<TF_Parametro> m_list;
    double m_memoryGrowth = 0;
    double m_firstGrowth = -1; // the first search of the process
};

void Bench::open(const QString& file, bool traced)
{
    if (traced)
        qputenv("ERPDB_TRACE", QFile::encodeName(m_tracePath));
    else
        qunsetenv("ERPDB_TRACE");
    m_handleOnServer = onServer(file);
    m_handle = onServer(file) ? pgdb::PgConnection::openNative(file)
                              : erpdb::ErpConnection::openNative(file);
    m_connection = std::make_unique<db::Connection>(
        alias, onServer(file) ? QStringLiteral("PGDB") : QStringLiteral("ERPDB"));
    m_connection->attach(m_handle);
    db::Query session(alias, {QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;")});
    session.paramByName(QStringLiteral("e")).setFloat(company);
    session.execSql();
    m_list = std::make_unique<TF_Parametro>();
    m_list->show();
    waitPainted(m_list.get());
    m_list->activateWindow();
    QApplication::setActiveWindow(m_list.get());
}

void Bench::close()
{
    m_list.reset();
    m_connection->detach();
    m_connection.reset();
    if (m_handleOnServer)
        pgdb::PgConnection::closeNative(m_handle);
    else
        erpdb::ErpConnection::closeNative(m_handle);
    m_handle = nullptr;
}

// What the windows bind, by name: the company's parameter row (also as the
// OLD_ values of an update), the session's company, the search text and the
// filter's values.
QVariantMap Bench::values() const
{
    QVariantMap map;
    if (m_handleOnServer) {
        // Dates as date-times, numbers as doubles, as the module's fields hold them.
        PGresult* result = PQexec(static_cast<PGconn*>(m_handle),
                                  "SELECT * FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1");
        for (int c = 0; PQntuples(result) > 0 && c < PQnfields(result); ++c) {
            const QString name = QString::fromUtf8(PQfname(result, c)).toUpper();
            const Oid type = PQftype(result, c);
            const QByteArray text = PQgetvalue(result, 0, c);
            QVariant value;
            if (PQgetisnull(result, 0, c))
                value = QVariant(type == 1114   ? QMetaType::fromType<QDateTime>()
                                 : type == 1700 ? QMetaType::fromType<double>()
                                                : QMetaType::fromType<QString>());
            else if (type == 1114)
                value = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
            else if (type == 1700 || type == 20 || type == 21 || type == 23)
                value = text.toDouble();
            else
                value = QString::fromUtf8(text);
            map.insert(name, value);
            map.insert(QStringLiteral("OLD_") + name, value);
        }
        PQclear(result);
        if (company != 1)
            die(QStringLiteral("the server's parameter row is read for company 1 only"));
    }
    sqlite3* db = m_handleOnServer ? nullptr : static_cast<sqlite3*>(m_handle);
    sqlite3_stmt* stmt = nullptr;
    if (db)
        sqlite3_prepare_v2(db, "SELECT * FROM KAVRO_PCP__PARAMETROS WHERE CODIGO_EMPRESA = ?", -1,
                           &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, company);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c)).toUpper();
            QVariant value;
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_TEXT:
                value =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                break;
            default:
                value = sqlite3_column_double(stmt, c);
            }
            map.insert(name, value);
            map.insert(QStringLiteral("OLD_") + name, value);
        }
    }
    sqlite3_finalize(stmt);
    map.insert(QStringLiteral("CODIGO_EMPRESA"), double(company));
    map.insert(QStringLiteral("EMPRESA"), double(company));
    map.insert(TF_PesquisaGlobal5::parametro.toUpper(), QStringLiteral("%ZZZ%"));
    // The filter's two values, bound as the filter builder binds them: as text.
    map.insert(QStringLiteral("FILTRO_1"), QStringLiteral("10"));
    map.insert(QStringLiteral("FILTRO_2"), QStringLiteral("150"));
    // erp-host's session statements, as it binds them by default.
    map.insert(QStringLiteral("LOGIN"), QStringLiteral("KAVRO"));
    map.insert(QStringLiteral("NAME"), QStringLiteral("*BDE*LANGUAGE"));
    map.insert(QStringLiteral("VALUE"), QStringLiteral("1"));
    map.insert(QStringLiteral("POSITION"), 1.0);
    return map;
}

bool Bench::positionOnCompany(int code)
{
    db::Query& table = *m_list->MainTable;
    for (table.first(); !table.eof(); table.next())
        if (table.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat() == code)
            return true;
    return false;
}

double Bench::listShown()
{
    QElapsedTimer timer;
    timer.start();
    double ms = 0;
    {
        auto list = std::make_unique<TF_Parametro>();
        bool painted = false;
        WhenShown<TF_Parametro> watch(timer, [&](TF_Parametro*, double at) {
            ms = at;
            painted = true;
        });
        list->show();
        QTest::qWaitFor([&] { return painted; }, 10000);
        list->close();
    }
    return ms;
}

void Bench::withEditor(const std::function<void(TF_ParametroDetalhe*)>& action)
{
    if (!positionOnCompany(company))
        die(QStringLiteral("company row not listed"));
    QElapsedTimer since;
    since.start();
    WhenShown<TF_ParametroDetalhe> watch(since, [&](TF_ParametroDetalhe* editor, double) {
        action(editor);
        if (editor->isVisible())
            editor->done(QDialog::Rejected);
    });
    m_list->B_Altera->click();
    if (!watch.seen())
        die(QStringLiteral("the detail editor did not open"));
}

double Bench::editorOpened()
{
    if (!positionOnCompany(company))
        die(QStringLiteral("company row not listed"));
    // Alt+A reaches the active window only.
    m_list->activateWindow();
    QApplication::setActiveWindow(m_list.get());
    QTest::qWaitFor([this] { return QApplication::activeWindow() == m_list.get(); });
    QElapsedTimer timer;
    double ms = 0;
    WhenShown<TF_ParametroDetalhe> watch(timer, [&](TF_ParametroDetalhe* editor, double at) {
        ms = at;
        editor->done(QDialog::Rejected);
    });
    timer.start();
    QTest::keyClick(m_list.get(), Qt::Key_A, Qt::AltModifier);
    if (!watch.seen())
        die(QStringLiteral("the detail editor did not open (%1 %2)")
                .arg(m_list->B_Altera->isEnabled())
                .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                  : QStringLiteral("none")));
    return ms;
}

// A changed row saved with all its checks; the value alternates so that the
// database ends as it began.
double Bench::saved(int run)
{
    double ms = 0;
    withEditor([&](TF_ParametroDetalhe* editor) {
        // The editor edits the list's row; its own query only reads it.
        (void)editor;
        db::Query& row = *m_list->MainTable;
        row.edit();
        db::Field* field = row.fieldByName(QStringLiteral("LIMITE_PESO_MINIMO_QUARTEIO"));
        field->setValue(run % 2 == 0 ? 12.5 : 0.0);
        markStart();
        QElapsedTimer timer;
        timer.start();
        editor->B_Grava->click();
        ms = msSince(timer);
        markEnd();
    });
    return ms;
}

void Bench::withSearch(const std::function<void(TF_PesquisaGlobal5*)>& action)
{
    withEditor([&](TF_ParametroDetalhe* editor) {
        AbaPesagemQuarteio& tab = *editor->TS_PesagemQuarteio;
        editor->PageControl1->setCurrentWidget(&tab);
        QCoreApplication::processEvents();
        QElapsedTimer since;
        since.start();
        WhenShown<TF_PesquisaGlobal5> watch(since, [&](TF_PesquisaGlobal5* dialog, double) {
            action(dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        tab.B_AdicionaProduto->click();
        if (!watch.seen())
            die(QStringLiteral("the search dialog did not open"));
    });
}

double Bench::searchShown()
{
    double ms = 0;
    withEditor([&](TF_ParametroDetalhe* editor) {
        AbaPesagemQuarteio& tab = *editor->TS_PesagemQuarteio;
        editor->PageControl1->setCurrentWidget(&tab);
        QCoreApplication::processEvents();
        const double before = residentMb();
        QElapsedTimer timer;
        WhenShown<TF_PesquisaGlobal5> watch(timer, [&](TF_PesquisaGlobal5* dialog, double at) {
            ms = at;
            markEnd();
            // The grid as the user sees it, then scrolled down a few pages.
            auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
            for (int i = 0; i < 5 && grid; ++i) {
                QTest::keyClick(grid, Qt::Key_PageDown);
                QCoreApplication::processEvents();
            }
            const double growth = residentMb() - before;
            if (m_firstGrowth < 0)
                m_firstGrowth = growth;
            else
                m_memoryGrowth = std::max(m_memoryGrowth, growth);
            dialog->done(QDialog::Rejected);
        });
        markStart();
        timer.start();
        tab.B_AdicionaProduto->click();
        if (!watch.seen())
            die(QStringLiteral("the search dialog did not open"));
    });
    return ms;
}

double Bench::contendo()
{
    double ms = 0;
    withSearch([&](TF_PesquisaGlobal5* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Word_Search"))
            ->setText(QStringLiteral("zzz"));
        auto* button = dialog->findChild<QToolButton*>(QStringLiteral("B_Localizar"));
        markStart();
        QElapsedTimer timer;
        timer.start();
        button->click();
        QCoreApplication::processEvents();
        ms = msSince(timer);
        markEnd();
    });
    return ms;
}

double Bench::titleClick()
{
    double ms = 0;
    withSearch([&](TF_PesquisaGlobal5* dialog) {
        auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
        QHeaderView* header = grid->horizontalHeader();
        int section = 0;
        while (section < header->count() && grid->isColumnHidden(section))
            ++section;
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        markStart();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ms = msSince(timer);
        markEnd();
    });
    return ms;
}

double Bench::filtered()
{
    m_list->Q_Criterio_Filtro2 = {{QString(), QStringLiteral("CODIGO_EMPRESA"),
                                   QStringLiteral("MAIOR"), QStringLiteral("10"), QString()},
                                  {QStringLiteral("E"), QStringLiteral("CODIGO_EMPRESA"),
                                   QStringLiteral("MENOR"), QStringLiteral("150"), QString()}};
    double ms = 0;
    QElapsedTimer timer;
    QElapsedTimer since;
    since.start();
    WhenShown<framework::TF_FiltroGlobal2> watch(since,
                                                 [&](framework::TF_FiltroGlobal2* builder, double) {
                                                     markStart();
                                                     timer.start();
                                                     builder->B_OK1->click();
                                                 });
    m_list->B_Filtro->click();
    QCoreApplication::processEvents();
    ms = msSince(timer);
    markEnd();
    return ms;
}

// The whole list again.
void Bench::unfiltered()
{
    m_list->Q_Criterio_Filtro2.clear();
    QElapsedTimer since;
    since.start();
    WhenShown<framework::TF_FiltroGlobal2> watch(
        since, [&](framework::TF_FiltroGlobal2* builder, double) { builder->B_OK1->click(); });
    m_list->B_Filtro->click();
}

// Another process's commit while `withWindow` keeps a window open.
double Bench::commitWith(const std::function<void(const std::function<void()>&)>& withWindow)
{
    double ms = -1;
    withWindow([&] {
        QString out;
        processMs(QCoreApplication::applicationFilePath(), {QStringLiteral("--commit"), m_file},
                  &out);
        bool ok = false;
        ms = out.toDouble(&ok);
        if (!ok)
            die(QStringLiteral("commit: ") + out);
    });
    return ms;
}

// The save as a planner waits for it (Alt+G to the editor's return), with
// the parameter row's changes recorded and with its update trigger gone.
// Blocks of saves alternate the two; a toggle's first save, which prepares
// its statements again, is not counted.
void Bench::measureHistory()
{
    std::vector<double> recorded, plain;
    int save = 0;
    for (int block = 0; block < 2 * m_runs; ++block) {
        const bool on = block % 2 == 0;
        recordHistory(on);
        saved(save++);
        for (int k = 0; k < 3; ++k)
            (on ? recorded : plain).push_back(saved(save++));
    }
    recordHistory(true);
    line(QStringLiteral("save of a changed row, history recorded"), median(recorded),
         QStringLiteral("not recorded"), median(plain));
    std::printf("  (limit for the history: ratio 1.20)\n");
}

void Bench::recordHistory(bool on)
{
    if (m_server) {
        auto* conn = static_cast<PGconn*>(pgdb::PgConnection::openNative(m_file));
        RawPq raw(conn);
        raw.exec(on ? "ALTER TABLE kavro_pcp.parametros ENABLE TRIGGER thu_parametros"
                    : "ALTER TABLE kavro_pcp.parametros DISABLE TRIGGER thu_parametros");
        pgdb::PgConnection::closeNative(conn);
        return;
    }
    // The module's own connection: the file's check of its triggers is
    // done when it opens, and the module keeps it open.
    auto* db = static_cast<sqlite3*>(m_handle);
    const auto exec = [db](const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            die(QString::fromUtf8(error) + QStringLiteral(": ") + QString::fromUtf8(sql));
    };
    if (!on) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = "
                           "'KAVRO_PCP__THU_PARAMETROS'",
                           -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            m_historyTrigger = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        if (m_historyTrigger.isEmpty())
            die(QStringLiteral("the file has no history trigger on KAVRO_PCP.PARAMETROS"));
        exec("DROP TRIGGER KAVRO_PCP__THU_PARAMETROS");
    } else if (!m_historyTrigger.isEmpty()) {
        exec(m_historyTrigger);
        m_historyTrigger.clear();
    }
}

void Bench::measure(Work& work)
{
    // One run to learn the statements, then the runs that count, alternated
    // with the raw ones.
    QList<Step> steps;
    std::vector<double> wall, module, raw;
    sqlite3* plain = nullptr;
    if (work.plainScan && !m_server)
        sqlite3_open_v2(m_file.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<Replay> replaying;
    // The raw side's own connection, set up as the module's is: a command
    // of its own on the module's connection would end the module's reading.
    std::unique_ptr<void, void (*)(void*)> rawConnection(
        m_server ? pgdb::PgConnection::openNative(m_file) : nullptr,
        [](void* handle) { pgdb::PgConnection::closeNative(handle); });
    if (m_server)
        replaying = std::make_unique<PqReplay>(static_cast<PGconn*>(rawConnection.get()), values());
    else
        replaying = std::make_unique<RawReplay>(
            plain ? plain : static_cast<sqlite3*>(m_handle),
            std::make_shared<erpdb::SqliteSession>(static_cast<sqlite3*>(m_handle), false),
            values());
    Replay& replay = *replaying;
    for (int i = 0; i <= m_runs; ++i) {
        const qint64 before = traceSize();
        m_markStart = m_markEnd = -1;
        const double ms = work.module(i);
        const qint64 until = m_markEnd >= 0 ? m_markEnd : traceSize();
        work.after();
        const QList<Step> done =
            readTrace(m_tracePath, m_markStart >= 0 ? m_markStart : before, until);
        if (i == 0) {
            steps = done;
            if (plain)
                for (Step& step : steps)
                    step.sql.replace(QStringLiteral("NVL("), QStringLiteral("IFNULL("),
                                     Qt::CaseInsensitive);
            replay.setSteps(steps);
            replay.run();
            // When profiling, the statements of the work too.
            if (!m_only.isEmpty())
                for (const Step& step : std::as_const(steps))
                    std::printf("  %8.3f ms  %6d rows  %s\n", step.workMs, step.rows,
                                m_server ? RawPq::serverText(step.sql).constData()
                                         : qPrintable(step.sql.left(150)));
            continue;
        }
        wall.push_back(ms);
        module.push_back(workOf(done));
        raw.push_back(replay.run());
    }
    if (plain)
        sqlite3_close(plain);
    const double r = median(raw);
    std::printf("%-40s %3d stmts  wall %8.2f  module db %8.2f  %s %8.2f ms  ratio %5.2f "
                "(wall %6.2f)\n",
                qPrintable(work.name), replay.size(), median(wall), median(module),
                plain      ? "SQLite scan"
                : m_server ? "raw libpq  "
                           : "raw SQLite ",
                r, r > 0 ? median(module) / r : 0.0, r > 0 ? median(wall) / r : 0.0);
    std::fflush(stdout);
}

int Bench::run()
{
    m_tracePath = m_dir.filePath(QStringLiteral("trace.txt"));
    erpdb::ErpConnection::registerDriver();
    pgdb::PgConnection::registerDriver();
    ui::ErrorRouter::setHandler([](const std::exception& error) {
        die(QStringLiteral("window error: ") + ui::ErrorRouter::messageOf(error));
    });
    ui::Prompt::setHandler([this](const ui::PromptRequest& request) {
        // When profiling, the questions the works answered too.
        if (!m_only.isEmpty())
            std::printf("  answered: %s\n", qPrintable(request.text));
        return ui::PromptButton::Yes;
    });

    std::vector<Work> works{
        {QStringLiteral("list window opened and shown"), [this](int) { return listShown(); }},
        {QStringLiteral("detail editor opened (Alt+A)"), [this](int) { return editorOpened(); }},
        {QStringLiteral("save of a changed row"), [this](int i) { return saved(i); }},
        {QStringLiteral("search dialog, first page of 1M"), [this](int) { return searchShown(); }},
        {QStringLiteral("\"Contendo\" over 1M products"), [this](int) { return contendo(); }, [] {},
         true},
        {QStringLiteral("title click, search dialog"), [this](int) { return titleClick(); }},
        {QStringLiteral("two-condition filter, list"), [this](int) { return filtered(); },
         [this] { unfiltered(); }},
    };

    // The module's connection traces its statements: what the raw side runs,
    // and the module's own time for them.
    open(m_file, true);
    std::printf("plant database %s; medians of %d runs; times in ms; module db: the module's "
                "time for its statements, as its trace counts it\n",
                qPrintable(m_file), m_runs);
    for (Work& work : works)
        if (m_only.isEmpty() || work.name.contains(m_only))
            measure(work);
    if (m_only.isEmpty() || QStringLiteral("save of a changed row").contains(m_only))
        measureHistory();
    if (!m_only.isEmpty()) {
        if (QStringLiteral("library start to list shown").contains(m_only))
            measureStart();
        return 0;
    }

    // Another process's commit, alone and with each window open.
    const auto alone = [](const std::function<void()>& commit) { commit(); };
    const auto list = [this](const std::function<void()>& commit) {
        TF_Parametro window;
        window.show();
        waitPainted(&window);
        commit();
        window.close();
    };
    const auto editor = [this](const std::function<void()>& commit) {
        withEditor([&](TF_ParametroDetalhe* window) {
            window->PageControl1->setCurrentWidget(window->TS_PesagemQuarteio);
            QCoreApplication::processEvents();
            commit();
        });
    };
    const auto search = [this](const std::function<void()>& commit) {
        withSearch([&](TF_PesquisaGlobal5*) { commit(); });
    };
    const std::vector<std::pair<QString, std::function<void(const std::function<void()>&)>>>
        windows{{QStringLiteral("list window"), list},
                {QStringLiteral("detail editor"), editor},
                {QStringLiteral("search dialog over 1M"), search}};
    for (const auto& [name, window] : windows) {
        std::vector<double> with, without;
        for (int i = 0; i < m_runs; ++i) {
            with.push_back(commitWith(window));
            without.push_back(commitWith(alone));
        }
        line(QStringLiteral("other process's commit, ") + name + QStringLiteral(" open"),
             median(with), QStringLiteral("no window"), median(without));
    }

    std::printf("resident memory growth of the 1M-row search: first %.2f MB, later at most %.2f "
                "MB\n",
                m_firstGrowth, m_memoryGrowth);
    close();

    // The detail editor on the demo database, for the same work at plant size.
    if (m_server && m_demo.isEmpty()) {
        std::printf("detail editor opened, plant vs demo: no --demo URL given\n");
    } else {
        QString demo = m_demo;
        if (!m_server) {
            demo = m_dir.filePath(QStringLiteral("demo.db"));
            db::NativeHandle handle = erpdb::ErpConnection::createNative(demo);
            erpdb::ErpSchema::initialize(handle, QByteArray(), true);
            erpdb::ErpConnection::closeNative(handle);
        }
        // Alternated: each round opens the list on one database, then on the
        // other, and times three openings of the editor on each.
        std::vector<double> onDemo, onPlant;
        for (int i = 0; i < m_runs; ++i) {
            for (const auto& [file, times] :
                 {std::pair{demo, &onDemo}, std::pair{m_file, &onPlant}}) {
                open(file, false);
                editorOpened();
                for (int k = 0; k < 3; ++k)
                    times->push_back(editorOpened());
                close();
            }
        }
        line(QStringLiteral("detail editor opened, plant vs demo"), median(onPlant),
             QStringLiteral("demo"), median(onDemo));
    }

    measureStart();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--commit") {
        QCoreApplication app(argc, argv);
        return commitOnce(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString demo;
    if (const qsizetype at = args.indexOf(QStringLiteral("--demo")); at >= 0) {
        demo = args.value(at + 1);
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
    }
    // --server URL: the URL takes FILE's place.
    args.removeAll(QStringLiteral("--server"));
    if (args.isEmpty()) {
        std::fputs("usage: bench_windows FILE|--server URL [RUNS [WORK]] [--demo URL]   (made by "
                   "erpdb generate)\n",
                   stderr);
        return 2;
    }
    const QString file = args.at(0);
    if (!db::DatabaseName::isServerUrl(file) && !QFile::exists(file))
        die(file + QStringLiteral(" does not exist; make it with erpdb generate"));
    Bench bench(file, args.size() > 1 ? std::max(5, args.at(1).toInt()) : 5, args.value(2), demo);
    return bench.run();
}
