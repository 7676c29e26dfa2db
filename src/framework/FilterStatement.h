#pragma once

#include "FilterCondition.h"
#include "platform/db/FieldType.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <exception>

namespace framework {

// The operators of the filter builder, in the order its list shows them.
QStringList filterOperators();

// Rewrites a list statement with the WHERE clause of a set of conditions. The
// previous filter (from the WHERE marker on) goes, the sort (from the ORDER BY
// marker on) stays last, and every value is a bound parameter.
class FilterStatement {
public:
    struct Binding {
        QString name;
        QVariant value;
        db::FieldType type;
    };
    // A value for a date field that is not a dd/mm/yyyy date.
    class InvalidDate : public std::exception {
    public:
        const char* what() const noexcept override { return "invalid date"; }
    };
    // A condition the builder cannot express (unknown field or operator).
    class InvalidCondition : public std::exception {
    public:
        const char* what() const noexcept override { return "invalid condition"; }
    };

    // fieldTypes: the list query's fields by upper-case name; ownParams: the
    // list query's own parameter names, which the condition values avoid.
    FilterStatement(const QStringList& listSql, const QHash<QString, db::FieldType>& fieldTypes,
                    const QStringList& ownParams);

    // The statement without its filter: what stays of it whatever the
    // conditions (its own parameters are the ones found here).
    static QStringList withoutFilter(const QStringList& listSql);

    // Throws InvalidDate or InvalidCondition.
    void build(const FilterCriteria& criteria);

    // The new statement: the lines with the conditions, then the sort.
    QStringList statement() const { return m_lines + m_sortTail; }
    // What the test run opens: no row, but every condition checked.
    QStringList testStatement() const;
    const QList<Binding>& bindings() const { return m_bindings; }

private:
    QString bind(const QString& field, const QString& value);
    QString condition(const FilterCondition& c);

    QStringList m_source;
    QHash<QString, db::FieldType> m_fieldTypes;
    QString m_prefix;
    QStringList m_lines;
    QStringList m_sortTail;
    QList<Binding> m_bindings;
    int m_conditions = 0;
};

} // namespace framework
