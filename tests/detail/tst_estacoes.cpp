/*
 * Exercises the workstation tab of the parameter detail editor through its grid and buttons:
 * listing a company's workstations and column titles, opening a workstation by button or double
 * click, adding one, deleting after a confirmation, sorting by a header click, and the buttons'
 * mnemonics inside and outside the tab. Each test gets a fresh DetalheFixture from init and hands
 * altera a callback for one company. The callback records what it sees into locals, and the checks
 * run on those locals and on the database after altera returns. chaves and atual read keys from
 * the tab's query, and naEstacao polls the top-level windows for the modal workstation editor so
 * that a callback can drive it.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/TF_ParametroDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_Parametro_Balanca.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Collects ID_PARAMETRO_BALANCA from every row, first to end, then returns to the bookmarked row.
// Reading the list therefore does not move the current workstation, which later checks such as
// atual rely on.
QList<int> chaves(db::Query& lista)
{
    QList<int> ids;
    const db::Bookmark marca = lista.bookmark();
    for (lista.first(); !lista.eof(); lista.next())
        ids << lista.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))->asInteger();
    lista.gotoBookmark(marca);
    return ids;
}

// Key of the query's current row. Tests compare it before and after an action to see where the
// cursor ended.
int atual(db::Query& lista)
{
    return int(lista.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA"))->asInteger());
}

// Runs `acao` in the workstation editor that `abre` shows modally, then
// closes it. The editor is found among the windows: the active modal widget
// may still be the detail editor under it for a moment.
void naEstacao(const std::function<void()>& abre,
               const std::function<void(TF_Parametro_Balanca&)>& acao)
{
    // Counts the editors handled. The final check demands exactly one, so an editor that never
    // showed fails the test.
    int vistos = 0;
    // Polled every 10 ms because abre blocks inside the modal loop, and the timer's timeouts still
    // fire within that nested loop.
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* estacao = qobject_cast<TF_Parametro_Balanca*>(janela);
            if (!estacao || !estacao->isVisible())
                continue;
            // Stopped before acao runs, so a later timeout cannot find the same editor again while
            // acao's clicks spin the event loop.
            relogio.stop();
            ++vistos;
            acao(*estacao);
            // acao may already have hidden the editor. Otherwise it is closed here so that abre
            // can return.
            if (estacao->isVisible())
                estacao->close();
            return;
        }
    });
    relogio.start();
    abre();
    // Checked only after abre returns, that is, after the modal editor has ended.
    QCOMPARE(vistos, 1);
}

// Types over the whole text of a line edit: selecting all first makes the key clicks replace the
// old value.
void digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(campo);
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

} // namespace

class TstEstacoes : public QObject {
    Q_OBJECT

private slots:
    // Every workstation row is set to one printer on LPT1, because the update has no where clause.
    // Each test therefore starts from the same printer settings.
    void init()
    {
        m_fixture = std::make_unique<DetalheFixture>();
        m_fixture->db().exec(
            QStringLiteral("update kavro_pcp.parametro_balanca set qtde_impressoras_estacao = 1, "
                           "porta_impressora_1 = 'LPT1'"));
    }
    // Dropping the fixture after each test lets the next one start from the state init builds.
    void cleanup() { m_fixture.reset(); }

    // Company 1 owns workstations 1, 2 and 3, and company 2 only 4. The list must hold just the
    // rows of the company being changed, in that order.
    void listaAsEstacoesDaEmpresa_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QList<int>>("estacoes");
        QTest::newRow("empresa 1") << 1 << QList<int>{1, 2, 3};
        QTest::newRow("empresa 2") << 2 << QList<int>{4};
    }
    void listaAsEstacoesDaEmpresa()
    {
        QFETCH(int, empresa);
        QFETCH(QList<int>, estacoes);
        QList<int> lidas;
        QStringList titulos;
        m_fixture->altera(empresa, [&](TF_ParametroDetalhe& d) {
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            // Read inside the callback while the tab exists; only the copied keys survive to the
            // checks after altera.
            lidas = chaves(*aba.Q_Parametro_Balanca);
            QHeaderView* cabecalho = aba.grdEstacoes->horizontalHeader();
            // Titles come from the model's header data, one per header section, in column order.
            for (int i = 0; i < cabecalho->count(); ++i)
                titulos << aba.grdEstacoes->model()->headerData(i, Qt::Horizontal).toString();
        });
        QCOMPARE(lidas, estacoes);
        QCOMPARE(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Estação Trabalho"),
                                       QStringLiteral("Nome Computador"), QStringLiteral("Balança"),
                                       QStringLiteral("Porta"), QStringLiteral("Estab."),
                                       QStringLiteral("Zerada")}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void modificaVoltaParaAEstacao_data()
    {
        QTest::addColumn<bool>("duploClique");
        QTest::newRow("Modifica") << false;
        QTest::newRow("duplo clique") << true;
    }
    // Opens workstation 3 from the list, renames its alias and saves. The list must still point at
    // 3, and the column is stored in upper case: "doca nova" is typed and "DOCA NOVA" is read
    // back.
    void modificaVoltaParaAEstacao()
    {
        QFETCH(bool, duploClique);
        int depois = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& d) {
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            d.PageControl1->setCurrentWidget(&aba);
            // Workstation 3 is made current first, so the editor must open that row. locate
            // returns false when the key is missing, and the test stops there.
            QVERIFY(aba.Q_Parametro_Balanca->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {3}));
            naEstacao(
                [&] {
                    if (!duploClique) {
                        aba.b_alteraEstacao->click();
                        return;
                    }
                    // Row 2, column 1 is the third row's cell, workstation 3 in a list read as 1,
                    // 2, 3. The single click selects the row before the double click opens it.
                    const QRect celula =
                        aba.grdEstacoes->visualRect(aba.grdEstacoes->model()->index(2, 1));
                    QTest::mouseClick(aba.grdEstacoes->viewport(), Qt::LeftButton, {},
                                      celula.center());
                    QTest::mouseDClick(aba.grdEstacoes->viewport(), Qt::LeftButton, {},
                                       celula.center());
                },
                [](TF_Parametro_Balanca& j) {
                    QCOMPARE(j.edtCodigo->text(), QStringLiteral("3"));
                    digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")),
                           QStringLiteral("doca nova"));
                    j.B_Grava->click();
                });
            // Read while the tab still exists. It shows whether the list went back to the edited
            // workstation after the save.
            depois = atual(*aba.Q_Parametro_Balanca);
        });
        QCOMPARE(depois, 3);
        QCOMPARE(m_fixture->db()
                     .value(QStringLiteral("select nome_alias from kavro_pcp.parametro_balanca "
                                           "where id_parametro_balanca = 3"))
                     .toString(),
                 QStringLiteral("DOCA NOVA"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Adds workstation BALCAO-02 with printer port TSPRN while workstation 2 is current.
    // Afterwards the list holds the new key 5 after 1, 2 and 3, and the cursor is back on 2.
    void adicionaGravaAEstacaoDaEmpresa()
    {
        QList<int> lidas;
        int depois = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& d) {
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            QVERIFY(aba.Q_Parametro_Balanca->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {2}));
            naEstacao([&] { aba.b_adicionaEstacao->click(); },
                      [](TF_Parametro_Balanca& j) {
                          digita(j.controleDoCampo(QStringLiteral("ESTACAO")),
                                 QStringLiteral("balcao-02"));
                          // The port is picked by its visible text. findText gives -1 when TSPRN
                          // is not offered, which leaves no item chosen, and the stored-port check
                          // below then fails.
                          j.cbxPortaImpressora->setCurrentIndex(
                              j.cbxPortaImpressora->findText(QStringLiteral("TSPRN")));
                          j.B_Grava->click();
                      });
            lidas = chaves(*aba.Q_Parametro_Balanca);
            depois = atual(*aba.Q_Parametro_Balanca);
        });
        QCOMPARE(lidas, (QList<int>{1, 2, 3, 5}));
        QCOMPARE(depois, 2);
        // rows() joins the columns with tabs: company 1, the name in upper case, and the port.
        QCOMPARE(m_fixture->db().rows(
                     QStringLiteral("select codigo_empresa, estacao, porta_impressora_1 from "
                                    "kavro_pcp.parametro_balanca where id_parametro_balanca = 5")),
                 QStringList{QStringLiteral("1\tBALCAO-02\tTSPRN")});
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Answered No, "Exclui" changes nothing: the list is not read again and
    // the same workstation stays current, so the next "Exclui" deletes that
    // one and no other.
    void excluiPerguntaAntes_data()
    {
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<QList<int>>("restantes");
        QTest::addColumn<int>("atualDepois");
        // Each row gives the answers in order, the keys left afterwards and the current key after
        // the last click. Once 3 is deleted the current row is 1.
        QTest::newRow("não") << QList<bool>{false} << QList<int>{1, 2, 3} << 3;
        QTest::newRow("sim") << QList<bool>{true} << QList<int>{1, 2} << 1;
        QTest::newRow("não, depois sim") << QList<bool>{false, true} << QList<int>{1, 2} << 1;
    }
    void excluiPerguntaAntes()
    {
        QFETCH(QList<bool>, respostas);
        QFETCH(QList<int>, restantes);
        QFETCH(int, atualDepois);
        // The answers are turned into button presses in the same order. script.texts() later
        // returns one question for each click.
        QList<ui::PromptButton> botoes;
        for (bool sim : respostas)
            botoes << (sim ? ui::PromptButton::Yes : ui::PromptButton::No);
        ui::PromptScript script(botoes);
        QList<int> lidas;
        QList<int> atuais;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& d) {
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            d.PageControl1->setCurrentWidget(&aba);
            // The third row's cell makes workstation 3 current, which the next check confirms.
            const QRect celula = aba.grdEstacoes->visualRect(aba.grdEstacoes->model()->index(2, 1));
            QTest::mouseClick(aba.grdEstacoes->viewport(), Qt::LeftButton, {}, celula.center());
            QCOMPARE(atual(*aba.Q_Parametro_Balanca), 3);
            // One click of Exclui per scripted answer. The current key after each click is kept to
            // show that a No leaves 3 current.
            for (int i = 0; i < respostas.size(); ++i) {
                aba.b_excluiEstacao->click();
                atuais << atual(*aba.Q_Parametro_Balanca);
            }
            lidas = chaves(*aba.Q_Parametro_Balanca);
        });
        // Every click asked the same question, so there are exactly as many texts as answers.
        QCOMPARE(script.texts(),
                 QStringList(respostas.size(), QStringLiteral("Deseja excluir registro?")));
        QCOMPARE(lidas, restantes);
        QCOMPARE(atuais.last(), atualDepois);
        // With two answers, the first click (No) must have left 3 current, so the Yes removed
        // exactly that one.
        if (respostas.size() > 1)
            QCOMPARE(atuais.first(), 3);
        // The database must agree with the list: only company 1's remaining keys, in key order, as
        // strings.
        QCOMPARE(m_fixture->db().rows(
                     QStringLiteral("select id_parametro_balanca from kavro_pcp.parametro_balanca "
                                    "where codigo_empresa = 1 order by 1")),
                 [&] {
                     QStringList r;
                     for (int id : restantes)
                         r << QString::number(id);
                     return r;
                 }());
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Clicks the middle of the second header section, Estação Trabalho, and expects the list to be
    // read again in that column's order.
    void tituloOrdenaPelaColuna()
    {
        QList<int> lidas;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& d) {
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            d.PageControl1->setCurrentWidget(&aba);
            QHeaderView* cabecalho = aba.grdEstacoes->horizontalHeader();
            // x is the section's left edge in the viewport plus half its width, so the click lands
            // inside column 1 whatever the widths are.
            const int x = cabecalho->sectionViewportPosition(1) + cabecalho->sectionSize(1) / 2;
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              QPoint(x, cabecalho->height() / 2));
            lidas = chaves(*aba.Q_Parametro_Balanca);
        });
        // ENTRADA DESOSSA 01, EXPEDIÇÃO DOCA 1, SAÍDA DESOSSA 01
        QCOMPARE(lidas, (QList<int>{1, 3, 2}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // The button captions carry & mnemonics only while the cursor is inside the tab. Opening the
    // tab focuses the grid, and moving focus to the page control strips the &, which leaves no Alt
    // shortcut.
    void atalhosSoDentroDaAba()
    {
        QStringList dentro;
        QStringList fora;
        bool gradeFocada = false;
        QKeySequence atalho;
        QKeySequence atalhoFora;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& d) {
            // The offscreen platform does not always tell the widgets that
            // the modal editor became active.
            QApplication::setActiveWindow(&d);
            AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
            d.PageControl1->setCurrentWidget(&aba);
            gradeFocada = d.focusWidget() == aba.grdEstacoes;
            const auto legendas = [&] {
                return QStringList{aba.b_adicionaEstacao->text(), aba.b_alteraEstacao->text(),
                                   aba.b_excluiEstacao->text(), aba.b_copiaEstacao->text()};
            };
            dentro = legendas();
            // mnemonic yields Alt plus the letter after &, here Alt+A. With no & it is an empty
            // sequence.
            atalho = QKeySequence::mnemonic(aba.b_adicionaEstacao->text());
            d.PageControl1->setFocus();
            fora = legendas();
            atalhoFora = QKeySequence::mnemonic(aba.b_adicionaEstacao->text());
        });
        QVERIFY(gradeFocada);
        QCOMPARE(dentro, (QStringList{QStringLiteral("&Adiciona"), QStringLiteral("&Modifica"),
                                      QStringLiteral("&Exclui"), QStringLiteral("&Copiar")}));
        QCOMPARE(atalho, QKeySequence(Qt::ALT | Qt::Key_A));
        QCOMPARE(fora, (QStringList{QStringLiteral("Adiciona"), QStringLiteral("Modifica"),
                                    QStringLiteral("Exclui"), QStringLiteral("Copiar")}));
        QVERIFY(atalhoFora.isEmpty());
    }

private:
    std::unique_ptr<DetalheFixture> m_fixture;
};

QTEST_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
