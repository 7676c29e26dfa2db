/*
 * Builds the widget tree of the workstation editor: an identification row above a tab control with
 * seven pages, whose controls are created through a FormBuilder bound to the caller's workstation
 * query, so each bound control reads and writes a column of the current workstation row. The
 * constructor first creates the child queries (scale items, RFID antennas and the deboning-station
 * lookup), because the pages bind grids and a lookup combo to them. Each cria* method fills one
 * page and gathers the controls of one device into a member list (m_semPortaSerial, m_leitor1,
 * m_leitor2, m_leitorPH, m_classificador), so that a device's controls can later be reached as a
 * group. The key-capture buttons are recorded with their column in m_capturas. Both grids use a
 * model that, after a successful toggle of their "Padrão" check, calls a hook member, and does
 * nothing more while that hook is empty.
 */
#include "TF_Parametro_BalancaForm.h"

#include "ParametroBalancaStatements.h"
#include "TF_ParametroBalancaItem.h"
#include "TF_ParametroBalancaRFIDDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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

// Port choices for the two code readers.
const QStringList portasLeitor{
    QStringLiteral("PRN"),  QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
    QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
// Built by an immediately invoked lambda: the four printer names followed by COM1 to COM10, 14
// entries in all; the PH reader and the classifier use it instead of the shorter reader list.
const QStringList portasDez = [] {
    QStringList portas{QStringLiteral("PRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                       QStringLiteral("LPT3")};
    for (int i = 1; i <= 10; ++i)
        portas.append(QStringLiteral("COM%1").arg(i));
    return portas;
}();
// Serial settings shared by the combos of both readers, the PH reader and the classifier, so a
// change here shows up in every one of them.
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
// The last entry is an empty string, so the printer port combos also offer a blank choice.
const QStringList portasImpressora{QStringLiteral("PRN"),     QStringLiteral("TSPRN"),
                                   QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                                   QStringLiteral("LPT2"),    QStringLiteral("LPT3"),
                                   QStringLiteral("COM1"),    QStringLiteral("COM2"),
                                   QStringLiteral("COM3"),    QString()};

// Each reader type pairs the shown text with the code stored in the column, "S" for serial and "L"
// for keyboard/USB; both code readers and the PH reader use these pairs.
const QList<ui::DBRadioGroup::Item> tiposLeitor{
    {QStringLiteral("Serial"), QStringLiteral("S")},
    {QStringLiteral("Teclado/USB"), QStringLiteral("L")}};

// The scale and antenna grids: a change of the "Padrão" check is written at
// once by the window.
class ModeloComPadrao : public ui::DatasetModel {
public:
    // The callback is taken by value and moved into the member.
    ModeloComPadrao(std::function<void()> aoMarcar, QObject* parent)
        : ui::DatasetModel(parent), m_aoMarcar(std::move(aoMarcar))
    {
    }

    // The base model stores the value first; the callback runs only when that store succeeds, so a
    // rejected edit never triggers it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!ui::DatasetModel::setData(index, value, role))
            return false;
        // Only a checkbox column fires the callback; in both grids built below that is the PADRAO
        // column. ErrorRouter::run wraps the call, so an error raised while the check is written
        // goes through the shared error path rather than out of setData.
        if (columns().at(index.column()).kind == CellKind::CheckBox)
            ui::ErrorRouter::run(m_aoMarcar);
        return true;
    }

private:
    std::function<void()> m_aoMarcar;
};

} // namespace

// The workstation query is held by reference and stays owned by the caller; the form keeps no copy
// of it.
TF_Parametro_BalancaForm::TF_Parametro_BalancaForm(db::Query& lista, QWidget* owner)
    : framework::TF_DetailGrid5(owner), Q_Parametro_Balanca(lista)
{
    setObjectName(QStringLiteral("F_Parametro_Balanca"));
    setWindowTitle(QStringLiteral("Estações de Trabalho"));
    resize(760, 560);
    // MainTable points at the caller's list, so the base detail editor works on the same rows the
    // list shows.
    MainTable = &Q_Parametro_Balanca;

    // Child queries are parented to the form and are deleted with it; they must exist before the
    // pages are built, since the grids and the lookup combo are bound to them in criaBalanca,
    // criaLeitorRFID and criaGeral.
    qryBalancaItem = TF_ParametroBalancaItem::criaLista(this);
    // The antenna defaults and checks read the workstation being edited.
    Q_AntenaRFIDItem = TF_ParametroBalancaRFIDDetalhe::criaLista(this, &Q_Parametro_Balanca);
    // Lookup source for the UTILIZA_TERMINAL_DESOSSA combo, run on the "Data_Base" connection.
    Q_Desossa =
        new db::Query(QStringLiteral("Data_Base"), ParametroBalancaStatements::desossa(), this);
    Q_Desossa->setObjectName(QStringLiteral("Q_Desossa"));

    auto* identificacao = new QWidget(clientArea());
    identificacao->setObjectName(QStringLiteral("pnlIdentificacao"));
    auto* linhaId = new QHBoxLayout(identificacao);
    // Adds a label and a bound edit to the horizontal row; the code edit gets stretch 0 and the
    // two name edits stretch 1, so any extra width goes to the names.
    const auto campoId = [&](const QString& campo, const QString& rotulo, bool maiusculas) {
        auto* edit = construtor(identificacao).edit(campo);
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
    // The key column is shown but cannot be typed into.
    edtCodigo = campoId(QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("Código"), false);
    edtCodigo->setEnabled(false);
    // The computer-name edit is recorded as FirstTabField.
    FirstTabField = campoId(QStringLiteral("ESTACAO"), QStringLiteral("Nome Computador"), true);
    campoId(QStringLiteral("NOME_ALIAS"), QStringLiteral("Estação de Trabalho"), true);
    clientLayout()->addWidget(identificacao);

    // The tabs get stretch 1 so they take the height left below the identification row.
    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    clientLayout()->addWidget(PageControl1, 1);
    // The call order fixes the tab order: Geral, Balança, Leitor, Impressora, Leitor PH,
    // Equipamento Classificador, Leitor RFID.
    criaGeral();
    criaBalanca();
    criaLeitor();
    criaImpressora();
    criaLeitorPH();
    criaClassificador();
    criaLeitorRFID();
    // Widens the window to at least the width its layout asks for, keeping the 560 px height set
    // above.
    resize(std::max(width(), minimumSizeHint().width()), height());
}

// Every builder made here binds its controls to Q_Parametro_Balanca and names them with the "db"
// prefix, which is why every bound control on every page edits the workstation row.
ui::FormBuilder TF_Parametro_BalancaForm::construtor(QWidget* pai, QFormLayout* formulario)
{
    ui::FormBuilder construtor(pai, &Q_Parametro_Balanca, formulario);
    construtor.setNamePrefix(QStringLiteral("db"));
    return construtor;
}

void TF_Parametro_BalancaForm::criaGeral()
{
    TS_Geral =
        ui::FormBuilder::page(PageControl1, QStringLiteral("TS_Geral"), QStringLiteral("Geral"));
    auto* layout = new QVBoxLayout(TS_Geral);
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    const ui::FormBuilder c = construtor(TS_Geral, formulario);

    // Made with new QCheckBox, not through the builder, so this check is not bound to any column;
    // nothing in this file stores or loads its state.
    ckbTerminaSemPortaSeria =
        new QCheckBox(QStringLiteral("Não Possui comunicação Serial ou IP com Balanças"), TS_Geral);
    ckbTerminaSemPortaSeria->setObjectName(QStringLiteral("ckbTerminaSemPortaSeria"));
    formulario->addRow(ckbTerminaSemPortaSeria);

    // These three checks start m_semPortaSerial; criaBalanca adds the scale buttons and grid to
    // the same list.
    m_semPortaSerial.append(
        c.checkBox(QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCAO"),
                   QStringLiteral("Utiliza Estabilização Balança na Pesagem Geral")));
    m_semPortaSerial.append(c.checkBox(QStringLiteral("USA_SPOOL_IMPRESSAO_ETIQUETA"),
                                       QStringLiteral("Usar Spool de Impressão para Etiquetas")));
    m_semPortaSerial.append(
        c.checkBox(QStringLiteral("PERMITE_ENDERECAR_CAMARA"),
                   QStringLiteral("Permite Endereçar Câmara na Recepção de Produtos")));
    // TERMINAL_DIF is bound like the others but stays out of m_semPortaSerial.
    c.checkBox(QStringLiteral("TERMINAL_DIF"), QStringLiteral("Estação de Trabalho do DIF"));

    // The combo stores Q_Desossa's CODIGO in the workstation column and lists DESCRICAO in a
    // single untitled column.
    auto* desossa = c.lookupCombo(QStringLiteral("UTILIZA_TERMINAL_DESOSSA"));
    desossa->setListSource(
        Q_Desossa, QStringLiteral("CODIGO"),
        {ui::DatasetModel::Column{.field = QStringLiteral("DESCRICAO"), .title = QString()}});
    formulario->addRow(QStringLiteral("Utiliza Estação Desossa"), desossa);

    auto* saida = new QGroupBox(QStringLiteral("Saída da Produção"), TS_Geral);
    saida->setObjectName(QStringLiteral("gbSaidaProducao"));
    auto* saidaLayout = new QVBoxLayout(saida);
    const ui::FormBuilder cs = construtor(saida);
    saidaLayout->addWidget(
        cs.checkBox(QStringLiteral("TROCAR_PROD_BALANCA_ZERADA"),
                    QStringLiteral("Realizar Troca de Produtos com a Balança Zerada")));
    layout->addWidget(saida);

    // The PLC check and its four tag edits are kept in members so the PLC rule declared for this
    // editor can find them.
    auto* plc = new QGroupBox(TS_Geral);
    plc->setObjectName(QStringLiteral("gbComunicacaoPLC"));
    auto* plcLayout = new QFormLayout(plc);
    const ui::FormBuilder cp = construtor(plc, plcLayout);
    dbgComunicacaoPLC = cp.checkBox(QStringLiteral("PLC_COMUNICACAO"),
                                    QStringLiteral("Possui comunicação com PLC "));
    dbgComunicacaoPLC->setObjectName(QStringLiteral("dbgComunicacaoPLC"));
    // Order of the tag edits: server, identifier, scale read item, confirmation write item.
    edtTagsPlc = {
        cp.edit(QStringLiteral("PLC_TAG_SERVER"), QStringLiteral("Tag do Servidor")),
        cp.edit(QStringLiteral("PLC_TAG_IDENTIFICADOR"), QStringLiteral("Tag do Identificador")),
        cp.edit(QStringLiteral("PLC_TAG_READ_ITEM1"), QStringLiteral("Tag da Balança")),
        cp.edit(QStringLiteral("PLC_TAG_WRITE_ITEM1"), QStringLiteral("Tag de Confirmação"))};
    layout->addWidget(plc);
    layout->addStretch(1);
}

void TF_Parametro_BalancaForm::criaBalanca()
{
    TS_Balanca = ui::FormBuilder::page(PageControl1, QStringLiteral("TS_Balanca"),
                                       QStringLiteral("Balança"));
    auto* layout = new QVBoxLayout(TS_Balanca);
    auto* botoes = new QHBoxLayout;
    // Creates a tool button on the scale page and appends it to the button row.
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
    // The hook is read when the check is toggled, not when the model is built, so a hook assigned
    // later still takes effect; while it is empty a toggle only stores the value.
    DS_BalancaItem = new ModeloComPadrao(
        [this] {
            if (m_aoMarcarPadraoBalanca)
                m_aoMarcarPadraoBalanca();
        },
        this);
    DS_BalancaItem->setObjectName(QStringLiteral("DS_BalancaItem"));
    DS_BalancaItem->setDataset(qryBalancaItem);
    // Three read-only display columns, the editable PADRAO check with postOnToggle, and the hidden
    // key ID_PARAMETRO_BALANCA_ITEM, kept in the model though not shown.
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
    // The model as a whole is made writable so the PADRAO check can be edited; the other columns
    // stay locked by their own readOnly flags.
    DS_BalancaItem->setReadOnly(false);
    grdBalanca->setDatasetModel(DS_BalancaItem);
    layout->addWidget(grdBalanca, 1);

    // Each popup action is wired to click its matching button, so the context menu and the buttons
    // run the same handler.
    for (QAction* entrada : {Adiciona1, Modifica1, Exclui1})
        grdBalanca->addAction(entrada);
    // A custom context menu opens PopupMenu2 at the click, mapped from grid to screen coordinates.
    grdBalanca->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBalanca, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu2->popup(grdBalanca->mapToGlobal(ponto)); });
    connect(Adiciona1, &QAction::triggered, btnAdicionaBalancaItem, &QToolButton::click);
    connect(Modifica1, &QAction::triggered, btnAlteraBalancaItem, &QToolButton::click);
    connect(Exclui1, &QAction::triggered, btnExcluiBalancaItem, &QToolButton::click);

    // The scale buttons and grid join m_semPortaSerial together with the checks from criaGeral.
    m_semPortaSerial +=
        {btnAdicionaBalancaItem, btnAlteraBalancaItem, btnExcluiBalancaItem, grdBalanca};
}

