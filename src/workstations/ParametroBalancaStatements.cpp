/*
 * Builds the workstation-row statements from two column lists, so the select, the insert and the
 * update draw from the same names. colunasSomenteInsert holds the columns only the insert writes,
 * colunasAlteradas holds those both the insert and the update write, and the read-only column is
 * appended to the select alone. lista, insere and altera each assemble their text once, in a
 * lambda run on the first call, then return the cached list by reference; exclui and desossa are
 * fixed text. comPrefixo turns a column list into one statement line per column.
 */
#include "ParametroBalancaStatements.h"

namespace {

// Returns one line per column: prefixo, then the column, then separador after every column except
// the last and fim after the last. Example: columns A and B with prefix ":", separator "," and end
// ")" give ":A," and ":B)". An empty list gives no lines.
QStringList comPrefixo(const QStringList& colunas, const QString& prefixo, const QString& separador,
                       const QString& fim)
{
    QStringList linhas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        linhas.append(prefixo + colunas.at(i) + (i + 1 < colunas.size() ? separador : fim));
    return linhas;
}

} // namespace

const QStringList& ParametroBalancaStatements::colunasAlteradas()
{
    // Order matters for insere, which lists these after the insert-only columns and repeats that
    // order in its values clause. altera binds each column by its own name, so order does not
    // affect it.
    static const QStringList colunas{
        // identification
        QStringLiteral("ESTACAO"), QStringLiteral("NOME_ALIAS"),
        QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"), QStringLiteral("TAMANHO_STRING_LEITOR_PH"),
        QStringLiteral("UTILIZA_RFID"),
        // "Geral"
        QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCAO"),
        QStringLiteral("USA_SPOOL_IMPRESSAO_ETIQUETA"), QStringLiteral("PERMITE_ENDERECAR_CAMARA"),
        QStringLiteral("TERMINAL_DIF"), QStringLiteral("UTILIZA_TERMINAL_DESOSSA"),
        QStringLiteral("TROCAR_PROD_BALANCA_ZERADA"), QStringLiteral("PLC_COMUNICACAO"),
        QStringLiteral("PLC_TAG_SERVER"), QStringLiteral("PLC_TAG_IDENTIFICADOR"),
        QStringLiteral("PLC_TAG_READ_ITEM1"), QStringLiteral("PLC_TAG_WRITE_ITEM1"),
        // "Leitor"
        QStringLiteral("TIPO_LEITOR"), QStringLiteral("PORTA_LEITOR"),
        QStringLiteral("BITS_SEGUNDOS_LEITOR"), QStringLiteral("BITS_DADOS_LEITOR"),
        QStringLiteral("PARIDADE_LEITOR"), QStringLiteral("BITS_PARADA_LEITOR"),
        QStringLiteral("CONTROLE_FLUXO_LEITOR"), QStringLiteral("STRING_INICIO_LEITOR"),
        QStringLiteral("STRING_FIM_LEITOR"), QStringLiteral("TAMANHO_STRING_LEITOR"),
        QStringLiteral("ENVIAR_FEEDBACK_LEITOR_SERIAL"), QStringLiteral("ATIVA_LEITOR_2"),
        QStringLiteral("TIPO_LEITOR_2"), QStringLiteral("PORTA_LEITOR_2"),
        QStringLiteral("BITS_SEGUNDOS_LEITOR_2"), QStringLiteral("BITS_DADOS_LEITOR_2"),
        QStringLiteral("PARIDADE_LEITOR_2"), QStringLiteral("BITS_PARADA_LEITOR_2"),
        QStringLiteral("CONTROLE_FLUXO_LEITOR_2"), QStringLiteral("STRING_INICIO_LEITOR_2"),
        QStringLiteral("STRING_FIM_LEITOR_2"), QStringLiteral("TAMANHO_STRING_LEITOR_2"),
        QStringLiteral("ENV_FEEDBACK_LEITOR_SERIAL_2"),
        // "Impressora"
        QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"), QStringLiteral("PORTA_IMPRESSORA_1"),
        QStringLiteral("PORTA_IMPRESSORA_2"), QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA"),
        // "Leitor PH"
        QStringLiteral("UTILIZA_LEITOR_PH"), QStringLiteral("TIPO_LEITOR_PH"),
        QStringLiteral("PORTA_LEITOR_PH"), QStringLiteral("BITS_SEGUNDOS_LEITOR_PH"),
        QStringLiteral("BITS_DADOS_LEITOR_PH"), QStringLiteral("PARIDADE_LEITOR_PH"),
        QStringLiteral("BITS_PARADA_LEITOR_PH"), QStringLiteral("CONTROLE_FLUXO_LEITOR_PH"),
        QStringLiteral("STRING_INICIO_LEITOR_PH"), QStringLiteral("STRING_FIM_LEITOR_PH"),
        QStringLiteral("POSICAO_INICIO_MEDICAO_PH"), QStringLiteral("TAMANHO_MEDICAO_PH"),
        QStringLiteral("NUMERO_DECIMAIS_MEDICAO_PH"),
        // "Equipamento Classificador"
        QStringLiteral("EQUIP_CLAS_UTILIZA"), QStringLiteral("EQUIP_CLAS_PORTA"),
        QStringLiteral("EQUIP_CLAS_BITS_SEGUNDOS"), QStringLiteral("EQUIP_CLAS_BITS_DADOS"),
        QStringLiteral("EQUIP_CLAS_PARIDADE"), QStringLiteral("EQUIP_CLAS_BITS_PARADA"),
        QStringLiteral("EQUIP_CLAS_CONTROLE_FLUXO"), QStringLiteral("EQUIP_CLAS_CARC_INI_STR"),
        QStringLiteral("EQUIP_CLAS_CARC_FIM_STR"), QStringLiteral("EQUIP_CLAS_INICIO_TOUCINHO"),
        QStringLiteral("EQUIP_CLAS_TAMANHO_TOUCINHO"), QStringLiteral("EQUIP_CLAS_INICIO_LOMBO"),
        QStringLiteral("EQUIP_CLAS_TAMANHO_LOMBO"), QStringLiteral("EQUIP_CLAS_INICIO_PCM"),
        QStringLiteral("EQUIP_CLAS_TAMANHO_PCM")};
    return colunas;
}

