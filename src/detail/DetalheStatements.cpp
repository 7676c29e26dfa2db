#include "DetalheStatements.h"

QStringList DetalheStatements::palletUsuarios()
{
    return {QStringLiteral("SELECT P.ID_PARAMETROS_USUARIO_PALLET, P.CODIGO_EMPRESA, P.USUARIO"),
            QStringLiteral("FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET P"),
            QStringLiteral("WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

QStringList DetalheStatements::palletInsereUsuario()
{
    return {QStringLiteral("insert into KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
            QStringLiteral("(ID_PARAMETROS_USUARIO_PALLET, CODIGO_EMPRESA, USUARIO)"),
            QStringLiteral("values"),
            QStringLiteral("(:ID_PARAMETROS_USUARIO_PALLET, :CODIGO_EMPRESA, :USUARIO)")};
}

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
    return {QStringLiteral("delete from KAVRO_PCP.PARAMETROS_USUARIO_PALLET"),
            QStringLiteral("where"),
            QStringLiteral("  ID_PARAMETROS_USUARIO_PALLET = :OLD_ID_PARAMETROS_USUARIO_PALLET")};
}

// Active employees with a login not yet authorised for the row's company; the
// company is a number of the row, written into the statement as the search
// dialog takes no parameters.
QStringList DetalheStatements::palletPesquisaUsuario(double empresa)
{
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
    return {QStringLiteral("SELECT PR.CODIGO_PRODUTO ,"),
            QStringLiteral("PR.DESCRICAO ,"),
            QStringLiteral("PR.IMPRIME_ETIQUETA_QUARTEIO"),
            QStringLiteral("FROM KAVRO_VEN.PRODUTO PR"),
            QStringLiteral("WHERE PR.IMPRIME_ETIQUETA_QUARTEIO = 1"),
            QStringLiteral("ORDER BY PR.DESCRICAO")};
}

QStringList DetalheStatements::quarteioPesquisaProduto()
{
    return {QStringLiteral("SELECT PR.CODIGO_PRODUTO \"Código\","),
            QStringLiteral("PR.DESCRICAO \"Descrição\""),
            QStringLiteral("FROM KAVRO_VEN.PRODUTO PR"),
            QStringLiteral("WHERE NVL(PR.IMPRIME_ETIQUETA_QUARTEIO,0) = 0"),
            QStringLiteral("ORDER BY PR.DESCRICAO")};
}

QStringList DetalheStatements::quarteioMarcaProduto(int imprime)
{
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
    return {QStringLiteral(" SELECT /*PRG #5106*/ id_layout_exp \"Código\", descricao "
                           "\"Descrição\" FROM kavro_ven.layout_exp WHERE ativo = 1 AND "
                           "codigo_empresa = ") +
            QString::number(qint64(empresa))};
}

const QStringList& DetalheStatements::motivosEstorno()
{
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
