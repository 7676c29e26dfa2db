/*
 * Tests how the filter builder rewrites the list's statement and binds the typed values. Each
 * confirmed filter puts a WHERE part between the WHERE and ORDER BY marker lines and keeps any
 * sort after them. Every value goes into a FILTRO_n parameter and never into the statement text;
 * the TraceFile records what was sent to the database, and VERIFY_NOT_TRACED checks that the
 * values never appear there. Bad dates and statements the database refuses raise one prompt, which
 * PromptScript captures, and leave the statement, criteria and data as they were. FilterStatement
 * is also tested directly for connectors, operators and the parameter prefix.
 */
#include "FrameworkFixture.h"
#include "TraceFile.h"
#include "framework/FilterConditionRow.h"
#include "framework/FilterStatement.h"
#include "framework/TF_FiltroGlobal2.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/ui/PromptScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace framework;

// Lets FilterCriteria serve as a QTest data column in statementRules_data.
Q_DECLARE_METATYPE(framework::FilterCriteria)

namespace {

// Marker lines the builder writes into the statement; the expected statements below are built from
// them.
const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Midnight of the given date; the arguments run day, month, year, matching the order of the typed
// dates such as 01/01/2024.
QDateTime day(int d, int m, int y)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Runs the list's filter builder, typing the conditions as a user would and
// ending with "&OK" (or "&Cancela").
int runFilter(TestList& list, const FilterCriteria& added, bool confirm = true)
{
    // The callback runs while the builder is open; conditions are appended after whatever rows the
    // builder already shows, so earlier confirmed criteria stay in front of them.
    ModalWatcher watcher([&](QWidget* window) {
        auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
        for (const FilterCondition& c : added)
            addCondition(builder, c);
        QTest::mouseClick(confirm ? builder->B_OK1 : builder->B_Cancela1, Qt::LeftButton);
    });
    list.B_Filtro->click();
    // The number of builder windows seen, 1 when the filter button opened the builder.
    return watcher.seen;
}

// Takes the field first and the connector last, defaulting to "E", and reorders them into
// FilterCondition's connector-first layout.
FilterCondition cond(const QString& campo, const QString& op, const QString& v1,
                     const QString& v2 = QString(), const QString& conector = QStringLiteral("E"))
{
    return FilterCondition{conector, campo, op, v1, v2};
}

// Walks the query's own cursor from first to eof, so the query is left at eof; the order follows
// the statement, including any ORDER BY.
QStringList ids(db::Query* query)
{
    QStringList result;
    for (query->first(); !query->eof(); query->next())
        result.append(query->fieldByName(QStringLiteral("ID"))->asString());
    return result;
}

} // namespace

class TstFilterBuilder : public QObject {
    Q_OBJECT

private slots:
    // The trace is created before the fixture and destroyed after it, so it covers the fixture's
    // whole life.
    void init()
    {
        m_trace = std::make_unique<TraceFile>();
        m_fixture = std::make_unique<FrameworkFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_trace.reset();
    }

