/*
 * Exercises the ERP schema that is created in SQLite. It covers column order, the generated length
 * and precision checks, unique and foreign keys, sequences, the demo content and the schema's own
 * check. Most slots build a fresh ErpTestDatabase, either empty or with Content::Demo. Each then
 * inspects it in two ways. The raw sqlite3 handle is read through the helpers rows, one, failure
 * and dump, which report SQLite's own messages. The driver path goes through erp.exec, erp.error
 * or db::Query and reports Oracle-style ORA- messages. Every SQL text passed to the helpers is
 * first rewritten by SchemaNames::toStored, so the tests can write schema-qualified names.
 */
#include "ErpTestDatabase.h"
#include "parameters/ParametroStatements.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/SchemaNames.h"

#include <QRegularExpression>
#include <QtTest>
#include <limits>
#include <sqlite3.h>

namespace {

// The columns of the production parameter row, in the order the module writes them.
const QStringList kCatalogue = {
    "ID_PARAMETROS",
    "PRODUCAO",
    "DESOSSA",
    "ABATE",
    "DEVOLUCAO",
    "EXPEDICAO",
    "CODIGO_EMPRESA",
    "PERCENTUAL_VARIACAO_PESO",
    "ID_LAYOUT_EXP",
    "LAYOUT_PALLET",
    "HORA_INICIO_DIA",
    "ATUALIZA_TARA_EMBALAGEM",
    "INICIO_PRODUCAO",
    "FINALIZA_ORDEM_AUTOMATICO",
    "LAYOUT_PALLET_EAN",
    "LAYOUT_PALLET_HOMOGENEO",
    "LAYOUT_PALLET_PESO",
    "PESO_MEDIO_PALLET",
    "CODIGO_BARRAS_PADRAO",
    "INFORMAR_LAYOUT_REPROCESSO",
    "INICIO_ESTOQUE",
    "SQL_CODIGO_BARRAS",
    "IMPRESSAO_AUTOMATICA_PRODUCAO",
    "IMPRESSAO_AUTOMATICA_MIUDOS",
    "IMPRESSAO_AUTOMATICA_TENDAL",
    "SQL_CARNE_COM_OSSO",
    "RECEPCAO_ENTRADA",
    "RECEPCAO_DEVOLUCAO",
    "TARA_FIXA_DESOSSA",
    "TARA_CARRETILHA",
    "TARA_GANCHEIRA",
    "DIAS_LIMITE_PRODUCAO",
    "LIMITE_PESO_MINIMO",
    "LIMITE_PESO_MAXIMO",
    "UTILIZA_ESTOCAGEM_PRODUCAO",
    "UTILIZA_ESTOCAGEM_MIUDOS",
    "PRODUCAO_POR_LOCAL",
    "RECEPCAO_ENTRADA_MATERIAL",
    "UTILIZA_DATA_PRODUCAO_ITEM",
    "PECAS_MAXIMA_GANCHEIRA",
    "IMP_ETIQUETA_MONTAGEM_PALLET",
    "TIPO_MOV_QUARTEIO_ENTRADA",
    "TIPO_MOV_QUARTEIO_SAIDA",
    "ENDERECO_ALMOX_QUARTEIO",
    "USA_ORDEM_PRODUCAO_GENERICA",
    "QUANTIDADE_MAX_ETIQ_MULTIPLA",
    "LAYOUT_QUARTEIO",
    "UTILIZA_CONTROLE_PRODUCAO",
    "UTILIZA_MOTIVO_ESTORNO",
    "FILTRAR_ORDEM_VENDA_LINHA",
    "RECEPCAO_TRANSFERENCIA_EXP",
    "DESCLASSIFICA_CARCARCA_PH",
    "PH_MINIMO",
    "PH_MAXIMO",
    "LIMITE_PESO_MINIMO_QUARTEIO",
    "UTILIZA_PALLET_INVENTARIO",
    "UTILIZA_DATA_BASE_INVENTARIO",
    "ESTORNO_ENTRADA",
    "ESTORNO_SAIDA",
    "REPROCESSAMENTO",
    "SAIDA_BALANCO_PRODUTO",
    "ENTRADA_BALANCO_PRODUTO",
    "ESTORNO_EXPEDICAO",
    "RECEPCAO_COMPRA_PRODUTOS",
    "ID_TIPO_MOVIM_PESAGEM_PRODUTO",
    "RELACIONA_RECEPCAO_COM_OP",
    "PERMITE_LEITURA_PALLET_INVENT",
    "ORDEM_PRODUCAO_QUARTEIO",
    "DECOMPOSICAO_ENTRADA",
    "DECOMPOSICAO_SAIDA",
    "LAYOUT_PORCIONADO",
    "ID_LAYOUT_PORCIONADO_FINAL",
    "REQUISICAO_ESTORNO",
    "INFORMAR_ENDERECO",
    "LAYOUT_GANCHEIRA",
    "LAYOUT_CORTE_MENOR",
    "TP_MOV_QUARTEIO_AUTO_AJUSTE_E",
    "TP_MOV_QUARTEIO_AUTO_AJUSTE_S",
    "TP_MOV_DESOSSA_AJUSTE_SAIDA",
    "TP_MOV_DESOSSA_AJUSTE_ENTRADA",
    "EXIBIR_FATOR_FICHA",
    "UTILIZA_BLOQ_MOT_DESCLAS_QUART",
    "UTILIZA_BLOQ_DESTINO_PALLET_OV",
    "INFORMA_CAMARA_ENDERECAMENTO",
    "UTILIZA_QUEBRA_FRIO_DESOSSA",
    "TP_MOV_EXPEDICAO_AJUSTE_SAIDA",
    "TP_MOV_EXPEDICAO_AJUSTE_ENTDA",
    "UTILIZA_QUEBRA_FRIO_EXPEDICAO",
    "RECEPCAO_IMPORTACAO_PRODUTO",
    "EXIGE_PRODUTO_MATERIA_PRIMA_OP",
    "TIPO_MOV_ENTRADA_REMESSA",
    "TIPO_MOV_SAIDA_REMESSA_ARMAZEM",
    "TIPO_MOV_ESTORNO_ENT_REMESSA",
    "TIPO_MOV_ESTORNO_SAIDA_REMESSA",
    "IMPRIME_ETIQ_ESTOQUE_QUARTOS",
    "RECEPCAO_CANCELAMENTO_NFE",
    "PRODUTO_VENCIDO_INVENTARIO",
    "DIAS_AVENCER_INVENTARIO",
    "UTILIZA_PERMISSAO_PALLET_MISTO",
    "CONTROLA_PRODUCAO_TERMINAL",
    "TP_MOV_ENTRADA_BENEFICIAMENTO",
    "TP_MOV_SAIDA_BENEFICIAMENTO",
    "TP_MOV_EST_ENT_BENEFICIAMENTO",
    "TP_MOV_ESTSAIDA_BENEFICIAMENTO",
    "DATA_ABATE_MERCADO_DESTINO",
    "UTILIZA_QUARTEIO_EXPEDICAO",
    "RECLAS_PRODUTOS_ENTR_DESOSSA",
    "DESMONTAR_GANCHEIRA_AUTOMATIC",
    "IMPRIMIR_ETQ_GANCHEIRA_PALLET",
    "LOCALIZA_MATERIA_PRIMA_DESOSSA",
    "VALIDAR_PADRAO_ETQ_RASTREAB",
    "PADRAO_ETQ_RASTREABILIDADE",
    "DESMONTAR_PALLET_LER_ETQ_EXP",
    "DESMONTAR_PALLET_COMP_PADRAO",
    "BLOQUEIA_QUARTEIO_PESAGEM_CONF",
    "TEMPO_OCIOSO_CTRL_PARADAS",
    "UTILIZA_CONTROLE_PARADAS",
    "ID_MOTIVO_ESTORNO",
    "REPROCESSAMENTO_SAIDA",
    "RECLASSIFICACAO",
    "RECLASSIFICACAO_SAIDA",
    "DATA_PRODUCAO_IGUAL_DATA_ABATE",
    "ULTIMAS_CONFERENCIAS_CARCACAS",
    "QUANTIDADE_PESAGENS_EXIBICAO",
    "EXIBIR_PESO_ABATE",
    "MASCARA_CODIGO_RASTREABILIDADE",
    "PERMITE_INF_PAR_AD_IMP_EQ_INT",
    "DIAS_LIMITE_PROD_RETROATIVA",
    "CERTIFICADO_RECEPCAO_ETIQUETA",
    "LAYOUT_FICHA_COMERCIAL",
    "LAYOUT_FICHA_EXPORTACAO",
    "LAYOUT_FICHA_FABRICA",
    "LAYOUT_FICHA_PD",
    "BLOQUEIO_PRODUTOS_INATIVOS",
    "QTDE_MESES_BLOQUEIO_PRODUTO",
    "ID_MOTIVO_BLOQUEIO_PRODUTO",
    "NUMERO_JOB_BLOQUEIO_PRODUTO",
    "HORA_BLOQUEIO_PRODUTO",
    "DIAS_BLOQUEIO_QUARTEIO_ABATE",
    "UTILIZA_BLOQ_QUARTEIO_DT_ABATE",
    "LIMITE_TEMPO_ESTORNO_ETIQUETA",
    "NAO_UTILIZA_SAIDA_ENDER",
    "ID_LAYOUT_ETQ_PRE_PESAGEM",
    "UTILIZA_COLETA_AMOSTRA_LOTE",
    "APENAS_ETIQ_ALMOX_PROD_DESOSSA",
    "QUANTIDADE_SEGUNDA_VIA",
    "CONFIRMAR_PRODUTO_SAIDA_PROD",
    "METODO_RENDIMENTO_PONDERADO",
};

// SQLite itself, with the schemas' tables under their stored names.
QStringList rows(sqlite3* db, const QString& sql)
{
    // Runs one statement and returns each result row as its column texts joined with '|', so a row
    // (1, 'KAVRO ERP') becomes "1|KAVRO ERP". A NULL column becomes an empty piece, because
    // sqlite3_column_text yields a null pointer for it. Only the first statement in sql is
    // prepared; any text after it is ignored.
    QStringList result;
    sqlite3_stmt* stmt = nullptr;
    // Schema-qualified names are rewritten to their stored form before SQLite sees the text. The
    // tests expect KAVRO_PCP.PARAMETROS to be stored as KAVRO_PCP__PARAMETROS, as SQLite's own
    // error texts below show.
    const QByteArray text = erpdb::SchemaNames::toStored(sql).toUtf8();
    // A prepare failure aborts the whole run through qFatal, printing the SQL and SQLite's
    // message. A mistyped query therefore never reads as an empty result that a comparison could
    // accept.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
    // Stepping stops at the first result that is not a row, either SQLITE_DONE or an error. Rows
    // read before that point are still returned.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        result << values.join(QLatin1Char('|'));
    }
    // Finalizing releases the prepared statement after the last row, so repeated calls do not
    // leave statements open on the shared connection.
    sqlite3_finalize(stmt);
    return result;
}

