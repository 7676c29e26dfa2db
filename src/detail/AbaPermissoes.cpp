#include "AbaPermissoes.h"

#include "TF_ParametroDetalhe.h"

AbaPermissoes::AbaPermissoes(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Permissões"))
{
    setObjectName(QStringLiteral("TS_Permissoes"));
}
