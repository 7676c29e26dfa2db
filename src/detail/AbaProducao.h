#pragma once

#include "AbaDetalhe.h"

// The "Produção" tab of the parameter detail editor.
class AbaProducao : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaProducao(TF_ParametroDetalhe& editor);
};
