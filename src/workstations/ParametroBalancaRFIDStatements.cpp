/*
 * Holds each SQL statement for a workstation's RFID antenna links as a function-local static
 * string list. The list is built once, on the first call, and returned by reference, so every
 * caller shares one instance. lista joins the link rows to the antenna catalogue, and antenas
 * reads the catalogue alone. antenaEmUso looks for links to one antenna. insere, altera and exclui
 * are the writes, keyed by the link id, where the OLD_ prefix names the key the row had when it
 * was read.
 */
#include "ParametroBalancaRFIDStatements.h"

const QStringList& ParametroBalancaRFIDStatements::lista()
{
    // The (+) on the catalogue side makes an outer join, so a link whose antenna is missing from
    // the catalogue still appears, with null catalogue columns. DECODE turns the communication
    // code into a caption: S gives Serial, T gives TCP-IP, and any other value, null included,
    // gives USB.
    static const QStringList sql{
        QStringLiteral("SELECT RFIDI.ID_PARAMETRO_BALANCA_RFID,"),
        QStringLiteral("       RFIDI.ID_PARAMETRO_BALANCA,"),
        QStringLiteral("       RFIDI.ID_ANTENA_RFID,"),
        QStringLiteral("       RFIDI.PADRAO,"),
        QStringLiteral("       RFID.DESCRICAO,"),
        QStringLiteral("       DECODE(RFID.TIPO_COMUNICACAO, 'S', 'Serial', 'T', 'TCP-IP', 'USB') "
                       "TIPO_COMUNICACAO,"),
        QStringLiteral("       RFID.IP,"),
        QStringLiteral("       RFID.PORTA,"),
        QStringLiteral("       RFID.DELIMITADOR_RFID"),
        QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID RFIDI,"),
        QStringLiteral("       KAVRO_PCP.ANTENA_RFID RFID"),
        QStringLiteral(" WHERE RFIDI.ID_ANTENA_RFID = RFID.ID_ANTENA_RFID(+)"),
        QStringLiteral("   AND RFIDI.ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA"),
    };
    return sql;
}

const QStringList& ParametroBalancaRFIDStatements::antenas()
{
    // Reads the whole catalogue with no filter and no order. Its communication caption uses the
    // same DECODE as lista, so both lists show the same text for a given code.
    static const QStringList sql{
        QStringLiteral("SELECT RFID.ID_ANTENA_RFID,"),
        QStringLiteral("       RFID.DESCRICAO,"),
        QStringLiteral("       DECODE(RFID.TIPO_COMUNICACAO, 'S', 'Serial', 'T', 'TCP-IP', 'USB') "
                       "TIPO_COMUNICACAO,"),
        QStringLiteral("       RFID.IP,"),
        QStringLiteral("       RFID.PORTA,"),
        QStringLiteral("       RFID.DELIMITADOR_RFID"),
        QStringLiteral("  FROM KAVRO_PCP.ANTENA_RFID RFID"),
    };
    return sql;
}

// Workstations (of any company) holding an antenna; with :ESTACAO empty, all
// computers, otherwise the computers of that name.
const QStringList& ParametroBalancaRFIDStatements::antenaEmUso()
{
    // Joins each link to its workstation row so that the station name B.ESTACAO can be tested.
    // :ESTACAO is bound once but appears twice. The result has one row per matching link, so an
    // antenna linked to two stations gives two rows.
    static const QStringList sql{
        QStringLiteral("SELECT RFID.ID_ANTENA_RFID"),
        QStringLiteral("  FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID RFID,"),
        QStringLiteral("       KAVRO_PCP.PARAMETRO_BALANCA B"),
        QStringLiteral(" WHERE RFID.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA"),
        QStringLiteral("   AND RFID.ID_ANTENA_RFID = :ID_ANTENA"),
        QStringLiteral("   AND B.ESTACAO = DECODE(:ESTACAO, '', B.ESTACAO, :ESTACAO)"),
    };
    return sql;
}

const QStringList& ParametroBalancaRFIDStatements::insere()
{
    // The link id arrives as a parameter, like the other three columns; no sequence is read in
    // this statement.
    static const QStringList sql{
        QStringLiteral("insert into KAVRO_PCP.PARAMETRO_BALANCA_RFID"),
        QStringLiteral("  (ID_PARAMETRO_BALANCA_RFID, ID_PARAMETRO_BALANCA, "
                       "ID_ANTENA_RFID, PADRAO)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ID_PARAMETRO_BALANCA_RFID, :ID_PARAMETRO_BALANCA, "
                       ":ID_ANTENA_RFID, :PADRAO)")};
    return sql;
}

const QStringList& ParametroBalancaRFIDStatements::altera()
{
    // Writes all four columns, the key included, and finds the row by
    // :OLD_ID_PARAMETRO_BALANCA_RFID. A change to the link id itself therefore still updates the
    // row it came from.
    static const QStringList sql{
        QStringLiteral("update KAVRO_PCP.PARAMETRO_BALANCA_RFID"),
        QStringLiteral("set"),
        QStringLiteral("  ID_PARAMETRO_BALANCA_RFID = :ID_PARAMETRO_BALANCA_RFID,"),
        QStringLiteral("  ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA,"),
        QStringLiteral("  ID_ANTENA_RFID = :ID_ANTENA_RFID,"),
        QStringLiteral("  PADRAO = :PADRAO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETRO_BALANCA_RFID = :OLD_ID_PARAMETRO_BALANCA_RFID")};
    return sql;
}

const QStringList& ParametroBalancaRFIDStatements::exclui()
{
    // Deletes by the key as it was read, the same OLD_ parameter that altera matches on.
    static const QStringList sql{
        QStringLiteral("delete from KAVRO_PCP.PARAMETRO_BALANCA_RFID"), QStringLiteral("where"),
        QStringLiteral("  ID_PARAMETRO_BALANCA_RFID = :OLD_ID_PARAMETRO_BALANCA_RFID")};
    return sql;
}
