#include "TF_ParametroBalancaItem.h"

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
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

// The 37 stored columns of a scale item, in the table's order.
const QStringList colunasItem = {
    QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
    QStringLiteral("ID_PARAMETRO_BALANCA"),
    QStringLiteral("ID_BALANCA"),
    QStringLiteral("DESCRICAO_BALANCA"),
    QStringLiteral("SLEEP"),
    QStringLiteral("MASCARA_STRING_PESO"),
    QStringLiteral("COMUNICACAO"),
    QStringLiteral("PORTA"),
    QStringLiteral("BITS_SEGUNDOS"),
    QStringLiteral("BITS_DADOS"),
    QStringLiteral("PARIDADE"),
    QStringLiteral("BITS_PARADA"),
    QStringLiteral("CONTROLE_FLUXO"),
    QStringLiteral("DETECTAR_PORTA_SERIAL"),
    QStringLiteral("IP"),
    QStringLiteral("IP_PORTA"),
    QStringLiteral("INICIO_STRING"),
    QStringLiteral("FIM_STRING"),
    QStringLiteral("TAMANHO_BUFFER"),
    QStringLiteral("PROTOCOLO_CAPTURA_PESO"),
    QStringLiteral("POSICOES_ESTAB"),
    QStringLiteral("CARACTER_ESTAB"),
    QStringLiteral("CARACTER_ZERADA"),
    QStringLiteral("POSICOES_PESO"),
    QStringLiteral("TAMANHO_STRING"),
    QStringLiteral("NUMERO_DECIMAIS"),
    QStringLiteral("FORMA_ENVIO_PESO"),
    QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM"),
    QStringLiteral("TAMANHO_SEQ_PESAGEM"),
    QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA"),
    QStringLiteral("QUANTIDADE_VERIFICACAO_PESO"),
    QStringLiteral("COMANDO_LEITURA_BALANCA"),
    QStringLiteral("VARIACAO_VERIFICACAO_PESO"),
    QStringLiteral("INTERVALO_PESO"),
    QStringLiteral("ARMAZENA_BUFFER"),
    QStringLiteral("CASAS_DECIMAIS_ARREDONDA_PESO"),
    QStringLiteral("PADRAO"),
};

QStringList selectItem()
{
    QStringList sql{QStringLiteral("SELECT /*PRG# 6600*/ PBI.ID_PARAMETRO_BALANCA_ITEM,")};
    for (qsizetype i = 1; i < colunasItem.size(); ++i)
        sql << QStringLiteral("       PBI.%1,").arg(colunasItem.at(i));
    sql << QStringLiteral("       B.ROTINA,") << QStringLiteral("       B.NOME_MODELO_BALANCA,")
        << QStringLiteral("       DECODE(B.ROTINA, 'G', 'Genérica', 'Fixa') DESCRICAO_ROTINA,")
        << QStringLiteral("       NVL(PBI.PADRAO, 0) PADRAO_VIRTUAL")
        << QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM PBI,")
        << QStringLiteral("       KAVRO_PCP.BALANCA B")
        << QStringLiteral(" WHERE PBI.ID_BALANCA = B.ID_BALANCA")
        << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA")
        << QStringLiteral(" ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM ASC");
    return sql;
}

