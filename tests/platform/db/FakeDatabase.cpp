/*
 * In-memory fake database for tests, shared through one static instance. setResult and failOn
 * register canned result sets and failure messages keyed by an SQL fragment, and resultFor and
 * failureFor return the first entry whose fragment occurs in a given SQL string. The `executed`
 * records can be listed as SQL text or bind text, and reset restores a default-constructed state.
 */
#include "FakeDatabase.h"

namespace fake {

QString Executed::bindText() const
{
    QStringList parts;
    for (const Bind& b : binds) {
        QString value;
        // An invalid or null value prints as null, a string is quoted (name 'x' gives name='x'),
        // and anything else goes through db::variantToText.
        if (!b.value.isValid() || b.value.isNull())
            value = QStringLiteral("null");
        else if (b.value.typeId() == QMetaType::QString)
            value = QLatin1Char('\'') + b.value.toString() + QLatin1Char('\'');
        else
            value = db::variantToText(b.value);
        parts << b.name + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1Char(' '));
}

FakeDatabase& FakeDatabase::instance()
{
    static FakeDatabase database;
    return database;
}

void FakeDatabase::reset()
{
    *this = FakeDatabase();
}

void FakeDatabase::setResult(const QString& sqlPart, ResultSet result)
{
    // Replacing in place keeps the fragment's original position, which decides which entry matches
    // first.
    for (auto& [part, existing] : m_results) {
        if (part == sqlPart) {
            existing = std::move(result);
            return;
        }
    }
    m_results.emplace_back(sqlPart, std::move(result));
}

void FakeDatabase::failOn(const QString& sqlPart, const QString& message)
{
    // Duplicates are kept; failureFor returns the earliest matching message.
    m_failures.emplace_back(sqlPart, message);
}

void FakeDatabase::clearFailures()
{
    m_failures.clear();
}

const ResultSet* FakeDatabase::resultFor(const QString& sql) const
{
    for (const auto& [part, result] : m_results) {
        // Substring match: a fragment like "SELECT" catches every query containing it, so register
        // specific fragments first.
        if (sql.contains(part))
            return &result;
    }
    return nullptr;
}

QString FakeDatabase::failureFor(const QString& sql) const
{
    for (const auto& [part, message] : m_failures) {
        if (sql.contains(part))
            return message;
    }
    // An empty string means no failure is registered for this SQL.
    return QString();
}

QStringList FakeDatabase::executedSql() const
{
    QStringList list;
    for (const Executed& e : executed)
        list << e.sql;
    return list;
}

} // namespace fake
