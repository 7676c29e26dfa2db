#pragma once

#include "AbaDetalhe.h"

// The "Rendimento Desossa/Miúdos" tab of the parameter detail editor.
class AbaRendimento : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaRendimento(TF_ParametroDetalhe& editor);
};
