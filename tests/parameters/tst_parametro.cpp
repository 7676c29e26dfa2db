/*
 * Exercises the parameters editor's dataset against a new demo ERP database in every test: the
 * select, insert, update and delete texts, what the list shows, how cached edits reach the table,
 * and the defaults filled in on insert. Each test gets its database and an unopened dataset from
 * init. It changes rows through the dataset, writes them with grava, and reads the stored values
 * back from the database through the helpers in the anonymous namespace. distinctValue and
 * declaredType together give every column a value its declared type accepts, and sameValue
 * compares the stored value by the kind of the expected one. The defaults tests register
 * ParametroDefaults::apply on afterInsert and first set the session company, which the defaults
 * read.
 */
#include "ErpTestDatabase.h"
#include "parameters/ParametroDataset.h"
#include "parameters/ParametroDefaults.h"
#include "parameters/ParametroStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// Writes the dataset's cached changes the way the editor's save does.
void grava(db::Query& table)
{
    // The steps run as apply, commit, then clear the cache. If applyUpdates or commit throws, the
    // transaction is rolled back, commitUpdates is skipped so the cached changes are not marked as
    // written, and the exception reaches the test.
    db::Connection& connection = table.connection();
    connection.startTransaction();
    try {
        table.applyUpdates();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
    table.commitUpdates();
}

// Returns the column's declared type spelled VARCHAR2(n), NUMBER(p,s) or DATE, the spelling
// distinctValue matches on. In both branches the column name is compared without regard to case.
QString declaredType(const ErpTestDatabase& erp, const QString& column)
{
    // On the server, information schema type names are rewritten into that spelling: character
    // types by their maximum length, numeric types by precision and scale, and timestamps as DATE.
    if (erp.onServer()) {
        // The server's catalogue, read back in Oracle's words.
        return erp
            .value(QStringLiteral(
                       "SELECT CASE WHEN DATA_TYPE LIKE 'character%' THEN 'VARCHAR2(' || "
                       "CHARACTER_MAXIMUM_LENGTH || ')' WHEN DATA_TYPE = 'numeric' THEN "
                       "'NUMBER(' || NUMERIC_PRECISION || CASE WHEN NUMERIC_SCALE > 0 THEN ',' "
                       "|| NUMERIC_SCALE END || ')' WHEN DATA_TYPE LIKE 'timestamp%' THEN 'DATE' "
                       "ELSE UPPER(DATA_TYPE) END FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                       "TABLE_SCHEMA = 'kavro_pcp' AND TABLE_NAME = 'parametros' AND "
                       "UPPER(COLUMN_NAME) = UPPER(:c)"),
                   {{QStringLiteral("c"), column}})
            .toString();
    }
    return erp
        .value(QStringLiteral("SELECT TYPE FROM pragma_table_info('KAVRO_PCP__PARAMETROS') "
                              "WHERE UPPER(NAME) = UPPER(:c)"),
               {{QStringLiteral("c"), column}})
        .toString();
}

// A value of the column's kind that no other column of the row holds (narrow
// numeric columns cycle through their range: neighbouring columns differ).
QVariant distinctValue(const ErpTestDatabase& erp, const QString& column, int index, int base)
{
    // The type is read on every call, so filling all the columns runs one catalogue query per
    // column.
    const QString type = declaredType(erp, column);
    // Single-character columns take a letter. For base 1000 and index 0, (0 + 1000) % 26 = 12
    // gives 'M', and the next column gets 'N'.
    if (type == QLatin1String("VARCHAR2(1)"))
        return QString(QLatin1Char(char('A' + (index + base) % 26)));
    // Wider text columns carry the column name and the base, so no two columns and no two tests
    // share a text.
    if (type.startsWith(QLatin1String("VARCHAR2")))
        return QStringLiteral("texto %1 %2").arg(column).arg(base);
    // Dates step one day per column index and per unit of base, always at midnight.
    if (type == QLatin1String("DATE"))
        return QDateTime(QDate(2020, 1, 1).addDays(index + base), QTime(0, 0));
    // A number the column's precision holds. Columns of fewer than four whole
    // digits take one from their range above the 0 and 1 of flags; the two
    // bases of the tests never give a column the same value.
    static const QRegularExpression number(QStringLiteral(R"(^NUMBER\((\d+)(?:,(\d+))?\)$)"));
    const QRegularExpressionMatch m = number.match(type);
    // A type without a scale leaves captured(2) empty, and toInt gives 0, so NUMBER(5) has 5 whole
    // digits and NUMBER(5,2) has 3. A type the pattern does not match counts as 15 digits and
    // falls through to base + index.
    const int digits = m.hasMatch() ? m.captured(1).toInt() - m.captured(2).toInt() : 15;
    if (digits < 4) {
        int limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        // low skips 0 and 1 for one digit and skips the shorter widths for more digits. NUMBER(1)
        // has limit 10 and low 2, so with base 1000 it takes 2 + (index + 1) % 8. NUMBER(3) has
        // limit 1000 and low 100, giving 100 + (index + 1) % 900.
        const int low = digits == 1 ? 2 : limit / 10;
        // base / 1000 turns the bases 1000 and 5000 into offsets 1 and 5, so within its cycle a
        // column's insert value and modify value are 4 apart.
        return double(low + (index + base / 1000) % (limit - low));
    }
    // Wide columns take base + index. The first column gets exactly base, which
    // insertWritesEveryColumn relies on when it takes values[0] as the new row's key.
    return double(base + index);
}

// Reads one column of the row with the given key straight from the table, past the dataset and its
// cache. The column name is pasted into the SQL text and only the key is bound, so the name must
// be a real column.
QVariant stored(const ErpTestDatabase& erp, const QString& column, int id)
{
    return erp.value(QStringLiteral("SELECT ") + column +
                         QStringLiteral(" FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = :id"),
                     {{QStringLiteral("id"), id}});
}

// Picks the comparison by the type of the expected value. Datetimes compare as datetimes. Doubles
// compare numerically, but only against a valid, non-null stored value, so a null column never
// matches an expected 0.0. Anything else compares by string form, under which a null stored value
// equals an expected empty text.
bool sameValue(const QVariant& expected, const QVariant& actual)
{
    if (expected.metaType().id() == QMetaType::QDateTime)
        return actual.toDateTime() == expected.toDateTime();
    if (expected.metaType().id() == QMetaType::Double)
        return actual.isValid() && !actual.isNull() && actual.toDouble() == expected.toDouble();
    return actual.toString() == expected.toString();
}

} // namespace