QString one(sqlite3* db, const QString& sql)
{
    // Returns the first row only, or a null QString when the query yields none. Callers use it for
    // single-value queries such as COUNT(*), MAX or group_concat.
    const QStringList result = rows(db, sql);
    return result.isEmpty() ? QString() : result.first();
}

QString failure(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    const QByteArray stored = erpdb::SchemaNames::toStored(sql).toUtf8();
    if (sqlite3_exec(db, stored.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return QString();
    const QString text = QString::fromUtf8(message);
    // The message buffer is allocated by SQLite and is released with sqlite3_free once it has been
    // copied into the QString.
    sqlite3_free(message);
    return text;
}

// Every row of every table, in key order: what a database holds.
QString dump(sqlite3* db)
{
    // Builds one text for the whole database: each table name on its own line, followed by that
    // table's rows from rows(). Tables come by name and rows by rowid, so two databases with equal
    // content give equal dumps. DUAL and ERPDB_SEQUENCE are tables in main, so they are part of it
    // too.
    QStringList all;
    const QStringList tables =
        rows(db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                "ORDER BY name"));
    for (const QString& table : tables) {
        all << table;
        all << rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    }
    return all.join(QLatin1Char('\n'));
}

} // namespace

// QtTest runs the slots in declaration order, but none relies on another. Each one opens its own
// database or handle, so no state carries over between them.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void parameterColumnsInCatalogueOrder();
    void everyVarcharHasItsLengthCheck();
    void lengthCheckNamesTheColumn();
    void oneParameterRowPerCompany();
    void everyNumberHasItsPrecisionCheck();
    // Each _data slot fills a table of named rows. QtTest then runs the slot of the same name once
    // per row, and QFETCH reads that row's columns.
    void numbersKeepTheirPrecisionAndScale_data();
    void numbersKeepTheirPrecisionAndScale();
    void compositeKeysHoldRowsWithSomeNullColumns_data();
    void compositeKeysHoldRowsWithSomeNullColumns();
    void existsAndRefusesASecondCreate();
    void dualAndConfigurationHaveOneRow();
    void sequencesStartEmpty();
    void childRowsOfAWorkstation();
    void productView();
    void demoCatalogues_data();
    void demoCatalogues();
    void demoDataIsDeterministic();
    void demoSequencesFollowTheirKeys();
    void demoJobIsDueTomorrow();
    void checkFindsOrphans();
    void checkFindsMissingObjects();
    void errorsAreToldByTheirCode();
    void returnProductsGoWithTheirParameterRow();
    void listStatementOnDemoData();
};

