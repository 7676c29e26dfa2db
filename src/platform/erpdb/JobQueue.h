#pragma once

#include "platform/db/FieldType.h"

#include <QList>
#include <QString>

namespace erpdb {

// Oracle's job queue on DBA_JOBS: what a plant's scheduler runs every minute.
class JobQueue {
public:
    // Oracle marks a job broken after this many failed runs in a row.
    static constexpr int maxFailures = 16;

    struct Run {
        qint64 job = 0;
        bool succeeded = false;
        QString error;        // failed: the database error
        int failures = 0;     // failed: runs failed in a row, this one included
        bool broken = false;  // failed: the job will not run again
        bool removed = false; // succeeded: its interval gave no next date
        double nextDate = 0;  // succeeded: day count of the next run
    };

    // Runs every job that is due by the server clock and not broken, in the
    // order of their next dates, WHAT through the block runner in a
    // transaction of its own. A run that succeeds sets LAST_DATE (its start),
    // THIS_DATE (empty again), NEXT_DATE (INTERVAL evaluated after the run)
    // and adds its seconds to TOTAL_TIME; a run that fails is undone and only
    // counts in FAILURES (BROKEN 'Y' at maxFailures).
    static QList<Run> runDue(db::NativeHandle handle);
};

} // namespace erpdb
