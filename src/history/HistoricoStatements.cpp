/*
 * Builds the SQL text of the change history. Fixed statements are shared static line lists, and
 * the history window's list statement is assembled per filter. Two statements splice in a table
 * name and key, both taken from the fixed tabelas() list. Callers bind every named parameter
 * themselves, and a table name reaches SQL only through a Tabela entry that tabela() finds by
 * exact name. lista() puts its filter conditions inside a subselect and ends with marker comments,
 * so the window's filter builder can add its own WHERE and ORDER BY after them.
 */
#include "HistoricoStatements.h"

const QList<HistoricoStatements::Tabela>& HistoricoStatements::tabelas()
{
    // Built once on first call and never changed, so the pointers tabela() returns stay valid.
    // Each entry holds the name as TABELA stores it, the key column ID_REGISTRO refers to, and the
    // window's caption.
    static const QList<Tabela> lista{
        {QStringLiteral("KAVRO_PCP.PARAMETROS"), QStringLiteral("ID_PARAMETROS"),
         QStringLiteral("Parâmetros")},
        {QStringLiteral("KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO"),
         QStringLiteral("ID_PARAMETROS_PRODUTO_RETORNO"), QStringLiteral("Produtos de Retorno")},
        {QStringLiteral("KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
         QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"), QStringLiteral("Usuários Pallet")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"),
         QStringLiteral("ID_PARAMETRO_USUARIO_LIBERACAO"), QStringLiteral("Usuários Liberação")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO"),
         QStringLiteral("ID_PARAMETRO_USUARIO_ESTORNO"), QStringLiteral("Usuários Estorno")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA"),
         QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), QStringLiteral("Numeração Etiquetas")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
         QStringLiteral("Estações de Trabalho")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
         QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), QStringLiteral("Balanças da Estação")},
        {QStringLiteral("KAVRO_PCP.PARAMETRO_BALANCA_RFID"),
         QStringLiteral("ID_PARAMETRO_BALANCA_RFID"), QStringLiteral("Antenas da Estação")},
        {QStringLiteral("KAVRO_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
         QStringLiteral("Produto (Etiqueta Quarteio)")},
    };
    return lista;
}

const HistoricoStatements::Tabela* HistoricoStatements::tabela(const QString& nome)
{
    // Linear, case-sensitive search; a name that differs only in case gives nullptr.
    for (const Tabela& t : tabelas())
        if (t.nome == nome)
            return &t;
    return nullptr;
}

QStringList HistoricoStatements::lista()
{
    // All filter flags off: only the company condition.
    return lista(Filtro());
}

