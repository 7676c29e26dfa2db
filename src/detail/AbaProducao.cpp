/*
 * Builds the "Produção" tab. On the left, a wider panel (stretch 3) holds production-order fields,
 * the technical-sheet layout combos and a column of check boxes. On the right, a group (stretch 2)
 * holds the blocking of inactive products and the display of its scheduled service. Every widget
 * is bound to a column of the parameter row through ui::FormBuilder, and the two motive fields are
 * CampoCodigo lookups with Exige verification. The idle-time field follows the stop-control box
 * both on click and at the editor's RegraControleParadas show step. The execution-hour mask is
 * written back by a leave handler registered with the editor.
 */
#include "AbaProducao.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "TF_ParametroDetalhe.h"
#include "parameters/HorarioExecucao.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMaskEdit.h"
#include "platform/ui/DBNumEdit.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

AbaProducao::AbaProducao(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Produção"))
{
    setObjectName(QStringLiteral("TS_Producao"));
    auto* layout = new QHBoxLayout(this);
    // Order matters: criaOrdens sets DBCheckBox_UTILIZA_CONTROLE_PARADAS and criaBloqueio sets
    // DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO, and the connect and registraSaida calls below use
    // both. The stretch factors split the width 3:2.
    layout->addWidget(criaOrdens(), 3);
    layout->addWidget(criaBloqueio(), 2);

    // QCheckBox::clicked fires only on a user click, not when the box shows a value loaded from
    // the row. The show step registered next covers that case.
    ui::ErrorRouter::connect(DBCheckBox_UTILIZA_CONTROLE_PARADAS, &QCheckBox::clicked, this,
                             [this] { regraControleParadas(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraControleParadas,
                     [this] { regraControleParadas(); });

    // The hour is typed over its display column; leaving the field stores it.
    editor.registraSaida(DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO, [this] {
        // Returns true at once when the row is not being edited or when there is nothing to
        // change. Otherwise the handler's result is whatever HorarioExecucao::aplica returns for
        // the mask text.
        db::Dataset& linha = parametros();
        if (!linha.isEditing())
            return true;
        const QString texto = DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO->text();
        // An empty mask over an empty hour changes nothing.
        if (HorarioExecucao::ler(texto).estado == HorarioExecucao::Estado::Vazio &&
            linha.fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"))->isNull())
            return true;
        return HorarioExecucao::aplica(linha, texto);
    });
}

QWidget* AbaProducao::criaOrdens()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel_Ordens"));
    auto* vertical = new QVBoxLayout(painel);
    auto* campos = new QWidget(painel);
    auto* grade = new QGridLayout(campos);
    // Column 3 takes all spare width of the grid.
    grade->setColumnStretch(3, 1);
    vertical->addWidget(campos);

    DBSpinEdit_PERCENTUAL_VARIACAO_PESO =
        ui::FormBuilder(campos).spinEdit(QStringLiteral("PERCENTUAL_VARIACAO_PESO"));
    // Two decimals as the row's display format "##,###,##0.00" shows them.
    DBSpinEdit_PERCENTUAL_VARIACAO_PESO->setDecimals(2);
    // The display format has eight integer digits (##,###,##0), hence the bound of 99999999.99 on
    // each side.
    DBSpinEdit_PERCENTUAL_VARIACAO_PESO->setRange(-99999999.99, 99999999.99);
    ui::FormBuilder::gridRow(grade, QStringLiteral("Variação Peso"),
                             DBSpinEdit_PERCENTUAL_VARIACAO_PESO, QStringLiteral("%"));

    DBTimeEdit_HORA_INICIO_DIA =
        ui::FormBuilder(campos).timeEdit(QStringLiteral("HORA_INICIO_DIA"));
    ui::FormBuilder::gridRow(grade, QStringLiteral("Hora Início Dia Trabalho"),
                             DBTimeEdit_HORA_INICIO_DIA);

    DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS =
        ui::FormBuilder(campos).numEdit(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS"));
    // Whole numbers only (the label gives minutes), shown with a thousands separator.
    DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS->setDecimals(0);
    DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS->setShowSeparator(true);
    ui::FormBuilder::gridRow(grade, QStringLiteral("Tempo Ocioso"),
                             DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS, QStringLiteral("Minutos"));

    // The code is checked by id_motivo_estorno in kavro_pcp.motivo_estorno_producao with Exige
    // verification. mensagem is the text tied to a code that is not found there.
    CampoCodigo::Definicao estorno;
    estorno.campo = QStringLiteral("ID_MOTIVO_ESTORNO");
    estorno.campoDescricao = QStringLiteral("DESCRICAO_MOTIVO_ESTORNO");
    estorno.sqlPesquisa = DetalheStatements::motivosEstorno();
    estorno.operador = OperadorPesquisa::Contendo;
    estorno.verificacao = VerificacaoCodigo::Exige;
    estorno.tabela = QStringLiteral("kavro_pcp.motivo_estorno_producao");
    estorno.colunaDescricao = QStringLiteral("descricao");
    estorno.colunaChave = QStringLiteral("id_motivo_estorno");
    estorno.mensagem = QStringLiteral("Motivo Estorno não Cadastrado no Sistema!");
    estorno.limpaDescricaoVazio = true;
    estorno.limpaDescricao = true;
    estorno.voltaFoco = false;
    // The CampoCodigo is created on the grid's widget and then added as one labelled row of that
    // same grid, below the fields above it.
    MotivoEstorno = new CampoCodigo(editor(), campos, estorno);
    MotivoEstorno->adicionaNaGrade(grade, QStringLiteral("Motivo Estorno Última Pesagem"));

    DBEdit_DIAS_LIMITE_PROD_RETROATIVA =
        ui::FormBuilder(campos).edit(QStringLiteral("DIAS_LIMITE_PROD_RETROATIVA"));
    DBEdit_DIAS_LIMITE_PROD_RETROATIVA->setMaximumWidth(60);
    ui::FormBuilder::gridRow(grade, QStringLiteral("Limite de dias para Data Produção Retroativa"),
                             DBEdit_DIAS_LIMITE_PROD_RETROATIVA, QStringLiteral("Dias"));

    DBSpinEdit_QUANTIDADE_SEGUNDA_VIA =
        ui::FormBuilder(campos).spinEdit(QStringLiteral("quantidade_segunda_via"), QString(),
                                         QStringLiteral("DBSpinEdit_QUANTIDADE_SEGUNDA_VIA"));
    DBSpinEdit_QUANTIDADE_SEGUNDA_VIA->setDecimals(0);
    // Zero is excluded: from 1 to 9 second copies of the label.
    DBSpinEdit_QUANTIDADE_SEGUNDA_VIA->setRange(1, 9);
    ui::FormBuilder::gridRow(grade, QStringLiteral("Limite Segunda Via Etiqueta Testeira"),
                             DBSpinEdit_QUANTIDADE_SEGUNDA_VIA);

    GB_LayoutFichaTecnica = new QGroupBox(QStringLiteral("Layout Ficha Técnica"), painel);
    GB_LayoutFichaTecnica->setObjectName(QStringLiteral("GB_LayoutFichaTecnica"));
    auto* fichas = new QGridLayout(GB_LayoutFichaTecnica);
    // Each combo is a fixed list that offers only "A". The lambda creates it on the group box and
    // adds it as a labelled row of the group's own grid.
    const auto modelo = [&](const QString& legenda, const QString& coluna) {
        auto* combo =
            ui::FormBuilder(GB_LayoutFichaTecnica)
                .comboBox(coluna, {QStringLiteral("A")}, ui::DBComboBox::Style::FixedList);
        ui::FormBuilder::gridRow(fichas, legenda, combo);
        return combo;
    };
    DBComboBox_LAYOUT_FICHA_COMERCIAL =
        modelo(QStringLiteral("Modelo Comercial"), QStringLiteral("LAYOUT_FICHA_COMERCIAL"));
    DBComboBox_LAYOUT_FICHA_EXPORTACAO =
        modelo(QStringLiteral("Modelo Exportação"), QStringLiteral("LAYOUT_FICHA_EXPORTACAO"));
    DBComboBox_LAYOUT_FICHA_FABRICA =
        modelo(QStringLiteral("Modelo Fábrica"), QStringLiteral("LAYOUT_FICHA_FABRICA"));
    // The doubled ampersand shows a literal "&" in the label instead of marking a mnemonic.
    DBComboBox_LAYOUT_FICHA_PD =
        modelo(QStringLiteral("Modelo P&&D"), QStringLiteral("LAYOUT_FICHA_PD"));
    vertical->addWidget(GB_LayoutFichaTecnica);

    // Each pair holds the label first and the column second. The loop below creates one bound
    // check box per pair, stacked in this order.
    const QList<std::pair<QString, QString>> caixas{
        {QStringLiteral("Finaliza Ordem de Produção Automático"),
         QStringLiteral("FINALIZA_ORDEM_AUTOMATICO")},
        {QStringLiteral("Utiliza Data de Produção no Item"),
         QStringLiteral("UTILIZA_DATA_PRODUCAO_ITEM")},
        {QStringLiteral("Utiliza Ordem de Produção Genérica"),
         QStringLiteral("USA_ORDEM_PRODUCAO_GENERICA")},
        {QStringLiteral("Utiliza tela de Controle da Produção"),
         QStringLiteral("UTILIZA_CONTROLE_PRODUCAO")},
        {QStringLiteral("Filtrar Ordens Venda da Empresa Linha Produção"),
         QStringLiteral("FILTRAR_ORDEM_VENDA_LINHA")},
        {QStringLiteral("Relacionar Lote de Matéria Prima com Recepção Física de Mercadoria"),
         QStringLiteral("RELACIONA_RECEPCAO_COM_OP")},
        {QStringLiteral("Exibir fator da Ficha Técnica na OP"),
         QStringLiteral("EXIBIR_FATOR_FICHA")},
        {QStringLiteral("Exige Produto na Pesagem de Matéria Prima da O.P."),
         QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")},
        {QStringLiteral("Ativar Controle Paradas"), QStringLiteral("UTILIZA_CONTROLE_PARADAS")},
        {QStringLiteral("Permite informar parâmetros adicionais na Impressão da Etiqueta Interna"),
         QStringLiteral("PERMITE_INF_PAR_AD_IMP_EQ_INT")},
        {QStringLiteral(
             "Atribuir Certificado Sanitário da Recepção Física nas Etiquetas Produzidas"),
         QStringLiteral("CERTIFICADO_RECEPCAO_ETIQUETA")},
        {QStringLiteral("Ativar Controle de Coleta Amostra"),
         QStringLiteral("UTILIZA_COLETA_AMOSTRA_LOTE")},
        {QStringLiteral("Informar Produto a cada Pesagem na Saída da Produção"),
         QStringLiteral("CONFIRMAR_PRODUTO_SAIDA_PROD")},
    };
    for (const auto& [legenda, coluna] : caixas) {
        ui::DBCheckBox* box = ui::FormBuilder(painel).checkBox(coluna, legenda);
        vertical->addWidget(box);
        // Only the stop-control box is kept in a member, because regraControleParadas and the
        // constructor's connect use it. The others exist only as children of the panel.
        if (coluna == QLatin1String("UTILIZA_CONTROLE_PARADAS"))
            DBCheckBox_UTILIZA_CONTROLE_PARADAS = box;
    }
    vertical->addStretch();
    return painel;
}

QWidget* AbaProducao::criaBloqueio()
{
    GB_BloqueioInativos = new QGroupBox(QStringLiteral("Bloqueio de Produtos Inativos"), this);
    GB_BloqueioInativos->setObjectName(QStringLiteral("GB_BloqueioInativos"));
    auto* vertical = new QVBoxLayout(GB_BloqueioInativos);
    DBCheckBox_BLOQUEIO_PRODUTOS_INATIVOS =
        ui::FormBuilder(GB_BloqueioInativos)
            .checkBox(QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"),
                      QStringLiteral("Ativar Bloqueio de Produtos Inativos"));
    vertical->addWidget(DBCheckBox_BLOQUEIO_PRODUTOS_INATIVOS);

    auto* campos = new QWidget(GB_BloqueioInativos);
    auto* grade = new QGridLayout(campos);
    grade->setColumnStretch(3, 1);
    vertical->addWidget(campos);
    DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO =
        ui::FormBuilder(campos).edit(QStringLiteral("QTDE_MESES_BLOQUEIO_PRODUTO"));
    DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO->setMaximumWidth(60);
    ui::FormBuilder::gridRow(grade, QStringLiteral("Sem Produção/Movimentação"),
                             DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO, QStringLiteral("Meses"));

    // Same setup as the reversal motive, except that the lookup also filters the motive table to
    // active rows of type 'I'.
    CampoCodigo::Definicao bloqueio;
    bloqueio.campo = QStringLiteral("ID_MOTIVO_BLOQUEIO_PRODUTO");
    bloqueio.campoDescricao = QStringLiteral("DESCRICAO_MOTIVO_BLOQUEIO");
    bloqueio.sqlPesquisa = DetalheStatements::motivosBloqueio();
    bloqueio.operador = OperadorPesquisa::Contendo;
    bloqueio.verificacao = VerificacaoCodigo::Exige;
    bloqueio.tabela = QStringLiteral("KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL");
    bloqueio.colunaDescricao = QStringLiteral("DESCRICAO");
    bloqueio.colunaChave = QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL");
    bloqueio.filtro = QStringLiteral("ATIVO = 1 AND TIPO = 'I'");
    bloqueio.mensagem = QStringLiteral("Motivo Bloqueio não Cadastrado no Sistema!");
    bloqueio.limpaDescricaoVazio = true;
    bloqueio.limpaDescricao = true;
    bloqueio.voltaFoco = false;
    MotivoBloqueio = new CampoCodigo(editor(), campos, bloqueio);
    MotivoBloqueio->adicionaNaGrade(grade, QStringLiteral("Motivo"));

    GB_Servico = new QGroupBox(QStringLiteral(" Serviço "), GB_BloqueioInativos);
    GB_Servico->setObjectName(QStringLiteral("GB_Servico"));
    auto* servico = new QGridLayout(GB_Servico);
    // The job id and the last and next run are display-only. Of the service fields, only the
    // execution hour can be typed.
    DBEdit_NUMERO_JOB_BLOQUEIO_PRODUTO =
        ui::FormBuilder(GB_Servico).displayEdit(QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO"));
    ui::FormBuilder::gridRow(servico, QStringLiteral("ID Job"), DBEdit_NUMERO_JOB_BLOQUEIO_PRODUTO);
    DBEdit_DESC_ULTIMA_EXEC_BLOQUEIO =
        ui::FormBuilder(GB_Servico).displayEdit(QStringLiteral("DESC_ULTIMA_EXEC_BLOQUEIO"));
    ui::FormBuilder::gridRow(servico, QStringLiteral("Última Execução"),
                             DBEdit_DESC_ULTIMA_EXEC_BLOQUEIO);
    DBEdit_DESC_PROXIMA_EXEC_BLOQUEIO =
        ui::FormBuilder(GB_Servico).displayEdit(QStringLiteral("DESC_PROXIMA_EXEC_BLOQUEIO"));
    ui::FormBuilder::gridRow(servico, QStringLiteral("Próxima Execução"),
                             DBEdit_DESC_PROXIMA_EXEC_BLOQUEIO);
    DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO =
        ui::FormBuilder(GB_Servico).maskEdit(QStringLiteral("DESC_HR_EXECUCAO_BLOQUEIO"));
    // The text this mask produces is what the leave handler reads through text() and passes to
    // HorarioExecucao.
    DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO->setEditMask(QStringLiteral("!90:00;1;_"));
    DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO->setMaximumWidth(60);
    ui::FormBuilder::gridRow(servico, QStringLiteral("Horário Execução"),
                             DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO);
    vertical->addWidget(GB_Servico);
    vertical->addStretch();
    return GB_BloqueioInativos;
}

void AbaProducao::regraControleParadas()
{
    // The idle-time field is enabled only while the box is checked. The rest of the rule applies
    // only when the box is unchecked and the row is in edit mode; outside edit mode the field is
    // just disabled.
    const bool marcado = DBCheckBox_UTILIZA_CONTROLE_PARADAS->isChecked();
    DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS->setEnabled(marcado);
    if (marcado || !parametros().isEditing())
        return;
    db::Field* tempo = parametros().fieldByName(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS"));
    // Clears a stored idle time, so an edited row with stop control switched off keeps no idle
    // time. The null check skips the write when the field is already empty.
    if (!tempo->isNull())
        tempo->clear();
}

void AbaProducao::focaAoMostrar()
{
    // Focus moves only when the spin box can take it: it must be enabled and visible relative to
    // the editor window, so a hidden or disabled field is skipped.
    if (DBSpinEdit_PERCENTUAL_VARIACAO_PESO->isEnabled() &&
        DBSpinEdit_PERCENTUAL_VARIACAO_PESO->isVisibleTo(&editor()))
        DBSpinEdit_PERCENTUAL_VARIACAO_PESO->setFocus();
}
