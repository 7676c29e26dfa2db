#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// The two marker lines of a list or search statement: the filter condition is
// placed after the WHERE marker, the sort after the ORDER BY marker.
class StatementClauses {
public:
    static QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }
    static QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

    // Index of the last line containing `marker`; -1 when absent or only on the
    // first line (a marker there is never a cut point).
    static int lastMarkerLine(const QStringList& lines, const QString& marker);

    // A column name as a double-quoted identifier (inner quotes doubled).
    static QString quotedIdentifier(const QString& name);

    // The statement sorted by one column, ascending: the previous sort (from the
    // ORDER BY marker on) is replaced; a WHERE marker is added when the
    // statement has none.
    static QStringList sortedBy(const QStringList& lines, const QString& field);
};

} // namespace framework
