/*
 * Holds each SQL text the parameter list needs: the list query, the insert, update and delete of
 * KAVRO_PCP.PARAMETROS, and the name of the key's sequence. The insert and the update are not
 * written out but generated from one column list, kColunas, so a column added there reaches both,
 * while colunasSomenteInsert keeps some columns out of the update. Each public function returns a
 * function-local static, built on its first call and then shared by reference, so the generation
 * runs once per program. The list query reads p.* and joins a description for many codes; those
 * description fields are not in kColunas, so neither generated statement writes them back.
 */
#include "ParametroStatements.h"

namespace {

// montaInsere uses each entry twice, as a column and as a ':name' parameter, and montaAltera as
// 'name = :name', so each spelling must be a column of KAVRO_PCP.PARAMETROS. The insert's column
// and value lists walk this list in the same order, so they always line up. quantidade_segunda_via
// is emitted in lowercase as it stands; unquoted identifiers in the database are not
// case-sensitive, and the update's exclusion test ignores case too.
const QStringList kColunas = {
    QStringLiteral("ID_PARAMETROS"),
    QStringLiteral("PRODUCAO"),
    QStringLiteral("DESOSSA"),
    QStringLiteral("ABATE"),
    QStringLiteral("DEVOLUCAO"),
    QStringLiteral("EXPEDICAO"),
    QStringLiteral("CODIGO_EMPRESA"),
    QStringLiteral("PERCENTUAL_VARIACAO_PESO"),
    QStringLiteral("ID_LAYOUT_EXP"),
    QStringLiteral("LAYOUT_PALLET"),
    QStringLiteral("HORA_INICIO_DIA"),
    QStringLiteral("ATUALIZA_TARA_EMBALAGEM"),
    QStringLiteral("INICIO_PRODUCAO"),
    QStringLiteral("FINALIZA_ORDEM_AUTOMATICO"),
    QStringLiteral("LAYOUT_PALLET_EAN"),
    QStringLiteral("LAYOUT_PALLET_HOMOGENEO"),
    QStringLiteral("LAYOUT_PALLET_PESO"),
    QStringLiteral("PESO_MEDIO_PALLET"),
    QStringLiteral("CODIGO_BARRAS_PADRAO"),
    QStringLiteral("INFORMAR_LAYOUT_REPROCESSO"),
    QStringLiteral("INICIO_ESTOQUE"),
    QStringLiteral("SQL_CODIGO_BARRAS"),
    QStringLiteral("IMPRESSAO_AUTOMATICA_PRODUCAO"),
    QStringLiteral("IMPRESSAO_AUTOMATICA_MIUDOS"),
    QStringLiteral("IMPRESSAO_AUTOMATICA_TENDAL"),
    QStringLiteral("SQL_CARNE_COM_OSSO"),
    QStringLiteral("RECEPCAO_ENTRADA"),
    QStringLiteral("RECEPCAO_DEVOLUCAO"),
    QStringLiteral("TARA_FIXA_DESOSSA"),
    QStringLiteral("TARA_CARRETILHA"),
    QStringLiteral("TARA_GANCHEIRA"),
    QStringLiteral("DIAS_LIMITE_PRODUCAO"),
    QStringLiteral("LIMITE_PESO_MINIMO"),
    QStringLiteral("LIMITE_PESO_MAXIMO"),
    QStringLiteral("UTILIZA_ESTOCAGEM_PRODUCAO"),
    QStringLiteral("UTILIZA_ESTOCAGEM_MIUDOS"),
    QStringLiteral("PRODUCAO_POR_LOCAL"),
    QStringLiteral("RECEPCAO_ENTRADA_MATERIAL"),
    QStringLiteral("UTILIZA_DATA_PRODUCAO_ITEM"),
    QStringLiteral("PECAS_MAXIMA_GANCHEIRA"),
    QStringLiteral("IMP_ETIQUETA_MONTAGEM_PALLET"),
    QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA"),
    QStringLiteral("TIPO_MOV_QUARTEIO_SAIDA"),
    QStringLiteral("ENDERECO_ALMOX_QUARTEIO"),
    QStringLiteral("USA_ORDEM_PRODUCAO_GENERICA"),
    QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"),
    QStringLiteral("LAYOUT_QUARTEIO"),
    QStringLiteral("UTILIZA_CONTROLE_PRODUCAO"),
    QStringLiteral("UTILIZA_MOTIVO_ESTORNO"),
    QStringLiteral("FILTRAR_ORDEM_VENDA_LINHA"),
    QStringLiteral("RECEPCAO_TRANSFERENCIA_EXP"),
    QStringLiteral("DESCLASSIFICA_CARCARCA_PH"),
    QStringLiteral("PH_MINIMO"),
    QStringLiteral("PH_MAXIMO"),
    QStringLiteral("LIMITE_PESO_MINIMO_QUARTEIO"),
    QStringLiteral("UTILIZA_PALLET_INVENTARIO"),
    QStringLiteral("UTILIZA_DATA_BASE_INVENTARIO"),
    QStringLiteral("ESTORNO_ENTRADA"),
    QStringLiteral("ESTORNO_SAIDA"),
    QStringLiteral("REPROCESSAMENTO"),
    QStringLiteral("SAIDA_BALANCO_PRODUTO"),
    QStringLiteral("ENTRADA_BALANCO_PRODUTO"),
    QStringLiteral("ESTORNO_EXPEDICAO"),
    QStringLiteral("RECEPCAO_COMPRA_PRODUTOS"),
    QStringLiteral("ID_TIPO_MOVIM_PESAGEM_PRODUTO"),
    QStringLiteral("RELACIONA_RECEPCAO_COM_OP"),
    QStringLiteral("PERMITE_LEITURA_PALLET_INVENT"),
    QStringLiteral("ORDEM_PRODUCAO_QUARTEIO"),
    QStringLiteral("DECOMPOSICAO_ENTRADA"),
    QStringLiteral("DECOMPOSICAO_SAIDA"),
    QStringLiteral("LAYOUT_PORCIONADO"),
    QStringLiteral("ID_LAYOUT_PORCIONADO_FINAL"),
    QStringLiteral("REQUISICAO_ESTORNO"),
    QStringLiteral("INFORMAR_ENDERECO"),
    QStringLiteral("LAYOUT_GANCHEIRA"),
    QStringLiteral("LAYOUT_CORTE_MENOR"),
    QStringLiteral("TP_MOV_QUARTEIO_AUTO_AJUSTE_E"),
    QStringLiteral("TP_MOV_QUARTEIO_AUTO_AJUSTE_S"),
    QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA"),
    QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA"),
    QStringLiteral("EXIBIR_FATOR_FICHA"),
    QStringLiteral("UTILIZA_BLOQ_MOT_DESCLAS_QUART"),
    QStringLiteral("UTILIZA_BLOQ_DESTINO_PALLET_OV"),
    QStringLiteral("INFORMA_CAMARA_ENDERECAMENTO"),
    QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"),
    QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"),
    QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"),
    QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO"),
    QStringLiteral("RECEPCAO_IMPORTACAO_PRODUTO"),
    QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"),
    QStringLiteral("TIPO_MOV_ENTRADA_REMESSA"),
    QStringLiteral("TIPO_MOV_SAIDA_REMESSA_ARMAZEM"),
    QStringLiteral("TIPO_MOV_ESTORNO_ENT_REMESSA"),
    QStringLiteral("TIPO_MOV_ESTORNO_SAIDA_REMESSA"),
    QStringLiteral("IMPRIME_ETIQ_ESTOQUE_QUARTOS"),
    QStringLiteral("RECEPCAO_CANCELAMENTO_NFE"),
    QStringLiteral("PRODUTO_VENCIDO_INVENTARIO"),
    QStringLiteral("DIAS_AVENCER_INVENTARIO"),
    QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO"),
    QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"),
    QStringLiteral("TP_MOV_ENTRADA_BENEFICIAMENTO"),
    QStringLiteral("TP_MOV_SAIDA_BENEFICIAMENTO"),
    QStringLiteral("TP_MOV_EST_ENT_BENEFICIAMENTO"),
    QStringLiteral("TP_MOV_ESTSAIDA_BENEFICIAMENTO"),
    QStringLiteral("DATA_ABATE_MERCADO_DESTINO"),
    QStringLiteral("UTILIZA_QUARTEIO_EXPEDICAO"),
    QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"),
    QStringLiteral("DESMONTAR_GANCHEIRA_AUTOMATIC"),
    QStringLiteral("IMPRIMIR_ETQ_GANCHEIRA_PALLET"),
    QStringLiteral("LOCALIZA_MATERIA_PRIMA_DESOSSA"),
    QStringLiteral("VALIDAR_PADRAO_ETQ_RASTREAB"),
    QStringLiteral("PADRAO_ETQ_RASTREABILIDADE"),
    QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP"),
    QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO"),
    QStringLiteral("BLOQUEIA_QUARTEIO_PESAGEM_CONF"),
    QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS"),
    QStringLiteral("UTILIZA_CONTROLE_PARADAS"),
    QStringLiteral("ID_MOTIVO_ESTORNO"),
    QStringLiteral("REPROCESSAMENTO_SAIDA"),
    QStringLiteral("RECLASSIFICACAO"),
    QStringLiteral("RECLASSIFICACAO_SAIDA"),
    QStringLiteral("DATA_PRODUCAO_IGUAL_DATA_ABATE"),
    QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS"),
    QStringLiteral("QUANTIDADE_PESAGENS_EXIBICAO"),
    QStringLiteral("EXIBIR_PESO_ABATE"),
    QStringLiteral("MASCARA_CODIGO_RASTREABILIDADE"),
    QStringLiteral("PERMITE_INF_PAR_AD_IMP_EQ_INT"),
    QStringLiteral("DIAS_LIMITE_PROD_RETROATIVA"),
    QStringLiteral("CERTIFICADO_RECEPCAO_ETIQUETA"),
    QStringLiteral("LAYOUT_FICHA_COMERCIAL"),
    QStringLiteral("LAYOUT_FICHA_EXPORTACAO"),
    QStringLiteral("LAYOUT_FICHA_FABRICA"),
    QStringLiteral("LAYOUT_FICHA_PD"),
    QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"),
    QStringLiteral("QTDE_MESES_BLOQUEIO_PRODUTO"),
    QStringLiteral("ID_MOTIVO_BLOQUEIO_PRODUTO"),
    QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO"),
    QStringLiteral("HORA_BLOQUEIO_PRODUTO"),
    QStringLiteral("DIAS_BLOQUEIO_QUARTEIO_ABATE"),
    QStringLiteral("UTILIZA_BLOQ_QUARTEIO_DT_ABATE"),
    QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"),
    QStringLiteral("NAO_UTILIZA_SAIDA_ENDER"),
    QStringLiteral("ID_LAYOUT_ETQ_PRE_PESAGEM"),
    QStringLiteral("UTILIZA_COLETA_AMOSTRA_LOTE"),
    QStringLiteral("APENAS_ETIQ_ALMOX_PROD_DESOSSA"),
    QStringLiteral("quantidade_segunda_via"),
    QStringLiteral("CONFIRMAR_PRODUTO_SAIDA_PROD"),
    QStringLiteral("METODO_RENDIMENTO_PONDERADO"),
};

// Generates INSERT … (col, …) VALUES (:col, …). Example with columns A, B, C: '  (A,', '   B,', '
// C)', then 'VALUES', then '  (:A,', '   :B,', '   :C)'. A single column gives '  (A)' and '
// (:A)', since the first and the last tests are separate.
QStringList montaInsere()
{
    // The two header lines come first and the generated lines follow, all handed over as a list of
    // lines.
    QStringList lines{QStringLiteral("INSERT /*PRG #4882*/"),
                      QStringLiteral("INTO KAVRO_PCP.PARAMETROS")};
    // i == 0 opens the parenthesis and i + 1 == size closes it; every other entry gets a trailing
    // comma, so the column list never ends in a comma.
    for (qsizetype i = 0; i < kColunas.size(); ++i)
        lines << (i == 0 ? QStringLiteral("  (") : QStringLiteral("   ")) + kColunas[i] +
                     (i + 1 < kColunas.size() ? QStringLiteral(",") : QStringLiteral(")"));
    // VALUES sits on its own line between the two generated lists.
    lines << QStringLiteral("VALUES");
    // The same walk with ':' before each name, so the nth value is always the parameter named
    // after the nth column.
    for (qsizetype i = 0; i < kColunas.size(); ++i)
        lines << (i == 0 ? QStringLiteral("  (:") : QStringLiteral("   :")) + kColunas[i] +
                     (i + 1 < kColunas.size() ? QStringLiteral(",") : QStringLiteral(")"));
    // ParametroStatements::insere keeps this result in a static, so it is generated once.
    return lines;
}

// Generates UPDATE … SET col = :col, … WHERE ID_PARAMETROS = :OLD_ID_PARAMETROS over every column
// not in colunasSomenteInsert. Example: if the kept columns were PRODUCAO, DESOSSA and ABATE, the
// body would read '   SET PRODUCAO = :PRODUCAO,', '       DESOSSA = :DESOSSA,', '       ABATE =
// :ABATE', then the WHERE line.
QStringList montaAltera()
{
    // Collected first without commas, because which line is last is known only after the
    // exclusions.
    QStringList set;
    // Walks kColunas in order, so the SET lines keep the column order of the insert.
    for (const QString& coluna : kColunas) {
        // Case-insensitive, so a name spelled in another case in either list is still excluded.
        // This keeps the key, the company and two of the TP_MOV_*BENEFICIAMENTO columns out of
        // SET: an edit leaves the stored values of those four columns as they are.
        if (!ParametroStatements::colunasSomenteInsert().contains(coluna, Qt::CaseInsensitive))
            set << QStringLiteral("       ") + coluna + QStringLiteral(" = :") + coluna;
    }
    // Every line but the last gets a comma: with three lines, the first two do.
    for (qsizetype i = 0; i + 1 < set.size(); ++i)
        set[i] += QLatin1Char(',');
    // Precondition: set is not empty, since first() needs an element. The seven leading spaces
    // become '   SET ', also seven characters, so the first line reads '   SET PRODUCAO =
    // :PRODUCAO,' and the others stay aligned under it; the comma added above lies past the
    // replaced range and stays.
    set.first().replace(0, 7, QStringLiteral("   SET "));
    // The WHERE binds OLD_ID_PARAMETROS, the same parameter exclui uses; ID_PARAMETROS itself is
    // never in SET, so the update never gives a row another key.
    return QStringList{QStringLiteral("UPDATE /*PRG #4882*/ KAVRO_PCP.PARAMETROS")} + set +
           QStringList{QStringLiteral(" WHERE ID_PARAMETROS = :OLD_ID_PARAMETROS")};
}

} // namespace

