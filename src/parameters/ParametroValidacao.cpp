/*
 * Checks the production-parameter row before it is saved, covering its movement-type, pH, tare,
 * cold-loss, layout, stop-control, blocking and reversal columns. Most checks look the code up in
 * tables. verifica runs the rules in a fixed order, and because falha always throws, the first
 * broken rule ends the run. verifica also writes the pallet radio choice into its column partway
 * through. antesDeGravar wraps verifica: on a failure it shows the message, lets the caller bring
 * the field forward and cancels the save with db::Abort, and only when every rule passes does it
 * call JobBloqueio::atualiza.
 */
#include "ParametroValidacao.h"

#include "JobBloqueio.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "session/SharedDb.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kEstoque = QStringLiteral("Estoque");
// The trailing \r ends the line, so the field location appended after this text starts on a new
// line of the message.
const QString kInvalida = QStringLiteral("Tipo de Movimentação Inválida!!\r");
const QString kNaoPermitido = QStringLiteral("Tipo de movimentação não permitido!\r");
const QString kNaoCadastradoEntrada =
    QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!");
const QString kNaoCadastradoSaida =
    QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Saída!");

// Reads the dataset's current record by column name; each accessor looks the field up again on
// every call.
class Linha {
public:
    explicit Linha(db::Dataset& dataset) : m_dataset(dataset) {}

    db::Field* campo(const QString& nome) const { return m_dataset.fieldByName(nome); }
    // A null field is what every rule treats as empty; a stored zero is not empty.
    bool vazio(const QString& nome) const { return campo(nome)->isNull(); }
    double numero(const QString& nome) const { return campo(nome)->asFloat(); }
    // A flag column counts as marked only when it equals exactly 1, so 0 or 2 read as unmarked.
    bool marcado(const QString& nome) const { return numero(nome) == 1; }

private:
    db::Dataset& m_dataset;
};

// Runs a lookup with the code bound as a number; true when it returns a row.
bool encontra(const QStringList& sql, const QString& parametro, double codigo)
{
    db::TempQuery query;
    query->setSql(sql);
    // The code is bound as a float, so a value read through numero passes unchanged.
    query->paramByName(parametro).setFloat(codigo);
    query->open();
    // Any returned row counts as found; the selected columns are never read.
    return !query->isEmpty();
}

// True when KAVRO_MAT.TIPO_MOVIMENTACAO has the code with the given operation letter, for example
// code 12 with 'E'.
bool tipoL1(double codigo, QChar operacao)
{
    return encontra(ParametroValidacao::tipoMovimentacaoL1(operacao),
                    QStringLiteral("codigo_tipo_movimentacao"), codigo);
}

// Found means BuscaValor returned a non-empty description for the code under the filter operacao =
// 'E' or 'S', so a type whose description comes back empty reads as not registered.
bool tipoL5(double codigo, QChar operacao)
{
    return !BuscaValor(QStringLiteral("kavro_mat.tipo_movimentacao"), QStringLiteral("descricao"),
                       QStringLiteral("codigo_tipo_movimentacao"),
                       QStringLiteral("operacao = '") + operacao + QLatin1Char('\''), codigo)
                .toString()
                .isEmpty();
}

// Always throws. abas names the tab path to open and campo the column to focus; both are left
// empty when a message is not tied to one field.
void falha(TipoMensagem tipo, const QString& texto, const QStringList& abas = {},
           const QString& campo = {})
{
    throw FalhaValidacao(tipo, texto, abas, campo);
}

// Rules 1 to 4 and 7: the type must exist with its operation.
void regraL1(const Linha& linha, const QString& coluna, QChar operacao, const QString& local)
{
    // An empty column passes; only a filled code is looked up.
    if (!linha.vazio(coluna) && !tipoL1(linha.numero(coluna), operacao))
        falha(TipoMensagem::CaixaAviso, kInvalida + local, {}, coluna);
}

// Rules 12 and 13.
void regraL2(const Linha& linha, const QString& coluna, QChar operacao, const QString& local)
{
    if (linha.vazio(coluna))
        return;
    // Unlike regraL1, a failure carries the tab path Estoque > Transformação Produto so the field
    // can be brought forward.
    if (!encontra(ParametroValidacao::tipoMovimentacaoL2(operacao),
                  QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), linha.numero(coluna)))
        falha(TipoMensagem::CaixaAviso, kInvalida + local,
              {kEstoque, QStringLiteral("Transformação Produto")}, coluna);
}

