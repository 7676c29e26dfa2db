/*
 * Builds the yield tab as one radio group bound to the row's METODO_RENDIMENTO_PONDERADO column,
 * stored as "0" for the subgroup total and "1" for the group total.
 */
#include "AbaRendimento.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/FormBuilder.h"

#include <QVBoxLayout>

AbaRendimento::AbaRendimento(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Rendimento Desossa/Miúdos"))
{
    setObjectName(QStringLiteral("TS_Rendimento"));
    auto* principal = new QVBoxLayout(this);
    // Each option pairs its caption with the text stored in the column, so choosing the group
    // totalisation writes "1".
    RG_MetodoRendimentoPonderado = ui::FormBuilder(this).radioGroup(
        QStringLiteral("METODO_RENDIMENTO_PONDERADO"),
        QStringLiteral("Método Apuração Rendimento Ponderado"),
        {{QStringLiteral("Peso produzido do produto x totalização de seu subgrupo"),
          QStringLiteral("0")},
         {QStringLiteral("Peso produzido do produto x totalização de seu grupo"),
          QStringLiteral("1")}},
        1, QStringLiteral("RG_MetodoRendimentoPonderado"));
    principal->addWidget(RG_MetodoRendimentoPonderado);
    // The stretch takes the leftover height, so the radio group stays at the top of the tab.
    principal->addStretch(1);
}
