/*
 * Keeps the search statement as a list of lines in which two marker lines separate the wrapped
 * SELECT from the condition and from the sort, so either can be replaced without parsing SQL.
 * Markers are located by the last line that contains them.
 */
#include "SearchStatement.h"

const QString SearchStatement::whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString SearchStatement::orderMarker = QStringLiteral("/* Clausula ORDER BY */");

QStringList SearchStatement::wrap(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker,
                      orderMarker};
    if (!orderField.trimmed().isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + quoted(orderField.trimmed()));
    return lines;
}

void SearchStatement::setCondition(QStringList& lines, const QString& condition)
{
    qsizetype where = lastLineWith(lines, whereMarker);
    const qsizetype order = lastLineWith(lines, orderMarker);
    // Both markers in order: the old WHERE marker and everything up to the ORDER marker go. From
    // wrap, [SELECT * FROM (, sql, ), W, O] has where 3 and order 4, giving [..., W, condition,
    // O].
    if (where >= 0 && order > where) {
        lines.erase(lines.begin() + where, lines.begin() + order);
    } else if (order >= 0) {
        where = order;
    } else {
        where = lines.size();
        // With no marker at all, the condition goes at the end and a new ORDER marker follows it.
        lines.append(orderMarker);
    }
    lines.insert(where, condition);
    // Inserting at the same index twice puts the marker before the condition.
    lines.insert(where, whereMarker);
}

void SearchStatement::setOrder(QStringList& lines, const QString& column)
{
    const qsizetype order = lastLineWith(lines, orderMarker);
    // Drops the old ORDER BY line along with the marker.
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines.append(orderMarker);
    lines.append(QStringLiteral("ORDER BY ") + quoted(column));
}

QString SearchStatement::quoted(const QString& identifier)
{
    QString name = identifier;
    // For example a"b becomes "a""b".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

qsizetype SearchStatement::lastLineWith(const QStringList& lines, const QString& marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}
