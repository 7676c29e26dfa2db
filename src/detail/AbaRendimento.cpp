#include "AbaRendimento.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBRadioGroup.h"

#include <QVBoxLayout>

AbaRendimento::AbaRendimento(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Rendimento Desossa/Miúdos"))
{
    setObjectName(QStringLiteral("TS_Rendimento"));
    auto* principal = new QVBoxLayout(this);
    RG_MetodoRendimentoPonderado = new ui::DBRadioGroup(this);
    RG_MetodoRendimentoPonderado->setObjectName(QStringLiteral("RG_MetodoRendimentoPonderado"));
    RG_MetodoRendimentoPonderado->setTitle(QStringLiteral("Método Apuração Rendimento Ponderado"));
    RG_MetodoRendimentoPonderado->setFieldName(QStringLiteral("METODO_RENDIMENTO_PONDERADO"));
    RG_MetodoRendimentoPonderado->setItems(
        {{QStringLiteral("Peso produzido do produto x totalização de seu subgrupo"),
          QStringLiteral("0")},
         {QStringLiteral("Peso produzido do produto x totalização de seu grupo"),
          QStringLiteral("1")}});
    principal->addWidget(RG_MetodoRendimentoPonderado);
    principal->addStretch(1);
}
