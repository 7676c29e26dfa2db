/*
 * Tests TF_VerificacaoConfiguracao, the window that lists a company's findings, built over a
 * DetalheFixture and its parameter list. janela opens the window wired to the list's
 * alteraEmpresa, and linhas reads its grid back as text. Double-click or Enter on a finding opens
 * the parameter editor, or the workstation editor inside it. Modais polls for those modal windows,
 * records the visible pages and focused field through callbacks, then closes each one so the
 * opening call returns. Further tests cover the list's Verificar button, leaving with Esc or Sair,
 * a company without a parameters row, and read-only permissions.
 */
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/DetalheFixture.h"
#include "detail/TF_ParametroDetalhe.h"
#include "health/TF_VerificacaoConfiguracao.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/BoundControl.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_Parametro_Balanca.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The window over the fixture's list, opening the editor as its button does.
std::unique_ptr<TF_VerificacaoConfiguracao> janela(DetalheFixture& f, qint64 empresa)
{
    // Requests to open another company go straight to the list's alteraEmpresa, and the list is
    // also passed as the last constructor argument.
    TF_Parametro* lista = &f.lista();
    auto verificacao = std::make_unique<TF_VerificacaoConfiguracao>(
        empresa,
        [lista](qint64 outra, const std::function<void(TF_ParametroDetalhe&)>& aoAbrir) {
            return lista->alteraEmpresa(outra, aoAbrir);
        },
        lista);
    verificacao->show();
    // A window that fails to become active only logs a warning; the test carries on.
    if (!DetalheFixture::ativa(verificacao.get()))
        qWarning("the check window did not become active");
    return verificacao;
}

QStringList linhas(const TF_VerificacaoConfiguracao& v)
{
    // Each grid row becomes its cells joined by '|', for example "text|Pesagem
    // Quarteio|LAYOUT_QUARTEIO|". The last cell is the workstation name, empty for other findings.
    QStringList texto;
    const ui::DatasetModel& m = *v.DS_Achados;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m.columnCount(); ++c)
            celulas << m.data(m.index(r, c)).toString();
        texto << celulas.join(QLatin1Char('|'));
    }
    return texto;
}

// The captions of the current pages from `paginas` inwards.
QStringList paginasAtuais(QTabWidget* paginas)
{
    QStringList titulos;
    while (paginas) {
        // Strips '&' so that mnemonic captions compare as plain text.
        titulos << paginas->tabText(paginas->currentIndex()).remove(QLatin1Char('&'));
        QTabWidget* dentro = nullptr;
        // Descends into the first tab widget under the current page that the window would show.
        // The walk stops when no nested tab widget is visible, giving for example ["Estoque",
        // "Recepção"].
        for (QTabWidget* t : paginas->currentWidget()->findChildren<QTabWidget*>())
            if (t->isVisibleTo(paginas->window())) {
                dentro = t;
                break;
            }
        paginas = dentro;
    }
    return titulos;
}

QString campoFocado()
{
    auto* controle = dynamic_cast<ui::BoundControl*>(QApplication::focusWidget());
    // Returns an empty string when focus is on no bound control, which is what the locked-field
    // case expects.
    return controle ? controle->fieldName().toUpper() : QString();
}

void clicaDuplo(ui::DataGrid* grade, int linha)
{
    const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
    // A single click first selects the row, then a double click opens it. Both use the center of
    // the row's first cell.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

// Acts on each modal window that opens over the check window, innermost
// first, then closes it; answers the editors' close questions with No.
class Modais : public QObject {
public:
    std::function<void(TF_Parametro_Balanca&)> naEstacao;
    std::function<void(TF_ParametroDetalhe&)> noEditor;
    int estacoes = 0;
    int editores = 0;

    explicit Modais(QWidget* atual) : m_atual(atual)
    {
        // Checks for a new modal window every 10 ms while the test is blocked in the window that
        // opened it.
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // m_ocupado stops the timer from handling a second window while qWait and the
            // callbacks spin the event loop inside this handler.
            if (!modal || modal == m_atual || !modal->isVisible() || m_ocupado)
                return;
            m_ocupado = true;
            // The QPointer tracks whether the modal is deleted by its callback or while closing.
            QPointer<QWidget> alvo(modal);
            DetalheFixture::ativa(modal);
            // The window's own queued steps first.
            QTest::qWait(30);
            if (auto* estacao = qobject_cast<TF_Parametro_Balanca*>(modal)) {
                ++estacoes;
                if (naEstacao)
                    naEstacao(*estacao);
            } else if (auto* editor = qobject_cast<TF_ParametroDetalhe*>(modal)) {
                // Its workstation editor, when it opens one, comes first.
                if (QApplication::activeModalWidget() == modal) {
                    ++editores;
                    if (noEditor)
                        noEditor(*editor);
                }
            }
            if (alvo && alvo->isVisible() && QApplication::activeModalWidget() == alvo) {
                // Close questions raised by close() are answered No. A window still visible
                // afterwards is ended with done(Rejected).
                ui::PromptScript nao({ui::PromptButton::No});
                alvo->close();
                if (alvo && alvo->isVisible())
                    static_cast<QDialog*>(alvo.data())->done(QDialog::Rejected);
            }
            m_ocupado = false;
        });
        m_timer.start();
    }