// Qt Test runs each private slot as a test, calls init before and cleanup after each one, and runs
// a slot with a _data companion once per data row. Every test and every row therefore starts from
// a new demo database.
class TstParametro : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statementShape();
    void listShowsEveryCompanyWithItsDescriptions();
    void listLeavesOutARowWithoutCompany();
    void listGivesEmptyDescriptionForUnknownCode();
    void datasetIsBuiltForCachedUpdates();
    void insertWritesEveryColumn();
    void modifyLeavesTheInsertOnlyColumns();
    void deleteRemovesTheRow();

    void defaults_data();
    void defaults();
    void defaultsLeaveEveryOtherColumnEmpty();
    void defaultsWithoutCompanyRow();
    void defaultsFailOnMissingSequence();

private:
    // Created in init and destroyed in cleanup for every test.
    std::unique_ptr<ErpTestDatabase> m_erp;
    // The dataset under test. ParametroDataset::criar builds it, and it stays unopened until a
    // test opens it.
    std::unique_ptr<db::Query> m_table;
};

void TstParametro::init()
{
    // Content::Demo loads the two parameter rows, for companies 1 and 2, that the list tests
    // count.
    m_erp = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
    m_table.reset(ParametroDataset::criar());
}

void TstParametro::cleanup()
{
    // The dataset is released before the database it was built against.
    m_table.reset();
    m_erp.reset();
}

void TstParametro::statementShape()
{
    // The statements are compared as lists of lines, so a change in line breaks fails these checks
    // even when the SQL reads the same.
    const QStringList& lista = ParametroStatements::lista();
    QCOMPARE(lista.mid(0, 3),
             QStringList({QStringLiteral("select /*PRG #4882*/ *"), QStringLiteral(" from("),
                          QStringLiteral("      select p.*,")}));
    // The last two lines must stay the inner select's ORDER BY and its closing parenthesis.
    QCOMPARE(lista.mid(lista.size() - 2),
             QStringList(
                 {QStringLiteral("         order by p.codigo_empresa"), QStringLiteral("     )")}));
    // The sort and the filter add their markers after the closing parenthesis.
    QVERIFY(!lista.join(QLatin1Char('\n')).contains(QLatin1String("Clausula")));
    // 68 tables: the parameter row, the company (inner join) and 66 outer joins.
    QCOMPARE(lista.filter(QStringLiteral("(+)")).size(), 66);

    // 148 is the number of columns the insert writes; the parameter loops below repeat that count.
    QCOMPARE(ParametroStatements::colunas().size(), 148);
    QCOMPARE(ParametroStatements::insere().mid(0, 2),
             QStringList({QStringLiteral("INSERT /*PRG #4882*/"),
                          QStringLiteral("INTO KAVRO_PCP.PARAMETROS")}));
    QCOMPARE(ParametroStatements::altera().first(),
             QStringLiteral("UPDATE /*PRG #4882*/ KAVRO_PCP.PARAMETROS"));
    QCOMPARE(ParametroStatements::altera().last(),
             QStringLiteral(" WHERE ID_PARAMETROS = :OLD_ID_PARAMETROS"));
    QCOMPARE(ParametroStatements::exclui(),
             QStringList({QStringLiteral("delete /*PRG #4882*/ from kavro_pcp.parametros"),
                          QStringLiteral("where"),
                          QStringLiteral("  ID_PARAMETROS = :OLD_ID_PARAMETROS")}));
    QCOMPARE(ParametroStatements::sequencia(), QStringLiteral("Kavro_Pcp.SQ_Parametros"));

    // The insert names the columns, then binds them, both in catalogue order.
    db::Query insere;
    insere.setSql(ParametroStatements::insere());
    // Every insert parameter is named after its column, in the order colunas() lists them.
    QCOMPARE(insere.paramCount(), 148);
    for (int i = 0; i < 148; ++i)
        QCOMPARE(insere.param(i).name(), ParametroStatements::colunas()[i]);
    const QString values = QStringLiteral("VALUES");
    const QString text = ParametroStatements::insere().join(QLatin1Char('\n'));
    // Only the text before VALUES is the column list. Searching there alone keeps the bind names
    // after VALUES from counting as column names.
    const QString names = text.left(text.indexOf(values));
    qsizetype at = 0;
    for (const QString& coluna : ParametroStatements::colunas()) {
        // \b stops a column from matching inside a longer name, since the underscores in the names
        // are word characters.
        const qsizetype next =
            names.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(coluna)), at);
        // indexOf returns -1 when the column does not appear after the previous match, so this
        // fails both for a missing name and for one out of order.
        QVERIFY2(next >= at, qPrintable(coluna));
        // Moving the start past the match means each column is searched for only after the one
        // before it.
        at = next + coluna.size();
    }

    db::Query altera;
    altera.setSql(ParametroStatements::altera());
    // The parameter names are upper-cased, so the check does not depend on the case the update
    // uses.
    QStringList params;
    for (int i = 0; i < altera.paramCount(); ++i)
        params << altera.param(i).name().toUpper();
    // The 145 parameters include the key parameter OLD_ID_PARAMETROS, which comes last because the
    // WHERE clause is the statement's last line.
    QCOMPARE(params.size(), 145);
    QCOMPARE(params.last(), QStringLiteral("OLD_ID_PARAMETROS"));
    for (const QString& coluna : ParametroStatements::colunas()) {
        const bool kept =
            ParametroStatements::colunasSomenteInsert().contains(coluna, Qt::CaseInsensitive);
        // The update binds a column exactly when it is not insert-only: insert-only columns must
        // be absent and every other column present.
        QCOMPARE(params.contains(coluna.toUpper()), !kept);
    }
}

