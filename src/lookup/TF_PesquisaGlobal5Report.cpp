/*
 * Runs the shared search dialog in multi-row mode. The constructor takes the base operator list
 * and turns off confirming a lone hit, the grid allows marking several rows, and openSearch,
 * reached through Open, asks result() for the chosen column of every marked row when the user
 * confirms.
 */
#include "TF_PesquisaGlobal5Report.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QItemSelectionModel>
#include <algorithm>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_PesquisaGlobal5(Variant{.operators = TF_PesquisaGlobal5::operadores,
                                 .searchCaption = QStringLiteral("&Localizar"),
                                 .textSearchCaption = QStringLiteral("Localizar"),
                                 .confirmsSingleMatch = false},
                         parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // With ExtendedSelection the user marks rows with Shift and Ctrl, and result() reads every one
    // of them.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QVariant TF_PesquisaGlobal5Report::Open(const QString& SQL, int ResultField, int DefaultField,
                                        int DefaultOperator, pgStyle Style,
                                        const QString& OrderField)
{
    return openSearch(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5Report::result(int ResultField) const
{
    QList<int> rows;
    for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows follows the order of marking; sorting gives grid order, e.g. rows marked 5 then
    // 2 return the value of row 2 first.
    std::sort(rows.begin(), rows.end());
    const db::Query& statement = *query();
    // ResultField counts from 1, the query's columns from 0.
    const int field = ResultField - 1;
    QVariantList values;
    for (int row : rows)
        values.append(statement.valueAt(row, field));
    return values;
}