void TestSchema::parameterColumnsInCatalogueOrder()
{
    ErpTestDatabase erp;
    const QStringList columns =
        rows(erp.sqlite(), "SELECT name FROM pragma_table_info('KAVRO_PCP__PARAMETROS')");
    // Pins the size of kCatalogue itself, since a name added to or dropped from it would move the
    // split point of the two comparisons below.
    QCOMPARE(kCatalogue.size(), 148);
    QCOMPARE(columns.mid(0, 148), kCatalogue);
    QCOMPARE(columns.mid(148),
             QStringList({"MIUDOS", "COMPRAS", "TRANSFERENCIA_ENTRADA", "TRANSFERENCIA_SAIDA",
                          "PESAGEM_DESOSSA", "TIPO_MOV_INDUSTRIALIZADO", "LOTE_PRODUCAO"}));
}

void TestSchema::everyVarcharHasItsLengthCheck()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    int checked = 0;
    {
        // Reads every table's CREATE text from sqlite_master. The entry is split at the first '|'
        // only: section(1) keeps everything after it, so a '|' inside the SQL text does not cut it
        // short.
        const QStringList tables =
            rows(db, QStringLiteral("SELECT name || '|' || sql FROM main.sqlite_master "
                                    "WHERE type = 'table'"));
        for (const QString& entry : tables) {
            const QString table = entry.section(QLatin1Char('|'), 0, 0);
            const QString sql = entry.section(QLatin1Char('|'), 1);
            // Declared types are read back per column. A column NOME declared VARCHAR2(40) must
            // have the exact text CONSTRAINT "LEN:NOME:40" CHECK (length(NOME) <= 40) somewhere in
            // its table's CREATE statement. Columns of any other type are skipped.
            const QStringList columns =
                rows(db, QStringLiteral("SELECT name || '|' || type FROM pragma_table_info('%1')")
                             .arg(table));
            for (const QString& column : columns) {
                static const QRegularExpression varchar(QStringLiteral(R"(^VARCHAR2\((\d+)\)$)"));
                const QString name = column.section(QLatin1Char('|'), 0, 0);
                const auto m = varchar.match(column.section(QLatin1Char('|'), 1));
                if (!m.hasMatch())
                    continue;
                const QString check = QStringLiteral("CONSTRAINT \"LEN:%1:%2\" CHECK (length(%1) "
                                                     "<= %2)")
                                          .arg(name, m.captured(1));
                // On failure, the message names the table and column whose check text was not
                // found.
                QVERIFY2(sql.contains(check), qPrintable(table + QLatin1Char('.') + name));
                ++checked;
            }
        }
    }
    // The count keeps the test from passing vacuously if the pattern stops matching the declared
    // types and every column is skipped.
    QVERIFY(checked > 100);
}

void TestSchema::lengthCheckNamesTheColumn()
{
    ErpTestDatabase erp;
    // LEN:SITUACAO:1 limits SITUACAO to one character, so 'AT' breaks the check and SQLite reports
    // the constraint by that name. The second insert reuses key 1, which works only because the
    // refused insert left no row.
    QCOMPARE(failure(erp.sqlite(), "INSERT INTO KAVRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, "
                                   "SITUACAO) VALUES (1, 'Ana', 'AT')"),
             QStringLiteral("CHECK constraint failed: LEN:SITUACAO:1"));
    QCOMPARE(failure(erp.sqlite(), "INSERT INTO KAVRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, "
                                   "SITUACAO) VALUES (1, 'Ana', 'A')"),
             QString());
}

void TestSchema::oneParameterRowPerCompany()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    // CODIGO_EMPRESA is both unique and not null. The first row for company 5 goes in, a second
    // row for company 5 under another ID is refused, and a null company is refused. These are
    // SQLite's messages with the stored table name, because failure bypasses the driver.
    QCOMPARE(failure(db, "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) "
                         "VALUES (1, 5)"),
             QString());
    QCOMPARE(failure(db, "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) "
                         "VALUES (2, 5)"),
             QStringLiteral("UNIQUE constraint failed: KAVRO_PCP__PARAMETROS.CODIGO_EMPRESA"));
    QCOMPARE(failure(db, "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) "
                         "VALUES (3, NULL)"),
             QStringLiteral("NOT NULL constraint failed: KAVRO_PCP__PARAMETROS.CODIGO_EMPRESA"));
    // Only the first insert left a row behind.
    QCOMPARE(one(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS"), QStringLiteral("1"));
}

void TestSchema::everyNumberHasItsPrecisionCheck()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    int checked = 0;
    // One file holds every schema: each table under its stored name.
    const QStringList tables = rows(
        db,
        QStringLiteral("SELECT name || '|' || sql FROM main.sqlite_master WHERE type = 'table'"));
    for (const QString& entry : tables) {
        const QString table = entry.section(QLatin1Char('|'), 0, 0);
        const QString sql = entry.section(QLatin1Char('|'), 1);
        const QStringList columns = rows(
            db,
            QStringLiteral("SELECT name || '|' || type FROM pragma_table_info('%1')").arg(table));
        for (const QString& column : columns) {
            static const QRegularExpression number(
                QStringLiteral(R"(^NUMBER\((\d+)(?:,(\d+))?\)$)"));
            const QString name = column.section(QLatin1Char('|'), 0, 0);
            const auto m = number.match(column.section(QLatin1Char('|'), 1));
            if (!m.hasMatch())
                continue;
            // A type without a scale, such as NUMBER(4), leaves capture 2 empty, and toInt turns
            // that into 0.
            const int precision = m.captured(1).toInt();
            const int scale = m.captured(2).toInt();
            // The bound is 1 followed by precision minus scale zeros. NUMBER(4) gives abs(round(x,
            // 0)) < 10000, and NUMBER(15,3) gives abs(round(x, 3)) < 1000000000000. Rounding first
            // means the value is measured after it has been cut to the scale.
            const QString check =
                QStringLiteral("CONSTRAINT \"NUM:%1:%2:%3\" CHECK (abs(round(%1, %3)) < %4)")
                    .arg(name)
                    .arg(precision)
                    .arg(scale)
                    .arg(QStringLiteral("1") + QString(precision - scale, QLatin1Char('0')));
            QVERIFY2(sql.contains(check), qPrintable(table + QLatin1Char('.') + name));
            ++checked;
        }
    }
    // Prints the count on failure, so a drop in coverage shows how many columns were still found.
    QVERIFY2(checked > 250, qPrintable(QString::number(checked)));
}

