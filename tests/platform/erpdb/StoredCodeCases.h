#pragma once

// Cases of the stored code that every database must pass alike: the routines'
// inputs with what they give back or fail with.

#include <QString>
#include <QVariant>
#include <QtTest>

// Columns login, flags ("NO_INSERT NO_UPDATE NO_DELETE") of the demo users.
inline void addLoginFlagRows()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("flags");
    QTest::newRow("full rights") << "kavro"
                                 << "0 0 0";
    QTest::newRow("read only") << "CONSULTA"
                               << "1 1 1";
    QTest::newRow("no delete") << " msouza "
                               << "0 0 1";
}

// Columns raw, shown and language (the session's NLS_LANGUAGE; empty: never set).
inline void addErrorMessageRows()
{
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QString>("language"); // the session's NLS_LANGUAGE; empty: never set
    QTest::newRow("null") << QVariant() << QVariant() << QString();
    QTest::newRow("unique")
        << QVariant("ORA-00001: unique constraint (KAVRO_PCP.PARAMETROS.CODIGO_EMPRESA) violated")
        << QVariant("Registro já cadastrado! Não é permitido duplicar este registro.\r"
                    "(restrição KAVRO_PCP.PARAMETROS.CODIGO_EMPRESA)")
        << QString();
    QTest::newRow("not null")
        << QVariant("ORA-01400: cannot insert NULL into (\"KAVRO_PCP\".\"PARAMETROS\".\"CODIGO_"
                    "EMPRESA\")")
        << QVariant("O campo CODIGO_EMPRESA é obrigatório e não foi informado!") << QString();
    QTest::newRow("parent missing")
        << QVariant("ORA-02291: integrity constraint violated - parent key not found")
        << QVariant("O código informado não está cadastrado na tabela relacionada!") << QString();
    QTest::newRow("child found")
        << QVariant("ORA-02292: integrity constraint violated - child record found")
        << QVariant("Não é possível excluir o registro: existem outros registros vinculados a "
                    "ele!")
        << QString();
    QTest::newRow("too large")
        << QVariant(
               "ORA-12899: value too large for column \"KAVRO_RH\".\"FUNCIONARIO\".\"SITUACAO\" "
               "(maximum: 1)")
        << QVariant("Valor muito grande para o campo SITUACAO!\rTamanho máximo permitido: 1.")
        << QString();
    QTest::newRow("no table") << QVariant("ORA-00942: table or view does not exist")
                              << QVariant("Tabela ou visão inexistente no banco de dados!")
                              << QString();
    QTest::newRow("bad column") << QVariant("ORA-00904: \"P\".\"XPTO\": invalid identifier")
                                << QVariant("Coluna ou identificador inválido: XPTO") << QString();
    QTest::newRow("check")
        << QVariant("ORA-02290: check constraint (CK_ANTENA_RFID_TIPO_COMUNICACAO) violated")
        << QVariant("Valor não permitido para o campo! Verifique os dados informados.")
        << QString();
    QTest::newRow("application error")
        << QVariant("ORA-20103: Estação de destino X não cadastrada na empresa 1!\n"
                    "ORA-06512: at line 2")
        << QVariant("Estação de destino X não cadastrada na empresa 1!") << QString();
    QTest::newRow("other Oracle error") << QVariant("ORA-01722: invalid number")
                                        << QVariant("ORA-01722: invalid number") << QString();
    QTest::newRow("not an Oracle error")
        << QVariant("Falha de comunicação") << QVariant("Falha de comunicação") << QString();

    // What the planner must do next, in the session's language.
    const QVariant busy("ORA-00054: resource busy and acquire with NOWAIT specified or timeout "
                        "expired");
    QTest::newRow("busy") << busy
                          << QVariant("Outro usuário está gravando estes dados neste momento.\r"
                                      "Aguarde alguns instantes e tente novamente.")
                          << QString();
    QTest::newRow("busy, Portuguese session")
        << busy
        << QVariant("Outro usuário está gravando estes dados neste momento.\r"
                    "Aguarde alguns instantes e tente novamente.")
        << "BRAZILIAN PORTUGUESE";
    QTest::newRow("busy, Spanish session")
        << busy
        << QVariant("Otro usuario está grabando estos datos en este momento.\r"
                    "Espere unos instantes e intente nuevamente.")
        << "LATIN AMERICAN SPANISH";
    QTest::newRow("busy, English session")
        << busy
        << QVariant("Another user is saving these data right now.\rWait a moment and "
                    "try again.")
        << "AMERICAN";
    const QVariant readOnly("ORA-16000: database open for read-only access (attempt to write a "
                            "readonly database)");
    QTest::newRow("read-only database")
        << readOnly
        << QVariant("O banco de dados está aberto somente para leitura: as alterações não podem "
                    "ser gravadas.\rProcure o administrador do sistema.")
        << QString();
    QTest::newRow("read-only database, Spanish session")
        << readOnly
        << QVariant("La base de datos está abierta solo para lectura: los cambios no pueden ser "
                    "grabados.\rConsulte al administrador del sistema.")
        << "SPANISH";
    QTest::newRow("read-only database, English session")
        << readOnly
        << QVariant("The database is open for reading only: changes cannot be saved.\r"
                    "Contact the system administrator.")
        << "ENGLISH";
    const QVariant noRow("The modify statement wrote no row: the row was changed or deleted by "
                         "another user since it was read");
    QTest::newRow("row changed meanwhile")
        << noRow
        << QVariant("O registro foi alterado ou excluído por outro usuário depois de ser lido.\r"
                    "Feche o registro e abra-o novamente para ver os dados atuais.")
        << QString();
    QTest::newRow("row deleted meanwhile, Spanish session")
        << QVariant("The delete statement wrote no row: the row was changed or deleted by "
                    "another user since it was read")
        << QVariant("El registro fue modificado o eliminado por otro usuario después de ser "
                    "leído.\rCierre el registro y ábralo nuevamente para ver los datos actuales.")
        << "LATIN AMERICAN SPANISH";
    QTest::newRow("row changed meanwhile, English session")
        << noRow
        << QVariant("The record was changed or deleted by another user after it was read.\r"
                    "Close the record and open it again to see the current data.")
        << "AMERICAN";
    QTest::newRow("precision")
        << QVariant("ORA-01438: value larger than specified precision allowed for this column "
                    "\"KAVRO_PCP\".\"PARAMETRO_BALANCA\".\"TAMANHO_STRING\" (NUMBER(4))")
        << QVariant("Valor numérico maior que o permitido para o campo TAMANHO_STRING!\r"
                    "Maior valor permitido: 9999.")
        << QString();
    QTest::newRow("precision with a scale, English session")
        << QVariant("ORA-01438: value larger than specified precision allowed for this column "
                    "\"KAVRO_PCP\".\"PARAMETROS\".\"PERCENTUAL_VARIACAO_PESO\" (NUMBER(7,2))")
        << QVariant("Numeric value larger than the field PERCENTUAL_VARIACAO_PESO allows!\r"
                    "Largest value allowed: 99999.99.")
        << "AMERICAN";
    QTest::newRow("precision as Oracle words it")
        << QVariant("ORA-01438: value larger than specified precision allowed for this column")
        << QVariant("Valor numérico maior que o permitido para o campo! Verifique os dados "
                    "informados.")
        << QString();
    QTest::newRow("unique, Spanish session")
        << QVariant("ORA-00001: unique constraint (KAVRO_PCP.UK_PARAMETRO_USUARIO_LIBERACAO) "
                    "violated")
        << QVariant("¡Registro ya existente! No se permite duplicar este registro.\r"
                    "(restricción KAVRO_PCP.UK_PARAMETRO_USUARIO_LIBERACAO)")
        << "LATIN AMERICAN SPANISH";
    QTest::newRow("too large, English session")
        << QVariant(
               "ORA-12899: value too large for column \"KAVRO_RH\".\"FUNCIONARIO\".\"SITUACAO\" "
               "(maximum: 1)")
        << QVariant("Value too large for the field SITUACAO!\rMaximum length allowed: 1.")
        << "AMERICAN";
    QTest::newRow("application error keeps its own text, English session")
        << QVariant("ORA-20102: Estação de destino não informada!")
        << QVariant("Estação de destino não informada!") << "AMERICAN";
}

