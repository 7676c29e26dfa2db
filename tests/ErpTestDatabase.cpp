#include "ErpTestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"

#include <QDateTime>
#include <QFile>
#include <sqlite3.h>

namespace {

// Points the query at the connection, sets its text and binds the values.
void prepare(db::Query& query, const QString& alias, const QString& sql, const QVariantMap& binds)
{
    query.setDatabaseName(alias);
    query.setSql(sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        db::Param& param = query.paramByName(it.key());
        const QVariant& value = it.value();
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            param.clear();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            param.setFloat(value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            param.setInteger(value.toLongLong());
            break;
        case QMetaType::QDateTime:
            param.setDateTime(value.toDateTime());
            break;
        default:
            param.setText(value.toString());
            break;
        }
    }
}

} // namespace

ErpTestDatabase::ErpTestDatabase(Content content, const QString& alias, const QString& file)
{
    m_handle = file == QLatin1String(":memory:") || !QFile::exists(file)
                   ? erpdb::ErpConnection::createNative(file)
                   : erpdb::ErpConnection::openNative(file);
    try {
        if (!erpdb::ErpSchema::exists(m_handle)) {
            erpdb::ErpSchema::create(m_handle);
            if (content == Content::Demo)
                erpdb::DemoData::fill(m_handle);
        }
        erpdb::ErpConnection::registerDriver();
        m_connection = std::make_unique<db::Connection>(alias, QStringLiteral("ERPDB"));
        m_connection->attach(m_handle);
    } catch (...) {
        m_connection.reset();
        erpdb::ErpConnection::closeNative(m_handle);
        throw;
    }
}

ErpTestDatabase::~ErpTestDatabase()
{
    m_connection->detach();
    m_connection.reset();
    erpdb::ErpConnection::closeNative(m_handle);
}

void ErpTestDatabase::exec(const QString& sql, const QVariantMap& binds) const
{
    db::Query query;
    prepare(query, m_connection->alias(), sql, binds);
    query.execSql();
}

QVariant ErpTestDatabase::value(const QString& sql, const QVariantMap& binds) const
{
    db::Query query;
    prepare(query, m_connection->alias(), sql, binds);
    query.open();
    const QVariant result = query.isEmpty() ? QVariant() : query.field(0)->value();
    query.close();
    return result;
}

QStringList ErpTestDatabase::rows(const QString& sql) const
{
    db::Query query;
    prepare(query, m_connection->alias(), sql, {});
    query.open();
    QStringList result;
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int i = 0; i < query.fieldCount(); ++i)
            cells.append(query.field(i)->asString());
        result.append(cells.join(QLatin1Char('\t')));
    }
    return result;
}

void ErpTestDatabase::setClockOffset(double days) const
{
    exec(QStringLiteral("delete from main.ERPDB_SETTING where NAME = 'CLOCK_OFFSET_DAYS'"));
    exec(QStringLiteral(
             "insert into main.ERPDB_SETTING (NAME, VALUE) values ('CLOCK_OFFSET_DAYS', :d)"),
         {{QStringLiteral("d"), days}});
}

QString ErpTestDatabase::error(const QString& sql, const QVariantMap& binds) const
{
    try {
        exec(sql, binds);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QString();
}

QStringList ErpTestDatabase::everyRow(const QStringList& skippedTables) const
{
    QStringList tables;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(sqlite(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%' AND name NOT LIKE '%KAVRO_SESSION' ORDER BY name",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (!skippedTables.contains(name))
            tables << name;
    }
    sqlite3_finalize(stmt);
    QStringList rows;
    for (const QString& table : tables) {
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(sqlite(), sql.constData(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values{table};
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                values << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            rows << values.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(stmt);
    }
    return rows;
}

QByteArray ErpTestDatabase::rowsDiffering(const QStringList& before, const QStringList& after)
{
    QStringList rows;
    for (const QString& row : before)
        if (!after.contains(row))
            rows << QStringLiteral("- ") + row.left(160);
    for (const QString& row : after)
        if (!before.contains(row))
            rows << QStringLiteral("+ ") + row.left(160);
    return "\n" + rows.mid(0, 8).join(QLatin1Char('\n')).toUtf8();
}
