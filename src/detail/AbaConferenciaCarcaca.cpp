#include "AbaConferenciaCarcaca.h"

#include "TF_ParametroDetalhe.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/ErrorRouter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AbaConferenciaCarcaca::AbaConferenciaCarcaca(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Conferência Carcaça"))
{
    setObjectName(QStringLiteral("TS_ConferenciaCarcaca"));
    auto* principal = new QVBoxLayout(this);

    DBCheckBox_EXIBIR_PESO_ABATE = new ui::DBCheckBox(this);
    DBCheckBox_EXIBIR_PESO_ABATE->setObjectName(QStringLiteral("DBCheckBox_EXIBIR_PESO_ABATE"));
    DBCheckBox_EXIBIR_PESO_ABATE->setText(
        QStringLiteral("Exibir Peso do Abate ao Ler a Etiqueta da Carcaça"));
    DBCheckBox_EXIBIR_PESO_ABATE->setFieldName(QStringLiteral("EXIBIR_PESO_ABATE"));
    principal->addWidget(DBCheckBox_EXIBIR_PESO_ABATE);

    auto* ultimas = new QHBoxLayout;
    DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS = new ui::DBCheckBox(this);
    DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->setObjectName(
        QStringLiteral("DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS"));
    DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->setText(QStringLiteral("Exibir as Últimas"));
    DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->setFieldName(
        QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS"));
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO = new ui::DBEdit(this);
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->setObjectName(
        QStringLiteral("DBEdit_QUANTIDADE_PESAGENS_EXIBICAO"));
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->setFieldName(
        QStringLiteral("QUANTIDADE_PESAGENS_EXIBICAO"));
    ultimas->addWidget(DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS);
    ultimas->addWidget(DBEdit_QUANTIDADE_PESAGENS_EXIBICAO);
    ultimas->addWidget(new QLabel(QStringLiteral("Pesagens"), this));
    ultimas->addStretch(1);
    principal->addLayout(ultimas);
    principal->addStretch(1);

    ui::ErrorRouter::connect(DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS, &QCheckBox::clicked, this,
                             [this] { regraUltimasPesagens(); });
    editor.aoMostrar(4, [this] { regraUltimasPesagens(); });
}

void AbaConferenciaCarcaca::regraUltimasPesagens()
{
    DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->setEnabled(
        DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->isChecked());
}
