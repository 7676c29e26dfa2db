#include "TF_Parametro_Balanca.h"

#include "ParametroBalancaStatements.h"
#include "TF_CapturaTeclado.h"
#include "TF_ParametroBalancaItem.h"
#include "TF_ParametroBalancaRFIDDetalhe.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QStringList portasLeitor{
    QStringLiteral("PRN"),  QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
    QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
const QStringList portasDez = [] {
    QStringList portas{QStringLiteral("PRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                       QStringLiteral("LPT3")};
    for (int i = 1; i <= 10; ++i)
        portas.append(QStringLiteral("COM%1").arg(i));
    return portas;
}();
const QStringList bitsSegundo{QStringLiteral("2400"), QStringLiteral("4800"),
                              QStringLiteral("9600"), QStringLiteral("19200"),
                              QStringLiteral("38400")};
const QStringList bitsDados{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                            QStringLiteral("8")};
const QStringList paridades{QStringLiteral("Par"), QStringLiteral("Ímpar"),
                            QStringLiteral("Nenhum"), QStringLiteral("Marca"),
                            QStringLiteral("Espaço")};
const QStringList bitsParada{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
const QStringList controlesFluxo{QStringLiteral("Hardware"), QStringLiteral("Nenhum"),
                                 QStringLiteral("Software")};
const QStringList portasImpressora{QStringLiteral("PRN"),     QStringLiteral("TSPRN"),
                                   QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                                   QStringLiteral("LPT2"),    QStringLiteral("LPT3"),
                                   QStringLiteral("COM1"),    QStringLiteral("COM2"),
                                   QStringLiteral("COM3"),    QString()};

const QList<ui::DBRadioGroup::Item> tiposLeitor{
    {QStringLiteral("Serial"), QStringLiteral("S")},
    {QStringLiteral("Teclado/USB"), QStringLiteral("L")}};

// Read-only controls of the pH reader and the classifier are greyed.
void somenteLeitura(QWidget* controle, bool somente)
{
    if (auto* ligado = dynamic_cast<ui::BoundControl*>(controle))
        ligado->setDataReadOnly(somente);
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::Base, somente ? QColor(0xF0, 0xF0, 0xF0)
                                            : QApplication::palette().color(QPalette::Base));
    controle->setPalette(paleta);
}

void selecionaTexto(QComboBox* lista, const QString& texto)
{
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The scale and antenna grids: a change of the "Padrão" check is written at
// once by the window.
class ModeloComPadrao : public ui::DatasetModel {
public:
    ModeloComPadrao(std::function<void()> aoMarcar, QObject* parent)
        : ui::DatasetModel(parent), m_aoMarcar(std::move(aoMarcar))
    {
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!ui::DatasetModel::setData(index, value, role))
            return false;
        if (columns().at(index.column()).kind == CellKind::CheckBox)
            ui::ErrorRouter::run(m_aoMarcar);
        return true;
    }

private:
    std::function<void()> m_aoMarcar;
};

} // namespace

// --- the list ----------------------------------------------------------------

db::Query* TF_Parametro_Balanca::criaLista(QObject* parent)
{
    auto* lista =
        new db::Query(QStringLiteral("Data_Base"), ParametroBalancaStatements::lista(), parent);
    lista->setObjectName(QStringLiteral("Q_Parametro_Balanca"));
    lista->setKeyFields(QStringLiteral("ID_PARAMETRO_BALANCA"));
    lista->paramByName(QStringLiteral("CODIGO_EMPRESA")).setInteger(0);
    auto* atualizacao = new db::UpdateSql(lista);
    atualizacao->setObjectName(QStringLiteral("Upd_Parametro_Balanca"));
    atualizacao->setSql(db::UpdateKind::Insert, ParametroBalancaStatements::insere());
    atualizacao->setSql(db::UpdateKind::Modify, ParametroBalancaStatements::altera());
    atualizacao->setSql(db::UpdateKind::Delete, ParametroBalancaStatements::exclui());
    lista->setUpdateObject(atualizacao);
    lista->setCachedUpdates(true);
    lista->afterOpen = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("VARIACAO_VERIFICACAO_PESO"))
            ->setDisplayFormat(QStringLiteral("##,###,##0.000"));
    };
    return lista;
}

// --- construction ------------------------------------------------------------

TF_Parametro_Balanca::TF_Parametro_Balanca(db::Query& lista, std::function<double()> empresa,
                                           QWidget* owner)
    : framework::TF_DetailGrid5(owner), Q_Parametro_Balanca(lista), m_empresa(std::move(empresa))
{
    setObjectName(QStringLiteral("F_Parametro_Balanca"));
    setWindowTitle(QStringLiteral("Estações de Trabalho"));
    resize(760, 560);
    MainTable = &Q_Parametro_Balanca;

    qryBalancaItem = TF_ParametroBalancaItem::criaLista(this);
    // The antenna defaults and checks read the workstation being edited.
    Q_AntenaRFIDItem = TF_ParametroBalancaRFIDDetalhe::criaLista(this, &Q_Parametro_Balanca);
    Q_Desossa = new db::Query(
        QStringLiteral("Data_Base"),
        {QStringLiteral("select 0 codigo, 'Nenhum' descricao from dual"), QStringLiteral("union"),
         QStringLiteral("select 1 codigo, 'Entrada Desossa' descricao from dual"),
         QStringLiteral("union"),
         QStringLiteral("select 2 codigo, 'Saída Desossa' descricao from dual")},
        this);
    Q_Desossa->setObjectName(QStringLiteral("Q_Desossa"));

    auto* identificacao = new QWidget(clientArea());
    identificacao->setObjectName(QStringLiteral("pnlIdentificacao"));
    auto* linhaId = new QHBoxLayout(identificacao);
    const auto campoId = [&](const QString& campo, const QString& rotulo, bool maiusculas) {
        auto* edit = new ui::DBEdit(identificacao);
        edit->setObjectName(QStringLiteral("db") + campo);
        edit->setDataset(&Q_Parametro_Balanca);
        edit->setFieldName(campo);
        edit->setUpperCase(maiusculas);
        linhaId->addWidget(new QLabel(rotulo, identificacao));
        linhaId->addWidget(edit, campo == QLatin1String("ID_PARAMETRO_BALANCA") ? 0 : 1);
        // The names are read whole: room for 30 capitals each.
        if (maiusculas)
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(30, u'N')) +
                                  2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                  edit->textMargins().left() + edit->textMargins().right() + 8);
        return edit;
    };
    edtCodigo = campoId(QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("Código"), false);
    edtCodigo->setEnabled(false);
    FirstTabField = campoId(QStringLiteral("ESTACAO"), QStringLiteral("Nome Computador"), true);
    campoId(QStringLiteral("NOME_ALIAS"), QStringLiteral("Estação de Trabalho"), true);
    clientLayout()->addWidget(identificacao);

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    clientLayout()->addWidget(PageControl1, 1);
    criaGeral();
    criaBalanca();
    criaLeitor();
    criaImpressora();
    criaLeitorPH();
    criaClassificador();
    criaLeitorRFID();
    resize(std::max(width(), minimumSizeHint().width()), height());

    F_ParametroBalancaItem = new TF_ParametroBalancaItem(*qryBalancaItem, this);
    F_ParametroBalancaRFIDDetalhe = new TF_ParametroBalancaRFIDDetalhe(*Q_AntenaRFIDItem, this);

    Q_Parametro_Balanca.afterInsert = [this](db::Dataset& linha) { defaults(linha); };
    Q_Parametro_Balanca.beforePost = [this](db::Dataset& linha) { regrasGravacao(linha); };
    GuardWrites(Q_Parametro_Balanca);
    GuardWrites(*qryBalancaItem);
    GuardWrites(*Q_AntenaRFIDItem);
}