// Through the driver, as the module writes: Oracle rounds to the scale, then
// refuses what the precision cannot hold.
void TestSchema::numbersKeepTheirPrecisionAndScale_data()
{
    // Each row gives the column and the bound value. It also gives the text SQLite then holds,
    // which is empty for NULL or when nothing was stored, and the driver's error text, which is
    // empty when the statement must succeed.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");
    const QString string = QStringLiteral("TAMANHO_STRING");
    const QString variation = QStringLiteral("VARIACAO_VERIFICACAO_PESO");
    // The driver's message names schema, table and column, followed by the declared type in
    // parentheses, e.g. (NUMBER(4)) for TAMANHO_STRING.
    const QString tooLarge =
        QStringLiteral("ORA-01438: value larger than specified precision allowed for this "
                       "column \"KAVRO_PCP\".\"PARAMETRO_BALANCA\".\"%1\" (%2)");
    QTest::newRow("NUMBER(4): largest") << string << QVariant(9999.0) << "9999" << QString();
    QTest::newRow("NUMBER(4): negative") << string << QVariant(-9999.0) << "-9999" << QString();
    QTest::newRow("NUMBER(4): beyond the precision")
        << string << QVariant(99999.0) << QString() << tooLarge.arg(string, "NUMBER(4)");
    // 12.5 rounds to 13 at scale 0. In the next row, 9999.5 rounds to 10000, which is not below
    // the bound of 10000, so it is refused although it is below the bound before rounding.
    QTest::newRow("NUMBER(4): rounded") << string << QVariant(12.5) << "13" << QString();
    QTest::newRow("NUMBER(4): rounded beyond the precision")
        << string << QVariant(9999.5) << QString() << tooLarge.arg(string, "NUMBER(4)");
    // Text that reads as a number is accepted and stored as that number.
    QTest::newRow("NUMBER(4): text that reads as a number")
        << string << QVariant(QStringLiteral("42")) << "42" << QString();
    QTest::newRow("NUMBER(4): huge")
        << string << QVariant(3e9) << QString() << tooLarge.arg(string, "NUMBER(4)");
    // Infinity stays infinite after abs and round, so it never compares below the bound and is
    // refused like any other too-large value.
    QTest::newRow("NUMBER(4): infinity")
        << string << QVariant(std::numeric_limits<double>::infinity()) << QString()
        << tooLarge.arg(string, "NUMBER(4)");
    // 3.14159 rounded to three places is stored as 3.142.
    QTest::newRow("NUMBER(15,3): rounded to the scale")
        << variation << QVariant(3.14159) << "3.142" << QString();
    // 999999999999.999 has twelve integer digits, the most NUMBER(15,3) allows, and stays below
    // 10^12. In the next row, 1e12 equals the bound and is refused.
    QTest::newRow("NUMBER(15,3): largest")
        << variation << QVariant(999999999999.999) << "999999999999.999" << QString();
    QTest::newRow("NUMBER(15,3): beyond the precision")
        << variation << QVariant(1e12) << QString() << tooLarge.arg(variation, "NUMBER(15,3)");
    // A null value passes every check and leaves the column NULL, which reads back as an empty
    // text.
    QTest::newRow("null") << string << QVariant() << QString() << QString();
}

void TestSchema::numbersKeepTheirPrecisionAndScale()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    ErpTestDatabase erp;
    // Row 1 exists with the tested column unset. After a refused update the read still finds NULL
    // and yields the empty stored text.
    erp.exec("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, "
             "ESTACAO) VALUES (1, 1, 'BAL01')");
    const QString read = QStringLiteral("SELECT %1 FROM KAVRO_PCP.PARAMETRO_BALANCA").arg(column);
    // An update and an insert alike.
    QCOMPARE(erp.error(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET %1 = :V").arg(column),
                       {{QStringLiteral("V"), value}}),
             error);
    // one reads the first row of the unfiltered select. Only row 1 exists at this point, so it
    // shows what the update left.
    QCOMPARE(one(erp.sqlite(), read), stored);
    // The insert must fail with the same text as the update. A refused insert leaves no row 2,
    // which is why the filtered read then expects an empty list.
    QCOMPARE(erp.error(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA "
                                      "(ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, %1) "
                                      "VALUES (2, 1, 'BAL02', :V)")
                           .arg(column),
                       {{QStringLiteral("V"), value}}),
             error);
    QCOMPARE(rows(erp.sqlite(), read + QStringLiteral(" WHERE ID_PARAMETRO_BALANCA = 2")),
             error.isEmpty() ? QStringList{stored} : QStringList{});
}

// Oracle's composite unique keys: a row where some key columns are null still
// clashes with another with the same values; only all-null keys are free.
void TestSchema::compositeKeysHoldRowsWithSomeNullColumns_data()
{
    // Each row names a table, its ID column, the nullable column that forms the unique key
    // together with CODIGO_EMPRESA, and the constraint name the driver reports.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("nullable");
    QTest::addColumn<QString>("constraint");
    QTest::newRow("release permissions") << "PARAMETRO_USUARIO_LIBERACAO"
                                         << "ID_PARAMETRO_USUARIO_LIBERACAO"
                                         << "USUARIO"
                                         << "KAVRO_PCP.UK_PARAMETRO_USUARIO_LIBERACAO";
    QTest::newRow("reversal permissions") << "PARAMETRO_USUARIO_ESTORNO"
                                          << "ID_PARAMETRO_USUARIO_ESTORNO"
                                          << "USUARIO"
                                          << "KAVRO_PCP.UK_PARAMETRO_USUARIO_ESTORNO";
    QTest::newRow("workstations") << "PARAMETRO_BALANCA"
                                  << "ID_PARAMETRO_BALANCA"
                                  << "ESTACAO"
                                  << "KAVRO_PCP.UK_PARAMETRO_BALANCA_ESTACAO";
}