// Rules 8, 10 and 11: no focus change.
void regraL3(const Linha& linha, const QString& coluna, bool saida, const QString& local)
{
    if (linha.vazio(coluna))
        return;
    // The message names the expected direction but passes no tabs or column.
    if (!encontra(ParametroValidacao::tipoMovimentacaoL3(saida),
                  QStringLiteral("codigo_tipo_movimentacao"), linha.numero(coluna)))
        falha(TipoMensagem::CaixaAviso,
              kNaoPermitido +
                  (saida ? QStringLiteral("Informe um tipo de movimentação de saída!\r")
                         : QStringLiteral("Informe um tipo de movimentação de entrada!\r")) +
                  local);
}

void regraPh(const Linha& linha, const QString& coluna, const QString& texto)
{
    // The value is rounded to the nearest integer before the comparison, so 0.4 rounds to 0 and
    // fails while 0.6 rounds to 1 and passes.
    if (linha.vazio(coluna) || std::nearbyint(linha.numero(coluna)) <= 0)
        falha(TipoMensagem::DialogoAviso, texto, {}, coluna);
}

void regraTara(const Linha& linha, const QString& coluna, const QString& nome)
{
    const QStringList aba{QStringLiteral("Pesagem Geral")};
    // An empty tare fails before the value is read; a negative one fails with the value shown to
    // three decimals in the default locale.
    if (linha.vazio(coluna))
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("O valor da tara ") + nome +
                  QStringLiteral(" deve ser preenchido. Verifique!"),
              aba, coluna);
    const double valor = linha.numero(coluna);
    if (valor < 0)
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("O valor da tara ") + nome + QStringLiteral(" (") +
                  QLocale().toString(valor, 'f', 3) +
                  QStringLiteral(") não pode ser menor que zero. Verifique!"),
              aba, coluna);
}

// Rules 16 and 17: the cold-loss adjustment types.
void regraQuebraFrio(const Linha& linha, const QString& coluna, QChar operacao,
                     const QString& vazio, const QStringList& abas)
{
    // Unlike the other type rules, an empty column fails here; the caller runs this rule only when
    // its cold-loss flag is marked.
    if (linha.vazio(coluna))
        falha(TipoMensagem::DialogoAviso, vazio, abas, coluna);
    // The operation letter picks the message, so 'E' reports a missing entry type and anything
    // else a missing exit type.
    if (!tipoL5(linha.numero(coluna), operacao))
        falha(TipoMensagem::DialogoAviso,
              operacao == QLatin1Char('E') ? kNaoCadastradoEntrada : kNaoCadastradoSaida, abas,
              coluna);
}

void regraLayout(const Linha& linha, const QString& coluna, const QString& aba)
{
    // A layout fails only when the column is filled and LayoutAtivo returns 0; any other result
    // passes.
    if (linha.vazio(coluna) || LayoutAtivo(linha.numero(coluna)) != 0)
        return;
    // The message shows the stored layout code as text.
    falha(TipoMensagem::DialogoErro,
          QStringLiteral("O Layout (") + db::variantToText(linha.campo(coluna)->value()) +
              QStringLiteral(") encontra-se inativo! Por favor, verifique! "),
          {aba}, coluna);
}

// Runs only when the blocking flag is marked, and checks in this order: the motive is present, the
// motive exists, the months are valid, the hour is filled.
void regrasBloqueio(const Linha& linha)
{
    const QString motivo = QStringLiteral("ID_MOTIVO_BLOQUEIO_PRODUTO");
    if (linha.vazio(motivo))
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o "
                             "Motivo torna-se obrigatório!"),
              {}, motivo);
    // motivoBloqueioL7 also requires ATIVO = 1 and TIPO = 'I', so an inactive motive is reported
    // as not registered.
    if (!encontra(ParametroValidacao::motivoBloqueioL7(),
                  QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL"), linha.numero(motivo)))
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("Motivo Bloqueio não Cadastrado no Sistema!"), {}, motivo);
    const QString meses = QStringLiteral("QTDE_MESES_BLOQUEIO_PRODUTO");
    // Zero months passes; only an empty or negative value fails.
    if (linha.vazio(meses) || linha.numero(meses) < 0)
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o campo "
                             "de Meses sem Produção/Movimentação torna-se obrigatório!"),
              {}, meses);
    // The masked edit of "Horário Execução" shows this field and writes the hour.
    if (linha.vazio(QStringLiteral("HORA_BLOQUEIO_PRODUTO")))
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("Ao marcar a opção \"Ativar Bloqueio de produtos Inativos\", o "
                             "Horário Execução torna-se obrigatório!"),
              {}, QStringLiteral("DESC_HR_EXECUCAO_BLOQUEIO"));
}

} // namespace

