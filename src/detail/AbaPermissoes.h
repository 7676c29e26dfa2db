#pragma once

#include "AbaDetalhe.h"

// The "Permissões" tab of the parameter detail editor.
class AbaPermissoes : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPermissoes(TF_ParametroDetalhe& editor);
};
