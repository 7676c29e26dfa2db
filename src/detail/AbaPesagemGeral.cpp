/*
 * Builds the "Pesagem Geral" tab of the parameter detail editor: two data-bound tare edits in a
 * form layout, then one data-bound check box, each made by ui::FormBuilder from its column name.
 * focaAoMostrar puts the cursor on the first tare edit.
 */
#include "AbaPesagemGeral.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/FormBuilder.h"

#include <QFormLayout>
#include <QVBoxLayout>

AbaPesagemGeral::AbaPesagemGeral(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Geral"))
{
    setObjectName(QStringLiteral("TS_PesagemGeral"));
    auto* principal = new QVBoxLayout(this);
    auto* campos = new QFormLayout;

    // Shown with the display formats the list window gives the fields.
    DBEdit_TARA_CARRETILHA = ui::FormBuilder(this).edit(QStringLiteral("TARA_CARRETILHA"));
    campos->addRow(QStringLiteral("Tara Carretilha"), DBEdit_TARA_CARRETILHA);

    DBEdit_TARA_GANCHEIRA = ui::FormBuilder(this).edit(QStringLiteral("TARA_GANCHEIRA"));
    campos->addRow(QStringLiteral("Tara Gancheira"), DBEdit_TARA_GANCHEIRA);
    principal->addLayout(campos);

    DBCheckBox_TARA_FIXA_DESOSSA = ui::FormBuilder(this).checkBox(
        QStringLiteral("TARA_FIXA_DESOSSA"), QStringLiteral("Tara Fixa na Pesagem Desossa"));
    principal->addWidget(DBCheckBox_TARA_FIXA_DESOSSA);
    // The stretch keeps the fields packed at the top when the tab is taller than its content.
    principal->addStretch(1);
}

// A field that cannot take the cursor simply does not get it.
void AbaPesagemGeral::focaAoMostrar()
{
    DBEdit_TARA_CARRETILHA->setFocus();
}
