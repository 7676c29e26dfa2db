/*
 * Edits the scale items of one workstation in a detail window bound to a cached query, which
 * criaLista builds and the caller passes in. criaLista wires the item statements into an update
 * object, fills defaults after each insert and checks each row before it is posted. The
 * constructor adds the scale-model query and lays out the fields. Picking a model copies its
 * settings into a new item, sets the routine and switches between the generic and fixed pages. The
 * protocol, send-after-stabilisation and communication controls then hide or disable the fields
 * that do not apply.
 */
#include "TF_ParametroBalancaItem.h"

#include "ParametroBalancaItemStatements.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

// Model column -> item column, copied when a model is picked for a new item.
const QList<std::pair<QString, QString>> copiaDoModelo = {
    {QStringLiteral("CARACTER_INICIO"), QStringLiteral("INICIO_STRING")},
    {QStringLiteral("CARACTER_FIM"), QStringLiteral("FIM_STRING")},
    {QStringLiteral("POSICAO_CARATER_ESTABILIZACAO"), QStringLiteral("POSICOES_ESTAB")},
    {QStringLiteral("CARACTER_PESO"), QStringLiteral("CARACTER_ESTAB")},
    {QStringLiteral("POSICAO_INICIO_PESO"), QStringLiteral("POSICOES_PESO")},
    {QStringLiteral("TAMANHO_PESO"), QStringLiteral("TAMANHO_STRING")},
    {QStringLiteral("CASAS_DECIMAIS_PESO"), QStringLiteral("NUMERO_DECIMAIS")},
    {QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA"),
     QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA")},
    {QStringLiteral("QUANTIDADE_VERIFICACAO_PESO"), QStringLiteral("QUANTIDADE_VERIFICACAO_PESO")},
    {QStringLiteral("NOME_MODELO_BALANCA"), QStringLiteral("DESCRICAO_BALANCA")},
    {QStringLiteral("PROTOCOLO_CAPTURA_PESO"), QStringLiteral("PROTOCOLO_CAPTURA_PESO")},
    {QStringLiteral("FORMA_ENVIO_PESO"), QStringLiteral("FORMA_ENVIO_PESO")},
    {QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM"), QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM")},
    {QStringLiteral("TAMANHO_SEQ_PESAGEM"), QStringLiteral("TAMANHO_SEQ_PESAGEM")},
};

// Returns a null QChar for an empty or null value, so callers can compare against 'G' without
// indexing an empty string. "G" and any text starting with G both give G.
QChar primeiroCaracter(const QVariant& texto)
{
    const QString s = texto.toString();
    return s.isEmpty() ? QChar() : s.at(0);
}

// Shows the warning first so the user sees the reason, then throws db::Abort. The throw leaves
// verificaItem at the first rule that fails, and none of the later checks run.
[[noreturn]] void recusa(const QString& mensagem)
{
    ui::Prompt::warning(mensagem);
    throw db::Abort();
}

// Fills a freshly inserted item. It takes a new id from the item sequence and the workstation id
// from the query's own ID_PARAMETRO_BALANCA parameter, so the item belongs to the list being
// edited. It also sets routine G, six flags to 0 and serial communication.
void valoresPadrao(db::Query& lista)
{
    auto set = [&lista](const char* campo, const QVariant& valor) {
        lista.fieldByName(QString::fromLatin1(campo))->setValue(valor);
    };
    set("ID_PARAMETRO_BALANCA_ITEM",
        ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM")));
    set("ID_PARAMETRO_BALANCA", lista.paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).value());
    set("ROTINA", QStringLiteral("G"));
    // Because these start at 0, a new item begins with protocol 0 and send form 0. In
    // verificaItem, protocol 0 clears the read command and send form 0 skips the sequence-field
    // check.
    for (const char* campo :
         {"UTILIZA_ESTABILIZACAO_BALANCA", "PADRAO", "PROTOCOLO_CAPTURA_PESO",
          "COMANDO_LEITURA_BALANCA", "DETECTAR_PORTA_SERIAL", "FORMA_ENVIO_PESO"})
        set(campo, 0);
    set("COMUNICACAO", QStringLiteral("S"));
}