private:
    // The check window itself, which must never be closed.
    QPointer<QWidget> m_atual;
    QTimer m_timer;
    bool m_ocupado = false;
};

} // namespace

class TestVerificacaoJanela : public QObject {
    Q_OBJECT

private slots:
    void limpo();
    void abreOCampo_data();
    void abreOCampo();
    void abreAEstacao();
    void enterAbreEVerificaDeNovo();
    void empresaSemParametros();
    void botaoDaLista();
    void escESair();
    void somenteConsulta();
};

void TestVerificacaoJanela::limpo()
{
    DetalheFixture f;
    const auto v = janela(f, 1);
    QCOMPARE(v->windowTitle(), QStringLiteral("Verificação da Configuração"));
    // The summary names the company and reports no problems, and the fixture recorded no errors.
    QCOMPARE(v->lblResumo->text(), QStringLiteral("Empresa 1: nenhum problema encontrado."));
    QCOMPARE(linhas(*v), QStringList());
    QVERIFY(f.erros.isEmpty());
}

void TestVerificacaoJanela::abreOCampo_data()
{
    // quebra breaks one field, linha is the single grid row expected, paginas are the editor's
    // page captions from the outermost tab inwards, and campo is the field expected to hold focus,
    // empty when none.
    QTest::addColumn<QString>("quebra");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QStringList>("paginas");
    QTest::addColumn<QString>("campo");

    QTest::newRow("layout")
        << QStringLiteral("UPDATE KAVRO_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 10")
        << QStringLiteral("O layout 10 do campo \"Layout Etiqueta\" está inativo.|Pesagem "
                          "Quarteio|LAYOUT_QUARTEIO|")
        << QStringList{QStringLiteral("Pesagem Quarteio")} << QStringLiteral("LAYOUT_QUARTEIO");
    QTest::newRow("quebra de frio da desossa")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET TP_MOV_DESOSSA_AJUSTE_SAIDA = 115 "
                          "WHERE CODIGO_EMPRESA = 1")
        << QStringLiteral("O tipo de movimentação 115 do campo \"Quebra de Frio Desossa, Tipo de "
                          "Movimento Saída\" é de entrada; o campo pede um tipo de saída.|Entrada "
                          "Produção|TP_MOV_DESOSSA_AJUSTE_SAIDA|")
        << QStringList{QStringLiteral("Entrada Produção")}
        << QStringLiteral("TP_MOV_DESOSSA_AJUSTE_SAIDA");
    // A filled-in stock type of a saved row is locked in the editor: its page
    // comes forward, the cursor cannot go into it.
    QTest::newRow("tipo de movimentação travado")
        << QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET RECEPCAO_ENTRADA = 999 WHERE "
                          "CODIGO_EMPRESA = 1")
        << QStringLiteral("O tipo de movimentação 999 do campo \"Transferência de Produtos\" não "
                          "está mais cadastrado.|Estoque > Recepção|RECEPCAO_ENTRADA|")
        << QStringList{QStringLiteral("Estoque"), QStringLiteral("Recepção")} << QString();
}

void TestVerificacaoJanela::abreOCampo()
{
    QFETCH(QString, quebra);
    QFETCH(QString, linha);
    QFETCH(QStringList, paginas);
    QFETCH(QString, campo);

    DetalheFixture f;
    f.db().exec(quebra);
    const auto v = janela(f, 1);
    QCOMPARE(linhas(*v), QStringList{linha});

    QStringList vistas;
    QString focado;
    Modais modais(v.get());
    modais.noEditor = [&](TF_ParametroDetalhe& editor) {
        (void)QTest::qWaitFor([&] { return campoFocado() == campo; }, campo.isEmpty() ? 100 : 2000);
        vistas = paginasAtuais(editor.PageControl1);
        focado = campoFocado();
    };
    // clicaDuplo returns only after Modais has closed the editor, so the counts and captured
    // values are final by the next line.
    clicaDuplo(v->grdAchados, 0);
    QCOMPARE(modais.editores, 1);
    QCOMPARE(vistas, paginas);
    QCOMPARE(focado, campo);
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(QLatin1Char('\n'))));
}

