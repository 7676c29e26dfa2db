#pragma once

#include <QString>

struct sqlite3;

namespace erpdb {

// The change history of the module's configuration, kept by the database
// itself: triggers on the parameter rows, their lists, the workstations with
// their scales and antennas, and the products' quartering flag write every
// change into KAVRO_PCP.HISTORICO_ALTERACAO (one row per row changed) and
// HISTORICO_ALTERACAO_COLUNA (one per column changed, old and new value as
// text), whoever writes through this database's driver.
class ChangeHistory {
public:
    // The history's tables, index and sequence row, then its triggers, made
    // from the tables' definitions in `schemaDdl` (the schema's DDL text).
    static QString ddl(const QString& schemaDdl);

    // ERP_HISTORY_TEXT(value, type, scale), which the triggers call: a value
    // as the history keeps it. Numbers ('N') are rounded to the column's scale
    // (none when negative) and written as the database prints them (12, 3.142,
    // 0.25), dates ('D') as dd/mm/yyyy hh:mm:ss, texts ('T') as they are; an
    // empty text stays empty, null stays null.
    static void installFunctions(sqlite3* db);

    // The database user recorded for every change: the embedded database has
    // no users of its own.
    static const char* databaseUser();
};

} // namespace erpdb
