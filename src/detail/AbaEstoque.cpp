#include "AbaEstoque.h"

#include "TF_ParametroDetalhe.h"

AbaEstoque::AbaEstoque(TF_ParametroDetalhe& editor) : AbaDetalhe(editor, QStringLiteral("Estoque"))
{
    setObjectName(QStringLiteral("TS_Estoque"));
}
