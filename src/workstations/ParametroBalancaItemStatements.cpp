/*
 * Builds the statements for a scale's items from one list of stored columns, so the select, insert
 * and update name the same columns in the same order. The listing joins each item to its scale
 * model to add columns that are only shown. The update and the delete find the row by its old id.
 * The model listing is a fixed static list built once. The item statements are built again on
 * every call and returned by value.
 */
#include "ParametroBalancaItemStatements.h"

namespace {

// The 37 stored columns of a scale item, in the table's order.
const QStringList colunasItem{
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

} // namespace

// The id line is written out and the loop starts at index 1, so each stored column appears once,
// ending in a comma, before the extra columns. It adds the model's routine and name, a routine
// description (G shows as Genérica, anything else as Fixa) and PADRAO_VIRTUAL, which reads a null
// PADRAO as 0. Rows are limited to one parameter set and ordered by item id.
QStringList ParametroBalancaItemStatements::lista()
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

// Each column is bound to a parameter of the same name with a colon in front, so the nth column
// matches the nth value; for example :PORTA fills PORTA. The item id is among them, so the caller
// binds it as well.
QStringList ParametroBalancaItemStatements::insere()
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

QStringList ParametroBalancaItemStatements::altera()
{
    QStringList sql{QStringLiteral("update KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                    QStringLiteral("set")};
    // Every stored column, the id included, is set from its same-named parameter. The comma is
    // left off the last line so the list ends before where; the last line reads PADRAO = :PADRAO.
    for (qsizetype i = 0; i < colunasItem.size(); ++i)
        sql << QStringLiteral("  %1 = :%1%2")
                   .arg(colunasItem.at(i),
                        i + 1 < colunasItem.size() ? QStringLiteral(",") : QString());
    // The row is found through the OLD_ id, so an update may also change the id itself.
    sql << QStringLiteral("where")
        << QStringLiteral("  ID_PARAMETRO_BALANCA_ITEM = :OLD_ID_PARAMETRO_BALANCA_ITEM");
    return sql;
}

// Deletes one item, found by its old id as in the update.
QStringList ParametroBalancaItemStatements::exclui()
{
    return {QStringLiteral("delete from KAVRO_PCP.PARAMETRO_BALANCA_ITEM"), QStringLiteral("where"),
            QStringLiteral("  ID_PARAMETRO_BALANCA_ITEM = :OLD_ID_PARAMETRO_BALANCA_ITEM")};
}

const QStringList& ParametroBalancaItemStatements::modelos()
{
    // Built once on first call and then shared. It uses the same routine description as the item
    // listing, so both show the same text for a model.
    static const QStringList sql{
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
    return sql;
}
