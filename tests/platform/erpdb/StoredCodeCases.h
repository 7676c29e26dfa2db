/*
 * Builds QTest data tables that the tests of each database share, so the stored routines are held
 * to the same inputs and answers everywhere. Each add…Rows function declares its columns and then
 * appends named rows, so it must be called from a test's _data slot, and the test must QFETCH
 * those columns by the same names and types. historyQuery gives the SQL that reads the change
 * history after a given id. historyLine renders such a record in the text form that the history
 * rows expect, so results from either database are compared as sorted strings.
 */
#pragma once

// Cases of the stored code that every database must pass alike: the routines'
// inputs with what they give back or fail with.

#include <QString>
#include <QVariant>
#include <QtTest>

// Columns login, flags ("NO_INSERT NO_UPDATE NO_DELETE") of the demo users.
inline void addLoginFlagRows()
{
    // flags holds three 0/1 digits in the order NO_INSERT, NO_UPDATE, NO_DELETE; the third login
    // is lower case and padded with spaces, so its expected flags require the lookup to trim it
    // and ignore case.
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
    // Rows with no language expect the Portuguese text, the same text a Portuguese session gets
    // (compare the busy rows); shown texts use \r as their line break.
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QString>("language"); // the session's NLS_LANGUAGE; empty: never set
    // A null message stays null rather than becoming an empty string.
    QTest::newRow("null") << QVariant() << QVariant() << QString();
    // The constraint name is kept, in parentheses, on a second line.
    QTest::newRow("unique")
        << QVariant("ORA-00001: unique constraint (KAVRO_PCP.PARAMETROS.CODIGO_EMPRESA) violated")
        << QVariant("Registro já cadastrado! Não é permitido duplicar este registro.\r"
                    "(restrição KAVRO_PCP.PARAMETROS.CODIGO_EMPRESA)")
        << QString();
    // Only the last quoted name, the column, is shown; the schema and table are dropped.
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
    // Both the column and the maximum length are carried from the raw text into the shown one.
    QTest::newRow("too large")
        << QVariant(
               "ORA-12899: value too large for column \"KAVRO_RH\".\"FUNCIONARIO\".\"SITUACAO\" "
               "(maximum: 1)")
        << QVariant("Valor muito grande para o campo SITUACAO!\rTamanho máximo permitido: 1.")
        << QString();
    QTest::newRow("no table") << QVariant("ORA-00942: table or view does not exist")
                              << QVariant("Tabela ou visão inexistente no banco de dados!")
                              << QString();
    // Of the quoted qualified name, only the part after the last dot is shown: "P"."XPTO" gives
    // XPTO.
    QTest::newRow("bad column") << QVariant("ORA-00904: \"P\".\"XPTO\": invalid identifier")
                                << QVariant("Coluna ou identificador inválido: XPTO") << QString();
    QTest::newRow("check")
        << QVariant("ORA-02290: check constraint (CK_ANTENA_RFID_TIPO_COMUNICACAO) violated")
        << QVariant("Valor não permitido para o campo! Verifique os dados informados.")
        << QString();
    // ORA-20xxx messages come from the routines themselves: the code prefix is stripped, and
    // everything from the newline on is dropped, here the ORA-06512 line.
    QTest::newRow("application error")
        << QVariant("ORA-20103: Estação de destino X não cadastrada na empresa 1!\n"
                    "ORA-06512: at line 2")
        << QVariant("Estação de destino X não cadastrada na empresa 1!") << QString();
    // A code with no translation, and text with no ORA- prefix, both come back unchanged.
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
    // Both LATIN AMERICAN SPANISH and SPANISH sessions get the Spanish text, and both AMERICAN and
    // ENGLISH sessions get the English one.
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
    // This text carries no ORA- code; the "modify" and "delete" wordings map to the same message,
    // so matching must not depend on the statement's word.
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
    // The largest allowed value comes from the declared type: NUMBER(4) allows four digits, so
    // 9999.
    QTest::newRow("precision")
        << QVariant("ORA-01438: value larger than specified precision allowed for this column "
                    "\"KAVRO_PCP\".\"PARAMETRO_BALANCA\".\"TAMANHO_STRING\" (NUMBER(4))")
        << QVariant("Valor numérico maior que o permitido para o campo TAMANHO_STRING!\r"
                    "Maior valor permitido: 9999.")
        << QString();
    // NUMBER(7,2) has 7 digits, 2 of them decimals, which leaves 5 whole digits: 99999.99.
    QTest::newRow("precision with a scale, English session")
        << QVariant("ORA-01438: value larger than specified precision allowed for this column "
                    "\"KAVRO_PCP\".\"PARAMETROS\".\"PERCENTUAL_VARIACAO_PESO\" (NUMBER(7,2))")
        << QVariant("Numeric value larger than the field PERCENTUAL_VARIACAO_PESO allows!\r"
                    "Largest value allowed: 99999.99.")
        << "AMERICAN";
    // Without the column and type after the message there is nothing to name, so the generic text
    // is expected.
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
    // Routine messages are not translated: an English session still gets the Portuguese text, only
    // without its code.
    QTest::newRow("application error keeps its own text, English session")
        << QVariant("ORA-20102: Estação de destino não informada!")
        << QVariant("Estação de destino não informada!") << "AMERICAN";
}

