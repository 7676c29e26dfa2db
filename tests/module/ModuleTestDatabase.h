#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"

#include <QVariantMap>

// An ERP database for the module's tests, reached through the connection
// "ModuleTest" so that the module's own "Data_Base" stays free to adopt it.
class ModuleTestDatabase {
public:
    explicit ModuleTestDatabase(const QString& file = QStringLiteral(":memory:"), bool demo = false)
    {
        erpdb::ErpConnection::registerDriver();
        m_handle = erpdb::ErpConnection::openNative(file);
        if (!erpdb::ErpSchema::exists(m_handle)) {
            erpdb::ErpSchema::create(m_handle);
            if (demo)
                erpdb::DemoData::fill(m_handle);
        }
        m_connection = std::make_unique<db::Connection>(alias(), QStringLiteral("ERPDB"));
        m_connection->attach(m_handle);
    }
    ~ModuleTestDatabase()
    {
        m_connection.reset();
        erpdb::ErpConnection::closeNative(m_handle);
    }
    ModuleTestDatabase(const ModuleTestDatabase&) = delete;
    ModuleTestDatabase& operator=(const ModuleTestDatabase&) = delete;

    static QString alias() { return QStringLiteral("ModuleTest"); }
    db::NativeHandle handle() const { return m_handle; }

    // Runs a statement; binds are matched by name.
    void exec(const QString& sql, const QVariantMap& binds = {})
    {
        db::TempQuery q(alias());
        q->setSql(sql);
        bind(*q, binds);
        q->execSql();
    }
    // First column of the first row, null without rows.
    QVariant value(const QString& sql, const QVariantMap& binds = {})
    {
        db::TempQuery q(alias());
        q->setSql(sql);
        bind(*q, binds);
        q->open();
        return q->isEmpty() ? QVariant() : q->field(0)->value();
    }
    // Every row's columns joined by tabs.
    QStringList rows(const QString& sql)
    {
        db::TempQuery q(alias());
        q->setSql(sql);
        q->open();
        QStringList result;
        for (q->first(); !q->eof(); q->next()) {
            QStringList cells;
            for (int i = 0; i < q->fieldCount(); ++i)
                cells.append(q->field(i)->asString());
            result.append(cells.join(QLatin1Char('\t')));
        }
        return result;
    }
    void setClockOffset(double days)
    {
        exec(QStringLiteral("delete from main.ERPDB_SETTING where NAME = 'CLOCK_OFFSET_DAYS'"));
        exec(QStringLiteral(
                 "insert into main.ERPDB_SETTING (NAME, VALUE) values ('CLOCK_OFFSET_DAYS', :d)"),
             {{QStringLiteral("d"), days}});
    }

private:
    static void bind(db::Query& q, const QVariantMap& binds)
    {
        for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
            db::Param& p = q.paramByName(it.key());
            switch (it.value().metaType().id()) {
            case QMetaType::Double:
                p.setFloat(it.value().toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                p.setInteger(it.value().toLongLong());
                break;
            default:
                if (it.value().isNull())
                    p.clear();
                else
                    p.setText(it.value().toString());
            }
        }
    }

    db::NativeHandle m_handle = nullptr;
    std::unique_ptr<db::Connection> m_connection;
};
