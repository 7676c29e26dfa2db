#include "AbaEntradaProducao.h"

#include "TF_ParametroDetalhe.h"

AbaEntradaProducao::AbaEntradaProducao(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Entrada Produção"))
{
    setObjectName(QStringLiteral("TS_EntradaProducao"));
}