// Columns fraction (of a day) and text.
inline void addHoursRows()
{
    // fraction is a part of a day, and text is that duration as HH:MI:SS: 0.125 * 24 = 3 hours
    // gives 03:00:00.
    QTest::addColumn<QVariant>("fraction");
    QTest::addColumn<QVariant>("text");
    QTest::newRow("03:00") << QVariant(0.125) << QVariant("03:00:00");
    QTest::newRow("noon") << QVariant(0.5) << QVariant("12:00:00");
    QTest::newRow("08:30") << QVariant(8.5 / 24) << QVariant("08:30:00");
    // The sum 23/24 + 59/1440 need not be exact in floating point, yet it must still read
    // 23:59:00.
    QTest::newRow("23:59") << QVariant(23.0 / 24 + 59.0 / 1440) << QVariant("23:59:00");
    // 3661 seconds is 1 hour, 1 minute and 1 second.
    QTest::newRow("seconds") << QVariant(1.0 / 86400 * 3661) << QVariant("01:01:01");
    QTest::newRow("midnight") << QVariant(0.0) << QVariant("00:00:00");
    // Hours do not wrap at a day: 1.5 days is 36 hours.
    QTest::newRow("a day and a half") << QVariant(1.5) << QVariant("36:00:00");
    QTest::newRow("null") << QVariant() << QVariant();
}

// Columns origin, destination and message of a refused workstation copy (demo data).
inline void addCopyRefusedRows()
{
    // origin is a workstation code held as a double, and destination a workstation name; message
    // is the full ORA-2010x text the routine fails with, code included.
    QTest::addColumn<QVariant>("origin");
    QTest::addColumn<QVariant>("destination");
    QTest::addColumn<QString>("message");
    // An unknown code is named in the message, while a null one gets the "not given" wording
    // instead.
    QTest::newRow("missing origin") << QVariant(99.0) << QVariant("EXPEDICAO-01")
                                    << "ORA-20101: Estação de origem (código 99) não cadastrada!";
    QTest::newRow("null origin") << QVariant() << QVariant("EXPEDICAO-01")
                                 << "ORA-20101: Estação de origem não informada!";
    // A destination made only of spaces counts as not given.
    QTest::newRow("empty destination")
        << QVariant(1.0) << QVariant("   ") << "ORA-20102: Estação de destino não informada!";
    // The destination named is origin 3 itself, given in lower case, and the copy is refused.
    QTest::newRow("same workstation")
        << QVariant(3.0) << QVariant("expedicao-01")
        << "ORA-20104: A estação de destino deve ser diferente da estação de origem!";
}