// Runs before each post, in this order. It clears the read command under protocol 0, then checks
// the sequence fields when FORMA_ENVIO_PESO is 1, then refuses a non-generic routine on insert, or
// on a changed scale during edit.
void verificaItem(db::Dataset& lista)
{
    // With protocol 0 the read command does not apply, so it is cleared rather than stored.
    if (lista.fieldByName(QStringLiteral("PROTOCOLO_CAPTURA_PESO"))->asFloat() == 0)
        lista.fieldByName(QStringLiteral("COMANDO_LEITURA_BALANCA"))->clear();
    // With FORMA_ENVIO_PESO at 1, both sequence fields must be above zero. For example, a start of
    // 0 or a size of 0 is refused with a message naming that field.
    if (lista.fieldByName(QStringLiteral("FORMA_ENVIO_PESO"))->asFloat() == 1) {
        if (lista.fieldByName(QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM"))->asFloat() <= 0)
            recusa(QStringLiteral("É Necessário Informar o campo Início Indicador Pesagem!"));
        if (lista.fieldByName(QStringLiteral("TAMANHO_SEQ_PESAGEM"))->asFloat() <= 0)
            recusa(QStringLiteral("É Necessário Informar o campo Tamanho Indicador Pesagem!"));
    }
    // Decided from the first character of ROTINA, so a null or empty routine counts as
    // non-generic.
    const bool generica =
        primeiroCaracter(lista.value(QStringLiteral("ROTINA"))) == QLatin1Char('G');
    // An item being inserted must have routine G. valoresPadrao sets G, so this fails when
    // something such as a picked model has since stored another routine.
    if (lista.state() == db::DatasetState::Insert && !generica)
        recusa(
            QStringLiteral("Atenção! Somente é permitido incluir Balanças com a Rotina Genérica!"));
    const db::Field* balanca = lista.fieldByName(QStringLiteral("ID_BALANCA"));
    // In edit, the routine matters only if ID_BALANCA differs from the value read. An existing
    // fixed-routine item can still have its other fields changed and saved.
    if (lista.state() == db::DatasetState::Edit && balanca->value() != balanca->oldValue() &&
        !generica)
        recusa(QStringLiteral(
            "Atenção! Somente é permitido informar Balanças com a Rotina Genérica!"));
}

// Converts UTF-8 literals so that accented suggestions such as "Ímpar" keep their letters.
QStringList sugestoes(std::initializer_list<const char*> itens)
{
    QStringList lista;
    for (const char* item : itens)
        lista << QString::fromUtf8(item);
    return lista;
}

} // namespace

// Builds the item query with its statements, key field, update object and cached updates. The
// ID_PARAMETRO_BALANCA parameter starts at 0, and valoresPadrao copies whatever the parameter
// holds at insert time into the new row.
db::Query* TF_ParametroBalancaItem::criaLista(QObject* parent)
{
    auto* lista = new db::Query(parent);
    lista->setObjectName(QStringLiteral("qryBalancaItem"));
    lista->setDatabaseName(QStringLiteral("Data_Base"));
    lista->setSql(ParametroBalancaItemStatements::lista());
    lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(0);
    lista->setKeyFields(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));

    // Insert, modify and delete each get their own item statement.
    auto* update = new db::UpdateSql(lista);
    update->setObjectName(QStringLiteral("updBalancaItem"));
    update->setSql(db::UpdateKind::Insert, ParametroBalancaItemStatements::insere());
    update->setSql(db::UpdateKind::Modify, ParametroBalancaItemStatements::altera());
    update->setSql(db::UpdateKind::Delete, ParametroBalancaItemStatements::exclui());
    lista->setUpdateObject(update);
    lista->setCachedUpdates(true);

    // Both handlers are attached to the query rather than to this window. Defaults are filled
    // after every insert and the rules run before every post, whichever code drives the query.
    lista->afterInsert.add([lista](db::Dataset&) { valoresPadrao(*lista); });
    lista->beforePost.add(verificaItem);
    return lista;
}