// Columns fraction (of a day) and text.
inline void addHoursRows()
{
    QTest::addColumn<QVariant>("fraction");
    QTest::addColumn<QVariant>("text");
    QTest::newRow("03:00") << QVariant(0.125) << QVariant("03:00:00");
    QTest::newRow("noon") << QVariant(0.5) << QVariant("12:00:00");
    QTest::newRow("08:30") << QVariant(8.5 / 24) << QVariant("08:30:00");
    QTest::newRow("23:59") << QVariant(23.0 / 24 + 59.0 / 1440) << QVariant("23:59:00");
    QTest::newRow("seconds") << QVariant(1.0 / 86400 * 3661) << QVariant("01:01:01");
    QTest::newRow("midnight") << QVariant(0.0) << QVariant("00:00:00");
    QTest::newRow("a day and a half") << QVariant(1.5) << QVariant("36:00:00");
    QTest::newRow("null") << QVariant() << QVariant();
}

// Columns origin, destination and message of a refused workstation copy (demo data).
inline void addCopyRefusedRows()
{
    QTest::addColumn<QVariant>("origin");
    QTest::addColumn<QVariant>("destination");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing origin") << QVariant(99.0) << QVariant("EXPEDICAO-01")
                                    << "ORA-20101: Estação de origem (código 99) não cadastrada!";
    QTest::newRow("null origin") << QVariant() << QVariant("EXPEDICAO-01")
                                 << "ORA-20101: Estação de origem não informada!";
    QTest::newRow("empty destination")
        << QVariant(1.0) << QVariant("   ") << "ORA-20102: Estação de destino não informada!";
    QTest::newRow("same workstation")
        << QVariant(3.0) << QVariant("expedicao-01")
        << "ORA-20104: A estação de destino deve ser diferente da estação de origem!";
}
