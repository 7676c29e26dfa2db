/*
 * Grows the tables of a demo ERP database on a PostgreSQL server by copying existing rows with new
 * keys and numbered texts, using server-side INSERT ... SELECT statements only. fill opens one
 * transaction and grows companies, their parameter rows, products, employees, movement types,
 * layouts, workstations and their scales, in that order. It then moves three sequences to the
 * highest keys and commits; any failure rolls back and rethrows. The keys of each table come from
 * counts and maxima read just before it grows, so the order of the steps matters. VACUUM ANALYZE
 * runs afterwards, outside the transaction.
 */
#include "PgPlantData.h"

#include "platform/db/DbError.h"
#include "platform/erpdb/PlantData.h"

#include "LibPq.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>

namespace pgdb {

namespace {

// Column expressions of the copies: N numbers the copies from 1, S is the
// demo row copied. Fixed texts of this file and numbers only.
using Overrides = QList<QPair<QString, QString>>;
using erpdb::PlantData;

// The caller must PQclear the returned result. On failure the result is freed here, and the
// DbError carries the server message followed by `what` in parentheses.
PGresult* exec(PGconn* conn, const QString& sql, const QString& what)
{
    PGresult* result = pq::PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = pq::PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(pq::PQresultErrorMessage(result)).trimmed();
        pq::PQclear(result);
        throw db::DbError(message + QStringLiteral(" (") + what + u')');
    }
    return result;
}

qint64 scalar(PGconn* conn, const QString& sql)
{
    PGresult* result = exec(conn, sql, sql);
    // No row, or a NULL such as MAX gives over an empty table, reads as 0.
    const qint64 value = pq::PQntuples(result) > 0 && !pq::PQgetisnull(result, 0, 0)
                             ? QByteArray(pq::PQgetvalue(result, 0, 0)).toLongLong()
                             : 0;
    pq::PQclear(result);
    return value;
}

qint64 maxOf(PGconn* conn, const QString& table, const QString& column)
{
    return scalar(conn, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
}

qint64 countOf(PGconn* conn, const QString& table)
{
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

// Adds copies of the table's rows, taken in turn, until it holds `target`.
void grow(PGconn* conn, const QString& table, qint64 target, const Overrides& overrides)
{
    const qint64 have = countOf(conn, table);
    // An empty table has no row to copy from, and a table already at or over the target is left
    // alone.
    if (have == 0 || have >= target)
        return;
    QStringList columns;
    QStringList values;
    // Lists the table's columns in declaration order. lower() matches the folded names the catalog
    // stores for the upper-case table names used here.
    PGresult* info = exec(conn,
                          QStringLiteral("SELECT column_name FROM information_schema.columns "
                                         "WHERE table_schema = lower('%1') AND table_name = "
                                         "lower('%2') ORDER BY ordinal_position")
                              .arg(table.section(u'.', 0, 0), table.section(u'.', 1)),
                          table);
    for (int r = 0; r < pq::PQntuples(info); ++r) {
        const QString column = QString::fromUtf8(pq::PQgetvalue(info, r, 0)).toUpper();
        columns << column;
        // By default each column copies the source row's value. A matching override replaces it,
        // and if several match, the last one wins.
        QString value = QStringLiteral("S.") + column;
        for (const auto& [overridden, expression] : overrides) {
            if (overridden == column)
                value = expression;
        }
        values << value;
    }
    pq::PQclear(info);
    // Example: with have 3 and target 10, generate_series yields N = 1..7. Each N joins the source
    // row numbered (N - 1) % 3 in ctid order, so rows 0, 1, 2, 0, 1, 2, 0 are copied. Every
    // override expression can use N and S.
    const QString sql =
        QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
        columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
        values.join(QStringLiteral(", ")) + QStringLiteral(" FROM generate_series(1, ") +
        QString::number(target - have) +
        QStringLiteral(") AS C(N) JOIN (SELECT *, ROW_NUMBER() OVER (ORDER BY ctid) - 1 AS "
                       "ERPDB_ROW FROM ") +
        table + QStringLiteral(") S ON S.ERPDB_ROW = (C.N - 1) % ") + QString::number(have);
    pq::PQclear(exec(conn, sql, table));
}

// With base equal to the table's current maximum key, the new rows get keys base + 1, base + 2 and
// so on.
QString plus(qint64 base)
{
    return QString::number(base) + QStringLiteral(" + N");
}

// A number as a text of `width` digits after `prefix`.
QString numbered(const QString& prefix, int width, const QString& suffix = QString())
{
    // With prefix "P" and width 7, N = 12 gives "P0000012". With an empty prefix, width 8 and
    // suffix "/0001-00", N = 12 gives "00000012/0001-00".
    return QStringLiteral("'%1' || lpad(N::text, %2, '0') || '%3'")
        .arg(prefix)
        .arg(width)
        .arg(suffix);
}

} // namespace

void PgPlantData::fill(db::NativeHandle handle)
{
    if (!handle)
        throw db::DbError::notConnected();
    auto* conn = static_cast<PGconn*>(handle);
    const int companies = PlantData::companies;
    // BEGIN makes the whole growth one unit; the catch below undoes it.
    pq::PQclear(exec(conn, QStringLiteral("BEGIN"), QStringLiteral("BEGIN")));
    try {
        // Read before EMPRESA grows. The new companies get lastCompany + N, and the parameter rows
        // below use the same expression to point at them. Example: lastCompany 2 and 20 companies
        // add codes 3..20, and PARAMETROS gains 18 rows for them.
        const qint64 lastCompany =
            maxOf(conn, QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"));
        grow(conn, QStringLiteral("KAVRO_FIS.EMPRESA"), companies,
             {{QStringLiteral("CODIGO_EMPRESA"), plus(lastCompany)},
              {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("S.RAZAO_SOCIAL || ' ' || N")},
              {QStringLiteral("NOME_FANTASIA"), QStringLiteral("S.NOME_FANTASIA || ' ' || N")},
              {QStringLiteral("CNPJ"), numbered(QString(), 8, QStringLiteral("/0001-00"))}});
        // One parameter row per new company.
        grow(conn, QStringLiteral("KAVRO_PCP.PARAMETROS"),
             countOf(conn, QStringLiteral("KAVRO_PCP.PARAMETROS")) + companies - lastCompany,
             {{QStringLiteral("ID_PARAMETROS"),
               plus(maxOf(conn, QStringLiteral("KAVRO_PCP.PARAMETROS"),
                          QStringLiteral("ID_PARAMETROS")))},
              {QStringLiteral("CODIGO_EMPRESA"), plus(lastCompany)}});

        grow(conn, QStringLiteral("KAVRO_VEN.PRODUTO"), PlantData::products,
             {{QStringLiteral("SEQUENCIAL_PRODUTO"),
               plus(maxOf(conn, QStringLiteral("KAVRO_VEN.PRODUTO"),
                          QStringLiteral("SEQUENCIAL_PRODUTO")))},
              {QStringLiteral("CODIGO_PRODUTO"), numbered(QStringLiteral("P"), 7)},
              {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")}});

        // 1 + N % companies spreads the copies over codes 1..companies. With 20 companies, N = 1
        // gets 2 and N = 20 gets 1.
        grow(conn, QStringLiteral("KAVRO_RH.FUNCIONARIO"), PlantData::employees,
             {{QStringLiteral("CODIGO_FUNCIONARIO"),
               plus(maxOf(conn, QStringLiteral("KAVRO_RH.FUNCIONARIO"),
                          QStringLiteral("CODIGO_FUNCIONARIO")))},
              {QStringLiteral("NOME"), QStringLiteral("S.NOME || ' ' || N")},
              {QStringLiteral("USERNAME"), numbered(QStringLiteral("F"), 6)},
              {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)}});

        grow(conn, QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO"), PlantData::movementTypes,
             {{QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"),
               plus(maxOf(conn, QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO"),
                          QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")))},
              {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")}});

        grow(conn, QStringLiteral("KAVRO_VEN.LAYOUT_EXP"), PlantData::layouts,
             {{QStringLiteral("ID_LAYOUT_EXP"),
               plus(maxOf(conn, QStringLiteral("KAVRO_VEN.LAYOUT_EXP"),
                          QStringLiteral("ID_LAYOUT_EXP")))},
              {QStringLiteral("DESCRICAO"), QStringLiteral("S.DESCRICAO || ' ' || N")},
              {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)}});

        // Workstations first, then three scales for each new one.
        const qint64 stationsBefore = countOf(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"));
        // Count and maximum are read before the stations grow, so that the scales below can be
        // tied to the new stations only.
        const qint64 lastStation = maxOf(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"),
                                         QStringLiteral("ID_PARAMETRO_BALANCA"));
        grow(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"), PlantData::workstations,
             {{QStringLiteral("ID_PARAMETRO_BALANCA"), plus(lastStation)},
              {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 + N % %1").arg(companies)},
              {QStringLiteral("ESTACAO"), numbered(QStringLiteral("ESTACAO-"), 4)}});
        // Clamped at 0, so a database already at or past the workstation count adds no scales.
        const qint64 newStations = std::max<qint64>(0, PlantData::workstations - stationsBefore);
        // ID_PARAMETRO_BALANCA is lastStation + 1 + (N - 1) / scalesPerWorkstation, using integer
        // division. With 3 scales per station, N = 1..3 point at lastStation + 1 and N = 4..6 at
        // lastStation + 2.
        grow(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
             countOf(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM")) +
                 newStations * PlantData::scalesPerWorkstation,
             {{QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
               plus(maxOf(conn, QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                          QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))},
              {QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("%1 + 1 + (N - 1) / %2")
                                                           .arg(lastStation)
                                                           .arg(PlantData::scalesPerWorkstation)}});

        // Sequences continue after the highest key.
        pq::PQclear(exec(conn, QStringLiteral(R"sql(
SELECT setval('KAVRO_PCP.SQ_PARAMETROS', (SELECT MAX(ID_PARAMETROS) FROM KAVRO_PCP.PARAMETROS)::bigint),
       setval('KAVRO_PCP.SQ_PARAMETRO_BALANCA', (SELECT MAX(ID_PARAMETRO_BALANCA) FROM KAVRO_PCP.PARAMETRO_BALANCA)::bigint),
       setval('KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM', (SELECT MAX(ID_PARAMETRO_BALANCA_ITEM) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM)::bigint)
)sql"),
                         QStringLiteral("sequences")));
        // Committed here because the VACUUM below cannot run inside a transaction block.
        pq::PQclear(exec(conn, QStringLiteral("COMMIT"), QStringLiteral("COMMIT")));
    } catch (...) {
        // A plain PQexec is used so that a failing ROLLBACK does not replace the error being
        // rethrown.
        pq::PQclear(pq::PQexec(conn, "ROLLBACK"));
        throw;
    }
    // Statistics and the visibility map of the new rows, for the planner.
    pq::PQclear(exec(conn, QStringLiteral("VACUUM ANALYZE"), QStringLiteral("VACUUM ANALYZE")));
}

} // namespace pgdb
