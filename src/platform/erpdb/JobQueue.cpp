#include "JobQueue.h"

#include "NativeStatement.h"
#include "OracleDialect.h"
#include "OracleFunctions.h"
#include "SqliteSession.h"
#include "platform/db/DbError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace erpdb {

namespace {

struct DueJob {
    qint64 job = 0;
    QString what;
    QString interval;
    int failures = 0;
};

const QString dueCondition = QStringLiteral("COALESCE(BROKEN, 'N') <> 'Y' AND NEXT_DATE <= ?");

std::vector<qint64> dueJobs(sqlite3* db, double now)
{
    NativeStatement due(db, QStringLiteral("SELECT JOB FROM main.DBA_JOBS WHERE ") + dueCondition +
                                QStringLiteral(" ORDER BY NEXT_DATE, JOB"));
    due.bind(1, now);
    std::vector<qint64> jobs;
    while (due.step())
        jobs.push_back(due.int64(0));
    return jobs;
}

// The job as it stands inside the run's transaction; none when another run
// of the queue has taken it meanwhile.
std::optional<DueJob> stillDue(sqlite3* db, qint64 job, double now)
{
    NativeStatement due(db, QStringLiteral("SELECT JOB, WHAT, INTERVAL, COALESCE(FAILURES, 0) "
                                           "FROM main.DBA_JOBS WHERE JOB = ? AND ") +
                                dueCondition);
    due.bind(1, job).bind(2, now);
    if (!due.step())
        return std::nullopt;
    return DueJob{due.int64(0), due.text(1), due.text(2), int(due.int64(3))};
}

// Oracle runs WHAT inside a block of its own: a bare "proc;" is a block too.
QString asBlock(const QString& what)
{
    if (OracleDialect::isBlock(what))
        return what;
    return QStringLiteral("BEGIN ") + what + QStringLiteral(" END;");
}

// The job's INTERVAL expression at the time of the run; null: no next run.
QVariant nextDate(SqliteSession& session, const QString& interval)
{
    std::unique_ptr<db::DriverStatement> stmt =
        session.prepare(QStringLiteral("SELECT ") + interval + QStringLiteral(" FROM DUAL"));
    stmt->execute();
    if (!stmt->next())
        return QVariant();
    const QVariant value = stmt->value(0);
    if (value.typeId() == QMetaType::QDateTime)
        return db::toDayCount(value.toDateTime());
    if (!value.isValid() || value.isNull())
        return QVariant();
    bool ok = false;
    const double days = value.toDouble(&ok);
    if (!ok)
        throw db::DbError(23420, QStringLiteral("interval must evaluate to a time in the "
                                                "future"));
    return days;
}

std::optional<JobQueue::Run> runOne(SqliteSession& session, qint64 number, double now)
{
    sqlite3* db = session.db();
    session.startTransaction();
    std::optional<DueJob> due;
    try {
        due = stillDue(db, number, now);
    } catch (...) {
        session.rollback();
        throw;
    }
    if (!due) {
        session.commit();
        return std::nullopt;
    }
    const DueJob& job = *due;
    JobQueue::Run run;
    run.job = job.job;
    const double start = OracleFunctions::serverClock(db);
    QElapsedTimer timer;
    timer.start();
    // The job's work is undone back to here, and its failure written in the
    // same transaction: the lock taken for the run is never given up in
    // between, so no other writer can keep the failure from being recorded.
    constexpr const char* jobSavepoint = "ERPDB_JOB";
    try {
        session.savepoint(jobSavepoint);
        NativeStatement(db, QStringLiteral("UPDATE main.DBA_JOBS SET THIS_DATE = ? WHERE JOB = ?"))
            .bind(1, start)
            .bind(2, job.job)
            .run();
        session.prepare(asBlock(job.what))->execute();
        const QVariant next = nextDate(session, job.interval);
        if (next.isNull()) {
            NativeStatement(db, QStringLiteral("DELETE FROM main.DBA_JOBS WHERE JOB = ?"))
                .bind(1, job.job)
                .run();
            run.removed = true;
        } else {
            run.nextDate = next.toDouble();
            NativeStatement(db, QStringLiteral("UPDATE main.DBA_JOBS SET LAST_DATE = ?, "
                                               "THIS_DATE = NULL, NEXT_DATE = ?, "
                                               "TOTAL_TIME = COALESCE(TOTAL_TIME, 0) + ?, "
                                               "FAILURES = 0 WHERE JOB = ?"))
                .bind(1, start)
                .bind(2, run.nextDate)
                .bind(3, qint64(std::llround(double(timer.elapsed()) / 1000.0)))
                .bind(4, job.job)
                .run();
        }
        // A WHAT with a COMMIT of its own has ended this transaction already.
        session.commit();
        run.succeeded = true;
        return run;
    } catch (const db::DbError& error) {
        run.error = error.message();
        // A WHAT that committed has ended the run's transaction: the failure
        // goes into a new one.
        try {
            session.rollbackToSavepoint(jobSavepoint);
        } catch (const db::DbError&) {
            session.rollback(); // the savepoint went with a COMMIT of the job's own
        }
    }
    run.failures = job.failures + 1;
    run.broken = run.failures >= JobQueue::maxFailures;
    if (!session.inTransaction())
        session.startTransaction();
    NativeStatement(db, QStringLiteral("UPDATE main.DBA_JOBS SET THIS_DATE = NULL, FAILURES = ?, "
                                       "BROKEN = ? WHERE JOB = ?"))
        .bind(1, qint64(run.failures))
        .bind(2, run.broken ? QStringLiteral("Y") : QStringLiteral("N"))
        .bind(3, job.job)
        .run();
    session.commit();
    return run;
}

} // namespace

QList<JobQueue::Run> JobQueue::runDue(db::NativeHandle handle)
{
    auto* db = static_cast<sqlite3*>(handle);
    if (!db)
        throw db::DbError::notConnected();
    const auto session = std::make_shared<SqliteSession>(db, false);
    QList<Run> runs;
    const double now = OracleFunctions::serverClock(db);
    for (const qint64 job : dueJobs(db, now)) {
        if (const std::optional<Run> run = runOne(*session, job, now))
            runs << *run;
    }
    session->close();
    return runs;
}

} // namespace erpdb