TF_Parametro_Balanca::~TF_Parametro_Balanca() = default;

namespace {

// Builds the data-bound controls of one workstation column.
class Construtor {
public:
    Construtor(db::Dataset& dataset, QWidget* pai, QFormLayout* formulario)
        : m_dataset(dataset), m_pai(pai), m_formulario(formulario)
    {
    }

    template <class Controle> Controle* liga(Controle* controle, const QString& campo)
    {
        controle->setObjectName(QStringLiteral("db") + campo);
        controle->setDataset(&m_dataset);
        controle->setFieldName(campo);
        return controle;
    }

    ui::DBEdit* edit(const QString& campo, const QString& rotulo)
    {
        auto* edit = liga(new ui::DBEdit(m_pai), campo);
        if (m_formulario)
            m_formulario->addRow(rotulo, edit);
        return edit;
    }

    ui::DBComboBox* sugestoes(const QString& campo, const QString& rotulo, const QStringList& itens)
    {
        auto* combo = liga(new ui::DBComboBox(m_pai), campo);
        combo->setStyle(ui::DBComboBox::Style::Suggestions);
        combo->setItems(itens);
        if (m_formulario)
            m_formulario->addRow(rotulo, combo);
        return combo;
    }

    ui::DBCheckBox* check(const QString& campo, const QString& rotulo)
    {
        auto* check = liga(new ui::DBCheckBox(m_pai), campo);
        check->setText(rotulo);
        if (m_formulario)
            m_formulario->addRow(check);
        return check;
    }

    ui::DBRadioGroup* radios(const QString& campo, const QString& rotulo,
                             const QList<ui::DBRadioGroup::Item>& itens, int colunas = 1)
    {
        auto* grupo = liga(new ui::DBRadioGroup(m_pai), campo);
        grupo->setTitle(rotulo);
        grupo->setItems(itens, colunas);
        if (m_formulario)
            m_formulario->addRow(grupo);
        return grupo;
    }

private:
    db::Dataset& m_dataset;
    QWidget* m_pai;
    QFormLayout* m_formulario;
};

QWidget* novaAba(QTabWidget* abas, const QString& nome, const QString& titulo)
{
    auto* aba = new QWidget(abas);
    aba->setObjectName(nome);
    abas->addTab(aba, titulo);
    return aba;
}

} // namespace

void TF_Parametro_Balanca::criaGeral()
{
    TS_Geral = novaAba(PageControl1, QStringLiteral("TS_Geral"), QStringLiteral("Geral"));
    auto* layout = new QVBoxLayout(TS_Geral);
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    Construtor c(Q_Parametro_Balanca, TS_Geral, formulario);

    ckbTerminaSemPortaSeria =
        new QCheckBox(QStringLiteral("Não Possui comunicação Serial ou IP com Balanças"), TS_Geral);
    ckbTerminaSemPortaSeria->setObjectName(QStringLiteral("ckbTerminaSemPortaSeria"));
    formulario->addRow(ckbTerminaSemPortaSeria);
    ui::ErrorRouter::connect(ckbTerminaSemPortaSeria, &QCheckBox::toggled, this,
                             [this] { regraSemPortaSerial(); });

    m_semPortaSerial.append(
        c.check(QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCAO"),
                QStringLiteral("Utiliza Estabilização Balança na Pesagem Geral")));
    m_semPortaSerial.append(c.check(QStringLiteral("USA_SPOOL_IMPRESSAO_ETIQUETA"),
                                    QStringLiteral("Usar Spool de Impressão para Etiquetas")));
    m_semPortaSerial.append(
        c.check(QStringLiteral("PERMITE_ENDERECAR_CAMARA"),
                QStringLiteral("Permite Endereçar Câmara na Recepção de Produtos")));
    c.check(QStringLiteral("TERMINAL_DIF"), QStringLiteral("Estação de Trabalho do DIF"));

    auto* desossa =
        c.liga(new ui::DBLookupCombo(TS_Geral), QStringLiteral("UTILIZA_TERMINAL_DESOSSA"));
    desossa->setListSource(
        Q_Desossa, QStringLiteral("CODIGO"),
        {ui::DatasetModel::Column{.field = QStringLiteral("DESCRICAO"), .title = QString()}});
    formulario->addRow(QStringLiteral("Utiliza Estação Desossa"), desossa);

    auto* saida = new QGroupBox(QStringLiteral("Saída da Produção"), TS_Geral);
    saida->setObjectName(QStringLiteral("gbSaidaProducao"));
    auto* saidaLayout = new QVBoxLayout(saida);
    Construtor cs(Q_Parametro_Balanca, saida, nullptr);
    saidaLayout->addWidget(
        cs.check(QStringLiteral("TROCAR_PROD_BALANCA_ZERADA"),
                 QStringLiteral("Realizar Troca de Produtos com a Balança Zerada")));
    layout->addWidget(saida);

    auto* plc = new QGroupBox(TS_Geral);
    plc->setObjectName(QStringLiteral("gbComunicacaoPLC"));
    auto* plcLayout = new QFormLayout(plc);
    Construtor cp(Q_Parametro_Balanca, plc, plcLayout);
    dbgComunicacaoPLC =
        cp.check(QStringLiteral("PLC_COMUNICACAO"), QStringLiteral("Possui comunicação com PLC "));
    dbgComunicacaoPLC->setObjectName(QStringLiteral("dbgComunicacaoPLC"));
    edtTagsPlc = {
        cp.edit(QStringLiteral("PLC_TAG_SERVER"), QStringLiteral("Tag do Servidor")),
        cp.edit(QStringLiteral("PLC_TAG_IDENTIFICADOR"), QStringLiteral("Tag do Identificador")),
        cp.edit(QStringLiteral("PLC_TAG_READ_ITEM1"), QStringLiteral("Tag da Balança")),
        cp.edit(QStringLiteral("PLC_TAG_WRITE_ITEM1"), QStringLiteral("Tag de Confirmação"))};
    layout->addWidget(plc);
    layout->addStretch(1);
    ui::ErrorRouter::connect(dbgComunicacaoPLC, &QCheckBox::toggled, this,
                             [this] { gerenciaPlc(); });
}

