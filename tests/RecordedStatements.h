#pragma once

#include "platform/db/StatementRecorder.h"

#include <QList>
#include <QString>

// The statements test programs ran, kept in files so that another program
// can run them again elsewhere. A test program records when
// ERPDB_TEST_RECORD names a folder: each of its database fixtures starts the
// recorder and, when it goes, appends what ran to a file of the process in
// that folder, one JSON object per line.
class RecordedStatements {
public:
    // Starts the recorder when ERPDB_TEST_RECORD is set.
    static void startFromEnvironment();
    // Appends what ran since the last save to the process's file; a statement
    // that sets a role with its password is left out.
    static void save();
    // Every run kept in the folder's files, file by file, in the order run.
    static QList<db::StatementRecorder::Run> load(const QString& folder);
};