void TestVerificacaoJanela::abreAEstacao()
{
    DetalheFixture f;
    f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PORTA_IMPRESSORA_2 = NULL "
                               "WHERE ID_PARAMETRO_BALANCA = 2"));
    const auto v = janela(f, 1);
    QCOMPARE(linhas(*v), QStringList{QStringLiteral(
                             "A impressora #2 da estação SAÍDA DESOSSA 01 não tem porta.|Estações "
                             "de Trabalho > Impressora|PORTA_IMPRESSORA_2|SAÍDA DESOSSA 01")});

    QStringList paginasEditor;
    QVariant estacaoAtual;
    QStringList paginasEstacao;
    bool focoNaPorta = false;
    Modais modais(v.get());
    modais.naEstacao = [&](TF_Parametro_Balanca& estacao) {
        // The station editor must put focus on the second printer's port combo within 2 seconds.
        focoNaPorta = QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == estacao.cbxPortaImpressora2; }, 2000);
        paginasEstacao = paginasAtuais(estacao.PageControl1);
        estacaoAtual = estacao.Q_Parametro_Balanca.value(QStringLiteral("ID_PARAMETRO_BALANCA"));
        // The station editor's parent is the parameter editor, which must show the Estações de
        // Trabalho page.
        auto* editor = qobject_cast<TF_ParametroDetalhe*>(estacao.parentWidget());
        QVERIFY(editor);
        paginasEditor = paginasAtuais(editor->PageControl1);
    };
    clicaDuplo(v->grdAchados, 0);
    QCOMPARE(modais.estacoes, 1);
    // The station editor is handled first and the parameter editor after it closes, so each is
    // counted once.
    QCOMPARE(modais.editores, 1);
    QCOMPARE(paginasEditor, QStringList{QStringLiteral("Estações de Trabalho")});
    QCOMPARE(estacaoAtual.toInt(), 2);
    QCOMPARE(paginasEstacao, QStringList{QStringLiteral("Impressora")});
    QVERIFY(focoNaPorta);
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(QLatin1Char('\n'))));
}

void TestVerificacaoJanela::enterAbreEVerificaDeNovo()
{
    DetalheFixture f;
    f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO SET USUARIO = "
                               "'FANTASMA' WHERE ID_PARAMETRO_USUARIO_ESTORNO = 2"));
    f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET LAYOUT_PALLET = 99 WHERE "
                               "CODIGO_EMPRESA = 1"));
    const auto v = janela(f, 1);
    // Findings come in the order layout first, permission second; Key_Down moves the grid to the
    // permission row.
    QCOMPARE(linhas(*v).size(), 2);
    QCOMPARE(v->lblResumo->text(),
             QStringLiteral("Empresa 1: 2 problema(s) encontrado(s). Duplo clique ou Enter abre o "
                            "campo no editor."));
    // The permission row is the second finding.
    v->grdAchados->setFocus();
    QTest::keyClick(v->grdAchados, Qt::Key_Down);
    QCOMPARE(v->MT_Achados->fieldByName(QStringLiteral("CAMPO"))->asString(),
             QStringLiteral("USUARIO"));

    QStringList vistas;
    QVariant linhaAtual;
    bool gradeFocada = false;
    Modais modais(v.get());
    modais.noEditor = [&](TF_ParametroDetalhe& editor) {
        // The permission finding must focus the estorno permissions grid and place its dataset on
        // row 2.
        auto* grade = editor.findChild<ui::DataGrid*>(QStringLiteral("DBGrid_PermissoesEstorno"));
        QVERIFY(grade);
        gradeFocada = QTest::qWaitFor([&] { return QApplication::focusWidget() == grade; }, 2000);
        vistas = paginasAtuais(editor.PageControl1);
        linhaAtual =
            grade->datasetModel()->dataset()->value(QStringLiteral("ID_PARAMETRO_USUARIO_ESTORNO"));
        // Mended meanwhile by someone else: the check that follows finds it gone.
        f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO SET USUARIO = "
                                   "'JPEREIRA' WHERE ID_PARAMETRO_USUARIO_ESTORNO = 2"));
    };
    // Enter opens the selected finding just as a double click does.
    QTest::keyClick(v->grdAchados, Qt::Key_Return);
    QCOMPARE(modais.editores, 1);
    QCOMPARE(vistas,
             (QStringList{QStringLiteral("Permissões"), QStringLiteral("Estorno Produção")}));
    QCOMPARE(linhaAtual.toInt(), 2);
    QVERIFY(gradeFocada);
    // Closing the editor runs the check again, and the permission mended inside the callback no
    // longer appears.
    QCOMPARE(linhas(*v),
             QStringList{QStringLiteral("O layout 99 do campo \"Layout Pallet\" não está mais "
                                        "cadastrado.|Etiquetas|LAYOUT_PALLET|")});
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(QLatin1Char('\n'))));
}