void TF_Parametro_Balanca::criaBalanca()
{
    TS_Balanca = novaAba(PageControl1, QStringLiteral("TS_Balanca"), QStringLiteral("Balança"));
    auto* layout = new QVBoxLayout(TS_Balanca);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(TS_Balanca);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    btnAdicionaBalancaItem = botao(QStringLiteral("btnAdicionaBalancaItem"),
                                   QStringLiteral("Incluir"), QStringLiteral("Incluir Balança"));
    btnAlteraBalancaItem = botao(QStringLiteral("btnAlteraBalancaItem"), QStringLiteral("Alterar"),
                                 QStringLiteral("Alterar Balança"));
    btnExcluiBalancaItem = botao(QStringLiteral("btnExcluiBalancaItem"), QStringLiteral("Excluir"),
                                 QStringLiteral("Exclui Balança"));
    botoes->addStretch(1);
    layout->addLayout(botoes);

    grdBalanca = new ui::DataGrid(TS_Balanca);
    grdBalanca->setObjectName(QStringLiteral("grdBalanca"));
    DS_BalancaItem = new ModeloComPadrao(
        [this] {
            gravaPadrao(*qryBalancaItem, *grdBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
        },
        this);
    DS_BalancaItem->setObjectName(QStringLiteral("DS_BalancaItem"));
    DS_BalancaItem->setDataset(qryBalancaItem);
    DS_BalancaItem->setColumns({{.field = QStringLiteral("NOME_MODELO_BALANCA"),
                                 .title = QStringLiteral("Balança"),
                                 .readOnly = true},
                                {.field = QStringLiteral("DESCRICAO_BALANCA"),
                                 .title = QStringLiteral("Descrição"),
                                 .readOnly = true},
                                {.field = QStringLiteral("DESCRICAO_ROTINA"),
                                 .title = QStringLiteral("Rotina"),
                                 .readOnly = true},
                                {.field = QStringLiteral("PADRAO"),
                                 .title = QStringLiteral("Padrão"),
                                 .kind = ui::DatasetModel::CellKind::CheckBox,
                                 .postOnToggle = true},
                                {.field = QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
                                 .title = QString(),
                                 .visible = false}});
    DS_BalancaItem->setReadOnly(false);
    grdBalanca->setDatasetModel(DS_BalancaItem);
    layout->addWidget(grdBalanca, 1);

    for (QAction* entrada : {Adiciona1, Modifica1, Exclui1})
        grdBalanca->addAction(entrada);
    grdBalanca->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBalanca, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu2->popup(grdBalanca->mapToGlobal(ponto)); });
    connect(Adiciona1, &QAction::triggered, btnAdicionaBalancaItem, &QToolButton::click);
    connect(Modifica1, &QAction::triggered, btnAlteraBalancaItem, &QToolButton::click);
    connect(Exclui1, &QAction::triggered, btnExcluiBalancaItem, &QToolButton::click);

    onClick(btnAdicionaBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Novo); });
    onClick(btnAlteraBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Altera); });
    onClick(btnExcluiBalancaItem,
            [this] { operaLista(*qryBalancaItem, *F_ParametroBalancaItem, Operacao::Exclui); });
    ui::ErrorRouter::connect(grdBalanca, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAlteraBalancaItem->isEnabled())
            btnAlteraBalancaItem->click();
    });
    m_semPortaSerial +=
        {btnAdicionaBalancaItem, btnAlteraBalancaItem, btnExcluiBalancaItem, grdBalanca};
}

void TF_Parametro_Balanca::criaBotaoCaptura(QToolButton*& botao, const QString& nome,
                                            const QString& campo)
{
    botao = new QToolButton(this);
    botao->setObjectName(nome);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Capturar teclas digitadas"));
    onClick(botao, [this, campo] { capturaTeclas(campo); });
}

namespace {

// An edit with its key-capture button beside it.
QWidget* comBotao(QWidget* edit, QToolButton* botao)
{
    auto* linha = new QWidget(edit->parentWidget());
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setParent(linha);
    botao->setParent(linha);
    layout->addWidget(edit, 1);
    layout->addWidget(botao);
    return linha;
}

} // namespace

