/*
 * Fills a new row in two parts: first the key, the company and its name, each found when the row
 * is inserted, then the fixed list from valores() written field by field. Every write goes through
 * fieldByName and uses its result without a check, so each name must be a field of the list's
 * dataset: p.* supplies the parameter columns and the join on KAVRO_FIS.EMPRESA supplies
 * RAZAO_SOCIAL. valores() is built once, on its first call, and shared by every later insert.
 */
#include "ParametroDefaults.h"

#include "ParametroStatements.h"
#include "platform/db/Dataset.h"
#include "session/SharedDb.h"

void ParametroDefaults::apply(db::Dataset& dataset)
{
    // Draws the next value of the sequence named by ParametroStatements::sequencia. ID_PARAMETROS
    // is insert-only in ParametroStatements, so the update never rewrites the key set here.
    dataset.fieldByName(QStringLiteral("ID_PARAMETROS"))
        ->setValue(ProximoSequencial(ParametroStatements::sequencia()));
    // CODIGO_EMPRESA is also insert-only, so the row stays with the company current when it was
    // inserted.
    dataset.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->setValue(EmpresaAtual());
    // RAZAO_SOCIAL is not among the columns the insert writes; it only fills the field the list
    // shows from its join, looked up in KAVRO_FIS.EMPRESA by the current company's code.
    dataset.fieldByName(QStringLiteral("RAZAO_SOCIAL"))
        ->setValue(BuscaValor(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                              QStringLiteral("CODIGO_EMPRESA"), QString(), EmpresaAtual()));
    // Written in list order after the three values above, so a name listed twice would keep its
    // last value.
    for (const auto& [coluna, valor] : valores())
        dataset.fieldByName(coluna)->setValue(valor);
}

