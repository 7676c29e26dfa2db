#pragma once

#include <QString>

namespace erpdb {

// The schemas of the ERP live in one database file, each table under its
// schema's prefix: KAVRO_PCP.PARAMETROS is stored as KAVRO_PCP__PARAMETROS.
// One file keeps a transaction over several schemas atomic in WAL mode, where
// attached files would each commit on their own.
class SchemaNames {
public:
    // The text SQLite runs: every SCHEMA.NAME outside literals and comments
    // becomes SCHEMA__NAME. A table named so in a FROM list gets its own name
    // as alias when it has none, so NAME.COLUMN still finds it, and
    // SCHEMA.NAME.COLUMN becomes NAME.COLUMN there.
    static QString toStored(const QString& sql);
    // "KAVRO_PCP", "PARAMETROS" -> "KAVRO_PCP__PARAMETROS".
    static QString stored(const QString& schema, const QString& name);
    // The schema of a stored name ("KAVRO_PCP__PARAMETROS" -> "KAVRO_PCP"),
    // empty for a name of the main schema; `name` receives the rest.
    static QString schemaOf(const QString& storedName, QString* name = nullptr);
};

} // namespace erpdb