void TF_Parametro_Balanca::criaLeitor()
{
    TS_Leitor = novaAba(PageControl1, QStringLiteral("TS_Leitor"), QStringLiteral("Leitor"));
    auto* layout = new QHBoxLayout(TS_Leitor);

    const auto criaGrupo = [&](QGroupBox* grupo, const QString& sufixo, const QString& feedback,
                               ui::DBRadioGroup*& tipo, QToolButton*& inicio, QToolButton*& fim,
                               const QString& nomeInicio, const QString& nomeFim,
                               QList<QWidget*>& controles) {
        auto* formulario = new QFormLayout(grupo);
        Construtor c(Q_Parametro_Balanca, grupo, nullptr);
        tipo = c.radios(QStringLiteral("TIPO_LEITOR") + sufixo, QStringLiteral("Tipo Leitor"),
                        tiposLeitor, 2);
        formulario->addRow(tipo);
        const auto combo = [&](const QString& campo, const QString& rotulo,
                               const QStringList& itens) {
            auto* cb = c.sugestoes(campo + sufixo, rotulo, itens);
            formulario->addRow(rotulo, cb);
            controles.append(cb);
        };
        combo(QStringLiteral("PORTA_LEITOR"), QStringLiteral("Porta"), portasLeitor);
        combo(QStringLiteral("BITS_SEGUNDOS_LEITOR"), QStringLiteral("Bits por Segundo"),
              bitsSegundo);
        combo(QStringLiteral("BITS_DADOS_LEITOR"), QStringLiteral("Bits de Dados"), bitsDados);
        combo(QStringLiteral("PARIDADE_LEITOR"), QStringLiteral("Paridade"), paridades);
        combo(QStringLiteral("BITS_PARADA_LEITOR"), QStringLiteral("Bits de Parada"), bitsParada);
        combo(QStringLiteral("CONTROLE_FLUXO_LEITOR"), QStringLiteral("Controle de Fluxo"),
              controlesFluxo);
        auto* edInicio = c.edit(QStringLiteral("STRING_INICIO_LEITOR") + sufixo, QString());
        edInicio->setControlCharactersShown(true);
        criaBotaoCaptura(inicio, nomeInicio, QStringLiteral("STRING_INICIO_LEITOR") + sufixo);
        formulario->addRow(QStringLiteral("Inicio da String"), comBotao(edInicio, inicio));
        auto* edFim = c.edit(QStringLiteral("STRING_FIM_LEITOR") + sufixo, QString());
        edFim->setControlCharactersShown(true);
        criaBotaoCaptura(fim, nomeFim, QStringLiteral("STRING_FIM_LEITOR") + sufixo);
        formulario->addRow(QStringLiteral("Fim da String"), comBotao(edFim, fim));
        auto* tamanho = c.edit(QStringLiteral("TAMANHO_STRING_LEITOR") + sufixo, QString());
        formulario->addRow(QStringLiteral("Tamanho da String"), tamanho);
        auto* envia = c.check(feedback, QStringLiteral("Enviar Feedback para o Leitor"));
        formulario->addRow(envia);
        controles += {edInicio, edFim, tamanho, inicio, fim, envia};
    };

    auto* grupo1 = new QGroupBox(QStringLiteral("Leitor #1"), TS_Leitor);
    grupo1->setObjectName(QStringLiteral("gbLeitor1"));
    criaGrupo(grupo1, QString(), QStringLiteral("ENVIAR_FEEDBACK_LEITOR_SERIAL"), cxDBRadioGroup1,
              bPsqStringInicioLeitor, bPsqStringFimLeitor, QStringLiteral("bPsqStringInicioLeitor"),
              QStringLiteral("bPsqStringFimLeitor"), m_leitor1);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    layout->addWidget(grupo1);

    auto* grupo2 = new QGroupBox(TS_Leitor);
    grupo2->setObjectName(QStringLiteral("gbLeitor2"));
    criaGrupo(grupo2, QStringLiteral("_2"), QStringLiteral("ENV_FEEDBACK_LEITOR_SERIAL_2"),
              cxDBRadioGroup2, SpeedButton1, SpeedButton2, QStringLiteral("SpeedButton1"),
              QStringLiteral("SpeedButton2"), m_leitor2);
    cxDBRadioGroup2->setObjectName(QStringLiteral("cxDBRadioGroup2"));
    cxDBCheckBox1 = Construtor(Q_Parametro_Balanca, grupo2, nullptr)
                        .check(QStringLiteral("ATIVA_LEITOR_2"), QStringLiteral("Leitor #2"));
    cxDBCheckBox1->setObjectName(QStringLiteral("cxDBCheckBox1"));
    static_cast<QFormLayout*>(grupo2->layout())->insertRow(0, cxDBCheckBox1);
    layout->addWidget(grupo2);

    ui::ErrorRouter::connect(cxDBRadioGroup1, &ui::DBRadioGroup::selectionChanged, this,
                             [this] { regraLeitor1(); });
    ui::ErrorRouter::connect(cxDBRadioGroup2, &ui::DBRadioGroup::selectionChanged, this,
                             [this] { regraLeitor2(); });
    ui::ErrorRouter::connect(cxDBCheckBox1, &QCheckBox::toggled, this, [this] { regraLeitor2(); });
    regraLeitor2();
}

void TF_Parametro_Balanca::criaImpressora()
{
    TS_Impressora =
        novaAba(PageControl1, QStringLiteral("TS_Impressora"), QStringLiteral("Impressora"));
    auto* layout = new QVBoxLayout(TS_Impressora);
    const auto lista = [&](QWidget* pai, const QString& nome) {
        auto* cb = new QComboBox(pai);
        cb->setObjectName(nome);
        cb->addItems(portasImpressora);
        cb->setCurrentIndex(-1);
        return cb;
    };

    auto* uma = new QGroupBox(TS_Impressora);
    uma->setObjectName(QStringLiteral("gbImpressora1"));
    auto* umaLayout = new QFormLayout(uma);
    rdbImpressora1 = new QRadioButton(QStringLiteral("Estação com 1 impressora"), uma);
    rdbImpressora1->setObjectName(QStringLiteral("rdbImpressora1"));
    cbxPortaImpressora = lista(uma, QStringLiteral("cbxPortaImpressora"));
    umaLayout->addRow(rdbImpressora1);
    umaLayout->addRow(QStringLiteral("Porta Impressora #1"), cbxPortaImpressora);
    layout->addWidget(uma);

    auto* duas = new QGroupBox(TS_Impressora);
    duas->setObjectName(QStringLiteral("gbImpressora2"));
    auto* duasLayout = new QFormLayout(duas);
    rdbImpressora2 = new QRadioButton(QStringLiteral("Estação com 2 impressora"), duas);
    rdbImpressora2->setObjectName(QStringLiteral("rdbImpressora2"));
    cbxPortaImpressora1 = lista(duas, QStringLiteral("cbxPortaImpressora1"));
    cbxPortaImpressora2 = lista(duas, QStringLiteral("cbxPortaImpressora2"));
    duasLayout->addRow(rdbImpressora2);
    duasLayout->addRow(QStringLiteral("Porta Impressora #1"), cbxPortaImpressora1);
    duasLayout->addRow(QStringLiteral("Porta Impressora #2"), cbxPortaImpressora2);
    layout->addWidget(duas);

    m_impressoras = new QButtonGroup(this);
    m_impressoras->addButton(rdbImpressora1);
    m_impressoras->addButton(rdbImpressora2);
    ui::ErrorRouter::connect(rdbImpressora1, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            regraImpressora(1);
    });
    ui::ErrorRouter::connect(rdbImpressora2, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            regraImpressora(2);
    });

    auto* resolucao = Construtor(Q_Parametro_Balanca, TS_Impressora, nullptr)
                          .radios(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA"),
                                  QStringLiteral("Resolução Impressora Zebra"),
                                  {{QStringLiteral("203 dpi"), QStringLiteral("1")},
                                   {QStringLiteral("300 dpi"), QStringLiteral("2")},
                                   {QStringLiteral("600 dpi"), QStringLiteral("3")}},
                                  3);
    layout->addWidget(resolucao);
    layout->addStretch(1);
}