void TestSchema::compositeKeysHoldRowsWithSomeNullColumns()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, nullable);
    QFETCH(QString, constraint);
    ErpTestDatabase erp;
    const QString insert = QStringLiteral("INSERT INTO KAVRO_PCP.%1 (%2, CODIGO_EMPRESA, %3) "
                                          "VALUES (:ID, :EMPRESA, :VALOR)")
                               .arg(table, key, nullable);
    // add binds ID, company and the nullable value by name and returns the driver's error text,
    // which is empty on success.
    const auto add = [&](int id, int empresa, const QVariant& valor) {
        return erp.error(insert, {{QStringLiteral("ID"), id},
                                  {QStringLiteral("EMPRESA"), empresa},
                                  {QStringLiteral("VALOR"), valor}});
    };
    const QString clash =
        QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(constraint);
    // Trace: row 1 (company 1, null) goes in. Row 2 repeats it and clashes, although SQLite's own
    // UNIQUE would treat the nulls as distinct. Row 3's empty text counts as null and clashes too.
    // Row 4 (company 2, null) is new. Rows 5 and 7 differ by company, and row 6 repeats row 5.
    QCOMPARE(add(1, 1, QVariant()), QString());
    QCOMPARE(add(2, 1, QVariant()), clash);
    QCOMPARE(add(3, 1, QStringLiteral("")), clash); // an empty text is null
    QCOMPARE(add(4, 2, QVariant()), QString());
    QCOMPARE(add(5, 1, QStringLiteral("KAVRO")), QString());
    QCOMPARE(add(6, 1, QStringLiteral("KAVRO")), clash);
    QCOMPARE(add(7, 2, QStringLiteral("KAVRO")), QString());
    // The surviving IDs in order, 1,4,5,7, show that the refused inserts left nothing behind.
    QCOMPARE(one(erp.sqlite(), QStringLiteral("SELECT group_concat(%1) FROM (SELECT %1 FROM "
                                              "KAVRO_PCP.%2 ORDER BY 1)")
                                   .arg(key, table)),
             QStringLiteral("1,4,5,7"));
    // An update that makes a clash is refused too.
    QCOMPARE(erp.error(QStringLiteral("UPDATE KAVRO_PCP.%1 SET CODIGO_EMPRESA = 1 WHERE %2 = 4")
                           .arg(table, key)),
             clash);
}

void TestSchema::existsAndRefusesASecondCreate()
{
    // Uses a bare in-memory connection instead of ErpTestDatabase, so exists can be seen both
    // before and after the first create.
    db::NativeHandle handle = erpdb::ErpConnection::openNative(QStringLiteral(":memory:"));
    QVERIFY(!erpdb::ErpSchema::exists(handle));
    erpdb::ErpSchema::create(handle);
    QVERIFY(erpdb::ErpSchema::exists(handle));
    auto* db = static_cast<sqlite3*>(handle);
    // The dump taken before the second create must equal the one after it. The refused create may
    // leave no partial tables or rows.
    const QString before = dump(db);
    try {
        erpdb::ErpSchema::create(handle);
        QFAIL("a second create must fail");
    } catch (const db::DbError& e) {
        // The driver reports the repeated create with the ORA-00955 text rather than SQLite's own
        // wording.
        QCOMPARE(e.message(),
                 QStringLiteral("ORA-00955: name is already used by an existing object"));
    }
    QCOMPARE(dump(db), before);
    erpdb::ErpConnection::closeNative(handle);
}

void TestSchema::dualAndConfigurationHaveOneRow()
{
    ErpTestDatabase erp;
    sqlite3* db = erp.sqlite();
    // DUAL holds exactly one row 'X' and refuses inserts. CONFIG_KAVRO keeps its single row with
    // ID 1 the same way. Only the fact that an error occurs is checked, not its text.
    QCOMPARE(rows(db, "SELECT * FROM main.DUAL"), QStringList{"X"});
    QVERIFY(!failure(db, "INSERT INTO main.DUAL VALUES ('Y')").isEmpty());
    QCOMPARE(rows(db, "SELECT ID_CONFIG_KAVRO, NOME_SISTEMA FROM KAVRO.CONFIG_KAVRO"),
             QStringList{"1|KAVRO ERP"});
    QVERIFY(!failure(db, "INSERT INTO KAVRO.CONFIG_KAVRO (ID_CONFIG_KAVRO) VALUES (2)").isEmpty());
}

void TestSchema::sequencesStartEmpty()
{
    ErpTestDatabase erp;
    // A freshly created schema without demo content has ten sequences, each at LAST_VALUE 0 with
    // step 1. demoSequencesFollowTheirKeys expects the same count of ten.
    QCOMPARE(rows(erp.sqlite(), "SELECT NAME || ' ' || LAST_VALUE || ' ' || INCREMENT_BY "
                                "FROM main.ERPDB_SEQUENCE ORDER BY NAME"),
             QStringList({"KAVRO_PCP.SQ_HISTORICO_ALTERACAO 0 1", "KAVRO_PCP.SQ_PARAMETROS 0 1",
                          "KAVRO_PCP.SQ_PARAMETROS_PRODUTO_RETORNO 0 1",
                          "KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_BALANCA 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_BALANCA_RFID 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_USUARIO_ESTORNO 0 1",
                          "KAVRO_PCP.SQ_PARAMETRO_USUARIO_LIBERACAO 0 1"}));
}

