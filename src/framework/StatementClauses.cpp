/*
 * Finds the two marker lines in statement text, quotes column names, and rewrites the sort.
 * sortedBy uses lastMarkerLine to cut at the sort and quotedIdentifier to build the new ORDER BY.
 */
#include "StatementClauses.h"

namespace framework {

int StatementClauses::lastMarkerLine(const QStringList& lines, const QString& marker)
{
    // The loop stops before index 0, so a marker on the first line is never returned.
    for (int i = int(lines.size()) - 1; i > 0; --i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return -1;
}

QString StatementClauses::quotedIdentifier(const QString& name)
{
    QString inner = name;
    // Example: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QStringList StatementClauses::sortedBy(const QStringList& lines, const QString& field)
{
    // Unlike lastMarkerLine, this also finds a WHERE marker on the first line.
    const bool hasWhere = lines.join(QLatin1Char('\n')).contains(whereMarker());
    QStringList sorted = lines;
    const int orderBy = lastMarkerLine(sorted, orderByMarker());
    if (orderBy > 0)
        sorted = sorted.mid(0, orderBy);
    if (!hasWhere)
        sorted.append(whereMarker());
    sorted.append(orderByMarker());
    sorted.append(QStringLiteral("ORDER BY ") + quotedIdentifier(field));
    return sorted;
}

} // namespace framework