void TF_Parametro_Balanca::criaLeitorPH()
{
    TS_LeitorPH = novaAba(PageControl1, QStringLiteral("TS_LeitorPH"), QStringLiteral("Leitor PH"));
    auto* layout = new QVBoxLayout(TS_LeitorPH);
    auto* grupo = new QGroupBox(QStringLiteral("Terminal possui Leitor de PH"), TS_LeitorPH);
    grupo->setObjectName(QStringLiteral("gbLeitorPH"));
    auto* formulario = new QFormLayout(grupo);
    Construtor c(Q_Parametro_Balanca, grupo, formulario);
    ckbTerminalPossuiLeitorDePH =
        c.check(QStringLiteral("UTILIZA_LEITOR_PH"), QStringLiteral("Estação possui Leitor de PH"));
    ckbTerminalPossuiLeitorDePH->setObjectName(QStringLiteral("ckbTerminalPossuiLeitorDePH"));
    rgTipoLeitorPH =
        c.radios(QStringLiteral("TIPO_LEITOR_PH"), QStringLiteral("Tipo Leitor"), tiposLeitor, 2);
    rgTipoLeitorPH->setObjectName(QStringLiteral("rgTipoLeitorPH"));
    m_leitorPH = {
        c.sugestoes(QStringLiteral("PORTA_LEITOR_PH"), QStringLiteral("Porta"), portasDez),
        c.sugestoes(QStringLiteral("BITS_SEGUNDOS_LEITOR_PH"), QStringLiteral("Bits por Segundo"),
                    bitsSegundo),
        c.sugestoes(QStringLiteral("BITS_DADOS_LEITOR_PH"), QStringLiteral("Bits de Dados"),
                    bitsDados),
        c.sugestoes(QStringLiteral("PARIDADE_LEITOR_PH"), QStringLiteral("Paridade"), paridades),
        c.sugestoes(QStringLiteral("BITS_PARADA_LEITOR_PH"), QStringLiteral("Bits de Parada"),
                    bitsParada),
        c.sugestoes(QStringLiteral("CONTROLE_FLUXO_LEITOR_PH"), QStringLiteral("Controle de Fluxo"),
                    controlesFluxo)};

    auto* leitura = new QGroupBox(QStringLiteral("String de Leitura"), grupo);
    leitura->setObjectName(QStringLiteral("gbStringLeituraPH"));
    auto* leituraLayout = new QFormLayout(leitura);
    Construtor cl(Q_Parametro_Balanca, leitura, nullptr);
    auto* inicio = cl.edit(QStringLiteral("STRING_INICIO_LEITOR_PH"), QString());
    inicio->setControlCharactersShown(true);
    criaBotaoCaptura(btnInicioDaStringLeitorPH, QStringLiteral("btnInicioDaStringLeitorPH"),
                     QStringLiteral("STRING_INICIO_LEITOR_PH"));
    leituraLayout->addRow(QStringLiteral("Caracter Inicio String"),
                          comBotao(inicio, btnInicioDaStringLeitorPH));
    auto* fim = cl.edit(QStringLiteral("STRING_FIM_LEITOR_PH"), QString());
    fim->setControlCharactersShown(true);
    criaBotaoCaptura(btnFimDaStringLeitorPH, QStringLiteral("btnFimDaStringLeitorPH"),
                     QStringLiteral("STRING_FIM_LEITOR_PH"));
    leituraLayout->addRow(QStringLiteral("Caracter Fim String"),
                          comBotao(fim, btnFimDaStringLeitorPH));
    formulario->addRow(leitura);
    auto* posicao = c.edit(QStringLiteral("POSICAO_INICIO_MEDICAO_PH"),
                           QStringLiteral("Posição Início Medição"));
    auto* tamanho = c.edit(QStringLiteral("TAMANHO_MEDICAO_PH"), QStringLiteral("Tamanho Medição"));
    auto* decimais =
        c.liga(new ui::DBSpinEdit(grupo), QStringLiteral("NUMERO_DECIMAIS_MEDICAO_PH"));
    decimais->setDecimals(0);
    decimais->setRange(1, 10);
    decimais->setToolTip(QStringLiteral(
        "Número de Casas Decimais para Arredondamento do Peso. Mínimo 1 e Máximo 10"));
    formulario->addRow(QStringLiteral("Casas Decimais Medição"), decimais);
    m_leitorPH += {inicio, fim, posicao, tamanho, decimais};
    layout->addWidget(grupo);
    layout->addStretch(1);

    ui::ErrorRouter::connect(ckbTerminalPossuiLeitorDePH, &QCheckBox::clicked, this,
                             [this] { regraLeitorPH(ckbTerminalPossuiLeitorDePH->isChecked()); });
}

void TF_Parametro_Balanca::criaClassificador()
{
    TS_EquipamentoClassificador =
        novaAba(PageControl1, QStringLiteral("TS_EquipamentoClassificador"),
                QStringLiteral("Equipamento Classificador"));
    auto* layout = new QVBoxLayout(TS_EquipamentoClassificador);
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    Construtor c(Q_Parametro_Balanca, TS_EquipamentoClassificador, formulario);
    dbcTerminalUtilizaEquipClass =
        c.check(QStringLiteral("EQUIP_CLAS_UTILIZA"),
                QStringLiteral("Estação Possui Pistola Serial para Tipificação de Carcaças"));
    dbcTerminalUtilizaEquipClass->setObjectName(QStringLiteral("dbcTerminalUtilizaEquipClass"));
    m_classificador = {
        c.sugestoes(QStringLiteral("EQUIP_CLAS_PORTA"), QStringLiteral("Porta"), portasDez),
        c.sugestoes(QStringLiteral("EQUIP_CLAS_BITS_SEGUNDOS"), QStringLiteral("Bits por Segundo"),
                    bitsSegundo),
        c.sugestoes(QStringLiteral("EQUIP_CLAS_BITS_DADOS"), QStringLiteral("Bits de Dados"),
                    bitsDados),
        c.sugestoes(QStringLiteral("EQUIP_CLAS_PARIDADE"), QStringLiteral("Paridade"), paridades),
        c.sugestoes(QStringLiteral("EQUIP_CLAS_BITS_PARADA"), QStringLiteral("Bits de Parada"),
                    bitsParada),
        c.sugestoes(QStringLiteral("EQUIP_CLAS_CONTROLE_FLUXO"),
                    QStringLiteral("Controle de Fluxo"), controlesFluxo)};

    auto* leitura = new QGroupBox(QStringLiteral("String de Leitura"), TS_EquipamentoClassificador);
    leitura->setObjectName(QStringLiteral("gbStringLeituraClassificador"));
    auto* leituraLayout = new QFormLayout(leitura);
    Construtor cl(Q_Parametro_Balanca, leitura, leituraLayout);
    m_classificador +=
        {cl.edit(QStringLiteral("EQUIP_CLAS_CARC_INI_STR"),
                 QStringLiteral("Caracter Inicio String")),
         cl.edit(QStringLiteral("EQUIP_CLAS_CARC_FIM_STR"), QStringLiteral("Caracter Fim String")),
         cl.edit(QStringLiteral("EQUIP_CLAS_INICIO_TOUCINHO"),
                 QStringLiteral("Posição Inicio Espessura Toucinho")),
         cl.edit(QStringLiteral("EQUIP_CLAS_TAMANHO_TOUCINHO"),
                 QStringLiteral("Tamanho Espessura Toucinho")),
         cl.edit(QStringLiteral("EQUIP_CLAS_INICIO_LOMBO"),
                 QStringLiteral("Posição Inicio Espessura Lombo")),
         cl.edit(QStringLiteral("EQUIP_CLAS_TAMANHO_LOMBO"),
                 QStringLiteral("Tamanho Espessura Lombo")),
         cl.edit(QStringLiteral("EQUIP_CLAS_INICIO_PCM"),
                 QStringLiteral("Posição Inicio Percentual Carne Magra")),
         cl.edit(QStringLiteral("EQUIP_CLAS_TAMANHO_PCM"),
                 QStringLiteral("Tamanho Percentual Carne Magra"))};
    layout->addWidget(leitura);
    layout->addStretch(1);

    ui::ErrorRouter::connect(dbcTerminalUtilizaEquipClass, &QCheckBox::clicked, this, [this] {
        regraClassificador(dbcTerminalUtilizaEquipClass->isChecked());
    });
}

