#pragma once

#include <QList>
#include <QString>

namespace framework {

// One condition of a list filter, as the user left it in the filter builder.
struct FilterCondition {
    QString conector; // "E" or "OU"; ignored on the first condition
    QString campo;    // a field name of the list query
    QString operador; // one of FilterOperators::all()
    QString valor1;
    QString valor2; // only for "ENTRE"

    bool operator==(const FilterCondition&) const = default;
};

using FilterCriteria = QList<FilterCondition>;

} // namespace framework
