#include "AbaEtiquetas.h"

#include "TF_ParametroDetalhe.h"

AbaEtiquetas::AbaEtiquetas(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Etiquetas"))
{
    setObjectName(QStringLiteral("TS_Etiquetas"));
}