    void startsWithKeepsTheSortTail()
    {
        // Ids of two digits: the test run's own "1 = 0" would hide a pasted "1".
        m_fixture->addRow(11, QStringLiteral("ANA"));
        m_fixture->addRow(12, QStringLiteral("BIA"));
        m_fixture->addRow(13, QStringLiteral("ABEL"));
        TestList list;
        list.show();
        // The test list's own statement, as the fixture writes it.
        const QStringList original{QStringLiteral("SELECT ID, NOME, ADMISSAO"),
                                   QStringLiteral("  FROM KAVRO.TST_FUNC")};
        QCOMPARE(list.MainTable->sql(), original);
        // Sorts by NOME before any filter exists, so the filter that follows has to keep the ORDER
        // BY tail.
        list.CliqueTitulo(QStringLiteral("NOME"));
        QCOMPARE(runFilter(list, {cond(QStringLiteral("NOME"), QStringLiteral("INICIADO"),
                                       QStringLiteral("A"))}),
                 1);
        QCOMPARE(list.MainTable->sql(),
                 (original + QStringList{whereMarker, QStringLiteral("WHERE "),
                                         QStringLiteral("\"NOME\" LIKE :FILTRO_1"), orderByMarker,
                                         QStringLiteral("ORDER BY \"NOME\"")}));
        // INICIADO with A binds "A%"; the value never appears in the statement text.
        QCOMPARE(list.MainTable->paramByName(QStringLiteral("FILTRO_1")).value().toString(),
                 QStringLiteral("A%"));
        // ABEL (13) and ANA (11) start with A, sorted by name; BIA is left out.
        QCOMPARE(ids(list.MainTable), (QStringList{QStringLiteral("13"), QStringLiteral("11")}));

        // A new filter replaces the old WHERE part and keeps the sort.
        runFilter(list, {cond(QStringLiteral("ID"), QStringLiteral("MAIOR"), QStringLiteral("11"),
                              QString(), QStringLiteral("OU"))});
        QCOMPARE(list.MainTable->sql(),
                 (original + QStringList{whereMarker, QStringLiteral("WHERE "),
                                         QStringLiteral("\"NOME\" LIKE :FILTRO_1"),
                                         QStringLiteral("OR \"ID\" > :FILTRO_2"), orderByMarker,
                                         QStringLiteral("ORDER BY \"NOME\"")}));
        // ID greater than 11 adds BIA (12), so all three rows return, in name order ABEL, ANA,
        // BIA.
        QCOMPARE(ids(list.MainTable),
                 (QStringList{QStringLiteral("13"), QStringLiteral("11"), QStringLiteral("12")}));

        // Confirming with no conditions removes the filter, the sort stays.
        ModalWatcher watcher([](QWidget* window) {
            auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
            // Two deletes remove the two conditions the builder shows; confirming with none left
            // drops both the WHERE marker and the WHERE lines.
            QTest::mouseClick(builder->DBNavigator1_Delete, Qt::LeftButton);
            QTest::mouseClick(builder->DBNavigator1_Delete, Qt::LeftButton);
            QTest::mouseClick(builder->B_OK1, Qt::LeftButton);
        });
        list.B_Filtro->click();
        QCOMPARE(list.MainTable->sql(),
                 (original + QStringList{orderByMarker, QStringLiteral("ORDER BY \"NOME\"")}));
        QVERIFY(list.Q_Criterio_Filtro2.isEmpty());
        QCOMPARE(list.MainTable->recordCount(), 3);
        // The traced statement must contain the OR line right before the ORDER BY marker, together
        // with the parameter :FILTRO_2.
        VERIFY_TRACED(*m_trace, "OR \"ID\" > :FILTRO_2 /* Clausula ORDER BY */", ":FILTRO_2");
        // The bound values A and 11 must never show up in the trace.
        VERIFY_NOT_TRACED(*m_trace, "A");
        VERIFY_NOT_TRACED(*m_trace, "11");
    }