// Creates the "..." button under the form (comBotao reparents it later), writes it into the member
// through the reference parameter and records the pair of button and column in m_capturas, so the
// capture can tell which column the keys belong to.
void TF_Parametro_BalancaForm::criaBotaoCaptura(QToolButton*& botao, const QString& nome,
                                                const QString& campo)
{
    botao = new QToolButton(this);
    botao->setObjectName(nome);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Capturar teclas digitadas"));
    m_capturas.append({botao, campo});
}

namespace {

// An edit with its key-capture button beside it.
QWidget* comBotao(QWidget* edit, QToolButton* botao)
{
    // The row widget takes the edit's current parent, then the edit and button move into it; zero
    // margins keep the row aligned with the other form fields, and the edit takes the spare width.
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

// Both reader groups are built by one lambda. The second group's columns carry the suffix "_2"
// (PORTA_LEITOR becomes PORTA_LEITOR_2), but the feedback column is passed in whole because its
// names differ beyond the suffix.
void TF_Parametro_BalancaForm::criaLeitor()
{
    TS_Leitor =
        ui::FormBuilder::page(PageControl1, QStringLiteral("TS_Leitor"), QStringLiteral("Leitor"));
    auto* layout = new QHBoxLayout(TS_Leitor);

    // tipo, inicio and fim are references to pointers, so the lambda writes the created controls
    // straight into the caller's member fields.
    const auto criaGrupo = [&](QGroupBox* grupo, const QString& sufixo, const QString& feedback,
                               ui::DBRadioGroup*& tipo, QToolButton*& inicio, QToolButton*& fim,
                               const QString& nomeInicio, const QString& nomeFim,
                               QList<QWidget*>& controles) {
        auto* formulario = new QFormLayout(grupo);
        const ui::FormBuilder c = construtor(grupo);
        tipo = c.radioGroup(QStringLiteral("TIPO_LEITOR") + sufixo, QStringLiteral("Tipo Leitor"),
                            tiposLeitor, 2);
        formulario->addRow(tipo);
        const auto combo = [&](const QString& campo, const QString& rotulo,
                               const QStringList& itens) {
            auto* cb =
                c.comboBox(campo + sufixo, itens, ui::DBComboBox::Style::Suggestions, rotulo);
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
        // Control characters are shown because the start and end strings can hold non-printing
        // characters; the capture button beside each edit is bound to the same suffixed column.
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
        auto* envia = c.checkBox(feedback, QStringLiteral("Enviar Feedback para o Leitor"));
        formulario->addRow(envia);
        // The type radio group stays out of the device list while every other control of the group
        // goes in; the six combos were already added by the combo lambda.
        controles += {edInicio, edFim, tamanho, inicio, fim, envia};
    };

    auto* grupo1 = new QGroupBox(QStringLiteral("Leitor #1"), TS_Leitor);
    grupo1->setObjectName(QStringLiteral("gbLeitor1"));
    criaGrupo(grupo1, QString(), QStringLiteral("ENVIAR_FEEDBACK_LEITOR_SERIAL"), cxDBRadioGroup1,
              bPsqStringInicioLeitor, bPsqStringFimLeitor, QStringLiteral("bPsqStringInicioLeitor"),
              QStringLiteral("bPsqStringFimLeitor"), m_leitor1);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    layout->addWidget(grupo1);

    // The second group has no title; the ATIVA_LEITOR_2 check labelled "Leitor #2" is placed at
    // its top instead.
    auto* grupo2 = new QGroupBox(TS_Leitor);
    grupo2->setObjectName(QStringLiteral("gbLeitor2"));
    criaGrupo(grupo2, QStringLiteral("_2"), QStringLiteral("ENV_FEEDBACK_LEITOR_SERIAL_2"),
              cxDBRadioGroup2, SpeedButton1, SpeedButton2, QStringLiteral("SpeedButton1"),
              QStringLiteral("SpeedButton2"), m_leitor2);
    cxDBRadioGroup2->setObjectName(QStringLiteral("cxDBRadioGroup2"));
    cxDBCheckBox1 =
        construtor(grupo2).checkBox(QStringLiteral("ATIVA_LEITOR_2"), QStringLiteral("Leitor #2"));
    cxDBCheckBox1->setObjectName(QStringLiteral("cxDBCheckBox1"));
    // The cast holds because criaGrupo gave grupo2 a QFormLayout; row 0 puts the activation check
    // above the type radio group. This check is not added to m_leitor2.
    static_cast<QFormLayout*>(grupo2->layout())->insertRow(0, cxDBCheckBox1);
    layout->addWidget(grupo2);
}

void TF_Parametro_BalancaForm::criaImpressora()
{
    TS_Impressora = ui::FormBuilder::page(PageControl1, QStringLiteral("TS_Impressora"),
                                          QStringLiteral("Impressora"));
    auto* layout = new QVBoxLayout(TS_Impressora);
    // The printer port combos are plain QComboBox, not bound to a column; index -1 leaves them
    // empty until some code selects a port.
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

    // The two radio buttons sit in different group boxes, so Qt's auto-exclusivity among siblings
    // would not link them; the exclusive QButtonGroup makes checking one uncheck the other.
    m_impressoras = new QButtonGroup(this);
    m_impressoras->addButton(rdbImpressora1);
    m_impressoras->addButton(rdbImpressora2);

    // The stored resolution codes are "1", "2" and "3" for 203, 300 and 600 dpi.
    auto* resolucao = construtor(TS_Impressora)
                          .radioGroup(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA"),
                                      QStringLiteral("Resolução Impressora Zebra"),
                                      {{QStringLiteral("203 dpi"), QStringLiteral("1")},
                                       {QStringLiteral("300 dpi"), QStringLiteral("2")},
                                       {QStringLiteral("600 dpi"), QStringLiteral("3")}},
                                      3);
    layout->addWidget(resolucao);
    layout->addStretch(1);
}

void TF_Parametro_BalancaForm::criaLeitorPH()
{
    TS_LeitorPH = ui::FormBuilder::page(PageControl1, QStringLiteral("TS_LeitorPH"),
                                        QStringLiteral("Leitor PH"));
    auto* layout = new QVBoxLayout(TS_LeitorPH);
    auto* grupo = new QGroupBox(QStringLiteral("Terminal possui Leitor de PH"), TS_LeitorPH);
    grupo->setObjectName(QStringLiteral("gbLeitorPH"));
    auto* formulario = new QFormLayout(grupo);
    const ui::FormBuilder c = construtor(grupo, formulario);
    ckbTerminalPossuiLeitorDePH = c.checkBox(QStringLiteral("UTILIZA_LEITOR_PH"),
                                             QStringLiteral("Estação possui Leitor de PH"));
    ckbTerminalPossuiLeitorDePH->setObjectName(QStringLiteral("ckbTerminalPossuiLeitorDePH"));
    // The PH reader uses the same type pairs as the code readers; neither this radio group nor the
    // check above is placed in m_leitorPH.
    rgTipoLeitorPH = c.radioGroup(QStringLiteral("TIPO_LEITOR_PH"), QStringLiteral("Tipo Leitor"),
                                  tiposLeitor, 2);
    rgTipoLeitorPH->setObjectName(QStringLiteral("rgTipoLeitorPH"));
    // The PH port combo offers the fourteen ports of portasDez.
    m_leitorPH = {
        c.comboBox(QStringLiteral("PORTA_LEITOR_PH"), portasDez, ui::DBComboBox::Style::Suggestions,
                   QStringLiteral("Porta")),
        c.comboBox(QStringLiteral("BITS_SEGUNDOS_LEITOR_PH"), bitsSegundo,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits por Segundo")),
        c.comboBox(QStringLiteral("BITS_DADOS_LEITOR_PH"), bitsDados,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits de Dados")),
        c.comboBox(QStringLiteral("PARIDADE_LEITOR_PH"), paridades,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Paridade")),
        c.comboBox(QStringLiteral("BITS_PARADA_LEITOR_PH"), bitsParada,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits de Parada")),
        c.comboBox(QStringLiteral("CONTROLE_FLUXO_LEITOR_PH"), controlesFluxo,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Controle de Fluxo"))};

    auto* leitura = new QGroupBox(QStringLiteral("String de Leitura"), grupo);
    leitura->setObjectName(QStringLiteral("gbStringLeituraPH"));
    auto* leituraLayout = new QFormLayout(leitura);
    const ui::FormBuilder cl = construtor(leitura);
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
    // Zero decimals with the range 1 to 10 keep the stored value a whole number within the bounds
    // the tooltip states.
    auto* decimais = c.spinEdit(QStringLiteral("NUMERO_DECIMAIS_MEDICAO_PH"));
    decimais->setDecimals(0);
    decimais->setRange(1, 10);
    decimais->setToolTip(QStringLiteral(
        "Número de Casas Decimais para Arredondamento do Peso. Mínimo 1 e Máximo 10"));
    formulario->addRow(QStringLiteral("Casas Decimais Medição"), decimais);
    // m_leitorPH gains the string, position, size and decimal controls; the two capture buttons
    // created for the PH strings are not in the list.
    m_leitorPH += {inicio, fim, posicao, tamanho, decimais};
    layout->addWidget(grupo);
    layout->addStretch(1);
}

void TF_Parametro_BalancaForm::criaClassificador()
{
    TS_EquipamentoClassificador =
        ui::FormBuilder::page(PageControl1, QStringLiteral("TS_EquipamentoClassificador"),
                              QStringLiteral("Equipamento Classificador"));
    auto* layout = new QVBoxLayout(TS_EquipamentoClassificador);
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    const ui::FormBuilder c = construtor(TS_EquipamentoClassificador, formulario);
    // The classifier check is kept in a member and stays out of m_classificador.
    dbcTerminalUtilizaEquipClass =
        c.checkBox(QStringLiteral("EQUIP_CLAS_UTILIZA"),
                   QStringLiteral("Estação Possui Pistola Serial para Tipificação de Carcaças"));
    dbcTerminalUtilizaEquipClass->setObjectName(QStringLiteral("dbcTerminalUtilizaEquipClass"));
    m_classificador = {
        c.comboBox(QStringLiteral("EQUIP_CLAS_PORTA"), portasDez,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Porta")),
        c.comboBox(QStringLiteral("EQUIP_CLAS_BITS_SEGUNDOS"), bitsSegundo,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits por Segundo")),
        c.comboBox(QStringLiteral("EQUIP_CLAS_BITS_DADOS"), bitsDados,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits de Dados")),
        c.comboBox(QStringLiteral("EQUIP_CLAS_PARIDADE"), paridades,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Paridade")),
        c.comboBox(QStringLiteral("EQUIP_CLAS_BITS_PARADA"), bitsParada,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Bits de Parada")),
        c.comboBox(QStringLiteral("EQUIP_CLAS_CONTROLE_FLUXO"), controlesFluxo,
                   ui::DBComboBox::Style::Suggestions, QStringLiteral("Controle de Fluxo"))};

    // Unlike the PH reader, the classifier's start and end strings get no capture buttons and no
    // control-character display.
    auto* leitura = new QGroupBox(QStringLiteral("String de Leitura"), TS_EquipamentoClassificador);
    leitura->setObjectName(QStringLiteral("gbStringLeituraClassificador"));
    auto* leituraLayout = new QFormLayout(leitura);
    const ui::FormBuilder cl = construtor(leitura, leituraLayout);
    // The eight string-layout edits join the serial combos in m_classificador.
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
}

void TF_Parametro_BalancaForm::criaLeitorRFID()
{
    TS_LeitorRFID = ui::FormBuilder::page(PageControl1, QStringLiteral("TS_LeitorRFID"),
                                          QStringLiteral("Leitor RFID"));
    auto* layout = new QVBoxLayout(TS_LeitorRFID);
    // The UTILIZA_RFID check is kept in a member, but no device list is built on this page.
    ckbUtilizaLeitorRFID =
        construtor(TS_LeitorRFID)
            .checkBox(QStringLiteral("UTILIZA_RFID"), QStringLiteral("Utiliza Leitor RFID"));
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
    // Same pattern as the scale grid: a toggle of the antenna's PADRAO check calls
    // m_aoMarcarPadraoAntena only when that hook is set.
    DS_AntenaRFIDItem = new ModeloComPadrao(
        [this] {
            if (m_aoMarcarPadraoAntena)
                m_aoMarcarPadraoAntena();
        },
        this);
    DS_AntenaRFIDItem->setObjectName(QStringLiteral("DS_AntenaRFIDItem"));
    DS_AntenaRFIDItem->setDataset(Q_AntenaRFIDItem);
    // Besides the display columns and the editable PADRAO check, the model carries two hidden
    // keys, ID_PARAMETRO_BALANCA_RFID and ID_ANTENA_RFID.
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
    // As with the scale grid, the model is writable only so the PADRAO check can change. No
    // context menu is wired to this grid, so its rows are handled through the buttons above it.
    DS_AntenaRFIDItem->setReadOnly(false);
    DbgAntenaRFIDItem->setDatasetModel(DS_AntenaRFIDItem);
    layout->addWidget(DbgAntenaRFIDItem, 1);
}
