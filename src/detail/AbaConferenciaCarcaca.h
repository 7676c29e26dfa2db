#pragma once

#include "AbaDetalhe.h"

// The "Pesagem Conferência Carcaça" tab of the parameter detail editor.
class AbaConferenciaCarcaca : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaConferenciaCarcaca(TF_ParametroDetalhe& editor);
};