void TF_Parametro_Balanca::criaLeitorRFID()
{
    TS_LeitorRFID =
        novaAba(PageControl1, QStringLiteral("TS_LeitorRFID"), QStringLiteral("Leitor RFID"));
    auto* layout = new QVBoxLayout(TS_LeitorRFID);
    ckbUtilizaLeitorRFID =
        Construtor(Q_Parametro_Balanca, TS_LeitorRFID, nullptr)
            .check(QStringLiteral("UTILIZA_RFID"), QStringLiteral("Utiliza Leitor RFID"));
    ckbUtilizaLeitorRFID->setObjectName(QStringLiteral("ckbUtilizaLeitorRFID"));
    layout->addWidget(ckbUtilizaLeitorRFID);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(TS_LeitorRFID);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    BtnAdicionaLeitorRFIDItem =
        botao(QStringLiteral("BtnAdicionaLeitorRFIDItem"), QStringLiteral("Incluir"),
              QStringLiteral("Incluir Antena RFID"));
    BtnAlteraLeitorRFIDItem =
        botao(QStringLiteral("BtnAlteraLeitorRFIDItem"), QStringLiteral("Alterar"),
              QStringLiteral("Alterar Antena RFID"));
    BtnExcluiLeitorRFIDItem =
        botao(QStringLiteral("BtnExcluiLeitorRFIDItem"), QStringLiteral("Excluir"),
              QStringLiteral("Exclui Antena RFID"));
    botoes->addStretch(1);
    layout->addLayout(botoes);

    DbgAntenaRFIDItem = new ui::DataGrid(TS_LeitorRFID);
    DbgAntenaRFIDItem->setObjectName(QStringLiteral("DbgAntenaRFIDItem"));
    DS_AntenaRFIDItem = new ModeloComPadrao(
        [this] {
            gravaPadrao(*Q_AntenaRFIDItem, *DbgAntenaRFIDItem,
                        QStringLiteral("ID_PARAMETRO_BALANCA_RFID"));
        },
        this);
    DS_AntenaRFIDItem->setObjectName(QStringLiteral("DS_AntenaRFIDItem"));
    DS_AntenaRFIDItem->setDataset(Q_AntenaRFIDItem);
    DS_AntenaRFIDItem->setColumns(
        {{.field = QStringLiteral("DESCRICAO"),
          .title = QStringLiteral("Antena RFID"),
          .readOnly = true},
         {.field = QStringLiteral("IP"), .title = QStringLiteral("IP"), .readOnly = true},
         {.field = QStringLiteral("PORTA"), .title = QStringLiteral("Porta"), .readOnly = true},
         {.field = QStringLiteral("PADRAO"),
          .title = QStringLiteral("Padrão"),
          .kind = ui::DatasetModel::CellKind::CheckBox,
          .postOnToggle = true},
         {.field = QStringLiteral("ID_PARAMETRO_BALANCA_RFID"),
          .title = QString(),
          .visible = false},
         {.field = QStringLiteral("ID_ANTENA_RFID"), .title = QString(), .visible = false}});
    DS_AntenaRFIDItem->setReadOnly(false);
    DbgAntenaRFIDItem->setDatasetModel(DS_AntenaRFIDItem);
    layout->addWidget(DbgAntenaRFIDItem, 1);

    onClick(BtnAdicionaLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Novo);
    });
    onClick(BtnAlteraLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Altera);
    });
    onClick(BtnExcluiLeitorRFIDItem, [this] {
        operaLista(*Q_AntenaRFIDItem, *F_ParametroBalancaRFIDDetalhe, Operacao::Exclui);
    });
    ui::ErrorRouter::connect(DbgAntenaRFIDItem, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnAlteraLeitorRFIDItem->isEnabled())
            BtnAlteraLeitorRFIDItem->click();
    });
    // Only the user's click switches RFID: the box also follows the row when
    // the window takes another workstation or starts a new one, and that must
    // not delete anything.
    ui::ErrorRouter::connect(ckbUtilizaLeitorRFID, &QCheckBox::clicked, this,
                             [this] { trocaLeitorRFID(); });
}

// --- state -------------------------------------------------------------------

bool TF_Parametro_Balanca::inserindo() const
{
    return Q_Parametro_Balanca.state() == db::DatasetState::Insert;
}

bool TF_Parametro_Balanca::alterando() const
{
    return Q_Parametro_Balanca.state() == db::DatasetState::Edit;
}

