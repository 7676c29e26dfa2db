#include "AbaRendimento.h"

#include "TF_ParametroDetalhe.h"

AbaRendimento::AbaRendimento(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Rendimento Desossa/Miúdos"))
{
    setObjectName(QStringLiteral("TS_Rendimento"));
}
