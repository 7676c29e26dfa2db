#pragma once

#include "AbaDetalhe.h"

// The "Estoque" tab of the parameter detail editor.
class AbaEstoque : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEstoque(TF_ParametroDetalhe& editor);
};
