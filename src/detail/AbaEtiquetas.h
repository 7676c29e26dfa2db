#pragma once

#include "AbaDetalhe.h"

// The "Etiquetas" tab of the parameter detail editor.
class AbaEtiquetas : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEtiquetas(TF_ParametroDetalhe& editor);
};
