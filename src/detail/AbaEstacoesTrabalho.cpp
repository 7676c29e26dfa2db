#include "AbaEstacoesTrabalho.h"

#include "TF_ParametroDetalhe.h"

AbaEstacoesTrabalho::AbaEstacoesTrabalho(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Estações de Trabalho"))
{
    setObjectName(QStringLiteral("TS_EstacoesTrabalho"));
}
