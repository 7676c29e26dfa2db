#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace erpdb {

// Where an output column of a rewritten statement comes from when the rewrite
// hid the column's declared type (a look-up turned into a scalar subquery).
struct ColumnOrigin {
    QString column; // output column name, upper case
    QString table;  // "SCHEMA.TABLE" as written
    QString sourceColumn;
};

struct Translation {
    QString sql;
    QList<ColumnOrigin> origins;
    // False when the text carries a secret (SET ROLE) and must not be kept.
    bool cacheable = true;
};

// Rewrites the Oracle SQL the module sends into SQLite SQL: pure text work on
// tokens, so literals, quoted identifiers and comments are never touched.
class OracleDialect {
public:
    struct Routines {
        std::function<bool(const QString&)> isRoutine;
        std::function<QString(const QString&)> sqlName;
    };

    // Stored routines as StoredCode knows them.
    OracleDialect();
    explicit OracleDialect(Routines routines);

    Translation translate(const QString& sql) const;
    bool isRoutine(const QString& dottedName) const { return m_routines.isRoutine(dottedName); }

    // An anonymous PL/SQL block ("BEGIN ... END;"), whatever the case and
    // leading blanks or comments.
    static bool isBlock(const QString& sql);

    // SQLite refuses joins of more than this many tables.
    static constexpr int maxJoinTables = 64;

private:
    Routines m_routines;
};

} // namespace erpdb
