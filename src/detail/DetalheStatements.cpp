/*
 * Supplies the SQL text for the parameter detail editor's row sets, searches and lookups, each
 * statement as a QStringList with one line per entry. Statements with no arguments are built once
 * in a function-local static and returned by const reference, so every call shares one list.
 * Statements that depend on a company, an operation or a key are rebuilt at each call and returned
 * by value. Several tables get a set of four statements (select, insert, update, delete) whose
 * named parameters match their columns, while searches write their arguments into the text,
 * because the search dialog takes no parameters.
 */
#include "DetalheStatements.h"

#include "platform/db/FieldType.h"

// Reads the pallet users of one company; the caller binds :CODIGO_EMPRESA, and the three columns
// selected are the ones the insert, update and delete below write.
QStringList DetalheStatements::palletUsuarios()
{
    return {QStringLiteral("SELECT P.ID_PARAMETROS_USUARIO_PALLET, P.CODIGO_EMPRESA, P.USUARIO"),
            QStringLiteral("FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET P"),
            QStringLiteral("WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

// Column and parameter names match one to one, so the values bound for a new row come from the
// same-named fields of that row.
QStringList DetalheStatements::palletInsereUsuario()
{
    return {QStringLiteral("insert into KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
            QStringLiteral("(ID_PARAMETROS_USUARIO_PALLET, CODIGO_EMPRESA, USUARIO)"),
            QStringLiteral("values"),
            QStringLiteral("(:ID_PARAMETROS_USUARIO_PALLET, :CODIGO_EMPRESA, :USUARIO)")};
}

// The set clause also rewrites the key itself, while the where clause finds the row through
// :OLD_ID_PARAMETROS_USUARIO_PALLET, a parameter apart from the new key, so a changed key still
// locates the stored row.
QStringList DetalheStatements::palletAlteraUsuario()
{
    return {QStringLiteral("update KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
            QStringLiteral("set"),
            QStringLiteral("  ID_PARAMETROS_USUARIO_PALLET = :ID_PARAMETROS_USUARIO_PALLET,"),
            QStringLiteral("  CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
            QStringLiteral("  USUARIO = :USUARIO"),
            QStringLiteral("where"),
            QStringLiteral("  ID_PARAMETROS_USUARIO_PALLET = :OLD_ID_PARAMETROS_USUARIO_PALLET")};
}

QStringList DetalheStatements::palletExcluiUsuario()
{
    // Removes only rows whose key equals the same old-key parameter the update uses.
    return {QStringLiteral("delete from KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
            QStringLiteral("where"),
            QStringLiteral("  ID_PARAMETROS_USUARIO_PALLET = :OLD_ID_PARAMETROS_USUARIO_PALLET")};
}

// Active employees with a login not yet authorised for the row's company; the
// company is a number of the row, written into the statement as the search
// dialog takes no parameters.
QStringList DetalheStatements::palletPesquisaUsuario(double empresa)
{
    // The company is truncated to an integer before it is written: an empresa of 12.0 gives "AND
    // P.CODIGO_EMPRESA = 12)", and 12.9 also gives 12. The closing parenthesis ends the NOT EXISTS
    // subquery.
    return {QStringLiteral("SELECT F.USERNAME \"Usuário\", F.NOME \"Nome\""),
            QStringLiteral("FROM KAVRO_rh.funcionario F"),
            QStringLiteral("WHERE F.username IS NOT NULL AND F.situacao = 'A'"),
            QStringLiteral("AND NOT EXISTS (SELECT 1 FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET P"),
            QStringLiteral("                 WHERE P.USUARIO = F.USERNAME"),
            QStringLiteral("                   AND P.CODIGO_EMPRESA = ") +
                QString::number(qint64(empresa)) + QStringLiteral(")")};
}

QStringList DetalheStatements::quarteioProdutosImpressao()
{
    // Lists the products whose IMPRIME_ETIQUETA_QUARTEIO equals 1, sorted by description; this
    // statement takes no parameters.
    return {QStringLiteral("SELECT PR.CODIGO_PRODUTO ,"),
            QStringLiteral("PR.DESCRICAO ,"),
            QStringLiteral("PR.IMPRIME_ETIQUETA_QUARTEIO"),
            QStringLiteral("FROM KAVRO_VEN.PRODUTO PR"),
            QStringLiteral("WHERE PR.IMPRIME_ETIQUETA_QUARTEIO = 1"),
            QStringLiteral("ORDER BY PR.DESCRICAO")};
}

QStringList DetalheStatements::quarteioPesquisaProduto()
{
    // The complement of the list above: NVL turns a null flag into 0, so products never flagged
    // also appear and can be picked.
    return {QStringLiteral("SELECT PR.CODIGO_PRODUTO \"Código\","),
            QStringLiteral("PR.DESCRICAO \"Descrição\""),
            QStringLiteral("FROM KAVRO_VEN.PRODUTO PR"),
            QStringLiteral("WHERE NVL(PR.IMPRIME_ETIQUETA_QUARTEIO,0) = 0"),
            QStringLiteral("ORDER BY PR.DESCRICAO")};
}

QStringList DetalheStatements::quarteioMarcaProduto(int imprime)
{
    // One PL/SQL block that sets the flag and commits within the statement. Any imprime other than
    // 1 writes 0: imprime 1 gives "= 1", while 2 or -1 gives "= 0". Only :CODIGO_PRODUTO is left
    // for the caller to bind.
    return {QStringLiteral("begin "),
            QStringLiteral(" UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = %1 ")
                .arg(imprime == 1 ? 1 : 0),
            QStringLiteral("  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO ;  "),
            QStringLiteral("  commit ; "), QStringLiteral("end ;  ")};
}

// The company's active layouts; the company is a number of the row, written
// into the statement as the search dialog takes no parameters.
QStringList DetalheStatements::quarteioPesquisaLayout(double empresa)
{
    // A single line, so the company number ends the statement: empresa 7 gives "... AND
    // codigo_empresa = 7".
    return {QStringLiteral(" SELECT /*PRG #5106*/ id_layout_exp \"Código\", descricao "
                           "\"Descrição\" FROM kavro_ven.layout_exp WHERE ativo = 1 AND "
                           "codigo_empresa = ") +
            QString::number(qint64(empresa))};
}

const QStringList& DetalheStatements::motivosEstorno()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and every caller shares the same list.
    static const QStringList sql{
        QStringLiteral(" select id_motivo_estorno \"Código\""),
        QStringLiteral("       ,descricao \"Descrição\""),
        QStringLiteral("from KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO"),
        QStringLiteral("order by id_motivo_estorno"),
    };
    return sql;
}

const QStringList& DetalheStatements::motivosBloqueio()
{
    // Only active reasons with TIPO 'I' are offered, sorted by description, whereas the reversal
    // reasons above come unfiltered in code order.
    static const QStringList sql{
        QStringLiteral("SELECT MBM.ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\""),
        QStringLiteral("      ,MBM.DESCRICAO \"Descrição\""),
        QStringLiteral("  FROM KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL MBM"),
        QStringLiteral(" WHERE MBM.ATIVO = 1"),
        QStringLiteral("   AND MBM.TIPO = 'I'"),
        QStringLiteral(" ORDER BY MBM.DESCRICAO ASC"),
    };
    return sql;
}

QStringList DetalheStatements::pesquisaTiposMovimento(FormaPesquisaTipo forma, QChar operacao)
{
    // The operation character is quoted once here: operacao 'E' gives "'E'", so form D ends with "
    // WHERE OPERACAO = 'E'" before its ORDER BY.
    const QString filtro = QStringLiteral("'") + operacao + QStringLiteral("'");
    switch (forma) {
    // Form A ignores operacao and lists every movement type.
    case FormaPesquisaTipo::A:
        return {QStringLiteral("select codigo_tipo_movimentacao \"Código\""),
                QStringLiteral("      ,descricao \"Descrição\""),
                QStringLiteral("      ,especie_relacionada \"Espécie\""),
                QStringLiteral("  from KAVRO_MAT.TIPO_MOVIMENTACAO")};
    case FormaPesquisaTipo::B: {
        QStringList sql{QStringLiteral("select /*PRG #5106*/ codigo_tipo_movimentacao \"Código\""),
                        QStringLiteral("      ,descricao \"Descrição\""),
                        QStringLiteral("      ,especie_relacionada \"Espécie\""),
                        QStringLiteral("  from KAVRO_MAT.TIPO_MOVIMENTACAO")};
        // Form B adds the condition only for a non-null character; with QChar() it returns the
        // same four lines as form A.
        if (!operacao.isNull())
            sql << QStringLiteral(" where OPERACAO = ") + filtro;
        return sql;
    }
    // Forms C and D always filter by operacao, and D also sorts by code.
    case FormaPesquisaTipo::C:
        return {QStringLiteral("select /*PRG #4773*/ codigo_tipo_movimentacao \"Código\""),
                QStringLiteral("      ,Descricao \"Descrição\""),
                QStringLiteral("      ,especie_relacionada \"Espécie\""),
                QStringLiteral("  from kavro_mat.tipo_movimentacao"),
                QStringLiteral(" Where operacao = ") + filtro};
    case FormaPesquisaTipo::D:
        return {QStringLiteral("SELECT /*PRG #4773*/ CODIGO_TIPO_MOVIMENTACAO \"CÓdigo\""),
                QStringLiteral("      ,DESCRICAO \"Descrição\""),
                QStringLiteral("      ,ESPECIE_RELACIONADA \"Espécie\""),
                QStringLiteral("  FROM KAVRO_MAT.TIPO_MOVIMENTACAO"),
                QStringLiteral(" WHERE OPERACAO = ") + filtro,
                QStringLiteral(" ORDER BY CODIGO_TIPO_MOVIMENTACAO")};
    // Form E ignores operacao: it always filters t.operacao = 'E' and keeps only types whose
    // species has incide_valor_custo = 1, joined on codigo_especie.
    case FormaPesquisaTipo::E:
        return {QStringLiteral("select /*PRG #4773*/ t.codigo_tipo_movimentacao \"Código\""),
                QStringLiteral("      ,t.Descricao \"Descrição\""),
                QStringLiteral("      ,t.especie_relacionada \"Espécie\""),
                QStringLiteral("  from kavro_mat.tipo_movimentacao t"),
                QStringLiteral("      ,kavro_mat.especie e"),
                QStringLiteral(" where t.codigo_especie = e.codigo_especie"),
                QStringLiteral("   and e.incide_valor_custo = 1"),
                QStringLiteral("   and t.operacao = 'E'")};
    }
    // Reached only for a value outside the five forms, which gives an empty statement.
    return {};
}

const QStringList& DetalheStatements::numeracaoEtiquetas()
{
    // SELECT * returns every column, including the ones the insert and update below write;
    // :codigo_empresa is the only parameter.
    static const QStringList sql{QStringLiteral("SELECT /*PRG #4883*/ *"),
                                 QStringLiteral("FROM kavro_pcp.parametro_numero_etiqueta"),
                                 QStringLiteral("WHERE codigo_empresa = :codigo_empresa")};
    return sql;
}

const QStringList& DetalheStatements::numeracaoEtiquetasInsere()
{
    static const QStringList sql{
        QStringLiteral("INSERT /*PRG #4883*/ INTO kavro_pcp.parametro_numero_etiqueta"),
        QStringLiteral("  (id_parametro_numero_etiqueta, codigo_empresa, numero_etiqueta,"),
        QStringLiteral("   empresa, formato_numero_caixa, imprime_empresa)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:id_parametro_numero_etiqueta, :codigo_empresa, :numero_etiqueta,"),
        QStringLiteral("   :empresa, :formato_numero_caixa, :imprime_empresa)")};
    return sql;
}

const QStringList& DetalheStatements::numeracaoEtiquetasAltera()
{
    // Unlike the other updates here, this one leaves the key and codigo_empresa as they are and
    // rewrites only the four data columns.
    static const QStringList sql{
        QStringLiteral("UPDATE /*PRG #4883*/ kavro_pcp.parametro_numero_etiqueta n"),
        QStringLiteral("   SET n.numero_etiqueta = :numero_etiqueta,"),
        QStringLiteral("       n.empresa = :empresa,"),
        QStringLiteral("       n.formato_numero_caixa = :formato_numero_caixa,"),
        QStringLiteral("       n.imprime_empresa = :imprime_empresa"),
        QStringLiteral(
            " WHERE n.id_parametro_numero_etiqueta = :OLD_id_parametro_numero_etiqueta")};
    return sql;
}

const QStringList& DetalheStatements::numeracaoEtiquetasExclui()
{
    static const QStringList sql{
        QStringLiteral("DELETE /*PRG #4883*/"),
        QStringLiteral("FROM kavro_pcp.parametro_numero_etiqueta"),
        QStringLiteral("WHERE id_parametro_numero_etiqueta = :OLD_id_parametro_numero_etiqueta")};
    return sql;
}

const QStringList& DetalheStatements::pesquisaCodigoBarras()
{
    // There is no where clause, so every row of the bar-code parameter table is listed with its
    // key field and description.
    static const QStringList sql{
        QStringLiteral(" SELECT /*PRG #5106*/ p.id_parametro_codigo_barras "
                       "\"Código\", p.campo_chave \"Chave\", descricao "
                       "\"Descrição\""),
        QStringLiteral("FROM kavro_pcp.parametro_codigo_barras p")};
    return sql;
}

// The company is a number of the row, written into the searches as the
// search dialog takes no parameters.
QStringList DetalheStatements::layoutsAtivosLA(double empresa, const QString& prefixo)
{
    // prefixo is joined straight before SELECT with nothing between them, so any separator must
    // come with prefixo itself. With an empty prefixo and empresa 3, the single line ends
    // "codigo_empresa = 3".
    return {prefixo +
            QStringLiteral("SELECT /*PRG #5106*/ id_layout_exp \"Código\", "
                           "descricao \"Descrição\" FROM kavro_ven.layout_exp "
                           "WHERE ativo = 1 AND codigo_empresa = ") +
            QString::number(qint64(empresa))};
}

QStringList DetalheStatements::layoutsAtivos(double empresa)
{
    // The same rows as layoutsAtivosLA without a prefix, split over five lines.
    return {QStringLiteral("SELECT /*PRG #5106*/ ID_LAYOUT_EXP \"Código\","),
            QStringLiteral("       DESCRICAO \"Descrição\""),
            QStringLiteral("  FROM KAVRO_VEN.LAYOUT_EXP"), QStringLiteral(" WHERE ATIVO = 1"),
            QStringLiteral("   AND CODIGO_EMPRESA = ") + QString::number(qint64(empresa))};
}

QStringList DetalheStatements::layouts(double empresa)
{
    // Unlike the searches around it, this one has no ATIVO condition, so inactive layouts are
    // listed too.
    return {QStringLiteral("SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\""),
            QStringLiteral("  FROM KAVRO_VEN.LAYOUT_EXP"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = ") + QString::number(qint64(empresa))};
}

QStringList DetalheStatements::layoutsAtivosPrePesagem(double empresa)
{
    return {QStringLiteral("SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\""),
            QStringLiteral("  FROM KAVRO_VEN.LAYOUT_EXP"),
            QStringLiteral(" WHERE ativo = 1 and CODIGO_EMPRESA = ") +
                QString::number(qint64(empresa))};
}

const QStringList& DetalheStatements::tiposPeca()
{
    // A fixed list of three piece types joined by union all. Each branch reads the configuration
    // table, so each branch yields one row per row that table holds.
    static const QStringList sql{
        QStringLiteral("select 1 ID, 'Traseiro' Descricao from kavro.config_kavro"),
        QStringLiteral("union all"),
        QStringLiteral("select 2 ID, 'P.A.' Descricao from kavro.config_kavro"),
        QStringLiteral("union all"),
        QStringLiteral("select 3 ID, 'Dianteiro' Descricao from kavro.config_kavro")};
    return sql;
}

const QStringList& DetalheStatements::produtosRetorno()
{
    // The return products of one parameter row, joined to the product table on sequencial_produto
    // to add code and description, and sorted by product code.
    static const QStringList sql{
        QStringLiteral("select ppr.*"),
        QStringLiteral(",p.codigo_produto"),
        QStringLiteral(",p.descricao descricao_produto"),
        QStringLiteral("from kavro_pcp.parametros_produto_retorno ppr"),
        QStringLiteral(",kavro_ven.produto p"),
        QStringLiteral("where ppr.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("and ppr.id_parametros = :id_parametros"),
        QStringLiteral("order by p.codigo_produto")};
    return sql;
}

const QStringList& DetalheStatements::produtosRetornoInsere()
{
    static const QStringList sql{
        QStringLiteral("insert into kavro_pcp.parametros_produto_retorno"),
        QStringLiteral("  (id_parametros_produto_retorno, id_parametros, sequencial_produto,"),
        QStringLiteral("   tipo_peca_retorno, RETORNO_MP_ETIQUETA_POR_PECA)"),
        QStringLiteral("values"),
        QStringLiteral("  (:id_parametros_produto_retorno, :id_parametros, :sequencial_produto,"),
        QStringLiteral("   :tipo_peca_retorno, :RETORNO_MP_ETIQUETA_POR_PECA)")};
    return sql;
}

const QStringList& DetalheStatements::produtosRetornoAltera()
{
    // Rewrites every column, the key included, and finds the row by
    // :old_id_parametros_produto_retorno.
    static const QStringList sql{
        QStringLiteral("update kavro_pcp.parametros_produto_retorno"),
        QStringLiteral("   set id_parametros_produto_retorno = :id_parametros_produto_retorno,"),
        QStringLiteral("       id_parametros = :id_parametros,"),
        QStringLiteral("       sequencial_produto = :sequencial_produto,"),
        QStringLiteral("       tipo_peca_retorno = :tipo_peca_retorno,"),
        QStringLiteral("       RETORNO_MP_ETIQUETA_POR_PECA = :RETORNO_MP_ETIQUETA_POR_PECA"),
        QStringLiteral(
            " where id_parametros_produto_retorno = :old_id_parametros_produto_retorno")};
    return sql;
}

const QStringList& DetalheStatements::produtosRetornoExclui()
{
    // Written as a delete without FROM, a form Oracle accepts; estornosExclui uses the same form.
    static const QStringList sql{
        QStringLiteral("delete kavro_pcp.parametros_produto_retorno"),
        QStringLiteral(
            " where id_parametros_produto_retorno = :old_id_parametros_produto_retorno")};
    return sql;
}

const QStringList& DetalheStatements::produtoRetornoEscolhido()
{
    // Looks one product up by its sequence number and returns its code, description and piece
    // type.
    static const QStringList sql{QStringLiteral("select codigo_produto, descricao, tipo_peca"),
                                 QStringLiteral("  from kavro_ven.produto"),
                                 QStringLiteral(" where sequencial_produto = :sequencial_produto")};
    return sql;
}

// Active carcass products not yet on the row's list; the row's key is a
// number of the row, written in as the search dialog takes no parameters.
QStringList DetalheStatements::pesquisaProdutoRetorno(const QVariant& idParametros)
{
    // idParametros goes in as quoted text: a key of 15 gives "and ppr.id_parametros = '15')". Only
    // products with tipo_classificacao 'CCO' and ativo 'D' are offered.
    return {
        QStringLiteral("select p.sequencial_produto \"ID\""),
        QStringLiteral("      ,p.codigo_produto \"Código\""),
        QStringLiteral("      ,p.descricao \"Descrição\""),
        QStringLiteral("  from kavro_ven.v_produto p"),
        QStringLiteral(" where p.tipo_classificacao = 'CCO'"),
        QStringLiteral("   and p.ativo = 'D'"),
        QStringLiteral("   and not exists (select 1"),
        QStringLiteral("                     from kavro_pcp.parametros_produto_retorno ppr"),
        QStringLiteral("                    where ppr.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("                      and ppr.id_parametros = '") +
            db::variantToText(idParametros) + QStringLiteral("')")};
}

QStringList DetalheStatements::pesquisaTiposOperacao(const QString& operacao)
{
    // operacao is placed between single quotes exactly as given.
    return {QStringLiteral("SELECT /*PRG #5106*/ codigo_tipo_movimentacao \"Código\", "
                           "descricao \"Descrição\", especie_relacionada \"Espécie\""),
            QStringLiteral("  FROM KAVRO_MAT.TIPO_MOVIMENTACAO"),
            QStringLiteral(" WHERE OPERACAO = '") + operacao + QStringLiteral("'")};
}

const QStringList& DetalheStatements::liberacoes()
{
    // DECODE labels each permission type: 'A' and 'D' have their own labels, and any other value,
    // 'L' included, reads as "Liberar Programação", matching the list in tiposLiberacao.
    static const QStringList sql{
        QStringLiteral("SELECT P.ID_PARAMETRO_USUARIO_LIBERACAO, "),
        QStringLiteral("P.CODIGO_EMPRESA, "),
        QStringLiteral("P.USUARIO ,"),
        QStringLiteral("P.TIPO_PERMISSAO ,"),
        QStringLiteral("DECODE(P.TIPO_PERMISSAO , 'A' , 'Liberar e Desabilitar Programação', "
                       "'D' , 'Desabilitar Programação' , 'Liberar Programação' ) DESCRICAO_TIPO"),
        QStringLiteral("FROM KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO  P"),
        QStringLiteral("WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
    return sql;
}

const QStringList& DetalheStatements::liberacoesInsere()
{
    static const QStringList sql{
        QStringLiteral("insert into KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"),
        QStringLiteral(
            "(ID_PARAMETRO_USUARIO_LIBERACAO, CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO )"),
        QStringLiteral("values"),
        QStringLiteral("(:ID_PARAMETRO_USUARIO_LIBERACAO, :CODIGO_EMPRESA, :USUARIO, "
                       ":TIPO_PERMISSAO )")};
    return sql;
}

const QStringList& DetalheStatements::liberacoesAltera()
{
    static const QStringList sql{
        QStringLiteral("update KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"),
        QStringLiteral("set"),
        QStringLiteral("  ID_PARAMETRO_USUARIO_LIBERACAO = :ID_PARAMETRO_USUARIO_LIBERACAO,"),
        QStringLiteral("  CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
        QStringLiteral("  USUARIO = :USUARIO,"),
        QStringLiteral("  TIPO_PERMISSAO = :TIPO_PERMISSAO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETRO_USUARIO_LIBERACAO = :OLD_ID_PARAMETRO_USUARIO_LIBERACAO")};
    return sql;
}

const QStringList& DetalheStatements::liberacoesExclui()
{
    static const QStringList sql{
        QStringLiteral("delete from KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETRO_USUARIO_LIBERACAO = :OLD_ID_PARAMETRO_USUARIO_LIBERACAO")};
    return sql;
}

const QStringList& DetalheStatements::tiposLiberacao()
{
    // The three permission choices as rows from DUAL, in the order A, D, L.
    static const QStringList sql{
        QStringLiteral("SELECT 'A' TIPO, 'Liberar e Desabilitar Programação' DESCRICAO FROM DUAL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 'D' TIPO, 'Desabilitar Programação' DESCRICAO FROM DUAL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 'L' TIPO, 'Liberar Programação' DESCRICAO FROM DUAL")};
    return sql;
}

const QStringList& DetalheStatements::estornos()
{
    // Both labels come from DECODE with a default: any permission other than 'T' reads as the
    // last-label-only permission, and any reading form other than 'L' or 'M' reads as both.
    static const QStringList sql{
        QStringLiteral("select p.id_parametro_usuario_estorno,"),
        QStringLiteral("       p.codigo_empresa,"),
        QStringLiteral("       p.usuario,"),
        QStringLiteral("       p.tipo_permissao_estorno,"),
        QStringLiteral("       decode(p.tipo_permissao_estorno,'T','Permite Estornar qualquer "
                       "Etiqueta','Permite Estornar somente a última etiqueta gerada' "
                       ")permissao_estorno_descricao,"),
        QStringLiteral("       p.forma_leitura,"),
        QStringLiteral("       decode(p.forma_leitura,'L','Leitor','M','Manual','Ambas (Leitor e "
                       "Manual)' ) forma_leitura_descricao"),
        QStringLiteral("from kavro_pcp.parametro_usuario_estorno p"),
        QStringLiteral("where p.codigo_empresa = :codigo_empresa")};
    return sql;
}

const QStringList& DetalheStatements::estornosInsere()
{
    static const QStringList sql{
        QStringLiteral("insert into kavro_pcp.parametro_usuario_estorno"),
        QStringLiteral("  (id_parametro_usuario_estorno, codigo_empresa, usuario, "
                       "tipo_permissao_estorno, forma_leitura)"),
        QStringLiteral("values"),
        QStringLiteral("  (:id_parametro_usuario_estorno, :codigo_empresa, :usuario, "
                       ":tipo_permissao_estorno, :forma_leitura)")};
    return sql;
}

const QStringList& DetalheStatements::estornosAltera()
{
    // As with the other keyed updates, the new key is written in the set clause and the stored row
    // is found by the old-key parameter.
    static const QStringList sql{
        QStringLiteral("update kavro_pcp.parametro_usuario_estorno"),
        QStringLiteral("set"),
        QStringLiteral("  id_parametro_usuario_estorno = :id_parametro_usuario_estorno,"),
        QStringLiteral("  codigo_empresa = :codigo_empresa,"),
        QStringLiteral("  usuario = :usuario,"),
        QStringLiteral("  tipo_permissao_estorno = :tipo_permissao_estorno,"),
        QStringLiteral("  forma_leitura = :forma_leitura"),
        QStringLiteral("where id_parametro_usuario_estorno = :old_id_parametro_usuario_estorno")};
    return sql;
}

const QStringList& DetalheStatements::estornosExclui()
{
    static const QStringList sql{
        QStringLiteral("delete kavro_pcp.parametro_usuario_estorno"),
        QStringLiteral("where id_parametro_usuario_estorno = :old_id_parametro_usuario_estorno")};
    return sql;
}

// Builds the user search for whichever permission table tabela names; the name is inserted as
// given into the NOT EXISTS subquery.
QStringList DetalheStatements::pesquisaUsuarioPermissao(const QString& tabela, double empresa,
                                                        bool somenteAtivos)
{
    // The company is a number of the row, never text the user typed.
    const QString codigo = QString::number(qint64(empresa));
    QStringList sql{QStringLiteral("select F.CODIGO_FUNCIONARIO \"Código\","),
                    QStringLiteral("       F.USERNAME \"Usuário\","),
                    QStringLiteral("       F.Nome \"Nome\""),
                    QStringLiteral("from KAVRO_RH.FUNCIONARIO F"),
                    QStringLiteral("where F.USERNAME  is not null")};
    // When somenteAtivos is false, employees with a login are offered whatever their SITUACAO.
    if (somenteAtivos)
        sql << QStringLiteral("and F.SITUACAO     = 'A' ");
    // With empresa 5 the tail reads "where P.CODIGO_EMPRESA = 5 and P.USUARIO = F.USERNAME)",
    // which leaves out users already on that company's list.
    sql << QStringLiteral("and not exists (select 1 from %1 P").arg(tabela)
        << QStringLiteral("                where P.CODIGO_EMPRESA = %1").arg(codigo)
        << QStringLiteral("                  and P.USUARIO = F.USERNAME)");
    return sql;
}

const QStringList& DetalheStatements::parametroDaEmpresa()
{
    // Reads the whole parameter row selected by :id_parametros.
    static const QStringList sql{QStringLiteral("SELECT /*PRG #5106*/ p.*"),
                                 QStringLiteral("FROM kavro_pcp.parametros p"),
                                 QStringLiteral("WHERE p.id_parametros = :id_parametros")};
    return sql;
}