// Keeps the query by reference, so the query must outlive this window. qryBalanca is created
// before montaTela because the model combo takes it as its list source.
TF_ParametroBalancaItem::TF_ParametroBalancaItem(db::Query& qryBalancaItem, QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_lista(qryBalancaItem)
{
    setObjectName(QStringLiteral("F_ParametroBalancaItem"));
    setWindowTitle(QStringLiteral("Configuração de Terminal Balança"));

    qryBalanca = new db::Query(this);
    qryBalanca->setObjectName(QStringLiteral("qryBalanca"));
    qryBalanca->setDatabaseName(QStringLiteral("Data_Base"));
    // The model query is only opened in FormShow.
    qryBalanca->setSql(ParametroBalancaItemStatements::modelos());

    montaTela();
    FirstTabField = cmbBalanca;

    // A new row starts on the generic page, whoever inserts it.
    m_lista.afterInsert.add([this](db::Dataset&) { habilitaConfiguracao(QLatin1Char('G')); });
    GuardWrites(m_lista);
}

void TF_ParametroBalancaItem::montaTela()
{
    // The builder gets no parent widget but gets the item query, so each control it makes is bound
    // to an m_lista field and placed by the layouts below.
    const ui::FormBuilder construtor(nullptr, &m_lista);

    // Identification and link, above the pages.
    auto* topo = new QFormLayout;
    edtCodigo = construtor.edit(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), QString(),
                                QStringLiteral("edtCodigo"));
    // The code comes from the sequence in valoresPadrao, so the field is both read-only and
    // disabled.
    edtCodigo->setDataReadOnly(true);
    edtCodigo->setEnabled(false);
    topo->addRow(QStringLiteral("Código"), edtCodigo);

    cmbBalanca = construtor.lookupCombo(QStringLiteral("ID_BALANCA"), QString(),
                                        QStringLiteral("cmbBalanca"));
    // The combo stores ID_BALANCA and lists the model name and routine caption from qryBalanca.
    cmbBalanca->setListSource(
        qryBalanca, QStringLiteral("ID_BALANCA"),
        {{.field = QStringLiteral("NOME_MODELO_BALANCA"), .title = QStringLiteral("Balança")},
         {.field = QStringLiteral("DESCRICAO_ROTINA"), .title = QStringLiteral("Rotina")}},
        true);
    topo->addRow(QStringLiteral("Balança"), cmbBalanca);
    edtDescricao = construtor.edit(QStringLiteral("DESCRICAO_BALANCA"), QString(),
                                   QStringLiteral("edtDescricao"));
    topo->addRow(QStringLiteral("Descrição"), edtDescricao);
    edtSleep = construtor.edit(QStringLiteral("SLEEP"), QString(), QStringLiteral("edtSleep"));
    topo->addRow(QStringLiteral("Sleep"), edtSleep);
    edtMascaraPeso = construtor.edit(QStringLiteral("MASCARA_STRING_PESO"), QString(),
                                     QStringLiteral("edtMascaraPeso"));
    topo->addRow(QStringLiteral("Máscara Peso"), edtMascaraPeso);
    // Codes S and I. DBRG_ComunicacaoClick shows the serial page for S and the network page for I.
    DBRG_Comunicacao =
        construtor.radioGroup(QStringLiteral("COMUNICACAO"), QStringLiteral("Comunicação"),
                              {{QStringLiteral("Serial"), QStringLiteral("S")},
                               {QStringLiteral("Rede"), QStringLiteral("I")}},
                              2, QStringLiteral("DBRG_Comunicacao"));
    topo->addRow(DBRG_Comunicacao);
    clientLayout()->addLayout(topo);

    // Four pages: fixed configuration, generic configuration, serial communication and network
    // communication. Both configuration pages bind INICIO_STRING, FIM_STRING, POSICOES_ESTAB and
    // several other columns, and both tabs are captioned "Configuração". habilitaConfiguracao
    // keeps only one of the two visible.
    pgcConfiguracao = new QTabWidget;
    pgcConfiguracao->setObjectName(QStringLiteral("pgcConfiguracao"));
    clientLayout()->addWidget(pgcConfiguracao);

    // Fixed routine.
    tsConfiguracaoFixa = new QWidget;
    tsConfiguracaoFixa->setObjectName(QStringLiteral("tsConfiguracaoFixa"));
    {
        auto* form = new QFormLayout(tsConfiguracaoFixa);
        edtInicioStringFixa = construtor.edit(QStringLiteral("INICIO_STRING"), QString(),
                                              QStringLiteral("edtInicioStringFixa"));
        form->addRow(QStringLiteral("Caracter Início"), edtInicioStringFixa);
        edtFimStringFixa = construtor.edit(QStringLiteral("FIM_STRING"), QString(),
                                           QStringLiteral("edtFimStringFixa"));
        form->addRow(QStringLiteral("Caracter Fim"), edtFimStringFixa);
        edtPosicaoEstabFixa = construtor.edit(QStringLiteral("POSICOES_ESTAB"), QString(),
                                              QStringLiteral("edtPosicaoEstabFixa"));
        form->addRow(QStringLiteral("Posições início estabilização"), edtPosicaoEstabFixa);
        edtCaracterEstabFixa = construtor.edit(QStringLiteral("CARACTER_ESTAB"), QString(),
                                               QStringLiteral("edtCaracterEstabFixa"));
        form->addRow(QStringLiteral("Carac. Estabilização"), edtCaracterEstabFixa);
        edtCaracterZerada = construtor.edit(QStringLiteral("CARACTER_ZERADA"), QString(),
                                            QStringLiteral("edtCaracterZerada"));
        form->addRow(QStringLiteral("Carac. Oscilação"), edtCaracterZerada);
        edtPosicaoPesoFixa = construtor.edit(QStringLiteral("POSICOES_PESO"), QString(),
                                             QStringLiteral("edtPosicaoPesoFixa"));
        form->addRow(QStringLiteral("Posições início Peso"), edtPosicaoPesoFixa);
        edtTamanhoPesoFixa = construtor.edit(QStringLiteral("TAMANHO_STRING"), QString(),
                                             QStringLiteral("edtTamanhoPesoFixa"));
        form->addRow(QStringLiteral("Tamanho do Peso"), edtTamanhoPesoFixa);
        edtNumeroDecimaisFixa = construtor.edit(QStringLiteral("NUMERO_DECIMAIS"), QString(),
                                                QStringLiteral("edtNumeroDecimaisFixa"));
        form->addRow(QStringLiteral("Número Decimais"), edtNumeroDecimaisFixa);
        chkUtilizaEstabilizacaoFixa =
            construtor.checkBox(QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA"),
                                QStringLiteral("Utiliza Estabilização Balança"),
                                QStringLiteral("chkUtilizaEstabilizacaoFixa"));
        form->addRow(chkUtilizaEstabilizacaoFixa);
        edtQuantidadeVerificacaoFixa =
            construtor.edit(QStringLiteral("QUANTIDADE_VERIFICACAO_PESO"), QString(),
                            QStringLiteral("edtQuantidadeVerificacaoFixa"));
        form->addRow(QStringLiteral("N° Verificações Peso"), edtQuantidadeVerificacaoFixa);

        auto* pesoCapturado = new QGroupBox(QStringLiteral("Peso Capturado"));
        pesoCapturado->setObjectName(QStringLiteral("gbPesoCapturado"));
        auto* variacao = new QHBoxLayout(pesoCapturado);
        variacao->addWidget(new QLabel(QStringLiteral("Variação Peso")));
        edtVariacaoPeso = construtor.edit(QStringLiteral("VARIACAO_VERIFICACAO_PESO"), QString(),
                                          QStringLiteral("edtVariacaoPeso"));
        variacao->addWidget(edtVariacaoPeso);
        variacao->addWidget(new QLabel(QStringLiteral("Kg")));
        form->addRow(pesoCapturado);
        rgIntervaloPeso = construtor.radioGroup(QStringLiteral("INTERVALO_PESO"),
                                                QStringLiteral("Intervalo Peso"),
                                                {{QStringLiteral("1"), QStringLiteral("1")},
                                                 {QStringLiteral("2"), QStringLiteral("2")},
                                                 {QStringLiteral("5"), QStringLiteral("5")}},
                                                3, QStringLiteral("rgIntervaloPeso"));
        form->addRow(rgIntervaloPeso);
        chkArmazenaBuffer =
            construtor.checkBox(QStringLiteral("ARMAZENA_BUFFER"),
                                QStringLiteral("Armazenar Buffer até completar leitura"),
                                QStringLiteral("chkArmazenaBuffer"));
        form->addRow(chkArmazenaBuffer);
    }
    pgcConfiguracao->addTab(tsConfiguracaoFixa, QStringLiteral("Configuração"));

    // Generic routine.
    tsConfiguracaoGenerica = new QWidget;
    tsConfiguracaoGenerica->setObjectName(QStringLiteral("tsConfiguracaoGenerica"));
    {
        auto* form = new QFormLayout(tsConfiguracaoGenerica);
        edtInicioStringGenerica = construtor.edit(QStringLiteral("INICIO_STRING"), QString(),
                                                  QStringLiteral("edtInicioStringGenerica"));
        form->addRow(QStringLiteral("Caracter Início String"), edtInicioStringGenerica);
        edtFimStringGenerica = construtor.edit(QStringLiteral("FIM_STRING"), QString(),
                                               QStringLiteral("edtFimStringGenerica"));
        form->addRow(QStringLiteral("Caracter Fim String"), edtFimStringGenerica);
        edtTamanhoBuffer = construtor.edit(QStringLiteral("TAMANHO_BUFFER"), QString(),
                                           QStringLiteral("edtTamanhoBuffer"));
        form->addRow(QStringLiteral("Tamanho Buffer"), edtTamanhoBuffer);
        // Protocol codes 0, 1 and 2. cxDBProtocoloCapturaPesoClick shows the read command only for
        // 1 and disables the position and decimal fields for 2.
        cxDBProtocoloCapturaPeso = construtor.radioGroup(
            QStringLiteral("PROTOCOLO_CAPTURA_PESO"), QStringLiteral("Protocolo Captura Peso"),
            {{QStringLiteral("Convencional"), QStringLiteral("0")},
             {QStringLiteral("Prix Toledo PRT1"), QStringLiteral("1")},
             {QStringLiteral("Tru-Test"), QStringLiteral("2")}},
            3, QStringLiteral("cxDBProtocoloCapturaPeso"));
        form->addRow(cxDBProtocoloCapturaPeso);
        edtPosicaoEstabGenerica = construtor.edit(QStringLiteral("POSICOES_ESTAB"), QString(),
                                                  QStringLiteral("edtPosicaoEstabGenerica"));
        form->addRow(QStringLiteral("Posição Caracter Estabilização"), edtPosicaoEstabGenerica);
        edtCaracterEstabGenerica = construtor.edit(QStringLiteral("CARACTER_ESTAB"), QString(),
                                                   QStringLiteral("edtCaracterEstabGenerica"));
        form->addRow(QStringLiteral("Caracter Peso Estável"), edtCaracterEstabGenerica);
        edtPosicaoPesoGenerica = construtor.edit(QStringLiteral("POSICOES_PESO"), QString(),
                                                 QStringLiteral("edtPosicaoPesoGenerica"));
        form->addRow(QStringLiteral("Posição Início Peso"), edtPosicaoPesoGenerica);
        edtTamanhoPesoGenerica = construtor.edit(QStringLiteral("TAMANHO_STRING"), QString(),
                                                 QStringLiteral("edtTamanhoPesoGenerica"));
        form->addRow(QStringLiteral("Tamanho Peso"), edtTamanhoPesoGenerica);
        spnCasasDecimaisPeso = construtor.spinEdit(QStringLiteral("NUMERO_DECIMAIS"), QString(),
                                                   QStringLiteral("spnCasasDecimaisPeso"));
        // The spinner allows 0 to 10 decimal places.
        spnCasasDecimaisPeso->setRange(0, 10);
        spnCasasDecimaisPeso->setToolTip(
            QStringLiteral("Número de Casas Decimais para Arredondamento do Peso. Mínimo 1 e "
                           "Máximo 10"));
        form->addRow(QStringLiteral("Casas Decimais Peso"), spnCasasDecimaisPeso);
        // Toggling this enables or disables the two sequence fields below it; verificaItem
        // requires both when FORMA_ENVIO_PESO is 1.
        chkEnviaPeso = construtor.checkBox(QStringLiteral("FORMA_ENVIO_PESO"),
                                           QStringLiteral("Envia Peso Após Estabilização"),
                                           QStringLiteral("chkEnviaPeso"));
        form->addRow(chkEnviaPeso);
        edtPosicaoInicioSeqPesagem =
            construtor.edit(QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM"), QString(),
                            QStringLiteral("edtPosicaoInicioSeqPesagem"));
        form->addRow(QStringLiteral("Posição Início Sequência Pesagem"),
                     edtPosicaoInicioSeqPesagem);
        edtTamanhoSeqPesagem = construtor.edit(QStringLiteral("TAMANHO_SEQ_PESAGEM"), QString(),
                                               QStringLiteral("edtTamanhoSeqPesagem"));
        form->addRow(QStringLiteral("Tamanho Sequência Pesagem"), edtTamanhoSeqPesagem);
        chkUtilizaEstabilizacaoGenerica =
            construtor.checkBox(QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA"),
                                QStringLiteral("Utiliza Estabilização Balança"),
                                QStringLiteral("chkUtilizaEstabilizacaoGenerica"));
        form->addRow(chkUtilizaEstabilizacaoGenerica);
        lblQuantidadeVerificacaoGenerica =
            new QLabel(QStringLiteral("Quantidade Verificações Peso"));
        edtQuantidadeVerificacaoGenerica =
            construtor.edit(QStringLiteral("QUANTIDADE_VERIFICACAO_PESO"), QString(),
                            QStringLiteral("edtQuantidadeVerificacaoGenerica"));
        form->addRow(lblQuantidadeVerificacaoGenerica, edtQuantidadeVerificacaoGenerica);
        lblComandoLeitura = new QLabel(QStringLiteral("Comando Leitura"));
        edtComandoLeitura = construtor.edit(QStringLiteral("COMANDO_LEITURA_BALANCA"), QString(),
                                            QStringLiteral("edtComandoLeitura"));
        form->addRow(lblComandoLeitura, edtComandoLeitura);
    }
    pgcConfiguracao->addTab(tsConfiguracaoGenerica, QStringLiteral("Configuração"));

    tsComunicacaoSerial = new QWidget;
    tsComunicacaoSerial->setObjectName(QStringLiteral("tsComunicacaoSerial"));
    {
        auto* form = new QFormLayout(tsComunicacaoSerial);
        cmbPorta = construtor.comboBox(
            QStringLiteral("PORTA"),
            sugestoes({"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbPorta"));
        form->addRow(QStringLiteral("Porta"), cmbPorta);
        cmbBitsSegundos = construtor.comboBox(
            QStringLiteral("BITS_SEGUNDOS"),
            sugestoes({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                       "38400", "56000", "57600", "115200", "128000", "256000"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbBitsSegundos"));
        form->addRow(QStringLiteral("Bits por Segundo"), cmbBitsSegundos);
        cmbBitsDados = construtor.comboBox(
            QStringLiteral("BITS_DADOS"), sugestoes({"5", "6", "7", "8"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbBitsDados"));
        form->addRow(QStringLiteral("Bits de Dados"), cmbBitsDados);
        cmbParidade = construtor.comboBox(
            QStringLiteral("PARIDADE"), sugestoes({"Par", "Ímpar", "Nenhum", "Marca", "Espaço"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbParidade"));
        form->addRow(QStringLiteral("Paridade"), cmbParidade);
        cmbBitsParada = construtor.comboBox(
            QStringLiteral("BITS_PARADA"), sugestoes({"1", "1,5", "2"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbBitsParada"));
        form->addRow(QStringLiteral("Bits de Parada"), cmbBitsParada);
        cmbControleFluxo = construtor.comboBox(
            QStringLiteral("CONTROLE_FLUXO"), sugestoes({"Hardware", "Nenhum", "Software"}),
            ui::DBComboBox::Style::Suggestions, QString(), QStringLiteral("cmbControleFluxo"));
        form->addRow(QStringLiteral("Controle de Fluxo"), cmbControleFluxo);
        chkDetectarPortaSerial = construtor.checkBox(QStringLiteral("DETECTAR_PORTA_SERIAL"),
                                                     QStringLiteral("Detectar Automaticamente"),
                                                     QStringLiteral("chkDetectarPortaSerial"));
        form->addRow(chkDetectarPortaSerial);
    }
    pgcConfiguracao->addTab(tsComunicacaoSerial, QStringLiteral("Comunicação Serial"));

    tsComunicacaoRede = new QWidget;
    tsComunicacaoRede->setObjectName(QStringLiteral("tsComunicacaoRede"));
    {
        auto* form = new QFormLayout(tsComunicacaoRede);
        edtIP = construtor.edit(QStringLiteral("IP"), QString(), QStringLiteral("edtIP"));
        form->addRow(QStringLiteral("IP"), edtIP);
        edtIPPorta =
            construtor.edit(QStringLiteral("IP_PORTA"), QString(), QStringLiteral("edtIPPorta"));
        form->addRow(QStringLiteral("Porta"), edtIPPorta);
    }
    pgcConfiguracao->addTab(tsComunicacaoRede, QStringLiteral("Comunicação Rede"));

    // Only the model handler is wrapped in ErrorRouter::guard. It writes fields of m_lista, while
    // the other three handlers only change visibility or enabled state.
    connect(cmbBalanca, &QComboBox::activated, this,
            ui::ErrorRouter::guard([this] { cmbBalancaPropertiesCloseUp(); }));
    connect(cxDBProtocoloCapturaPeso, &ui::DBRadioGroup::selectionChanged, this,
            [this] { cxDBProtocoloCapturaPesoClick(); });
    connect(chkEnviaPeso, &QCheckBox::toggled, this, [this] { chkEnviaPesoClick(); });
    connect(DBRG_Comunicacao, &ui::DBRadioGroup::selectionChanged, this,
            [this] { DBRG_ComunicacaoClick(); });
}

// Hides every tab, the communication pages included, then shows and selects only the configuration
// page for the routine. G gives the generic page; any other character, null included, gives the
// fixed page. cmbBalancaPropertiesCloseUp and FormShow then call DBRG_ComunicacaoClick to bring
// back the right communication page.
void TF_ParametroBalancaItem::habilitaConfiguracao(QChar tipo)
{
    for (int i = 0; i < pgcConfiguracao->count(); ++i)
        pgcConfiguracao->setTabVisible(i, false);
    QWidget* pagina = tipo == QLatin1Char('G') ? tsConfiguracaoGenerica : tsConfiguracaoFixa;
    pgcConfiguracao->setTabVisible(pgcConfiguracao->indexOf(pagina), true);
    pgcConfiguracao->setCurrentWidget(pagina);
}

void TF_ParametroBalancaItem::DBRG_ComunicacaoClick()
{
    // Shows the serial page only for S and the network page only for I; any other value, such as
    // no choice, hides both. The configuration pages are left as they are.
    const QString comunicacao = DBRG_Comunicacao->selectedValue();
    pgcConfiguracao->setTabVisible(pgcConfiguracao->indexOf(tsComunicacaoSerial),
                                   comunicacao == QLatin1String("S"));
    pgcConfiguracao->setTabVisible(pgcConfiguracao->indexOf(tsComunicacaoRede),
                                   comunicacao == QLatin1String("I"));
}

void TF_ParametroBalancaItem::cxDBProtocoloCapturaPesoClick()
{
    // Protocol 1 shows the read command and hides the stabilisation check and the verification
    // count. Protocol 2 disables the five position and decimal fields. 0 or any other value shows
    // the stabilisation controls and enables those fields. For example, switching from 2 to 1
    // re-enables the fields and swaps the visible controls in one call.
    const QString protocolo = cxDBProtocoloCapturaPeso->selectedValue();
    const bool prix = protocolo == QLatin1String("1");
    lblComandoLeitura->setVisible(prix);
    edtComandoLeitura->setVisible(prix);
    chkUtilizaEstabilizacaoGenerica->setVisible(!prix);
    lblQuantidadeVerificacaoGenerica->setVisible(!prix);
    edtQuantidadeVerificacaoGenerica->setVisible(!prix);
    const bool truTest = protocolo == QLatin1String("2");
    for (QWidget* campo : {static_cast<QWidget*>(edtPosicaoEstabGenerica),
                           static_cast<QWidget*>(edtCaracterEstabGenerica),
                           static_cast<QWidget*>(edtPosicaoPesoGenerica),
                           static_cast<QWidget*>(edtTamanhoPesoGenerica),
                           static_cast<QWidget*>(spnCasasDecimaisPeso)})
        campo->setEnabled(!truTest);
}

void TF_ParametroBalancaItem::chkEnviaPesoClick()
{
    // Reads the checkbox, not the field, so it follows what the control shows when called.
    const bool envia = chkEnviaPeso->isChecked();
    edtPosicaoInicioSeqPesagem->setEnabled(envia);
    edtTamanhoSeqPesagem->setEnabled(envia);
}

void TF_ParametroBalancaItem::cmbBalancaPropertiesCloseUp()
{
    // Runs when a model is picked. If the chosen ID_BALANCA is not found in qryBalanca, nothing
    // changes.
    const QVariant balanca = m_lista.value(QStringLiteral("ID_BALANCA"));
    if (!qryBalanca->locate(QStringLiteral("ID_BALANCA"), {balanca}))
        return;
    // Only a new item gets the model's settings, copied through copiaDoModelo, before the
    // dependent controls are refreshed; an existing item keeps its own settings.
    if (m_lista.state() == db::DatasetState::Insert) {
        for (const auto& [modelo, item] : copiaDoModelo)
            m_lista.fieldByName(item)->setValue(qryBalanca->value(modelo));
        chkEnviaPesoClick();
        // isVisible is false while the generic page is not the current tab, and
        // habilitaConfiguracao has not yet switched pages. The protocol controls are therefore
        // refreshed here only when the generic page was already current.
        if (cxDBProtocoloCapturaPeso->isVisible() && cxDBProtocoloCapturaPeso->isEnabled())
            cxDBProtocoloCapturaPesoClick();
    }
    // The routine is copied in any state, edit included; verificaItem checks that routine when
    // ID_BALANCA has changed.
    const QVariant rotina = qryBalanca->value(QStringLiteral("ROTINA"));
    m_lista.fieldByName(QStringLiteral("ROTINA"))->setValue(rotina);
    habilitaConfiguracao(primeiroCaracter(rotina));
    DBRG_ComunicacaoClick();
}

void TF_ParametroBalancaItem::FormShow()
{
    TF_DetailGrid5::FormShow();
    // Closing and reopening re-runs the model query each time the window is shown.
    qryBalanca->close();
    qryBalanca->open();
    // The order matters: habilitaConfiguracao hides the communication pages, so
    // DBRG_ComunicacaoClick must run after it to show the one that matches the row.
    habilitaConfiguracao(primeiroCaracter(m_lista.value(QStringLiteral("ROTINA"))));
    chkEnviaPesoClick();
    cxDBProtocoloCapturaPesoClick();
    DBRG_ComunicacaoClick();
}

void TF_ParametroBalancaItem::B_NovoClick()
{
    TF_DetailGrid5::B_NovoClick();
    // habilitaConfiguracao hides the communication pages, so after the base class's new-row
    // handling this call shows the page for the row's COMUNICACAO, which is S for a row filled by
    // valoresPadrao.
    DBRG_ComunicacaoClick();
}
