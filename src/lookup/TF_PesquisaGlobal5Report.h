#pragma once

#include "TF_PesquisaGlobal5.h"

// The multi-select search dialog, one for the whole module: the search as in
// TF_PesquisaGlobal5, but the user marks any number of rows and confirms
// them together; a single hit is therefore not confirmed by itself.
class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // The values of column ResultField of the marked rows, in list order, as
    // a list; null when the user cancels.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = QString());

protected:
    QVariant result(int ResultField) const override;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
