#pragma once

#include <QString>

struct sqlite3;

namespace erpdb {

// The Oracle built-in functions the module's statements use, as SQL functions
// of a connection, with Oracle's treatment of nulls and empty texts.
class OracleFunctions {
public:
    static void install(sqlite3* db);

    // TO_CHAR and TO_DATE rules, shared with tests.
    static QString formatNumber(double value, const QString& mask);
    static QString formatDate(double dayCount, const QString& mask);
    // False when the text does not match the mask.
    static bool parseDate(const QString& text, const QString& mask, double& dayCount);
    static bool isDateMask(const QString& mask);

    // SYSDATE as a day count: the local clock moved by CLOCK_OFFSET_DAYS.
    static double serverClock(sqlite3* db);
    // NEXTVAL of a sequence ("SCHEMA.NAME", any case); throws db::DbError
    // (ORA-02289) when there is no such sequence.
    static qint64 nextSequenceValue(sqlite3* db, const QString& sequence);
};

} // namespace erpdb