QStringList insertItem()
{
    QStringList colunas;
    QStringList parametros;
    for (const QString& coluna : colunasItem) {
        colunas << coluna;
        parametros << u':' + coluna;
    }
    return {QStringLiteral("insert into KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
            QStringLiteral("  (%1)").arg(colunas.join(QStringLiteral(", "))),
            QStringLiteral("values"), QStringLiteral("  (%1)").arg(parametros.join(u", "))};
}

QStringList updateItem()
{
    QStringList sql{QStringLiteral("update KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                    QStringLiteral("set")};
    for (qsizetype i = 0; i < colunasItem.size(); ++i)
        sql << QStringLiteral("  %1 = :%1%2")
                   .arg(colunasItem.at(i),
                        i + 1 < colunasItem.size() ? QStringLiteral(",") : QString());
    sql << QStringLiteral("where")
        << QStringLiteral("  ID_PARAMETRO_BALANCA_ITEM = :OLD_ID_PARAMETRO_BALANCA_ITEM");
    return sql;
}

const QStringList modeloBalanca = {
    QStringLiteral("SELECT /*PRG# 9125*/ B.ID_BALANCA,"),
    QStringLiteral("       B.NOME_MODELO_BALANCA,"),
    QStringLiteral("       B.ROTINA,"),
    QStringLiteral("       B.CARACTER_INICIO,"),
    QStringLiteral("       B.CARACTER_FIM,"),
    QStringLiteral("       B.POSICAO_CARATER_ESTABILIZACAO,"),
    QStringLiteral("       B.CARACTER_PESO,"),
    QStringLiteral("       B.POSICAO_INICIO_PESO,"),
    QStringLiteral("       B.TAMANHO_PESO,"),
    QStringLiteral("       B.CASAS_DECIMAIS_PESO,"),
    QStringLiteral("       B.UTILIZA_ESTABILIZACAO_BALANCA,"),
    QStringLiteral("       B.QUANTIDADE_VERIFICACAO_PESO,"),
    QStringLiteral("       DECODE(B.ROTINA, 'G', 'Genérica', 'Fixa') DESCRICAO_ROTINA,"),
    QStringLiteral("       B.PROTOCOLO_CAPTURA_PESO,"),
    QStringLiteral("       B.FORMA_ENVIO_PESO,"),
    QStringLiteral("       B.POSICAO_INICIO_SEQ_PESAGEM,"),
    QStringLiteral("       B.TAMANHO_SEQ_PESAGEM"),
    QStringLiteral("  FROM KAVRO_PCP.BALANCA B"),
};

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

QChar primeiroCaracter(const QVariant& texto)
{
    const QString s = texto.toString();
    return s.isEmpty() ? QChar() : s.at(0);
}

[[noreturn]] void recusa(const QString& mensagem)
{
    ui::Prompt::warning(mensagem);
    throw db::Abort();
}

void valoresPadrao(db::Query& lista)
{
    auto set = [&lista](const char* campo, const QVariant& valor) {
        lista.fieldByName(QString::fromLatin1(campo))->setValue(valor);
    };
    set("ID_PARAMETRO_BALANCA_ITEM",
        ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM")));
    set("ID_PARAMETRO_BALANCA", lista.paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).value());
    set("ROTINA", QStringLiteral("G"));
    for (const char* campo :
         {"UTILIZA_ESTABILIZACAO_BALANCA", "PADRAO", "PROTOCOLO_CAPTURA_PESO",
          "COMANDO_LEITURA_BALANCA", "DETECTAR_PORTA_SERIAL", "FORMA_ENVIO_PESO"})
        set(campo, 0);
    set("COMUNICACAO", QStringLiteral("S"));
}

void verificaItem(db::Dataset& lista)
{
    if (lista.fieldByName(QStringLiteral("PROTOCOLO_CAPTURA_PESO"))->asFloat() == 0)
        lista.fieldByName(QStringLiteral("COMANDO_LEITURA_BALANCA"))->clear();
    if (lista.fieldByName(QStringLiteral("FORMA_ENVIO_PESO"))->asFloat() == 1) {
        if (lista.fieldByName(QStringLiteral("POSICAO_INICIO_SEQ_PESAGEM"))->asFloat() <= 0)
            recusa(QStringLiteral("É Necessário Informar o campo Início Indicador Pesagem!"));
        if (lista.fieldByName(QStringLiteral("TAMANHO_SEQ_PESAGEM"))->asFloat() <= 0)
            recusa(QStringLiteral("É Necessário Informar o campo Tamanho Indicador Pesagem!"));
    }
    const bool generica =
        primeiroCaracter(lista.value(QStringLiteral("ROTINA"))) == QLatin1Char('G');
    if (lista.state() == db::DatasetState::Insert && !generica)
        recusa(
            QStringLiteral("Atenção! Somente é permitido incluir Balanças com a Rotina Genérica!"));
    const db::Field* balanca = lista.fieldByName(QStringLiteral("ID_BALANCA"));
    if (lista.state() == db::DatasetState::Edit && balanca->value() != balanca->oldValue() &&
        !generica)
        recusa(QStringLiteral(
            "Atenção! Somente é permitido informar Balanças com a Rotina Genérica!"));
}

QStringList sugestoes(std::initializer_list<const char*> itens)
{
    QStringList lista;
    for (const char* item : itens)
        lista << QString::fromUtf8(item);
    return lista;
}

} // namespace

db::Query* TF_ParametroBalancaItem::criaLista(QObject* parent)
{
    auto* lista = new db::Query(parent);
    lista->setObjectName(QStringLiteral("qryBalancaItem"));
    lista->setDatabaseName(QStringLiteral("Data_Base"));
    lista->setSql(selectItem());
    lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(0);
    lista->setKeyFields(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));

    auto* update = new db::UpdateSql(lista);
    update->setObjectName(QStringLiteral("updBalancaItem"));
    update->setSql(db::UpdateKind::Insert, insertItem());
    update->setSql(db::UpdateKind::Modify, updateItem());
    update->setSql(
        db::UpdateKind::Delete,
        {QStringLiteral("delete from KAVRO_PCP.PARAMETRO_BALANCA_ITEM"), QStringLiteral("where"),
         QStringLiteral("  ID_PARAMETRO_BALANCA_ITEM = :OLD_ID_PARAMETRO_BALANCA_ITEM")});
    lista->setUpdateObject(update);
    lista->setCachedUpdates(true);

    lista->afterInsert = [lista](db::Dataset&) { valoresPadrao(*lista); };
    lista->beforePost = verificaItem;
    return lista;
}

TF_ParametroBalancaItem::TF_ParametroBalancaItem(db::Query& qryBalancaItem, QWidget* owner)
    : framework::TF_DetailGrid5(owner), m_lista(qryBalancaItem)
{
    setObjectName(QStringLiteral("F_ParametroBalancaItem"));
    setWindowTitle(QStringLiteral("Configuração de Terminal Balança"));

    qryBalanca = new db::Query(this);
    qryBalanca->setObjectName(QStringLiteral("qryBalanca"));
    qryBalanca->setDatabaseName(QStringLiteral("Data_Base"));
    qryBalanca->setSql(modeloBalanca);

    montaTela();
    FirstTabField = cmbBalanca;

    // A new row starts on the generic page, whoever inserts it.
    db::Dataset::Handler padrao = m_lista.afterInsert;
    m_lista.afterInsert = [this, padrao](db::Dataset& lista) {
        if (padrao)
            padrao(lista);
        habilitaConfiguracao(QLatin1Char('G'));
    };
    GuardWrites(m_lista);
}

void TF_ParametroBalancaItem::montaTela()
{
    auto dbEdit = [this](const char* nome, const char* campo) {
        auto* edit = new ui::DBEdit;
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setDataset(&m_lista);
        edit->setFieldName(QString::fromLatin1(campo));
        return edit;
    };
    auto dbCheck = [this](const char* nome, const QString& texto, const char* campo) {
        auto* check = new ui::DBCheckBox;
        check->setObjectName(QString::fromLatin1(nome));
        check->setText(texto);
        check->setDataset(&m_lista);
        check->setFieldName(QString::fromLatin1(campo));
        return check;
    };
    auto dbCombo = [this](const char* nome, const char* campo, const QStringList& itens) {
        auto* combo = new ui::DBComboBox;
        combo->setObjectName(QString::fromLatin1(nome));
        combo->setStyle(ui::DBComboBox::Style::Suggestions);
        combo->setItems(itens);
        combo->setDataset(&m_lista);
        combo->setFieldName(QString::fromLatin1(campo));
        return combo;
    };
    auto dbRadio = [this](const char* nome, const QString& titulo, const char* campo,
                          const QList<ui::DBRadioGroup::Item>& itens, int colunas) {
        auto* grupo = new ui::DBRadioGroup;
        grupo->setObjectName(QString::fromLatin1(nome));
        grupo->setTitle(titulo);
        grupo->setItems(itens, colunas);
        grupo->setDataset(&m_lista);
        grupo->setFieldName(QString::fromLatin1(campo));
        return grupo;
    };

    // Identification and link, above the pages.
    auto* topo = new QFormLayout;
    edtCodigo = dbEdit("edtCodigo", "ID_PARAMETRO_BALANCA_ITEM");
    edtCodigo->setDataReadOnly(true);
    edtCodigo->setEnabled(false);
    topo->addRow(QStringLiteral("Código"), edtCodigo);

    cmbBalanca = new ui::DBLookupCombo;
    cmbBalanca->setObjectName(QStringLiteral("cmbBalanca"));
    cmbBalanca->setDataset(&m_lista);
    cmbBalanca->setFieldName(QStringLiteral("ID_BALANCA"));
    cmbBalanca->setListSource(
        qryBalanca, QStringLiteral("ID_BALANCA"),
        {{.field = QStringLiteral("NOME_MODELO_BALANCA"), .title = QStringLiteral("Balança")},
         {.field = QStringLiteral("DESCRICAO_ROTINA"), .title = QStringLiteral("Rotina")}},
        true);
    topo->addRow(QStringLiteral("Balança"), cmbBalanca);
    edtDescricao = dbEdit("edtDescricao", "DESCRICAO_BALANCA");
    topo->addRow(QStringLiteral("Descrição"), edtDescricao);
    edtSleep = dbEdit("edtSleep", "SLEEP");
    topo->addRow(QStringLiteral("Sleep"), edtSleep);
    edtMascaraPeso = dbEdit("edtMascaraPeso", "MASCARA_STRING_PESO");
    topo->addRow(QStringLiteral("Máscara Peso"), edtMascaraPeso);
    DBRG_Comunicacao = dbRadio("DBRG_Comunicacao", QStringLiteral("Comunicação"), "COMUNICACAO",
                               {{QStringLiteral("Serial"), QStringLiteral("S")},
                                {QStringLiteral("Rede"), QStringLiteral("I")}},
                               2);
    topo->addRow(DBRG_Comunicacao);
    clientLayout()->addLayout(topo);

    pgcConfiguracao = new QTabWidget;
    pgcConfiguracao->setObjectName(QStringLiteral("pgcConfiguracao"));
    clientLayout()->addWidget(pgcConfiguracao);

    // Fixed routine.
    tsConfiguracaoFixa = new QWidget;
    tsConfiguracaoFixa->setObjectName(QStringLiteral("tsConfiguracaoFixa"));
    {
        auto* form = new QFormLayout(tsConfiguracaoFixa);
        edtInicioStringFixa = dbEdit("edtInicioStringFixa", "INICIO_STRING");
        form->addRow(QStringLiteral("Caracter Início"), edtInicioStringFixa);
        edtFimStringFixa = dbEdit("edtFimStringFixa", "FIM_STRING");
        form->addRow(QStringLiteral("Caracter Fim"), edtFimStringFixa);
        edtPosicaoEstabFixa = dbEdit("edtPosicaoEstabFixa", "POSICOES_ESTAB");
        form->addRow(QStringLiteral("Posições início estabilização"), edtPosicaoEstabFixa);
        edtCaracterEstabFixa = dbEdit("edtCaracterEstabFixa", "CARACTER_ESTAB");
        form->addRow(QStringLiteral("Carac. Estabilização"), edtCaracterEstabFixa);
        edtCaracterZerada = dbEdit("edtCaracterZerada", "CARACTER_ZERADA");
        form->addRow(QStringLiteral("Carac. Oscilação"), edtCaracterZerada);
        edtPosicaoPesoFixa = dbEdit("edtPosicaoPesoFixa", "POSICOES_PESO");
        form->addRow(QStringLiteral("Posições início Peso"), edtPosicaoPesoFixa);
        edtTamanhoPesoFixa = dbEdit("edtTamanhoPesoFixa", "TAMANHO_STRING");
        form->addRow(QStringLiteral("Tamanho do Peso"), edtTamanhoPesoFixa);
        edtNumeroDecimaisFixa = dbEdit("edtNumeroDecimaisFixa", "NUMERO_DECIMAIS");
        form->addRow(QStringLiteral("Número Decimais"), edtNumeroDecimaisFixa);
        chkUtilizaEstabilizacaoFixa =
            dbCheck("chkUtilizaEstabilizacaoFixa", QStringLiteral("Utiliza Estabilização Balança"),
                    "UTILIZA_ESTABILIZACAO_BALANCA");
        form->addRow(chkUtilizaEstabilizacaoFixa);
        edtQuantidadeVerificacaoFixa =
            dbEdit("edtQuantidadeVerificacaoFixa", "QUANTIDADE_VERIFICACAO_PESO");
        form->addRow(QStringLiteral("N° Verificações Peso"), edtQuantidadeVerificacaoFixa);

        auto* pesoCapturado = new QGroupBox(QStringLiteral("Peso Capturado"));
        pesoCapturado->setObjectName(QStringLiteral("gbPesoCapturado"));
        auto* variacao = new QHBoxLayout(pesoCapturado);
        variacao->addWidget(new QLabel(QStringLiteral("Variação Peso")));
        edtVariacaoPeso = dbEdit("edtVariacaoPeso", "VARIACAO_VERIFICACAO_PESO");
        variacao->addWidget(edtVariacaoPeso);
        variacao->addWidget(new QLabel(QStringLiteral("Kg")));
        form->addRow(pesoCapturado);
        rgIntervaloPeso =
            dbRadio("rgIntervaloPeso", QStringLiteral("Intervalo Peso"), "INTERVALO_PESO",
                    {{QStringLiteral("1"), QStringLiteral("1")},
                     {QStringLiteral("2"), QStringLiteral("2")},
                     {QStringLiteral("5"), QStringLiteral("5")}},
                    3);
        form->addRow(rgIntervaloPeso);
        chkArmazenaBuffer =
            dbCheck("chkArmazenaBuffer", QStringLiteral("Armazenar Buffer até completar leitura"),
                    "ARMAZENA_BUFFER");
        form->addRow(chkArmazenaBuffer);
    }
    pgcConfiguracao->addTab(tsConfiguracaoFixa, QStringLiteral("Configuração"));

    // Generic routine.
    tsConfiguracaoGenerica = new QWidget;
    tsConfiguracaoGenerica->setObjectName(QStringLiteral("tsConfiguracaoGenerica"));
    {
        auto* form = new QFormLayout(tsConfiguracaoGenerica);
        edtInicioStringGenerica = dbEdit("edtInicioStringGenerica", "INICIO_STRING");
        form->addRow(QStringLiteral("Caracter Início String"), edtInicioStringGenerica);
        edtFimStringGenerica = dbEdit("edtFimStringGenerica", "FIM_STRING");
        form->addRow(QStringLiteral("Caracter Fim String"), edtFimStringGenerica);
        edtTamanhoBuffer = dbEdit("edtTamanhoBuffer", "TAMANHO_BUFFER");
        form->addRow(QStringLiteral("Tamanho Buffer"), edtTamanhoBuffer);
        cxDBProtocoloCapturaPeso =
            dbRadio("cxDBProtocoloCapturaPeso", QStringLiteral("Protocolo Captura Peso"),
                    "PROTOCOLO_CAPTURA_PESO",
                    {{QStringLiteral("Convencional"), QStringLiteral("0")},
                     {QStringLiteral("Prix Toledo PRT1"), QStringLiteral("1")},
                     {QStringLiteral("Tru-Test"), QStringLiteral("2")}},
                    3);
        form->addRow(cxDBProtocoloCapturaPeso);
        edtPosicaoEstabGenerica = dbEdit("edtPosicaoEstabGenerica", "POSICOES_ESTAB");
        form->addRow(QStringLiteral("Posição Caracter Estabilização"), edtPosicaoEstabGenerica);
        edtCaracterEstabGenerica = dbEdit("edtCaracterEstabGenerica", "CARACTER_ESTAB");
        form->addRow(QStringLiteral("Caracter Peso Estável"), edtCaracterEstabGenerica);
        edtPosicaoPesoGenerica = dbEdit("edtPosicaoPesoGenerica", "POSICOES_PESO");
        form->addRow(QStringLiteral("Posição Início Peso"), edtPosicaoPesoGenerica);
        edtTamanhoPesoGenerica = dbEdit("edtTamanhoPesoGenerica", "TAMANHO_STRING");
        form->addRow(QStringLiteral("Tamanho Peso"), edtTamanhoPesoGenerica);
        spnCasasDecimaisPeso = new ui::DBSpinEdit;
        spnCasasDecimaisPeso->setObjectName(QStringLiteral("spnCasasDecimaisPeso"));
        spnCasasDecimaisPeso->setRange(0, 10);
        spnCasasDecimaisPeso->setToolTip(
            QStringLiteral("Número de Casas Decimais para Arredondamento do Peso. Mínimo 1 e "
                           "Máximo 10"));
        spnCasasDecimaisPeso->setDataset(&m_lista);
        spnCasasDecimaisPeso->setFieldName(QStringLiteral("NUMERO_DECIMAIS"));
        form->addRow(QStringLiteral("Casas Decimais Peso"), spnCasasDecimaisPeso);
        chkEnviaPeso = dbCheck("chkEnviaPeso", QStringLiteral("Envia Peso Após Estabilização"),
                               "FORMA_ENVIO_PESO");
        form->addRow(chkEnviaPeso);
        edtPosicaoInicioSeqPesagem =
            dbEdit("edtPosicaoInicioSeqPesagem", "POSICAO_INICIO_SEQ_PESAGEM");
        form->addRow(QStringLiteral("Posição Início Sequência Pesagem"),
                     edtPosicaoInicioSeqPesagem);
        edtTamanhoSeqPesagem = dbEdit("edtTamanhoSeqPesagem", "TAMANHO_SEQ_PESAGEM");
        form->addRow(QStringLiteral("Tamanho Sequência Pesagem"), edtTamanhoSeqPesagem);
        chkUtilizaEstabilizacaoGenerica = dbCheck("chkUtilizaEstabilizacaoGenerica",
                                                  QStringLiteral("Utiliza Estabilização Balança"),
                                                  "UTILIZA_ESTABILIZACAO_BALANCA");
        form->addRow(chkUtilizaEstabilizacaoGenerica);
        lblQuantidadeVerificacaoGenerica =
            new QLabel(QStringLiteral("Quantidade Verificações Peso"));
        edtQuantidadeVerificacaoGenerica =
            dbEdit("edtQuantidadeVerificacaoGenerica", "QUANTIDADE_VERIFICACAO_PESO");
        form->addRow(lblQuantidadeVerificacaoGenerica, edtQuantidadeVerificacaoGenerica);
        lblComandoLeitura = new QLabel(QStringLiteral("Comando Leitura"));
        edtComandoLeitura = dbEdit("edtComandoLeitura", "COMANDO_LEITURA_BALANCA");
        form->addRow(lblComandoLeitura, edtComandoLeitura);
    }
    pgcConfiguracao->addTab(tsConfiguracaoGenerica, QStringLiteral("Configuração"));

    tsComunicacaoSerial = new QWidget;
    tsComunicacaoSerial->setObjectName(QStringLiteral("tsComunicacaoSerial"));
    {
        auto* form = new QFormLayout(tsComunicacaoSerial);
        cmbPorta =
            dbCombo("cmbPorta", "PORTA",
                    sugestoes({"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"}));
        form->addRow(QStringLiteral("Porta"), cmbPorta);
        cmbBitsSegundos =
            dbCombo("cmbBitsSegundos", "BITS_SEGUNDOS",
                    sugestoes({"110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                               "19200", "38400", "56000", "57600", "115200", "128000", "256000"}));
        form->addRow(QStringLiteral("Bits por Segundo"), cmbBitsSegundos);
        cmbBitsDados = dbCombo("cmbBitsDados", "BITS_DADOS", sugestoes({"5", "6", "7", "8"}));
        form->addRow(QStringLiteral("Bits de Dados"), cmbBitsDados);
        cmbParidade = dbCombo("cmbParidade", "PARIDADE",
                              sugestoes({"Par", "Ímpar", "Nenhum", "Marca", "Espaço"}));
        form->addRow(QStringLiteral("Paridade"), cmbParidade);
        cmbBitsParada = dbCombo("cmbBitsParada", "BITS_PARADA", sugestoes({"1", "1,5", "2"}));
        form->addRow(QStringLiteral("Bits de Parada"), cmbBitsParada);
        cmbControleFluxo = dbCombo("cmbControleFluxo", "CONTROLE_FLUXO",
                                   sugestoes({"Hardware", "Nenhum", "Software"}));
        form->addRow(QStringLiteral("Controle de Fluxo"), cmbControleFluxo);
        chkDetectarPortaSerial =
            dbCheck("chkDetectarPortaSerial", QStringLiteral("Detectar Automaticamente"),
                    "DETECTAR_PORTA_SERIAL");
        form->addRow(chkDetectarPortaSerial);
    }
    pgcConfiguracao->addTab(tsComunicacaoSerial, QStringLiteral("Comunicação Serial"));

    tsComunicacaoRede = new QWidget;
    tsComunicacaoRede->setObjectName(QStringLiteral("tsComunicacaoRede"));
    {
        auto* form = new QFormLayout(tsComunicacaoRede);
        edtIP = dbEdit("edtIP", "IP");
        form->addRow(QStringLiteral("IP"), edtIP);
        edtIPPorta = dbEdit("edtIPPorta", "IP_PORTA");
        form->addRow(QStringLiteral("Porta"), edtIPPorta);
    }
    pgcConfiguracao->addTab(tsComunicacaoRede, QStringLiteral("Comunicação Rede"));

    connect(cmbBalanca, &QComboBox::activated, this,
            ui::ErrorRouter::guard([this] { cmbBalancaPropertiesCloseUp(); }));
    connect(cxDBProtocoloCapturaPeso, &ui::DBRadioGroup::selectionChanged, this,
            [this] { cxDBProtocoloCapturaPesoClick(); });
    connect(chkEnviaPeso, &QCheckBox::toggled, this, [this] { chkEnviaPesoClick(); });
    connect(DBRG_Comunicacao, &ui::DBRadioGroup::selectionChanged, this,
            [this] { DBRG_ComunicacaoClick(); });
}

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
    const QString comunicacao = DBRG_Comunicacao->selectedValue();
    pgcConfiguracao->setTabVisible(pgcConfiguracao->indexOf(tsComunicacaoSerial),
                                   comunicacao == QLatin1String("S"));
    pgcConfiguracao->setTabVisible(pgcConfiguracao->indexOf(tsComunicacaoRede),
                                   comunicacao == QLatin1String("I"));
}

void TF_ParametroBalancaItem::cxDBProtocoloCapturaPesoClick()
{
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
    const bool envia = chkEnviaPeso->isChecked();
    edtPosicaoInicioSeqPesagem->setEnabled(envia);
    edtTamanhoSeqPesagem->setEnabled(envia);
}

void TF_ParametroBalancaItem::cmbBalancaPropertiesCloseUp()
{
    const QVariant balanca = m_lista.value(QStringLiteral("ID_BALANCA"));
    if (!qryBalanca->locate(QStringLiteral("ID_BALANCA"), {balanca}))
        return;
    if (m_lista.state() == db::DatasetState::Insert) {
        for (const auto& [modelo, item] : copiaDoModelo)
            m_lista.fieldByName(item)->setValue(qryBalanca->value(modelo));
        chkEnviaPesoClick();
        if (cxDBProtocoloCapturaPeso->isVisible() && cxDBProtocoloCapturaPeso->isEnabled())
            cxDBProtocoloCapturaPesoClick();
    }
    const QVariant rotina = qryBalanca->value(QStringLiteral("ROTINA"));
    m_lista.fieldByName(QStringLiteral("ROTINA"))->setValue(rotina);
    habilitaConfiguracao(primeiroCaracter(rotina));
    DBRG_ComunicacaoClick();
}

void TF_ParametroBalancaItem::FormShow()
{
    TF_DetailGrid5::FormShow();
    qryBalanca->close();
    qryBalanca->open();
    habilitaConfiguracao(primeiroCaracter(m_lista.value(QStringLiteral("ROTINA"))));
    chkEnviaPesoClick();
    cxDBProtocoloCapturaPesoClick();
    DBRG_ComunicacaoClick();
}

void TF_ParametroBalancaItem::B_NovoClick()
{
    TF_DetailGrid5::B_NovoClick();
    DBRG_ComunicacaoClick();
}
