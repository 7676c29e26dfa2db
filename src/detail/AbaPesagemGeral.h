#pragma once

#include "AbaDetalhe.h"

namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

// The "Pesagem Geral" tab of the parameter detail editor: the fixed tares.
class AbaPesagemGeral : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPesagemGeral(TF_ParametroDetalhe& editor);

    void focaAoMostrar() override;

    ui::DBEdit* DBEdit_TARA_CARRETILHA = nullptr;
    ui::DBEdit* DBEdit_TARA_GANCHEIRA = nullptr;
    ui::DBCheckBox* DBCheckBox_TARA_FIXA_DESOSSA = nullptr;
};
