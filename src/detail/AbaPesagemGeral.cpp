#include "AbaPesagemGeral.h"

#include "TF_ParametroDetalhe.h"

AbaPesagemGeral::AbaPesagemGeral(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Geral"))
{
    setObjectName(QStringLiteral("TS_PesagemGeral"));
}
