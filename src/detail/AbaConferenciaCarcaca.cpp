/*
 * Builds the tab for the carcass check weighing settings. It holds a tick box for showing the
 * slaughter weight and a row with a tick box, a quantity edit and a "Pesagens" label for showing
 * the last weighings. The controls are made through FormBuilder with only their field names. The
 * quantity edit is enabled only while its tick box is checked.
 */
#include "AbaConferenciaCarcaca.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AbaConferenciaCarcaca::AbaConferenciaCarcaca(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Conferência Carcaça"))
{
    setObjectName(QStringLiteral("TS_ConferenciaCarcaca"));
    auto* principal = new QVBoxLayout(this);

    DBCheckBox_EXIBIR_PESO_ABATE = ui::FormBuilder(this).checkBox(
        QStringLiteral("EXIBIR_PESO_ABATE"),
        QStringLiteral("Exibir Peso do Abate ao Ler a Etiqueta da Carcaça"));
    principal->addWidget(DBCheckBox_EXIBIR_PESO_ABATE);

    auto* ultimas = new QHBoxLayout;
    DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS = ui::FormBuilder(this).checkBox(
        QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS"), QStringLiteral("Exibir as Últimas"));
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO =
        ui::FormBuilder(this).edit(QStringLiteral("QUANTIDADE_PESAGENS_EXIBICAO"));
    ultimas->addWidget(DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS);
    ultimas->addWidget(DBEdit_QUANTIDADE_PESAGENS_EXIBICAO);
    ultimas->addWidget(new QLabel(QStringLiteral("Pesagens"), this));
    ultimas->addStretch(1);
    principal->addLayout(ultimas);
    principal->addStretch(1);

    // The rule runs on each click of the box.
    ui::ErrorRouter::connect(DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS, &QCheckBox::clicked, this,
                             [this] { regraUltimasPesagens(); });
    // The rule also runs at the editor's RegraUltimasPesagens show step, so the edit's state
    // matches the loaded row and not only a click.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraUltimasPesagens,
                     [this] { regraUltimasPesagens(); });
}

void AbaConferenciaCarcaca::regraUltimasPesagens()
{
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->setEnabled(
        DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->isChecked());
}