    void valuesAreBoundNeverPasted_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("single quote") << QStringLiteral("D'ÁVILA");
        QTest::newRow("percent") << QStringLiteral("50%");
        QTest::newRow("underscore") << QStringLiteral("A_B");
    }
    void valuesAreBoundNeverPasted()
    {
        QFETCH(QString, value);
        int id = 0;
        // AXB and 50X would also match if the _ or % in A_B or 50% were taken as a wildcard, and D
        // shares the text before the quote in D'ÁVILA, so an exact match must give exactly 1
        // record.
        for (const QString& name :
             {QStringLiteral("D'ÁVILA"), QStringLiteral("50%"), QStringLiteral("A_B"),
              QStringLiteral("AXB"), QStringLiteral("50X"), QStringLiteral("D")})
            m_fixture->addRow(++id, name);
        TestList list;
        list.show();
        runFilter(list, {cond(QStringLiteral("NOME"), QStringLiteral("IGUAL"), value)});
        // The raw value must not be anywhere in the joined statement, only in the parameter.
        QVERIFY(!list.MainTable->sql().join(QLatin1Char('\n')).contains(value));
        QCOMPARE(list.MainTable->paramByName(QStringLiteral("FILTRO_1")).value().toString(), value);
        QCOMPARE(list.MainTable->recordCount(), 1);
        QCOMPARE(list.MainTable->fieldByName(QStringLiteral("NOME"))->asString(), value);
        QCOMPARE(list.Q_Criterio_Filtro2.size(), 1);
        VERIFY_TRACED(*m_trace, "WHERE \"NOME\" = :FILTRO_1", ":FILTRO_1");
        VERIFY_NOT_TRACED(*m_trace, value);
    }

    void betweenOnDatesIncludesBothBounds()
    {
        // Rows lie one day outside each end of January 2024 (ids 1 and 4) and on each end (ids 2
        // and 3), so only an inclusive BETWEEN returns 2 and 3.
        m_fixture->addRow(1, QStringLiteral("A"), day(31, 12, 2023));
        m_fixture->addRow(2, QStringLiteral("B"), day(1, 1, 2024));
        m_fixture->addRow(3, QStringLiteral("C"), day(31, 1, 2024));
        m_fixture->addRow(4, QStringLiteral("D"), day(1, 2, 2024));
        TestList list;
        list.show();
        runFilter(list, {cond(QStringLiteral("ADMISSAO"), QStringLiteral("ENTRE"),
                              QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"))});
        QCOMPARE(list.MainTable->sql().last(),
                 QStringLiteral("\"ADMISSAO\" BETWEEN :FILTRO_1 AND :FILTRO_2"));
        const db::Param& low = list.MainTable->paramByName(QStringLiteral("FILTRO_1"));
        // The typed text is turned into a DateTime parameter, so the database compares dates
        // rather than strings.
        QCOMPARE(low.type(), db::FieldType::DateTime);
        QCOMPARE(low.value().toDateTime(), day(1, 1, 2024));
        QCOMPARE(ids(list.MainTable), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        VERIFY_TRACED(*m_trace, "\"ADMISSAO\" BETWEEN :FILTRO_1 AND :FILTRO_2", ":FILTRO_2");
        VERIFY_NOT_TRACED(*m_trace, "01/01/2024");
        VERIFY_NOT_TRACED(*m_trace, "31/01/2024");
    }

    void invalidDateChangesNothing()
    {
        m_fixture->addRow(1, QStringLiteral("A"), day(31, 1, 2024));
        TestList list;
        list.show();
        const QStringList before = list.MainTable->sql();
        // The prompt recorder is created before runFilter, so it catches the prompt raised while
        // the builder is confirmed.
        ui::PromptScript prompts;
        runFilter(list, {cond(QStringLiteral("ADMISSAO"), QStringLiteral("IGUAL"),
                              QStringLiteral("2024-01-31"))});
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA")});
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Error);
        // A rejected date changes nothing: the statement, the empty criteria, the active table and
        // its one record stay as they were.
        QCOMPARE(list.MainTable->sql(), before);
        QVERIFY(list.Q_Criterio_Filtro2.isEmpty());
        QVERIFY(list.MainTable->isActive());
        QCOMPARE(list.MainTable->recordCount(), 1);
        VERIFY_NOT_TRACED(*m_trace, "2024-01-31");
    }

    void statementTheDatabaseRejects_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("listSql");
        // The list's own statement already has a WHERE, so the WHERE the builder appends makes the
        // statement fail to parse.
        QTest::newRow("second WHERE does not parse")
            << QStringLiteral("NOME") << QStringLiteral("IGUAL") << QStringLiteral("A")
            << QStringLiteral("SELECT ID, NOME, ADMISSAO FROM KAVRO.TST_FUNC WHERE ID > 0");
        QTest::newRow("text against a number") << QStringLiteral("ID") << QStringLiteral("IGUAL")
                                               << QStringLiteral("abc") << QString();
        QTest::newRow("list item against a number")
            << QStringLiteral("ID") << QStringLiteral("DENTRO") << QStringLiteral("7, x")
            << QString();
    }
    void statementTheDatabaseRejects()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, listSql);
        m_fixture->addRow(1, QStringLiteral("A"));
        TestList list;
        // The replacement statement is set before show, so the list opens on it.
        if (!listSql.isEmpty())
            list.MainTable->setSql(listSql);
        list.show();
        const QStringList before = list.MainTable->sql();
        ui::PromptScript prompts;
        runFilter(list, {cond(field, op, value)});
        // Each case raises a single error prompt, and the list keeps its statement and data.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
        QCOMPARE(list.MainTable->sql(), before);
        QVERIFY(list.Q_Criterio_Filtro2.isEmpty());
        QCOMPARE(list.MainTable->recordCount(), 1);
        // "7, x" gives "7" and " x", and neither may appear in the trace.
        for (const QString& item : value.split(u','))
            VERIFY_NOT_TRACED(*m_trace, item);
    }

    void inListBindsEachItem()
    {
        for (int id = 1; id <= 4; ++id)
            m_fixture->addRow(id, QStringLiteral("N%1").arg(id));
        TestList list;
        list.show();
        // The items are typed with quotes and spaces; each becomes its own parameter with those
        // stripped, so FILTRO_2 holds N3.
        runFilter(list, {cond(QStringLiteral("NOME"), QStringLiteral("DENTRO"),
                              QStringLiteral("'N1', N3 ,'N4'"))});
        QCOMPARE(list.MainTable->sql().last(),
                 QStringLiteral("\"NOME\" IN (:FILTRO_1, :FILTRO_2, :FILTRO_3)"));
        QCOMPARE(list.MainTable->paramByName(QStringLiteral("FILTRO_2")).value().toString(),
                 QStringLiteral("N3"));
        // N1, N3 and N4 match ids 1, 3 and 4; N2 is left out.
        QCOMPARE(ids(list.MainTable),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
        VERIFY_TRACED(*m_trace, "\"NOME\" IN (:FILTRO_1, :FILTRO_2, :FILTRO_3)", ":FILTRO_3");
        for (const QString item : {"N1", "N3", "N4"})
            VERIFY_NOT_TRACED(*m_trace, item);
    }

    void listParametersKeepTheirValues()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->addRow(2, QStringLiteral("BIA"));
        m_fixture->addRow(3, QStringLiteral("CAIO"));
        TestList list;
        // The list's statement has its own parameter MINIMO, which the filter must keep with its
        // value.
        list.MainTable->setSql(QStringList{
            QStringLiteral("SELECT * FROM (SELECT ID, NOME, ADMISSAO FROM KAVRO.TST_FUNC"),
            QStringLiteral("                WHERE ID > :MINIMO)")});
        list.MainTable->paramByName(QStringLiteral("MINIMO")).setFloat(1);
        list.show();
        // ID > 1 hides ANA, leaving 2 records before any filter.
        QCOMPARE(list.MainTable->recordCount(), 2);
        // The second run sees the first condition in the builder and adds another, so the WHERE
        // part grows to two LIKE lines.
        for (int use = 0; use < 2; ++use)
            runFilter(list, {cond(QStringLiteral("NOME"), QStringLiteral("CONTENDO"),
                                  QStringLiteral("A"))});
        // mid(2) skips the list's two statement lines and keeps only what the builder added.
        QCOMPARE(list.MainTable->sql().mid(2),
                 (QStringList{whereMarker, QStringLiteral("WHERE "),
                              QStringLiteral("\"NOME\" LIKE :FILTRO_1"),
                              QStringLiteral("AND \"NOME\" LIKE :FILTRO_2")}));
        QCOMPARE(list.MainTable->paramByName(QStringLiteral("MINIMO")).value().toDouble(), 1.0);
        // BIA and CAIO contain A and pass ID > 1; ANA is still held back by MINIMO.
        QCOMPARE(ids(list.MainTable), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        VERIFY_TRACED(*m_trace, "AND \"NOME\" LIKE :FILTRO_2", ":MINIMO");
        VERIFY_NOT_TRACED(*m_trace, "A");
    }

    void statementRules_data()
    {
        QTest::addColumn<FilterCriteria>("criteria");
        QTest::addColumn<QStringList>("conditionLines");
        QTest::addColumn<int>("bindings");
        // The first condition's connector is dropped; later ones become OR or AND. NULO binds
        // nothing, so three conditions need only two bindings.
        QTest::newRow("first OU gets no connector, second OU is OR")
            << FilterCriteria{cond(QStringLiteral("A"), QStringLiteral("NULO"), QString(),
                                   QString(), QStringLiteral("OU")),
                              cond(QStringLiteral("B"), QStringLiteral("CONTENDO"),
                                   QStringLiteral(" x "), QString(), QStringLiteral("OU")),
                              cond(QStringLiteral("A"), QStringLiteral("FINALIZADO"),
                                   QStringLiteral("y"))}
            << QStringList{QStringLiteral("\"A\" IS NULL"),
                           QStringLiteral("OR \"B\" LIKE :XFILTRO_1"),
                           QStringLiteral("AND \"A\" LIKE :XFILTRO_2")}
            << 2;
        // The expected lines give the operator each name turns into: DIFERENTE <>, MAIOR IGUAL >=,
        // MENOR <, MENOR IGUAL <=.
        QTest::newRow("comparisons")
            << FilterCriteria{cond(QStringLiteral("A"), QStringLiteral("DIFERENTE"),
                                   QStringLiteral("1")),
                              cond(QStringLiteral("A"), QStringLiteral("MAIOR IGUAL"),
                                   QStringLiteral("2")),
                              cond(QStringLiteral("A"), QStringLiteral("MENOR"),
                                   QStringLiteral("3")),
                              cond(QStringLiteral("A"), QStringLiteral("MENOR IGUAL"),
                                   QStringLiteral("4"))}
            << QStringList{QStringLiteral("\"A\" <> :XFILTRO_1"),
                           QStringLiteral("AND \"A\" >= :XFILTRO_2"),
                           QStringLiteral("AND \"A\" < :XFILTRO_3"),
                           QStringLiteral("AND \"A\" <= :XFILTRO_4")}
            << 4;
    }
    void statementRules()
    {
        QFETCH(FilterCriteria, criteria);
        QFETCH(QStringList, conditionLines);
        QFETCH(int, bindings);
        // The list's own parameter FILTRO_X makes the values take another prefix.
        FilterStatement statement({QStringLiteral("select A, B from T where C = :FILTRO_X"),
                                   whereMarker, QStringLiteral("WHERE \"A\" = :OLD"), orderByMarker,
                                   QStringLiteral("ORDER BY \"B\"")},
                                  {{QStringLiteral("A"), db::FieldType::Text},
                                   {QStringLiteral("B"), db::FieldType::Text}},
                                  {QStringLiteral("FILTRO_X")});
        // Building replaces the old WHERE "A" = :OLD line and keeps the ORDER BY tail.
        statement.build(criteria);
        QCOMPARE(statement.statement(),
                 (QStringList{QStringLiteral("select A, B from T where C = :FILTRO_X"), whereMarker,
                              QStringLiteral("WHERE ")} +
                  conditionLines + QStringList{orderByMarker, QStringLiteral("ORDER BY \"B\"")}));
        // The test statement is the built statement ending in a line AND 1 = 0.
        QCOMPARE(statement.testStatement().last(), QStringLiteral("AND 1 = 0"));
        QCOMPARE(statement.bindings().size(), bindings);
        // Only the first data row starts with NULO, so there the first binding is the CONTENDO
        // value " x ", trimmed and wrapped as %x%.
        if (criteria.first().operador == QLatin1String("NULO"))
            QCOMPARE(statement.bindings().first().value.toString(), QStringLiteral("%x%"));
    }

    void editingAids()
    {
        m_fixture->addRow(1, QStringLiteral("A"));
        TestList list;
        list.show();
        ModalWatcher watcher([&](QWidget* window) {
            auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
            QCOMPARE(builder->windowTitle(), QStringLiteral("Filtro"));
            // A new row defaults to field ID, operator IGUAL and an empty value.
            QTest::mouseClick(builder->DBNavigator1_Insert, Qt::LeftButton);
            FilterConditionRow* row = builder->rows().first();
            QCOMPARE(row->condition(),
                     cond(QStringLiteral("ID"), QStringLiteral("IGUAL"), QString()));
            QStringList operators;
            for (int i = 0; i < row->cbOperador->count(); ++i)
                operators.append(row->cbOperador->itemText(i));
            // Twelve operators are offered, already in alphabetical order, and the field can only
            // be picked from the combo, not typed.
            QCOMPARE(operators.size(), 12);
            QStringList sorted = operators;
            sorted.sort();
            QCOMPARE(operators, sorted);
            QVERIFY(!row->cbCampo->isEditable());

            row->cbOperador->setCurrentText(QStringLiteral("ENTRE"));
            QVERIFY(!row->DBEdit2->isReadOnly());
            row->DBEdit1->setText(QStringLiteral("1"));
            row->DBEdit2->setText(QStringLiteral("2"));
            // Leaving ENTRE for a one-value operator clears and locks the second edit but keeps
            // the first value; NULO then clears and locks the first edit too.
            row->cbOperador->setCurrentText(QStringLiteral("MAIOR"));
            QCOMPARE(row->DBEdit1->text(), QStringLiteral("1"));
            QVERIFY(row->DBEdit2->text().isEmpty());
            QVERIFY(row->DBEdit2->isReadOnly());
            row->cbOperador->setCurrentText(QStringLiteral("NULO"));
            QVERIFY(row->DBEdit1->text().isEmpty());
            QVERIFY(row->DBEdit1->isReadOnly());
            QTest::mouseClick(builder->B_Cancela1, Qt::LeftButton);
        });
        list.B_Filtro->click();
        QCOMPARE(watcher.seen, 1);
        QVERIFY(list.Q_Criterio_Filtro2.isEmpty());
        // The cancelled values never reach the database trace.
        VERIFY_NOT_TRACED(*m_trace, "2");
    }

private:
    // Both are created in init and destroyed in cleanup, in reverse order.
    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<FrameworkFixture> m_fixture;
};

QTEST_MAIN(TstFilterBuilder)
#include "tst_filterbuilder.moc"