void TestSchema::childRowsOfAWorkstation()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3* db = erp.sqlite();
    // A scale model in use cannot go; a workstation takes its scales and antennas along.
    QCOMPARE(failure(db, "DELETE FROM KAVRO_PCP.BALANCA WHERE ID_BALANCA = 1"),
             QStringLiteral("FOREIGN KEY constraint failed"));
    // An item whose workstation 77 does not exist is refused, so the link to PARAMETRO_BALANCA is
    // enforced from the child side as well.
    QCOMPARE(failure(db, "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, "
                         "ID_PARAMETRO_BALANCA, ID_BALANCA) VALUES (90, 77, 1)"),
             QStringLiteral("FOREIGN KEY constraint failed"));
    // Deleting workstation 1 succeeds and takes its items and antennas with it, as the two counts
    // of zero show.
    QCOMPARE(failure(db, "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 1"),
             QString());
    QCOMPARE(one(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                     "WHERE ID_PARAMETRO_BALANCA = 1"),
             QStringLiteral("0"));
    QCOMPARE(one(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                     "WHERE ID_PARAMETRO_BALANCA = 1"),
             QStringLiteral("0"));
    // Two items of other workstations remain, so the delete reached only the children of
    // workstation 1.
    QCOMPARE(one(db, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM"), QStringLiteral("2"));
}

void TestSchema::productView()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // V_PRODUTO adds each product's classification type and description to its code and text. Rows
    // 22, 24 and 26 pin the join's output, including product 26 with ATIVO 'I', which the view
    // still lists.
    QCOMPARE(rows(erp.sqlite(), "SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                                "TIPO_CLASSIFICACAO, DESCRICAO_CLASSIFICACAO, TIPO_PECA, ATIVO "
                                "FROM KAVRO_VEN.V_PRODUTO WHERE SEQUENCIAL_PRODUTO IN (22, 24, 26) "
                                "ORDER BY 1"),
             QStringList({"22|100220|Costela Janela com Osso Resfriado Cx 20kg|CCO|Corte com "
                          "Osso|2|D",
                          "24|100240|Costela Janela com Osso Resfriado a Vácuo|CCO|Corte com "
                          "Osso|2|D",
                          "26|100260|Costela Janela com Osso Exportação Cx 25kg|CCO|Corte com "
                          "Osso|2|I"}));
}

void TestSchema::demoCatalogues_data()
{
    // Each row holds one query whose single result, read through one, must equal the expected text
    // exactly.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("companies") << "SELECT COUNT(*) FROM KAVRO_FIS.EMPRESA"
                               << "4";
    // group_concat joins the operation letter and the count of each group: 22 types with OPERACAO
    // 'E' and 15 with 'S'.
    QTest::newRow("movement types by operation")
        << "SELECT group_concat(OPERACAO || COUNT, ' ') FROM (SELECT OPERACAO, COUNT(*) COUNT "
           "FROM KAVRO_MAT.TIPO_MOVIMENTACAO GROUP BY OPERACAO)"
        << "E22 S15";
    // Selects entry types whose species has INCIDE_VALOR_CUSTO null or 0. IFNULL makes a missing
    // flag count as 0.
    QTest::newRow("entry types whose species does not bear on cost")
        << "SELECT group_concat(T.CODIGO_TIPO_MOVIMENTACAO) FROM KAVRO_MAT.TIPO_MOVIMENTACAO T "
           "JOIN KAVRO_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE WHERE T.OPERACAO = 'E' "
           "AND IFNULL(E.INCIDE_VALOR_CUSTO, 0) = 0 ORDER BY 1"
        << "104,105,109,111,115,116,117,121,122";
    // Each item reads company:ATIVO:count, so 1:1:12 means company 1 has 12 layouts with ATIVO 1.
    QTest::newRow("layouts per company, active and inactive")
        << "SELECT group_concat(CODIGO_EMPRESA || ':' || ATIVO || ':' || N, ' ') FROM (SELECT "
           "CODIGO_EMPRESA, ATIVO, COUNT(*) N FROM KAVRO_VEN.LAYOUT_EXP GROUP BY 1, 2)"
        << "1:0:2 1:1:12 2:0:1 2:1:3 3:0:1 3:1:1";
    QTest::newRow("blocking reasons by type and state")
        << "SELECT group_concat(TIPO || ATIVO, ' ') FROM (SELECT DISTINCT TIPO, ATIVO FROM "
           "KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL ORDER BY 1, 2)"
        << "F1 I0 I1 Q0 Q1";
    // NO_LOGIN is the boolean USERNAME IS NULL. A0:8 means eight employees with SITUACAO 'A' that
    // have a username, and A1:1 means one without.
    QTest::newRow("employees by state and login")
        << "SELECT group_concat(SITUACAO || NO_LOGIN || ':' || N, ' ') FROM (SELECT SITUACAO, "
           "USERNAME IS NULL NO_LOGIN, COUNT(*) N FROM KAVRO_RH.FUNCIONARIO GROUP BY 1, 2)"
        << "A0:8 A1:1 I0:2 I1:1";
    // Both booleans must be 1: there are at least 200 products, and no product code is used twice.
    QTest::newRow("products")
        << "SELECT COUNT(*) >= 200, COUNT(DISTINCT CODIGO_PRODUTO) = COUNT(*) "
           "FROM KAVRO_VEN.PRODUTO"
        << "1|1";
    QTest::newRow("return candidates")
        << "SELECT COUNT(*) > 10 FROM KAVRO_VEN.V_PRODUTO WHERE TIPO_CLASSIFICACAO = 'CCO' "
           "AND ATIVO = 'D'"
        << "1";
    QTest::newRow("scale models by routine")
        << "SELECT group_concat(ROTINA || N, ' ') FROM (SELECT ROTINA, COUNT(*) N FROM "
           "KAVRO_PCP.BALANCA GROUP BY 1)"
        << "F2 G4";
    QTest::newRow("user permissions")
        << "SELECT group_concat(USERNAME || NO_INSERT || NO_UPDATE || NO_DELETE, ' ') FROM "
           "KAVRO.USUARIO_PERMISSAO WHERE USERNAME IN ('KAVRO', 'CONSULTA')"
        << "CONSULTA111 KAVRO000";
    // Company 1 has BLOQUEIO_PRODUTOS_INATIVOS 0 and no job number, shown as '-' by IFNULL.
    // Company 2 has the flag set with job 1. listStatementOnDemoData depends on this split.
    QTest::newRow("parameter rows")
        << "SELECT group_concat(CODIGO_EMPRESA || ':' || BLOQUEIO_PRODUTOS_INATIVOS || ':' || "
           "IFNULL(NUMERO_JOB_BLOQUEIO_PRODUTO, '-'), ' ') FROM KAVRO_PCP.PARAMETROS"
        << "1:0:- 2:1:1";
    // The job's INTERVAL is compared as stored text, including the doubled space before 0.125.
    QTest::newRow("blocking job") << "SELECT JOB || ' ' || INTERVAL FROM main.DBA_JOBS"
                                  << "1 trunc(SYSDATE) + 1 +  0.125";
    QTest::newRow("workstations of company 1")
        << "SELECT group_concat(ESTACAO, ' ') FROM KAVRO_PCP.PARAMETRO_BALANCA "
           "WHERE CODIGO_EMPRESA = 1"
        << "DESOSSA-ENT-01 DESOSSA-SAI-01 EXPEDICAO-01";
}

