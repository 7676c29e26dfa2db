#pragma once

#include "platform/db/FieldType.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace erpdb {

// Where an output column of a rewritten statement comes from when the rewrite
// hid the column's declared type (a look-up turned into a scalar subquery).
struct ColumnOrigin {
    QString column; // output column name, upper case
    QString table;  // "SCHEMA.TABLE" as written
    QString sourceColumn;
};

// The type of an output column computed from a date, which SQLite cannot
// declare. `index` counts from the first column, or from the last when
// negative (-1 is the last): columns around a "*" keep their place.
struct ComputedType {
    int index;
    db::FieldType type;
};

struct Translation {
    QString sql;
    QList<ColumnOrigin> origins;
    QList<ComputedType> computedTypes;
    // False when the text carries a secret (SET ROLE) and must not be kept.
    bool cacheable = true;
    // Parameters compared with a number (without the colon): a text bound to
    // one must read as a number, as Oracle converts the bind once, before any
    // row is looked at.
    QStringList numericParameters;
};

// Rewrites the Oracle SQL the module sends into SQLite SQL, or PostgreSQL SQL
// for the server database: text work on tokens, so literals, quoted
// identifiers and comments are never touched. A construct it cannot translate
// faithfully is refused with a db::DbError that names it.
class OracleDialect {
public:
    // What the rewrite writes for. Both share the steps either needs (names,
    // outer joins, the empty text, ||); the SQLite target also types
    // comparisons and computed columns and orders nulls as Oracle does, which
    // PostgreSQL does by itself.
    enum class Target { Sqlite, PostgreSql };

    struct Routines {
        std::function<bool(const QString&)> isRoutine;
        std::function<QString(const QString&)> sqlName;
    };
    // Declared type of a column (as written in the statement) seen from a FROM
    // clause in SQLite text: Unknown for a column computed by a subquery,
    // nothing when the clause has no such column.
    using ColumnTypes =
        std::function<std::optional<db::FieldType>(const QString& from, const QString& column)>;

    // Stored routines as StoredCode knows them.
    OracleDialect();
    explicit OracleDialect(Routines routines, Target target = Target::Sqlite);
    // The stored routines as the server database names them: a packaged
    // routine SCHEMA.PACKAGE.NAME is the function SCHEMA.PACKAGE__NAME (a
    // PostgreSQL name has at most a schema before it), SCHEMA.NAME stays.
    static OracleDialect forPostgreSql();
    static QString postgreSqlRoutineName(const QString& dottedName);

    Target target() const { return m_target; }

    // Without it, comparisons with plain columns are left to SQLite's affinity.
    void setColumnTypes(ColumnTypes columnTypes) { m_columnTypes = std::move(columnTypes); }

    // Taken from the process's cache when a connection with the same routines
    // and the same declared types translated the text before.
    Translation translate(const QString& sql) const;
    bool isRoutine(const QString& dottedName) const { return m_routines.isRoutine(dottedName); }

    // An anonymous PL/SQL block ("BEGIN ... END;"), whatever the case and
    // leading blanks or comments.
    static bool isBlock(const QString& sql);

    // SQLite refuses joins of more than this many tables.
    static constexpr int maxJoinTables = 64;

private:
    Translation translateText(const QString& sql, const ColumnTypes& columnTypes) const;

    Routines m_routines;
    Target m_target = Target::Sqlite;
    // The stored code's own routines: translations can be shared.
    bool m_storedRoutines = false;
    ColumnTypes m_columnTypes;
};

} // namespace erpdb
