#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {

class DriverStatement;

// For tests only: makes chosen statements fail with a chosen database error,
// to show what each write path does when one of its statements fails.
// Nothing in the module or its settings turns it on; a test installs it
// before the statements it watches are prepared, and every statement prepared
// afterwards runs through it. Until a failure is armed it only counts.
class FaultInjection {
public:
    // Statements prepared from now on are watched. Cannot be undone: a
    // statement kept prepared stays watched.
    static void install();
    static bool installed();

    // The nth statement run from now on (1 for the next) fails, once.
    static void failNth(int n, const DbError& error);
    // The next statement whose text matches the regular expression
    // (case-insensitive) fails, once.
    static void failMatching(const QString& pattern, const DbError& error);
    // Disarms any failure and starts counting again.
    static void reset();

    // Statements run since the last reset, and their texts.
    static int executed();
    static QStringList executedTexts();
    // Whether the armed failure has been raised.
    static bool fired();

    // Wraps a freshly prepared statement when installed; otherwise gives it back.
    static std::unique_ptr<DriverStatement> watch(std::unique_ptr<DriverStatement> statement,
                                                  const QString& sql);
};

} // namespace db
