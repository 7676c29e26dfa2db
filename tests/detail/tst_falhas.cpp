/*
 * Checks that every write path of the parameter editor stays consistent when any one of its
 * database statements fails with a "busy" error. A `Caminho` describes one path as the user drives
 * it: the tab, the row and values, the write, what the window must still hold, the retry, and the
 * expected database afterwards. `percorre` first runs the path cleanly to record the resulting
 * data. It then repeats the path on a fresh `DetalheFixture` for n = 1, 2, … with `FaultInjection`
 * armed to fail the nth statement, and stops once the armed failure no longer fires. The
 * blocking-hour save and the list's delete use their own loops built on the same idea.
 * `FaultInjection` is installed once and reset after every test, and the path and failure counters
 * are shared by all tests and printed at the end.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "detail/AbaEntradaProducao.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/AbaEtiquetas.h"
#include "detail/AbaPallet.h"
#include "detail/AbaPermissoes.h"
#include "detail/AbaPesagemQuarteio.h"
#include "detail/ListaGravacaoImediata.h"
#include "detail/TF_ParametroDetalhe.h"
#include "lookup/SearchDialog.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {

const double k0830 = 8 / 24.0 + 30 / 1440.0;

// What a failing statement raises: a lock another session holds.
db::DbError ocupado()
{
    // Every armed failure raises this same error, so each test can recognise it among the errors
    // the window shows.
    return db::DbError(db::DbError::Busy,
                       QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                      "timeout expired"));
}

// The data without the sequences, whose numbers drawn are never given back,
// on the server either, whether the write that drew them stands or not; and
// without the roles, whose stored secrets differ from one database to another.
QStringList dados(const ErpTestDatabase& db)
{
    return db.everyRow({QStringLiteral("ERPDB_SEQUENCE"), QStringLiteral("ERPDB_ROLE")});
}

// Leading whitespace and case are ignored. This decides whether the failing statement was a query,
// which after a commit leaves the write standing.
bool ehLeitura(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

// Exactly one error, and it must begin with ORA-00054. No error, or a second error (for example
// from a failing retry), does not count.
bool ocupadoMostrado(const QStringList& erros)
{
    return erros.size() == 1 && erros.first().startsWith(QLatin1String("ORA-00054"));
}

// `QVERIFY` returns only from this helper, so callers check `QTest::currentTestFailed` afterwards
// (`percorre` does so right after `entra`).
void mostra(TF_ParametroDetalhe& detalhe, QWidget* aba)
{
    QVERIFY(DetalheFixture::ativa(&detalhe));
    detalhe.PageControl1->setCurrentWidget(aba);
}

// Scrolls first so the cell's `visualRect` lies in the viewport; the click then lands on its
// centre. `teclas` lets a caller add Ctrl to extend a selection.
void clica(ui::DataGrid* grade, int linha, int coluna, Qt::KeyboardModifiers teclas = {})
{
    // Index in the grid's own model, whose rows and columns are the ones the user sees.
    const QModelIndex indice = grade->model()->index(linha, coluna);
    grade->scrollTo(indice);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, teclas,
                      grade->visualRect(indice).center());
}

// The grid row whose dataset field `campo` holds `valor`, -1 when none.
int linhaDe(ui::DataGrid* grade, const QString& campo, const QVariant& valor)
{
    // Only the rows the model has already fetched are searched; unlike `coluna`, nothing more is
    // fetched here.
    db::Dataset& lista = *grade->datasetModel()->dataset();
    // The field's index is the column used to read `valueAt` for each row below.
    const int indice = lista.fieldByName(campo)->index();
    // Values are compared by their text form, so for example an int 29 matches a stored value of
    // another variant type that prints as "29".
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
        if (db::variantToText(lista.valueAt(linha, indice)) == db::variantToText(valor))
            return linha;
    // -1 reaches callers such as `clica` unchanged, so a row that is not found shows up later as a
    // click outside any cell.
    return -1;
}

// Picks, in the search dialog the next click opens over `atual`, the row
// whose column `coluna` holds `valor`; the dialog is cancelled when it offers
// no such row (its own query failed).
class Escolhe {
public:
    // The callback captures `this` to set `escolheu`, so the object must stay alive until the
    // dialog opens; tests construct it as a local just before the click that opens the dialog.
    Escolhe(QWidget* atual, const QString& coluna, const QVariant& valor)
        : m_modal(atual, [this, coluna, valor](QWidget* janela) {
              // A window that is not a `SearchDialog`, a query that is not active, or a value that
              // `locate` cannot find all make the callback return without touching the dialog.
              auto* dialogo = qobject_cast<SearchDialog*>(janela);
              if (!dialogo || !dialogo->query()->isActive() ||
                  !dialogo->query()->locate(coluna, {valor}))
                  return;
              // Set before the click, so the flag is already true while OK's handler runs the
              // write that may fail.
              escolheu = true;
              // OK is found by its object name and confirms the row `locate` made current.
              dialogo->findChild<QToolButton*>(QStringLiteral("B_OK"))->click();
          })
    {
    }

    bool escolheu = false;

private:
    ProximoModal m_modal;
};

// One write path of the editor, driven as the user drives it.
struct Caminho {
    // Before the editor opens.
    std::function<void(DetalheFixture&)> prepara;
    // In the editor, before the failure is armed: the tab, the row, the values.
    std::function<void(TF_ParametroDetalhe&)> entra;
    // The user's write, one statement of which fails.
    std::function<void(TF_ParametroDetalhe&)> grava;
    // After the failure: the window still holds what the user gave.
    std::function<void(TF_ParametroDetalhe&)> mantem;
    // The user's next attempt; the same write when not given.
    std::function<void(TF_ParametroDetalhe&)> deNovo;
    // What the database holds once the write went through.
    std::function<void(DetalheFixture&)> gravou;
    // A write committed row by row: whether `depois` holds, besides the old
    // rows, only rows it committed before the failing one.
    std::function<bool(DetalheFixture&, const QStringList& antes, const QStringList& depois)>
        parcial;
    // The statements the write runs at least.
    int minimo = 1;
};

// Summed only when a path has been failed statement by statement to its end; `cleanupTestCase`
// prints both.
int totalCaminhos = 0;
int totalFalhas = 0;

// The error a failing statement shows: the injected one, a sequence read's
// too (a busy database is no missing sequence).
bool erroDaFalha(const QString& falhou, const QStringList& erros)
{
    // The failing statement's text does not change the expectation: a failing read must show the
    // same single busy error as a failing write.
    Q_UNUSED(falhou)
    return ocupadoMostrado(erros);
}

// Runs the path once without a failure, then once per statement it runs,
// each time on a fresh database with the nth statement from the user's
// action failing, until the armed failure no longer fires.
void percorre(const Caminho& caminho)
{
    // The data as the clean run leaves it. It is later compared with the data after a failure to
    // recognise a failed read after the commit.
    QStringList sucesso;
    {
        // Scoped so this fixture is gone before the loop creates a fresh one for each n.
        DetalheFixture fx;
        if (caminho.prepara)
            caminho.prepara(fx);
        // All user steps run inside the callback, while the editor that `altera` opens is shown.
        fx.altera(1, [&](TF_ParametroDetalhe& detalhe) {
            if (caminho.entra)
                caminho.entra(detalhe);
            caminho.grava(detalhe);
            // Read inside the callback, so statements run after the user's action (such as closing
            // the window) are not part of it.
            sucesso = dados(fx.db());
        });
        // A clean run must show no error and leave what `gravou` expects; otherwise injecting
        // failures would prove nothing.
        QVERIFY_NO_ERRORS(fx.erros);
        caminho.gravou(fx);
        if (QTest::currentTestFailed())
            return;
    }
    // Counts only the runs where the armed failure fired; `comandos` keeps their statements for
    // the summary.
    int falhas = 0;
    QStringList comandos;
    // 200 is a cap. A write that is still firing at n = 200 reaches the `QFAIL` below.
    for (int n = 1; n <= 200; ++n) {
        // A new fixture per n, so every run starts from the same database and window state.
        DetalheFixture fx;
        if (caminho.prepara)
            caminho.prepara(fx);
        // Filled inside the callback and checked after it, because `QVERIFY` there would only
        // leave the lambda.
        QStringList antes, depois, errosDaFalha;
        QString falhou;
        bool disparou = false;
        bool aberto = false;
        bool lidoDepois = false;
        bool parcial = false;
        fx.altera(1, [&](TF_ParametroDetalhe& detalhe) {
            if (caminho.entra)
                caminho.entra(detalhe);
            // `entra` may have failed a check (for example in `mostra`); arming the failure then
            // would only hide it.
            if (QTest::currentTestFailed())
                return;
            // Taken after `entra` and before arming, so only statements run by `grava` are counted
            // and compared.
            antes = dados(fx.db());
            // Statements are counted from here: n = 1 fails the first statement `grava` runs.
            db::FaultInjection::failNth(n, ocupado());
            caminho.grava(detalhe);
            // Read before the reset below, which clears it.
            disparou = db::FaultInjection::fired();
            // Index n-1 is the nth statement; `value` gives an empty string when fewer ran.
            // `simplified` collapses whitespace for the messages.
            falhou = db::FaultInjection::executedTexts().value(n - 1).simplified();
            // What runs after the user's action (closing the window) is not this path's.
            db::FaultInjection::reset();
            // The write ran fewer than n statements, so every one has been failed; the loop ends
            // at the `!disparou` branch below.
            if (!disparou)
                return;
            // Moves the failure's errors out and leaves `fx.erros` empty, so the later check sees
            // only what the retry raised.
            errosDaFalha = std::exchange(fx.erros, {});
            depois = dados(fx.db());
            // A read after the commit failed: the write stands.
            lidoDepois = ehLeitura(falhou) && depois != antes && depois == sucesso;
            // Only paths that commit row by row supply `parcial`; for the others it stays false.
            parcial = caminho.parcial && caminho.parcial(fx, antes, depois);
            // A window that closed on the failure gets no check of its contents and no retry, and
            // fails the `aberto` check below.
            aberto = detalhe.isVisible();
            if (!aberto)
                return;
            // Skipped when the write already stood, since the window may then have moved past the
            // user's input.
            if (caminho.mantem && !lidoDepois)
                caminho.mantem(detalhe);
            // A failed `mantem` check must not be followed by a retry that could hide it.
            if (QTest::currentTestFailed())
                return;
            (caminho.deNovo ? caminho.deNovo : caminho.grava)(detalhe);
        });
        // The statement number and up to 140 characters of the failing statement's text, prefixed
        // to every message of this run.
        const QByteArray onde = QByteArray::number(n) + ": " + falhou.left(140).toUtf8();
        // A check that failed inside the callback is reported with the statement that was failing,
        // and stops the path.
        if (QTest::currentTestFailed()) {
            qWarning("failing statement %s", onde.constData());
            return;
        }
        // Ensures no failure stays armed once the callback has ended, whichever way it ended.
        db::FaultInjection::reset();
        if (!disparou) {
            // The write ran every one of its statements: each was failed in turn.
            QVERIFY_NO_ERRORS(fx.erros);
            // `minimo` is the least number of statements the path must have failed. For example,
            // the removal of three products requires 3, one commit each.
            QVERIFY2(falhas >= caminho.minimo, QByteArray::number(falhas));
            qInfo("%d statements failed in turn:\n  %s", falhas,
                  qPrintable(comandos.join(QStringLiteral("\n  "))));
            ++totalCaminhos;
            totalFalhas += falhas;
            return;
        }
        // The first 90 characters of each failed statement go into the summary printed when the
        // path ends.
        ++falhas;
        comandos << falhou.left(90);
        QVERIFY2(erroDaFalha(falhou, errosDaFalha),
                 onde + " / " + errosDaFalha.join(QStringLiteral(" | ")).toUtf8());
        // As before; or as after the write, when a read after its commit
        // failed; or only what was committed row by row.
        QVERIFY2(depois == antes || lidoDepois || parcial,
                 onde + ErpTestDatabase::rowsDiffering(antes, depois) +
                     "\nsucesso:" + ErpTestDatabase::rowsDiffering(sucesso, depois));
        // The window must still be open after each failure for the user to try again.
        QVERIFY2(aberto, onde);
        // The next attempt goes through.
        QVERIFY2(fx.erros.isEmpty(), onde + " / " +
                                         errosDaFalha.join(QStringLiteral(" | ")).toUtf8() + " / " +
                                         fx.erros.join(QStringLiteral(" | ")).toUtf8());
        // The retry must leave the same result as the clean run.
        caminho.gravou(fx);
        if (QTest::currentTestFailed()) {
            qWarning("failing statement %s", onde.constData());
            return;
        }
    }
    // Reached only when all 200 armed failures fired.
    QFAIL("the write never ran out of statements");
}

// The values of one column of a grid, every row read.
QStringList coluna(ui::DataGrid* grade, int coluna)
{
    // Fetches every remaining batch first, so rows beyond the first fetch are included, unlike in
    // `linhaDe`.
    ui::DatasetModel* modelo = grade->datasetModel();
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());
    QStringList valores;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        valores << modelo->index(linha, coluna).data().toString();
    return valores;
}

} // namespace

// Each write path with each of its statements failing in turn: nothing is
// half-written, the error reaches the error window, the window keeps what
// the user typed, and the next attempt succeeds.
class TstFalhas : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run; `cleanup` disarms after each test, so a test that stops
    // early leaves no failure armed for the next one.
    void initTestCase() { db::FaultInjection::install(); }
    void cleanup() { db::FaultInjection::reset(); }

    // The save of a row whose blocking hour moves the other company's job:
    // the row, the other company's row and the job change in one transaction.
    void gravarComOJobDoBloqueio()
    {
        // `naGravacao` counts failures inside the save that left the database unchanged; `depois`
        // counts failures after the save had committed.
        int naGravacao = 0;
        int depois = 0;
        // No upper bound: the loop ends at the `break` once the armed failure fires nowhere.
        for (int n = 1;; ++n) {
            DetalheFixture fx;
            // Gives company 1 a blocking setup with an hour different from `k0830`, so a change
            // can be seen.
            prepara(fx);
            // Every table, sequences included, because this save must leave the database exactly
            // as it was when it fails.
            const QStringList antes = fx.db().everyRow();
            // Scripted Yes answers, consumed in order by the prompts shown during this run.
            ui::PromptScript respostas({ui::PromptButton::Yes, ui::PromptButton::Yes});
            bool aberto = false;
            bool alterando = false;
            bool fechouDepois = false;
            QVariant hora;
            QString falhou;
            QStringList depoisDaFalha;
            // Edits row 2; the checks below expect row 1 to carry the same hour after the save.
            fx.altera(2, [&](TF_ParametroDetalhe& detalhe) {
                // The value is set before arming, so setting it is not one of the counted
                // statements.
                detalhe.parametros().fieldByName("HORA_BLOQUEIO_PRODUTO")->setValue(k0830);
                db::FaultInjection::failNth(n, ocupado());
                QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
                // `falhou` stays empty, and the checks after `altera` tell a late failure from
                // none.
                if (!db::FaultInjection::fired())
                    return;
                falhou = db::FaultInjection::executedTexts().value(n - 1);
                aberto = detalhe.isVisible();
                alterando = detalhe.alterando();
                hora = detalhe.parametros().value("HORA_BLOQUEIO_PRODUTO");
                // Snapshot taken before the reset and the retry, so it holds what the failure
                // left.
                depoisDaFalha = fx.db().everyRow();
                db::FaultInjection::reset();
                // The retry must save and close the editor.
                QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
                fechouDepois = !detalhe.isVisible();
            });
            // The callback returned early because nothing failed during the click, yet the failure
            // fired later: the nth statement ran after the save handler had finished.
            if (falhou.isEmpty() && db::FaultInjection::fired()) {
                // A read after the save had committed (the list read again):
                // the save stands and the failure is reported.
                QCOMPARE(fx.erros.size(), 1);
                QCOMPARE(fx.gravado(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
                QCOMPARE(fx.gravado(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
                // Counted apart from the save's failures; the loop goes on with the next n.
                ++depois;
                continue;
            }
            // Neither inside nor after the save did the nth statement exist.
            if (falhou.isEmpty()) {
                // The save ran all of its statements: every one was tried.
                QVERIFY_NO_ERRORS(fx.erros);
                qInfo("%d statements failed in the save, %d after it", naGravacao, depois);
                // The save must have run more than five statements that could fail.
                QVERIFY(naGravacao > 5);
                break;
            }
            const QByteArray onde = QByteArray::number(n) + ": " + falhou.left(120).toUtf8();
            // All or nothing: the whole database, sequences included, must be as before.
            QVERIFY2(depoisDaFalha == antes, onde);
            // The editor stays open and still editing, with the typed hour kept.
            QVERIFY2(aberto && alterando, onde);
            QCOMPARE(hora.toDouble(), k0830);
            QVERIFY2(fx.erros.size() == 1 && fx.erros.first().startsWith("ORA-00054"),
                     onde + " / " + fx.erros.join(" | ").toUtf8());
            // The retry after the reset saved and closed the window.
            QVERIFY2(fechouDepois, onde);
            ++naGravacao;
            // Both rows carry the new hour after the retry.
            QCOMPARE(fx.gravado(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
            QCOMPARE(fx.gravado(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
        }
    }

    // "&Exclui": the row goes, or stays whole, and the list shows it as it is.
    void excluir()
    {
        for (int n = 1;; ++n) {
            DetalheFixture fx;
            // Snapshot of every table, compared after a failed delete.
            const QStringList antes = fx.db().everyRow();
            // Makes row 2 the list's current row, the one `B_Exclui` deletes.
            QVERIFY(fx.posiciona(2));
            // The prompts shown during this run are answered Yes in order.
            ui::PromptScript respostas({ui::PromptButton::Yes, ui::PromptButton::Yes});
            db::FaultInjection::failNth(n, ocupado());
            fx.lista().B_Exclui->click();
            // No nth statement ran. `n > 1` proves the delete ran at least one statement.
            if (!db::FaultInjection::fired()) {
                QVERIFY(n > 1);
                QVERIFY_NO_ERRORS(fx.erros);
                break;
            }
            const QByteArray onde = QByteArray::number(n) + ": " +
                                    db::FaultInjection::executedTexts().value(n - 1).toUtf8();
            // One busy error; the database and the list are unchanged (2 rows).
            QVERIFY2(fx.erros.size() == 1 && fx.erros.first().startsWith("ORA-00054"), onde);
            QVERIFY2(fx.db().everyRow() == antes, onde);
            QCOMPARE(fx.lista().DS_MainTable->rowCount(), 2);
            db::FaultInjection::reset();
            // Positions on row 2 again before the retry.
            QVERIFY(fx.posiciona(2));
            fx.lista().B_Exclui->click();
            // After the retry the row is gone and the list shows the single remaining row.
            QVERIFY2(fx.gravado(2, "CODIGO_EMPRESA").isNull(), onde);
            QCOMPARE(fx.lista().DS_MainTable->rowCount(), 1);
        }
    }

    // --- "Etiquetas": the label numbers ---------------------------------------

    // A new row typed in the grid is written when the cursor leaves it.
    void numeroDeEtiquetaNovo()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            AbaEtiquetas& aba = *d.TS_Etiquetas;
            mostra(d, &aba);
            // Adds a row, then types 7 into the grid (which opens the cell editor) and 7 again
            // into the focused editor, giving "77".
            aba.B_Adiciona->click();
            QTest::keyClick(aba.DBGrid_NumeroEtiqueta, Qt::Key_7);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            // A click on row 0 is the cursor move that posts the typed row.
            clica(d.TS_Etiquetas->DBGrid_NumeroEtiqueta, 0, 3);
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            db::Query& lista = *d.TS_Etiquetas->qryParametroEtiqueta;
            // After the failure the row is still being inserted with "77", so nothing the user
            // typed is lost.
            QCOMPARE(lista.state(), db::DatasetState::Insert);
            QCOMPARE(lista.fieldByName(QStringLiteral("EMPRESA"))->asString(),
                     QStringLiteral("77"));
        };
        // The row is still pending, so the retry is the editor's Grava.
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            // Ordered by id, the new row comes last with 77.
            QCOMPARE(fx.db().rows(QStringLiteral(
                         "SELECT empresa FROM kavro_pcp.parametro_numero_etiqueta "
                         "WHERE codigo_empresa = 1 ORDER BY id_parametro_numero_etiqueta")),
                     (QStringList{"1", "11", "77"}));
        };
        percorre(c);
    }

    // "Imprime Empresa" is written as soon as it is clicked.
    void imprimeEmpresa()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Etiquetas);
            // Focus goes to the grid first, so the click is handled as a user's would be.
            d.TS_Etiquetas->DBGrid_NumeroEtiqueta->setFocus();
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::DataGrid* grade = d.TS_Etiquetas->DBGrid_NumeroEtiqueta;
            // Clicks the print-company cell of the row whose id is 1.
            clica(grade, linhaDe(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 1),
                  AbaEtiquetas::colunaImprimeEmpresa);
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            db::Query& lista = *d.TS_Etiquetas->qryParametroEtiqueta;
            QCOMPARE(lista.state(), db::DatasetState::Edit);
            // The click changed the flag to 0, and it waits unsaved in the edited row.
            QCOMPARE(lista.fieldByName(QStringLiteral("IMPRIME_EMPRESA"))->asInteger(), 0);
        };
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            QCOMPARE(fx.db()
                         .value(QStringLiteral("SELECT imprime_empresa FROM "
                                               "kavro_pcp.parametro_numero_etiqueta WHERE "
                                               "id_parametro_numero_etiqueta = 1"))
                         .toInt(),
                     0);
        };
        percorre(c);
    }

    // Deletes label row 2; a failure must leave it in the grid.
    void numeroDeEtiquetaExcluido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Etiquetas);
            ui::DataGrid* grade = d.TS_Etiquetas->DBGrid_NumeroEtiqueta;
            // Selecting the row makes it the one `B_Exclui` deletes.
            clica(grade, linhaDe(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 2), 3);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            // Scoped to `grava`, so every attempt, the retry included, gets its own Yes.
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_Etiquetas->B_Exclui->click();
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            // The refused delete leaves the row in the grid.
            QVERIFY(linhaDe(d.TS_Etiquetas->DBGrid_NumeroEtiqueta,
                            QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 2) >= 0);
        };
        c.gravou = [](DetalheFixture& fx) {
            // Only row 1 remains.
            QCOMPARE(fx.db().rows(QStringLiteral(
                         "SELECT id_parametro_numero_etiqueta FROM "
                         "kavro_pcp.parametro_numero_etiqueta WHERE codigo_empresa = 1")),
                     QStringList{"1"});
        };
        percorre(c);
    }

    // --- "Entrada Produção": the returned products ----------------------------

    void produtoDeRetornoAdicionado()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) { mostra(d, d.TS_EntradaProducao); };
        c.grava = [](TF_ParametroDetalhe& d) {
            // Built before the click, so it answers the search dialog the click opens by choosing
            // the product with ID 30.
            Escolhe escolhe(&d, QStringLiteral("ID"), 30);
            d.TS_EntradaProducao->B_AdicionaProduto->click();
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            db::Query& lista = *d.TS_EntradaProducao->Q_ProdutosRetornoMP;
            // When the row is still pending after the failure, it holds the chosen 30; otherwise
            // there is nothing to check.
            if (lista.isEditing())
                QCOMPARE(lista.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->asInteger(), 30);
        };
        // A row the database refused waits in the grid for the save.
        c.deNovo = [&c](TF_ParametroDetalhe& d) {
            // Saves the pending row, or else repeats the whole add.
            if (d.TS_EntradaProducao->Q_ProdutosRetornoMP->isEditing())
                d.B_Grava->click();
            else
                c.grava(d);
        };
        c.gravou = [](DetalheFixture& fx) {
            // 30 joins the existing 22 and 29.
            QCOMPARE(fx.db().rows(QStringLiteral(
                         "SELECT sequencial_produto FROM kavro_pcp.parametros_produto_retorno "
                         "WHERE id_parametros = 1 ORDER BY sequencial_produto")),
                     (QStringList{"22", "29", "30"}));
        };
        percorre(c);
    }

    void produtoDeRetornoRemovido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_EntradaProducao);
            ui::DataGrid* grade = d.TS_EntradaProducao->cxGridProdutosRetornoMP;
            // Selects the product 29 row for removal.
            clica(grade, linhaDe(grade, QStringLiteral("SEQUENCIAL_PRODUTO"), 29), 3);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_EntradaProducao->B_RemoveProduto->click();
        };
        // The refused removal keeps 29 in the grid.
        c.mantem = [](TF_ParametroDetalhe& d) {
            QVERIFY(linhaDe(d.TS_EntradaProducao->cxGridProdutosRetornoMP,
                            QStringLiteral("SEQUENCIAL_PRODUTO"), 29) >= 0);
        };
        c.gravou = [](DetalheFixture& fx) {
            // Only 22 remains.
            QCOMPARE(fx.db().rows(QStringLiteral(
                         "SELECT sequencial_produto FROM kavro_pcp.parametros_produto_retorno "
                         "WHERE id_parametros = 1")),
                     QStringList{"22"});
        };
        percorre(c);
    }

    // A piece type chosen in the cell is written as soon as the cell closes.
    void tipoDePecaDoRetorno()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_EntradaProducao);
            ui::DataGrid* grade = d.TS_EntradaProducao->cxGridProdutosRetornoMP;
            const QModelIndex indice =
                grade->model()->index(linhaDe(grade, QStringLiteral("SEQUENCIAL_PRODUTO"), 22), 5);
            grade->setFocus();
            grade->setCurrentIndex(indice);
            // Opens the cell editor; the combo box it puts in the viewport is found next.
            grade->edit(indice);
            auto* tipos = grade->viewport()->findChild<QComboBox*>();
            QVERIFY(tipos);
            // Chooses "Dianteiro" by its text; the checks below expect it to be stored as 3.
            tipos->setCurrentIndex(tipos->findText(QStringLiteral("Dianteiro")));
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::DataGrid* grade = d.TS_EntradaProducao->cxGridProdutosRetornoMP;
            // Return closes the editor, and that is what writes the value.
            QTest::keyClick(grade->viewport()->findChild<QComboBox*>(), Qt::Key_Return);
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            db::Query& lista = *d.TS_EntradaProducao->Q_ProdutosRetornoMP;
            // The refused write leaves the row in edit with the chosen type.
            QCOMPARE(lista.state(), db::DatasetState::Edit);
            QCOMPARE(lista.fieldByName(QStringLiteral("TIPO_PECA_RETORNO"))->asInteger(), 3);
        };
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            QCOMPARE(fx.db()
                         .value(QStringLiteral("SELECT tipo_peca_retorno FROM "
                                               "kavro_pcp.parametros_produto_retorno WHERE "
                                               "sequencial_produto = 22"))
                         .toInt(),
                     3);
        };
        percorre(c);
    }

    // --- "Pesagem Quarteio": the products whose labels print ------------------

    void produtoDoQuarteioAdicionado()
    {
        QString codigo;
        Caminho c;
        c.prepara = [&](DetalheFixture& fx) {
            // The smallest product code without the flag, read anew for each fixture; an empty
            // result is caught in `gravou`.
            codigo = fx.db()
                         .value(QStringLiteral("SELECT MIN(CODIGO_PRODUTO) FROM KAVRO_VEN.PRODUTO "
                                               "WHERE IMPRIME_ETIQUETA_QUARTEIO IS NULL"))
                         .toString();
        };
        c.entra = [](TF_ParametroDetalhe& d) { mostra(d, d.TS_PesagemQuarteio); };
        c.grava = [&](TF_ParametroDetalhe& d) {
            // No `mantem` or `deNovo`: after a failure the retry repeats the whole add.
            Escolhe escolhe(&d, QStringLiteral("Código"), codigo);
            d.TS_PesagemQuarteio->B_AdicionaProduto->click();
        };
        c.gravou = [&](DetalheFixture& fx) {
            QVERIFY(!codigo.isEmpty());
            // The flag of the chosen product is now 1.
            QCOMPARE(fx.db()
                         .value(QStringLiteral("SELECT IMPRIME_ETIQUETA_QUARTEIO FROM "
                                               "KAVRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :c"),
                                {{QStringLiteral("c"), codigo}})
                         .toInt(),
                     1);
        };
        percorre(c);
    }

    // Each product is changed and committed on its own: a failure stops the
    // rest, and the products already changed stay changed.
    void produtosDoQuarteioRemovidos()
    {
        QStringList escolhidos;
        Caminho c;
        c.entra = [&](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_PesagemQuarteio);
            ui::DataGrid* grade = d.TS_PesagemQuarteio->DBGrid_ProdutoImpressao;
            // All product codes in the grid, fetched to the end; at least five rows are needed for
            // rows 0, 2 and 4.
            const QStringList codigos = coluna(grade, 0);
            QVERIFY(codigos.size() > 4);
            escolhidos = {codigos.at(0), codigos.at(2), codigos.at(4)};
            // A click and two Ctrl-clicks select rows 0, 2 and 4.
            clica(grade, 0, 0);
            clica(grade, 2, 0, Qt::ControlModifier);
            clica(grade, 4, 0, Qt::ControlModifier);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_PesagemQuarteio->B_ExcluiProduto->click();
        };
        c.mantem = [&](TF_ParametroDetalhe& d) {
            // The list is as the user left it, the choice included.
            ui::DataGrid* grade = d.TS_PesagemQuarteio->DBGrid_ProdutoImpressao;
            // Sorted, so the check does not depend on the order in which rows were selected.
            QList<int> linhas = grade->selectedRowNumbers();
            std::sort(linhas.begin(), linhas.end());
            QCOMPARE(linhas, (QList<int>{0, 2, 4}));
        };
        c.parcial = [&](DetalheFixture& fx, const QStringList& antes, const QStringList& depois) {
            // Only the chosen products changed, the first ones, in their order.
            const auto semEscolhidos = [&](QStringList linhas) {
                // Drops each PRODUTO row that holds a chosen code as a tab-delimited value, so the
                // remaining rows must match exactly.
                linhas.removeIf([&](const QString& linha) {
                    return linha.startsWith("KAVRO_VEN__PRODUTO\t") &&
                           std::any_of(escolhidos.begin(), escolhidos.end(),
                                       [&](const QString& codigo) {
                                           return linha.contains('\t' + codigo + '\t');
                                       });
                });
                return linhas;
            };
            QStringList marcas;
            for (const QString& codigo : std::as_const(escolhidos))
                marcas << fx.db()
                              .value(QStringLiteral("SELECT IMPRIME_ETIQUETA_QUARTEIO FROM "
                                                    "KAVRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :c"),
                                     {{QStringLiteral("c"), codigo}})
                              .toString();
            // Example: a failure on the second product's commit leaves {"0","1","1"}, and one on
            // the third leaves {"0","0","1"}. A failure on the first leaves all three unchanged,
            // which the `depois == antes` check covers.
            return semEscolhidos(antes) == semEscolhidos(depois) &&
                   (marcas == QStringList{"0", "1", "1"} || marcas == QStringList{"0", "0", "1"});
        };
        c.gravou = [&](DetalheFixture& fx) {
            for (const QString& codigo : std::as_const(escolhidos))
                QCOMPARE(fx.db()
                             .value(QStringLiteral("SELECT IMPRIME_ETIQUETA_QUARTEIO FROM "
                                                   "KAVRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :c"),
                                    {{QStringLiteral("c"), codigo}})
                             .toInt(),
                         0);
        };
        // One commit per product, so at least three statements must have failed.
        c.minimo = 3;
        percorre(c);
    }

    // --- "Pallet": the users who may change the behaviour ---------------------

    void usuarioDoPalletIncluido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) { mostra(d, d.TS_Pallet); };
        c.grava = [](TF_ParametroDetalhe& d) {
            // The search dialog picks user FCOSTA.
            Escolhe escolhe(&d, QStringLiteral("Usuário"), QStringLiteral("FCOSTA"));
            d.TS_Pallet->B_IncluiUsuario->click();
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            // The refused insert leaves no pending row, so the retry repeats the whole add.
            QCOMPARE(d.TS_Pallet->Q_UsuarioAlterarComportamento->state(), db::DatasetState::Browse);
        };
        c.gravou = [](DetalheFixture& fx) {
            // Ordered by user, so the comparison is exact.
            QCOMPARE(usuariosDoPallet(fx), (QStringList{"FCOSTA", "JPEREIRA", "MSOUZA"}));
        };
        percorre(c);
    }

    void usuarioDoPalletExcluido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Pallet);
            ui::DataGrid* grade = d.TS_Pallet->DBGrid_UsuarioAlterarComportamento;
            // Selects MSOUZA's row for deletion.
            clica(grade, linhaDe(grade, QStringLiteral("USUARIO"), QStringLiteral("MSOUZA")), 2);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_Pallet->B_ExcluiUsuario->click();
        };
        c.gravou = [](DetalheFixture& fx) {
            // Only JPEREIRA remains.
            QCOMPARE(usuariosDoPallet(fx), QStringList{"JPEREIRA"});
        };
        percorre(c);
    }

    // --- "Permissões": both lists, written at once ----------------------------

    void liberacaoIncluida()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Permissoes);
            d.TS_Permissoes->PageControl_Permissoes->setCurrentWidget(
                d.TS_Permissoes->TS_LiberacaoProgramacao);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            Escolhe escolhe(&d, QStringLiteral("Usuário"), QStringLiteral("MSOUZA"));
            // The cell button at row 0, column 0 opens the user search.
            d.TS_Permissoes->DBGrid_Permissoes->clickButton(
                d.TS_Permissoes->DBGrid_Permissoes->model()->index(0, 0));
        };
        // A row the database refused stays in the grid until it is written.
        c.deNovo = [&c](TF_ParametroDetalhe& d) {
            // Reads every row to see whether MSOUZA is still waiting in the grid.
            if (coluna(d.TS_Permissoes->DBGrid_Permissoes, 0).contains(QStringLiteral("MSOUZA")))
                d.B_Grava->click();
            else
                c.grava(d);
        };
        c.gravou = [](DetalheFixture& fx) {
            // MSOUZA joins with type A.
            QCOMPARE(fx.db().rows(liberacoes),
                     (QStringList{"ARIBEIRO:L", "JPEREIRA:A", "MSOUZA:A"}));
        };
        percorre(c);
    }

    // A type chosen in the grid is written when the cursor leaves the row.
    void liberacaoAlterada()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Permissoes);
            AbaPermissoes& aba = *d.TS_Permissoes;
            aba.PageControl_Permissoes->setCurrentWidget(aba.TS_LiberacaoProgramacao);
            const int linha = linhaDe(aba.DBGrid_Permissoes, QStringLiteral("USUARIO"),
                                      QStringLiteral("JPEREIRA"));
            aba.DBGrid_Permissoes->setFocus();
            // Changes JPEREIRA's type to L in the model only; nothing is written yet.
            aba.DBGrid_Permissoes->setCurrentIndex(aba.DS_Permissoes->index(linha, 1));
            QVERIFY(aba.DS_Permissoes->setData(aba.DS_Permissoes->index(linha, 1),
                                               QStringLiteral("L")));
        };
        // Moving the current row to ARIBEIRO leaves JPEREIRA's row, and that writes it.
        c.grava = [](TF_ParametroDetalhe& d) {
            const int linha = linhaDe(d.TS_Permissoes->DBGrid_Permissoes, QStringLiteral("USUARIO"),
                                      QStringLiteral("ARIBEIRO"));
            d.TS_Permissoes->DBGrid_Permissoes->setCurrentIndex(
                d.TS_Permissoes->DS_Permissoes->index(linha, 1));
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            db::Dataset& lista = *d.TS_Permissoes->Q_Permissoes;
            const int linha = linhaDe(d.TS_Permissoes->DBGrid_Permissoes, QStringLiteral("USUARIO"),
                                      QStringLiteral("JPEREIRA"));
            // After the failure, JPEREIRA still shows the L the user chose.
            QCOMPARE(
                lista.valueAt(linha, lista.fieldByName(QStringLiteral("TIPO_PERMISSAO"))->index())
                    .toString(),
                QStringLiteral("L"));
        };
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            // JPEREIRA's type is now L.
            QCOMPARE(fx.db().rows(liberacoes), (QStringList{"ARIBEIRO:L", "JPEREIRA:L"}));
        };
        percorre(c);
    }

    void liberacaoExcluida()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Permissoes);
            d.TS_Permissoes->PageControl_Permissoes->setCurrentWidget(
                d.TS_Permissoes->TS_LiberacaoProgramacao);
            ui::DataGrid* grade = d.TS_Permissoes->DBGrid_Permissoes;
            // Selects ARIBEIRO's row for deletion.
            clica(grade, linhaDe(grade, QStringLiteral("USUARIO"), QStringLiteral("ARIBEIRO")), 1);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_Permissoes->B_ExcluiPermissao->click();
        };
        // The retry is the editor's Grava rather than another delete.
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            // Only JPEREIRA remains.
            QCOMPARE(fx.db().rows(liberacoes), QStringList{"JPEREIRA:A"});
        };
        percorre(c);
    }

    void estornoIncluido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Permissoes);
            d.TS_Permissoes->PageControl_Permissoes->setCurrentWidget(
                d.TS_Permissoes->TS_EstornoProducao);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            Escolhe escolhe(&d, QStringLiteral("Usuário"), QStringLiteral("TBECKER"));
            d.TS_Permissoes->B_AdicionaEstorno->click();
        };
        // Saves TBECKER if the row is still waiting in the grid, or else repeats the add.
        c.deNovo = [&c](TF_ParametroDetalhe& d) {
            if (coluna(d.TS_Permissoes->DBGrid_PermissoesEstorno, 0)
                    .contains(QStringLiteral("TBECKER")))
                d.B_Grava->click();
            else
                c.grava(d);
        };
        c.gravou = [](DetalheFixture& fx) {
            // Each row is user:type:reading form; TBECKER is added as T:L.
            QCOMPARE(fx.db().rows(estornos),
                     (QStringList{"JPEREIRA:U:A", "MSOUZA:T:L", "TBECKER:T:L"}));
        };
        percorre(c);
    }

    void estornoExcluido()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_Permissoes);
            d.TS_Permissoes->PageControl_Permissoes->setCurrentWidget(
                d.TS_Permissoes->TS_EstornoProducao);
            ui::DataGrid* grade = d.TS_Permissoes->DBGrid_PermissoesEstorno;
            // Selects MSOUZA's row for deletion.
            clica(grade, linhaDe(grade, QStringLiteral("usuario"), QStringLiteral("MSOUZA")), 1);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_Permissoes->B_ExcluiEstorno->click();
        };
        c.deNovo = [](TF_ParametroDetalhe& d) { d.B_Grava->click(); };
        c.gravou = [](DetalheFixture& fx) {
            // Only JPEREIRA remains.
            QCOMPARE(fx.db().rows(estornos), QStringList{"JPEREIRA:U:A"});
        };
        percorre(c);
    }

    // --- "Estações de Trabalho" -----------------------------------------------

    void estacaoExcluida()
    {
        Caminho c;
        c.entra = [](TF_ParametroDetalhe& d) {
            mostra(d, d.TS_EstacoesTrabalho);
            ui::DataGrid* grade = d.TS_EstacoesTrabalho->grdEstacoes;
            // Selects the station with id 3.
            clica(grade, linhaDe(grade, QStringLiteral("ID_PARAMETRO_BALANCA"), 3), 1);
        };
        c.grava = [](TF_ParametroDetalhe& d) {
            ui::PromptScript sim({ui::PromptButton::Yes});
            d.TS_EstacoesTrabalho->b_excluiEstacao->click();
        };
        c.mantem = [](TF_ParametroDetalhe& d) {
            // The refused delete leaves station 3 in the grid.
            QVERIFY(linhaDe(d.TS_EstacoesTrabalho->grdEstacoes,
                            QStringLiteral("ID_PARAMETRO_BALANCA"), 3) >= 0);
        };
        c.gravou = [](DetalheFixture& fx) {
            // Stations 1 and 2 remain.
            QCOMPARE(fx.db().rows(QStringLiteral("SELECT id_parametro_balanca FROM "
                                                 "kavro_pcp.parametro_balanca WHERE "
                                                 "codigo_empresa = 1 ORDER BY 1")),
                     (QStringList{"1", "2"}));
        };
        percorre(c);
    }

    void cleanupTestCase()
    {
        // Totals over all the paths run through `percorre`.
        qInfo("%d write paths of the editor, %d statements failed in turn", totalCaminhos,
              totalFalhas);
    }

private:
    // Ordered by user, so comparisons are exact.
    static QStringList usuariosDoPallet(DetalheFixture& fx)
    {
        return fx.db().rows(
            QStringLiteral("SELECT USUARIO FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET "
                           "WHERE CODIGO_EMPRESA = 1 ORDER BY USUARIO"));
    }
    // One "user:type" string per row for company 1, ordered by user.
    static inline const QString liberacoes = QStringLiteral(
        "select USUARIO || ':' || TIPO_PERMISSAO from KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
        "where CODIGO_EMPRESA = 1 order by USUARIO");
    // One "user:type:reading form" string per row for company 1, ordered by user.
    static inline const QString estornos = QStringLiteral(
        "select USUARIO || ':' || TIPO_PERMISSAO_ESTORNO || ':' || FORMA_LEITURA "
        "from KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO where CODIGO_EMPRESA = 1 order by USUARIO");

    static void prepara(DetalheFixture& fx)
    {
        // Gives company 1 a blocking hour of 0.125, different from `k0830`, so a save that changes
        // it can be seen.
        fx.db().exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                     "HORA_BLOQUEIO_PRODUTO = 0.125, NUMERO_JOB_BLOQUEIO_PRODUTO = 1, "
                     "ID_MOTIVO_BLOQUEIO_PRODUTO = 1, QTDE_MESES_BLOQUEIO_PRODUTO = 3 "
                     "WHERE CODIGO_EMPRESA = 1");
        // Reopened so the list reads the update just made directly in the database.
        fx.lista().MainTable->close();
        fx.lista().MainTable->open();
    }
};

// Creates the application object that the widgets need and runs every slot in order.
QTEST_MAIN(TstFalhas)
#include "tst_falhas.moc"