void TstParametro::listShowsEveryCompanyWithItsDescriptions()
{
    m_table->open();
    // Two demo companies, so two rows.
    QCOMPARE(m_table->recordCount(), 2);
    // The field count is the select's own columns plus the description columns its joins add; a
    // new column on either side changes it.
    QCOMPARE(m_table->fieldCount(), 155 + 70);
    m_table->first();
    QCOMPARE(m_table->value("CODIGO_EMPRESA").toInt(), 1);
    QCOMPARE(m_table->value("RAZAO_SOCIAL").toString(),
             QStringLiteral("Frigorífico Vale do Taquari Ltda"));
    QCOMPARE(m_table->value("DESCRICAO_PRODUCAO").toString(),
             QStringLiteral("Entrada de Produção"));
    QCOMPARE(m_table->value("DESCRICAO_LOTE").toString(), QStringLiteral("Lote Diário de Abate"));
    // The two description columns must show the same non-empty text.
    QCOMPARE(m_table->value("DESC_DECOMPOSICAO_ENTRADA").toString(),
             m_table->value("DESCRICAO_DECOMP_ENTRADA").toString());
    QVERIFY(!m_table->value("DESC_DECOMPOSICAO_ENTRADA").toString().isEmpty());
    QCOMPARE(m_table->value("DESCRICAO_ETP_PRE_PESAGEM").toString(),
             QStringLiteral("Etiqueta Pré-Pesagem"));
    // Company 1 has no execution hour, so its hour text comes back null rather than empty.
    QVERIFY(m_table->value("DESC_HR_EXECUCAO_BLOQUEIO").isNull());
    m_table->next();
    QCOMPARE(m_table->value("CODIGO_EMPRESA").toInt(), 2);
    QCOMPARE(m_table->value("DESCRICAO_DESOSSA").toString(),
             QStringLiteral("Saída Matéria-Prima Desossa"));
    QCOMPARE(m_table->value("DESCRICAO_LAYOUT").toString(),
             QStringLiteral("Etiqueta Caixa Padrão"));
    QCOMPARE(m_table->value("DESCRICAO_MOTIVO_ESTORNO").toString(),
             QStringLiteral("Etiqueta ilegível"));
    QCOMPARE(m_table->value("DESC_HR_EXECUCAO_BLOQUEIO").toString(), QStringLiteral("03:00:00"));
    // The next and last execution times are one day ahead of and one day behind the current date,
    // both at 03:00.
    QCOMPARE(m_table->value("DESC_PROXIMA_EXEC_BLOQUEIO").toDateTime(),
             QDateTime(QDate::currentDate().addDays(1), QTime(3, 0)));
    QCOMPARE(m_table->value("DESC_ULTIMA_EXEC_BLOQUEIO").toDateTime(),
             QDateTime(QDate::currentDate().addDays(-1), QTime(3, 0)));
    QCOMPARE(m_table->value("DESCRICAO_MOTIVO_BLOQUEIO").toString(),
             QStringLiteral("Produto sem produção/movimentação"));
}