const QStringList& ParametroBalancaStatements::colunasSomenteInsert()
{
    // None of these appears in altera, so an update never writes them; after the insert, a change
    // to the key, the company or any single-scale setting stays in the row unsaved.
    static const QStringList colunas{QStringLiteral("ID_PARAMETRO_BALANCA"),
                                     QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("ID_ANTENA_RFID"),
                                     QStringLiteral("BALANCA"),
                                     QStringLiteral("ID_BALANCA"),
                                     QStringLiteral("PORTA"),
                                     QStringLiteral("BITS_SEGUNDOS"),
                                     QStringLiteral("BITS_DADOS"),
                                     QStringLiteral("PARIDADE"),
                                     QStringLiteral("BITS_PARADA"),
                                     QStringLiteral("CONTROLE_FLUXO"),
                                     QStringLiteral("SLEEP"),
                                     QStringLiteral("TAMANHO_STRING"),
                                     QStringLiteral("INICIO_STRING"),
                                     QStringLiteral("FIM_STRING"),
                                     QStringLiteral("NUMERO_DECIMAIS"),
                                     QStringLiteral("POSICOES_PESO"),
                                     QStringLiteral("POSICOES_ESTAB"),
                                     QStringLiteral("CARACTER_ESTAB"),
                                     QStringLiteral("CARACTER_ZERADA"),
                                     QStringLiteral("QUANTIDADE_VERIFICACAO_PESO"),
                                     QStringLiteral("VARIACAO_VERIFICACAO_PESO"),
                                     QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCA"),
                                     QStringLiteral("ARMAZENA_BUFFER"),
                                     QStringLiteral("MASCARA_STRING_PESO"),
                                     QStringLiteral("INTERVALO_PESO")};
    return colunas;
}

const QStringList& ParametroBalancaStatements::lista()
{
    // Select column order: insert-only columns, then changed columns, then the read-only column,
    // then the joined model and antenna columns.
    static const QStringList linhas = [] {
        QStringList colunas = colunasSomenteInsert();
        colunas += colunasAlteradas();
        colunas.append(colunaSomenteLeitura());
        QStringList l{QStringLiteral("select /*PRG #5106*/ t.* from ("),
                      QStringLiteral("  select")};
        // The separator and the end are both commas because more select items follow the last P.
        // column.
        l += comPrefixo(colunas, QStringLiteral("         P."), QStringLiteral(","),
                        QStringLiteral(","));
        // With NVL, a workstation with no scale model, or one whose model is absent from the outer
        // join, reports routine F. The two DECODEs turn the antenna's communication code and
        // reader model into captions; an unlisted code gives null. The antenna's PORTA is renamed
        // PORTA_RFID so it does not clash with P.PORTA.
        l += QStringList{
            QStringLiteral("         NVL(B.ROTINA, 'F') ROTINA,"),
            QStringLiteral("         B.NOME_MODELO_BALANCA,"),
            QStringLiteral(
                "         DECODE(R.TIPO_COMUNICACAO,'S','Serial','T','TCP/IP','U','USB') "
                "DESC_COMUNICACAO,"),
            QStringLiteral("         DECODE(R.MODELO_LEITOR,1,'EDGE 50 AUTO ID',2,'EDGE 50 TCPIP') "
                           "DESC_MODELO_LEITOR,"),
            QStringLiteral("         R.TEMPO_LEITURA,"),
            QStringLiteral("         R.IP,"),
            QStringLiteral("         R.PORTA PORTA_RFID"),
            QStringLiteral("    from KAVRO_PCP.PARAMETRO_BALANCA P,"),
            QStringLiteral("         KAVRO_PCP.BALANCA B,"),
            QStringLiteral("         KAVRO_PCP.ANTENA_RFID R"),
            QStringLiteral("   where P.ID_BALANCA = B.ID_BALANCA(+)"),
            QStringLiteral("     and P.ID_ANTENA_RFID = R.ID_ANTENA_RFID(+)"),
            QStringLiteral("     and P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   order by P.ID_PARAMETRO_BALANCA"),
            QStringLiteral(") t")};
        return l;
    }();
    return linhas;
}

