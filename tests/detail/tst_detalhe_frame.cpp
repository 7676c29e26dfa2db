/*
 * Drives the parameter detail editor through DetalheFixture under Qt Test. Each slot opens a
 * stored company row with altera, or a blank row with novo, and acts on the editor inside the
 * callback with simulated keys and clicks. It copies what it sees into locals and compares them
 * once the callback returns. Where a PromptScript is built first, it answers the message boxes in
 * order and records their texts, so a test can both steer and check the prompts. AbaTeste is a tab
 * of the test's own with one code field per exit-check variant. init builds a fresh fixture for
 * every slot and cleanup drops it, so no state passes between tests.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "detail/AbaDetalhe.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/AbaEstoque.h"
#include "detail/AbaEtiquetas.h"
#include "detail/AbaPesagemGeral.h"
#include "detail/AbaPesagemQuarteio.h"
#include "detail/AbaProducao.h"
#include "detail/CampoCodigo.h"
#include "detail/TF_ParametroDetalhe.h"
#include "parameterlist/TF_Parametro.h"
#include "parameters/HorarioExecucao.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMaskEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PromptScript.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Lookup tables that tipo and defLayout store in the definition; codeFieldExitCheck also picks one
// of them for the traced description query, by whether the column name contains LAYOUT.
const QString kTipos = QStringLiteral("kavro_mat.tipo_movimentacao");
const QString kLayouts = QStringLiteral("kavro_ven.layout_exp");

// Builds a code-field definition over movement types. The search SQL always lists only operacao =
// 'E' types, whatever filtro says; filtro is stored on its own, and the callers pass 'E' or 'S'
// per field.
CampoCodigo::Definicao tipo(const QString& campo, const QString& descricao,
                            VerificacaoCodigo verificacao, const QString& filtro)
{
    CampoCodigo::Definicao d;
    d.campo = campo;
    d.campoDescricao = descricao;
    // The search text is kept as a list of lines, here three, rather than one string.
    d.sqlPesquisa = {QStringLiteral("SELECT codigo_tipo_movimentacao, descricao"),
                     QStringLiteral("  FROM kavro_mat.tipo_movimentacao"),
                     QStringLiteral(" WHERE operacao = 'E'")};
    d.verificacao = verificacao;
    d.tabela = kTipos;
    d.colunaDescricao = QStringLiteral("descricao");
    d.colunaChave = QStringLiteral("codigo_tipo_movimentacao");
    d.filtro = filtro;
    return d;
}

// Same shape for export layouts, but with verificaInativo set and no filtro, so the filter keeps
// its Definicao default; the layout rows of codeFieldExitCheck expect the "encontra-se inativo"
// message from fields built here.
CampoCodigo::Definicao defLayout(const QString& campo, const QString& descricao,
                                 VerificacaoCodigo verificacao)
{
    CampoCodigo::Definicao d;
    d.campo = campo;
    d.campoDescricao = descricao;
    d.sqlPesquisa = {QStringLiteral("SELECT id_layout_exp, descricao FROM kavro_ven.layout_exp")};
    d.verificacao = verificacao;
    d.tabela = kLayouts;
    d.colunaDescricao = QStringLiteral("descricao");
    d.colunaChave = QStringLiteral("id_layout_exp");
    d.verificaInativo = true;
    return d;
}

// A tab of the test's own: one code field per exit-check variant, a plain
// field that its focus rule picks, an inner page control and a button whose
// accelerator follows the cursor.
class AbaTeste : public AbaDetalhe {
public:
    // Lays every widget out in one vertical box in creation order: for each code field, its code
    // edit, its search button and its description edit.
    AbaTeste(TF_ParametroDetalhe& editor, const QString& titulo) : AbaDetalhe(editor, titulo)
    {
        auto* caixa = new QVBoxLayout(this);
        // Keys each CampoCodigo in campos by its column name, so tests reach a variant as
        // aba->campos.value("DEVOLUCAO") and the like.
        const auto inclui = [&](const CampoCodigo::Definicao& definicao) {
            auto* campo = new CampoCodigo(editor, this, definicao);
            caixa->addWidget(campo->codigo());
            caixa->addWidget(campo->botao());
            caixa->addWidget(campo->descricao());
            campos.insert(definicao.campo, campo);
        };
        inclui(tipo(QStringLiteral("PRODUCAO"), QStringLiteral("DESCRICAO_PRODUCAO"),
                    VerificacaoCodigo::Descreve, QStringLiteral("operacao = 'E'")));
        inclui(tipo(QStringLiteral("DESOSSA"), QStringLiteral("DESCRICAO_DESOSSA"),
                    VerificacaoCodigo::DescreveEditando, QStringLiteral("operacao = 'S'")));
        inclui(tipo(QStringLiteral("ABATE"), QStringLiteral("DESCRICAO_ABATE"),
                    VerificacaoCodigo::DescreveOuLimpa, QStringLiteral("operacao = 'S'")));
        // The require variant also needs a message and the clearing flags; codeFieldExitCheck
        // expects this exact message, and an empty code and description, when its code is not
        // found.
        CampoCodigo::Definicao exige =
            tipo(QStringLiteral("DEVOLUCAO"), QStringLiteral("DESCRICAO_DEVOLUCAO"),
                 VerificacaoCodigo::Exige, QStringLiteral("operacao = 'E'"));
        exige.mensagem = QStringLiteral("Tipo de Movimentação não Encontrado!");
        exige.limpaDescricaoVazio = true;
        exige.limpaCodigo = true;
        exige.limpaDescricao = true;
        inclui(exige);
        inclui(defLayout(QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("DESCRICAO_LAYOUT"),
                         VerificacaoCodigo::Layout));
        inclui(defLayout(QStringLiteral("LAYOUT_PALLET"), QStringLiteral("DESCRICAO_PALLET"),
                         VerificacaoCodigo::LayoutExigido));

        // A plain field bound only by column name, with an object name of its own; it is the field
        // focaAoMostrar picks.
        simples = new ui::DBEdit(this);
        simples->setObjectName(QStringLiteral("teste_simples"));
        simples->setFieldName(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"));
        caixa->addWidget(simples);

        // The first inner page is an empty placeholder, so the inner index is 0 until something
        // brings the "Expedição" page, which holds escondido, forward as index 1.
        interna = new QTabWidget(this);
        interna->addTab(new QWidget, QStringLiteral("Interno"));
        auto* pagina = new QWidget;
        // escondido is a child of the second page only, so it is hidden until both this tab and
        // that page are current.
        escondido = new ui::DBEdit(pagina);
        escondido->setFieldName(QStringLiteral("RAZAO_SOCIAL"));
        interna->addTab(pagina, QStringLiteral("Expedição"));
        caixa->addWidget(interna);

        adiciona = new QPushButton(QStringLiteral("Adiciona"), this);
        // With NoFocus the button never takes the cursor, neither by click nor by its mnemonic, so
        // the focus checks after a press still see the field that had it.
        adiciona->setFocusPolicy(Qt::NoFocus);
        caixa->addWidget(adiciona);
        // cliques counts every clicked signal; acceleratorsFollowTheCursor reads it to tell a real
        // press from a key that did nothing.
        QObject::connect(adiciona, &QPushButton::clicked, [this] { ++cliques; });
    }

    // Counts each call and gives the cursor to simples only while it is enabled;
    // shownTabPutsTheCursorWhereItWants expects exactly one call when the tab is made current.
    void focaAoMostrar() override
    {
        ++mostrada;
        if (simples->isEnabled())
            simples->setFocus();
    }
    // The ampersand turns A into the button's mnemonic, so Alt+A presses it only between aoEntrar
    // and aoSair; the counters let a test check that each hook ran once.
    void aoEntrar() override
    {
        ++entradas;
        adiciona->setText(QStringLiteral("&Adiciona"));
    }
    void aoSair() override
    {
        ++saidas;
        adiciona->setText(QStringLiteral("Adiciona"));
    }

    // Every member is public so tests read fields and counters straight off the tab; the widgets
    // are owned by the tab through Qt parenting.
    QHash<QString, CampoCodigo*> campos;
    ui::DBEdit* simples = nullptr;
    QTabWidget* interna = nullptr;
    ui::DBEdit* escondido = nullptr;
    QPushButton* adiciona = nullptr;
    int mostrada = 0;
    int entradas = 0;
    int saidas = 0;
    int cliques = 0;
};

// A null value becomes a null QString, so test rows can state an empty column simply as "".
QString texto(const QVariant& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// Reads the value the editor's dataset holds now, possibly unsaved, unlike m_fixture->gravado,
// which the tests use for what the table stores.
QString campo(TF_ParametroDetalhe& detalhe, const QString& nome)
{
    return texto(detalhe.parametros().fieldByName(nome)->value());
}

// Types `codigo` into the code field in place of what it shows.
void digita(QLineEdit* edit, const QString& codigo)
{
    // Typing only lands once the field really has focus, so QTRY_COMPARE waits for it; on failure
    // it returns from this helper, not from the test.
    edit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // Selecting all and deleting clears whatever the field showed; with an empty codigo the field
    // is just left empty, as the "empty" rows need.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, codigo);
}

// The default title "Teste" is the outer caption that bringsForwardOuterThenInnerTab passes to
// trazParaFrente.
AbaTeste* incluiAbaTeste(TF_ParametroDetalhe& detalhe, const QString& titulo = "Teste")
{
    auto* aba = new AbaTeste(detalhe, titulo);
    detalhe.incluiAba(aba);
    return aba;
}

// Called before any focus step; a test verifies it so that later focus checks do not run against
// an editor the fixture does not report as active.
bool ativa(TF_ParametroDetalhe& detalhe)
{
    return DetalheFixture::ativa(&detalhe);
}

} // namespace

// Qt Test suite for the detail editor: each private slot is one test, the *_data slots feed their
// table-driven twins, and m_fixture is rebuilt around every test by init and cleanup.
class TstDetalheFrame : public QObject {
    Q_OBJECT

private slots:
    // Built with Rastreio::Sim; the tests read m_fixture->trace() to check which SQL ran and how
    // its values were bound.
    void init() { m_fixture = std::make_unique<DetalheFixture>(3, DetalheFixture::Rastreio::Sim); }
    void cleanup() { m_fixture.reset(); }

    // Reads the title, company edit and every outer tab caption inside the callback, where the
    // editor exists, and compares them afterwards; the expected list also fixes the tab order that
    // the index-based tests depend on.
    void opensOnTheCompanyRowWithElevenTabsInOrder()
    {
        QStringList abas;
        QString empresa;
        QString titulo;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            titulo = detalhe.windowTitle();
            empresa = detalhe.DBEdit_Empresa->text();
            for (int i = 0; i < detalhe.PageControl1->count(); ++i)
                abas << detalhe.PageControl1->tabText(i);
        });
        QCOMPARE(titulo, QStringLiteral("Detalhes Parâmetros Módulo Produção"));
        QCOMPARE(empresa, QStringLiteral("Frigorífico Vale do Taquari Ltda"));
        QCOMPARE(
            abas,
            (QStringList{
                QStringLiteral("Estoque"), QStringLiteral("Produção"), QStringLiteral("Etiquetas"),
                QStringLiteral("Estações de Trabalho"), QStringLiteral("Entrada Produção"),
                QStringLiteral("Pesagem Quarteio"), QStringLiteral("Pesagem Geral"),
                QStringLiteral("Pallet"), QStringLiteral("Pesagem Conferência Carcaça"),
                QStringLiteral("Permissões"), QStringLiteral("Rendimento Desossa/Miúdos")}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Show step 6: the list may hold older SQL texts than the table.
    void changedRowTakesTheStoredSqlTexts_data()
    {
        // Two rows: the table's SQL_CODIGO_BARRAS changed behind the list, or left as the list has
        // it.
        QTest::addColumn<bool>("outroUsuarioMudou");
        QTest::newRow("changed meanwhile") << true;
        QTest::newRow("as listed") << false;
    }
    void changedRowTakesTheStoredSqlTexts()
    {
        QFETCH(bool, outroUsuarioMudou);
        // Read before anything runs; SQL_CARNE_COM_OSSO is never touched, so the comparison in the
        // callback checks that an untouched text survives the reload.
        const QString osso = m_fixture->gravado(1, "SQL_CARNE_COM_OSSO").toString();
        const QString novo = QStringLiteral("SELECT 1 FROM DUAL");
        // Updates the table directly, not through the editor, so only the editor's reload can
        // bring the new text in.
        if (outroUsuarioMudou)
            m_fixture->db().exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET "
                                                "SQL_CODIGO_BARRAS = :s WHERE CODIGO_EMPRESA = 1"),
                                 {{"s", novo}});
        // What the editor must show: the new text after the direct update, otherwise what the
        // table already held.
        const QString esperado =
            outroUsuarioMudou ? novo : m_fixture->gravado(1, "SQL_CODIGO_BARRAS").toString();
        // One Yes for the save question; in the "as listed" row no question comes and the answer
        // is left unused.
        ui::PromptScript script({ui::PromptButton::Yes});
        QString mostrado;
        bool modificado = true;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            mostrado = campo(detalhe, "SQL_CODIGO_BARRAS");
            modificado = detalhe.parametros().isModified();
            QCOMPARE(campo(detalhe, "SQL_CARNE_COM_OSSO"), osso);
        });
        QCOMPARE(mostrado, esperado);
        // The dataset counts as modified only when the reload replaced what the list held.
        QCOMPARE(modificado, outroUsuarioMudou);
        // Only a row that took the stored text asks whether to save it.
        QCOMPARE(script.texts(),
                 outroUsuarioMudou
                     ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                     : QStringList{});
        // After the Yes, the table holds the changed text; in the other row it keeps what it had.
        QCOMPARE(m_fixture->gravado(1, "SQL_CODIGO_BARRAS").toString(), esperado);
        // The reload must be traced as this single-row select with :id_parametros bound.
        VERIFY_TRACED(m_fixture->trace(),
                      QStringLiteral("SELECT /*PRG #5106*/ p.* FROM kavro_pcp.parametros p WHERE "
                                     "p.id_parametros = :id_parametros"),
                      QStringLiteral(":id_parametros"));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    void newRowReadsNothingBack()
    {
        // The No answers the save question on close, so the blank row is never inserted.
        ui::PromptScript script({ui::PromptButton::No});
        QString barras = QStringLiteral("?");
        m_fixture->novo(
            [&](TF_ParametroDetalhe& detalhe) { barras = campo(detalhe, "SQL_CODIGO_BARRAS"); });
        QCOMPARE(barras, QString());
        // A new row has no stored row to reload, so no reload select may appear in the trace.
        QVERIFY(!m_fixture->trace().hasStatement(QStringLiteral("SELECT /*PRG #5106*/"), {}));
        // The row count must be 2 after the editor closes, so the blank row was not inserted.
        QCOMPARE(m_fixture->db().value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
    }

    // Show step 3 again after the editor's "&Novo"; a tab's focus rule when
    // it is shown.
    void shownTabPutsTheCursorWhereItWants()
    {
        // One No for the save question that comes with "&Novo".
        ui::PromptScript script({ui::PromptButton::No});
        int estoqueDepoisDoNovo = -1;
        bool focoNoCampo = false;
        int mostrada = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(aba);
            // Read straight after making the tab current: the focus rule must already have run and
            // moved the cursor.
            focoNoCampo = QApplication::focusWidget() == aba->simples;
            mostrada = aba->mostrada;
            QTest::mouseClick(detalhe.B_Novo, Qt::LeftButton);
            // After "&Novo" the editor is expected back on the first outer tab, index 0, which is
            // "Estoque" in the order checked above.
            estoqueDepoisDoNovo = detalhe.PageControl1->currentIndex();
        });
        QVERIFY(focoNoCampo);
        QCOMPARE(mostrada, 1);
        QCOMPARE(estoqueDepoisDoNovo, 0);
        // "&Novo" saved company 1 first; the new row was dropped.
        QCOMPARE(m_fixture->db().value("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS").toInt(), 2);
        // Exactly one prompt: the save question before the new row.
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab switch the tabs also while a grid holds
    // the cursor: the grid does not keep them for its cell cursor.
    void ctrlTabSwitchesTabsFromInsideAGrid()
    {
        QStringList abas;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            QVERIFY(ativa(detalhe));
            // Caption of the current outer tab, read after each key.
            const auto atual = [&] {
                return detalhe.PageControl1->tabText(detalhe.PageControl1->currentIndex());
            };
            // Starting on "Etiquetas", index 2, Ctrl+Tab from its grid must give the next tab,
            // "Estações de Trabalho"; Ctrl+Shift+Tab from that tab's grid must give "Etiquetas"
            // back.
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_Etiquetas);
            ui::DataGrid* numeros = detalhe.TS_Etiquetas->DBGrid_NumeroEtiqueta;
            numeros->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), numeros);
            QTest::keyClick(numeros, Qt::Key_Tab, Qt::ControlModifier);
            abas << atual();
            ui::DataGrid* estacoes = detalhe.TS_EstacoesTrabalho->grdEstacoes;
            estacoes->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), estacoes);
            // Qt delivers Shift+Tab as Key_Backtab, so the key is sent as Backtab with both
            // modifiers.
            QTest::keyClick(estacoes, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            abas << atual();
        });
        QCOMPARE(abas, (QStringList{QStringLiteral("Estações de Trabalho"),
                                    QStringLiteral("Etiquetas")}));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // The captions with accelerators follow the cursor: in the tab "&Adiciona"
    // and Alt+A presses the button; out of it neither.
    void acceleratorsFollowTheCursor()
    {
        // Expected sequence: "Adiciona" before tab Um is current, "&Adiciona" once it is,
        // "Adiciona" after the cursor moves to the tab bar, then "Adiciona" for Um and "&Adiciona"
        // for Dois once Dois is current.
        QStringList legendas;
        int cliques = 0;
        int entradas = 0;
        int saidas = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* um = incluiAbaTeste(detalhe, QStringLiteral("Um"));
            AbaTeste* dois = incluiAbaTeste(detalhe, QStringLiteral("Dois"));
            QVERIFY(ativa(detalhe));
            legendas << um->adiciona->text();
            detalhe.PageControl1->setCurrentWidget(um);
            legendas << um->adiciona->text();
            // A mnemonic presses its button a moment later, as a click shows.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            // QTRY_COMPARE waits for the delayed press; exactly one click is expected.
            QTRY_COMPARE(um->cliques, 1);
            // Moving the cursor to the outer tab bar takes it out of tab Um, which must run aoSair
            // and drop the ampersand.
            detalhe.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
            legendas << um->adiciona->text();
            QTest::keyClick(detalhe.PageControl1->tabBar(), Qt::Key_A, Qt::AltModifier);
            // Gives a press that a mnemonic would fire late time to land; cliques must still be 1
            // afterwards.
            QTest::qWait(300);
            detalhe.PageControl1->setCurrentWidget(dois);
            legendas << um->adiciona->text() << dois->adiciona->text();
            // Counters of tab Um only: it is entered once and left once across the whole sequence.
            cliques = um->cliques;
            entradas = um->entradas;
            saidas = um->saidas;
        });
        QCOMPARE(legendas,
                 (QStringList{"Adiciona", "&Adiciona", "Adiciona", "Adiciona", "&Adiciona"}));
        QCOMPARE(cliques, 1);
        QCOMPARE(entradas, 1);
        QCOMPARE(saidas, 1);
    }

    void bringsForwardOuterThenInnerTab()
    {
        int interna = -1;
        bool foco = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            // controleDoCampo must find the widget bound to the column even on a page that is not
            // shown.
            QCOMPARE(detalhe.controleDoCampo("RAZAO_SOCIAL"), aba->escondido);
            // The inner tab alone is not looked for outside its outer tab.
            detalhe.trazParaFrente({QStringLiteral("Expedição")}, QStringLiteral("RAZAO_SOCIAL"));
            QCOMPARE(detalhe.PageControl1->currentIndex(), 0);
            QCOMPARE(aba->interna->currentIndex(), 0);
            QVERIFY(QApplication::focusWidget() != aba->escondido);
            // With the outer caption first, the outer tab becomes current, then its inner page,
            // index 1, and the field gets the cursor.
            detalhe.trazParaFrente({QStringLiteral("Teste"), QStringLiteral("Expedição")},
                                   QStringLiteral("RAZAO_SOCIAL"));
            interna = aba->interna->currentIndex();
            foco = QApplication::focusWidget() == aba->escondido &&
                   detalhe.PageControl1->currentWidget() == aba;
        });
        QCOMPARE(interna, 1);
        QVERIFY(foco);
    }

    // A refused save brings the rule's tab forward and focuses its field.
    void refusedSaveBringsTheFieldForward()
    {
        // Ok answers the rule's message, No the save question on close.
        ui::PromptScript script({ui::PromptButton::Ok, ui::PromptButton::No});
        QString abaAtual;
        bool focoNaTara = false;
        bool aberto = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            // An extra field for TARA_CARRETILHA, added to the Pesagem Geral tab and bound to the
            // editor's dataset, so the rule has a widget to focus there.
            auto* tara = new ui::DBEdit(detalhe.TS_PesagemGeral);
            tara->setFieldName(QStringLiteral("TARA_CARRETILHA"));
            tara->setDataset(&detalhe.parametros());
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_PesagemGeral);
            digita(tara, QStringLiteral("-1,5"));
            // Back on the first tab before saving, so the save rule itself must bring Pesagem
            // Geral forward.
            detalhe.PageControl1->setCurrentIndex(0);
            QTest::keyClick(&detalhe, Qt::Key_S, Qt::ControlModifier);
            abaAtual = detalhe.PageControl1->tabText(detalhe.PageControl1->currentIndex());
            focoNaTara = QApplication::focusWidget() == detalhe.controleDoCampo("TARA_CARRETILHA");
            aberto = detalhe.isVisible();
        });
        // The message shows the typed -1,5 with three decimals, as -1,500.
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("O valor da tara Carretilha (-1,500) não pode ser menor que zero. "
                                "Verifique!"));
        QCOMPARE(abaAtual, QStringLiteral("Pesagem Geral"));
        QVERIFY(focoNaTara);
        QVERIFY(aberto);
        // The refused save leaves the stored value at 1.85.
        QCOMPARE(m_fixture->gravado(1, "TARA_CARRETILHA").toDouble(), 1.85);
    }

    // The six exit checks of a code field, each with a code found, not found
    // and empty, leaving the field with Tab.
    void codeFieldExitCheck_data()
    {
        // One row per variant and input: the column, what is typed, the code and description
        // columns afterwards, whether the cursor left, and the only message expected.
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");    // the column afterwards
        QTest::addColumn<QString>("descricao"); // the description column afterwards
        QTest::addColumn<bool>("sai");          // the cursor left the field
        QTest::addColumn<QString>("mensagem");

        // The trailing space is part of the expected text.
        const QString inativo12 =
            QStringLiteral("O Layout (12) encontra-se inativo! Por favor, verifique! ");
        QTest::newRow("describe found") << "PRODUCAO"
                                        << "102"
                                        << "102"
                                        << "Entrada de Reprocesso" << true << "";
        QTest::newRow("describe filtered out") << "PRODUCAO"
                                               << "201"
                                               << "201"
                                               << "" << true << "";
        QTest::newRow("describe empty") << "PRODUCAO"
                                        << ""
                                        << ""
                                        << "" << true << "";
        QTest::newRow("editing: no filter") << "DESOSSA"
                                            << "101"
                                            << "101"
                                            << "Entrada de Produção" << true << "";
        QTest::newRow("editing: not found") << "DESOSSA"
                                            << "999"
                                            << "999"
                                            << "" << true << "";
        // An empty code under DescreveEditando keeps the description the row already had instead
        // of clearing it.
        QTest::newRow("editing: empty keeps") << "DESOSSA"
                                              << ""
                                              << ""
                                              << "Saída Matéria-Prima Desossa" << true << "";
        QTest::newRow("describe or clear found") << "ABATE"
                                                 << "205"
                                                 << "205"
                                                 << "Saída Quarteio" << true << "";
        QTest::newRow("describe or clear not found") << "ABATE"
                                                     << "101"
                                                     << "101"
                                                     << "" << true << "";
        QTest::newRow("describe or clear empty") << "ABATE"
                                                 << ""
                                                 << ""
                                                 << "" << true << "";
        QTest::newRow("require found") << "DEVOLUCAO"
                                       << "107"
                                       << "107"
                                       << "Compra de Produtos" << true << "";
        // The require variant with a code not found clears the code and the description and keeps
        // the cursor in the field.
        QTest::newRow("require not found") << "DEVOLUCAO"
                                           << "201"
                                           << ""
                                           << "" << false << "Tipo de Movimentação não Encontrado!";
        QTest::newRow("require empty") << "DEVOLUCAO"
                                       << ""
                                       << ""
                                       << "" << true << "";
        // "0" under the require variant passes with no message and no description.
        QTest::newRow("require zero") << "DEVOLUCAO"
                                      << "0"
                                      << "0"
                                      << "" << true << "";
        QTest::newRow("layout active") << "ID_LAYOUT_EXP"
                                       << "14"
                                       << "14"
                                       << "Etiqueta Exportação China" << true << "";
        QTest::newRow("layout inactive") << "ID_LAYOUT_EXP"
                                         << "12"
                                         << "12"
                                         << "Etiqueta Caixa Antiga 2015" << false << inativo12;
        // The plain Layout variant reports a code not found with the same inactive message, naming
        // the typed code.
        QTest::newRow("layout not found")
            << "ID_LAYOUT_EXP"
            << "99"
            << "99"
            << "" << false << "O Layout (99) encontra-se inativo! Por favor, verifique! ";
        QTest::newRow("layout empty keeps") << "ID_LAYOUT_EXP"
                                            << ""
                                            << ""
                                            << "Etiqueta Caixa Padrão 100x100" << true << "";
        QTest::newRow("layout required found") << "LAYOUT_PALLET"
                                               << "3"
                                               << "3"
                                               << "Etiqueta Pallet Misto" << true << "";
        // LayoutExigido reports a code not found with its own message and clears the code, unlike
        // the plain Layout row above.
        QTest::newRow("layout required not found") << "LAYOUT_PALLET"
                                                   << "99"
                                                   << ""
                                                   << "" << false << "Layout não Encontrado!";
        QTest::newRow("layout required inactive")
            << "LAYOUT_PALLET"
            << "12"
            << "12"
            << "Etiqueta Caixa Antiga 2015" << false << inativo12;
        QTest::newRow("layout required empty") << "LAYOUT_PALLET"
                                               << ""
                                               << ""
                                               << "" << true << "";
    }
    void codeFieldExitCheck()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(bool, sai);
        QFETCH(QString, mensagem);

        // Ok is queued only when a message is expected, so the next answer, No, always meets the
        // close question.
        ui::PromptScript script;
        if (!mensagem.isEmpty())
            script.addAnswer(ui::PromptButton::Ok);
        script.addAnswer(ui::PromptButton::No); // the close question
        QString codigoDepois;
        QString descricaoDepois;
        QString mostrado;
        bool saiu = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(aba);
            CampoCodigo* campoCodigo = aba->campos.value(coluna);
            digita(campoCodigo->codigo(), digitado);
            QTest::keyClick(campoCodigo->codigo(), Qt::Key_Tab);
            // Focus is read straight after Tab: a failing check keeps the cursor in the code edit.
            saiu = QApplication::focusWidget() != campoCodigo->codigo();
            codigoDepois = campo(detalhe, coluna);
            descricaoDepois = campo(detalhe, campoCodigo->definicao().campoDescricao);
            // The code edit must show the same code the column holds afterwards.
            mostrado = campoCodigo->codigo()->text();
            if (!saiu)
                digita(campoCodigo->codigo(), QString()); // so that the editor may close
        });
        QCOMPARE(codigoDepois, codigo);
        QCOMPARE(descricaoDepois, descricao);
        QCOMPARE(mostrado, codigo);
        QCOMPARE(saiu, sai);
        QStringList mensagens = script.texts();
        // The save question comes only when something changed, so it is dropped before comparing
        // the remaining prompts.
        mensagens.removeAll(QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        QCOMPARE(mensagens, mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // Layout messages are expected with the error icon and every other message with the
        // warning icon.
        if (!mensagem.isEmpty())
            QCOMPARE(script.requests().first().icon, mensagem.startsWith("O Layout")
                                                         ? ui::PromptIcon::Error
                                                         : ui::PromptIcon::Warning);
        // Only typed codes of two characters or more are checked here: the typed code must not
        // show in the trace, while the description query on the matching table must show with the
        // :1 placeholder.
        if (digitado.size() >= 2) {
            VERIFY_NOT_TRACED(m_fixture->trace(), digitado);
            VERIFY_TRACED(m_fixture->trace(),
                          QStringLiteral("SELECT descricao FROM ") +
                              (coluna.contains("LAYOUT") ? kLayouts : kTipos),
                          QStringLiteral(":1"));
        }
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Ctrl+S while the cursor is in a code field whose required code is not
    // found: the check's message is all, nothing is saved, the editor stays.
    void failedRequireCheckStopsTheSave()
    {
        // Ok answers the check's message, No the save question on close.
        ui::PromptScript script({ui::PromptButton::Ok, ui::PromptButton::No});
        bool aberto = false;
        bool focoNoCampo = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(aba);
            CampoCodigo* devolucao = aba->campos.value("DEVOLUCAO");
            digita(devolucao->codigo(), QStringLiteral("201"));
            // Ctrl+S goes to the code edit itself, so the exit check meets the save before the
            // field is left.
            QTest::keyClick(devolucao->codigo(), Qt::Key_S, Qt::ControlModifier);
            aberto = detalhe.isVisible();
            focoNoCampo = QApplication::focusWidget() == devolucao->codigo();
        });
        QVERIFY(aberto);
        QVERIFY(focoNoCampo);
        QCOMPARE(script.texts(),
                 (QStringList{QStringLiteral("Tipo de Movimentação não Encontrado!"),
                              QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
        // The stored DEVOLUCAO stays 105, so nothing was saved.
        QCOMPARE(m_fixture->gravado(1, "DEVOLUCAO").toInt(), 105);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // The search button: a pick stores the code and runs the exit check; a
    // cancelled search changes nothing. F3 in the field presses the button.
    void searchPickedOrCancelled_data()
    {
        // Three rows: a pick through the button, a pick through F3 in the field, and a search
        // closed without a pick.
        QTest::addColumn<bool>("escolhe");
        QTest::addColumn<bool>("porF3");
        QTest::newRow("picked by button") << true << false;
        QTest::newRow("picked by F3") << true << true;
        QTest::newRow("cancelled") << false << false;
    }
    void searchPickedOrCancelled()
    {
        QFETCH(bool, escolhe);
        QFETCH(bool, porF3);
        // The beginning of a description, matched by the search's default "Iniciado" operator; it
        // must not appear in the trace.
        const QString procura = QStringLiteral("Compra de P");
        ui::PromptScript script({ui::PromptButton::No});
        int dialogos = 0;
        QString coluna;
        QString operador;
        QString codigo;
        QString descricao;
        bool modificado = true;
        bool focoNoCampo = false;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(aba);
            CampoCodigo* producao = aba->campos.value("PRODUCAO");
            // The handler runs on the next modal dialog opened over the editor; it records the
            // default column and operator first, so those are checked in every row.
            ProximoModal pesquisa(&detalhe, [&](QWidget* dialogo) {
                coluna = dialogo->findChild<QComboBox*>("ComboBox1")->currentText();
                operador = dialogo->findChild<QComboBox*>("ComboBox2")->currentText();
                if (!escolhe)
                    return;
                auto* palavra = dialogo->findChild<QLineEdit*>("Word_Search");
                palavra->setFocus();
                palavra->insert(procura);
                QTest::keyClick(dialogo, Qt::Key_F3); // one match closes the dialog
            });
            if (porF3) {
                // F3 reaches the field only once the field has the cursor.
                producao->codigo()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(producao->codigo(), Qt::Key_F3);
            } else {
                QTest::mouseClick(producao->botao(), Qt::LeftButton);
            }
            // Exactly one search dialog must open in each row.
            dialogos = pesquisa.vistos;
            codigo = campo(detalhe, "PRODUCAO");
            descricao = campo(detalhe, "DESCRICAO_PRODUCAO");
            modificado = detalhe.parametros().isModified();
            // detalhe.focusWidget() is the editor's last focused child, so the check holds
            // whatever window has focus at that moment.
            focoNoCampo = detalhe.focusWidget() == producao->codigo();
        });
        QCOMPARE(dialogos, 1);
        QCOMPARE(coluna, QStringLiteral("DESCRICAO"));
        QCOMPARE(operador, QStringLiteral("Iniciado"));
        // A pick stores 107 with its description; a cancel keeps the row's 101 and its
        // description.
        QCOMPARE(codigo, escolhe ? QStringLiteral("107") : QStringLiteral("101"));
        QCOMPARE(descricao, escolhe ? QStringLiteral("Compra de Produtos")
                                    : QStringLiteral("Entrada de Produção"));
        // Only a pick marks the dataset as modified.
        QCOMPARE(modificado, escolhe);
        QVERIFY(focoNoCampo);
        VERIFY_NOT_TRACED(m_fixture->trace(), procura);
        // The close question is answered No, so the table keeps 101 even after a pick.
        QCOMPARE(m_fixture->gravado(1, "PRODUCAO").toInt(), 101);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // A locked code field takes neither F3 nor its button.
    void lockedFieldAndButtonTogether()
    {
        int dialogos = -1;
        bool botao = true;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            AbaTeste* aba = incluiAbaTeste(detalhe);
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(aba);
            CampoCodigo* producao = aba->campos.value("PRODUCAO");
            // Locking the field must disable its button too; the button state is read right after
            // the call.
            producao->setHabilitado(false);
            botao = producao->botao()->isEnabled();
            QVERIFY(!producao->habilitado());
            // An empty handler: the test only counts whether a dialog opens at all.
            ProximoModal pesquisa(&detalhe, {});
            QTest::keyClick(producao->codigo(), Qt::Key_F3);
            QTest::mouseClick(producao->botao(), Qt::LeftButton);
            // Gives a dialog that a key or click might have queued time to show before it is
            // counted.
            QTest::qWait(50);
            dialogos = pesquisa.vistos;
            producao->setHabilitado(true);
            // Unlocking must enable the button and the code edit again.
            QVERIFY(producao->botao()->isEnabled() && producao->codigo()->isEnabled());
        });
        QVERIFY(!botao);
        QCOMPARE(dialogos, 0);
    }

    // An inactive layout is reported once and stays; "&Sair" then asks the
    // save question, whose Yes reaches the save rule that refuses it, and a
    // second "&Sair" (Esc) discards it.
    void inactiveLayoutReportedOnceThenTheSaveRefusesIt_data()
    {
        // Whether a second Tab comes before "&Sair"; with it the cursor must leave, as the layout
        // is reported only once.
        QTest::addColumn<bool>("tabDeNovo"); // Tab again before "&Sair"
        QTest::newRow("Tab again, then Sair") << true;
        QTest::newRow("Sair at once") << false;
    }
    void inactiveLayoutReportedOnceThenTheSaveRefusesIt()
    {
        // Answers in order: Ok to the first report, Yes to the save question, Ok to the save
        // rule's report, No to the save question after Esc.
        QFETCH(bool, tabDeNovo);
        const QString inativo =
            QStringLiteral("O Layout (12) encontra-se inativo! Por favor, verifique! ");
        const QString alterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
        const QVariant antes = m_fixture->gravado(1, "LAYOUT_QUARTEIO");
        ui::PromptScript script({ui::PromptButton::Ok, ui::PromptButton::Yes, ui::PromptButton::Ok,
                                 ui::PromptButton::No});
        bool ficou = false;
        bool saiu = false;
        bool abertoAposGravar = false;
        bool fechado = false;
        QString aposGravar;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_PesagemQuarteio);
            ui::DBEdit* layout = detalhe.TS_PesagemQuarteio->layoutQuarteio->codigo();
            // Making the tab current must put the cursor into the layout code on its own.
            QTRY_COMPARE(QApplication::focusWidget(), layout);
            layout->selectAll();
            // Typed over the selection, so the code becomes 12, a layout the data rows treat as
            // inactive.
            QTest::keyClicks(layout, QStringLiteral("12"));
            QTest::keyClick(layout, Qt::Key_Tab);
            // The first Tab reports the layout and keeps the cursor in the field.
            ficou = QApplication::focusWidget() == layout;
            if (tabDeNovo) {
                QTest::keyClick(layout, Qt::Key_Tab);
                saiu = QApplication::focusWidget() != layout;
            }
            // "&Sair" asks the save question; its Yes reaches the save rule, which reports the
            // layout again and leaves the editor open with 12 still in the row.
            QTest::mouseClick(detalhe.B_Sair, Qt::LeftButton);
            abertoAposGravar = detalhe.isVisible();
            aposGravar = campo(detalhe, "LAYOUT_QUARTEIO");
            // The second exit, Esc, asks the save question again; its No discards the row and
            // closes the editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            fechado = !detalhe.isVisible();
        });
        QVERIFY(ficou);
        QCOMPARE(saiu, tabDeNovo);
        QVERIFY(abertoAposGravar);
        QCOMPARE(aposGravar, QStringLiteral("12"));
        QVERIFY(fechado);
        QCOMPARE(script.texts(), (QStringList{inativo, alterados, inativo, alterados}));
        // The stored layout is the same as before the test.
        QCOMPARE(m_fixture->gravado(1, "LAYOUT_QUARTEIO"), antes);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // A refused "Horário Execução" is reported once; Esc again gives the typed
    // hour up and closes, through the save question when the row holds
    // other changes.
    void refusedHourDoesNotKeepTheEditorOpen_data()
    {
        QTest::addColumn<bool>("outraAlteracao");
        QTest::newRow("only the hour") << false;
        QTest::newRow("another change too") << true;
    }
    void refusedHourDoesNotKeepTheEditorOpen()
    {
        QFETCH(bool, outraAlteracao);
        const QString alterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
        // Row 2 must have a stored hour; both stored values are compared again at the end.
        const QVariant hora = m_fixture->gravado(2, "HORA_BLOQUEIO_PRODUTO");
        const QVariant meses = m_fixture->gravado(2, "QTDE_MESES_BLOQUEIO_PRODUTO");
        QVERIFY(!hora.isNull());
        // Ok answers the invalid-hour message; No answers the save question, which only comes in
        // the row with another change.
        ui::PromptScript script({ui::PromptButton::Ok, ui::PromptButton::No});
        bool abertoAposAviso = false;
        bool fechado = false;
        m_fixture->altera(2, [&](TF_ParametroDetalhe& detalhe) {
            QVERIFY(ativa(detalhe));
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
            AbaProducao& producao = *detalhe.TS_Producao;
            if (outraAlteracao) {
                // The other change: typing 7 over the stored month count, which marks the row as
                // changed.
                QLineEdit* mesesEdit = producao.DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO;
                mesesEdit->setFocus(Qt::TabFocusReason);
                mesesEdit->selectAll();
                QTest::keyClicks(mesesEdit, QStringLiteral("7"));
            }
            QLineEdit* horario = producao.DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO;
            horario->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), horario);
            horario->selectAll();
            QTest::keyClick(horario, Qt::Key_Delete);
            // After Delete the cursor goes back to the start, so the four digits fill the mask
            // from its first place.
            horario->setCursorPosition(0);
            // An hour the check refuses.
            QTest::keyClicks(horario, QStringLiteral("2570"));
            // The first Esc shows the invalid-hour message and the editor stays open.
            QTest::keyClick(horario, Qt::Key_Escape);
            abertoAposAviso = detalhe.isVisible();
            // The second Esc drops the typed hour and closes the editor, through the save question
            // only when the month count was changed as well.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            fechado = !detalhe.isVisible();
        });
        QVERIFY(abertoAposAviso);
        QVERIFY(fechado);
        QStringList esperadas{HorarioExecucao::mensagemInvalido()};
        if (outraAlteracao)
            esperadas << alterados;
        QCOMPARE(script.texts(), esperadas);
        QCOMPARE(m_fixture->gravado(2, "HORA_BLOQUEIO_PRODUTO"), hora);
        QCOMPARE(m_fixture->gravado(2, "QTDE_MESES_BLOQUEIO_PRODUTO"), meses);
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

    // Making a page current puts the cursor into its first field (the
    // top-most, then left-most), so that what is typed next lands there:
    // inner pages by click or keys, outer tabs by click.
    void pageMadeCurrentTakesTheCursor()
    {
        // No answers the save question on close, so the blank row is not inserted.
        ui::PromptScript script({ui::PromptButton::No});
        QVariant requisicao;
        QVariant balanco;
        QString focoTeclas;
        QString focoPallet;
        m_fixture->novo([&](TF_ParametroDetalhe& detalhe) {
            QVERIFY(ativa(detalhe));
            AbaEstoque& estoque = *detalhe.TS_Estoque;
            // Opening keeps the stock tab's own rule: "Entrada Produção".
            QTRY_COMPARE(QApplication::focusWidget(), estoque.campo("PRODUCAO")->codigo());
            QTabWidget* tipos = estoque.PageControl_TiposMovimento;
            clicaAba(tipos, QStringLiteral("Expedição"));
            QTRY_COMPARE(QApplication::focusWidget(), estoque.campo("EXPEDICAO")->codigo());
            // Typed into whatever has the cursor: 204 into the Expedição code, then, after Tab,
            // 112 into the next field in tab order.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("204"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("112"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Clicking "Requisição Produtos" must move the cursor to its first field, so the 120
            // typed next must reach REQUISICAO_ESTORNO.
            clicaAba(tipos, QStringLiteral("Requisição Produtos"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("120"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            requisicao = detalhe.parametros().fieldByName("REQUISICAO_ESTORNO")->value();
            // Read to check that nothing typed so far reached ENTRADA_BALANCO_PRODUTO; it must
            // still be null.
            balanco = detalhe.parametros().fieldByName("ENTRADA_BALANCO_PRODUTO")->value();

            // Keys: the arrow on the tabs picks the page before.
            tipos->tabBar()->setFocus(Qt::TabFocusReason);
            // Left from "Requisição Produtos" makes the page before it current, and its first
            // field, DBEdit_DECOMPOSICAO_ENTRADA, must take the cursor.
            QTest::keyClick(tipos->tabBar(), Qt::Key_Left);
            focoTeclas = QApplication::focusWidget()->objectName();

            // An outer tab by click: the Pallet page must give the cursor to its check box.
            clicaAba(detalhe.PageControl1, QStringLiteral("Pallet"));
            focoPallet = QApplication::focusWidget()->objectName();
        });
        QCOMPARE(requisicao.toInt(), 120);
        QVERIFY(balanco.isNull());
        QCOMPARE(focoTeclas, QStringLiteral("DBEdit_DECOMPOSICAO_ENTRADA"));
        QCOMPARE(focoPallet, QStringLiteral("DBCheckBox_UTILIZA_BLOQ_DESTINO_PALLET_OV"));
    }

    // Nothing is cut off: every tab in sight, a reason's description box as
    // wide as the longest reason, several rows of the label-number list.
    void nothingIsCutOff()
    {
        // The longest description by character count; on a tie the first one read is kept.
        const auto maisLonga = [&](const QString& tabela) {
            QString longa;
            for (const QString& descricao :
                 m_fixture->db().rows(QStringLiteral("SELECT DESCRICAO FROM ") + tabela))
                if (descricao.size() > longa.size())
                    longa = descricao;
            return longa;
        };
        const QString estorno = maisLonga(QStringLiteral("KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO"));
        const QString bloqueio = maisLonga(QStringLiteral("KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL"));
        // Both tables must hold a text over 20 characters, so that the width checks below measure
        // a long text.
        QVERIFY(estorno.size() > 20 && bloqueio.size() > 20);
        QStringList cortadas;
        QList<int> folga;
        int linhasVisiveis = 0;
        m_fixture->altera(1, [&](TF_ParametroDetalhe& detalhe) {
            QVERIFY(ativa(detalhe));
            QTabBar* barra = detalhe.PageControl1->tabBar();
            for (int i = 0; i < barra->count(); ++i) {
                const QRect aba = barra->tabRect(i);
                // A tab counts as cut off when it starts left of the bar, ends past the bar's
                // width, or is narrower than its caption.
                if (aba.left() < 0 || aba.right() >= barra->width() ||
                    aba.width() < barra->fontMetrics().horizontalAdvance(barra->tabText(i)))
                    cortadas << barra->tabText(i);
            }
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
            // Pixels left over once the text is drawn in the box; a value above zero means the
            // longest description fits.
            const auto sobra = [](const ui::DBEdit* caixa, const QString& texto) {
                return caixa->width() - caixa->fontMetrics().horizontalAdvance(texto);
            };
            folga << sobra(detalhe.TS_Producao->MotivoEstorno->descricao(), estorno)
                  << sobra(detalhe.TS_Producao->MotivoBloqueio->descricao(), bloqueio);
            detalhe.PageControl1->setCurrentWidget(detalhe.TS_Etiquetas);
            ui::DataGrid* grade = detalhe.TS_Etiquetas->DBGrid_NumeroEtiqueta;
            // Integer division of the viewport height by the default row height, for example 130 /
            // 24 = 5 rows; at least 5 are expected.
            linhasVisiveis =
                grade->viewport()->height() / grade->verticalHeader()->defaultSectionSize();
        });
        QCOMPARE(cortadas, QStringList());
        QVERIFY2(folga.value(0) > 0 && folga.value(1) > 0,
                 qPrintable(QStringLiteral("%1 %2").arg(folga.value(0)).arg(folga.value(1))));
        QVERIFY2(linhasVisiveis >= 5, qPrintable(QString::number(linhasVisiveis)));
        QVERIFY_NO_ERRORS(m_fixture->erros);
    }

private:
    // A click on the tab of that caption, as the user picks a page.
    static void clicaAba(QTabWidget* paginas, const QString& titulo)
    {
        // Captions are compared with the ampersands removed, so "&Pallet" matches "Pallet". The
        // click goes to the centre of the tab's rect and must make that tab current. When no
        // caption matches, QFAIL fails the test; like QCOMPARE here, it returns only from this
        // helper.
        QTabBar* barra = paginas->tabBar();
        for (int i = 0; i < barra->count(); ++i) {
            if (barra->tabText(i).remove(QLatin1Char('&')) != titulo)
                continue;
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            QCOMPARE(paginas->currentIndex(), i);
            return;
        }
        QFAIL(qPrintable(QStringLiteral("no tab ") + titulo));
    }

    // Rebuilt by init and released by cleanup around every test.
    std::unique_ptr<DetalheFixture> m_fixture;
};

// QTEST_MAIN creates the QApplication the widgets need; the .moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstDetalheFrame)
#include "tst_detalhe_frame.moc"
