/*
 * Tests JobBloqueio::atualiza, hooked as beforePost on the parameter dataset, which keeps one
 * scheduled job in DBA_JOBS for the companies that block inactive products. When blocking turns on
 * and no job exists, it creates one numbered one above the highest listed job. When a save would
 * change the hour of another blocking company, it asks first. On Yes that company takes the new
 * hour; on No it throws db::Abort and nothing is saved. When the last blocking company turns off,
 * the job is dropped. salva mirrors the editor, and the helpers read DBA_JOBS and the parameter
 * table straight from the database.
 */
#include "ErpTestDatabase.h"
#include "parameters/JobBloqueio.h"
#include "parameters/ParametroDataset.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/PromptScript.h"
#include "session/SharedDb.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// 08:30 as a fraction of a day: 8/24 + 30/1440 = 0.3541666..., printed in the interval text as
// 0.354166666666667.
const double k0830 = 8 / 24.0 + 30 / 1440.0;
// The expected job body, with its spacing exactly as JobBloqueio::corpo produces it.
const QString kCorpo = QStringLiteral(
    " begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;        end;   "
    "          ");

} // namespace

// The blocking job across saves. Demo data: company 2 blocks at 03:00 with job 1,
// which runs next on 05/03/2024 03:00; company 1 does not block.
class TstJobBloqueio : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void intervalText();
    void onWithoutJobCreatesItAtTheHour();
    void onWithoutJobTakesHighestPlusOne();
    void newRowJoinsTheExistingJob();
    void newRowDeclinedChangesNothing();
    void changedHourRebuildsTheJob();
    void changedHourWithAnotherCompanyAsks_data();
    void changedHourWithAnotherCompanyAsks();
    void rebuiltJobTakesHighestRemainingPlusOne();
    void unchangedHourKeepsTheJob();
    void hoursEqualAtFourDecimals();
    void offForTheLastCompanyDropsTheJob();
    void offWhileAnotherBlocksKeepsTheJob();
    void twoCompaniesTurnOff_data();
    void twoCompaniesTurnOff();

private:
    // Saves the current row as the editor does: the job step runs before the
    // post; the cached change is applied and committed in one transaction.
    void salva();
    // A new row of company 3 that blocks inactive products at 08:30.
    void novaEmpresaBloqueando();
    // Edits company `empresa`'s row with the values given.
    void altera(int empresa, const QVariantMap& valores);
    // Marks company 1 as blocking at hour `hora` with job `job` by writing the table directly,
    // bypassing the hook.
    void bloqueiaEmpresa1(double hora, int job);
    QStringList jobs() const;
    // The job's NEXT_DATE as a day count, comparable with a day plus an hour fraction.
    double proxima(int job) const;
    // Reads a column from the stored row, not from the dataset, so it shows only what the save
    // committed.
    QVariant doBanco(int empresa, const QString& coluna) const;

    std::unique_ptr<ErpTestDatabase> m_erp;
    std::unique_ptr<db::Query> m_table;
};

void TstJobBloqueio::init()
{
    // Demo content gives company 2 blocking at 03:00 (0.125) with job 1, and company 1 not
    // blocking.
    m_erp = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
    // criar returns a new query, and m_table takes ownership of it.
    m_table.reset(ParametroDataset::criar());
    // The hook is added before open, so every post runs the job step.
    m_table->beforePost.add([](db::Dataset& dataset) { JobBloqueio::atualiza(dataset); });
    m_table->open();
}

void TstJobBloqueio::cleanup()
{
    // The dataset is released before the database it reads from.
    m_table.reset();
    m_erp.reset();
}

void TstJobBloqueio::novaEmpresaBloqueando()
{
    m_table->insert();
    // ID 30 and company 3 do not exist in the demo data, so this row is new.
    m_table->fieldByName("ID_PARAMETROS")->setValue(30);
    m_table->fieldByName("CODIGO_EMPRESA")->setValue(3);
    m_table->fieldByName("BLOQUEIO_PRODUTOS_INATIVOS")->setValue(1);
    m_table->fieldByName("HORA_BLOQUEIO_PRODUTO")->setValue(k0830);
}

void TstJobBloqueio::salva()
{
    db::Connection& connection = m_table->connection();
    // If post throws, for instance db::Abort after a No, the rollback undoes any job change made
    // by the hook and the dataset keeps its insert or edit state.
    connection.startTransaction();
    try {
        m_table->post();
        m_table->applyUpdates();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
    // The cached change is cleared only after the database commit succeeded.
    m_table->commitUpdates();
}

void TstJobBloqueio::altera(int empresa, const QVariantMap& valores)
{
    // locate moves the dataset's cursor to that company's row before editing.
    QVERIFY(m_table->locate(QStringLiteral("CODIGO_EMPRESA"), {empresa}));
    m_table->edit();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        m_table->fieldByName(it.key())->setValue(it.value());
}

void TstJobBloqueio::bloqueiaEmpresa1(double hora, int job)
{
    m_erp->exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                               "HORA_BLOQUEIO_PRODUTO = :h, NUMERO_JOB_BLOQUEIO_PRODUTO = :j, "
                               "ID_MOTIVO_BLOQUEIO_PRODUTO = 1, QTDE_MESES_BLOQUEIO_PRODUTO = 3 "
                               "WHERE CODIGO_EMPRESA = 1"),
                {{"h", hora}, {"j", job}});
    // Reopening the dataset reloads the row changed behind its back.
    m_table->close();
    m_table->open();
}

