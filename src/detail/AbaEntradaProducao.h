#pragma once

#include "AbaDetalhe.h"

// The "Entrada Produção" tab of the parameter detail editor.
class AbaEntradaProducao : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEntradaProducao(TF_ParametroDetalhe& editor);
};