QWidget* TF_Parametro_Balanca::controleDoCampo(const QString& campo) const
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        auto* controle = dynamic_cast<ui::BoundControl*>(widget);
        if (controle && controle->dataset() == &Q_Parametro_Balanca &&
            controle->fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

void TF_Parametro_Balanca::defaults(db::Dataset& linha)
{
    const auto define = [&](const QString& campo, const QVariant& valor) {
        linha.fieldByName(campo)->setValue(valor);
    };
    define(QStringLiteral("ID_PARAMETRO_BALANCA"),
           ProximoSequencial(ParametroBalancaStatements::sequencia()));
    define(QStringLiteral("CODIGO_EMPRESA"), m_empresa());
    for (const char* campo :
         {"UTILIZA_ESTABILIZACAO_BALANCAO", "PERMITE_ENDERECAR_CAMARA",
          "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_DIF", "UTILIZA_LEITOR_PH",
          "UTILIZA_TERMINAL_DESOSSA", "UTILIZA_RFID", "ENVIAR_FEEDBACK_LEITOR_SERIAL",
          "TROCAR_PROD_BALANCA_ZERADA", "ATIVA_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2"})
        define(QString::fromLatin1(campo), 0);
    for (const char* campo : {"TIPO_LEITOR", "TIPO_LEITOR_PH", "TIPO_LEITOR_2"})
        define(QString::fromLatin1(campo), QStringLiteral("S"));
    define(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"), 1);
    define(QStringLiteral("PORTA_IMPRESSORA_1"), QVariant());
    define(QStringLiteral("PORTA_IMPRESSORA_2"), QVariant());
    define(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA"), 1);
    define(QStringLiteral("ROTINA"), QStringLiteral("G"));
}

void TF_Parametro_Balanca::regrasGravacao(db::Dataset& linha)
{
    db::Field* semPorta = linha.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"));
    db::Field* quantidade = linha.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"));
    db::Field* porta1 = linha.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1"));
    db::Field* porta2 = linha.fieldByName(QStringLiteral("PORTA_IMPRESSORA_2"));
    semPorta->setValue(ckbTerminaSemPortaSeria->isChecked() ? 1 : 0);
    if (rdbImpressora1->isChecked()) {
        quantidade->setValue(1);
        porta1->setValue(cbxPortaImpressora->currentText());
    } else if (rdbImpressora2->isChecked()) {
        quantidade->setValue(2);
        porta1->setValue(cbxPortaImpressora1->currentText());
    }
    porta2->setValue(cbxPortaImpressora2->currentText());
    if (porta1->asString().isEmpty()) {
        ui::Prompt::error(QStringLiteral("É necessário informar a porta da impressora #1"));
        throw db::Abort();
    }
    if (!quantidade->isNull() && quantidade->asFloat() == 2 && porta2->asString().isEmpty()) {
        ui::Prompt::error(QStringLiteral("É necessário informar a porta da impressora #2"));
        throw db::Abort();
    }
}

// --- show --------------------------------------------------------------------

void TF_Parametro_Balanca::FormShow()
{
    ui::GridStyleSheet estilo;
    estilo.apply(grdBalanca);
    estilo.apply(DbgAntenaRFIDItem);
    framework::TF_DetailGrid5::FormShow();

    edtCodigo->setEnabled(false);
    PageControl1->setCurrentWidget(TS_Geral);

    for (QComboBox* lista : {cbxPortaImpressora, cbxPortaImpressora1, cbxPortaImpressora2})
        lista->setCurrentIndex(-1);

    if (inserindo()) {
        selecionaImpressoras(1);
    } else if (alterando()) {
        ckbTerminaSemPortaSeria->setChecked(
            Q_Parametro_Balanca.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"))
                ->asFloat() == 1);
        const db::Field* quantidade =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"));
        const double impressoras = quantidade->asFloat();
        const QString porta1 =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1"))->asString();
        if (impressoras == 0 || impressoras == 1) {
            selecionaImpressoras(1);
            selecionaTexto(cbxPortaImpressora, porta1);
        } else if (impressoras == 2) {
            selecionaImpressoras(2);
            selecionaTexto(cbxPortaImpressora1, porta1);
        } else {
            selecionaImpressoras(0);
        }
        selecionaTexto(
            cbxPortaImpressora2,
            Q_Parametro_Balanca.fieldByName(QStringLiteral("PORTA_IMPRESSORA_2"))->asString());
    }

    const bool rfid =
        Q_Parametro_Balanca.fieldByName(QStringLiteral("UTILIZA_RFID"))->asFloat() == 1;
    for (QWidget* controle : {static_cast<QWidget*>(DbgAntenaRFIDItem),
                              static_cast<QWidget*>(BtnAdicionaLeitorRFIDItem),
                              static_cast<QWidget*>(BtnAlteraLeitorRFIDItem),
                              static_cast<QWidget*>(BtnExcluiLeitorRFIDItem)})
        controle->setEnabled(rfid);

    reabreLista(*qryBalancaItem);
    reabreLista(*Q_AntenaRFIDItem);

    regraLeitorPH(Q_Parametro_Balanca.fieldByName(QStringLiteral("UTILIZA_LEITOR_PH"))->asFloat() ==
                  1);

    regraClassificador(false);
    {
        db::TempQuery consulta;
        consulta->setSql(QStringList{QStringLiteral(
            "SELECT P.UTILIZA_PISTOLA_CLASSIFICADORA     FROM KAVRO_PEC.PARAMETROS P "
            "             WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
        consulta->paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(m_empresa());
        consulta->open();
        const bool usaPistola = !consulta->isEmpty() && consulta->field(0)->asFloat() == 1;
        consulta->close();
        if (usaPistola)
            regraClassificador(
                Q_Parametro_Balanca.fieldByName(QStringLiteral("EQUIP_CLAS_UTILIZA"))->asFloat() ==
                1);
    }

    Q_Desossa->close();
    Q_Desossa->open();

    PageControl1->setTabVisible(PageControl1->indexOf(TS_LeitorRFID), false);

    gerenciaPlc();
}

// --- rules -------------------------------------------------------------------

void TF_Parametro_Balanca::regraSemPortaSerial()
{
    if (!alterando())
        return;
    const bool semPorta = ckbTerminaSemPortaSeria->isChecked();
    for (QWidget* controle : std::as_const(m_semPortaSerial))
        controle->setEnabled(!semPorta);
    for (QAction* entrada : {Adiciona1, Modifica1, Exclui1})
        entrada->setEnabled(!semPorta);
    Q_Parametro_Balanca.fieldByName(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"))
        ->setValue(semPorta ? 1 : 0);
}

void TF_Parametro_Balanca::gerenciaPlc()
{
    if (!isVisible() || !Q_Parametro_Balanca.isActive())
        return;
    if (!inserindo() && !alterando())
        Q_Parametro_Balanca.edit();
    const bool plc = dbgComunicacaoPLC->isChecked();
    for (ui::DBEdit* tag : std::as_const(edtTagsPlc)) {
        if (!plc)
            Q_Parametro_Balanca.fieldByName(tag->fieldName())->clear();
        tag->setEnabled(plc);
        QPalette paleta = tag->palette();
        paleta.setColor(QPalette::Base, plc ? QApplication::palette().color(QPalette::Base)
                                            : QColor(0xF0, 0xF0, 0xF0));
        tag->setPalette(paleta);
    }
    for (QWidget* aba : {TS_Balanca, TS_Leitor, TS_LeitorPH, TS_EquipamentoClassificador})
        PageControl1->setTabVisible(PageControl1->indexOf(aba), !plc);
}

void TF_Parametro_Balanca::regraLeitor1()
{
    const bool serial = cxDBRadioGroup1->selectedValue() != QLatin1String("L");
    for (QWidget* controle : std::as_const(m_leitor1))
        controle->setEnabled(serial);
}

void TF_Parametro_Balanca::regraLeitor2()
{
    const bool ligado =
        cxDBRadioGroup2->selectedValue() != QLatin1String("L") && cxDBCheckBox1->isChecked();
    for (QWidget* controle : std::as_const(m_leitor2))
        controle->setEnabled(ligado);
}

void TF_Parametro_Balanca::regraLeitorPH(bool ligado)
{
    for (QWidget* controle : std::as_const(m_leitorPH))
        somenteLeitura(controle, !ligado);
    rgTipoLeitorPH->setEnabled(ligado);
}

void TF_Parametro_Balanca::regraClassificador(bool ligado)
{
    for (QWidget* controle : std::as_const(m_classificador))
        somenteLeitura(controle, !ligado);
}

void TF_Parametro_Balanca::regraImpressora(int impressoras)
{
    for (QComboBox* lista : {cbxPortaImpressora, cbxPortaImpressora1, cbxPortaImpressora2})
        lista->setCurrentIndex(-1);
    cbxPortaImpressora->setEnabled(impressoras == 1);
    cbxPortaImpressora1->setEnabled(impressoras == 2);
    cbxPortaImpressora2->setEnabled(impressoras == 2);
}

// 1 or 2 selects that button (its rule runs when it was not selected); any
// other count leaves both unselected.
void TF_Parametro_Balanca::selecionaImpressoras(int impressoras)
{
    if (impressoras == 1) {
        rdbImpressora1->setChecked(true);
    } else if (impressoras == 2) {
        rdbImpressora2->setChecked(true);
    } else {
        m_impressoras->setExclusive(false);
        rdbImpressora1->setChecked(false);
        rdbImpressora2->setChecked(false);
        m_impressoras->setExclusive(true);
    }
}

void TF_Parametro_Balanca::capturaTeclas(const QString& campo)
{
    const std::optional<QString> texto = workstations::TF_CapturaTeclado::Captura(this);
    if (!texto)
        return;
    if (!inserindo() && !alterando())
        Q_Parametro_Balanca.edit();
    Q_Parametro_Balanca.fieldByName(campo)->setValue(*texto);
}

void TF_Parametro_Balanca::trocaLeitorRFID()
{
    if (!inserindo() && !alterando())
        return;
    const bool rfid = ckbUtilizaLeitorRFID->isChecked();
    for (QWidget* controle : {static_cast<QWidget*>(DbgAntenaRFIDItem),
                              static_cast<QWidget*>(BtnAdicionaLeitorRFIDItem),
                              static_cast<QWidget*>(BtnAlteraLeitorRFIDItem),
                              static_cast<QWidget*>(BtnExcluiLeitorRFIDItem)})
        controle->setEnabled(rfid);
    db::Dataset& linha = Q_Parametro_Balanca;
    const auto campo = [&](const char* nome) {
        return linha.fieldByName(QString::fromLatin1(nome));
    };
    if (rfid) {
        const double antena = campo("ID_ANTENA_RFID")->asFloat();
        if (antena == 0)
            return;
        const auto daAntena = [&](const QString& coluna) {
            return BuscaValor(QStringLiteral("kavro_pcp.antena_rfid"), coluna,
                              QStringLiteral("ID_ANTENA_RFID"), QString(), antena);
        };
        const QString tipo = daAntena(QStringLiteral("TIPO_COMUNICACAO")).toString();
        if (tipo == QLatin1String("T"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("TCP-IP"));
        else if (tipo == QLatin1String("S"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("Serial"));
        else if (tipo == QLatin1String("U"))
            campo("DESC_COMUNICACAO")->setValue(QStringLiteral("USB"));
        campo("IP")->setValue(daAntena(QStringLiteral("IP")));
        campo("PORTA_RFID")->setValue(daAntena(QStringLiteral("PORTA")));
        return;
    }
    // Only the antennas of the workstation being edited are deleted.
    db::Query& antenas = *Q_AntenaRFIDItem;
    const QVariant estacao = campo("ID_PARAMETRO_BALANCA")->value();
    if (antenas.isActive() && !antenas.isEmpty()) {
        antenas.first();
        while (!antenas.eof()) {
            if (antenas.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))->value() == estacao)
                antenas.remove();
            else
                antenas.next();
        }
        if (antenas.cachedUpdates()) {
            antenas.applyUpdates();
            antenas.commitUpdates();
        }
    }
    for (const char* nome : {"ID_ANTENA_RFID", "DESC_COMUNICACAO", "IP", "PORTA_RFID"})
        campo(nome)->clear();
}

// --- the scale and antenna lists ---------------------------------------------

void TF_Parametro_Balanca::reabreLista(db::Query& lista)
{
    // A list without a statement has nothing to show.
    if (lista.sql().isEmpty())
        return;
    lista.close();
    if (db::Param* chave = lista.findParam(QStringLiteral("ID_PARAMETRO_BALANCA"))) {
        const db::Field* id =
            Q_Parametro_Balanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"));
        if (id->isNull())
            chave->clear();
        else
            chave->setFloat(id->asFloat());
    }
    lista.open();
}

void TF_Parametro_Balanca::operaLista(db::Query& lista, framework::TF_DetailGrid5& editor,
                                      Operacao operacao)
{
    if (operacao == Operacao::Exclui && (!lista.isActive() || lista.isEmpty()))
        return;
    // Asked before anything is saved: answered No, nothing changes, the list
    // is not read again and the same row stays current.
    if (operacao == Operacao::Exclui && !editor.ConfirmaExclusao())
        return;
    try {
        // What is still being typed belongs to the row that is saved first.
        ExecutaOnExit();
        if (inserindo() || alterando())
            Grava();
        Altera();
        switch (operacao) {
        case Operacao::Novo:
            editor.NovoRegistro(lista);
            break;
        case Operacao::Altera:
            editor.AlteraRegistro(lista);
            break;
        case Operacao::Exclui:
            editor.ExcluiRegistro(lista, false, 6);
            break;
        }
    } catch (...) {
        try {
            reabreLista(lista);
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
    reabreLista(lista);
}

void TF_Parametro_Balanca::gravaPadrao(db::Query& lista, ui::DataGrid& grade, const QString& chave)
{
    if (lista.cachedUpdates()) {
        lista.applyUpdates();
        lista.commitUpdates();
    }
    const int linha = grade.currentIndex().row();
    reabreLista(lista);
    if (linha < 0 || lista.isEmpty())
        return;
    lista.setRecNo(linha + 1);
    const QVariant id = lista.fieldByName(chave)->value();
    lista.locate(chave, {id});
}
