/*
 * Holds the fixed statements of the workstation copy as static lists, each built on first use and
 * then shared. They cover three steps: listing the possible origins, finding the row a copy would
 * overwrite, and calling the database's copy routine with the origin id and the destination name.
 */
#include "ParametroBalancaCopiaStatements.h"

const QStringList& ParametroBalancaCopiaStatements::estacoes()
{
    // The label column puts the company code, formatted to two digits, in parentheses before the
    // station, so company 3 with station CAIXA reads (03) CAIXA; TRIM removes the sign space
    // to_char leaves.
    static const QStringList sql{
        QStringLiteral("SELECT /*PRG #7619*/ pb.id_parametro_balanca,"),
        QStringLiteral("       pb.codigo_empresa,"),
        QStringLiteral("       pb.balanca,"),
        QStringLiteral("       pb.estacao,"),
        QStringLiteral("       '('|| TRIM(to_char(pb.codigo_empresa,'00')) ||') '|| pb.estacao "
                       "desc_estacao"),
        QStringLiteral("  FROM kavro_pcp.parametro_balanca pb"),
        QStringLiteral(" ORDER BY pb.codigo_empresa, pb.estacao"),
    };
    return sql;
}

// The workstation the copy would overwrite: the destination computer of the
// session's company (the origin's when the session names none), as the
// database's copy finds it.
const QStringList& ParametroBalancaCopiaStatements::destino()
{
    // Both station names are upper-cased, so the match ignores case; a null :CODIGO_EMPRESA falls
    // back to the origin row's company.
    static const QStringList sql{
        QStringLiteral("SELECT /*PRG #7619*/ pb.id_parametro_balanca, pb.estacao, pb.nome_alias"),
        QStringLiteral("  FROM kavro_pcp.parametro_balanca pb"),
        QStringLiteral(" WHERE pb.codigo_empresa = NVL(:CODIGO_EMPRESA,"),
        QStringLiteral("         (SELECT o.codigo_empresa FROM kavro_pcp.parametro_balanca o"),
        QStringLiteral("           WHERE o.id_parametro_balanca = :ID_PARAMETRO_BALANCA_ORIGEM))"),
        QStringLiteral("   AND UPPER(pb.estacao) = UPPER(:ESTACAO_DESTINO)"),
    };
    return sql;
}

const QStringList& ParametroBalancaCopiaStatements::copia()
{
    // The parameters have the same names as in destino, so the values bound there can be bound
    // here too.
    static const QStringList sql{
        QStringLiteral("BEGIN"),
        QStringLiteral("  KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca("
                       ":ID_PARAMETRO_BALANCA_ORIGEM, :ESTACAO_DESTINO);"),
        QStringLiteral("END;"),
    };
    return sql;
}
