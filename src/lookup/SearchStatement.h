#pragma once

#include <QString>
#include <QStringList>

// The working statement of the search dialogs: the caller's SELECT wrapped as
// a derived table, followed by the two marker lines after which the search
// condition and the sort are placed.
class SearchStatement {
public:
    static const QString whereMarker;
    static const QString orderMarker;

    // "SELECT * FROM (", the caller's statement, ")", the two markers and,
    // when orderField is not empty, the ORDER BY line of the trimmed name.
    static QStringList wrap(const QString& sql, const QString& orderField = QString());

    // Replaces whatever lies between the last WHERE marker and the last ORDER
    // BY marker by one line, the given condition.
    static void setCondition(QStringList& lines, const QString& condition);

    // Replaces the last ORDER BY marker and everything after it by the marker
    // and ORDER BY on the column.
    static void setOrder(QStringList& lines, const QString& column);

    // A double-quoted identifier; double quotes inside the name are doubled.
    static QString quoted(const QString& identifier);

private:
    static qsizetype lastLineWith(const QStringList& lines, const QString& marker);
};
