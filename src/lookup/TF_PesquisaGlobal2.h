#pragma once

#include "TF_PesquisaGlobal5.h"

// The older search dialog, one for the whole module: "Contendo" heads its
// operator list, ROWID columns are shown, and a single hit is not confirmed
// by itself.
class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // DefaultOperator 1 is "Contendo".
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    static const QStringList operadores;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
