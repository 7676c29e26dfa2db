/*
 * Parses the :NAME parameters from the SQL once and keeps one bound value and type per distinct
 * name. On execute it consults the shared FakeDatabase: a scripted failure throws before anything
 * is logged. Otherwise the statement and its binds are logged, a select gets the scripted rows,
 * and any other statement reports the shared rowsAffected count.
 */
#include "FakeStatement.h"

#include "FakeDatabase.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace fake {

FakeStatement::FakeStatement(const QString& sql) : m_sql(sql)
{
    // A colon that follows another colon or a word character does not start a parameter, so "a:b"
    // yields nothing, while "ID = :OLD_ID" yields OLD_ID.
    static const QRegularExpression pattern(QStringLiteral("(?<![:\\w]):(\\w+)"));
    auto it = pattern.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // A name repeated in any case keeps a single slot, spelled as first seen.
        if (!m_names.contains(name, Qt::CaseInsensitive))
            m_names << name;
    }
    m_values.resize(size_t(m_names.size()));
    m_types.resize(size_t(m_names.size()), db::FieldType::Unknown);
}

int FakeStatement::parameterCount() const
{
    return int(m_names.size());
}

QString FakeStatement::parameterName(int index) const
{
    return m_names.at(index);
}

void FakeStatement::bind(int index, const QVariant& value, db::FieldType type)
{
    m_values[size_t(index)] = value;
    m_types[size_t(index)] = type;
}

void FakeStatement::execute()
{
    FakeDatabase& db = FakeDatabase::instance();
    m_row = -1;
    const QString failure = db.failureFor(m_sql);
    if (!failure.isEmpty())
        throw db::DbError(failure);
    Executed executed{m_sql, {}};
    for (qsizetype i = 0; i < m_names.size(); ++i)
        executed.binds.push_back({m_names[i], m_values[size_t(i)], m_types[size_t(i)]});
    db.executed.push_back(std::move(executed));
    // Only text that starts with select after trimming looks up rows, so a DELETE whose text also
    // contains a scripted part gets no rows.
    const bool query = m_sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    m_result = query ? db.resultFor(m_sql) : nullptr;
    m_rowsAffected = query ? 0 : db.rowsAffected;
}

bool FakeStatement::next()
{
    ++FakeDatabase::instance().nextCalls;
    if (!m_result)
        return false;
    const qint64 count =
        m_result->generator ? m_result->generatedRows : qint64(m_result->rows.size());
    // Parking the cursor at count keeps later calls returning false.
    if (m_row + 1 >= count) {
        m_row = count;
        return false;
    }
    ++m_row;
    return true;
}

int FakeStatement::columnCount() const
{
    return m_result ? int(m_result->columns.size()) : 0;
}

QString FakeStatement::columnName(int index) const
{
    return m_result->columns.at(size_t(index)).first;
}

db::FieldType FakeStatement::columnType(int index) const
{
    return m_result->columns.at(size_t(index)).second;
}

QVariant FakeStatement::value(int index) const
{
    if (m_result->generator)
        return m_result->generator(m_row, index);
    return m_result->rows.at(size_t(m_row)).at(index);
}

qint64 FakeStatement::rowsAffected() const
{
    return m_rowsAffected;
}

} // namespace fake
