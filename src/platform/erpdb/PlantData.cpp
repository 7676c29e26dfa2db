/*
 * Grows the demo tables in place by inserting copies of their own rows, all inside one savepoint,
 * so a failure leaves every table as it was. Each grow call builds one INSERT ... SELECT that
 * cycles through the current rows and replaces chosen columns with expressions of the copy number
 * N. Keys of dependent tables are read before their parent grows, so that their foreign keys land
 * on the new parent rows. After the grows, three sequences are moved to the highest keys, the
 * savepoint is released and statistics are rebuilt.
 */
#include "PlantData.h"

#include "NativeStatement.h"
#include "Savepoint.h"
#include "SchemaNames.h"
#include "platform/db/DbError.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace erpdb {

namespace {

// Column expressions of the copies: N numbers the copies from 1, S is the
// demo row copied. Fixed texts of this file and numbers only.
using Overrides = QList<QPair<QString, QString>>;

// Returns 0 when the query yields no row or a null, so MAX over an empty table gives 0 and plus(0)
// numbers keys from 1.
qint64 scalar(sqlite3* db, const QString& sql)
{
    NativeStatement statement(db, sql);
    return statement.step() && !statement.isNull(0) ? statement.int64(0) : 0;
}

// Everything after the first dot is the name: "A.B" becomes SchemaNames::stored("A", "B").
QString stored(const QString& table)
{
    return SchemaNames::stored(table.section(u'.', 0, 0), table.section(u'.', 1));
}

qint64 maxOf(sqlite3* db, const QString& table, const QString& column)
{
    return scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, stored(table)));
}

// Adds copies of the table's rows, taken in turn, until it holds `target`.
void grow(sqlite3* db, const QString& table, qint64 target, const Overrides& overrides)
{
    const QString name = stored(table);
    const qint64 have = scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(name));
    // An empty table has no row to copy and stays empty; a table already at or above the target is
    // never shrunk.
    if (have == 0 || have >= target)
        return;
    QStringList columns;
    QStringList values;
    // Each column is copied from the source row S unless an override names it; if two overrides
    // name one column, the later one wins.
    NativeStatement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(name));
    while (info.step()) {
        const QString column = info.text(1);
        columns << column;
        QString value = QStringLiteral("S.") + column;
        for (const auto& [overridden, expression] : overrides) {
            if (overridden == column)
                value = expression;
        }
        values << value;
    }
    // Built by joining: the expressions hold printf formats that arg() would take.
    const QString sql =
        QStringLiteral("WITH RECURSIVE C(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM C WHERE N < ") +
        QString::number(target - have) +
        QStringLiteral("), S AS (SELECT *, ROW_NUMBER() OVER (ORDER BY ROWID) - 1 AS ERPDB_ROW "
                       "FROM ") +
        name + QStringLiteral(") INSERT INTO ") + name + QStringLiteral(" (") +
        columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
        values.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM C JOIN S ON S.ERPDB_ROW = (C.N - 1) % ") + QString::number(have);
    // C counts N from 1 to the shortfall, S numbers the existing rows from 0 in ROWID order, and
    // copy N takes row (N - 1) % have: with 3 rows and a target of 8, N = 1..5 copy rows 0, 1, 2,
    // 0, 1.
    try {
        NativeStatement insert(db, sql);
        insert.run();
    } catch (const db::DbError& error) {
        // The dotted table name is appended so the error says which table failed to grow.
        throw db::DbError(error.message() + QStringLiteral(" (") + table + QLatin1Char(')'));
    }
}

// With a highest key of 4, N = 1, 2, 3 give 5, 6, 7, so new keys stay above every existing one.
QString plus(qint64 base)
{
    return QString::number(base) + QStringLiteral(" + N");
}

} // namespace