const QList<QPair<QString, QVariant>>& ParametroDefaults::valores()
{
    // Flags are ints and letter codes are QStrings, each handed to setValue as a QVariant of that
    // type. BLOQUEIO_PRODUTOS_INATIVOS starts at 0, so JobBloqueio::atualiza creates no job for a
    // new row saved with these values unless blocking is set to 1.
    static const QList<QPair<QString, QVariant>> valores{
        {QStringLiteral("ATUALIZA_TARA_EMBALAGEM"), 1},
        {QStringLiteral("FINALIZA_ORDEM_AUTOMATICO"), 0},
        {QStringLiteral("INFORMAR_LAYOUT_REPROCESSO"), 0},
        {QStringLiteral("IMPRESSAO_AUTOMATICA_PRODUCAO"), 0},
        {QStringLiteral("IMPRESSAO_AUTOMATICA_MIUDOS"), 1},
        {QStringLiteral("IMPRESSAO_AUTOMATICA_TENDAL"), 1},
        {QStringLiteral("DIAS_LIMITE_PRODUCAO"), 0},
        {QStringLiteral("LIMITE_PESO_MINIMO"), 50},
        {QStringLiteral("LIMITE_PESO_MAXIMO"), 100},
        {QStringLiteral("UTILIZA_ESTOCAGEM_PRODUCAO"), 0},
        {QStringLiteral("UTILIZA_ESTOCAGEM_MIUDOS"), 0},
        {QStringLiteral("UTILIZA_DATA_PRODUCAO_ITEM"), 0},
        {QStringLiteral("IMP_ETIQUETA_MONTAGEM_PALLET"), 1},
        {QStringLiteral("TARA_FIXA_DESOSSA"), 0},
        {QStringLiteral("TARA_CARRETILHA"), 0},
        {QStringLiteral("TARA_GANCHEIRA"), 0},
        {QStringLiteral("PRODUCAO_POR_LOCAL"), 0},
        {QStringLiteral("USA_ORDEM_PRODUCAO_GENERICA"), 0},
        {QStringLiteral("UTILIZA_CONTROLE_PRODUCAO"), 0},
        {QStringLiteral("UTILIZA_MOTIVO_ESTORNO"), 0},
        {QStringLiteral("PECAS_MAXIMA_GANCHEIRA"), 12},
        {QStringLiteral("FILTRAR_ORDEM_VENDA_LINHA"), 0},
        {QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"), 0},
        {QStringLiteral("LIMITE_PESO_MINIMO_QUARTEIO"), 50},
        {QStringLiteral("UTILIZA_PALLET_INVENTARIO"), 0},
        {QStringLiteral("UTILIZA_DATA_BASE_INVENTARIO"), 0},
        {QStringLiteral("DESCLASSIFICA_CARCARCA_PH"), 0},
        {QStringLiteral("RELACIONA_RECEPCAO_COM_OP"), 0},
        {QStringLiteral("PERMITE_LEITURA_PALLET_INVENT"), 0},
        {QStringLiteral("ORDEM_PRODUCAO_QUARTEIO"), 0},
        {QStringLiteral("INFORMAR_ENDERECO"), 0},
        {QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"), 0},
        {QStringLiteral("EXIBIR_FATOR_FICHA"), 0},
        {QStringLiteral("UTILIZA_BLOQ_MOT_DESCLAS_QUART"), 0},
        {QStringLiteral("INFORMA_CAMARA_ENDERECAMENTO"), 1},
        {QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO"), 0},
        {QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"), 0},
        {QStringLiteral("IMPRIME_ETIQ_ESTOQUE_QUARTOS"), 0},
        {QStringLiteral("PRODUTO_VENCIDO_INVENTARIO"), 0},
        {QStringLiteral("DIAS_AVENCER_INVENTARIO"), 0},
        {QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO"), 0},
        {QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), 0},
        {QStringLiteral("UTILIZA_BLOQ_DESTINO_PALLET_OV"), 0},
        {QStringLiteral("DATA_ABATE_MERCADO_DESTINO"), 0},
        {QStringLiteral("UTILIZA_QUARTEIO_EXPEDICAO"), 0},
        {QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"), 0},
        {QStringLiteral("DESMONTAR_GANCHEIRA_AUTOMATIC"), 1},
        {QStringLiteral("IMPRIMIR_ETQ_GANCHEIRA_PALLET"), 0},
        {QStringLiteral("LOCALIZA_MATERIA_PRIMA_DESOSSA"), 0},
        {QStringLiteral("VALIDAR_PADRAO_ETQ_RASTREAB"), 0},
        {QStringLiteral("PADRAO_ETQ_RASTREABILIDADE"), QStringLiteral("N")},
        {QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP"), 0},
        {QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO"), QStringLiteral("S")},
        {QStringLiteral("BLOQUEIA_QUARTEIO_PESAGEM_CONF"), 0},
        {QStringLiteral("UTILIZA_CONTROLE_PARADAS"), 0},
        {QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS"), 0},
        {QStringLiteral("EXIBIR_PESO_ABATE"), 0},
        {QStringLiteral("PERMITE_INF_PAR_AD_IMP_EQ_INT"), 1},
        {QStringLiteral("DIAS_LIMITE_PROD_RETROATIVA"), 5},
        {QStringLiteral("LAYOUT_FICHA_COMERCIAL"), QStringLiteral("A")},
        {QStringLiteral("LAYOUT_FICHA_EXPORTACAO"), QStringLiteral("A")},
        {QStringLiteral("LAYOUT_FICHA_FABRICA"), QStringLiteral("A")},
        {QStringLiteral("LAYOUT_FICHA_PD"), QStringLiteral("A")},
        {QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"), 0},
        {QStringLiteral("UTILIZA_BLOQ_QUARTEIO_DT_ABATE"), 0},
        {QStringLiteral("DIAS_BLOQUEIO_QUARTEIO_ABATE"), 0},
        {QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"), 0},
        {QStringLiteral("NAO_UTILIZA_SAIDA_ENDER"), 0},
        {QStringLiteral("UTILIZA_COLETA_AMOSTRA_LOTE"), 0},
        {QStringLiteral("APENAS_ETIQ_ALMOX_PROD_DESOSSA"), 0},
        {QStringLiteral("METODO_RENDIMENTO_PONDERADO"), 0},
    };
    // The list is a function-local static, so the reference stays valid for the rest of the
    // program.
    return valores;
}