// The change history. Columns setup (statements run first, their history not
// looked at), change (the statements looked at) and history: every column row
// they record, sorted, as "TABLE KEY OPERATION COMPANY LOGIN COLUMN TYPE OLD
// -> NEW" (company and login "-" when null; a value in brackets, null as
// "(null)"). The session's login is KAVRO and its company 4; demo data.
inline QString historyLine(const QStringList& header, const QString& column, const QString& type,
                           const QVariant& before, const QVariant& after)
{
    // Null prints as (null) and any other value in brackets, so a value with spaces, such as a SQL
    // text, stays readable in the space-joined line.
    const auto shownValue = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("(null)") : u'[' + v.toString() + u']';
    };
    const auto orDash = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    // The header fields are table, key, operation, company and login; QStringList::value gives an
    // empty string past the end, which orDash turns into "-". E.g. header {T, 90, U, "", X} with
    // column A, type N, old 2.5 and new null gives "T 90 U - X A N [2.5] -> (null)".
    return QStringList{header.value(0),
                       header.value(1),
                       header.value(2),
                       orDash(header.value(3)),
                       orDash(header.value(4)),
                       column,
                       type,
                       shownValue(before),
                       QStringLiteral("->"),
                       shownValue(after)}
        .join(u' ');
}

// The query both databases answer with the history after a change id:
// table, key, operation, company, login, column, type, old, new.
inline const char* historyQuery()
{
    // There is no ORDER BY, so callers sort the lines. The text ends with "> ", and the caller
    // appends the last history id seen before the change; the nine columns come in the order
    // historyLine takes them.
    return "SELECT H.TABELA, H.ID_REGISTRO, H.OPERACAO, H.CODIGO_EMPRESA, H.USUARIO, C.COLUNA, "
           "C.TIPO_VALOR, C.VALOR_ANTERIOR, C.VALOR_NOVO FROM KAVRO_PCP.HISTORICO_ALTERACAO H "
           "JOIN KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA C "
           "ON C.ID_HISTORICO_ALTERACAO = H.ID_HISTORICO_ALTERACAO "
           "WHERE H.ID_HISTORICO_ALTERACAO > ";
}

