/*
 * Qt Test suite that drives the parameter detail editor's quartering-weighing, carcass-check,
 * general-weighing, yield and pallet tabs, then checks the results against the database and the
 * SQL trace. Each test prepares rows, then opens company 1 (or a new row) through the fixture's
 * altera or novo callback. Inside the callback it clicks widgets and copies what it sees into
 * locals captured by reference. It asserts only after the callback returns, when the editor is
 * closed and its saves have reached the database. init builds a fresh TraceFile and DetalheFixture
 * for every test, and cleanup destroys them in reverse order.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "TraceFile.h"
#include "detail/AbaConferenciaCarcaca.h"
#include "detail/AbaEstoque.h"
#include "detail/AbaPallet.h"
#include "detail/AbaPesagemGeral.h"
#include "detail/AbaPesagemQuarteio.h"
#include "detail/AbaRendimento.h"
#include "detail/CampoCodigo.h"
#include "detail/DetalheStatements.h"
#include "detail/TF_ParametroDetalhe.h"
#include "module/ModalWatcher.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

using ui::PromptButton;

// Answers the search dialog the next click opens: records the first column
// of every row it offers and confirms the row whose column `coluna` holds
// `valor`, or cancels when `valor` is null.
class Pesquisa {
public:
    // The watcher's lambda captures this, so the fields it fills live in this object; tests read
    // them after the click that opens the dialog returns.
    Pesquisa(const QString& coluna, const QVariant& valor)
        : m_watcher([this, coluna, valor](QWidget* dialogo) {
              // QVERIFY returns from the lambda, not from the test. A missing grid records the
              // failure and leaves the dialog unconfirmed.
              auto* grade = dialogo->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
              QVERIFY(grade);
              colunaPesquisa =
                  dialogo->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
              operador = dialogo->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->currentText();
              ui::DatasetModel* modelo = grade->datasetModel();
              // Fetches every batch first, so rowCount and the offered list cover the whole result
              // and not only the rows loaded so far.
              while (modelo->canFetchMore(QModelIndex()))
                  modelo->fetchMore(QModelIndex());
              for (int linha = 0; linha < modelo->rowCount(); ++linha)
                  oferecidos.append(modelo->index(linha, 0).data().toString());
              if (valor.isNull())
                  return;
              // locate is expected to place the dataset on the matching row, which the B_OK click
              // then confirms. If no row matches, the failure is recorded and OK is never clicked.
              QVERIFY(modelo->dataset()->locate(coluna, {valor}));
              dialogo->findChild<QToolButton*>(QStringLiteral("B_OK"))->click();
          })
    {
    }

    // Number of dialogs the watcher handled; tests expect 1 when a search opens and 0 when a
    // permission check stops it before the dialog.
    int vistos() const { return m_watcher.seen; }
    // Column 0 of every offered row, in the dialog's order; callers sort it before comparing when
    // that order is not fixed.
    QStringList oferecidos;
    QString colunaPesquisa; // preselected search column and operator
    QString operador;

private:
    // Declared after the public fields, so they are constructed before the watcher that writes to
    // them.
    ModalWatcher m_watcher;
};

// Activates the editor and waits until it is the active window before switching tabs, so focus
// checks made after the switch see the widget the tab focuses.
void mostra(TF_ParametroDetalhe& detalhe, QWidget* aba)
{
    detalhe.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&detalhe));
    detalhe.PageControl1->setCurrentWidget(aba);
}

// Clicks row `linha` of the grid, with Ctrl to add it to the selection.
void clicaLinha(ui::DataGrid& grade, int linha, Qt::KeyboardModifiers teclas)
{
    // Skips hidden leading columns, because a hidden column has no valid visual rect. For example,
    // with column 0 hidden the click lands on column 1 of the same row.
    int coluna = 0;
    while (grade.isColumnHidden(coluna))
        ++coluna;
    const QModelIndex indice = grade.model()->index(linha, coluna);
    // Scrolls first, so a row below the visible area gets a valid rect and the click reaches it.
    grade.scrollTo(indice);
    const QRect celula = grade.visualRect(indice);
    QVERIFY(celula.isValid());
    // With NoModifier the click replaces the selection; with Ctrl it adds the row, which is how
    // the tests select rows 0, 2 and 4 together.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, teclas, celula.center());
}

// Clicks the option's indicator (a click far right of its caption misses it).
void clicaOpcao(QRadioButton* opcao)
{
    QVERIFY(opcao);
    // x = 6 at half height aims at the indicator at the left edge of the button.
    QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
}

// Display texts of one grid column after fetching every row, so comparisons with database lists
// see the full grid and not just the first batch.
QStringList colunaDaGrade(ui::DataGrid& grade, int coluna)
{
    ui::DatasetModel* modelo = grade.datasetModel();
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());
    QStringList valores;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        valores.append(modelo->index(linha, coluna).data().toString());
    return valores;
}

} // namespace

// Each private slot is one test, and the slots whose names end in _data supply the rows for the
// test of the same name.
class TstQuarteioPallet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The trace is created before the fixture and released after it, so it exists for as long
        // as the fixture does.
        m_trace = std::make_unique<TraceFile>();
        m_fixture = std::make_unique<DetalheFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_trace.reset();
    }

    // --- Pesagem Quarteio --------------------------------------------------

    void produtosSelecionadosSaoRemovidosJuntos_data()
    {
        // One row per answer to the delete confirmation, so both the confirmed and the declined
        // delete are run.
        QTest::addColumn<PromptButton>("resposta");
        QTest::newRow("sim") << PromptButton::Yes;
        QTest::newRow("não") << PromptButton::No;
    }

    void produtosSelecionadosSaoRemovidosJuntos()
    {
        QFETCH(PromptButton, resposta);
        // Marked products in description order. At least five are needed so that rows 0, 2 and 4
        // exist.
        const QStringList antes = marcados();
        QVERIFY(antes.size() > 4);
        QStringList escolhidos;
        QStringList depois;
        QStringList perguntas;
        bool painelVisivel = false;
        // Opens company 1 in the editor; every QCOMPARE that needs the database waits until this
        // call returns.
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &aba);
            painelVisivel = aba.Panel_ProdutoImpressao->isVisible();
            ui::DataGrid& grade = *aba.DBGrid_ProdutoImpressao;
            // The grid shows the marked products in the same description order, so grid row n is
            // antes.at(n) and the three clicks pick known codes.
            QCOMPARE(colunaDaGrade(grade, 0), antes);
            clicaLinha(grade, 0, Qt::NoModifier);
            clicaLinha(grade, 2, Qt::ControlModifier);
            clicaLinha(grade, 4, Qt::ControlModifier);
            escolhidos = {antes.at(0), antes.at(2), antes.at(4)};
            // The script holds the answer for the next prompt and records each prompt's text,
            // which texts() returns after the click.
            ui::PromptScript script({resposta});
            aba.B_ExcluiProduto->click();
            perguntas = script.texts();
            depois = colunaDaGrade(grade, 0);
        });
        QVERIFY(painelVisivel);
        QCOMPARE(perguntas, QStringList{QStringLiteral("Deseja excluir registro?")});
        QStringList esperados = antes;
        // Yes removes all three chosen codes from the expected list. No leaves it equal to antes,
        // and the flags checked below stay 1.
        if (resposta == PromptButton::Yes)
            for (const QString& codigo : std::as_const(escolhidos))
                esperados.removeOne(codigo);
        QCOMPARE(marcados(), esperados);
        QCOMPARE(depois, esperados);
        for (const QString& codigo : std::as_const(escolhidos))
            QCOMPARE(m_fixture->db()
                         .value(QStringLiteral("SELECT IMPRIME_ETIQUETA_QUARTEIO FROM "
                                               "KAVRO_VEN.PRODUTO WHERE CODIGO_PRODUTO "
                                               "= :c"),
                                {{QStringLiteral("c"), codigo}})
                         .toInt(),
                     resposta == PromptButton::Yes ? 0 : 1);
        QVERIFY_NO_ERRORS(m_fixture->erros);
        if (resposta == PromptButton::Yes) {
            // The update uses the :CODIGO_PRODUTO bind. The codes never appear in any traced text,
            // so they are bound rather than written into the SQL.
            VERIFY_TRACED(*m_trace, "UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 0",
                          ":CODIGO_PRODUTO");
            for (const QString& codigo : std::as_const(escolhidos))
                VERIFY_NOT_TRACED(*m_trace, codigo);
        }
    }

    void falhaNaRemocaoParaAsSeguintes()
    {
        // The trigger uses SQLite syntax and the raw sqlite3 handle, which only the embedded
        // database has.
        if (ErpTestDatabase::onServer())
            QSKIP("the refusing trigger is written for the embedded database");
        const QStringList antes = marcados();
        // Rows 0, 2 and 4 of the grid, as clicked below. The trigger refuses the middle one.
        const QStringList escolhidos{antes.at(0), antes.at(2), antes.at(4)};
        // The database refuses to change the second product chosen.
        const QByteArray gatilho =
            "CREATE TEMP TRIGGER TST_PRODUTO_RECUSADO BEFORE UPDATE ON KAVRO_VEN__PRODUTO "
            "WHEN NEW.CODIGO_PRODUTO = '" +
            escolhidos.at(1).toLatin1() +
            "' BEGIN SELECT RAISE(ABORT, 'ORA-20005: Produto em uso'); END;";
        // A TEMP trigger exists only on this connection and disappears with it. In the embedded
        // database, the table behind KAVRO_VEN.PRODUTO is named KAVRO_VEN__PRODUTO.
        QCOMPARE(
            sqlite3_exec(m_fixture->db().sqlite(), gatilho.constData(), nullptr, nullptr, nullptr),
            SQLITE_OK);
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &aba);
            ui::DataGrid& grade = *aba.DBGrid_ProdutoImpressao;
            clicaLinha(grade, 0, Qt::NoModifier);
            clicaLinha(grade, 2, Qt::ControlModifier);
            clicaLinha(grade, 4, Qt::ControlModifier);
            ui::PromptScript script({PromptButton::Yes});
            aba.B_ExcluiProduto->click();
        });
        // The refusal reaches the fixture as exactly one error, whose text carries the trigger's
        // message.
        QCOMPARE(m_fixture->erros.size(), 1);
        QVERIFY2(m_fixture->erros.first().contains(QStringLiteral("Produto em uso")),
                 qPrintable(m_fixture->erros.first()));
        // The first stays cleared; the refused one and the one after it keep printing.
        QStringList esperados = antes;
        // Worked case: with antes = [a, b, c, d, e, …] and chosen a, c, e, the refused c and the e
        // after it keep their flag, so only a leaves the list.
        esperados.removeOne(escolhidos.at(0));
        QCOMPARE(marcados(), esperados);
    }

    void produtoAdicionadoPassaAImprimir()
    {
        // A product whose flag was never set counts as not printing.
        const QString codigo =
            m_fixture->db()
                .value(QStringLiteral("SELECT MIN(CODIGO_PRODUTO) FROM KAVRO_VEN.PRODUTO "
                                      "WHERE IMPRIME_ETIQUETA_QUARTEIO IS NULL"))
                .toString();
        // Fails if every product already has a flag, since there would be nothing new to add.
        QVERIFY(!codigo.isEmpty());
        const QStringList antes = marcados();
        QStringList oferecidos;
        QStringList preselecao;
        QStringList lista;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &aba);
            // Answers the search by the row whose Código is codigo; the watcher must exist before
            // the click that opens the dialog.
            Pesquisa pesquisa(QStringLiteral("Código"), codigo);
            aba.B_AdicionaProduto->click();
            QCOMPARE(pesquisa.vistos(), 1);
            oferecidos = pesquisa.oferecidos;
            preselecao = {pesquisa.colunaPesquisa, pesquisa.operador};
            lista = colunaDaGrade(*aba.DBGrid_ProdutoImpressao, 0);
        });
        // The product search opens with the description column and the containing operator already
        // chosen.
        QCOMPARE(preselecao, (QStringList{"Descrição", "Contendo"}));
        QVERIFY(oferecidos.contains(codigo));
        for (const QString& marcado : antes)
            QVERIFY2(!oferecidos.contains(marcado), qPrintable(marcado));
        // Worked case: with 50 products and 8 marked, 42 are offered, so products whose flag is 0
        // or null are both offered and only marked ones are left out.
        QCOMPARE(oferecidos.size(),
                 m_fixture->db()
                         .value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_VEN.PRODUTO"))
                         .toInt() -
                     antes.size());
        QVERIFY(marcados().contains(codigo));
        QCOMPARE(marcados().size(), antes.size() + 1);
        // The grid was reloaded after the add and now matches the table, including where the new
        // code falls in description order.
        QCOMPARE(lista, marcados());
        QVERIFY_NO_ERRORS(m_fixture->erros);
        VERIFY_TRACED(*m_trace, "UPDATE KAVRO_VEN.PRODUTO SET IMPRIME_ETIQUETA_QUARTEIO = 1",
                      ":CODIGO_PRODUTO");
        // The new code is bound through :CODIGO_PRODUTO and never written into the traced SQL.
        VERIFY_NOT_TRACED(*m_trace, codigo);
    }

    void cancelarAPesquisaNaoMarcaProduto()
    {
        const QStringList antes = marcados();
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            mostra(detalhe, detalhe.TS_PesagemQuarteio);
            // A null value makes the watcher return without confirming, so the dialog ends without
            // a choice.
            Pesquisa pesquisa{QString(), QVariant()};
            detalhe.TS_PesagemQuarteio->B_AdicionaProduto->click();
            QCOMPARE(pesquisa.vistos(), 1);
        });
        // Cancelling the search leaves the marked products exactly as before.
        QCOMPARE(marcados(), antes);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void outraOpcaoDeImpressaoEscondeOsProdutos()
    {
        const QStringList antes = marcados();
        QList<bool> visivel;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &aba);
            // Visibility is sampled at the start and after each option, in order 0, 1, 2; only the
            // third option shows the panel.
            visivel << aba.Panel_ProdutoImpressao->isVisible();
            aba.RG_ImpressaoEtiquetas->button(0)->click();
            visivel << aba.Panel_ProdutoImpressao->isVisible();
            aba.RG_ImpressaoEtiquetas->button(1)->click();
            visivel << aba.Panel_ProdutoImpressao->isVisible();
            aba.RG_ImpressaoEtiquetas->button(2)->click();
            visivel << aba.Panel_ProdutoImpressao->isVisible();
            // Switching options while the panel is hidden changes no product flags.
            QCOMPARE(colunaDaGrade(*aba.DBGrid_ProdutoImpressao, 0), antes);
            // Option 1 is then chosen and saved. The parameter checked below holds 1 afterwards,
            // and the product list still equals antes.
            aba.RG_ImpressaoEtiquetas->button(1)->click();
            ui::PromptScript script({PromptButton::Yes});
            detalhe.B_Grava->click();
        });
        QCOMPARE(visivel, (QList<bool>{true, false, false, true}));
        QCOMPARE(marcados(), antes);
        QCOMPARE(valorDaEmpresa(1, QStringLiteral("IMPRIME_ETIQ_ESTOQUE_QUARTOS")).toInt(), 1);
        QVERIFY_NO_ERRORS(m_fixture->erros);

        // Starts true, so the assertion fails if the callback never runs.
        bool visivelSemSelecionados = true;
        m_fixture->altera(2, [&](TF_ParametroDetalhe& detalhe) {
            // isHidden reflects the widget's own hidden flag, which is set even when the editor
            // window itself is not being shown.
            visivelSemSelecionados =
                !detalhe.TS_PesagemQuarteio->Panel_ProdutoImpressao->isHidden();
        });
        QVERIFY(!visivelSemSelecionados);
    }

    // The product list reads the plant's largest table: the editor reads it
    // when its tab is first shown, not at every opening.
    void produtosCarregamQuandoAAbaAparece()
    {
        // The statement's lines are joined with spaces; vezes collapses whitespace before
        // searching, so the line breaks don't matter.
        const QString lista = DetalheStatements::quarteioProdutosImpressao().join(u' ');
        int aoAbrir = -1;
        int aoMostrar = -1;
        int aoVoltar = -1;
        QStringList mostrados;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            // Zero right after opening shows the product list is not read when the editor opens.
            aoAbrir = vezes(lista);
            mostra(detalhe, &aba);
            aoMostrar = vezes(lista);
            mostrados = colunaDaGrade(*aba.DBGrid_ProdutoImpressao, 0);
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_Estoque);
            // Leaving the tab and coming back must not read the list again, so the count stays at
            // 1.
            detalhe.PageControl1->setCurrentWidget(&aba);
            aoVoltar = vezes(lista);
        });
        // The parameters query is traced with the :ID_PARAMETROS bind.
        QVERIFY(m_trace->hasStatement(QStringLiteral("FROM kavro_pcp.parametros p"),
                                      {QStringLiteral(":ID_PARAMETROS")}));
        QCOMPARE(aoAbrir, 0);
        QCOMPARE(aoMostrar, 1);
        QCOMPARE(aoVoltar, 1);
        QCOMPARE(mostrados, marcados());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void quarteioNaExpedicaoSegueAConfiguracao_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("semLinha");
        QTest::addColumn<bool>("visivel");
        // The rows show the box hidden for ABATE, PESAGEM and A, and shown for NAO, for " A" with
        // a leading space, for null, and when the config table has no row.
        QTest::newRow("A...") << QVariant(QStringLiteral("ABATE")) << false << false;
        QTest::newRow("P...") << QVariant(QStringLiteral("PESAGEM")) << false << false;
        QTest::newRow("A só") << QVariant(QStringLiteral("A")) << false << false;
        QTest::newRow("outro") << QVariant(QStringLiteral("NAO")) << false << true;
        QTest::newRow("começa com espaço") << QVariant(QStringLiteral(" A")) << false << true;
        QTest::newRow("vazio") << QVariant() << false << true;
        QTest::newRow("sem configuração") << QVariant() << true << true;
    }

    void quarteioNaExpedicaoSegueAConfiguracao()
    {
        QFETCH(QVariant, valor);
        QFETCH(bool, semLinha);
        QFETCH(bool, visivel);
        // With semLinha every configuration row is deleted, so the editor finds no value at all.
        if (semLinha)
            m_fixture->db().exec(QStringLiteral("DELETE FROM KAVRO.CONFIG_KAVRO"));
        else
            m_fixture->db().exec(
                QStringLiteral("UPDATE KAVRO.CONFIG_KAVRO SET GERAR_ESTOQUE_ABATE = :v"),
                {{QStringLiteral("v"), valor}});
        // Starts at the opposite of the expected value, so the compare fails if the callback never
        // runs.
        bool mostrado = !visivel;
        bool habilitado = true;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            ui::DBCheckBox* caixa =
                detalhe.TS_PesagemQuarteio->DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO;
            mostrado = !caixa->isHidden();
            habilitado = caixa->isEnabled();
        });
        QCOMPARE(mostrado, visivel);
        // In every case the box is read-only: it is disabled whether shown or hidden.
        QVERIFY(!habilitado);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void layoutEtiquetaRecebeOCursorEPesquisaOsLayoutsDaEmpresa()
    {
        // The highest active layout of company 1 is the one the search will confirm.
        const QVariant escolhido = m_fixture->db().value(
            QStringLiteral("SELECT MAX(ID_LAYOUT_EXP) FROM KAVRO_VEN.LAYOUT_EXP "
                           "WHERE ATIVO = 1 AND CODIGO_EMPRESA = 1"));
        QVERIFY(escolhido.isValid());
        bool focado = false;
        QStringList oferecidos;
        QStringList preselecao;
        QString codigo;
        QString descricao;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPesagemQuarteio& aba = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &aba);
            // Showing the tab must place the cursor in the layout's code edit.
            focado = detalhe.focusWidget() == aba.layoutQuarteio->codigo();
            Pesquisa pesquisa(QStringLiteral("Código"), escolhido);
            aba.layoutQuarteio->botao()->click();
            oferecidos = pesquisa.oferecidos;
            preselecao = {pesquisa.colunaPesquisa, pesquisa.operador};
            codigo = aba.layoutQuarteio->codigo()->text();
            descricao = aba.layoutQuarteio->descricao()->text();
            // Answers No to the prompt raised by leaving the editor.
            ui::PromptScript script({PromptButton::No});
            detalhe.B_Sair->click();
        });
        QVERIFY(focado);
        QCOMPARE(preselecao, (QStringList{"Descrição", "Contendo"}));
        QStringList esperados =
            m_fixture->db().rows(QStringLiteral("SELECT ID_LAYOUT_EXP FROM KAVRO_VEN.LAYOUT_EXP "
                                                "WHERE ATIVO = 1 AND CODIGO_EMPRESA = 1"));
        // Both lists are sorted because the dialog's row order is not what is being tested, only
        // which layouts it offers.
        oferecidos.sort();
        esperados.sort();
        QCOMPARE(oferecidos, esperados);
        // Confirming the search fills the code edit with the chosen id and the description edit
        // with that layout's description.
        QCOMPARE(codigo, escolhido.toString());
        QCOMPARE(descricao, m_fixture->db()
                                .value(QStringLiteral("SELECT DESCRICAO FROM KAVRO_VEN.LAYOUT_EXP "
                                                      "WHERE ID_LAYOUT_EXP = :id"),
                                       {{QStringLiteral("id"), escolhido}})
                                .toString());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // --- Pesagem Geral, Conferência Carcaça, Rendimento ---------------------

    void ultimasPesagensHabilitamAQuantidade()
    {
        // Starts with the option off and a quantity of 10 for company 1.
        m_fixture->db().exec(
            QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET ULTIMAS_CONFERENCIAS_CARCACAS = 0, "
                           "QUANTIDADE_PESAGENS_EXIBICAO = 10 WHERE CODIGO_EMPRESA = 1"));
        // The list window read its rows before the update, so it must read them again or the
        // editor would open with the old values.
        recarregaLista();
        QList<bool> habilitada;
        QStringList textos;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaConferenciaCarcaca& aba = *detalhe.TS_ConferenciaCarcaca;
            mostra(detalhe, &aba);
            const auto anota = [&] {
                habilitada << aba.DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->isEnabled();
                textos << aba.DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->text();
            };
            // The option goes 0, 1, 0, 1 across the three clicks. The quantity edit is enabled
            // only while it is 1, and its text stays "10" throughout; the final 1 is saved.
            anota();
            aba.DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->click();
            anota();
            aba.DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->click();
            anota();
            aba.DBCheckBox_ULTIMAS_CONFERENCIAS_CARCACAS->click();
            ui::PromptScript script({PromptButton::Yes});
            detalhe.B_Grava->click();
        });
        QCOMPARE(habilitada, (QList<bool>{false, true, false}));
        QCOMPARE(textos, (QStringList{"10", "10", "10"}));
        QCOMPARE(valorDaEmpresa(1, QStringLiteral("ULTIMAS_CONFERENCIAS_CARCACAS")).toInt(), 1);
        QCOMPARE(valorDaEmpresa(1, QStringLiteral("QUANTIDADE_PESAGENS_EXIBICAO")).toInt(), 10);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void novoRegistroReaplicaAsUltimasPesagens()
    {
        QList<bool> habilitada;
        // A single script for both openings answers No to whatever they ask.
        ui::PromptScript naoGrava({PromptButton::No});
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            habilitada
                << detalhe.TS_ConferenciaCarcaca->DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->isEnabled();
        });
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            habilitada
                << detalhe.TS_ConferenciaCarcaca->DBEdit_QUANTIDADE_PESAGENS_EXIBICAO->isEnabled();
        });
        // A new row does not show the last weighings; company 1 does.
        QCOMPARE(habilitada, (QList<bool>{false, true}));
    }

    void taraCarretilhaRecebeOCursor()
    {
        bool focado = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            mostra(detalhe, detalhe.TS_PesagemGeral);
            focado = detalhe.focusWidget() == detalhe.TS_PesagemGeral->DBEdit_TARA_CARRETILHA;
        });
        QVERIFY(focado);
    }

    void metodoRendimentoSelecionaSuaOpcao_data()
    {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<int>("opcao");
        // Method 0 selects option 0 and method 1 selects option 1; any other value, such as 5,
        // selects none (-1).
        QTest::newRow("subgrupo") << 0 << 0;
        QTest::newRow("grupo") << 1 << 1;
        QTest::newRow("outro") << 5 << -1;
    }

    void metodoRendimentoSelecionaSuaOpcao()
    {
        QFETCH(int, metodo);
        QFETCH(int, opcao);
        m_fixture->db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET "
                                            "METODO_RENDIMENTO_PONDERADO = :m WHERE "
                                            "CODIGO_EMPRESA = 1"),
                             {{QStringLiteral("m"), double(metodo)}});
        recarregaLista();
        // -2 can't come from selectedIndex, so the compare fails if the callback never runs.
        int selecionada = -2;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            selecionada = detalhe.TS_Rendimento->RG_MetodoRendimentoPonderado->selectedIndex();
        });
        QCOMPARE(selecionada, opcao);
    }

    // --- Pallet -------------------------------------------------------------

    void opcaoDoPalletVemDaLinha_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<bool>("botoes");
        // P checks the authorized option and enables the user buttons, S and N check their own
        // options, and X or null checks none.
        QTest::newRow("P") << QVariant(QStringLiteral("P"))
                           << QStringLiteral("RB_ComportamentoAutorizados") << true;
        QTest::newRow("S") << QVariant(QStringLiteral("S")) << QStringLiteral("RB_ComportamentoSim")
                           << false;
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << QStringLiteral("RB_ComportamentoNao")
                           << false;
        QTest::newRow("outro") << QVariant(QStringLiteral("X")) << QString() << false;
        QTest::newRow("vazio") << QVariant() << QString() << false;
    }

    void opcaoDoPalletVemDaLinha()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, opcao);
        QFETCH(bool, botoes);
        m_fixture->db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET "
                                            "DESMONTAR_PALLET_COMP_PADRAO = :v WHERE "
                                            "CODIGO_EMPRESA = 1"),
                             {{QStringLiteral("v"), valor}});
        recarregaLista();
        QStringList marcadas;
        QList<bool> habilitados;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            // Collects every checked option button by name; the expected result is one name or an
            // empty list.
            for (QRadioButton* botao : aba.findChildren<QRadioButton*>())
                if (botao->objectName().startsWith(QStringLiteral("RB_Comportamento")) &&
                    botao->isChecked())
                    marcadas << botao->objectName();
            habilitados << aba.B_IncluiUsuario->isEnabled() << aba.B_ExcluiUsuario->isEnabled();
            ui::PromptScript script({PromptButton::Yes});
            detalhe.B_Grava->click();
        });
        QCOMPARE(marcadas, opcao.isEmpty() ? QStringList() : QStringList{opcao});
        QCOMPARE(habilitados, (QList<bool>{botoes, botoes}));
        // No option chosen: the save keeps the column's value.
        const QVariant gravado = valorDaEmpresa(1, QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO"));
        // A null column stays null and any other value is saved back unchanged, even X, which
        // matches no option.
        if (valor.isNull())
            QVERIFY(gravado.isNull());
        else
            QCOMPARE(gravado.toString(), valor.toString());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void opcaoEscolhidaEGravadaNaLinha_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<bool>("botoes");
        QTest::newRow("Sim") << QStringLiteral("RB_ComportamentoSim") << QStringLiteral("S")
                             << false;
        QTest::newRow("Não") << QStringLiteral("RB_ComportamentoNao") << QStringLiteral("N")
                             << false;
        QTest::newRow("autorizados")
            << QStringLiteral("RB_ComportamentoAutorizados") << QStringLiteral("P") << true;
    }

    void opcaoEscolhidaEGravadaNaLinha()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, gravado);
        QFETCH(bool, botoes);
        QList<bool> habilitados;
        QStringList usuarios;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            mostra(detalhe, &aba);
            // The click goes through clicaOpcao, so the option changes the way a user's click
            // would.
            clicaOpcao(aba.findChild<QRadioButton*>(opcao));
            habilitados << aba.B_IncluiUsuario->isEnabled() << aba.B_ExcluiUsuario->isEnabled();
            // Column 2 of the users grid holds the login.
            usuarios = colunaDaGrade(*aba.DBGrid_UsuarioAlterarComportamento, 2);
            ui::PromptScript script({PromptButton::Yes});
            detalhe.B_Grava->click();
        });
        QCOMPARE(habilitados, (QList<bool>{botoes, botoes}));
        // The listed users stay whatever the option.
        QCOMPARE(usuarios, (QStringList{"JPEREIRA", "MSOUZA"}));
        QCOMPARE(valorDaEmpresa(1, QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO")).toString(),
                 gravado);
        // Choosing an option leaves the user table alone; only DESMONTAR_PALLET_COMP_PADRAO
        // changes.
        QCOMPARE(usuariosDaEmpresa(1), (QStringList{"JPEREIRA", "MSOUZA"}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void pesquisaOfereceSoAtivosComLoginNaoAutorizados()
    {
        // Listed for company 2 only: still offered for company 1.
        m_fixture->db().exec(QStringLiteral(
            "INSERT INTO KAVRO_PCP.PARAMETROS_USUARIO_PALLET VALUES (50, 2, 'ARIBEIRO')"));
        QStringList oferecidos;
        QStringList preselecao;
        QStringList grade;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            mostra(detalhe, &aba);
            Pesquisa pesquisa(QStringLiteral("Usuário"), QStringLiteral("FCOSTA"));
            aba.B_IncluiUsuario->click();
            QCOMPARE(pesquisa.vistos(), 1);
            oferecidos = pesquisa.oferecidos;
            preselecao = {pesquisa.colunaPesquisa, pesquisa.operador};
            grade = colunaDaGrade(*aba.DBGrid_UsuarioAlterarComportamento, 2);
        });
        // The user search opens on the name column with the starts-with operator.
        QCOMPARE(preselecao, (QStringList{"Nome", "Iniciado"}));
        oferecidos.sort();
        // Inactive (LMARTINS, RMULLER), without a login, or already listed
        // for company 1 (JPEREIRA, MSOUZA): not offered.
        QCOMPARE(oferecidos,
                 (QStringList{"ARIBEIRO", "CONSULTA", "FCOSTA", "KAVRO", "PSCHMITT", "TBECKER"}));
        // The grid appends FCOSTA at the end, while usuariosDaEmpresa orders by USUARIO and lists
        // it first.
        QCOMPARE(grade, (QStringList{"JPEREIRA", "MSOUZA", "FCOSTA"}));
        QCOMPARE(usuariosDaEmpresa(1), (QStringList{"FCOSTA", "JPEREIRA", "MSOUZA"}));
        const QVariant chave = m_fixture->db().value(
            QStringLiteral("SELECT ID_PARAMETROS_USUARIO_PALLET FROM "
                           "KAVRO_PCP.PARAMETROS_USUARIO_PALLET WHERE USUARIO = :u"),
            {{QStringLiteral("u"), QStringLiteral("FCOSTA")}});
        // The key is the sequence's next value.
        const QString ultimo =
            ErpTestDatabase::onServer()
                ? QStringLiteral("SELECT LAST_VALUE FROM KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET")
                : QStringLiteral("SELECT LAST_VALUE FROM main.ERPDB_SEQUENCE WHERE NAME = "
                                 "'KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET'");
        QCOMPARE(chave.toInt(), m_fixture->db().value(ultimo).toInt());
        QVERIFY_NO_ERRORS(m_fixture->erros);
        // The insert binds :USUARIO, and FCOSTA never appears in the traced text.
        VERIFY_TRACED(*m_trace, "insert into KAVRO_PCP.PARAMETROS_USUARIO_PALLET", ":USUARIO");
        VERIFY_NOT_TRACED(*m_trace, "FCOSTA");
    }

    void usuarioRecusadoPeloBancoNaoFicaNaLista()
    {
        if (ErpTestDatabase::onServer())
            QSKIP("the refusing trigger is written for the embedded database");
        // This trigger refuses every insert into the table behind
        // KAVRO_PCP.PARAMETROS_USUARIO_PALLET, whatever user is chosen.
        QCOMPARE(sqlite3_exec(m_fixture->db().sqlite(),
                              "CREATE TEMP TRIGGER TST_USUARIO_RECUSADO BEFORE INSERT ON "
                              "KAVRO_PCP__PARAMETROS_USUARIO_PALLET BEGIN "
                              "SELECT RAISE(ABORT, 'ORA-20006: Usuário recusado'); END;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QStringList grade;
        QList<db::DatasetState> estado;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            mostra(detalhe, &aba);
            Pesquisa pesquisa(QStringLiteral("Usuário"), QStringLiteral("FCOSTA"));
            aba.B_IncluiUsuario->click();
            grade = colunaDaGrade(*aba.DBGrid_UsuarioAlterarComportamento, 2);
            // After the refused insert the dataset must be back in Browse and not left holding an
            // unsaved row.
            estado << aba.Q_UsuarioAlterarComportamento->state();
        });
        QCOMPARE(m_fixture->erros.size(), 1);
        QVERIFY2(m_fixture->erros.first().contains(QStringLiteral("Usuário recusado")),
                 qPrintable(m_fixture->erros.first()));
        QCOMPARE(grade, (QStringList{"JPEREIRA", "MSOUZA"}));
        QCOMPARE(estado, QList<db::DatasetState>{db::DatasetState::Browse});
        QCOMPARE(usuariosDaEmpresa(1), (QStringList{"JPEREIRA", "MSOUZA"}));
    }

    void usuarioRemovidoSaiDaLista_data()
    {
        QTest::addColumn<PromptButton>("resposta");
        QTest::addColumn<QStringList>("ficam");
        // Row 1 is MSOUZA: Yes deletes it, No keeps both users.
        QTest::newRow("sim") << PromptButton::Yes << QStringList{"JPEREIRA"};
        QTest::newRow("não") << PromptButton::No << QStringList{"JPEREIRA", "MSOUZA"};
    }

    void usuarioRemovidoSaiDaLista()
    {
        QFETCH(PromptButton, resposta);
        QFETCH(QStringList, ficam);
        QStringList perguntas;
        QStringList grade;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            mostra(detalhe, &aba);
            ui::DataGrid& usuarios = *aba.DBGrid_UsuarioAlterarComportamento;
            QCOMPARE(colunaDaGrade(usuarios, 2), (QStringList{"JPEREIRA", "MSOUZA"}));
            clicaLinha(usuarios, 1, Qt::NoModifier);
            ui::PromptScript script({resposta});
            aba.B_ExcluiUsuario->click();
            perguntas = script.texts();
            grade = colunaDaGrade(usuarios, 2);
        });
        QCOMPARE(perguntas, QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(grade, ficam);
        QCOMPARE(usuariosDaEmpresa(1), ficam);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // --- permissions ----------------------------------------------------------

    void semPermissaoDeAlterarNenhumaListaMuda()
    {
        // Going by the warnings each test expects, the three flags withhold insert, change and
        // delete in that order; here only change is withheld.
        m_fixture->setPermissoes(0, 1, 0);
        const QStringList produtos = marcados();
        QList<bool> habilitados;
        QStringList avisos;
        int pesquisas = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& pallet = *detalhe.TS_Pallet;
            AbaPesagemQuarteio& quarteio = *detalhe.TS_PesagemQuarteio;
            mostra(detalhe, &pallet);
            // The read-only presentation disables the lists' buttons...
            habilitados << pallet.B_IncluiUsuario->isEnabled()
                        << quarteio.B_AdicionaProduto->isEnabled()
                        << quarteio.B_ExcluiProduto->isEnabled();
            // ...but choosing the option again enables the users' ones.
            clicaOpcao(pallet.RB_ComportamentoNao);
            // Choosing the authorized option again enables the user buttons, so the clicks below
            // reach the handlers.
            clicaOpcao(pallet.RB_ComportamentoAutorizados);
            habilitados << pallet.B_IncluiUsuario->isEnabled();
            // With no answers queued, each prompt takes its default and its text is recorded.
            ui::PromptScript script; // every prompt takes its default answer
            Pesquisa pesquisa(QStringLiteral("Usuário"), QStringLiteral("FCOSTA"));
            pallet.B_IncluiUsuario->click();
            clicaLinha(*pallet.DBGrid_UsuarioAlterarComportamento, 0, Qt::NoModifier);
            pallet.B_ExcluiUsuario->click();
            mostra(detalhe, &quarteio);
            clicaLinha(*quarteio.DBGrid_ProdutoImpressao, 0, Qt::NoModifier);
            // Enabling the buttons by force reaches each handler's own permission check; each
            // refusal adds one warning, four in all.
            for (QToolButton* botao : {quarteio.B_AdicionaProduto, quarteio.B_ExcluiProduto}) {
                botao->setEnabled(true);
                botao->click();
            }
            pesquisas = pesquisa.vistos();
            avisos = script.texts();
        });
        // Three disabled buttons while read-only, then the include button enabled after the option
        // is chosen again.
        QCOMPARE(habilitados, (QList<bool>{false, false, false, true}));
        const QString recusa = QStringLiteral("Usuário sem permissão para alterar registros!");
        QCOMPARE(avisos, (QStringList{recusa, recusa, recusa, recusa}));
        // No search dialog opened, so the refusal comes before the search.
        QCOMPARE(pesquisas, 0);
        QCOMPARE(usuariosDaEmpresa(1), (QStringList{"JPEREIRA", "MSOUZA"}));
        QCOMPARE(marcados(), produtos);
        // The option clicks are not saved, so the column keeps P.
        QCOMPARE(valorDaEmpresa(1, QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO")).toString(),
                 QStringLiteral("P"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void semPermissaoDeIncluirOuExcluirUsuarios_data()
    {
        QTest::addColumn<int>("semInclusao");
        QTest::addColumn<int>("semExclusao");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("ficam");
        QTest::newRow("inclusão") << 1 << 0
                                  << QStringLiteral("Usuário sem permissão para incluir registros!")
                                  << QStringList{"JPEREIRA"};
        QTest::newRow("exclusão") << 0 << 1
                                  << QStringLiteral("Usuário sem permissão para excluir registros!")
                                  << QStringList{"FCOSTA", "JPEREIRA", "MSOUZA"};
    }

    void semPermissaoDeIncluirOuExcluirUsuarios()
    {
        QFETCH(int, semInclusao);
        QFETCH(int, semExclusao);
        QFETCH(QString, aviso);
        QFETCH(QStringList, ficam);
        // Inclusion or deletion is withheld, following the row being run.
        m_fixture->setPermissoes(semInclusao, 0, semExclusao);
        QStringList avisos;
        QStringList grade;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaPallet& aba = *detalhe.TS_Pallet;
            mostra(detalhe, &aba);
            ui::PromptScript script; // every prompt takes its default answer
            {
                Pesquisa pesquisa(QStringLiteral("Usuário"), QStringLiteral("FCOSTA"));
                aba.B_IncluiUsuario->click();
                QCOMPARE(pesquisa.vistos(), 1);
            }
            // Worked case: if inclusion is refused the grid stays JPEREIRA, MSOUZA and row 1
            // (MSOUZA) is deleted. If deletion is refused, FCOSTA was appended and all three
            // remain.
            clicaLinha(*aba.DBGrid_UsuarioAlterarComportamento, 1, Qt::NoModifier);
            aba.B_ExcluiUsuario->click();
            avisos = script.texts();
            grade = colunaDaGrade(*aba.DBGrid_UsuarioAlterarComportamento, 2);
            ui::PromptScript fecha({PromptButton::No});
            detalhe.B_Sair->click();
        });
        // contains, since the default answers may record other prompts besides the refusal.
        QVERIFY(avisos.contains(aviso));
        QCOMPARE(usuariosDaEmpresa(1), ficam);
        QStringList mostrados = grade;
        // Sorted because the grid keeps insertion order while ficam is in alphabetical order.
        mostrados.sort();
        QCOMPARE(mostrados, ficam);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // --- the statements of the tabs -------------------------------------------

    void cadaComandoRodaNoBancoEmbutido()
    {
        // Runs each statement the tabs use directly against the database, outside the editor.
        ErpTestDatabase& db = m_fixture->db();
        QStringList pesquisaLayout;
        QStringList pesquisaUsuario;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            pesquisaLayout = DetalheStatements::quarteioPesquisaLayout(detalhe.codigoEmpresa());
            pesquisaUsuario = DetalheStatements::palletPesquisaUsuario(detalhe.codigoEmpresa());
        });
        const auto texto = [](const QStringList& linhas) { return linhas.join(u'\n'); };
        // An empty error text is expected for each search statement built for company 1.
        QCOMPARE(db.error(texto(pesquisaLayout)), QString());
        QCOMPARE(db.error(texto(pesquisaUsuario)), QString());
        QCOMPARE(db.error(texto(DetalheStatements::quarteioPesquisaProduto())), QString());
        QCOMPARE(db.rows(texto(DetalheStatements::quarteioProdutosImpressao())).size(),
                 marcados().size());

        const QString codigo = marcados().first();
        // Argument 0 clears the product's flag and 1 sets it again, each bound through
        // CODIGO_PRODUTO.
        db.exec(texto(DetalheStatements::quarteioMarcaProduto(0)),
                {{QStringLiteral("CODIGO_PRODUTO"), codigo}});
        QVERIFY(!marcados().contains(codigo));
        db.exec(texto(DetalheStatements::quarteioMarcaProduto(1)),
                {{QStringLiteral("CODIGO_PRODUTO"), codigo}});
        QVERIFY(marcados().contains(codigo));

        // The company is bound as a double, 1.0.
        QCOMPARE(db.error(texto(DetalheStatements::palletUsuarios()),
                          {{QStringLiteral("CODIGO_EMPRESA"), 1.0}}),
                 QString());
        // Inserts key 70 for company 2. The update then moves row 70 to key 71, company 3 and user
        // KAVRO, finding it through OLD_ID_PARAMETROS_USUARIO_PALLET.
        db.exec(texto(DetalheStatements::palletInsereUsuario()),
                {{QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"), 70},
                 {QStringLiteral("CODIGO_EMPRESA"), 2.0},
                 {QStringLiteral("USUARIO"), QStringLiteral("TBECKER")}});
        db.exec(texto(DetalheStatements::palletAlteraUsuario()),
                {{QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"), 71},
                 {QStringLiteral("CODIGO_EMPRESA"), 3.0},
                 {QStringLiteral("USUARIO"), QStringLiteral("KAVRO")},
                 {QStringLiteral("OLD_ID_PARAMETROS_USUARIO_PALLET"), 70}});
        QCOMPARE(usuariosDaEmpresa(3), QStringList{QStringLiteral("KAVRO")});
        // The delete also finds the row through the OLD_ key, so company 3 ends with no users.
        db.exec(texto(DetalheStatements::palletExcluiUsuario()),
                {{QStringLiteral("OLD_ID_PARAMETROS_USUARIO_PALLET"), 71}});
        QCOMPARE(usuariosDaEmpresa(3), QStringList());
        // No traced statement may have failed, including those the editor ran at opening.
        for (const TraceFile::Line& linha : m_trace->lines())
            QVERIFY2(!linha.failed, qPrintable(linha.statement));
    }

private:
    // How many times the trace holds the statement `sql` so far.
    int vezes(const QString& sql) const
    {
        // Compiled once and shared by every call.
        static const QRegularExpression brancos(QStringLiteral("\\s+"));
        // Collapses runs of whitespace to single spaces and trims, so line breaks or repeated
        // spaces in sql don't prevent a match.
        const QString procurado = QString(sql).replace(brancos, QStringLiteral(" ")).trimmed();
        int n = 0;
        for (const TraceFile::Line& linha : m_trace->lines())
            n += linha.statement.contains(procurado) ? 1 : 0;
        return n;
    }

    // Codes of the products that print a quartering label, by description.
    QStringList marcados() const
    {
        // Ordered by description, the same order as the product grid, so the two can be compared
        // directly.
        return m_fixture->db().rows(QStringLiteral(
            "SELECT CODIGO_PRODUTO FROM KAVRO_VEN.PRODUTO WHERE IMPRIME_ETIQUETA_QUARTEIO = 1 "
            "ORDER BY DESCRICAO"));
    }

    QStringList usuariosDaEmpresa(int empresa) const
    {
        // The company number goes into the text through %1; an empty result means the company has
        // no listed users.
        return m_fixture->db().rows(
            QStringLiteral("SELECT USUARIO FROM KAVRO_PCP.PARAMETROS_USUARIO_PALLET "
                           "WHERE CODIGO_EMPRESA = %1 ORDER BY USUARIO")
                .arg(empresa));
    }

    QVariant valorDaEmpresa(int empresa, const QString& coluna) const
    {
        // Column and company go into the text, so coluna must be a real column of
        // KAVRO_PCP.PARAMETROS.
        return m_fixture->db().value(
            QStringLiteral("SELECT %1 FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = %2")
                .arg(coluna)
                .arg(empresa));
    }

    // The list window reads the rows again, as after another user's change.
    void recarregaLista()
    {
        // Closing and reopening the list's main table reads the rows again, so the next altera
        // sees values changed directly in the database.
        db::Query& tabela = *m_fixture->lista().MainTable;
        tabela.close();
        tabela.open();
    }

    // Both are reset in cleanup, so each test starts with a new trace and a new fixture.
    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<DetalheFixture> m_fixture;
};

// Builds the application object and runs every private slot in turn, with init before and cleanup
// after each test; a test with a _data slot runs once per row.
QTEST_MAIN(TstQuarteioPallet)
#include "tst_quartering_pallet.moc"