void TestSchema::demoCatalogues()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Each row builds its own demo database, so no row sees another row's data.
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    QCOMPARE(one(erp.sqlite(), sql), expected);
}

void TestSchema::demoDataIsDeterministic()
{
    // Two demo databases are built under different names and dumped. Apart from the role password,
    // the two dumps must match text for text.
    ErpTestDatabase first(ErpTestDatabase::Content::Demo, QStringLiteral("First"));
    ErpTestDatabase second(ErpTestDatabase::Content::Demo, QStringLiteral("Second"));
    const QString content = dump(first.sqlite());
    // The size floor keeps two empty or nearly empty dumps from matching trivially.
    QVERIFY(content.size() > 20000);
    // The role password is random by design; everything else is fixed.
    const auto withoutRole = [](QString text) {
        // Removes the 64-hex-digit role value together with the KAVRO_USER| text that precedes it
        // in the dump, so only that field is ignored.
        return text.remove(QRegularExpression(QStringLiteral("KAVRO_USER\\|[0-9a-f]{64}")));
    };
    QCOMPARE(withoutRole(dump(second.sqlite())), withoutRole(content));
}

void TestSchema::demoSequencesFollowTheirKeys()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // SCHEMA.SQ_NAME numbers ID_NAME of SCHEMA.NAME.
    const QStringList sequences = rows(erp.sqlite(), QStringLiteral("SELECT NAME || '|' || "
                                                                    "LAST_VALUE FROM "
                                                                    "main.ERPDB_SEQUENCE"));
    // The same ten sequences as in an empty schema. For each one, LAST_VALUE must equal the
    // highest key in the table it numbers.
    QCOMPARE(sequences.size(), 10);
    for (const QString& sequence : sequences) {
        const QString name = sequence.section(u'|', 0, 0);
        // The demo starts with no history.
        if (name == QLatin1String("KAVRO_PCP.SQ_HISTORICO_ALTERACAO")) {
            QCOMPARE(sequence.section(u'|', 1), QStringLiteral("0"));
            QCOMPARE(one(erp.sqlite(), "SELECT COUNT(*) FROM KAVRO_PCP.HISTORICO_ALTERACAO"),
                     QStringLiteral("0"));
            continue;
        }
        // The table comes from the sequence name without its SQ_ prefix.
        // KAVRO_PCP.SQ_PARAMETRO_BALANCA gives SELECT MAX(ID_PARAMETRO_BALANCA) FROM
        // KAVRO_PCP.PARAMETRO_BALANCA.
        const QString table = name.section(u'.', 1).mid(3);
        const QString highest = one(
            erp.sqlite(),
            QStringLiteral("SELECT MAX(ID_%1) FROM %2.%1").arg(table, name.section(u'.', 0, 0)));
        // An empty MAX means the demo left that table without rows, and the failure names the
        // sequence.
        QVERIFY2(!highest.isEmpty(), qPrintable(name));
        QCOMPARE(sequence.section(u'|', 1), highest);
    }
}

void TestSchema::demoJobIsDueTomorrow()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // 03:00 of the day after the demo was made; the last run the day before.
    QCOMPARE(one(erp.sqlite(), QStringLiteral("SELECT (NEXT_DATE - base) || '|' || "
                                              "(LAST_DATE - base) FROM main.DBA_JOBS, (SELECT "
                                              "CAST(julianday('now', 'localtime') - 2415018.5 "
                                              "AS INTEGER) base)")),
             QStringLiteral("1.125|-0.875"));
}

void TestSchema::checkFindsOrphans()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // An intact demo must yield no problems, so every message seen later comes from the deletion
    // below.
    QCOMPARE(erpdb::ErpSchema::check(erp.handle()), QStringList());

    // Workstation 1 removed behind the back of its foreign keys.
    QStringList expected;
    // The expected messages are built from the ROWIDs of workstation 1's items and antennas before
    // it is removed. They use check's format: schema, child table, row number and parent table.
    for (const QString& row :
         rows(erp.sqlite(), "SELECT 'PARAMETRO_BALANCA_ITEM|' || ROWID FROM "
                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = 1 "
                            "UNION ALL SELECT 'PARAMETRO_BALANCA_RFID|' || "
                            "ROWID FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                            "WHERE ID_PARAMETRO_BALANCA = 1"))
        expected << QStringLiteral("KAVRO_PCP: %1 row %2 has no parent in PARAMETRO_BALANCA")
                        .arg(row.section(u'|', 0, 0), row.section(u'|', 1));
    // At least two orphans must be expected, so the comparison cannot pass on two empty lists.
    QVERIFY(expected.size() >= 2);
    QCOMPARE(failure(erp.sqlite(), "PRAGMA foreign_keys = OFF; "
                                   "DELETE FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                   "WHERE ID_PARAMETRO_BALANCA = 1; PRAGMA foreign_keys = ON"),
             QString());
    QStringList problems = erpdb::ErpSchema::check(erp.handle());
    // Both lists are sorted, so only the set of messages is compared, not the order in which check
    // produces them.
    problems.sort();
    expected.sort();
    QCOMPARE(problems, expected);
}

void TestSchema::checkFindsMissingObjects()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // The intact demo has every expected object.
    QCOMPARE(erpdb::ErpSchema::missingObjects(erp.handle()), QStringList());
    // Drops one table, two indexes and a trigger in a single call.
    QCOMPARE(failure(erp.sqlite(), "DROP TABLE KAVRO_PEC.PARAMETROS; "
                                   "DROP INDEX KAVRO_VEN.IX_PRODUTO_DESCRICAO; "
                                   "DROP INDEX KAVRO_PCP.IX_HISTORICO_ALTERACAO_EMPRESA; "
                                   "DROP TRIGGER KAVRO_VEN.THU_PRODUTO"),
             QString());
    // The list is compared unsorted, so missingObjects must report in this order, which differs
    // from the order of the drops. check turns each name into "SCHEMA: NAME is missing" in the
    // same order.
    QCOMPARE(erpdb::ErpSchema::missingObjects(erp.handle()),
             (QStringList{"KAVRO_VEN.IX_PRODUTO_DESCRICAO", "KAVRO_PEC.PARAMETROS",
                          "KAVRO_PCP.IX_HISTORICO_ALTERACAO_EMPRESA", "KAVRO_VEN.THU_PRODUTO"}));
    QCOMPARE(erpdb::ErpSchema::check(erp.handle()),
             (QStringList{"KAVRO_VEN: IX_PRODUTO_DESCRICAO is missing",
                          "KAVRO_PEC: PARAMETROS is missing",
                          "KAVRO_PCP: IX_HISTORICO_ALTERACAO_EMPRESA is missing",
                          "KAVRO_VEN: THU_PRODUTO is missing"}));
}

void TestSchema::errorsAreToldByTheirCode()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    const QString insert = QStringLiteral(
        "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:E, 'Outra')");
    // Company 1 exists in the demo, so the insert breaks the key. The driver reports it as
    // ORA-00001, with the constraint named by schema, table and column.
    QCOMPARE(erp.error(insert, {{QStringLiteral("E"), 1.0}}),
             QStringLiteral("ORA-00001: unique constraint (KAVRO_FIS.EMPRESA.CODIGO_EMPRESA) "
                            "violated"));
    // A trigger's own text that reads like SQLite's is no unique key failure.
    QCOMPARE(failure(erp.sqlite(),
                     "CREATE TEMP TRIGGER T_EMPRESA BEFORE INSERT ON KAVRO_FIS.EMPRESA BEGIN "
                     "SELECT RAISE(ABORT, 'UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA'); "
                     "END"),
             QString());
    // Company 9 is free, so only the temporary trigger can fail this insert. The driver reports it
    // as ORA-20000 with the trigger's text unchanged, so the ORA-00001 translation rests on
    // SQLite's error code rather than on the wording of the message.
    QCOMPARE(erp.error(insert, {{QStringLiteral("E"), 9.0}}),
             QStringLiteral("ORA-20000: UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"));
}

