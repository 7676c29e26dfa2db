/*
 * Checks the table layer against a 250-row table. DatasetModel pulls rows from a db::Query in
 * batches only when asked. DataGrid and the query keep one shared current row. ToolkitLocalizer
 * takes texts from a loaded language file when active, and otherwise falls back to built-in texts
 * in the session language. Before each test, init fills KAVRO.TST_LINHAS with N = 1 to 250 and
 * NOME = "linha N"; cleanup drops that database.
 */
#include "ModuleTestDatabase.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/SessionLanguage.h"
#include "platform/ui/ToolkitLocalizer.h"

#include <QTest>

class TstGridModel : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh database for each test means every test starts from the same 250 rows.
        m_db = std::make_unique<ModuleTestDatabase>();
        m_db->exec(QStringLiteral("create table KAVRO.TST_LINHAS (N NUMBER, NOME VARCHAR2(20))"));
        // 250 rows is more than two batches of 100, so full loading needs several fetchMore
        // rounds.
        for (int i = 1; i <= 250; ++i)
            m_db->exec(QStringLiteral("insert into KAVRO.TST_LINHAS values (:n, :nome)"),
                       {{QStringLiteral("n"), double(i)},
                        {QStringLiteral("nome"), QStringLiteral("linha %1").arg(i)}});
    }
    void cleanup() { m_db.reset(); }

    void fetchesOnlyWhatIsAskedFor()
    {
        // Ordering by N makes row i hold N = i + 1, which the checks on cell values rely on.
        db::Query query(ModuleTestDatabase::alias(),
                        {QStringLiteral("select N, NOME from KAVRO.TST_LINHAS order by N")});
        ui::DatasetModel model;
        // Each fetchMore adds up to 100 rows to the model.
        model.setBatchSize(100);
        // The lower-case field name "nome" still reaches column NOME, as the check on column 1
        // below shows; each pair's second element is the header text.
        model.setColumns({{QStringLiteral("N"), QStringLiteral("Número")},
                          {QStringLiteral("nome"), QStringLiteral("Nome")}});
        model.setDataset(&query);
        query.open();
        // Opening the query gives the model a first batch only, fewer than the 250 rows.
        const int before = model.rowCount();
        QVERIFY(before < 250);
        QVERIFY(model.canFetchMore(QModelIndex()));
        model.fetchMore(QModelIndex());
        QCOMPARE(model.rowCount(), before + 100);
        // The query itself has not read every row either: rows come from the database only as the
        // model asks.
        QVERIFY(query.fetchedCount() < 250);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1"));
        // Row before + 99 is the (before + 100)th row; with before = 100 that is row 199, holding
        // "linha 200".
        QCOMPARE(model.index(before + 99, 1).data().toString(),
                 QStringLiteral("linha %1").arg(before + 100));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
        // Fetching until canFetchMore turns false loads exactly the 250 rows, with no duplicates.
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        QCOMPARE(model.rowCount(), 250);
    }

    void gridFollowsTheDataset()
    {
        db::Query query(ModuleTestDatabase::alias(),
                        {QStringLiteral("select N, NOME from KAVRO.TST_LINHAS order by N")});
        ui::DatasetModel model;
        model.setColumns({{QStringLiteral("N"), QStringLiteral("N")}});
        model.setDataset(&query);
        query.open();
        ui::DataGrid grid;
        grid.setDatasetModel(&model);
        grid.show();
        model.fetchMore(QModelIndex());
        // Moving the grid's current index moves the query's cursor, and moving the query moves the
        // grid back; both directions are checked.
        grid.setCurrentIndex(model.index(3, 0));
        QCOMPARE(query.currentRow(), 3);
        query.next();
        QCOMPARE(grid.currentIndex().row(), 4);
    }

    void localizerSelectsTheSecondLanguage()
    {
        ui::ToolkitLocalizer localizer;
        // The text uses an INI layout: [Languages] lists codes in order, and a [PT] section gives
        // PT's texts; the "\\n" escape becomes a real newline.
        localizer.loadFromText(QStringLiteral("[Languages]\nEN=English\nPT=Português\n"
                                              "[PT]\nGrid.NoData=<Sem dados\\npara exibir>\n"));
        QCOMPARE(localizer.languages(), (QStringList{"EN", "PT"}));
        // Index 1 selects PT, but until the localizer is active the built-in text is still
        // returned.
        localizer.setLanguageIndex(1);
        QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                 QStringLiteral("<Nenhum registro para exibir>"));
        localizer.setActive(true);
        QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                 QStringLiteral("<Sem dados\npara exibir>"));
        // Index 5 names no listed language, so the active localizer falls back to the built-in
        // texts.
        localizer.setLanguageIndex(5); // not in the file: built-in texts
        QCOMPARE(ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData")),
                 QStringLiteral("<Nenhum registro para exibir>"));
        // The built-in texts speak the session's language.
        ui::SessionLanguage::set(ui::SessionLanguage::Spanish);
        const QString spanish = ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData"));
        ui::SessionLanguage::set(ui::SessionLanguage::English);
        const QString english = ui::ToolkitLocalizer::text(QStringLiteral("Grid.NoData"));
        // The session language is set back to Portuguese before any comparison, so a failing
        // QCOMPARE cannot leave Spanish or English behind.
        ui::SessionLanguage::set(ui::SessionLanguage::Portuguese);
        QCOMPARE(spanish, QStringLiteral("<No hay datos para mostrar>"));
        QCOMPARE(english, QStringLiteral("<No data to display>"));
    }

private:
    std::unique_ptr<ModuleTestDatabase> m_db;
};

QTEST_MAIN(TstGridModel)
#include "tst_gridmodel.moc"