const QStringList& ParametroBalancaStatements::insere()
{
    static const QStringList linhas = [] {
        // Uses the same insert-only plus changed columns as lista, minus the read-only column;
        // neither insere nor altera writes CASAS_DECIMAIS_ARREDONDA_PESO.
        QStringList colunas = colunasSomenteInsert();
        colunas += colunasAlteradas();
        QStringList l{QStringLiteral("insert /*PRG #5106*/ into kavro_pcp.parametro_balanca")};
        // Bare column names with no end mark; the parentheses are glued onto the first and last
        // lines next.
        l += comPrefixo(colunas, QStringLiteral("  "), QStringLiteral(","), QString());
        // l.first() is the insert header, so "(" follows the table name. Because the column lists
        // are non-empty, l.last() is the final column line, and it gets ")".
        l.first() += QStringLiteral(" (");
        l.last() += QStringLiteral(")");
        l.append(QStringLiteral("values ("));
        // Each placeholder is the column name behind a colon, and the last one closes the values
        // list with ")". Example: the first two lines read "  :ID_PARAMETRO_BALANCA," and "
        // :CODIGO_EMPRESA,".
        l += comPrefixo(colunas, QStringLiteral("  :"), QStringLiteral(","), QStringLiteral(")"));
        return l;
    }();
    return linhas;
}

const QStringList& ParametroBalancaStatements::altera()
{
    static const QStringList linhas = [] {
        QStringList l{QStringLiteral("UPDATE /*PRG #5106*/ kavro_pcp.parametro_balanca"),
                      QStringLiteral("SET")};
        // Emits one "COL = :COL" line per changed column, with a comma on every line but the last.
        // colunasAlteradas returns the same static list on each call, so the repeated calls inside
        // the loop all read one list.
        for (qsizetype i = 0; i < colunasAlteradas().size(); ++i) {
            const QString& coluna = colunasAlteradas().at(i);
            l.append(QStringLiteral("  ") + coluna + QStringLiteral(" = :") + coluna +
                     (i + 1 < colunasAlteradas().size() ? QStringLiteral(",") : QString()));
        }
        // The row is found by :OLD_ID_PARAMETRO_BALANCA, the key as it was read;
        // ID_PARAMETRO_BALANCA itself is not in the SET list.
        l.append(QStringLiteral("WHERE ID_PARAMETRO_BALANCA"));
        l.append(QStringLiteral("  = :OLD_ID_PARAMETRO_BALANCA"));
        return l;
    }();
    return linhas;
}

const QStringList& ParametroBalancaStatements::exclui()
{
    // Deletes by the key as it was read, the same as altera.
    static const QStringList linhas{
        QStringLiteral("delete /*PRG #5106*/ from kavro_pcp.parametro_balanca"),
        QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETRO_BALANCA = :OLD_ID_PARAMETRO_BALANCA")};
    return linhas;
}

const QStringList& ParametroBalancaStatements::desossa()
{
    // Three fixed rows from dual with codes 0, 1 and 2 and their captions. Plain union, rather
    // than union all, would drop duplicate rows, but none exist here.
    static const QStringList linhas{
        QStringLiteral("select 0 codigo, 'Nenhum' descricao from dual"), QStringLiteral("union"),
        QStringLiteral("select 1 codigo, 'Entrada Desossa' descricao from dual"),
        QStringLiteral("union"),
        QStringLiteral("select 2 codigo, 'Saída Desossa' descricao from dual")};
    return linhas;
}
