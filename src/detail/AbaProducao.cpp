#include "AbaProducao.h"

#include "TF_ParametroDetalhe.h"

AbaProducao::AbaProducao(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Produção"))
{
    setObjectName(QStringLiteral("TS_Producao"));
}