void TestSchema::returnProductsGoWithTheirParameterRow()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                       "WHERE ID_PARAMETROS = 1");
    // Demo parameter row 1 must start with return products, or the delete below would show
    // nothing.
    QVERIFY(one(erp.sqlite(), count).toInt() > 0);
    // Deleting the parameter row removes its return-product rows with it, as the count of zero
    // shows.
    QCOMPARE(failure(erp.sqlite(), "DELETE FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = 1"),
             QString());
    QCOMPARE(one(erp.sqlite(), count), QStringLiteral("0"));
    // Rows of a parameter row not saved yet are accepted.
    QCOMPARE(failure(erp.sqlite(), "INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                                   "(ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, "
                                   "SEQUENCIAL_PRODUTO) VALUES (500, 77, 21)"),
             QString());
}

void TestSchema::listStatementOnDemoData()
{
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // Company 2 holds codes that match nothing; company 9 has no company row.
    erp.exec("UPDATE KAVRO_PCP.PARAMETROS SET PRODUCAO = 999, ID_LAYOUT_EXP = 999, "
             "ID_MOTIVO_ESTORNO = 999 WHERE CODIGO_EMPRESA = 2");
    // Company 9 has a parameter row but no EMPRESA row. recordCount 2 below shows that the list
    // drops such rows while keeping company 2, whose codes match nothing.
    erp.exec("INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) VALUES (9, 9)");

    // The query opens by the connection name "Data_Base" and runs the module's own list statement
    // over the demo data.
    db::Query list;
    list.setDatabaseName(QStringLiteral("Data_Base"));
    list.setSql(ParametroStatements::lista());
    list.open();
    QCOMPARE(list.recordCount(), 2);
    // 155 parameter columns, the 148 of the catalogue plus seven more, and 70 columns the
    // statement adds.
    QCOMPARE(list.fieldCount(), 155 + 70);
    list.first();
    QCOMPARE(list.value("CODIGO_EMPRESA").toInt(), 1);
    QCOMPARE(list.value("RAZAO_SOCIAL").toString(),
             QStringLiteral("Frigorífico Vale do Taquari Ltda"));
    QCOMPARE(list.value("DESCRICAO_PRODUCAO").toString(), QStringLiteral("Entrada de Produção"));
    QCOMPARE(list.value("DESCRICAO_LOTE").toString(), QStringLiteral("Lote Diário de Abate"));
    // Two field names of the result carry the same description, so they must agree.
    QCOMPARE(list.value("DESC_DECOMPOSICAO_ENTRADA").toString(),
             list.value("DESCRICAO_DECOMP_ENTRADA").toString());
    QCOMPARE(list.value("DESCRICAO_ETP_PRE_PESAGEM").toString(),
             QStringLiteral("Etiqueta Pré-Pesagem"));
    // Company 1 has no blocking job, so its execution time is null.
    QVERIFY(list.value("DESC_HR_EXECUCAO_BLOQUEIO").isNull());
    list.next();
    QCOMPARE(list.value("CODIGO_EMPRESA").toInt(), 2);
    // The 999 codes written for company 2 match no row, so their descriptions come back empty
    // while the row itself stays in the list.
    QVERIFY(list.value("DESCRICAO_PRODUCAO").toString().isEmpty());
    QVERIFY(list.value("DESCRICAO_LAYOUT").toString().isEmpty());
    QVERIFY(list.value("DESCRICAO_MOTIVO_ESTORNO").toString().isEmpty());
    QCOMPARE(list.value("DESCRICAO_DESOSSA").toString(),
             QStringLiteral("Saída Matéria-Prima Desossa"));
    // Company 2 has job 1, whose run time reads as 03:00:00.
    QCOMPARE(list.value("DESC_HR_EXECUCAO_BLOQUEIO").toString(), QStringLiteral("03:00:00"));
    // The demo's job is due at 03:00 of the day after the demo was made.
    QCOMPARE(list.value("DESC_PROXIMA_EXEC_BLOQUEIO").toDateTime(),
             QDateTime(QDate::currentDate().addDays(1), QTime(3, 0)));
    QCOMPARE(list.value("DESCRICAO_MOTIVO_BLOQUEIO").toString(),
             QStringLiteral("Produto sem produção/movimentação"));
}

// Builds a main without a GUI application. The .moc include is needed because TestSchema, with
// Q_OBJECT, is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