void TstParametro::listLeavesOutARowWithoutCompany()
{
    // Company 9 has no company row, so the inner join drops it. Company 3 has one, so it is
    // listed.
    m_erp->exec("INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) VALUES (9, 9)");
    m_erp->exec("INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) VALUES (3, 3)");
    m_table->open();
    QStringList empresas;
    for (m_table->first(); !m_table->eof(); m_table->next())
        empresas << m_table->value("CODIGO_EMPRESA").toString();
    // Rows come out by company code, not by key: key 9 was inserted before key 3.
    QCOMPARE(empresas, QStringList({"1", "2", "3"}));
}

void TstParametro::listGivesEmptyDescriptionForUnknownCode()
{
    // 999 matches no production type, layout or reversal reason, and 77 matches no job. The outer
    // joins therefore give no descriptions, while the row itself is still listed.
    m_erp->exec("UPDATE KAVRO_PCP.PARAMETROS SET PRODUCAO = 999, ID_LAYOUT_EXP = 999, "
                "ID_MOTIVO_ESTORNO = 999, NUMERO_JOB_BLOQUEIO_PRODUTO = 77 "
                "WHERE CODIGO_EMPRESA = 2");
    m_table->open();
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {2}));
    QCOMPARE(m_table->value("PRODUCAO").toInt(), 999);
    QVERIFY(m_table->value("DESCRICAO_PRODUCAO").toString().isEmpty());
    QVERIFY(m_table->value("DESCRICAO_LAYOUT").toString().isEmpty());
    QVERIFY(m_table->value("DESCRICAO_MOTIVO_ESTORNO").toString().isEmpty());
    // With an unknown job, the next execution time is null.
    QVERIFY(m_table->value("DESC_PROXIMA_EXEC_BLOQUEIO").isNull());
    // Descriptions whose codes were left alone still resolve.
    QCOMPARE(m_table->value("DESCRICAO_DESOSSA").toString(),
             QStringLiteral("Saída Matéria-Prima Desossa"));
}

void TstParametro::datasetIsBuiltForCachedUpdates()
{
    // The object name, the database alias and the update object's name are fixed values that this
    // test pins down.
    QCOMPARE(m_table->objectName(), QStringLiteral("MainTable"));
    QCOMPARE(m_table->databaseName(), QStringLiteral("Data_Base"));
    // With cached updates, post only records the change; grava has to write it.
    QVERIFY(m_table->cachedUpdates());
    QVERIFY(!m_table->isActive());
    QCOMPARE(m_table->sql(), ParametroStatements::lista());
    // The dataset carries one update object holding the three write statements, the same lists
    // that ParametroStatements returns.
    db::UpdateSql* update = m_table->updateObject();
    QVERIFY(update);
    QCOMPARE(update->objectName(), QStringLiteral("UPD_MainTable"));
    QCOMPARE(update->insertSql(), ParametroStatements::insere());
    QCOMPARE(update->modifySql(), ParametroStatements::altera());
    QCOMPARE(update->deleteSql(), ParametroStatements::exclui());
}

void TstParametro::insertWritesEveryColumn()
{
    m_table->open();
    // append starts a new row, and each column of the insert then gets a value distinct from the
    // others, with base 1000.
    m_table->append();
    const QStringList& colunas = ParametroStatements::colunas();
    QVariantList values;
    for (int i = 0; i < colunas.size(); ++i) {
        values << distinctValue(*m_erp, colunas[i], i, 1000);
        m_table->fieldByName(colunas[i])->setValue(values.last());
    }
    // A description of the list is written by no statement.
    m_table->fieldByName("DESCRICAO_PRODUCAO")->setValue(QStringLiteral("ignorada"));
    m_table->post();
    // After post the change exists only in the cache, so the table still has its two demo rows.
    QVERIFY(m_table->updatesPending());
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
    grava(*m_table);

    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 3);
    const int id = values[0].toInt();
    // values[0] is the key, base + 0 for the first column.
    QCOMPARE(id, 1000);
    for (int i = 0; i < colunas.size(); ++i) {
        const QVariant actual = stored(*m_erp, colunas[i], id);
        // Each column is read back on its own and compared by the kind of its expected value. On
        // failure the message names the column and its stored value.
        QVERIFY2(sameValue(values[i], actual),
                 qPrintable(colunas[i] + QLatin1String(": ") + actual.toString()));
    }
    // The columns other programs keep stay empty on a new row.
    QVERIFY(stored(*m_erp, "MIUDOS", id).isNull());
}

