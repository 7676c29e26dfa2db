#include "AbaPesagemQuarteio.h"

#include "TF_ParametroDetalhe.h"

AbaPesagemQuarteio::AbaPesagemQuarteio(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Quarteio"))
{
    setObjectName(QStringLiteral("TS_PesagemQuarteio"));
}
