#pragma once

#include "AbaDetalhe.h"

namespace ui {
class DBRadioGroup;
}

// The "Rendimento Desossa/Miúdos" tab of the parameter detail editor: how the
// weighted yield is computed.
class AbaRendimento : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaRendimento(TF_ParametroDetalhe& editor);

    ui::DBRadioGroup* RG_MetodoRendimentoPonderado = nullptr;
};