// The operation letter is spliced into the text inside quotes, while the code stays a bound
// parameter.
QStringList ParametroValidacao::tipoMovimentacaoL1(QChar operacao)
{
    return {QStringLiteral(" SELECT operacao FROM KAVRO_MAT.TIPO_MOVIMENTACAO "),
            QStringLiteral("  WHERE codigo_tipo_movimentacao = :codigo_tipo_movimentacao "),
            QStringLiteral("    AND operacao = '") + operacao + QStringLiteral("' ")};
}

QStringList ParametroValidacao::tipoMovimentacaoL2(QChar operacao)
{
    return {QStringLiteral(" SELECT OPERACAO                                             "),
            QStringLiteral("   FROM KAVRO_MAT.TIPO_MOVIMENTACAO                          "),
            QStringLiteral("  WHERE CODIGO_TIPO_MOVIMENTACAO = :CODIGO_TIPO_MOVIMENTACAO "),
            QStringLiteral("    AND OPERACAO = '") + operacao +
                QStringLiteral("'                                     ")};
}

// saida fixes both the operation ('S' or 'E') and the name of the selected column; the lookup only
// tests that a row exists.
QStringList ParametroValidacao::tipoMovimentacaoL3(bool saida)
{
    return {saida ? QStringLiteral(" select 1 saida ") : QStringLiteral(" select 1 entrada "),
            QStringLiteral("   from kavro_mat.tipo_movimentacao "),
            QStringLiteral("  where codigo_tipo_movimentacao = :codigo_tipo_movimentacao "),
            QStringLiteral("    and operacao = ") +
                (saida ? QStringLiteral("'S'") : QStringLiteral("'E'"))};
}

// Joins the species so one query returns both whether the type exists as an entry and its
// incide_valor_custo flag.
const QStringList& ParametroValidacao::entradaBalancoL4()
{
    static const QStringList lines{
        QStringLiteral(" select 1 entrada "),
        QStringLiteral("       ,e.incide_valor_custo "),
        QStringLiteral("   from kavro_mat.tipo_movimentacao t"),
        QStringLiteral("       ,kavro_mat.especie e "),
        QStringLiteral("  where t.codigo_especie = e.codigo_especie "),
        QStringLiteral("    and t.codigo_tipo_movimentacao = :codigo_tipo_movimentacao "),
        QStringLiteral("    and t.operacao = 'E'"),
    };
    return lines;
}

const QStringList& ParametroValidacao::motivoBloqueioL7()
{
    static const QStringList lines{
        QStringLiteral(" SELECT 1 "),
        QStringLiteral("   FROM KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL "),
        QStringLiteral("  WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL "),
        QStringLiteral("    AND ATIVO = 1 "),
        QStringLiteral("    AND TIPO = 'I' "),
    };
    return lines;
}