void TstParametro::modifyLeavesTheInsertOnlyColumns()
{
    // The three columns first get known values, so the test can tell whether the update touched
    // them.
    m_erp->exec("UPDATE KAVRO_PCP.PARAMETROS SET TP_MOV_EST_ENT_BENEFICIAMENTO = 118, "
                "TP_MOV_ESTSAIDA_BENEFICIAMENTO = 213, MIUDOS = 101 WHERE ID_PARAMETROS = 1");
    const QStringList& colunas = ParametroStatements::colunas();
    QVariantList before;
    // before captures the whole row as stored, to compare the insert-only columns against.
    for (const QString& coluna : colunas)
        before << stored(*m_erp, coluna, 1);

    m_table->open();
    // Key 1 is company 1's demo row.
    QVERIFY(m_table->locate(QStringLiteral("ID_PARAMETROS"), {1}));
    m_table->edit();
    QVariantList values;
    for (int i = 0; i < colunas.size(); ++i) {
        // Base 5000 makes every value differ from the stored one and from the insert test's
        // values.
        values << distinctValue(*m_erp, colunas[i], i, 5000);
        m_table->fieldByName(colunas[i])->setValue(values.last());
    }
    m_table->post();
    grava(*m_table);

    // This save was an update, not an insert: there are still two rows.
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
    for (int i = 0; i < colunas.size(); ++i) {
        const bool kept =
            ParametroStatements::colunasSomenteInsert().contains(colunas[i], Qt::CaseInsensitive);
        const QVariant actual = stored(*m_erp, colunas[i], 1);
        // Insert-only columns must keep their previous value; all others take the new one.
        QVERIFY2(sameValue(kept ? before[i] : values[i], actual),
                 qPrintable(colunas[i] + QLatin1String(": ") + actual.toString()));
    }
    // The company code and the two movement types keep their stored values even though the dataset
    // set them. MIUDOS, which no statement writes, keeps 101.
    QCOMPARE(stored(*m_erp, "CODIGO_EMPRESA", 1).toInt(), 1);
    QCOMPARE(stored(*m_erp, "TP_MOV_EST_ENT_BENEFICIAMENTO", 1).toInt(), 118);
    QCOMPARE(stored(*m_erp, "TP_MOV_ESTSAIDA_BENEFICIAMENTO", 1).toInt(), 213);
    QCOMPARE(stored(*m_erp, "MIUDOS", 1).toInt(), 101);
}

void TstParametro::deleteRemovesTheRow()
{
    m_table->open();
    // Removing company 1's row and saving leaves only company 2's row.
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {1}));
    m_table->remove();
    grava(*m_table);
    QCOMPARE(m_erp->rows("SELECT CODIGO_EMPRESA FROM KAVRO_PCP.PARAMETROS"), QStringList({"2"}));
}