QStringList HistoricoStatements::lista(const Filtro& filtro)
{
    // Captions from tabelas() go into a CASE as literals. A table outside the list shows its raw
    // TABELA value through ELSE.
    QString descricao = QStringLiteral("       CASE H.TABELA");
    for (const Tabela& t : tabelas())
        descricao += QStringLiteral(" WHEN '%1' THEN '%2'").arg(t.nome, t.descricao);
    descricao += QStringLiteral(" ELSE H.TABELA END DESCRICAO_TABELA,");
    QStringList lines{
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT H.ID_HISTORICO_ALTERACAO, H.DATA_ALTERACAO, H.USUARIO_BANCO, "
                       "H.USUARIO, H.TABELA,"),
        descricao,
        QStringLiteral("       H.ID_REGISTRO, H.OPERACAO,"),
        QStringLiteral("       CASE H.OPERACAO WHEN 'I' THEN 'Inclusão' WHEN 'U' THEN "
                       "'Alteração' ELSE 'Exclusão' END DESCRICAO_OPERACAO"),
        QStringLiteral("  FROM KAVRO_PCP.HISTORICO_ALTERACAO H"),
        // Products are shared: their flag's changes have no company.
        QStringLiteral(" WHERE (H.CODIGO_EMPRESA = :CODIGO_EMPRESA OR H.CODIGO_EMPRESA IS NULL)"),
    };
    // Each set flag adds one condition with its parameter. The caller must bind exactly the
    // parameters of the flags it set, because an unset flag's parameter is not in the text.
    if (filtro.dataInicial)
        lines << QStringLiteral("   AND H.DATA_ALTERACAO >= :DATA_INICIAL");
    if (filtro.dataFinal)
        lines << QStringLiteral("   AND H.DATA_ALTERACAO < :DATA_FINAL");
    if (filtro.usuario)
        lines << QStringLiteral("   AND (UPPER(H.USUARIO) LIKE :USUARIO_ERP OR "
                                "UPPER(H.USUARIO_BANCO) LIKE :USUARIO_BANCO)");
    if (filtro.tabela)
        lines << QStringLiteral("   AND H.TABELA = :TABELA");
    // Through EXISTS, a change whose recorded columns match :COLUNA appears once, however many of
    // its columns match.
    if (filtro.coluna)
        lines << QStringLiteral(
                     "   AND EXISTS (SELECT 1 FROM KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA C")
              << QStringLiteral("                WHERE C.ID_HISTORICO_ALTERACAO = "
                                "H.ID_HISTORICO_ALTERACAO")
              << QStringLiteral("                  AND C.COLUNA LIKE :COLUNA)");
    // The conditions sit inside the subselect aliased HISTORICO. The outer part keeps the marker
    // comments for the filter builder. The default order breaks ties on equal dates by descending
    // id.
    lines << QStringLiteral(") HISTORICO") << QStringLiteral("/* Clausula WHERE */")
          << QStringLiteral("/* Clausula ORDER BY */")
          << QStringLiteral("ORDER BY DATA_ALTERACAO DESC, ID_HISTORICO_ALTERACAO DESC");
    return lines;
}

const QStringList& HistoricoStatements::colunas()
{
    // Ordered by column name. Both the detail grid and anteriores list columns alphabetically, and
    // desfaz numbers its V1, V2, … parameters in that order.
    static const QStringList lines{
        QStringLiteral("SELECT COLUNA, TIPO_VALOR, VALOR_ANTERIOR, VALOR_NOVO"),
        QStringLiteral("  FROM KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA"),
        QStringLiteral(" WHERE ID_HISTORICO_ALTERACAO = :ID_HISTORICO_ALTERACAO"),
        QStringLiteral(" ORDER BY COLUNA"),
    };
    return lines;
}

const QStringList& HistoricoStatements::alteracao()
{
    static const QStringList lines{
        QStringLiteral("SELECT ID_HISTORICO_ALTERACAO, TABELA, ID_REGISTRO, OPERACAO"),
        QStringLiteral("  FROM KAVRO_PCP.HISTORICO_ALTERACAO"),
        QStringLiteral(" WHERE ID_HISTORICO_ALTERACAO = :ID_HISTORICO_ALTERACAO"),
    };
    return lines;
}

const QStringList& HistoricoStatements::posteriores()
{
    // "Later" is taken as a larger ID_HISTORICO_ALTERACAO. Newest first is the order in which apos
    // rolls the changes back.
    static const QStringList lines{
        QStringLiteral("SELECT ID_HISTORICO_ALTERACAO, OPERACAO"),
        QStringLiteral("  FROM KAVRO_PCP.HISTORICO_ALTERACAO"),
        QStringLiteral(" WHERE TABELA = :TABELA"),
        QStringLiteral("   AND ID_REGISTRO = :ID_REGISTRO"),
        QStringLiteral("   AND ID_HISTORICO_ALTERACAO > :ID_HISTORICO_ALTERACAO"),
        QStringLiteral(" ORDER BY ID_HISTORICO_ALTERACAO DESC"),
    };
    return lines;
}

QString HistoricoStatements::camposDaTabela(const Tabela& tabela)
{
    // WHERE 1 = 0 returns no row but the complete field list, which is all colunasReais reads.
    return QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela.nome);
}

QString HistoricoStatements::registro(const Tabela& tabela)
{
    // The entry's key column is spliced into the text; the key value itself is bound.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID_REGISTRO")
        .arg(tabela.nome, tabela.chave);
}