inline void addChangeHistoryRows()
{
    // setup runs before the history id is taken and change after it; history lists the expected
    // lines sorted, one for each column whose value changed.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("history");

    // One parameter row, id 90 in company 3, which many of the cases insert first.
    const QString newRow = QStringLiteral(
        "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA, "
        "PERCENTUAL_VARIACAO_PESO, INICIO_PRODUCAO, SQL_CODIGO_BARRAS) VALUES (90, 3, 2.5, "
        "TO_DATE('16/03/2024 03:00:00', 'DD/MM/YYYY HH24:MI:SS'), 'SELECT 1 FROM DUAL')");
    // %1 is the operation letter (I, U or D), and %2 is the column with its type letter and its
    // old and new values.
    const QString row = QStringLiteral("KAVRO_PCP.PARAMETROS 90 %1 3 KAVRO %2");
    // An insert records each column it sets, with a null old value, and columns it does not set
    // give no line. Types show as N for numbers, D for dates and T for text.
    QTest::newRow("parameter row inserted")
        << QStringList() << QStringList{newRow}
        << QStringList{row.arg("I", "CODIGO_EMPRESA N (null) -> [3]"),
                       row.arg("I", "ID_PARAMETROS N (null) -> [90]"),
                       row.arg("I", "INICIO_PRODUCAO D (null) -> [16/03/2024 03:00:00]"),
                       row.arg("I", "PERCENTUAL_VARIACAO_PESO N (null) -> [2.5]"),
                       row.arg("I", "SQL_CODIGO_BARRAS T (null) -> [SELECT 1 FROM DUAL]")};
    // Each changed column gives one line, null to value and value to null alike, and zero counts
    // as a value. Values are recorded as stored: 7.257 becomes 7.26 in the NUMBER(7,2) column, and
    // 3.14159 shows as 3.142.
    QTest::newRow("several columns, null and value both ways, date, fractions")
        << QStringList{newRow}
        << QStringList{"UPDATE KAVRO_PCP.PARAMETROS SET PERCENTUAL_VARIACAO_PESO = 7.257, "
                       "TARA_GANCHEIRA = 3.14159, SQL_CODIGO_BARRAS = NULL, HORA_INICIO_DIA = "
                       "0.3125, INICIO_PRODUCAO = TO_DATE('01/04/2024 00:00:00', "
                       "'DD/MM/YYYY HH24:MI:SS'), DIAS_LIMITE_PRODUCAO = 0 "
                       "WHERE ID_PARAMETROS = 90"}
        << QStringList{
               row.arg("U", "DIAS_LIMITE_PRODUCAO N (null) -> [0]"),
               row.arg("U", "HORA_INICIO_DIA N (null) -> [0.3125]"),
               row.arg("U", "INICIO_PRODUCAO D [16/03/2024 03:00:00] -> [01/04/2024 00:00:00]"),
               row.arg("U", "PERCENTUAL_VARIACAO_PESO N [2.5] -> [7.26]"),
               row.arg("U", "SQL_CODIGO_BARRAS T [SELECT 1 FROM DUAL] -> (null)"),
               row.arg("U", "TARA_GANCHEIRA N (null) -> [3.142]")};
    // 2.504 is 2.5 in NUMBER(7,2); the rest is written as it was.
    QTest::newRow("update that changes nothing")
        << QStringList{newRow}
        << QStringList{"UPDATE KAVRO_PCP.PARAMETROS SET PERCENTUAL_VARIACAO_PESO = 2.504, "
                       "SQL_CODIGO_BARRAS = 'SELECT 1 FROM DUAL', CODIGO_EMPRESA = 3, "
                       "INICIO_PRODUCAO = TO_DATE('16/03/2024 03:00:00', "
                       "'DD/MM/YYYY HH24:MI:SS') WHERE ID_PARAMETROS = 90"}
        << QStringList();
    // %1 is the key, %2 the operation, %3 the company and %4 the column part.
    const QString returned =
        QStringLiteral("KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO %1 %2 %3 KAVRO %4");
    // Deleting the parent removes its return product too. Each deleted row lists its non-null
    // columns going to null, and the child, inserted without a company, carries the parent's
    // company 3.
    QTest::newRow("parameter row deleted with its return products")
        << QStringList{newRow, "INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                               "(ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, SEQUENCIAL_PRODUTO, "
                               "TIPO_PECA_RETORNO) VALUES (900, 90, 1, 2)"}
        << QStringList{"DELETE FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = 90"}
        << QStringList{
               row.arg("D", "CODIGO_EMPRESA N [3] -> (null)"),
               row.arg("D", "ID_PARAMETROS N [90] -> (null)"),
               row.arg("D", "INICIO_PRODUCAO D [16/03/2024 03:00:00] -> (null)"),
               row.arg("D", "PERCENTUAL_VARIACAO_PESO N [2.5] -> (null)"),
               row.arg("D", "SQL_CODIGO_BARRAS T [SELECT 1 FROM DUAL] -> (null)"),
               returned.arg("900", "D", "3", "ID_PARAMETROS N [90] -> (null)"),
               returned.arg("900", "D", "3", "ID_PARAMETROS_PRODUTO_RETORNO N [900] -> (null)"),
               returned.arg("900", "D", "3", "SEQUENCIAL_PRODUTO N [1] -> (null)"),
               returned.arg("900", "D", "3", "TIPO_PECA_RETORNO N [2] -> (null)")};
    // Parent 95 is never inserted, so no company can be taken from it, and the session's company 4
    // is recorded.
    QTest::newRow("return product of a row not saved yet: the session's company")
        << QStringList()
        << QStringList{"INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                       "(ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, SEQUENCIAL_PRODUTO) "
                       "VALUES (901, 95, 7)"}
        << QStringList{
               returned.arg("901", "I", "4", "ID_PARAMETROS N (null) -> [95]"),
               returned.arg("901", "I", "4", "ID_PARAMETROS_PRODUTO_RETORNO N (null) -> [901]"),
               returned.arg("901", "I", "4", "SEQUENCIAL_PRODUTO N (null) -> [7]")};
    // Three tables change at once. The insert takes its company from its own row (2), the update
    // lists only the two columns it changes, and the delete lists every non-null column.
    QTest::newRow("permission lists")
        << QStringList{"INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                       "(ID_PARAMETRO_USUARIO_LIBERACAO, CODIGO_EMPRESA, USUARIO, "
                       "TIPO_PERMISSAO) VALUES (902, 3, 'JSILVA', 'A')",
                       "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO "
                       "(ID_PARAMETRO_USUARIO_ESTORNO, CODIGO_EMPRESA, USUARIO, "
                       "TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA) VALUES (903, 3, 'JSILVA', 'T', "
                       "'M')"}
        << QStringList{"INSERT INTO KAVRO_PCP.PARAMETROS_USUARIO_PALLET "
                       "(ID_PARAMETROS_USUARIO_PALLET, CODIGO_EMPRESA, USUARIO) "
                       "VALUES (901, 2, 'JSILVA')",
                       "UPDATE KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO SET TIPO_PERMISSAO = 'L', "
                       "USUARIO = 'MSOUZA' WHERE ID_PARAMETRO_USUARIO_LIBERACAO = 902",
                       "DELETE FROM KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO "
                       "WHERE ID_PARAMETRO_USUARIO_ESTORNO = 903"}
        << QStringList{
               "KAVRO_PCP.PARAMETROS_USUARIO_PALLET 901 I 2 KAVRO CODIGO_EMPRESA N (null) -> [2]",
               "KAVRO_PCP.PARAMETROS_USUARIO_PALLET 901 I 2 KAVRO "
               "ID_PARAMETROS_USUARIO_PALLET N (null) -> [901]",
               "KAVRO_PCP.PARAMETROS_USUARIO_PALLET 901 I 2 KAVRO USUARIO T (null) -> [JSILVA]",
               "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO 903 D 3 KAVRO CODIGO_EMPRESA N [3] -> (null)",
               "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO 903 D 3 KAVRO FORMA_LEITURA T [M] -> (null)",
               "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO 903 D 3 KAVRO "
               "ID_PARAMETRO_USUARIO_ESTORNO N [903] -> (null)",
               "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO 903 D 3 KAVRO "
               "TIPO_PERMISSAO_ESTORNO T [T] -> (null)",
               "KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO 903 D 3 KAVRO USUARIO T [JSILVA] -> (null)",
               "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO 902 U 3 KAVRO TIPO_PERMISSAO T [A] -> [L]",
               "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO 902 U 3 KAVRO USUARIO T [JSILVA] -> "
               "[MSOUZA]"};
    // FORMATO_NUMERO_CAIXA is text, so '0000' is recorded as [0000] and not as a number.
    QTest::newRow("label numbering")
        << QStringList()
        << QStringList{"INSERT INTO KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA "
                       "(ID_PARAMETRO_NUMERO_ETIQUETA, CODIGO_EMPRESA, NUMERO_ETIQUETA, "
                       "FORMATO_NUMERO_CAIXA) VALUES (904, 3, 1000, '0000')"}
        << QStringList{"KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA 904 I 3 KAVRO CODIGO_EMPRESA N "
                       "(null) -> [3]",
                       "KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA 904 I 3 KAVRO FORMATO_NUMERO_CAIXA T "
                       "(null) -> [0000]",
                       "KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA 904 I 3 KAVRO "
                       "ID_PARAMETRO_NUMERO_ETIQUETA N (null) -> [904]",
                       "KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA 904 I 3 KAVRO NUMERO_ETIQUETA N "
                       "(null) -> [1000]"};

    // A workstation (950, company 3) with one scale (951) and one antenna (952) under it; the
    // cases use either the first statement or all three as setup.
    const QStringList workstation{
        "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO) "
        "VALUES (950, 3, 'PC-TESTE')",
        "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, "
        "ID_PARAMETRO_BALANCA, PORTA) VALUES (951, 950, 'COM1')",
        "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_RFID (ID_PARAMETRO_BALANCA_RFID, "
        "ID_PARAMETRO_BALANCA, ID_ANTENA_RFID) VALUES (952, 950, 2)"};
    // Only the workstation is setup, so the scale and antenna inserts are the change, and both
    // carry the workstation's company 3.
    QTest::newRow("workstation, scale and antenna written")
        << QStringList{workstation.first()} << workstation.mid(1)
        << QStringList{
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 I 3 KAVRO ID_PARAMETRO_BALANCA N (null) -> "
               "[950]",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 I 3 KAVRO ID_PARAMETRO_BALANCA_ITEM N "
               "(null) -> [951]",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 I 3 KAVRO PORTA T (null) -> [COM1]",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 I 3 KAVRO ID_ANTENA_RFID N (null) -> [2]",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 I 3 KAVRO ID_PARAMETRO_BALANCA N (null) -> "
               "[950]",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 I 3 KAVRO ID_PARAMETRO_BALANCA_RFID N "
               "(null) -> [952]"};
    // Each update records only what it changes; SLEEP and NOME_ALIAS go from null to a value.
    QTest::newRow("workstation and scale changed")
        << workstation
        << QStringList{"UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'BALANÇA 1', "
                       "VARIACAO_VERIFICACAO_PESO = 0.05 WHERE ID_PARAMETRO_BALANCA = 950",
                       "UPDATE KAVRO_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM3', SLEEP = 100 "
                       "WHERE ID_PARAMETRO_BALANCA_ITEM = 951",
                       "UPDATE KAVRO_PCP.PARAMETRO_BALANCA_RFID SET ID_ANTENA_RFID = 3 "
                       "WHERE ID_PARAMETRO_BALANCA_RFID = 952"}
        << QStringList{
               "KAVRO_PCP.PARAMETRO_BALANCA 950 U 3 KAVRO NOME_ALIAS T (null) -> [BALANÇA 1]",
               "KAVRO_PCP.PARAMETRO_BALANCA 950 U 3 KAVRO VARIACAO_VERIFICACAO_PESO N (null) -> "
               "[0.05]",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 U 3 KAVRO PORTA T [COM1] -> [COM3]",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 U 3 KAVRO SLEEP N (null) -> [100]",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 U 3 KAVRO ID_ANTENA_RFID N [2] -> [3]"};
    // The scale and the antenna go with their workstation and keep its company.
    QTest::newRow("workstation deleted with its scale and antenna")
        << workstation
        << QStringList{"DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 950"}
        << QStringList{
               "KAVRO_PCP.PARAMETRO_BALANCA 950 D 3 KAVRO CODIGO_EMPRESA N [3] -> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA 950 D 3 KAVRO ESTACAO T [PC-TESTE] -> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA 950 D 3 KAVRO ID_PARAMETRO_BALANCA N [950] -> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 D 3 KAVRO ID_PARAMETRO_BALANCA N [950] -> "
               "(null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 D 3 KAVRO ID_PARAMETRO_BALANCA_ITEM N [951] "
               "-> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_ITEM 951 D 3 KAVRO PORTA T [COM1] -> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 D 3 KAVRO ID_ANTENA_RFID N [2] -> (null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 D 3 KAVRO ID_PARAMETRO_BALANCA N [950] -> "
               "(null)",
               "KAVRO_PCP.PARAMETRO_BALANCA_RFID 952 D 3 KAVRO ID_PARAMETRO_BALANCA_RFID N [952] "
               "-> (null)"};
    // Of a product only the quartering flag; products are no company's.
    QTest::newRow("quartering flag of a product")
        << QStringList()
        << QStringList{"UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 1, DESCRICAO = "
                       "'Picanha' WHERE SEQUENCIAL_PRODUTO = 3",
                       "UPDATE KAVRO_VEN.PRODUTO SET DESCRICAO = 'Maminha' "
                       "WHERE SEQUENCIAL_PRODUTO = 1",
                       "UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = NULL "
                       "WHERE SEQUENCIAL_PRODUTO = 2"}
        << QStringList{"KAVRO_VEN.PRODUTO 2 U - KAVRO IMPRIME_ETIQUETA_QUARTEIO N [1] -> (null)",
                       "KAVRO_VEN.PRODUTO 3 U - KAVRO IMPRIME_ETIQUETA_QUARTEIO N [0] -> [1]"};
}

// Statements that fail (a number too large for its column, a login listed
// twice) and so must leave no history; demo data.
inline void addFailingChangeRows()
{
    // Each statement must fail as a whole and add no history line.
    QTest::addColumn<QString>("sql");
    // NOME_ALIAS alone would be written, but TAMANHO_STRING is NUMBER(4), whose largest value is
    // 9999 per the precision case. So 99999 fails the whole update, and the alias change must not
    // be recorded either.
    QTest::newRow("number too large") << "UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = "
                                         "'X', TAMANHO_STRING = 99999 WHERE ID_PARAMETRO_BALANCA "
                                         "= 1";
    // Copies the company and login of row 1 into a new row, so the login is listed twice and the
    // table's unique key refuses the insert.
    QTest::newRow("unique key") << "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                                   "(ID_PARAMETRO_USUARIO_LIBERACAO, CODIGO_EMPRESA, USUARIO) "
                                   "SELECT 990, CODIGO_EMPRESA, USUARIO FROM "
                                   "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                                   "WHERE ID_PARAMETRO_USUARIO_LIBERACAO = 1";
}