void PlantData::fill(db::NativeHandle handle)
{
    if (!handle)
        throw db::DbError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    sqlite3* db = static_cast<sqlite3*>(handle);
    // A million rows in one transaction: pages stay in memory until the commit.
    NativeStatement::exec(db, "PRAGMA cache_size = -524288");
    // Any exception from the steps below leaves this savepoint unreleased, and its destructor
    // rolls all of them back.
    Savepoint savepoint(db, "ERPDB_PLANT_DATA");

    const qint64 lastCompany =
        maxOf(db, QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"));
    // With lastCompany 4, N runs from 1 to 200 and gives codes 5 to 204. The parameter rows then
    // aim at their count plus companies - lastCompany, and their CODIGO_EMPRESA is lastCompany +
    // N, the same numbering.
    grow(db, QStringLiteral("KAVRO_FIS.EMPRESA"), companies,
         {{QStringLiteral("CODIGO_EMPRESA"), plus(lastCompany)},
          {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("S.RAZAO_SOCIAL || ' ' || N")},
          {QStringLiteral("NOME_FANTASIA"), QStringLiteral("S.NOME_FANTASIA || ' ' || N")},
          {QStringLiteral("CNPJ"), QStringLiteral("printf('%08d/0001-00', N)")}});
    // One parameter row per new company.
    grow(db, QStringLiteral("KAVRO_PCP.PARAMETROS"),
         scalar(db, QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP__PARAMETROS")) + companies -
             lastCompany,
         {{QStringLiteral("ID_PARAMETROS"), plus(maxOf(db, QStringLiteral("KAVRO_PCP.PARAMETROS"),
                                                       QStringLiteral("ID_PARAMETROS")))},
          {QStringLiteral("CODIGO_EMPRESA"), plus(lastCompany)}});

    grow(db, QStringLiteral("KAVRO_VEN.PRODUTO"), products,
         {{QStringLiteral("SEQUENCIAL_PRODUTO"), plus(maxOf(db, QStringLiteral("KAVRO_VEN.PRODUTO"),
                                                            QStringLiteral("SEQUENCIAL_PRODUTO")))},
          {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("printf('P%07d', N)")},
          {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")}});

    // 1 + N % companies keeps codes within 1 to 204: N = 1 gives 2, N = 203 gives 204 and N = 204
    // gives 1.
    grow(db, QStringLiteral("KAVRO_RH.FUNCIONARIO"), employees,
         {{QStringLiteral("CODIGO_FUNCIONARIO"),
           plus(maxOf(db, QStringLiteral("KAVRO_RH.FUNCIONARIO"),
                      QStringLiteral("CODIGO_FUNCIONARIO")))},
          {QStringLiteral("NOME"), QStringLiteral("S.NOME || ' ' || N")},
          {QStringLiteral("USERNAME"), QStringLiteral("printf('F%06d', N)")},
          {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)}});

    grow(db, QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO"), movementTypes,
         {{QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"),
           plus(maxOf(db, QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO"),
                      QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")))},
          {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")}});

    grow(db, QStringLiteral("KAVRO_VEN.LAYOUT_EXP"), layouts,
         {{QStringLiteral("ID_LAYOUT_EXP"), plus(maxOf(db, QStringLiteral("KAVRO_VEN.LAYOUT_EXP"),
                                                       QStringLiteral("ID_LAYOUT_EXP")))},
          {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")},
          {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)}});

    // Workstations first, then three scales for each new one.
    const qint64 stationsBefore =
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP__PARAMETRO_BALANCA"));
    // Read before the stations grow, so that the scale rows below can point at the keys the new
    // stations receive.
    const qint64 lastStation = maxOf(db, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"),
                                     QStringLiteral("ID_PARAMETRO_BALANCA"));
    grow(db, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"), workstations,
         {{QStringLiteral("ID_PARAMETRO_BALANCA"), plus(lastStation)},
          {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)},
          {QStringLiteral("ESTACAO"), QStringLiteral("printf('ESTACAO-%04d', N)")}});
    // If the demo already holds that many stations, none is added and the scale target equals the
    // current count.
    const qint64 newStations = std::max<qint64>(0, workstations - stationsBefore);
    // Scale N goes to station lastStation + 1 + (N - 1) / 3 in integer division: N = 1, 2, 3 go to
    // lastStation + 1 and N = 4 goes to lastStation + 2.
    grow(db, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
         scalar(db, QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP__PARAMETRO_BALANCA_ITEM")) +
             newStations * scalesPerWorkstation,
         {{QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
           plus(maxOf(db, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                      QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))},
          {QStringLiteral("ID_PARAMETRO_BALANCA"),
           QStringLiteral("%1 + 1 + (N - 1) / %2").arg(lastStation).arg(scalesPerWorkstation)}});

    // Sequences continue after the highest key.
    NativeStatement::exec(db, R"sql(
UPDATE main.ERPDB_SEQUENCE SET LAST_VALUE = CASE NAME
    WHEN 'KAVRO_PCP.SQ_PARAMETROS' THEN (SELECT MAX(ID_PARAMETROS) FROM KAVRO_PCP__PARAMETROS)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_BALANCA' THEN (SELECT MAX(ID_PARAMETRO_BALANCA) FROM KAVRO_PCP__PARAMETRO_BALANCA)
    WHEN 'KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM' THEN (SELECT MAX(ID_PARAMETRO_BALANCA_ITEM) FROM KAVRO_PCP__PARAMETRO_BALANCA_ITEM)
    ELSE LAST_VALUE END
)sql");
    // The UPDATE changes only the three listed sequences and keeps every other LAST_VALUE through
    // ELSE. Releasing commits when no outer transaction is open.
    savepoint.release();
    // Runs after the commit, so the planner's statistics describe the grown tables.
    NativeStatement::exec(db, "ANALYZE");
}

} // namespace erpdb
