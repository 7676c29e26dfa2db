#pragma once

#include "AbaDetalhe.h"

// The "Estações de Trabalho" tab of the parameter detail editor.
class AbaEstacoesTrabalho : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEstacoesTrabalho(TF_ParametroDetalhe& editor);
};
