#include "ErpTestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"

#include <QDateTime>
#include <QFile>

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
