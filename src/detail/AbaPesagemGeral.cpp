#include "AbaPesagemGeral.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"

#include <QFormLayout>
#include <QVBoxLayout>

AbaPesagemGeral::AbaPesagemGeral(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Geral"))
{
    setObjectName(QStringLiteral("TS_PesagemGeral"));
    auto* principal = new QVBoxLayout(this);
    auto* campos = new QFormLayout;

    // Shown with the display formats the list window gives the fields.
    DBEdit_TARA_CARRETILHA = new ui::DBEdit(this);
    DBEdit_TARA_CARRETILHA->setObjectName(QStringLiteral("DBEdit_TARA_CARRETILHA"));
    DBEdit_TARA_CARRETILHA->setFieldName(QStringLiteral("TARA_CARRETILHA"));
    campos->addRow(QStringLiteral("Tara Carretilha"), DBEdit_TARA_CARRETILHA);

    DBEdit_TARA_GANCHEIRA = new ui::DBEdit(this);
    DBEdit_TARA_GANCHEIRA->setObjectName(QStringLiteral("DBEdit_TARA_GANCHEIRA"));
    DBEdit_TARA_GANCHEIRA->setFieldName(QStringLiteral("TARA_GANCHEIRA"));
    campos->addRow(QStringLiteral("Tara Gancheira"), DBEdit_TARA_GANCHEIRA);
    principal->addLayout(campos);

    DBCheckBox_TARA_FIXA_DESOSSA = new ui::DBCheckBox(this);
    DBCheckBox_TARA_FIXA_DESOSSA->setObjectName(QStringLiteral("DBCheckBox_TARA_FIXA_DESOSSA"));
    DBCheckBox_TARA_FIXA_DESOSSA->setText(QStringLiteral("Tara Fixa na Pesagem Desossa"));
    DBCheckBox_TARA_FIXA_DESOSSA->setFieldName(QStringLiteral("TARA_FIXA_DESOSSA"));
    principal->addWidget(DBCheckBox_TARA_FIXA_DESOSSA);
    principal->addStretch(1);
}

// A field that cannot take the cursor simply does not get it.
void AbaPesagemGeral::focaAoMostrar()
{
    DBEdit_TARA_CARRETILHA->setFocus();
}
