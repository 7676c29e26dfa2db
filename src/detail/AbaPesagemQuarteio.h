#pragma once

#include "AbaDetalhe.h"

// The "Pesagem Quarteio" tab of the parameter detail editor.
class AbaPesagemQuarteio : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPesagemQuarteio(TF_ParametroDetalhe& editor);
};