// One row per default: the column, and the value ParametroDefaults::apply must put there. Numbers
// are doubles, so sameValue compares them numerically and an unset column fails even where 0.0 is
// expected. Single-letter flags are strings.
void TstParametro::defaults_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("ATUALIZA_TARA_EMBALAGEM")
        << QStringLiteral("ATUALIZA_TARA_EMBALAGEM") << QVariant(1.0);
    QTest::newRow("FINALIZA_ORDEM_AUTOMATICO")
        << QStringLiteral("FINALIZA_ORDEM_AUTOMATICO") << QVariant(0.0);
    QTest::newRow("INFORMAR_LAYOUT_REPROCESSO")
        << QStringLiteral("INFORMAR_LAYOUT_REPROCESSO") << QVariant(0.0);
    QTest::newRow("IMPRESSAO_AUTOMATICA_PRODUCAO")
        << QStringLiteral("IMPRESSAO_AUTOMATICA_PRODUCAO") << QVariant(0.0);
    QTest::newRow("IMPRESSAO_AUTOMATICA_MIUDOS")
        << QStringLiteral("IMPRESSAO_AUTOMATICA_MIUDOS") << QVariant(1.0);
    QTest::newRow("IMPRESSAO_AUTOMATICA_TENDAL")
        << QStringLiteral("IMPRESSAO_AUTOMATICA_TENDAL") << QVariant(1.0);
    QTest::newRow("DIAS_LIMITE_PRODUCAO")
        << QStringLiteral("DIAS_LIMITE_PRODUCAO") << QVariant(0.0);
    QTest::newRow("LIMITE_PESO_MINIMO") << QStringLiteral("LIMITE_PESO_MINIMO") << QVariant(50.0);
    QTest::newRow("LIMITE_PESO_MAXIMO") << QStringLiteral("LIMITE_PESO_MAXIMO") << QVariant(100.0);
    QTest::newRow("UTILIZA_ESTOCAGEM_PRODUCAO")
        << QStringLiteral("UTILIZA_ESTOCAGEM_PRODUCAO") << QVariant(0.0);
    QTest::newRow("UTILIZA_ESTOCAGEM_MIUDOS")
        << QStringLiteral("UTILIZA_ESTOCAGEM_MIUDOS") << QVariant(0.0);
    QTest::newRow("UTILIZA_DATA_PRODUCAO_ITEM")
        << QStringLiteral("UTILIZA_DATA_PRODUCAO_ITEM") << QVariant(0.0);
    QTest::newRow("IMP_ETIQUETA_MONTAGEM_PALLET")
        << QStringLiteral("IMP_ETIQUETA_MONTAGEM_PALLET") << QVariant(1.0);
    QTest::newRow("TARA_FIXA_DESOSSA") << QStringLiteral("TARA_FIXA_DESOSSA") << QVariant(0.0);
    QTest::newRow("TARA_CARRETILHA") << QStringLiteral("TARA_CARRETILHA") << QVariant(0.0);
    QTest::newRow("TARA_GANCHEIRA") << QStringLiteral("TARA_GANCHEIRA") << QVariant(0.0);
    QTest::newRow("PRODUCAO_POR_LOCAL") << QStringLiteral("PRODUCAO_POR_LOCAL") << QVariant(0.0);
    QTest::newRow("USA_ORDEM_PRODUCAO_GENERICA")
        << QStringLiteral("USA_ORDEM_PRODUCAO_GENERICA") << QVariant(0.0);
    QTest::newRow("UTILIZA_CONTROLE_PRODUCAO")
        << QStringLiteral("UTILIZA_CONTROLE_PRODUCAO") << QVariant(0.0);
    QTest::newRow("UTILIZA_MOTIVO_ESTORNO")
        << QStringLiteral("UTILIZA_MOTIVO_ESTORNO") << QVariant(0.0);
    QTest::newRow("PECAS_MAXIMA_GANCHEIRA")
        << QStringLiteral("PECAS_MAXIMA_GANCHEIRA") << QVariant(12.0);
    QTest::newRow("FILTRAR_ORDEM_VENDA_LINHA")
        << QStringLiteral("FILTRAR_ORDEM_VENDA_LINHA") << QVariant(0.0);
    QTest::newRow("QUANTIDADE_MAX_ETIQ_MULTIPLA")
        << QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA") << QVariant(0.0);
    QTest::newRow("LIMITE_PESO_MINIMO_QUARTEIO")
        << QStringLiteral("LIMITE_PESO_MINIMO_QUARTEIO") << QVariant(50.0);
    QTest::newRow("UTILIZA_PALLET_INVENTARIO")
        << QStringLiteral("UTILIZA_PALLET_INVENTARIO") << QVariant(0.0);
    QTest::newRow("UTILIZA_DATA_BASE_INVENTARIO")
        << QStringLiteral("UTILIZA_DATA_BASE_INVENTARIO") << QVariant(0.0);
    QTest::newRow("DESCLASSIFICA_CARCARCA_PH")
        << QStringLiteral("DESCLASSIFICA_CARCARCA_PH") << QVariant(0.0);
    QTest::newRow("RELACIONA_RECEPCAO_COM_OP")
        << QStringLiteral("RELACIONA_RECEPCAO_COM_OP") << QVariant(0.0);
    QTest::newRow("PERMITE_LEITURA_PALLET_INVENT")
        << QStringLiteral("PERMITE_LEITURA_PALLET_INVENT") << QVariant(0.0);
    QTest::newRow("ORDEM_PRODUCAO_QUARTEIO")
        << QStringLiteral("ORDEM_PRODUCAO_QUARTEIO") << QVariant(0.0);
    QTest::newRow("INFORMAR_ENDERECO") << QStringLiteral("INFORMAR_ENDERECO") << QVariant(0.0);
    QTest::newRow("UTILIZA_QUEBRA_FRIO_DESOSSA")
        << QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA") << QVariant(0.0);
    QTest::newRow("EXIBIR_FATOR_FICHA") << QStringLiteral("EXIBIR_FATOR_FICHA") << QVariant(0.0);
    QTest::newRow("UTILIZA_BLOQ_MOT_DESCLAS_QUART")
        << QStringLiteral("UTILIZA_BLOQ_MOT_DESCLAS_QUART") << QVariant(0.0);
    QTest::newRow("INFORMA_CAMARA_ENDERECAMENTO")
        << QStringLiteral("INFORMA_CAMARA_ENDERECAMENTO") << QVariant(1.0);
    QTest::newRow("UTILIZA_QUEBRA_FRIO_EXPEDICAO")
        << QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO") << QVariant(0.0);
    QTest::newRow("EXIGE_PRODUTO_MATERIA_PRIMA_OP")
        << QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP") << QVariant(0.0);
    QTest::newRow("IMPRIME_ETIQ_ESTOQUE_QUARTOS")
        << QStringLiteral("IMPRIME_ETIQ_ESTOQUE_QUARTOS") << QVariant(0.0);
    QTest::newRow("PRODUTO_VENCIDO_INVENTARIO")
        << QStringLiteral("PRODUTO_VENCIDO_INVENTARIO") << QVariant(0.0);
    QTest::newRow("DIAS_AVENCER_INVENTARIO")
        << QStringLiteral("DIAS_AVENCER_INVENTARIO") << QVariant(0.0);
    QTest::newRow("UTILIZA_PERMISSAO_PALLET_MISTO")
        << QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO") << QVariant(0.0);
    QTest::newRow("CONTROLA_PRODUCAO_TERMINAL")
        << QStringLiteral("CONTROLA_PRODUCAO_TERMINAL") << QVariant(0.0);
    QTest::newRow("UTILIZA_BLOQ_DESTINO_PALLET_OV")
        << QStringLiteral("UTILIZA_BLOQ_DESTINO_PALLET_OV") << QVariant(0.0);
    QTest::newRow("DATA_ABATE_MERCADO_DESTINO")
        << QStringLiteral("DATA_ABATE_MERCADO_DESTINO") << QVariant(0.0);
    QTest::newRow("UTILIZA_QUARTEIO_EXPEDICAO")
        << QStringLiteral("UTILIZA_QUARTEIO_EXPEDICAO") << QVariant(0.0);
    QTest::newRow("RECLAS_PRODUTOS_ENTR_DESOSSA")
        << QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA") << QVariant(0.0);
    QTest::newRow("DESMONTAR_GANCHEIRA_AUTOMATIC")
        << QStringLiteral("DESMONTAR_GANCHEIRA_AUTOMATIC") << QVariant(1.0);
    QTest::newRow("IMPRIMIR_ETQ_GANCHEIRA_PALLET")
        << QStringLiteral("IMPRIMIR_ETQ_GANCHEIRA_PALLET") << QVariant(0.0);
    QTest::newRow("LOCALIZA_MATERIA_PRIMA_DESOSSA")
        << QStringLiteral("LOCALIZA_MATERIA_PRIMA_DESOSSA") << QVariant(0.0);
    QTest::newRow("VALIDAR_PADRAO_ETQ_RASTREAB")
        << QStringLiteral("VALIDAR_PADRAO_ETQ_RASTREAB") << QVariant(0.0);
    QTest::newRow("PADRAO_ETQ_RASTREABILIDADE")
        << QStringLiteral("PADRAO_ETQ_RASTREABILIDADE") << QVariant(QStringLiteral("N"));
    QTest::newRow("DESMONTAR_PALLET_LER_ETQ_EXP")
        << QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP") << QVariant(0.0);
    QTest::newRow("DESMONTAR_PALLET_COMP_PADRAO")
        << QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO") << QVariant(QStringLiteral("S"));
    QTest::newRow("BLOQUEIA_QUARTEIO_PESAGEM_CONF")
        << QStringLiteral("BLOQUEIA_QUARTEIO_PESAGEM_CONF") << QVariant(0.0);
    QTest::newRow("UTILIZA_CONTROLE_PARADAS")
        << QStringLiteral("UTILIZA_CONTROLE_PARADAS") << QVariant(0.0);
    QTest::newRow("ULTIMAS_CONFERENCIAS_CARCACAS")
        << QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS") << QVariant(0.0);
    QTest::newRow("EXIBIR_PESO_ABATE") << QStringLiteral("EXIBIR_PESO_ABATE") << QVariant(0.0);
    QTest::newRow("PERMITE_INF_PAR_AD_IMP_EQ_INT")
        << QStringLiteral("PERMITE_INF_PAR_AD_IMP_EQ_INT") << QVariant(1.0);
    QTest::newRow("DIAS_LIMITE_PROD_RETROATIVA")
        << QStringLiteral("DIAS_LIMITE_PROD_RETROATIVA") << QVariant(5.0);
    QTest::newRow("LAYOUT_FICHA_COMERCIAL")
        << QStringLiteral("LAYOUT_FICHA_COMERCIAL") << QVariant(QStringLiteral("A"));
    QTest::newRow("LAYOUT_FICHA_EXPORTACAO")
        << QStringLiteral("LAYOUT_FICHA_EXPORTACAO") << QVariant(QStringLiteral("A"));
    QTest::newRow("LAYOUT_FICHA_FABRICA")
        << QStringLiteral("LAYOUT_FICHA_FABRICA") << QVariant(QStringLiteral("A"));
    QTest::newRow("LAYOUT_FICHA_PD")
        << QStringLiteral("LAYOUT_FICHA_PD") << QVariant(QStringLiteral("A"));
    QTest::newRow("BLOQUEIO_PRODUTOS_INATIVOS")
        << QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS") << QVariant(0.0);
    QTest::newRow("UTILIZA_BLOQ_QUARTEIO_DT_ABATE")
        << QStringLiteral("UTILIZA_BLOQ_QUARTEIO_DT_ABATE") << QVariant(0.0);
    QTest::newRow("DIAS_BLOQUEIO_QUARTEIO_ABATE")
        << QStringLiteral("DIAS_BLOQUEIO_QUARTEIO_ABATE") << QVariant(0.0);
    QTest::newRow("LIMITE_TEMPO_ESTORNO_ETIQUETA")
        << QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA") << QVariant(0.0);
    QTest::newRow("NAO_UTILIZA_SAIDA_ENDER")
        << QStringLiteral("NAO_UTILIZA_SAIDA_ENDER") << QVariant(0.0);
    QTest::newRow("UTILIZA_COLETA_AMOSTRA_LOTE")
        << QStringLiteral("UTILIZA_COLETA_AMOSTRA_LOTE") << QVariant(0.0);
    QTest::newRow("APENAS_ETIQ_ALMOX_PROD_DESOSSA")
        << QStringLiteral("APENAS_ETIQ_ALMOX_PROD_DESOSSA") << QVariant(0.0);
    QTest::newRow("METODO_RENDIMENTO_PONDERADO")
        << QStringLiteral("METODO_RENDIMENTO_PONDERADO") << QVariant(0.0);
}