// The order of the calls below decides which message the user sees when several rules are broken,
// because the first failure throws.
void ParametroValidacao::verifica(db::Dataset& dataset, ComportamentoPallet pallet)
{
    const Linha linha(dataset);
    const QChar E = QLatin1Char('E');
    const QChar S = QLatin1Char('S');

    regraL1(linha, QStringLiteral("RECEPCAO_ENTRADA"), E,
            QStringLiteral("Aba Estoque, grupo Recepção, campo Transferência de Produtos."));
    regraL1(linha, QStringLiteral("RECEPCAO_COMPRA_PRODUTOS"), E,
            QStringLiteral("Aba Estoque, grupo Recepção, campo Compra de Produtos."));
    regraL1(linha, QStringLiteral("RECEPCAO_DEVOLUCAO"), E,
            QStringLiteral("Aba Estoque, grupo Recepção, campo Devolução de Produtos."));
    regraL1(linha, QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA"), E,
            QStringLiteral("Aba Estoque, grupo Quarteio, campo Tipo de Movimento Entrada."));

    // Both pH limits are required only when the carcass disqualification flag is marked.
    if (linha.marcado(QStringLiteral("DESCLASSIFICA_CARCARCA_PH"))) {
        regraPh(linha, QStringLiteral("PH_MINIMO"),
                QStringLiteral("O PH mínimo deve ser maior que zero!!"));
        regraPh(linha, QStringLiteral("PH_MAXIMO"),
                QStringLiteral("O PH máximo deve ser maior que zero!!"));
    }

    regraL1(linha, QStringLiteral("TIPO_MOV_QUARTEIO_SAIDA"), S,
            QStringLiteral("Aba Estoque, grupo Quarteio, campo Tipo de Movimento Saída."));

    regraL3(linha, QStringLiteral("SAIDA_BALANCO_PRODUTO"), true,
            QStringLiteral("Aba Estoque, grupo Inventário, campo Saída Balanço."));

    const QString entradaBalanco = QStringLiteral("ENTRADA_BALANCO_PRODUTO");
    // Checked inline instead of through regraL3 because it needs both existence and the cost flag
    // from the same row.
    if (!linha.vazio(entradaBalanco)) {
        db::TempQuery query;
        query->setSql(entradaBalancoL4());
        query->paramByName(QStringLiteral("codigo_tipo_movimentacao"))
            .setFloat(linha.numero(entradaBalanco));
        query->open();
        const QString local =
            QStringLiteral("Aba Estoque, grupo Inventário, campo Entrada Balanço.");
        // The empty check has to come first: falha throws, so the field read below never runs on
        // an empty result.
        if (query->isEmpty())
            falha(TipoMensagem::CaixaAviso,
                  kNaoPermitido + QStringLiteral("Informe um tipo de movimentação de entrada!\r") +
                      local);
        // An entry type whose species has incide_valor_custo equal to 0 is refused.
        if (query->fieldByName(QStringLiteral("incide_valor_custo"))->asFloat() == 0)
            falha(TipoMensagem::CaixaAviso,
                  kNaoPermitido +
                      QStringLiteral("Informe um tipo de movimentação de entrada que incida no "
                                     "valor do custo!\r") +
                      local);
    }

    regraL3(linha, QStringLiteral("EXPEDICAO"), true,
            QStringLiteral("Aba Estoque, grupo Expedição, campo Saída."));
    regraL3(linha, QStringLiteral("ESTORNO_EXPEDICAO"), false,
            QStringLiteral("Aba Estoque, grupo Expedição, campo Entrada/Estorno."));

    regraL2(linha, QStringLiteral("DECOMPOSICAO_ENTRADA"), E,
            QStringLiteral("Aba Estoque, grupo Transformação Produto, campo Tipo Movimentação "
                           "Entrada."));
    regraL2(linha, QStringLiteral("DECOMPOSICAO_SAIDA"), S,
            QStringLiteral("Aba Estoque, grupo Transformação Produto, campo Tipo Movimentação "
                           "Saida."));

    // Both tares are checked on every save, with no flag involved, so each must be filled and not
    // negative.
    regraTara(linha, QStringLiteral("TARA_CARRETILHA"), QStringLiteral("Carretilha"));
    regraTara(linha, QStringLiteral("TARA_GANCHEIRA"), QStringLiteral("Gancheira"));

    if (linha.marcado(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"))) {
        const QStringList aba{QStringLiteral("Entrada Produção")};
        regraQuebraFrio(linha, QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA"), E,
                        QStringLiteral("É Necessário Informar o Tipo de Movimentação de Entrada "
                                       "para Utilizar o Controle de Quebra Frio na Desossa!"),
                        aba);
        regraQuebraFrio(linha, QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"), S,
                        QStringLiteral("É Necessário Informar o Tipo de Movimentação de Saída "
                                       "para Utilizar o Controle de Quebra Frio na Desossa!"),
                        aba);
    }
    if (linha.marcado(QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO"))) {
        const QStringList abas{kEstoque, QStringLiteral("Expedição"), QStringLiteral("Interno")};
        // For the expedition the exit type is checked before the entry type, the reverse of the
        // deboning order above.
        regraQuebraFrio(linha, QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"), S,
                        QStringLiteral("É Necessário Informar o Tipo de Movimentação de Saída "
                                       "para Utilizar o Controle de Quebra Frio na Expedição!"),
                        abas);
        regraQuebraFrio(linha, QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"), E,
                        QStringLiteral("É Necessário Informar o Tipo de Movimentação de Entrada "
                                       "para Utilizar o Controle de Quebra Frio na Expedição!"),
                        abas);
    }

    // The import and NF-e cancellation types are optional, but when filled each must be a
    // registered entry type.
    for (const QString& coluna : {QStringLiteral("RECEPCAO_IMPORTACAO_PRODUTO"),
                                  QStringLiteral("RECEPCAO_CANCELAMENTO_NFE")}) {
        if (!linha.vazio(coluna) && !tipoL5(linha.numero(coluna), E))
            falha(TipoMensagem::DialogoAviso, kNaoCadastradoEntrada,
                  {kEstoque, QStringLiteral("Recepção")}, coluna);
    }

    const QString etiquetas = QStringLiteral("Etiquetas");
    // The label layouts point failures to the Etiquetas tab; only the quarter layout points to
    // Pesagem Quarteio.
    regraLayout(linha, QStringLiteral("ID_LAYOUT_EXP"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_PALLET"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_PALLET_EAN"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_PALLET_HOMOGENEO"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_PALLET_PESO"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_PORCIONADO"), etiquetas);
    regraLayout(linha, QStringLiteral("ID_LAYOUT_PORCIONADO_FINAL"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_GANCHEIRA"), etiquetas);
    regraLayout(linha, QStringLiteral("LAYOUT_QUARTEIO"), QStringLiteral("Pesagem Quarteio"));

    // The radio choice becomes the column; with none selected it keeps its value.
    db::Field* comportamento = linha.campo(QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO"));
    // The write happens after the rules above have passed but before the ones below, so a later
    // failure leaves the new value in the record even though the save is cancelled.
    switch (pallet) {
    case ComportamentoPallet::Sim:
        comportamento->setValue(QStringLiteral("S"));
        break;
    case ComportamentoPallet::Nao:
        comportamento->setValue(QStringLiteral("N"));
        break;
    case ComportamentoPallet::SomenteAutorizados:
        comportamento->setValue(QStringLiteral("P"));
        break;
    case ComportamentoPallet::NenhumSelecionado:
        break;
    }

    // Only matters when stop control is marked, and then an idle time of zero or less fails.
    if (linha.marcado(QStringLiteral("UTILIZA_CONTROLE_PARADAS")) &&
        linha.numero(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS")) <= 0)
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("Caso marcado que o parâmetro \"Ativa Controle de Paradas\", fica "
                             "obrigatório informar o Tempo Ocioso."));

    if (linha.marcado(QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS")))
        regrasBloqueio(linha);

    // Checked on every save; zero is allowed, and only a negative limit fails.
    if (linha.numero(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA")) < 0)
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("O Campo Tempo limite para estornar última etiqueta gerada, não pode "
                             "ser menor que Zero(0)! Por favor, verifique! "),
              {QStringLiteral("Permissões"), QStringLiteral("Estorno Produção")},
              QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"));

    // Required on every save; the message passes no tabs or column to focus.
    if (linha.vazio(QStringLiteral("ID_MOTIVO_ESTORNO")))
        falha(TipoMensagem::DialogoAviso,
              QStringLiteral("O Campo \"Motivo Estorno Última Pesagem\" deve ser preenchido, se o "
                             "campo estiver vazio, ao utilizar o programa Produção e Estornar "
                             "Última Pesagem ocorrerá problema!"));
}

void ParametroValidacao::antesDeGravar(db::Dataset& dataset, ComportamentoPallet pallet,
                                       const TrazParaFrente& trazParaFrente)
{
    try {
        verifica(dataset, pallet);
    } catch (const FalhaValidacao& falha) {
        // The message is shown first; the callback, when set, then brings the failing tab and
        // field forward.
        falha.mostra();
        if (trazParaFrente)
            trazParaFrente(falha);
        // The validation exception is replaced by db::Abort, so the caller sees a cancelled save
        // and not the rule that failed.
        throw db::Abort();
    }
    // Runs only when every rule has passed, on the same record verifica may have changed.
    JobBloqueio::atualiza(dataset);
}
