#include "ErpTestDatabase.h"
#include "NoErrors.h"

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"

#include <QTest>

// The grid over datasets that are not plain query results.
class TestGridSources : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void memDatasetInAGrid();
    void fetchFailingPartWayReachesTheErrorRouter();

private:
    QString rowText(const ui::DatasetModel& model, int row) const;

    QStringList m_errors;
};

void TestGridSources::init()
{
    m_errors.clear();
    ui::ErrorRouter::setHandler(
        [this](const std::exception& e) { m_errors << ui::ErrorRouter::messageOf(e); });
}

void TestGridSources::cleanup()
{
    ui::ErrorRouter::setHandler({});
}

// "1|Um": what the grid shows in a row.
QString TestGridSources::rowText(const ui::DatasetModel& model, int row) const
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.index(row, column).data().toString();
    return cells.join(QLatin1Char('|'));
}

void TestGridSources::memDatasetInAGrid()
{
    db::MemDataset list;
    list.setObjectName(QStringLiteral("Q_Lista"));
    list.addField(QStringLiteral("CODIGO"), db::FieldType::Integer);
    list.addField(QStringLiteral("DESCRICAO"), db::FieldType::Text, 30);
    list.open();
    ui::DatasetModel model;
    model.setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    model.setDataset(&list);
    ui::DataGrid grid;
    grid.setDatasetModel(&model);
    grid.resize(400, 300);
    grid.show();
    QCOMPARE(model.rowCount(), 0);

    const QStringList names{"Um", "Dois", "Três"};
    for (int i = 0; i < names.size(); ++i) {
        list.append();
        list.fieldByName(QStringLiteral("CODIGO"))->setValue(i + 1);
        list.fieldByName(QStringLiteral("DESCRICAO"))->setValue(names[i]);
        list.post();
    }
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(rowText(model, 0), QStringLiteral("1|Um"));
    QCOMPARE(rowText(model, 2), QStringLiteral("3|Três"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(grid.currentIndex().row(), 2);

    // The user clicks the second row, then goes up with the keyboard.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(model.index(1, 1)).center());
    QCOMPARE(list.recNo(), 2);
    QCOMPARE(list.value(QStringLiteral("DESCRICAO")), QVariant(QStringLiteral("Dois")));
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(list.recNo(), 1);

    list.edit();
    list.fieldByName(QStringLiteral("DESCRICAO"))->setValue(QStringLiteral("Uno"));
    list.post();
    QCOMPARE(rowText(model, 0), QStringLiteral("1|Uno"));
    list.remove();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(rowText(model, 0), QStringLiteral("2|Dois"));
    QCOMPARE(grid.currentIndex().row(), 0);
    list.last();
    QCOMPARE(grid.currentIndex().row(), 1);
    grid.repaint();
    QVERIFY_NO_ERRORS(m_errors);
}

// A row that fails to read in the middle of a result: the rows before it stay
// in the grid, the error reaches the router once, nothing is read again.
void TestGridSources::fetchFailingPartWayReachesTheErrorRouter()
{
    ErpTestDatabase database;
    database.exec(QStringLiteral("create table KAVRO.TST_VALORES (N NUMBER, TEXTO VARCHAR2(20))"));
    for (int i = 1; i <= 300; ++i)
        database.exec(
            QStringLiteral("insert into KAVRO.TST_VALORES values (:n, :texto)"),
            {{QStringLiteral("n"), double(i)},
             {QStringLiteral("texto"), i == 150 ? QStringLiteral("x") : QString::number(i * 10)}});
    // No order: the rows come as they are read, the failing one only when reached.
    db::Query query(QStringLiteral("Data_Base"),
                    {QStringLiteral("select N, to_number(TEXTO) V from KAVRO.TST_VALORES")});
    ui::DatasetModel model;
    model.setBatchSize(100);
    model.setColumns(
        {{QStringLiteral("N"), QStringLiteral("N")}, {QStringLiteral("V"), QStringLiteral("V")}});
    model.setDataset(&query);
    query.open();
    ui::DataGrid grid;
    grid.setDatasetModel(&model);
    grid.resize(300, 200);
    grid.show();

    // The user scrolls down as far as the grid goes.
    for (int i = 0; i < 10 && model.canFetchMore(QModelIndex()); ++i) {
        grid.scrollToBottom();
        grid.repaint();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_errors, QStringList{"ORA-01722: invalid number"});
    QCOMPARE(model.rowCount(), 149);
    QCOMPARE(rowText(model, 148), QStringLiteral("149|1490"));
    QVERIFY(!model.canFetchMore(QModelIndex()));

    // Moving on in the dataset neither fails again nor reads the rows again.
    QCOMPARE(query.recordCount(), 149);
    query.last();
    QCOMPARE(query.value(QStringLiteral("N")), QVariant(149.0));
    grid.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(grid.currentIndex().row(), 148);
    QCOMPARE(model.rowCount(), 149);
    QCOMPARE(m_errors.size(), 1);
}

QTEST_MAIN(TestGridSources)
#include "tst_gridsources.moc"