void TstParametro::defaults()
{
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    // The defaults read the session company, set here to 3. Company 3 has a company row but no
    // parameter row.
    m_erp->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"), {{"e", 3}});
    // Hooked on afterInsert, the defaults run inside insert itself.
    m_table->afterInsert.add([](db::Dataset& dataset) { ParametroDefaults::apply(dataset); });
    m_table->open();
    m_table->insert();
    QVERIFY2(sameValue(valor, m_table->value(coluna)),
             qPrintable(m_table->value(coluna).toString()));

    // Saved, the row holds it too.
    m_table->fieldByName("ID_MOTIVO_ESTORNO")->setValue(1);
    m_table->post();
    grava(*m_table);
    QVERIFY(sameValue(valor, stored(*m_erp, coluna, m_table->value("ID_PARAMETROS").toInt())));
}

void TstParametro::defaultsLeaveEveryOtherColumnEmpty()
{
    // Same setup as defaults: company 3 in the session and the defaults on afterInsert.
    m_erp->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"), {{"e", 3}});
    m_table->afterInsert.add([](db::Dataset& dataset) { ParametroDefaults::apply(dataset); });
    m_table->open();
    m_table->insert();
    // The sequence continues after the demo rows.
    QCOMPARE(m_table->value("ID_PARAMETROS").toDouble(), 3.0);
    // The company code comes from the session.
    QCOMPARE(m_table->value("CODIGO_EMPRESA").toInt(), 3);
    // The company name is looked up in KAVRO_FIS.EMPRESA. It must also be non-empty, so that the
    // equality cannot pass on two nulls.
    QCOMPARE(m_table->value("RAZAO_SOCIAL").toString(),
             m_erp->value("SELECT RAZAO_SOCIAL FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3")
                 .toString());
    QVERIFY(!m_table->value("RAZAO_SOCIAL").toString().isEmpty());
    // The filled fields are the key, the company, its name and each column named by valores(), all
    // compared in upper case.
    QStringList filled{"ID_PARAMETROS", "CODIGO_EMPRESA", "RAZAO_SOCIAL"};
    for (const auto& [coluna, valor] : ParametroDefaults::valores())
        filled << coluna.toUpper();
    // 71 defaults plus the three fields above; adding a default to valores() changes this count.
    QCOMPARE(filled.size(), 3 + 71);
    // Every other field, descriptions included, must still be null after the insert.
    for (int i = 0; i < m_table->fieldCount(); ++i) {
        const db::Field* field = m_table->field(i);
        if (!filled.contains(field->name().toUpper()))
            QVERIFY2(field->isNull(), qPrintable(field->name()));
    }

    // Each insertion takes its own key, also when the row is then cancelled.
    m_table->cancel();
    m_table->insert();
    // The cancelled insert's key 3 is not reused; the sequence gives 4.
    QCOMPARE(m_table->value("ID_PARAMETROS").toDouble(), 4.0);
}