// Exposes the same list the insert is generated from, so a caller sees exactly the columns the
// insert writes.
const QStringList& ParametroStatements::colunas()
{
    // A reference to the namespace-scope list itself.
    return kColunas;
}

// Columns written on insert only; montaAltera compares against this list without regard to case. A
// name added here leaves the update the next time the program starts, since altera() builds its
// text once.
const QStringList& ParametroStatements::colunasSomenteInsert()
{
    // Of the four TP_MOV_*BENEFICIAMENTO columns in kColunas, only the two listed here are
    // insert-only; the other two stay in SET.
    static const QStringList colunas{
        QStringLiteral("ID_PARAMETROS"),
        QStringLiteral("CODIGO_EMPRESA"),
        QStringLiteral("TP_MOV_EST_ENT_BENEFICIAMENTO"),
        QStringLiteral("TP_MOV_ESTSAIDA_BENEFICIAMENTO"),
    };
    return colunas;
}

// Besides p.*, the dataset gets display fields from the joins. DBA_JOBS is joined on the row's job
// number, so DESC_ULTIMA_EXEC_BLOQUEIO and DESC_PROXIMA_EXEC_BLOQUEIO show the job's last and next
// run and are null once JobBloqueio clears the number. DESC_HR_EXECUCAO_BLOQUEIO formats the hour
// the same way as JobBloqueio's validaJob.
const QStringList& ParametroStatements::lista()
{
    // An inline view over PARAMETROS p. Every join carries (+) on the looked-up side, so a null or
    // unmatched code keeps the row and only its description is null. KAVRO_FIS.EMPRESA is the only
    // table joined without (+), so a parameter row whose company is not there is not listed. The
    // ORDER BY on the company sits inside the view, and the outer select * passes the view's
    // columns through unchanged.
    static const QStringList lines{
        QStringLiteral("select /*PRG #4882*/ *"),
        QStringLiteral(" from("),
        QStringLiteral("      select p.*,"),
        QStringLiteral("             e.razao_social RAZAO_SOCIAL,"),
        QStringLiteral("             prod.descricao DESCRICAO_PRODUCAO,"),
        QStringLiteral("             miudo.descricao descricao_miudo,"),
        QStringLiteral("             desossa.descricao DESCRICAO_DESOSSA,"),
        QStringLiteral("             abate.descricao descricao_abate,"),
        QStringLiteral("             devolucao.descricao DESCRICAO_DEVOLUCAO,"),
        QStringLiteral("             comp.descricao descricao_compra,"),
        QStringLiteral("             expedicao.descricao DESCRICAO_EXPEDICAO,"),
        QStringLiteral("             entrada.descricao DESCRICAO_ENTRADA,"),
        QStringLiteral("             saida.descricao DESCRICAO_SAIDA,"),
        QStringLiteral("             transferencia_exp.descricao DESCRICAO_RECEPCAO_TRANSF_EXP,"),
        QStringLiteral("             l.descricao DESCRICAO_LOTE,"),
        QStringLiteral("             l.numero_lote NUMERO_LOTE,"),
        QStringLiteral("             le.descricao DESCRICAO_LAYOUT,"),
        QStringLiteral("             lp.descricao DESCRICAO_PALLET,"),
        QStringLiteral("             decomp_entrada.descricao descricao_decomp_entrada,"),
        QStringLiteral("             decomp_saida.descricao descricao_decomp_saida,"),
        QStringLiteral("             lh.descricao DESCRICAO_PALLET_MISTO,"),
        QStringLiteral("             lph.descricao DESCRICAO_PALLET_HOMOGENEO,"),
        QStringLiteral("             lpm.descricao DESCRICAO_PALLET_PESO,"),
        QStringLiteral("             lpo.descricao DESC_LAYOUT_PORCIONADO,"),
        QStringLiteral("             lpf.descricao DESC_LAYOUT_PORCIONADO_FINAL,"),
        QStringLiteral("             lg.descricao DESC_LAYOUT_GANCHEIRA,"),
        QStringLiteral("             lcm.descricao DESC_LAYOUT_CORTE_MENOR,"),
        QStringLiteral("             pc.descricao DECRICAO_CODIGO_BARRA,"),
        QStringLiteral("             pesagem_produto.descricao DESCRICAO_PESAGEM_PRODUTO,"),
        QStringLiteral("             pesagem_desossa.descricao descricao_pesagem_desossa,"),
        QStringLiteral("             recepcao_entrada.descricao DESCRICAO_RECEPCAO_ENTRADA,"),
        QStringLiteral("             recepcao_devolucao.descricao DESCRICAO_RECEPCAO_DEVOLUCAO,"),
        QStringLiteral("             recepcao_material.descricao DESCRICAO_RECEPCAO_MATERIAL,"),
        QStringLiteral(
            "             recepcao_cancelamento.descricao DESCRICAO_RECEPCAO_CANCEL_NFE,"),
        QStringLiteral("             quarteio_entrada.descricao DESCRICAO_QUARTEIO_ENTRADA,"),
        QStringLiteral("             quarteio_saida.descricao DESCRICAO_QUARTEIO_SAIDA,"),
        QStringLiteral("             ea.descricao desc_endereco_almox_quarteio,"),
        QStringLiteral("             industrializado.descricao DESCRICAO_INDUSTRIALIZADO,"),
        QStringLiteral("             lq.descricao DESCRICAO_LAYOUT_QUARTEIO,"),
        QStringLiteral("             estorno_entrada.descricao DESCRICAO_ESTORNO_ENTRADA,"),
        QStringLiteral("             estorno_saida.descricao DESCRICAO_ESTORNO_SAIDA,"),
        QStringLiteral("             reprocessamento.descricao DESCRICAO_REPROCESSO,"),
        QStringLiteral("             reprocessamento_saida.descricao DESCRICAO_REPROCESSO_SAIDA,"),
        QStringLiteral("             reclassificacao.descricao DESCRICAO_RECLASSIF,"),
        QStringLiteral("             reclassificacao_saida.descricao DESCRICAO_RECLASSIF_SAIDA,"),
        QStringLiteral("             saida_balanco_produto.descricao DESC_SAIDA_BALANCO_PRODUTO,"),
        QStringLiteral(
            "             entrada_balanco_produto.descricao DESC_ENTRADA_BALANCO_PRODUTO,"),
        QStringLiteral("             estorno_expedicao.descricao DESCRICAO_ESTORNO_EXPEDICAO,"),
        QStringLiteral("             recepcao_compra.descricao DESCRICAO_RECEPCAO_COMPRA,"),
        QStringLiteral("             decomposicao_entrada.descricao DESC_DECOMPOSICAO_ENTRADA,"),
        QStringLiteral("             decomposicao_saida.descricao DESC_DECOMPOSICAO_SAIDA,"),
        QStringLiteral("             requisicao_estorno.descricao DESC_REQUISICAO_ESTORNO,"),
        QStringLiteral(
            "             ajuste_quarteio_automatico_e.descricao DESC_TP_MOV_AJUSTE_QUARTEIO_E,"),
        QStringLiteral(
            "             ajuste_quarteio_automatico_s.descricao DESC_TP_MOV_AJUSTE_QUARTEIO_S,"),
        QStringLiteral("             ajuste_desossa_saida.descricao DESC_AJUSTE_DESOSSA_SAIDA,"),
        QStringLiteral(
            "             ajuste_desossa_entrada.descricao DESC_AJUSTE_DESOSSA_ENTRADA,"),
        QStringLiteral(
            "             ajuste_expedicao_saida.descricao DESC_AJUSTE_EXPEDICAO_SAIDA,"),
        QStringLiteral(
            "             ajuste_expedicao_entrada.descricao DESC_AJUSTE_EXPEDICAO_ENTRADA,"),
        QStringLiteral("             importacao_produto.descricao DESC_REC_IMPORTACAO_PRODUTO,"),
        QStringLiteral(
            "             entrada_remessa_armazem.descricao DESC_ENTRADA_REMESSA_ARMAZEM,"),
        QStringLiteral("             saida_remessa_armazem.descricao DESC_SAIDA_REMESSA_ARMAZEM,"),
        QStringLiteral(
            "             estorno_entr_remessa_armazem.descricao DESC_EST_ENTR_REMESSA_ARMAZEM,"),
        QStringLiteral(
            "             estorno_saida_remessa_armazem.descricao DESC_EST_SAIDA_REMESSA_ARMAZEM,"),
        QStringLiteral(
            "             tp_mov_entrada_beneficiamento.descricao DESC_TP_MOV_ENTRADA_BENEFIC,"),
        QStringLiteral(
            "             tp_mov_saida_beneficiamento.descricao DESC_TP_MOV_SAIDA_BENEFIC,"),
        QStringLiteral(
            "             tp_mov_est_ent_beneficiamento.descricao desc_tp_mov_est_ent_benefic,"),
        QStringLiteral(
            "             tp_mov_estsaida_beneficiamento.descricao desc_tp_mov_estsaida_benefic,"),
        QStringLiteral("             mep.descricao DESCRICAO_MOTIVO_ESTORNO,"),
        QStringLiteral("             mbm.descricao DESCRICAO_MOTIVO_BLOQUEIO,"),
        QStringLiteral("             job_bloqueio.last_date DESC_ULTIMA_EXEC_BLOQUEIO,"),
        QStringLiteral("             job_bloqueio.next_date DESC_PROXIMA_EXEC_BLOQUEIO,"),
        QStringLiteral(
            "             SUBSTR(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA_BLOQUEIO_PRODUTO),1,10) "
            "DESC_HR_EXECUCAO_BLOQUEIO,"),
        QStringLiteral("             lpp.descricao DESCRICAO_ETP_PRE_PESAGEM"),
        QStringLiteral("        from KAVRO_PCP.PARAMETROS p,"),
        QStringLiteral("             KAVRO_FIS.EMPRESA e,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO prod,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO miudo,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO desossa,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO abate,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO devolucao,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO comp,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO expedicao,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO transferencia_exp,"),
        QStringLiteral("             KAVRO_PCP.PARAMETRO_LOTE l,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP le,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lp,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO decomp_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO decomp_saida,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lh,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lph,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lpm,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lpo,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lpf,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lg,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lcm,"),
        QStringLiteral("             KAVRO_PCP.PARAMETRO_CODIGO_BARRAS pc,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO pesagem_produto,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO pesagem_desossa,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO recepcao_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO recepcao_devolucao,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO recepcao_material,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO recepcao_cancelamento,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO quarteio_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO quarteio_saida,"),
        QStringLiteral("             KAVRO_MAT.ENDERECO_ALMOXARIFADO ea,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO industrializado,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lq,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO estorno_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO estorno_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO reprocessamento,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO reprocessamento_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO reclassificacao,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO reclassificacao_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO saida_balanco_produto,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO entrada_balanco_produto,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO estorno_expedicao,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO recepcao_compra,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO decomposicao_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO decomposicao_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO requisicao_estorno,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_quarteio_automatico_e,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_quarteio_automatico_s,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_desossa_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_desossa_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_expedicao_saida,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO ajuste_expedicao_entrada,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO importacao_produto,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO entrada_remessa_armazem,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO saida_remessa_armazem,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO estorno_entr_remessa_armazem,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO estorno_saida_remessa_armazem,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO tp_mov_entrada_beneficiamento,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO tp_mov_saida_beneficiamento,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO tp_mov_est_ent_beneficiamento,"),
        QStringLiteral("             KAVRO_MAT.TIPO_MOVIMENTACAO tp_mov_estsaida_beneficiamento,"),
        QStringLiteral("             KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO mep,"),
        QStringLiteral("             KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL mbm,"),
        QStringLiteral("             DBA_JOBS job_bloqueio,"),
        QStringLiteral("             KAVRO_VEN.LAYOUT_EXP lpp"),
        QStringLiteral(
            "       where prod.codigo_tipo_movimentacao(+)                    = p.producao"),
        QStringLiteral(
            "         and e.codigo_empresa                                    = p.codigo_empresa"),
        QStringLiteral(
            "         and miudo.codigo_tipo_movimentacao(+)                   = p.miudos"),
        QStringLiteral(
            "         and desossa.codigo_tipo_movimentacao(+)                 = p.desossa"),
        QStringLiteral(
            "         and abate.codigo_tipo_movimentacao(+)                   = p.abate"),
        QStringLiteral(
            "         and devolucao.codigo_tipo_movimentacao(+)               = p.devolucao"),
        QStringLiteral(
            "         and comp.codigo_tipo_movimentacao(+)                    = p.compras"),
        QStringLiteral(
            "         and expedicao.codigo_tipo_movimentacao(+)               = p.expedicao"),
        QStringLiteral("         and entrada.codigo_tipo_movimentacao(+)                 = "
                       "p.transferencia_entrada"),
        QStringLiteral("         and saida.codigo_tipo_movimentacao(+)                   = "
                       "p.transferencia_saida"),
        QStringLiteral("         and transferencia_exp.codigo_tipo_movimentacao(+)       = "
                       "p.recepcao_transferencia_exp"),
        QStringLiteral(
            "         and l.id_parametro_lote(+)                              = p.lote_producao"),
        QStringLiteral(
            "         and le.id_layout_exp(+)                                 = p.id_layout_exp"),
        QStringLiteral(
            "         and lp.id_layout_exp(+)                                 = p.layout_pallet"),
        QStringLiteral("         and decomp_entrada.codigo_tipo_movimentacao(+)          = "
                       "p.decomposicao_entrada"),
        QStringLiteral("         and decomp_saida.codigo_tipo_movimentacao(+)            = "
                       "p.decomposicao_saida"),
        QStringLiteral("         and lh.id_layout_exp(+)                                 = "
                       "p.layout_pallet_ean"),
        QStringLiteral("         and lph.id_layout_exp(+)                                = "
                       "p.layout_pallet_homogeneo"),
        QStringLiteral("         and lpm.id_layout_exp(+)                                = "
                       "p.layout_pallet_peso"),
        QStringLiteral("         and lpo.id_layout_exp(+)                                = "
                       "p.layout_porcionado"),
        QStringLiteral("         and lpf.id_layout_exp(+)                                = "
                       "p.id_layout_porcionado_final"),
        QStringLiteral("         and lg.id_layout_exp(+)                                 = "
                       "p.layout_gancheira"),
        QStringLiteral("         and lcm.id_layout_exp(+)                                = "
                       "p.layout_corte_menor"),
        QStringLiteral("         and pc.id_parametro_codigo_barras(+)                    = "
                       "p.codigo_barras_padrao"),
        QStringLiteral("         and pesagem_produto.codigo_tipo_movimentacao(+)         = "
                       "p.id_tipo_movim_pesagem_produto"),
        QStringLiteral(
            "         and pesagem_desossa.codigo_tipo_movimentacao(+)         = p.pesagem_desossa"),
        QStringLiteral("         and recepcao_entrada.codigo_tipo_movimentacao(+)        = "
                       "p.recepcao_entrada"),
        QStringLiteral("         and recepcao_devolucao.codigo_tipo_movimentacao(+)      = "
                       "p.recepcao_devolucao"),
        QStringLiteral("         and recepcao_material.codigo_tipo_movimentacao(+)       = "
                       "p.recepcao_entrada_material"),
        QStringLiteral("         and recepcao_cancelamento.codigo_tipo_movimentacao(+)   = "
                       "p.recepcao_cancelamento_nfe"),
        QStringLiteral("         and quarteio_entrada.codigo_tipo_movimentacao(+)        = "
                       "p.tipo_mov_quarteio_entrada"),
        QStringLiteral("         and quarteio_saida.codigo_tipo_movimentacao(+)          = "
                       "p.tipo_mov_quarteio_saida"),
        QStringLiteral("         and ea.id_endereco_almoxarifado(+)                      = "
                       "p.endereco_almox_quarteio"),
        QStringLiteral("         and industrializado.codigo_tipo_movimentacao(+)         = "
                       "p.tipo_mov_industrializado"),
        QStringLiteral(
            "         and lq.id_layout_exp(+)                                 = p.layout_quarteio"),
        QStringLiteral(
            "         and estorno_entrada.codigo_tipo_movimentacao(+)         = p.estorno_entrada"),
        QStringLiteral(
            "         and estorno_saida.codigo_tipo_movimentacao(+)           = p.estorno_saida"),
        QStringLiteral(
            "         and reprocessamento.codigo_tipo_movimentacao(+)         = p.reprocessamento"),
        QStringLiteral("         and reprocessamento_saida.codigo_tipo_movimentacao(+)   = "
                       "p.reprocessamento_saida"),
        QStringLiteral(
            "         and reclassificacao.codigo_tipo_movimentacao(+)         = p.reclassificacao"),
        QStringLiteral("         and reclassificacao_saida.codigo_tipo_movimentacao(+)   = "
                       "p.reclassificacao_saida"),
        QStringLiteral("         and saida_balanco_produto.codigo_tipo_movimentacao(+)   = "
                       "p.saida_balanco_produto"),
        QStringLiteral("         and entrada_balanco_produto.codigo_tipo_movimentacao(+) = "
                       "p.entrada_balanco_produto"),
        QStringLiteral("         and estorno_expedicao.codigo_tipo_movimentacao(+)       = "
                       "p.estorno_expedicao"),
        QStringLiteral("         and recepcao_compra.codigo_tipo_movimentacao(+)         = "
                       "p.recepcao_compra_produtos"),
        QStringLiteral("         and decomposicao_entrada.codigo_tipo_movimentacao(+)    = "
                       "p.decomposicao_entrada"),
        QStringLiteral("         and decomposicao_saida.codigo_tipo_movimentacao(+)      = "
                       "p.decomposicao_saida"),
        QStringLiteral("         and requisicao_estorno.codigo_tipo_movimentacao(+)      = "
                       "p.requisicao_estorno"),
        QStringLiteral("         and ajuste_quarteio_automatico_e.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_quarteio_auto_ajuste_e"),
        QStringLiteral("         and ajuste_quarteio_automatico_s.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_quarteio_auto_ajuste_s"),
        QStringLiteral("         and ajuste_desossa_saida.codigo_tipo_movimentacao(+)    = "
                       "p.tp_mov_desossa_ajuste_saida"),
        QStringLiteral("         and ajuste_desossa_entrada.codigo_tipo_movimentacao(+)  = "
                       "p.tp_mov_desossa_ajuste_entrada"),
        QStringLiteral("         and ajuste_expedicao_saida.codigo_tipo_movimentacao(+)  = "
                       "p.tp_mov_expedicao_ajuste_saida"),
        QStringLiteral("         and ajuste_expedicao_entrada.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_expedicao_ajuste_entda"),
        QStringLiteral("         and importacao_produto.codigo_tipo_movimentacao(+)      = "
                       "p.recepcao_importacao_produto"),
        QStringLiteral("         and entrada_remessa_armazem.codigo_tipo_movimentacao(+) = "
                       "p.tipo_mov_entrada_remessa"),
        QStringLiteral("         and saida_remessa_armazem.codigo_tipo_movimentacao(+)   = "
                       "p.tipo_mov_saida_remessa_armazem"),
        QStringLiteral("         and estorno_entr_remessa_armazem.codigo_tipo_movimentacao(+) = "
                       "p.tipo_mov_estorno_ent_remessa"),
        QStringLiteral("         and estorno_saida_remessa_armazem.codigo_tipo_movimentacao(+) = "
                       "p.tipo_mov_estorno_saida_remessa"),
        QStringLiteral("         and tp_mov_entrada_beneficiamento.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_entrada_beneficiamento"),
        QStringLiteral("         and tp_mov_saida_beneficiamento.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_saida_beneficiamento"),
        QStringLiteral("         and tp_mov_est_ent_beneficiamento.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_est_ent_beneficiamento"),
        QStringLiteral("         and tp_mov_estsaida_beneficiamento.codigo_tipo_movimentacao(+) = "
                       "p.tp_mov_estsaida_beneficiamento"),
        QStringLiteral("         and mep.id_motivo_estorno(+)                            = "
                       "p.id_motivo_estorno"),
        QStringLiteral("         and mbm.id_motivo_bloqueio_material(+)                  = "
                       "p.id_motivo_bloqueio_produto"),
        QStringLiteral("         and job_bloqueio.job(+)                                 = "
                       "p.numero_job_bloqueio_produto"),
        QStringLiteral("         and lpp.id_layout_exp(+)                                = "
                       "p.id_layout_etq_pre_pesagem"),
        QStringLiteral("         order by p.codigo_empresa"),
        QStringLiteral("     )"),
    };
    // Some joined codes, such as p.miudos, p.compras and p.lote_producao, are not in kColunas, so
    // the list shows their descriptions while insert and update leave those columns alone.
    // decomposicao_entrada and decomposicao_saida are each joined twice under two aliases, giving
    // two description fields for the same code.
    return lines;
}

// Generated by montaInsere from kColunas on the first call.
const QStringList& ParametroStatements::insere()
{
    // A function-local static is initialized once, on first use, and C++ makes that initialization
    // thread-safe, so concurrent first calls still build the text only once.
    static const QStringList lines = montaInsere();
    return lines;
}

// Generated by montaAltera from kColunas minus colunasSomenteInsert on the first call.
const QStringList& ParametroStatements::altera()
{
    // Built once like insere; the exclusion list is read only during this first build.
    static const QStringList lines = montaAltera();
    return lines;
}

// Written out directly, since it names no column but the key.
const QStringList& ParametroStatements::exclui()
{
    // Deletes by OLD_ID_PARAMETROS, the same parameter the update's WHERE binds, so both
    // statements find the row the same way.
    static const QStringList lines{
        QStringLiteral("delete /*PRG #4882*/ from kavro_pcp.parametros"),
        QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETROS = :OLD_ID_PARAMETROS"),
    };
    return lines;
}

// The sequence ParametroDefaults::apply draws each new ID_PARAMETROS from.
QString ParametroStatements::sequencia()
{
    // A new QString from a literal on each call.
    return QStringLiteral("Kavro_Pcp.SQ_Parametros");
}
