#include "AbaPallet.h"

#include "TF_ParametroDetalhe.h"

AbaPallet::AbaPallet(TF_ParametroDetalhe& editor) : AbaDetalhe(editor, QStringLiteral("Pallet"))
{
    setObjectName(QStringLiteral("TS_Pallet"));
}

ComportamentoPallet AbaPallet::comportamento() const
{
    return ComportamentoPallet::NenhumSelecionado;
}
