/*
 * Qt Test suite for the permissions tab of a parameter detail form: release permissions and
 * reversal permissions, each with its own grid, dataset and add and delete buttons. Each slot
 * opens a company's detail through the fixture's altera or novo, works the tab inside the
 * callback, and copies what it sees into locals. The asserts then compare those locals with rows
 * read back through the two SQL templates. Employee searches go through pesquisa, whose
 * ModalWatcher drives the modal dialog while the opening click is still running. PromptScript
 * queues answers for message boxes and records their texts, and TraceFile records SQL so tests can
 * check that logins travel as bound parameters.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "TraceFile.h"
#include "detail/AbaPermissoes.h"
#include "detail/ListaGravacaoImediata.h"
#include "detail/TF_ParametroDetalhe.h"
#include "module/ModalWatcher.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Dereferences the detail's TS_Permissoes pointer with no check, so every test relies on the
// detail having built its permissions tab.
AbaPermissoes& aba(TF_ParametroDetalhe& detalhe)
{
    return *detalhe.TS_Permissoes;
}

// What the employee search showed and how it was left.
struct Pesquisa {
    // Number of search dialogs the watcher saw. 0 means the action was refused or stopped before
    // any dialog opened.
    int vezes = 0;
    QStringList logins; // the "Usuário" column, sorted
    QString coluna;     // default search column
    QString operador;   // default operator
};

// Runs `clique` while a watcher waits for the search dialog; picks `login`
// in it (an empty login cancels). `durante` runs inside the dialog first.
Pesquisa pesquisa(const std::function<void()>& clique, const QString& login,
                  const std::function<void()>& durante = {})
{
    // Filled inside the watcher callback and returned only after the watcher's scope has ended.
    Pesquisa vista;
    {
        // The callback runs once for each modal dialog that appears while the watcher lives. A
        // QVERIFY failure inside it leaves only the lambda, and QtTest still records the failure.
        ModalWatcher watcher([&](QWidget* dialogo) {
            ++vista.vezes;
            auto* consulta = dialogo->findChild<db::Query*>(QStringLiteral("Query1"));
            QVERIFY(consulta);
            // Walks the whole offered list and leaves the cursor at the end; the locate below
            // repositions it before OK is pressed.
            for (consulta->first(); !consulta->eof(); consulta->next())
                vista.logins << consulta->fieldByName(QStringLiteral("Usuário"))->asString();
            // Sorting makes the comparison independent of the order the dialog's query returns.
            vista.logins.sort();
            vista.coluna =
                dialogo->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
            vista.operador =
                dialogo->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->currentText();
            // Runs after the offered list is recorded and before any choice, so work done here
            // happens while the dialog is open, for example a concurrent insert or a count taken
            // mid-action.
            if (durante)
                durante();
            // With no login, B_OK is never pressed and no row is chosen.
            if (login.isEmpty())
                return;
            // Fails the test when the login is not among the offered rows. Otherwise it makes that
            // row current, so OK returns it.
            QVERIFY(consulta->locate(QStringLiteral("Usuário"), {login}));
            QTest::mouseClick(dialogo->findChild<QToolButton*>(QStringLiteral("B_OK")),
                              Qt::LeftButton);
        });
        // The click must run inside the inner block so the watcher exists when the dialog opens;
        // leaving the block ends the watcher before the result is returned.
        clique();
    }
    return vista;
}

void clicaUsuario(ui::DataGrid* grade, int linha)
{
    // Clicks the cell button of column 0, which these tests use as the login column of both grids.
    grade->clickButton(grade->model()->index(linha, 0));
}

int linhaDe(db::Dataset& lista, const QString& login)
{
    // Looks only at rows already fetched and returns -1 when the login is not among them. Callers
    // pass the row straight to index(), so they must name a login the list holds.
    for (int i = 0; i < lista.fetchedCount(); ++i)
        if (lista.valueAt(i, lista.fieldByName(QStringLiteral("USUARIO"))->index()).toString() ==
            login)
            return i;
    return -1;
}

QStringList logins(db::Dataset& lista)
{
    QStringList todos;
    // Called only for its effect; its result is discarded before the fetched rows are read.
    lista.recordCount();
    const int campo = lista.fieldByName(QStringLiteral("USUARIO"))->index();
    for (int i = 0; i < lista.fetchedCount(); ++i)
        todos << lista.valueAt(i, campo).toString();
    // Sorted so the comparison with expected lists does not depend on grid order.
    todos.sort();
    return todos;
}

// One "login:type" string per release row of the company put in %1, ordered by login, used with
// db().rows to read the stored state.
const QString liberacoes = QStringLiteral(
    "select USUARIO || ':' || TIPO_PERMISSAO from KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
    "where CODIGO_EMPRESA = %1 order by USUARIO");
// Same for reversal rows, giving "login:type:reading form".
const QString estornos =
    QStringLiteral("select USUARIO || ':' || TIPO_PERMISSAO_ESTORNO || ':' || FORMA_LEITURA "
                   "from KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO where CODIGO_EMPRESA = %1 "
                   "order by USUARIO");

} // namespace

// Each private slot is a test case. QtTest calls init before and cleanup after every one, so no
// slot sees another's fixture or trace.
class TstDetalhePermissoes : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The trace is created before the fixture and, in cleanup, outlives it.
        m_trace = std::make_unique<TraceFile>();
        m_fixture = std::make_unique<DetalheFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_trace.reset();
    }

    // Checks both page titles, the displayed text of every grid cell, and that the time limit edit
    // shows the stored value for company 1.
    void showsBothPagesWithTheirListsDecodedForTheRowsCompany()
    {
        QStringList paginas, liberacao, estorno;
        QString limite;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            for (int i = 0; i < a.PageControl_Permissoes->count(); ++i)
                paginas << a.PageControl_Permissoes->tabText(i);
            // Reads display text through each grid's model, so the check covers the decoded
            // descriptions shown rather than raw codes. Cells are joined with '|' and rows are
            // sorted.
            const auto textos = [](ui::DataGrid* grade) {
                QStringList linhas;
                QAbstractItemModel* modelo = grade->model();
                for (int r = 0; r < modelo->rowCount(); ++r) {
                    QStringList celulas;
                    for (int c = 0; c < modelo->columnCount(); ++c)
                        celulas << modelo->index(r, c).data().toString();
                    linhas << celulas.join(QLatin1Char('|'));
                }
                linhas.sort();
                return linhas;
            };
            liberacao = textos(a.DBGrid_Permissoes);
            estorno = textos(a.DBGrid_PermissoesEstorno);
            limite = a.DBEdit_LimiteTempoEstorno->text();
            // A null description would mean the statement returned a code without its decoded
            // text.
            QCOMPARE(a.Q_Permissoes->fieldByName(QStringLiteral("DESCRICAO_TIPO"))->isNull(),
                     false);
        });
        QCOMPARE(paginas, (QStringList{QStringLiteral("Liberação Programação Produção"),
                                       QStringLiteral("Estorno Produção")}));
        QCOMPARE(liberacao, (QStringList{QStringLiteral("ARIBEIRO|Liberar Programação"),
                                         QStringLiteral("JPEREIRA|Liberar e Desabilitar "
                                                        "Programação")}));
        QCOMPARE(estorno,
                 (QStringList{QStringLiteral("JPEREIRA|Permite Estornar somente a última "
                                             "etiqueta gerada|Ambas (Leitor e Manual)"),
                              QStringLiteral("MSOUZA|Permite Estornar qualquer Etiqueta|Leitor")}));
        QCOMPARE(limite, m_fixture->db()
                             .value(QStringLiteral("select LIMITE_TEMPO_ESTORNO_ETIQUETA from "
                                                   "KAVRO_PCP.PARAMETROS where CODIGO_EMPRESA = 1"))
                             .toString());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Rows are placed in company 9 so the reloads below read only them, one code per column,
    // isolated from the company 1 data the form shows.
    void theDecodesOfTheStatementsGiveEveryDescription()
    {
        // Rows of another company, one for each code, read through the tab's own statements.
        m_fixture->db().exec(QStringLiteral(
            "insert into KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO values (50, 9, 'X1', 'D')"));
        m_fixture->db().exec(QStringLiteral(
            "insert into KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO values (50, 9, 'X1', 'U', 'M')"));
        QString tipo, permissao, forma;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // recarrega re-runs the dataset with its company parameter set to 9. The parameter
            // name is upper case here and lower case for the reversal dataset, matching each
            // statement as written.
            a.Q_Permissoes->recarrega(QStringLiteral("CODIGO_EMPRESA"), 9);
            tipo = a.Q_Permissoes->value(QStringLiteral("DESCRICAO_TIPO")).toString();
            a.Q_PermissoesEstornoProducao->recarrega(QStringLiteral("codigo_empresa"), 9);
            permissao =
                a.Q_PermissoesEstornoProducao->value(QStringLiteral("permissao_estorno_descricao"))
                    .toString();
            forma = a.Q_PermissoesEstornoProducao->value(QStringLiteral("forma_leitura_descricao"))
                        .toString();
        });
        QCOMPARE(tipo, QStringLiteral("Desabilitar Programação"));
        QCOMPARE(permissao, QStringLiteral("Permite Estornar somente a última etiqueta gerada"));
        QCOMPARE(forma, QStringLiteral("Manual"));
    }

    // Checks the values a fresh release row starts with before any login is chosen.
    void aNewReleaseRowStartsWithItsDefaults()
    {
        QVariantList valores;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            a.B_AdicionaPermissao->click();
            // The add button leaves the dataset in Insert, with the new row not yet posted.
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Insert);
            for (const char* campo : {"ID_PARAMETRO_USUARIO_LIBERACAO", "CODIGO_EMPRESA", "USUARIO",
                                      "TIPO_PERMISSAO", "DESCRICAO_TIPO"})
                valores << a.Q_Permissoes->value(QString::fromLatin1(campo));
            // Cancelling discards the insert, so nothing from this test reaches the database.
            a.Q_Permissoes->cancel();
        });
        // Guards the at() calls below against a short list.
        QCOMPARE(valores.size(), 5);
        // The generated id is only required to be above 3, not a particular value.
        QVERIFY(valores.at(0).toDouble() > 3);
        QCOMPARE(valores.at(1).toDouble(), 1.0);
        QVERIFY(valores.at(2).isNull());
        QCOMPARE(valores.at(3).toString(), QStringLiteral("A"));
        QCOMPARE(valores.at(4).toString(), QStringLiteral("Liberar e Desabilitar Programação"));
    }

    // Cancelling the login search started from an existing row must leave the list as it was: two
    // rows, Browse state, stored rows unchanged.
    void releaseCellButtonCancelledLeavesNoRow()
    {
        Pesquisa vista;
        int linhas = -1;
        db::DatasetState estado = db::DatasetState::Inactive;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // Row 0 is an existing saved row, not a new one.
            vista = pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, 0); }, QString());
            linhas = a.Q_Permissoes->recordCount();
            estado = a.Q_Permissoes->state();
        });
        QCOMPARE(vista.vezes, 1);
        // Any employee with a login, inactive ones too, but none already in the list.
        QCOMPARE(vista.logins, (QStringList{"CONSULTA", "FCOSTA", "KAVRO", "LMARTINS", "MSOUZA",
                                            "PSCHMITT", "RMULLER", "TBECKER"}));
        QCOMPARE(vista.coluna, QStringLiteral("Usuário"));
        QCOMPARE(vista.operador, QStringLiteral("Contendo"));
        QCOMPARE(linhas, 2);
        QCOMPARE(estado, db::DatasetState::Browse);
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)),
                 (QStringList{"ARIBEIRO:L", "JPEREIRA:A"}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // An edit pending on a row must survive a cancelled search on that same row.
    void releaseCellButtonCancelledOnAnEditedRowKeepsItsChanges()
    {
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // Column 1 holds the permission type; setting it puts the dataset in Edit without
            // posting.
            const int linha = linhaDe(*a.Q_Permissoes, QStringLiteral("ARIBEIRO"));
            QVERIFY(
                a.DS_Permissoes->setData(a.DS_Permissoes->index(linha, 1), QStringLiteral("D")));
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Edit);
            // Exactly one dialog opened, and cancelling it did not cancel or post the pending
            // edit.
            QCOMPARE(pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, linha); }, QString()).vezes,
                     1);
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Edit);
            QCOMPARE(a.Q_Permissoes->value(QStringLiteral("USUARIO")).toString(),
                     QStringLiteral("ARIBEIRO"));
            QCOMPARE(a.Q_Permissoes->value(QStringLiteral("TIPO_PERMISSAO")).toString(),
                     QStringLiteral("D"));
            QCOMPARE(a.Q_Permissoes->recordCount(), 2);
            // Leaving the row writes the change that stayed.
            a.Q_Permissoes->moveToRow(linha == 0 ? 1 : 0);
        });
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)),
                 (QStringList{"ARIBEIRO:D", "JPEREIRA:A"}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // The login chosen in the search is written while the editor is still open. It stays when the
    // detail's own change is discarded, and the existing rows are untouched because the pick adds
    // a row.
    void aChosenLoginIsWrittenAtOnceBoundAndStaysWhenTheEditorIsCancelled()
    {
        QStringList durante;
        // The single No is for a prompt raised when the unsaved parameter row is left, so that
        // change is not saved.
        ui::PromptScript respostas({ui::PromptButton::No});
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // A change of the parameter row that the user will not save.
            detalhe.parametros()
                .fieldByName(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"))
                ->setValue(77);
            pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, 0); }, QStringLiteral("MSOUZA"));
            // Captured inside the callback, before the editor closes, to prove the insert happened
            // at once rather than at save.
            durante = m_fixture->db().rows(liberacoes.arg(1));
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Browse);
        });
        QCOMPARE(durante, (QStringList{"ARIBEIRO:L", "JPEREIRA:A", "MSOUZA:A"}));
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)), durante);
        // The parameter change is not stored, so the immediate write of the release row does not
        // also save the parameter row.
        QVERIFY(m_fixture->db()
                    .value(QStringLiteral("select LIMITE_TEMPO_ESTORNO_ETIQUETA from "
                                          "KAVRO_PCP.PARAMETROS where CODIGO_EMPRESA = 1"))
                    .toInt() != 77);
        // The insert carries the login as the :USUARIO bind parameter.
        VERIFY_TRACED(*m_trace, "insert into KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO", ":USUARIO");
        // The login value never appears in the traced text, so it travelled only as a bound value.
        VERIFY_NOT_TRACED(*m_trace, QStringLiteral("MSOUZA"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // A pending reversal edit, both type and reading form, must reach the database when Novo moves
    // the form to a new record.
    void aPendingReversalRowSurvivesNovo()
    {
        ui::PromptScript respostas({ui::PromptButton::No});
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            const int linha = linhaDe(*a.Q_PermissoesEstornoProducao, QStringLiteral("JPEREIRA"));
            // Column 2 is the reading form and column 1 the permission type; after both setData
            // calls the row is in Edit but not posted.
            QVERIFY(a.DS_PermissoesEstornoProducao->setData(
                a.DS_PermissoesEstornoProducao->index(linha, 2), QStringLiteral("M")));
            QVERIFY(a.DS_PermissoesEstornoProducao->setData(
                a.DS_PermissoesEstornoProducao->index(linha, 1), QStringLiteral("T")));
            QCOMPARE(a.Q_PermissoesEstornoProducao->state(), db::DatasetState::Edit);
            // The queued No answers a prompt raised on leaving the current record; the row still
            // appears in the database afterwards.
            detalhe.B_Novo->click();
            QVERIFY(detalhe.inserindo());
            // The new row's company has no reversal permissions.
            QVERIFY(a.Q_PermissoesEstornoProducao->isEmpty());
        });
        QCOMPARE(m_fixture->db().rows(estornos.arg(1)),
                 (QStringList{"JPEREIRA:T:M", "MSOUZA:T:L"}));
        // The write is an update keyed by the bound old id, in the lower-case spelling the
        // reversal statements use.
        VERIFY_TRACED(*m_trace, "update kavro_pcp.parametro_usuario_estorno",
                      ":old_id_parametro_usuario_estorno");
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Closing the form with Sair must post a release edit still pending in the grid.
    void aPendingReleaseRowIsWrittenOnSair()
    {
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            const int linha = linhaDe(*a.Q_Permissoes, QStringLiteral("JPEREIRA"));
            QVERIFY(
                a.DS_Permissoes->setData(a.DS_Permissoes->index(linha, 1), QStringLiteral("L")));
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Edit);
            detalhe.B_Sair->click();
            // The form hides itself on Sair, after the pending row has been written.
            QVERIFY(!detalhe.isVisible());
        });
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)),
                 (QStringList{"ARIBEIRO:L", "JPEREIRA:L"}));
        VERIFY_TRACED(*m_trace, "update KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO",
                      ":OLD_ID_PARAMETRO_USUARIO_LIBERACAO");
        VERIFY_NOT_TRACED(*m_trace, QStringLiteral("JPEREIRA"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Adding a reversal permission on an unsaved new record saves the record first, then opens a
    // search that starts with "Iniciado" and offers only active employees.
    void reversalAddOnANewRowSavesItFirstAndOffersOnlyActiveEmployees()
    {
        Pesquisa vista;
        QVariant salvaDurante;
        bool editandoDepois = false;
        ui::PromptScript respostas({ui::PromptButton::No});
        // novo opens an empty detail in insert mode; the counts below show it is company 3.
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            QVERIFY(detalhe.inserindo());
            // Gives the new record the required reversal reason so its save can pass; the failing
            // case below clears it instead.
            detalhe.parametros().fieldByName(QStringLiteral("ID_MOTIVO_ESTORNO"))->setValue(1);
            vista = pesquisa(
                [&] { a.B_AdicionaEstorno->click(); }, QStringLiteral("TBECKER"),
                [&] {
                    // Counted while the dialog is open: 1 means the parameter row was saved before
                    // the search appeared.
                    salvaDurante = m_fixture->db().value(QStringLiteral(
                        "select count(*) from KAVRO_PCP.PARAMETROS where CODIGO_EMPRESA = 3"));
                });
            // After the save the editor has switched from inserting to altering the same record.
            editandoDepois = detalhe.alterando();
        });
        QCOMPARE(vista.vezes, 1);
        QCOMPARE(salvaDurante.toInt(), 1);
        QVERIFY(editandoDepois);
        QCOMPARE(vista.logins, (QStringList{"ARIBEIRO", "CONSULTA", "FCOSTA", "JPEREIRA", "KAVRO",
                                            "MSOUZA", "PSCHMITT", "TBECKER"}));
        QCOMPARE(vista.coluna, QStringLiteral("Usuário"));
        QCOMPARE(vista.operador, QStringLiteral("Iniciado"));
        // The chosen login gets a row with the starting type and reading form shown here.
        QCOMPARE(m_fixture->db().rows(estornos.arg(3)), QStringList{"TBECKER:T:L"});
        VERIFY_TRACED(*m_trace, "insert into kavro_pcp.parametro_usuario_estorno", ":usuario");
        VERIFY_NOT_TRACED(*m_trace, QStringLiteral("TBECKER"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // When the required reason is missing, the save fails, so no search opens and the record stays
    // unsaved in insert mode.
    void aFailingSaveStopsTheReversalAdd()
    {
        Pesquisa vista;
        // Starts with no queued answers; the validation message is recorded with none queued for
        // it.
        ui::PromptScript respostas;
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            detalhe.parametros().fieldByName(QStringLiteral("ID_MOTIVO_ESTORNO"))->clear();
            vista = pesquisa([&] { a.B_AdicionaEstorno->click(); }, QString());
            QVERIFY(detalhe.inserindo());
            // Queued after the add attempt, so the No serves a later prompt in this callback
            // rather than the validation message.
            respostas.addAnswer(ui::PromptButton::No);
        });
        // Zero dialogs: the failed save stops the add before any search.
        QCOMPARE(vista.vezes, 0);
        QVERIFY(!respostas.texts().isEmpty());
        QVERIFY(respostas.texts().first().startsWith(
            QStringLiteral("O Campo \"Motivo Estorno Última Pesagem\" deve ser preenchido")));
        QCOMPARE(m_fixture->db()
                     .value(QStringLiteral(
                         "select count(*) from KAVRO_PCP.PARAMETROS where CODIGO_EMPRESA = 3"))
                     .toInt(),
                 0);
    }

    // The reversal cell button's search offers inactive employees and logins already in the
    // release list, but not logins in the reversal list. The pick adds a row and leaves the
    // clicked row as it was.
    void theReversalCellButtonOffersInactiveEmployeesAndLoginsOfTheReleaseList()
    {
        Pesquisa vista;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            vista = pesquisa([&] { clicaUsuario(a.DBGrid_PermissoesEstorno, 0); },
                             QStringLiteral("LMARTINS"));
        });
        QCOMPARE(vista.logins, (QStringList{"ARIBEIRO", "CONSULTA", "FCOSTA", "KAVRO", "LMARTINS",
                                            "PSCHMITT", "RMULLER", "TBECKER"}));
        QCOMPARE(vista.operador, QStringLiteral("Contendo"));
        // The new row gets the default type and reading form, and the existing rows are unchanged.
        QCOMPARE(m_fixture->db().rows(estornos.arg(1)),
                 (QStringList{"JPEREIRA:U:A", "LMARTINS:T:L", "MSOUZA:T:L"}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Each case gives the logins the grid shows after the delete and the rows stored for company
    // 1.
    void removingARowWritesAtOnceAndRereadsOnlyTheReversalList_data()
    {
        // false selects the release list, true the reversal list.
        QTest::addColumn<bool>("estorno");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<QStringList>("noBanco");
        QTest::newRow("release: not reread")
            << false << QStringList{"JPEREIRA"} << QStringList{"CONSULTA:A", "JPEREIRA:A"};
        // The reversal list is reread, so the concurrently inserted row appears in the grid; the
        // release grid only drops the deleted row.
        QTest::newRow("reversal: reread") << true << QStringList{"CONSULTA", "JPEREIRA"}
                                          << QStringList{"CONSULTA:T:L", "JPEREIRA:U:A"};
    }

    void removingARowWritesAtOnceAndRereadsOnlyTheReversalList()
    {
        QFETCH(bool, estorno);
        QFETCH(QStringList, depois);
        QFETCH(QStringList, noBanco);
        // Yes confirms the single delete question.
        ui::PromptScript respostas({ui::PromptButton::Yes});
        QStringList vistos;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // The cast gives both branches of the conditional the same Dataset type.
            db::Dataset& lista = estorno ? static_cast<db::Dataset&>(*a.Q_PermissoesEstornoProducao)
                                         : *a.Q_Permissoes;
            // Another user adds a row meanwhile: only a reread shows it.
            m_fixture->db().exec(
                estorno ? QStringLiteral("insert into KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO "
                                         "values (60, 1, 'CONSULTA', 'T', 'L')")
                        : QStringLiteral("insert into KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                                         "values (60, 1, 'CONSULTA', 'A')"));
            // Makes the row to delete current; the delete buttons act on the current row.
            QVERIFY(
                lista.locate(QStringLiteral("USUARIO"),
                             {estorno ? QStringLiteral("MSOUZA") : QStringLiteral("ARIBEIRO")}));
            (estorno ? a.B_ExcluiEstorno : a.B_ExcluiPermissao)->click();
            // Read right after the click, before the callback ends, so it shows what the delete
            // itself left in the grid.
            vistos = logins(lista);
        });
        // Exactly one confirmation was asked.
        QCOMPARE(respostas.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(vistos, depois);
        QCOMPARE(m_fixture->db().rows((estorno ? estornos : liberacoes).arg(1)), noBanco);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // With No to both confirmations, neither list loses a row.
    void answeringNoDeletesNothing()
    {
        ui::PromptScript respostas({ui::PromptButton::No, ui::PromptButton::No});
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            aba(detalhe).B_ExcluiEstorno->click();
            aba(detalhe).B_ExcluiPermissao->click();
        });
        QCOMPARE(respostas.texts().size(), 2);
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)).size(), 2);
        QCOMPARE(m_fixture->db().rows(estornos.arg(1)).size(), 2);
    }

    // An insert the database rejects stays pending in the grid and is sent again with the next
    // post, which then succeeds.
    void aWriteTheDatabaseRefusesStaysInTheGridAndGoesAgainWithTheNextWrite()
    {
        QStringList depoisDaFalha, errosDaFalha, gradeDepoisDaFalha, depoisDoReenvio;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // Another user gives MSOUZA a row while the search is open.
            pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, 0); }, QStringLiteral("MSOUZA"),
                     [&] {
                         m_fixture->db().exec(
                             QStringLiteral("insert into KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                                            "values (70, 1, 'MSOUZA', 'L')"));
                     });
            // Copied at this point so the later re-send's effect cannot mix into what the failure
            // produced.
            errosDaFalha = m_fixture->erros;
            depoisDaFalha = m_fixture->db().rows(liberacoes.arg(1));
            gradeDepoisDaFalha = logins(*a.Q_Permissoes);
            // The rejected insert is still held as a pending update in the dataset.
            QVERIFY(a.Q_Permissoes->updatesPending());

            // Removes the conflicting row so the retried insert can succeed.
            m_fixture->db().exec(QStringLiteral("delete from KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO "
                                                "where ID_PARAMETRO_USUARIO_LIBERACAO = 70"));
            const int linha = linhaDe(*a.Q_Permissoes, QStringLiteral("ARIBEIRO"));
            QVERIFY(
                a.DS_Permissoes->setData(a.DS_Permissoes->index(linha, 1), QStringLiteral("A")));
            // This post sends the edit together with the insert that failed earlier.
            a.Q_Permissoes->post();
            depoisDoReenvio = m_fixture->db().rows(liberacoes.arg(1));
            QVERIFY(!a.Q_Permissoes->updatesPending());
        });
        QCOMPARE(errosDaFalha.size(), 1);
        // ORA-00001 is the Oracle unique-constraint error; the message is printed if the check
        // fails.
        QVERIFY2(errosDaFalha.first().startsWith(QStringLiteral("ORA-00001")),
                 qPrintable(errosDaFalha.first()));
        // The stored row is the concurrent one with its own type, not the grid's.
        QCOMPARE(depoisDaFalha, (QStringList{"ARIBEIRO:L", "JPEREIRA:A", "MSOUZA:L"}));
        QCOMPARE(gradeDepoisDaFalha, (QStringList{"ARIBEIRO", "JPEREIRA", "MSOUZA"}));
        QCOMPARE(depoisDoReenvio, (QStringList{"ARIBEIRO:A", "JPEREIRA:A", "MSOUZA:A"}));
    }

    // A release permission without its login is no row: whatever posts the
    // list's pending row discards it instead, and it is never written.
    void aReleaseRowWithoutItsLoginIsNeverWritten_data()
    {
        // passo names the action taken while a blank release row is pending; linhasNaGrade is the
        // row count expected in the grid afterwards.
        QTest::addColumn<QString>("passo");
        QTest::addColumn<int>("linhasNaGrade");
        QTest::newRow("Esc") << "Esc" << 2;
        QTest::newRow("Sair") << "Sair" << 2;
        QTest::newRow("Grava") << "Grava" << 2;
        // Novo moves to a new record whose company has no release rows.
        QTest::newRow("Novo") << "Novo" << 0;
        // The first blank row is discarded and the second add leaves a new pending row, so the two
        // saved rows plus one make 3.
        QTest::newRow("Adiciona again") << "Adiciona" << 3;
        QTest::newRow("Exclui, no question") << "Exclui" << 2;
        QTest::newRow("login search cancelled") << "Pesquisa" << 2;
    }
    // Each action is applied to a blank release row in Insert; the database must gain no row and
    // the grid must show the expected count.
    void aReleaseRowWithoutItsLoginIsNeverWritten()
    {
        QFETCH(QString, passo);
        QFETCH(int, linhasNaGrade);
        ui::PromptScript respostas({ui::PromptButton::No});
        int linhas = -1;
        int pesquisas = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // Brings the tab forward so keyboard focus can land on one of its widgets for the
            // Escape case.
            detalhe.PageControl1->setCurrentWidget(&a);
            a.B_AdicionaPermissao->click();
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Insert);
            if (passo == QLatin1String("Esc")) {
                QWidget* foco = QApplication::focusWidget();
                // Escape goes to whatever widget holds focus, or to the form when none does.
                QTest::keyClick(foco ? foco : &detalhe, Qt::Key_Escape);
            } else if (passo == QLatin1String("Sair")) {
                detalhe.B_Sair->click();
            } else if (passo == QLatin1String("Grava")) {
                detalhe.B_Grava->click();
            } else if (passo == QLatin1String("Novo")) {
                detalhe.B_Novo->click();
            } else if (passo == QLatin1String("Adiciona")) {
                a.B_AdicionaPermissao->click();
            } else if (passo == QLatin1String("Exclui")) {
                a.B_ExcluiPermissao->click();
            } else {
                // The current row is the blank insert, so the search is started from that row.
                const int nova = a.Q_Permissoes->currentRow();
                pesquisas = pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, nova); }, {}).vezes;
                // The cancelled search discards the blank row instead of posting it.
                QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Browse);
            }
            // -1 marks a dataset that is no longer active.
            linhas = a.Q_Permissoes->isActive() ? a.Q_Permissoes->recordCount() : -1;
        });
        if (passo == QLatin1String("Pesquisa"))
            QCOMPARE(pesquisas, 1);
        if (passo == QLatin1String("Exclui"))
            QVERIFY(respostas.texts().isEmpty());
        QCOMPARE(linhas, linhasNaGrade);
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)),
                 (QStringList{"ARIBEIRO:L", "JPEREIRA:A"}));
        // Across all companies, the table holds no row with a null login.
        QCOMPARE(m_fixture->db()
                     .value(QStringLiteral("select count(*) from "
                                           "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO"))
                     .toInt(),
                 m_fixture->db()
                     .value(QStringLiteral("select count(*) from "
                                           "KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO where "
                                           "USUARIO is not null"))
                     .toInt());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Under the fixture's permissions set with setPermissoes(0, 1, 0), neither list can change,
    // whether through buttons, cell buttons, grid edits or direct calls.
    void aUserWithTheNoUpdateFlagChangesNeitherList()
    {
        m_fixture->setPermissoes(0, 1, 0);
        // The two Yes answers go to the two delete questions; each is followed by a refusal.
        ui::PromptScript respostas({ui::PromptButton::Yes, ui::PromptButton::Yes});
        int pesquisas = 0;
        bool botoesHabilitados = true;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // All four buttons must be disabled.
            botoesHabilitados = a.B_AdicionaPermissao->isEnabled() ||
                                a.B_ExcluiPermissao->isEnabled() ||
                                a.B_AdicionaEstorno->isEnabled() || a.B_ExcluiEstorno->isEnabled();
            pesquisas += pesquisa([&] { clicaUsuario(a.DBGrid_Permissoes, 0); }, "MSOUZA").vezes;
            pesquisas +=
                pesquisa([&] { clicaUsuario(a.DBGrid_PermissoesEstorno, 0); }, "LMARTINS").vezes;
            // The grids are read-only, so these setData calls change nothing and raise no prompt.
            a.DS_Permissoes->setData(a.DS_Permissoes->index(0, 1), QStringLiteral("D"));
            a.DS_PermissoesEstornoProducao->setData(a.DS_PermissoesEstornoProducao->index(0, 2),
                                                    QStringLiteral("M"));
            // Calling the methods directly bypasses the disabled buttons; ErrorRouter::run catches
            // what each raises, so the test continues.
            pesquisas +=
                pesquisa([&] { ui::ErrorRouter::run([&] { a.adicionaEstorno(); }); }, "LMARTINS")
                    .vezes;
            ui::ErrorRouter::run([&] { a.adicionaLiberacao(); });
            ui::ErrorRouter::run([&] { a.excluiLiberacao(); });
            ui::ErrorRouter::run([&] { a.excluiEstorno(); });
            // No refused call leaves a dataset in Insert or Edit.
            QCOMPARE(a.Q_Permissoes->state(), db::DatasetState::Browse);
            QCOMPARE(a.Q_PermissoesEstornoProducao->state(), db::DatasetState::Browse);
            QCOMPARE(a.Q_Permissoes->recordCount(), 2);
            QCOMPARE(a.Q_PermissoesEstornoProducao->recordCount(), 2);
        });
        QVERIFY(!botoesHabilitados);
        QCOMPARE(pesquisas, 0);
        const QString recusa = QStringLiteral("Usuário sem permissão para alterar registros!");
        // The read-only grids take no value; every other attempt is refused
        // with the one message (the cell buttons before any search), the
        // deletes after their question.
        const QString pergunta = QStringLiteral("Deseja excluir registro?");
        QCOMPARE(respostas.texts(),
                 (QStringList{recusa, recusa, recusa, recusa, pergunta, recusa, pergunta, recusa}));
        QCOMPARE(m_fixture->db().rows(liberacoes.arg(1)),
                 (QStringList{"ARIBEIRO:L", "JPEREIRA:A"}));
        QCOMPARE(m_fixture->db().rows(estornos.arg(1)),
                 (QStringList{"JPEREIRA:U:A", "MSOUZA:T:L"}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void aNegativeTimeLimitBringsForwardItsPageAndField()
    {
        // Ok acknowledges the validation message; No answers a later prompt raised on leaving the
        // unsaved record.
        ui::PromptScript respostas({ui::PromptButton::Ok, ui::PromptButton::No});
        bool naAba = false, naPagina = false, noCampo = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPermissoes& a = aba(detalhe);
            // A negative limit fails the save's validation, which then brings forward the tab, the
            // reversal page and the limit field.
            detalhe.parametros()
                .fieldByName(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"))
                ->setValue(-1);
            detalhe.B_Grava->click();
            naAba = detalhe.PageControl1->currentWidget() == detalhe.TS_Permissoes;
            naPagina = a.PageControl_Permissoes->currentWidget() == a.TS_EstornoProducao;
            noCampo = detalhe.focusWidget() == a.DBEdit_LimiteTempoEstorno;
        });
        QVERIFY(!respostas.texts().isEmpty());
        QCOMPARE(respostas.texts().first(),
                 QStringLiteral("O Campo Tempo limite para estornar última etiqueta gerada, não "
                                "pode ser menor que Zero(0)! Por favor, verifique! "));
        QVERIFY(naAba);
        QVERIFY(naPagina);
        QVERIFY(noCampo);
    }

private:
    // Recreated by init and released by cleanup for every test.
    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<DetalheFixture> m_fixture;
};

// QTEST_MAIN supplies main with a QApplication, and the moc include is needed because a Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TstDetalhePermissoes)
#include "tst_permissions.moc"
