#include "AbaConferenciaCarcaca.h"

#include "TF_ParametroDetalhe.h"

AbaConferenciaCarcaca::AbaConferenciaCarcaca(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Conferência Carcaça"))
{
    setObjectName(QStringLiteral("TS_ConferenciaCarcaca"));
}
