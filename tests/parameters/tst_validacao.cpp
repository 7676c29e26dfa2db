/*
 * Checks the rules that decide whether a parameters row may be saved, run through
 * ParametroValidacao::verifica on a new or demo row, and the save path that turns a failure into a
 * prompt and an abort. init builds each test's demo database, sets the session company to 3, hooks
 * the defaults on afterInsert and opens the dataset, so every insert arrives pre-filled. falhaDe
 * catches the FalhaValidacao that verifica throws and returns it as a value, so tests can compare
 * its text, message kind, tabs and focus field. rules_data lists the rules by number, each with
 * values that break it and values that keep it. The reading of the execution time by
 * HorarioExecucao, and its writing into the field, are checked last.
 */
#include "ErpTestDatabase.h"
#include "parameters/FalhaValidacao.h"
#include "parameters/HorarioExecucao.h"
#include "parameters/ParametroDataset.h"
#include "parameters/ParametroDefaults.h"
#include "parameters/ParametroValidacao.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/PromptScript.h"

#include <QLocale>
#include <QtTest>
#include <memory>
#include <optional>
#include <sqlite3.h>

// Registering the two enums lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(TipoMensagem)
Q_DECLARE_METATYPE(ComportamentoPallet)

namespace {

// The rule messages are built from these pieces, each ending in a carriage return that separates
// it from the next line of the message.
const QString kInvalida = QStringLiteral("Tipo de Movimentação Inválida!!\r");
const QString kNaoPermitido = QStringLiteral("Tipo de movimentação não permitido!\r");
const QString kDeSaida = QStringLiteral("Informe um tipo de movimentação de saída!\r");
const QString kDeEntrada = QStringLiteral("Informe um tipo de movimentação de entrada!\r");
// Unlike the pieces above, these two have no trailing carriage return and are used whole.
const QString kNaoCadastradoEntrada =
    QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!");
const QString kNaoCadastradoSaida =
    QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Saída!");

// Returns the failure verifica throws, or nullopt when the row passes. Any other exception, such
// as a DbError from a lookup, goes through to the caller. The pallet choice defaults to none.
std::optional<FalhaValidacao>
falhaDe(db::Dataset& dataset, ComportamentoPallet pallet = ComportamentoPallet::NenhumSelecionado)
{
    try {
        ParametroValidacao::verifica(dataset, pallet);
    } catch (const FalhaValidacao& falha) {
        return falha;
    }
    return std::nullopt;
}

} // namespace

class TstValidacao : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before all tests.
    void initTestCase();
    void init();
    void cleanup();

    void newRowUnchangedFailsOnlyTheReversalReason();
    void completeDemoRowPasses();
    void emptyCodesRunNoLookup();
    void rules_data();
    void rules();
    void palletChoice_data();
    void palletChoice();
    void palletSettledOnlyAfterTheLayouts();
    void beforePostShowsBringsForwardAndAborts_data();
    void beforePostShowsBringsForwardAndAborts();
    void beforePostRunsTheJobStepLast();
    void lookupErrorIsNoValidationMessage();

    void horario_data();
    void horario();
    void horarioNoCampo_data();
    void horarioNoCampo();

private:
    // A new row with its defaults and a reversal reason: valid as it stands.
    void novaLinhaValida();

    std::unique_ptr<ErpTestDatabase> m_erp;
    std::unique_ptr<db::Query> m_table;
};

void TstValidacao::initTestCase()
{
    // Brazilian Portuguese formatting gives the tara messages comma decimals and dot thousands, as
    // in -1.234,500.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TstValidacao::init()
{
    m_erp = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
    // The session company is set before the dataset opens, so every insert's defaults take company
    // 3.
    m_erp->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"), {{"e", 3}});
    m_table.reset(ParametroDataset::criar());
    // Registered before open, so the hook fills each row that insert starts.
    m_table->afterInsert.add([](db::Dataset& dataset) { ParametroDefaults::apply(dataset); });
    // Opened here, so each test starts with the two demo rows listed.
    m_table->open();
}

void TstValidacao::cleanup()
{
    // Dataset first, then database: the reverse of creation order.
    m_table.reset();
    m_erp.reset();
}

void TstValidacao::novaLinhaValida()
{
    // The defaults alone fail only rule 33; adding the reversal reason makes the row pass every
    // rule.
    m_table->insert();
    m_table->fieldByName("ID_MOTIVO_ESTORNO")->setValue(1);
}

void TstValidacao::newRowUnchangedFailsOnlyTheReversalReason()
{
    m_table->insert();
    // A row holding nothing but defaults fails on the reversal reason and nothing else.
    const auto falha = falhaDe(*m_table);
    QVERIFY(falha);
    QCOMPARE(falha->texto(),
             QStringLiteral("O Campo \"Motivo Estorno Última Pesagem\" deve ser preenchido, se o "
                            "campo estiver vazio, ao utilizar o programa Produção e Estornar "
                            "Última Pesagem ocorrerá problema!"));
    // This rule shows a warning dialog, with no tab to bring forward and no field to focus.
    QCOMPARE(falha->tipo(), TipoMensagem::DialogoAviso);
    QVERIFY(falha->abas().isEmpty());
    QVERIFY(falha->campo().isEmpty());

    // Filling in the reason is enough for the row to pass.
    m_table->fieldByName("ID_MOTIVO_ESTORNO")->setValue(1);
    QVERIFY(!falhaDe(*m_table));
}

void TstValidacao::completeDemoRowPasses()
{
    // Company 1's demo row, edited but unchanged, must pass every rule, lookups included.
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {1}));
    m_table->edit();
    const auto falha = falhaDe(*m_table);
    // On failure, the test message is the text of the rule that refused.
    QVERIFY2(!falha, falha ? qPrintable(falha->texto()) : "");
}

