#pragma once

#include "AbaDetalhe.h"

// The "Pesagem Geral" tab of the parameter detail editor.
class AbaPesagemGeral : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPesagemGeral(TF_ParametroDetalhe& editor);
};
