#pragma once

#include "AbaDetalhe.h"
#include "parameters/ParametroValidacao.h"

// The "Pallet" tab of the parameter detail editor.
class AbaPallet : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPallet(TF_ParametroDetalhe& editor);

    // The choice of "Permite Alterar o comportamento?".
    ComportamentoPallet comportamento() const;
};