void TstParametro::defaultsWithoutCompanyRow()
{
    // Company 77 has no company row.
    m_erp->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"), {{"e", 77}});
    m_table->afterInsert.add([](db::Dataset& dataset) { ParametroDefaults::apply(dataset); });
    m_table->open();
    m_table->insert();
    QCOMPARE(m_table->value("CODIGO_EMPRESA").toInt(), 77);
    // The missing company leaves the name null, but the other defaults still apply, as
    // PECAS_MAXIMA_GANCHEIRA's 12 shows.
    QVERIFY(m_table->value("RAZAO_SOCIAL").isNull());
    QCOMPARE(m_table->value("PECAS_MAXIMA_GANCHEIRA").toInt(), 12);
}

void TstParametro::defaultsFailOnMissingSequence()
{
    // Only the embedded database keeps its sequences in a table the test can delete from.
    if (ErpTestDatabase::onServer())
        QSKIP("the sequence is removed from the embedded database's own table");
    // Removing the sequence's row makes the next-value lookup fail.
    m_erp->exec("DELETE FROM main.ERPDB_SEQUENCE WHERE NAME = 'KAVRO_PCP.SQ_PARAMETROS'");
    m_table->open();
    m_table->append();
    try {
        // apply is called directly rather than through afterInsert, so its exception reaches the
        // test.
        ParametroDefaults::apply(*m_table);
        QFAIL("no error");
    } catch (const db::DbError& e) {
        // The message names the sequence with the same spelling ParametroStatements::sequencia()
        // uses.
        QCOMPARE(e.message(), QStringLiteral("Sequence Kavro_Pcp.SQ_Parametros não existe!"));
    }
    // Nothing was filled before the failure: the key, the company and a default all stay null.
    QVERIFY(m_table->value("ID_PARAMETROS").isNull());
    QVERIFY(m_table->value("CODIGO_EMPRESA").isNull());
    QVERIFY(m_table->value("ATUALIZA_TARA_EMBALAGEM").isNull());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TstParametro)
#include "tst_parametro.moc"
