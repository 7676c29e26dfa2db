#pragma once

#include "AbaDetalhe.h"

namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

// The "Pesagem Conferência Carcaça" tab of the parameter detail editor: what
// the carcass check weighing screen shows.
class AbaConferenciaCarcaca : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaConferenciaCarcaca(TF_ParametroDetalhe& editor);

    ui::DBCheckBox* DBCheckBox_EXIBIR_PESO_ABATE = nullptr;
    ui::DBCheckBox* DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS = nullptr;
    ui::DBEdit* DBEdit_QUANTIDADE_PESAGENS_EXIBICAO = nullptr;

private:
    // The quantity counts only while the last weighings are shown; unticking
    // keeps it for the next time.
    void regraUltimasPesagens();
};