void TstValidacao::emptyCodesRunNoLookup()
{
    // The two demo rows are listed before the new one is inserted.
    QCOMPARE(m_table->recordCount(), 2);
    novaLinhaValida();
    // Every table a lookup would read is gone: passing proves none ran.
    QCOMPARE(sqlite3_exec(m_erp->sqlite(),
                          "PRAGMA foreign_keys = OFF; DROP TABLE KAVRO_MAT__TIPO_MOVIMENTACAO; "
                          "DROP TABLE KAVRO_MAT__ESPECIE; DROP TABLE KAVRO_VEN__LAYOUT_EXP; "
                          "DROP TABLE KAVRO_MAT__MOTIVO_BLOQUEIO_MATERIAL;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // With every code empty, the rules must pass without reading any of the dropped tables.
    const auto falha = falhaDe(*m_table);
    QVERIFY2(!falha, falha ? qPrintable(falha->texto()) : "");

    // A filled code does look its table up.
    m_table->fieldByName("LAYOUT_PALLET")->setValue(2);
    // Once LAYOUT_PALLET has a code, its lookup reads a dropped table, and the database error
    // passes through falhaDe uncaught.
    QVERIFY_THROWS_EXCEPTION(db::DbError, falhaDe(*m_table));
}

void TstValidacao::rules_data()
{
    // Each row gives the values set over a valid new row, then the expected text, message kind,
    // tabs brought forward and focused field.
    QTest::addColumn<QVariantMap>("valores");
    QTest::addColumn<QString>("texto"); // empty: the row passes
    QTest::addColumn<TipoMensagem>("tipo");
    QTest::addColumn<QStringList>("abas");
    QTest::addColumn<QString>("campo");

    // The three message kinds the rules use: a message box, a warning dialog and an error dialog.
    const auto caixa = TipoMensagem::CaixaAviso;
    const auto aviso = TipoMensagem::DialogoAviso;
    const auto erro = TipoMensagem::DialogoErro;
    const QStringList semAba;
    const QString recepcao = QStringLiteral("Aba Estoque, grupo Recepção, campo ");
    // A passing row needs only its values; rules() never reads the other columns when the text is
    // empty.
    auto passa = [&](const char* name, const QVariantMap& valores) {
        QTest::newRow(name) << valores << QString() << aviso << semAba << QString();
    };

    // 1 to 4 and 7: type and operation; the field only, no tab.
    QTest::newRow("1 exit type") << QVariantMap{{"RECEPCAO_ENTRADA", 201}}
                                 << kInvalida + recepcao + "Transferência de Produtos." << caixa
                                 << semAba << "RECEPCAO_ENTRADA";
    // A code with no movement type behind it fails the same way as a type of the wrong kind.
    QTest::newRow("1 unknown type") << QVariantMap{{"RECEPCAO_ENTRADA", 999}}
                                    << kInvalida + recepcao + "Transferência de Produtos." << caixa
                                    << semAba << "RECEPCAO_ENTRADA";
    passa("1 entry type", {{"RECEPCAO_ENTRADA", 104}});
    QTest::newRow("2") << QVariantMap{{"RECEPCAO_COMPRA_PRODUTOS", 204}}
                       << kInvalida + recepcao + "Compra de Produtos." << caixa << semAba
                       << "RECEPCAO_COMPRA_PRODUTOS";
    passa("2 passes", {{"RECEPCAO_COMPRA_PRODUTOS", 107}});
    QTest::newRow("3") << QVariantMap{{"RECEPCAO_DEVOLUCAO", 204}}
                       << kInvalida + recepcao + "Devolução de Produtos." << caixa << semAba
                       << "RECEPCAO_DEVOLUCAO";
    passa("3 passes", {{"RECEPCAO_DEVOLUCAO", 105}});
    QTest::newRow("4") << QVariantMap{{"TIPO_MOV_QUARTEIO_ENTRADA", 205}}
                       << kInvalida +
                              "Aba Estoque, grupo Quarteio, campo Tipo de Movimento Entrada."
                       << caixa << semAba << "TIPO_MOV_QUARTEIO_ENTRADA";
    passa("4 passes", {{"TIPO_MOV_QUARTEIO_ENTRADA", 110}});

    // 5 and 6: the pH bounds rounded half to even.
    const QString phMin = QStringLiteral("O PH mínimo deve ser maior que zero!!");
    const QString phMax = QStringLiteral("O PH máximo deve ser maior que zero!!");
    // 0.4 rounds to 0 and so fails the greater-than-zero check.
    QTest::newRow("5 0.4") << QVariantMap{{"DESCLASSIFICA_CARCARCA_PH", 1},
                                          {"PH_MINIMO", 0.4},
                                          {"PH_MAXIMO", 7}}
                           << phMin << aviso << semAba << "PH_MINIMO";
    // 0.5 rounds half to even, to 0, and fails; 0.6 rounds to 1 and passes.
    QTest::newRow("5 half to even")
        << QVariantMap{{"DESCLASSIFICA_CARCARCA_PH", 1}, {"PH_MINIMO", 0.5}, {"PH_MAXIMO", 7}}
        << phMin << aviso << semAba << "PH_MINIMO";
    // An empty minimum counts as not greater than zero.
    QTest::newRow("5 empty") << QVariantMap{{"DESCLASSIFICA_CARCARCA_PH", 1}, {"PH_MAXIMO", 7}}
                             << phMin << aviso << semAba << "PH_MINIMO";
    passa("5 0.6", {{"DESCLASSIFICA_CARCARCA_PH", 1}, {"PH_MINIMO", 0.6}, {"PH_MAXIMO", 7}});
    // With the flag off, neither bound is checked, even at 0 and -3.
    passa("5 off", {{"DESCLASSIFICA_CARCARCA_PH", 0}, {"PH_MINIMO", 0}, {"PH_MAXIMO", -3}});
    // Rule 6 is reached once rule 5 passes: the minimum 5.4 passes, and the maximum 0.4 rounds to
    // 0 and fails.
    QTest::newRow("6") << QVariantMap{{"DESCLASSIFICA_CARCARCA_PH", 1},
                                      {"PH_MINIMO", 5.4},
                                      {"PH_MAXIMO", 0.4}}
                       << phMax << aviso << semAba << "PH_MAXIMO";
    QTest::newRow("6 empty") << QVariantMap{{"DESCLASSIFICA_CARCARCA_PH", 1}, {"PH_MINIMO", 5.4}}
                             << phMax << aviso << semAba << "PH_MAXIMO";

    QTest::newRow("7") << QVariantMap{{"TIPO_MOV_QUARTEIO_SAIDA", 110}}
                       << kInvalida + "Aba Estoque, grupo Quarteio, campo Tipo de Movimento Saída."
                       << caixa << semAba << "TIPO_MOV_QUARTEIO_SAIDA";
    passa("7 passes", {{"TIPO_MOV_QUARTEIO_SAIDA", 205}});
    // Both quarteio types are wrong, but rule 4 is checked first, so its message and field are the
    // ones reported.
    QTest::newRow("4 before 7")
        << QVariantMap{{"TIPO_MOV_QUARTEIO_SAIDA", 110}, {"TIPO_MOV_QUARTEIO_ENTRADA", 205}}
        << kInvalida + "Aba Estoque, grupo Quarteio, campo Tipo de Movimento Entrada." << caixa
        << semAba << "TIPO_MOV_QUARTEIO_ENTRADA";

    // 8 to 11: no focus change.
    QTest::newRow("8") << QVariantMap{{"SAIDA_BALANCO_PRODUTO", 113}}
                       << kNaoPermitido + kDeSaida +
                              "Aba Estoque, grupo Inventário, campo Saída Balanço."
                       << caixa << semAba << QString();
    // Rules 8 to 11 check the direction of a type: an entry type where an exit is wanted, or the
    // reverse. They set no focus field.
    passa("8 passes", {{"SAIDA_BALANCO_PRODUTO", 208}});
    // Rule 9 fails three ways with two messages. The exit type gets the entry message, while the
    // rows named no cost and cost empty both get the cost message. 113 passes.
    const QString entradaBalanco =
        QStringLiteral("Aba Estoque, grupo Inventário, campo Entrada Balanço.");
    const QString custo = kNaoPermitido +
                          "Informe um tipo de movimentação de entrada que incida no valor do "
                          "custo!\r" +
                          entradaBalanco;
    QTest::newRow("9 exit type") << QVariantMap{{"ENTRADA_BALANCO_PRODUTO", 208}}
                                 << kNaoPermitido + kDeEntrada + entradaBalanco << caixa << semAba
                                 << QString();
    QTest::newRow("9 no cost") << QVariantMap{{"ENTRADA_BALANCO_PRODUTO", 122}} << custo << caixa
                               << semAba << QString();
    QTest::newRow("9 cost empty") << QVariantMap{{"ENTRADA_BALANCO_PRODUTO", 116}} << custo << caixa
                                  << semAba << QString();
    passa("9 passes", {{"ENTRADA_BALANCO_PRODUTO", 113}});
    QTest::newRow("10") << QVariantMap{{"EXPEDICAO", 101}}
                        << kNaoPermitido + kDeSaida + "Aba Estoque, grupo Expedição, campo Saída."
                        << caixa << semAba << QString();
    passa("10 passes", {{"EXPEDICAO", 204}});
    QTest::newRow("11") << QVariantMap{{"ESTORNO_EXPEDICAO", 204}}
                        << kNaoPermitido + kDeEntrada +
                               "Aba Estoque, grupo Expedição, campo Entrada/Estorno."
                        << caixa << semAba << QString();
    passa("11 passes", {{"ESTORNO_EXPEDICAO", 112}});

    // 12 and 13 bring their inner tab forward.
    const QStringList transformacao{"Estoque", "Transformação Produto"};
    // The tab list runs from the outer tab to the inner one.
    QTest::newRow("12") << QVariantMap{{"DECOMPOSICAO_ENTRADA", 209}}
                        << kInvalida +
                               "Aba Estoque, grupo Transformação Produto, campo Tipo Movimentação "
                               "Entrada."
                        << caixa << transformacao << "DECOMPOSICAO_ENTRADA";
    passa("12 passes", {{"DECOMPOSICAO_ENTRADA", 114}});
    QTest::newRow("13") << QVariantMap{{"DECOMPOSICAO_SAIDA", 114}}
                        << kInvalida +
                               "Aba Estoque, grupo Transformação Produto, campo Tipo Movimentação "
                               "Saida."
                        << caixa << transformacao << "DECOMPOSICAO_SAIDA";
    passa("13 passes", {{"DECOMPOSICAO_SAIDA", 209}});

    // 14 and 15: the taras, formatted in the user's number format.
    const QStringList pesagem{"Pesagem Geral"};
    QTest::newRow("14 empty") << QVariantMap{{"TARA_CARRETILHA", QVariant()}}
                              << "O valor da tara Carretilha deve ser preenchido. Verifique!"
                              << aviso << pesagem << "TARA_CARRETILHA";
    QTest::newRow("14 negative") << QVariantMap{{"TARA_CARRETILHA", -1.5}}
                                 << "O valor da tara Carretilha (-1,500) não pode ser menor que "
                                    "zero. Verifique!"
                                 << aviso << pesagem << "TARA_CARRETILHA";
    // Under the locale set in initTestCase, -1234.5 shows as -1.234,500.
    QTest::newRow("14 thousands") << QVariantMap{{"TARA_CARRETILHA", -1234.5}}
                                  << "O valor da tara Carretilha (-1.234,500) não pode ser menor "
                                     "que zero. Verifique!"
                                  << aviso << pesagem << "TARA_CARRETILHA";
    // Zero is allowed; only negative or empty taras fail.
    passa("14 zero", {{"TARA_CARRETILHA", 0}});
    QTest::newRow("15 empty") << QVariantMap{{"TARA_GANCHEIRA", QVariant()}}
                              << "O valor da tara Gancheira deve ser preenchido. Verifique!"
                              << aviso << pesagem << "TARA_GANCHEIRA";
    QTest::newRow("15 negative") << QVariantMap{{"TARA_GANCHEIRA", -0.25}}
                                 << "O valor da tara Gancheira (-0,250) não pode ser menor que "
                                    "zero. Verifique!"
                                 << aviso << pesagem << "TARA_GANCHEIRA";

    // 16: cold loss of deboning, entry first.
    const QStringList entradaProducao{"Entrada Produção"};
    // The deboning checks run in this order: entry empty, entry registered as an entry, exit
    // empty, exit registered as an exit. With both empty, the entry is reported.
    QTest::newRow("16.1 both empty")
        << QVariantMap{{"UTILIZA_QUEBRA_FRIO_DESOSSA", 1}}
        << "É Necessário Informar o Tipo de Movimentação de Entrada para Utilizar o Controle de "
           "Quebra Frio na Desossa!"
        << aviso << entradaProducao << "TP_MOV_DESOSSA_AJUSTE_ENTRADA";
    // 210 is refused as the entry type here but accepted as the exit type in the passing row.
    QTest::newRow("16.2") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_DESOSSA", 1},
                                         {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", 210}}
                          << kNaoCadastradoEntrada << aviso << entradaProducao
                          << "TP_MOV_DESOSSA_AJUSTE_ENTRADA";
    QTest::newRow("16.3") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_DESOSSA", 1},
                                         {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", 115}}
                          << "É Necessário Informar o Tipo de Movimentação de Saída para Utilizar "
                             "o Controle de Quebra Frio na Desossa!"
                          << aviso << entradaProducao << "TP_MOV_DESOSSA_AJUSTE_SAIDA";
    QTest::newRow("16.4") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_DESOSSA", 1},
                                         {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", 115},
                                         {"TP_MOV_DESOSSA_AJUSTE_SAIDA", 115}}
                          << kNaoCadastradoSaida << aviso << entradaProducao
                          << "TP_MOV_DESOSSA_AJUSTE_SAIDA";
    passa("16 passes", {{"UTILIZA_QUEBRA_FRIO_DESOSSA", 1},
                        {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", 115},
                        {"TP_MOV_DESOSSA_AJUSTE_SAIDA", 210}});

    // 17: cold loss of shipping, exit first.
    const QStringList expedicao{"Estoque", "Expedição", "Interno"};
    // Shipping checks the exit type before the entry type. The entry column's name ends in ENTDA.
    QTest::newRow("17.1 both empty")
        << QVariantMap{{"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1}}
        << "É Necessário Informar o Tipo de Movimentação de Saída para Utilizar o Controle de "
           "Quebra Frio na Expedição!"
        << aviso << expedicao << "TP_MOV_EXPEDICAO_AJUSTE_SAIDA";
    QTest::newRow("17.2") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1},
                                         {"TP_MOV_EXPEDICAO_AJUSTE_SAIDA", 115}}
                          << kNaoCadastradoSaida << aviso << expedicao
                          << "TP_MOV_EXPEDICAO_AJUSTE_SAIDA";
    QTest::newRow("17.3") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1},
                                         {"TP_MOV_EXPEDICAO_AJUSTE_SAIDA", 210}}
                          << "É Necessário Informar o Tipo de Movimentação de Entrada para "
                             "Utilizar o Controle de Quebra Frio na Expedição!"
                          << aviso << expedicao << "TP_MOV_EXPEDICAO_AJUSTE_ENTDA";
    // An unknown code fails in the same way as a type of the wrong direction.
    QTest::newRow("17.4") << QVariantMap{{"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1},
                                         {"TP_MOV_EXPEDICAO_AJUSTE_SAIDA", 210},
                                         {"TP_MOV_EXPEDICAO_AJUSTE_ENTDA", 999}}
                          << kNaoCadastradoEntrada << aviso << expedicao
                          << "TP_MOV_EXPEDICAO_AJUSTE_ENTDA";
    passa("17 passes", {{"UTILIZA_QUEBRA_FRIO_EXPEDICAO", 1},
                        {"TP_MOV_EXPEDICAO_AJUSTE_SAIDA", 210},
                        {"TP_MOV_EXPEDICAO_AJUSTE_ENTDA", 115}});

    // Rules 18 and 19 report with a warning dialog and bring Estoque then Recepção forward.
    const QStringList abaRecepcao{"Estoque", "Recepção"};
    QTest::newRow("18") << QVariantMap{{"RECEPCAO_IMPORTACAO_PRODUTO", 204}}
                        << kNaoCadastradoEntrada << aviso << abaRecepcao
                        << "RECEPCAO_IMPORTACAO_PRODUTO";
    passa("18 passes", {{"RECEPCAO_IMPORTACAO_PRODUTO", 108}});
    QTest::newRow("19") << QVariantMap{{"RECEPCAO_CANCELAMENTO_NFE", 999}} << kNaoCadastradoEntrada
                        << aviso << abaRecepcao << "RECEPCAO_CANCELAMENTO_NFE";
    passa("19 passes", {{"RECEPCAO_CANCELAMENTO_NFE", 109}});

    // 20 to 28: layouts; a code matching no layout counts as inactive.
    const char* const etiquetas[] = {"ID_LAYOUT_EXP",
                                     "LAYOUT_PALLET",
                                     "LAYOUT_PALLET_EAN",
                                     "LAYOUT_PALLET_HOMOGENEO",
                                     "LAYOUT_PALLET_PESO",
                                     "LAYOUT_PORCIONADO",
                                     "ID_LAYOUT_PORCIONADO_FINAL",
                                     "LAYOUT_GANCHEIRA"};
    // Rows are named by rule number and column, so the eight columns get rules 20 to 27. Each
    // fails on layout 12 with an error dialog on the Etiquetas tab.
    int regra = 20;
    for (const char* coluna : etiquetas) {
        QTest::addRow("%d %s", regra++, coluna)
            << QVariantMap{{coluna, 12}}
            << "O Layout (12) encontra-se inativo! Por favor, verifique! " << erro
            << QStringList{"Etiquetas"} << coluna;
    }
    // A code that matches no layout gets the same inactive message, here on the Pesagem Quarteio
    // tab.
    QTest::newRow("28 missing layout")
        << QVariantMap{{"LAYOUT_QUARTEIO", 99}}
        << "O Layout (99) encontra-se inativo! Por favor, verifique! " << erro
        << QStringList{"Pesagem Quarteio"} << "LAYOUT_QUARTEIO";
    passa("28 passes", {{"LAYOUT_QUARTEIO", 10}, {"LAYOUT_GANCHEIRA", 8}});
    // These two layout columns are not checked, so codes 12 and 13 pass.
    passa("corte menor and pre-pesagem not checked",
          {{"LAYOUT_CORTE_MENOR", 12}, {"ID_LAYOUT_ETQ_PRE_PESAGEM", 13}});

    // 30: stoppage control.
    const QString paradas = QStringLiteral("Caso marcado que o parâmetro \"Ativa Controle de "
                                           "Paradas\", fica obrigatório informar o Tempo Ocioso.");
    // With stoppage control on, both zero and empty idle time fail. The message focuses no field.
    QTest::newRow("30 zero") << QVariantMap{{"UTILIZA_CONTROLE_PARADAS", 1},
                                            {"TEMPO_OCIOSO_CTRL_PARADAS", 0}}
                             << paradas << aviso << semAba << QString();
    QTest::newRow("30 empty") << QVariantMap{{"UTILIZA_CONTROLE_PARADAS", 1}} << paradas << aviso
                              << semAba << QString();
    passa("30 one", {{"UTILIZA_CONTROLE_PARADAS", 1}, {"TEMPO_OCIOSO_CTRL_PARADAS", 1}});

    // 31: inactive-product blocking.
    const QVariantMap bloqueio{{"BLOQUEIO_PRODUTOS_INATIVOS", 1},
                               {"ID_MOTIVO_BLOQUEIO_PRODUTO", 1},
                               {"QTDE_MESES_BLOQUEIO_PRODUTO", 6},
                               {"HORA_BLOQUEIO_PRODUTO", 0.125}};
    // com copies the valid set and overwrites the given keys, so each row differs from it in one
    // value.
    auto com = [&](const QVariantMap& changes) {
        QVariantMap all = bloqueio;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            all[it.key()] = it.value();
        return all;
    };
    QTest::newRow("31.1") << com({{"ID_MOTIVO_BLOQUEIO_PRODUTO", QVariant()}})
                          << "Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o Motivo "
                             "torna-se obrigatório!"
                          << aviso << semAba << "ID_MOTIVO_BLOQUEIO_PRODUTO";
    // Reasons 2 and 3 both fail as not registered; by their row names, one is inactive and the
    // other of another type.
    QTest::newRow("31.2 inactive")
        << com({{"ID_MOTIVO_BLOQUEIO_PRODUTO", 2}}) << "Motivo Bloqueio não Cadastrado no Sistema!"
        << aviso << semAba << "ID_MOTIVO_BLOQUEIO_PRODUTO";
    QTest::newRow("31.2 other type")
        << com({{"ID_MOTIVO_BLOQUEIO_PRODUTO", 3}}) << "Motivo Bloqueio não Cadastrado no Sistema!"
        << aviso << semAba << "ID_MOTIVO_BLOQUEIO_PRODUTO";
    const QString meses = QStringLiteral(
        "Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o campo de Meses sem "
        "Produção/Movimentação torna-se obrigatório!");
    QTest::newRow("31.3 empty") << com({{"QTDE_MESES_BLOQUEIO_PRODUTO", QVariant()}}) << meses
                                << aviso << semAba << "QTDE_MESES_BLOQUEIO_PRODUTO";
    QTest::newRow("31.3 negative") << com({{"QTDE_MESES_BLOQUEIO_PRODUTO", -1}}) << meses << aviso
                                   << semAba << "QTDE_MESES_BLOQUEIO_PRODUTO";
    // Zero months pass; only empty or negative months fail.
    passa("31.3 zero months", com({{"QTDE_MESES_BLOQUEIO_PRODUTO", 0}}));
    // A missing hour focuses the hour's text column, DESC_HR_EXECUCAO_BLOQUEIO, rather than
    // HORA_BLOQUEIO_PRODUTO itself.
    QTest::newRow("31.4") << com({{"HORA_BLOQUEIO_PRODUTO", QVariant()}})
                          << "Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o "
                             "Horário Execução torna-se obrigatório!"
                          << aviso << semAba << "DESC_HR_EXECUCAO_BLOQUEIO";
    // With blocking off, the reason is not looked at, so reason 3 passes.
    passa("31 off", {{"BLOQUEIO_PRODUTOS_INATIVOS", 0}, {"ID_MOTIVO_BLOQUEIO_PRODUTO", 3}});

    // 32 and 33.
    QTest::newRow("32") << QVariantMap{{"LIMITE_TEMPO_ESTORNO_ETIQUETA", -1}}
                        << "O Campo Tempo limite para estornar última etiqueta gerada, não pode "
                           "ser menor que Zero(0)! Por favor, verifique! "
                        << aviso << QStringList{"Permissões", "Estorno Produção"}
                        << "LIMITE_TEMPO_ESTORNO_ETIQUETA";
    // An empty time limit passes; only a negative one fails.
    passa("32 empty", {{"LIMITE_TEMPO_ESTORNO_ETIQUETA", QVariant()}});
    // Rule 33 is the rule a new row without a reason fails on.
    QTest::newRow("33") << QVariantMap{{"ID_MOTIVO_ESTORNO", QVariant()}}
                        << "O Campo \"Motivo Estorno Última Pesagem\" deve ser preenchido, se o "
                           "campo estiver vazio, ao utilizar o programa Produção e Estornar "
                           "Última Pesagem ocorrerá problema!"
                        << aviso << semAba << QString();
    // Rule 1, a layout rule and rule 33 all fail here. Rule 1's message is the one returned, so
    // the rules stop at the first failure in their order.
    QTest::newRow("first rule wins") << QVariantMap{{"ID_MOTIVO_ESTORNO", QVariant()},
                                                    {"LAYOUT_PALLET", 13},
                                                    {"RECEPCAO_ENTRADA", 201}}
                                     << kInvalida + recepcao + "Transferência de Produtos." << caixa
                                     << semAba << "RECEPCAO_ENTRADA";
}

void TstValidacao::rules()
{
    QFETCH(QVariantMap, valores);
    QFETCH(QString, texto);
    QFETCH(TipoMensagem, tipo);
    QFETCH(QStringList, abas);
    QFETCH(QString, campo);

    // Starting from a row that passes means the only failure can come from this row's values.
    novaLinhaValida();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        m_table->fieldByName(it.key())->setValue(it.value());
    const auto falha = falhaDe(*m_table);
    // An empty expected text means the row must pass.
    if (texto.isEmpty()) {
        QVERIFY2(!falha, falha ? qPrintable(falha->texto()) : "");
        return;
    }
    QVERIFY(falha);
    // The text, message kind, tabs and field must all match the row.
    QCOMPARE(falha->texto(), texto);
    QCOMPARE(falha->tipo(), tipo);
    QCOMPARE(falha->abas(), abas);
    QCOMPARE(falha->campo(), campo);
    // The refused row keeps the user's values.
    QCOMPARE(m_table->state(), db::DatasetState::Insert);
    // Only null-ness is compared, so a value the field stores as another type still counts as
    // kept.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        QCOMPARE(m_table->value(it.key()).isNull(), it.value().isNull());
}

void TstValidacao::palletChoice_data()
{
    // escolha is the pallet choice passed to verifica; valor is the letter expected in the column
    // afterwards.
    QTest::addColumn<ComportamentoPallet>("escolha");
    QTest::addColumn<QString>("valor");
    QTest::newRow("Sim") << ComportamentoPallet::Sim << "S";
    QTest::newRow("Não") << ComportamentoPallet::Nao << "N";
    QTest::newRow("autorizados") << ComportamentoPallet::SomenteAutorizados << "P";
    // No choice keeps the 'N' the test set.
    QTest::newRow("none keeps") << ComportamentoPallet::NenhumSelecionado << "N";
}

void TstValidacao::palletChoice()
{
    QFETCH(ComportamentoPallet, escolha);
    QFETCH(QString, valor);
    // Company 2's demo row passes every rule, so the choice is always settled.
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {2}));
    m_table->edit();
    // Starting from 'N' makes the Sim and autorizados rows show a change.
    m_table->fieldByName("DESMONTAR_PALLET_COMP_PADRAO")->setValue(QStringLiteral("N"));
    QVERIFY(!falhaDe(*m_table, escolha));
    QCOMPARE(m_table->value("DESMONTAR_PALLET_COMP_PADRAO").toString(), valor);
}

void TstValidacao::palletSettledOnlyAfterTheLayouts()
{
    novaLinhaValida();
    // Layout 12 fails rule 27 before the pallet choice is settled, so the column keeps its default
    // 'S'.
    m_table->fieldByName("LAYOUT_GANCHEIRA")->setValue(12);
    QVERIFY(falhaDe(*m_table, ComportamentoPallet::Nao));
    QCOMPARE(m_table->value("DESMONTAR_PALLET_COMP_PADRAO").toString(), QStringLiteral("S"));

    // A rule after the settling fails: the choice is taken all the same.
    m_table->fieldByName("LAYOUT_GANCHEIRA")->setValue(8);
    // With layout 8 the layout rules pass, and clearing the reason makes rule 33 fail after the
    // settling.
    m_table->fieldByName("ID_MOTIVO_ESTORNO")->clear();
    QVERIFY(falhaDe(*m_table, ComportamentoPallet::Nao));
    QCOMPARE(m_table->value("DESMONTAR_PALLET_COMP_PADRAO").toString(), QStringLiteral("N"));
}

void TstValidacao::beforePostShowsBringsForwardAndAborts_data()
{
    // Each row breaks one rule and gives the prompt's icon and caption: Atenção for a message box,
    // Aviso for a warning dialog and Erro for an error dialog.
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");
    // The message box text keeps its carriage-return line break in the prompt.
    QTest::newRow("warning box") << "RECEPCAO_ENTRADA" << QVariant(201)
                                 << int(ui::PromptIcon::Warning)
                                 << "Tipo de Movimentação Inválida!!\rAba Estoque, grupo Recepção, "
                                    "campo Transferência de Produtos."
                                 << "Atenção";
    QTest::newRow("warning box bringing a tab forward")
        << "DECOMPOSICAO_ENTRADA" << QVariant(209) << int(ui::PromptIcon::Warning)
        << "Tipo de Movimentação Inválida!!\rAba Estoque, grupo Transformação Produto, campo Tipo "
           "Movimentação Entrada."
        << "Atenção";
    QTest::newRow("warning dialog")
        << "TARA_GANCHEIRA" << QVariant(-2) << int(ui::PromptIcon::Warning)
        << "O valor da tara Gancheira (-2,000) não pode ser menor que "
           "zero. Verifique!"
        << "Aviso";
    // Layout 24 fails as inactive and is shown as an error.
    QTest::newRow("error dialog") << "LAYOUT_PALLET" << QVariant(24) << int(ui::PromptIcon::Error)
                                  << "O Layout (24) encontra-se inativo! Por favor, verifique! "
                                  << "Erro";
}

void TstValidacao::beforePostShowsBringsForwardAndAborts()
{
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    QFETCH(int, icone);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);

    // trazidos records each call of the bring-forward callback as the tabs joined by '>', then '|'
    // and the field.
    QStringList trazidos;
    // The validation runs inside post, with a callback that records what would be brought forward.
    m_table->beforePost.add([&](db::Dataset& dataset) {
        ParametroValidacao::antesDeGravar(
            dataset, ComportamentoPallet::NenhumSelecionado, [&](const FalhaValidacao& falha) {
                trazidos << falha.abas().join('>') + '|' + falha.campo();
            });
    });
    novaLinhaValida();
    m_table->fieldByName(coluna)->setValue(valor);
    // PromptScript collects every prompt shown while it lives, so the texts and requests can be
    // checked after post.
    ui::PromptScript script;
    // A refused save shows the message and then aborts post with db::Abort.
    QVERIFY_THROWS_EXCEPTION(db::Abort, m_table->post());
    QCOMPARE(script.texts(), QStringList{texto});
    QCOMPARE(int(script.requests().first().icon), icone);
    QCOMPARE(script.requests().first().caption, titulo);
    // The callback runs exactly once, even for failures with no tabs, and is given the failing
    // field.
    QCOMPARE(trazidos.size(), 1);
    QVERIFY(trazidos.first().endsWith('|' + coluna));
    // The row stays in insert, and nothing reaches the cache.
    QCOMPARE(m_table->state(), db::DatasetState::Insert);
    QVERIFY(!m_table->updatesPending());
}

void TstValidacao::beforePostRunsTheJobStepLast()
{
    // No callback here: antesDeGravar gets only the dataset and the pallet choice.
    m_table->beforePost.add([](db::Dataset& dataset) {
        ParametroValidacao::antesDeGravar(dataset, ComportamentoPallet::SomenteAutorizados);
    });
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {2}));
    m_table->edit();
    // Company 2 blocks at 03:00; turning blocking off lets the row pass every rule.
    m_table->fieldByName("BLOQUEIO_PRODUTOS_INATIVOS")->setValue(0);
    ui::PromptScript script;
    m_table->post();
    QVERIFY(script.texts().isEmpty());
    // The pallet choice was settled during post to 'P'.
    QCOMPARE(m_table->value("DESMONTAR_PALLET_COMP_PADRAO").toString(), QStringLiteral("P"));
    // The last company to stop blocking drops the job.
    QVERIFY(m_table->value("NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());
    // The job table read from main ends empty.
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM main.DBA_JOBS").toInt(), 0);

    // A refused save does not reach the job step.
    m_table->edit();
    m_table->fieldByName("BLOQUEIO_PRODUTOS_INATIVOS")->setValue(1);
    // Negative months fail rule 31 before the job step runs.
    m_table->fieldByName("QTDE_MESES_BLOQUEIO_PRODUTO")->setValue(-1);
    QVERIFY_THROWS_EXCEPTION(db::Abort, m_table->post());
    QCOMPARE(script.texts().size(), 1);
    // Still no job and no job number: the refused save never reached the job step.
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM main.DBA_JOBS").toInt(), 0);
    QVERIFY(m_table->value("NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());
}

void TstValidacao::lookupErrorIsNoValidationMessage()
{
    // The species table is lost: the lookup of rule 9 fails in the database.
    QCOMPARE(sqlite3_exec(m_erp->sqlite(),
                          "PRAGMA foreign_keys = OFF; DROP TABLE KAVRO_MAT__ESPECIE;", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    // trouxe records whether the bring-forward callback ran.
    bool trouxe = false;
    m_table->beforePost.add([&](db::Dataset& dataset) {
        ParametroValidacao::antesDeGravar(dataset, ComportamentoPallet::NenhumSelecionado,
                                          [&](const FalhaValidacao&) { trouxe = true; });
    });
    novaLinhaValida();
    // 113 passes rule 9 while the species table exists; here its lookup raises a database error.
    m_table->fieldByName("ENTRADA_BALANCO_PRODUTO")->setValue(113);
    ui::PromptScript script;
    // The DbError leaves post as it is: no prompt, no bring-forward and no Abort.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_table->post());
    QVERIFY(script.texts().isEmpty());
    QVERIFY(!trouxe);
    // The row stays in insert with its values.
    QCOMPARE(m_table->state(), db::DatasetState::Insert);
}

void TstValidacao::horario_data()
{
    // estado is compared as an int. fracao is the time as a fraction of a day and is checked only
    // for valid readings.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estado");
    QTest::addColumn<double>("fracao");
    const int vazio = int(HorarioExecucao::Estado::Vazio);
    const int valido = int(HorarioExecucao::Estado::Valido);
    const int invalido = int(HorarioExecucao::Estado::Invalido);
    // Blanks, underscores and a lone separator all read as empty.
    QTest::newRow("empty mask") << "  :  " << vazio << 0.0;
    QTest::newRow("separator") << ":" << vazio << 0.0;
    QTest::newRow("mask blanks") << "__:__" << vazio << 0.0;
    // 08:30 is 8/24 + 30/1440 = 0.354166… of a day.
    QTest::newRow("08:30") << "08:30" << valido << 8 / 24.0 + 30 / 1440.0;
    // A leading blank or underscore, or a missing leading digit, still reads as 8:30.
    QTest::newRow("leading blank") << " 8:30" << valido << 8 / 24.0 + 30 / 1440.0;
    QTest::newRow("no leading digit") << "8:30" << valido << 8 / 24.0 + 30 / 1440.0;
    QTest::newRow("mask blank lead") << "_8:30" << valido << 8 / 24.0 + 30 / 1440.0;
    QTest::newRow("midnight") << "00:00" << valido << 0.0;
    QTest::newRow("23:59") << "23:59" << valido << 23 / 24.0 + 59 / 1440.0;
    // Hours must be 00 to 23 and minutes 00 to 59, so 24:00 and 23:60 are invalid too.
    QTest::newRow("25:70") << "25:70" << invalido << 0.0;
    QTest::newRow("24:00") << "24:00" << invalido << 0.0;
    QTest::newRow("23:60") << "23:60" << invalido << 0.0;
    QTest::newRow("letters") << "ab:cd" << invalido << 0.0;
    // A missing hour or minutes, a single minute digit, letters or a sign make the reading invalid
    // rather than empty.
    QTest::newRow("hour missing") << "  :30" << invalido << 0.0;
    QTest::newRow("minutes missing") << "08:  " << invalido << 0.0;
    QTest::newRow("one minute digit") << "08:3 " << invalido << 0.0;
    QTest::newRow("sign") << "-1:30" << invalido << 0.0;
}

void TstValidacao::horario()
{
    QFETCH(QString, texto);
    QFETCH(int, estado);
    QFETCH(double, fracao);
    const HorarioExecucao::Leitura leitura = HorarioExecucao::ler(texto);
    QCOMPARE(int(leitura.estado), estado);
    // QCOMPARE compares doubles fuzzily, so the fraction may differ in its last bits.
    if (leitura.estado == HorarioExecucao::Estado::Valido)
        QCOMPARE(leitura.fracao, fracao);
    // The invalid-time message is fixed text, checked on every row.
    QCOMPARE(HorarioExecucao::mensagemInvalido(),
             QStringLiteral("Horário Execução inválido!\rInforme as horas de 00 a 23 e os minutos "
                            "de 00 a 59."));
}

void TstValidacao::horarioNoCampo_data()
{
    QTest::addColumn<QString>("texto");
    // aceito is what aplica returns, hora is the field's value afterwards, alteracoes is how many
    // change notifications the hour field sent, and mensagens holds the prompts shown.
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QVariant>("hora");
    QTest::addColumn<int>("alteracoes");
    QTest::addColumn<QStringList>("mensagens");
    // An empty mask clears the hour: one change, and the value becomes null.
    QTest::newRow("empty mask clears") << "  :  " << true << QVariant() << 1 << QStringList();
    QTest::newRow("08:30") << "08:30" << true << QVariant(8 / 24.0 + 30 / 1440.0) << 1
                           << QStringList();
    QTest::newRow(" 8:30") << " 8:30" << true << QVariant(8 / 24.0 + 30 / 1440.0) << 1
                           << QStringList();
    QTest::newRow("23:59") << "23:59" << true << QVariant(23 / 24.0 + 59 / 1440.0) << 1
                           << QStringList();
    // Typing the stored 03:00 is accepted without a change notification.
    QTest::newRow("unchanged") << "03:00" << true << QVariant(0.125) << 0 << QStringList();
    // A refused time leaves 0.125 in place, sends no change and shows the invalid message.
    QTest::newRow("25:70 refused")
        << "25:70" << false << QVariant(0.125) << 0
        << QStringList{"Horário Execução inválido!\rInforme as horas de 00 a 23 e os minutos de "
                       "00 a 59."};
    QTest::newRow("not a number refused")
        << "0a:15" << false << QVariant(0.125) << 0
        << QStringList{"Horário Execução inválido!\rInforme as horas de 00 a 23 e os minutos de "
                       "00 a 59."};
}

void TstValidacao::horarioNoCampo()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    QFETCH(QVariant, hora);
    QFETCH(int, alteracoes);
    QFETCH(QStringList, mensagens);
    // Company 2 blocks at 03:00.
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {2}));
    m_table->edit();
    int mudou = 0;
    // The hook counts changes to the hour field only, matching its name without regard to case.
    m_table->onFieldChange.add([&](db::Field& field) {
        if (field.name().compare("HORA_BLOQUEIO_PRODUTO", Qt::CaseInsensitive) == 0)
            ++mudou;
    });
    ui::PromptScript script;
    // aplica parses the text, writes the field when the time is valid and prompts when it is not.
    QCOMPARE(HorarioExecucao::aplica(*m_table, texto), aceito);
    QCOMPARE(script.texts(), mensagens);
    QCOMPARE(mudou, alteracoes);
    const QVariant atual = m_table->value("HORA_BLOQUEIO_PRODUTO");
    // Null-ness is checked first, then the value when the hour is not null.
    QCOMPARE(atual.isNull(), hora.isNull());
    if (!hora.isNull())
        QCOMPARE(atual.toDouble(), hora.toDouble());
}

// QTEST_MAIN runs the tests under a GUI application object.
QTEST_MAIN(TstValidacao)
#include "tst_validacao.moc"
