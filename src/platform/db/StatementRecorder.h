#pragma once

#include "FieldType.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {

class DriverStatement;

// For tests only: keeps every statement run, with the values bound to it, so
// that a test can run the same statements elsewhere (on another database,
// through another program) and compare. Nothing in the module or its settings
// turns it on; statements prepared after install() are kept.
class StatementRecorder {
public:
    struct Bind {
        QString name; // without the colon
        FieldType type = FieldType::Unknown;
        QVariant value; // invalid for null
    };
    struct Run {
        QString sql;
        QList<Bind> binds; // one per name, in the order first bound
        bool failed = false;
    };

    static void install();
    static bool installed();
    // The runs kept since the last take(), which forgets them.
    static QList<Run> take();

    // Wraps a freshly prepared statement when installed; otherwise gives it back.
    static std::unique_ptr<DriverStatement> watch(std::unique_ptr<DriverStatement> statement,
                                                  const QString& sql);
};

} // namespace db