// JOB, NEXT_DATE (as a day count) and INTERVAL of every job.
QStringList TstJobBloqueio::jobs() const
{
    return m_erp->rows(
        QStringLiteral("SELECT JOB, NEXT_DATE, INTERVAL FROM DBA_JOBS ORDER BY JOB"));
}

double TstJobBloqueio::proxima(int job) const
{
    return db::toDayCount(
        m_erp->value(QStringLiteral("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = :j"), {{"j", job}})
            .toDateTime());
}

QVariant TstJobBloqueio::doBanco(int empresa, const QString& coluna) const
{
    // The column name becomes part of the SQL text, while the company is passed as a bound value.
    return m_erp->value(QStringLiteral("SELECT ") + coluna +
                            QStringLiteral(" FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                        {{"e", empresa}});
}

void TstJobBloqueio::intervalText()
{
    // The interval is "trunc(SYSDATE) + 1 + ", two spaces, then the hour fraction: 0.125 prints as
    // is, and 08:30 with 15 significant digits.
    QCOMPARE(JobBloqueio::intervalo(0.125), QStringLiteral("trunc(SYSDATE) + 1 +  0.125"));
    QCOMPARE(JobBloqueio::intervalo(k0830),
             QStringLiteral("trunc(SYSDATE) + 1 +  0.354166666666667"));
    QCOMPARE(JobBloqueio::corpo(), kCorpo);
}

void TstJobBloqueio::onWithoutJobCreatesItAtTheHour()
{
    // With no job and no company blocking, company 1 turning on must create the first job.
    m_erp->exec("DELETE FROM DBA_JOBS");
    m_erp->exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 0, "
                "NUMERO_JOB_BLOQUEIO_PRODUTO = NULL WHERE CODIGO_EMPRESA = 2");
    m_table->close();
    m_table->open();
    // The 10-day offset puts the server's date far from the local one, so the next-run check below
    // proves the job follows the server's clock; hoje is the server's day.
    m_erp->setClockOffset(10.0);
    const double hoje = std::floor(DataHoraServidor());

    altera(1, {{"BLOQUEIO_PRODUTOS_INATIVOS", 1}, {"HORA_BLOQUEIO_PRODUTO", k0830}});
    ui::PromptScript script;
    salva();
    QVERIFY(script.texts().isEmpty());
    // The new number is written both to the dataset field and to the stored row.
    QCOMPARE(m_table->value("NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(doBanco(1, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(m_erp->rows("SELECT JOB, INTERVAL, WHAT FROM DBA_JOBS"),
             QStringList{"1\ttrunc(SYSDATE) + 1 +  0.354166666666667\t" + kCorpo});
    // Tomorrow on the server's clock, at the hour.
    QVERIFY(std::abs(proxima(1) - (hoje + 1 + k0830)) < 1e-6);
}

void TstJobBloqueio::onWithoutJobTakesHighestPlusOne()
{
    // Company 2's job is gone; another program's job 7 is listed.
    m_erp->exec("UPDATE DBA_JOBS SET JOB = 7 WHERE JOB = 1");
    altera(1, {{"BLOQUEIO_PRODUTOS_INATIVOS", 1}, {"HORA_BLOQUEIO_PRODUTO", 0.125}});
    ui::PromptScript script;
    salva();
    QVERIFY(script.texts().isEmpty());
    QCOMPARE(doBanco(1, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 8);
    QCOMPARE(m_erp->rows("SELECT JOB FROM DBA_JOBS ORDER BY JOB"), QStringList({"7", "8"}));
}

void TstJobBloqueio::newRowJoinsTheExistingJob()
{
    const QStringList antes = jobs();
    novaEmpresaBloqueando();
    ui::PromptScript script({ui::PromptButton::Yes});
    salva();
    QCOMPARE(script.texts(),
             QStringList{"Atenção! Já existe um outro JOB cadastrado no horário: 03:00:00  , "
                         "deseja realmente alterar o horário do JOB?"});
    // The question offers Yes and No only.
    QCOMPARE(script.requests().first().buttons, ui::PromptButton::Yes | ui::PromptButton::No);
    QCOMPARE(doBanco(3, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    // The other blocking company takes the hour; the job keeps its schedule.
    QCOMPARE(doBanco(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    // The job keeps its interval and next date even though company 2's hour changed.
    QCOMPARE(jobs(), antes);
    // The demo's job is due tomorrow at 03:00 from the day the database was made.
    QVERIFY(std::abs(proxima(1) - db::toDayCount(QDate::currentDate().addDays(1), QTime(3, 0))) <
            1e-6);
    // Company 1 does not block, so its hour is left empty.
    QVERIFY(doBanco(1, "HORA_BLOQUEIO_PRODUTO").isNull());
}

void TstJobBloqueio::newRowDeclinedChangesNothing()
{
    const QStringList antes = jobs();
    novaEmpresaBloqueando();
    ui::PromptScript script({ui::PromptButton::No});
    // Answering No aborts the save, and the transaction is rolled back.
    QVERIFY_THROWS_EXCEPTION(db::Abort, salva());
    QCOMPARE(script.texts().size(), 1);
    // The row stays in Insert, so the user can keep editing it.
    QCOMPARE(m_table->state(), db::DatasetState::Insert);
    QVERIFY(m_table->value("NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());
    QCOMPARE(doBanco(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.125);
    QCOMPARE(jobs(), antes);
    // Still two rows: company 3 was not inserted.
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
}

void TstJobBloqueio::changedHourRebuildsTheJob()
{
    const double hoje = std::floor(DataHoraServidor());
    // Company 2 blocks alone, so no question is asked. Job 1 is dropped and remade with interval
    // 0.75; with no job left, highest plus one gives 1 again, and the next run is hoje + 1.75.
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", 0.75}});
    ui::PromptScript script;
    salva();
    QVERIFY(script.texts().isEmpty());
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(doBanco(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.75);
    QCOMPARE(m_erp->rows("SELECT JOB, INTERVAL FROM DBA_JOBS"),
             QStringList{"1\ttrunc(SYSDATE) + 1 +  0.75"});
    QVERIFY(std::abs(proxima(1) - (hoje + 1.75)) < 1e-6);
}

void TstJobBloqueio::changedHourWithAnotherCompanyAsks_data()
{
    QTest::addColumn<bool>("sim");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstJobBloqueio::changedHourWithAnotherCompanyAsks()
{
    QFETCH(bool, sim);
    // Company 1 now shares job 1 at 03:00, so changing company 2's hour affects another company.
    bloqueiaEmpresa1(0.125, 1);
    const QStringList antes = jobs();
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", k0830}});
    ui::PromptScript script({sim ? ui::PromptButton::Yes : ui::PromptButton::No});
    if (!sim) {
        QVERIFY_THROWS_EXCEPTION(db::Abort, salva());
        // After No the row is still being edited, and both stored hours remain 0.125.
        QCOMPARE(m_table->state(), db::DatasetState::Edit);
        QCOMPARE(doBanco(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.125);
        QCOMPARE(doBanco(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.125);
        QCOMPARE(jobs(), antes);
        return;
    }
    salva();
    QCOMPARE(script.texts(),
             QStringList{"Atenção! Já existe um outro JOB cadastrado no horário: 03:00:00  , "
                         "deseja realmente alterar o horário do JOB?"});
    // After Yes both companies hold 08:30, and exactly one job exists, with the new interval.
    QCOMPARE(doBanco(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
    QCOMPARE(doBanco(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(m_erp->value("SELECT INTERVAL FROM DBA_JOBS WHERE JOB = 1").toString(),
             QStringLiteral("trunc(SYSDATE) + 1 +  0.354166666666667"));
    QCOMPARE(m_erp->value("SELECT COUNT(*) FROM DBA_JOBS").toInt(), 1);
}

void TstJobBloqueio::rebuiltJobTakesHighestRemainingPlusOne()
{
    bloqueiaEmpresa1(0.125, 1);
    // Job 7 belongs to another program; it must survive, and it sets the next number.
    m_erp->exec("INSERT INTO DBA_JOBS (JOB, NEXT_DATE, BROKEN, INTERVAL, WHAT) "
                "VALUES (7, SYSDATE + 10, 'N', 'SYSDATE + 1', 'begin null; end;')");
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", 0.75}});
    ui::PromptScript script({ui::PromptButton::Yes});
    salva();
    // Job 1 is dropped and the rebuilt job takes 7 + 1 = 8.
    QCOMPARE(m_erp->rows("SELECT JOB, INTERVAL FROM DBA_JOBS ORDER BY JOB"),
             QStringList({"7\tSYSDATE + 1", "8\ttrunc(SYSDATE) + 1 +  0.75"}));
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 8);
    // The other company took the hour but still names the old number until
    // its own next save finds the job again.
    QCOMPARE(doBanco(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.75);
    QCOMPARE(doBanco(1, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    m_table->close();
    m_table->open();
    // A save of company 1 that leaves its hour alone picks up job 8 at its hour, with no new
    // question and no new job.
    altera(1, {{"QTDE_MESES_BLOQUEIO_PRODUTO", 5}});
    salva();
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(doBanco(1, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 8);
    QCOMPARE(m_erp->rows("SELECT JOB FROM DBA_JOBS ORDER BY JOB"), QStringList({"7", "8"}));
}

void TstJobBloqueio::unchangedHourKeepsTheJob()
{
    bloqueiaEmpresa1(0.125, 1);
    const QStringList antes = jobs();
    altera(2, {{"QTDE_MESES_BLOQUEIO_PRODUTO", 9}});
    ui::PromptScript script;
    salva();
    QVERIFY(script.texts().isEmpty());
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(doBanco(2, "QTDE_MESES_BLOQUEIO_PRODUTO").toInt(), 9);
    QCOMPARE(jobs(), antes);
}

void TstJobBloqueio::hoursEqualAtFourDecimals()
{
    const QStringList antes = jobs();
    // Alone: the hour moved beyond the fourth decimal keeps the job as it is.
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", 0.12502}});
    {
        ui::PromptScript script;
        salva();
        QVERIFY(script.texts().isEmpty());
    }
    QCOMPARE(jobs(), antes);
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);

    // With another company at 03:00 the question compares exactly.
    bloqueiaEmpresa1(0.125, 1);
    // The question compares exactly, so 0.12501 against company 1's 0.125 asks; at four decimals
    // they match, so after Yes neither the job nor company 1's hour changes.
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", 0.12501}});
    ui::PromptScript script({ui::PromptButton::Yes});
    salva();
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(jobs(), antes);
    QCOMPARE(doBanco(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.125);

    // At the fifth decimal that rounds up, the hours differ.
    altera(2, {{"HORA_BLOQUEIO_PRODUTO", 0.12506}});
    // addAnswer queues one more Yes on the same script for the second question.
    script.addAnswer(ui::PromptButton::Yes);
    salva();
    QCOMPARE(doBanco(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), 0.12506);
    QCOMPARE(m_erp->value("SELECT INTERVAL FROM DBA_JOBS").toString(),
             QStringLiteral("trunc(SYSDATE) + 1 +  0.12506"));
}

void TstJobBloqueio::offForTheLastCompanyDropsTheJob()
{
    // Company 2 is the only blocking company, so turning it off drops job 1 and clears its number.
    altera(2, {{"BLOQUEIO_PRODUTOS_INATIVOS", 0}});
    salva();
    QVERIFY(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());
    QVERIFY(jobs().isEmpty());
}

void TstJobBloqueio::offWhileAnotherBlocksKeepsTheJob()
{
    // Company 1 still blocks, so the job stays, and company 2 keeps number 1 as well.
    bloqueiaEmpresa1(0.125, 1);
    const QStringList antes = jobs();
    altera(2, {{"BLOQUEIO_PRODUTOS_INATIVOS", 0}});
    salva();
    QCOMPARE(doBanco(2, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(doBanco(1, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);
    QCOMPARE(jobs(), antes);
}

void TstJobBloqueio::twoCompaniesTurnOff_data()
{
    QTest::addColumn<int>("primeira");
    QTest::addColumn<int>("segunda");
    QTest::newRow("1 then 2") << 1 << 2;
    QTest::newRow("2 then 1") << 2 << 1;
}

void TstJobBloqueio::twoCompaniesTurnOff()
{
    QFETCH(int, primeira);
    QFETCH(int, segunda);
    bloqueiaEmpresa1(0.125, 1);

    altera(primeira, {{"BLOQUEIO_PRODUTOS_INATIVOS", 0}});
    salva();
    QCOMPARE(jobs().size(), 1);
    // The first company off keeps its number, because the job is still needed by the other.
    QCOMPARE(doBanco(primeira, "NUMERO_JOB_BLOQUEIO_PRODUTO").toInt(), 1);

    altera(segunda, {{"BLOQUEIO_PRODUTOS_INATIVOS", 0}});
    salva();
    QVERIFY(jobs().isEmpty());
    QVERIFY(doBanco(segunda, "NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());

    // The first still holds the number of the job that is gone; its next save
    // drops it again.
    altera(primeira, {{"QTDE_MESES_BLOQUEIO_PRODUTO", 4}});
    QString erro;
    try {
        salva();
    } catch (const db::DbError& e) {
        erro = e.message();
        m_table->cancel();
    }
    QCOMPARE(erro, QString());
    QVERIFY(doBanco(primeira, "NUMERO_JOB_BLOQUEIO_PRODUTO").isNull());
    QVERIFY(jobs().isEmpty());
}

QTEST_MAIN(TstJobBloqueio)
#include "tst_jobbloqueio.moc"