void TestVerificacaoJanela::empresaSemParametros()
{
    DetalheFixture f;
    f.db().exec(QStringLiteral(
        "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (ID_PARAMETRO_USUARIO_LIBERACAO, "
        "CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO) VALUES (10, 3, 'TBECKER', 'A')"));
    // Company 3 has no parameters row, so opening its finding shows a message, answered Ok, and no
    // editor.
    const auto v = janela(f, 3);
    QCOMPARE(linhas(*v).size(), 1);
    Modais modais(v.get());
    ui::PromptScript respostas({ui::PromptButton::Ok});
    clicaDuplo(v->grdAchados, 0);
    QCOMPARE(respostas.texts(),
             QStringList{QStringLiteral("A empresa 3 não tem linha de parâmetros: crie a linha na "
                                        "lista de parâmetros ou apague os registros que "
                                        "sobraram.")});
    QCOMPARE(modais.editores, 0);
}

void TestVerificacaoJanela::botaoDaLista()
{
    DetalheFixture f;
    f.db().exec(QStringLiteral("UPDATE DBA_JOBS SET FAILURES = 2 WHERE JOB = 1"));
    // posiciona moves the list to company 2, whose only finding is job 1's failures.
    QVERIFY(f.posiciona(2));
    QCOMPARE(f.lista().B_Verificar->text(), QStringLiteral("&Verificar"));
    QStringList vistas;
    QString resumo;
    int abertas = 0;
    ProximoModal watcher(nullptr, [&](QWidget* modal) {
        auto* v = qobject_cast<TF_VerificacaoConfiguracao*>(modal);
        QVERIFY2(v, "the modal window is not the check window");
        ++abertas;
        resumo = v->lblResumo->text();
        vistas = linhas(*v);
    });
    // Alt+V, as a planner presses it.
    QTest::keyClick(&f.lista(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(abertas, 1);
    QCOMPARE(resumo, QStringLiteral("Empresa 2: 1 problema(s) encontrado(s). Duplo clique ou "
                                    "Enter abre o campo no editor."));
    QCOMPARE(vistas, QStringList{QStringLiteral(
                         "O job 1 do bloqueio de produtos inativos falhou nas últimas 2 "
                         "execuções.|Produção|DESC_HR_EXECUCAO_BLOQUEIO|")});
}

void TestVerificacaoJanela::escESair()
{
    DetalheFixture f;
    auto v = janela(f, 1);
    // Esc on the grid hides the window, although asynchronously, hence the wait. The Sair button
    // hides it at once.
    QTest::keyClick(v->grdAchados, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !v->isVisible(); }, 2000));
    v = janela(f, 1);
    QCOMPARE(v->B_Sair->text(), QStringLiteral("&Sair"));
    v->B_Sair->click();
    QVERIFY(!v->isVisible());
}

void TestVerificacaoJanela::somenteConsulta()
{
    DetalheFixture f;
    // With these fixture permissions the editor opens read-only.
    f.setPermissoes(1, 1, 1);
    f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET PORTA_IMPRESSORA_2 = NULL "
                               "WHERE ID_PARAMETRO_BALANCA = 2"));
    f.db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET RECEPCAO_ENTRADA = 999 WHERE "
                               "CODIGO_EMPRESA = 1"));
    const auto v = janela(f, 1);
    QCOMPARE(linhas(*v).size(), 2);

    bool somenteLeitura = false;
    QStringList vistas;
    Modais modais(v.get());
    modais.noEditor = [&](TF_ParametroDetalhe& editor) {
        somenteLeitura = editor.readOnlyPresentation();
        // In read-only mode no field takes focus, so a fixed 50 ms pause lets the editor settle on
        // the finding's page.
        QTest::qWait(50);
        vistas = paginasAtuais(editor.PageControl1);
    };
    clicaDuplo(v->grdAchados, 0);
    QCOMPARE(modais.editores, 1);
    QVERIFY(somenteLeitura);
    QCOMPARE(vistas, (QStringList{QStringLiteral("Estoque"), QStringLiteral("Recepção")}));
    // The workstation editor is reached only through buttons a reader may not press.
    clicaDuplo(v->grdAchados, 1);
    QCOMPARE(modais.editores, 2);
    QCOMPARE(modais.estacoes, 0);
    QCOMPARE(vistas, QStringList{QStringLiteral("Estações de Trabalho")});
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(QLatin1Char('\n'))));
    // The stored value is still the broken 999, so nothing was saved from the read-only editor.
    QCOMPARE(f.gravado(1, QStringLiteral("RECEPCAO_ENTRADA")).toInt(), 999);
}

QTEST_MAIN(TestVerificacaoJanela)
#include "tst_verificacao_janela.moc"
