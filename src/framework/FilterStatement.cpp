/*
 * Builds a filtered version of a list statement from builder conditions. The constructor stores
 * the source lines and field types, and picks a parameter prefix that no own parameter starts
 * with. build() cuts the source at its markers, appends a WHERE marker and one line per condition,
 * and collects a Binding for every value. statement() and testStatement() then read the result.
 * Condition values never appear in the SQL text; each one becomes a ":prefixN" placeholder whose
 * value and type are in bindings().
 */
#include "FilterStatement.h"

#include "StatementClauses.h"

#include <QDate>
#include <QDateTime>

namespace framework {

// Alphabetical order; condition() recognises each of these after trimming and upper-casing.
QStringList filterOperators()
{
    return {
        QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),      QStringLiteral("DIFERENTE"),
        QStringLiteral("ENTRE"),    QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),
        QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),       QStringLiteral("MAIOR IGUAL"),
        QStringLiteral("MENOR"),    QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
}

namespace {

QDate parseDate(const QString& text)
{
    // The strict two-digit form is tried first; the second form also accepts a one-digit day or
    // month. Text that fits neither gives an invalid QDate.
    for (const QString& format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QString unquoted(const QString& item)
{
    QString text = item.trimmed();
    // Only one pair of single quotes is removed, and only when the text both starts and ends with
    // one. A lone "'" is kept as it is.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2);
    return text;
}

} // namespace

FilterStatement::FilterStatement(const QStringList& listSql,
                                 const QHash<QString, db::FieldType>& fieldTypes,
                                 const QStringList& ownParams)
    : m_source(listSql), m_fieldTypes(fieldTypes), m_prefix(QStringLiteral("FILTRO_"))
{
    // Case-insensitive, so an own parameter "filtro_x" also clashes. The prefix grows one 'X' at a
    // time ("XFILTRO_", "XXFILTRO_", ...) until no own parameter name starts with it. Generated
    // names (prefix plus a number) then cannot equal any own name.
    const auto clashes = [&ownParams](const QString& prefix) {
        for (const QString& name : ownParams) {
            if (name.startsWith(prefix, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    while (clashes(m_prefix))
        m_prefix.prepend(QLatin1Char('X'));
}

QString FilterStatement::bind(const QString& field, const QString& value)
{
    Binding binding;
    // Names are numbered from 1 in the order bind() is called within one build(), e.g. FILTRO_1,
    // FILTRO_2.
    binding.name = m_prefix + QString::number(m_bindings.size() + 1);
    // A field missing from m_fieldTypes gets a default-constructed type and is bound as text.
    if (m_fieldTypes.value(field) == db::FieldType::DateTime) {
        const QDate date = parseDate(value);
        if (!date.isValid())
            throw InvalidDate();
        // A date field is bound at midnight of the parsed day.
        binding.value = QDateTime(date, QTime(0, 0));
        binding.type = db::FieldType::DateTime;
    } else {
        binding.value = value;
        binding.type = db::FieldType::Text;
    }
    m_bindings.append(binding);
    return QLatin1Char(':') + binding.name;
}

QString FilterStatement::condition(const FilterCondition& c)
{
    // Field names are looked up upper-cased, matching the upper-case keys of m_fieldTypes.
    const QString field = c.campo.trimmed().toUpper();
    if (!m_fieldTypes.contains(field))
        throw InvalidCondition();
    const QString column = StatementClauses::quotedIdentifier(field);
    const QString op = c.operador.trimmed().toUpper();
    const QString v1 = c.valor1.trimmed();
    const QString v2 = c.valor2.trimmed();
    static const QHash<QString, QString> comparisons{
        {QStringLiteral("IGUAL"), QStringLiteral("=")},
        {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
        {QStringLiteral("MAIOR"), QStringLiteral(">")},
        {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
        {QStringLiteral("MENOR"), QStringLiteral("<")},
        {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")},
    };
    if (comparisons.contains(op))
        return column + QLatin1Char(' ') + comparisons.value(op) + QLatin1Char(' ') +
               bind(field, v1);
    if (op == QLatin1String("ENTRE")) {
        // The low bound is bound first, so it always gets the smaller parameter number.
        const QString low = bind(field, v1);
        return column + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") +
               bind(field, v2);
    }
    if (op == QLatin1String("INICIADO"))
        return column + QStringLiteral(" LIKE ") + bind(field, v1 + QLatin1Char('%'));
    if (op == QLatin1String("FINALIZADO"))
        return column + QStringLiteral(" LIKE ") + bind(field, QLatin1Char('%') + v1);
    if (op == QLatin1String("CONTENDO"))
        return column + QStringLiteral(" LIKE ") +
               bind(field, QLatin1Char('%') + v1 + QLatin1Char('%'));
    if (op == QLatin1String("DENTRO")) {
        QStringList names;
        // Example: "'A', 'B'" gives two bindings, A and B. An empty value still gives one item,
        // bound as an empty string.
        for (const QString& item : v1.split(QLatin1Char(',')))
            names.append(bind(field, unquoted(item)));
        return column + QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }
    // NULO binds nothing and ignores both values.
    if (op == QLatin1String("NULO"))
        return column + QStringLiteral(" IS NULL");
    throw InvalidCondition();
}

namespace {

// Splits a list statement into the lines before its filter and its sort.
void split(const QStringList& source, QStringList& lines, QStringList& sortTail)
{
    lines = source;
    sortTail.clear();
    const int where = StatementClauses::lastMarkerLine(lines, StatementClauses::whereMarker());
    const int orderBy = StatementClauses::lastMarkerLine(lines, StatementClauses::orderByMarker());
    if (orderBy > 0) {
        sortTail = lines.mid(orderBy);
        lines = lines.mid(0, orderBy);
    }
    if (where > 0 && where < lines.size())
        lines = lines.mid(0, where);
}

} // namespace

QStringList FilterStatement::withoutFilter(const QStringList& listSql)
{
    QStringList lines;
    QStringList sortTail;
    split(listSql, lines, sortTail);
    return lines + sortTail;
}

void FilterStatement::build(const FilterCriteria& criteria)
{
    // Each call starts again from m_source, so building twice does not stack filters.
    split(m_source, m_lines, m_sortTail);
    m_bindings.clear();
    m_conditions = 0;
    // With no criteria, no WHERE is added and the statement is the source minus its old filter.
    if (criteria.isEmpty())
        return;
    m_lines.append(StatementClauses::whereMarker());
    m_lines.append(QStringLiteral("WHERE "));
    for (const FilterCondition& c : criteria) {
        QString connector;
        // The first condition gets no connector. Later ones use OR only for "OU"; any other text
        // gives AND.
        if (m_conditions > 0)
            connector = c.conector.trimmed().toUpper() == QLatin1String("OU")
                            ? QStringLiteral("OR ")
                            : QStringLiteral("AND ");
        // If condition() throws, m_lines and m_bindings stay partly filled until the next build().
        m_lines.append(connector + condition(c));
        ++m_conditions;
    }
}

QStringList FilterStatement::testStatement() const
{
    // Appends a false condition so that the open returns no row. "AND" follows the built WHERE;
    // without conditions no WHERE exists yet. The sort tail is left out.
    return m_lines + QStringList{m_conditions > 0 ? QStringLiteral("AND 1 = 0")
                                                  : QStringLiteral("WHERE 1 = 0")};
}

} // namespace framework
