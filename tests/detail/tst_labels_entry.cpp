/*
 * Checks the labels tab and the production-entry tab of the parameter editor against a fixture
 * database, with a trace of the statements sent. init builds a fresh TraceFile and DetalheFixture
 * for every test, and cleanup destroys them in reverse order. Each test opens the editor on a row
 * through altera or novo, drives it with real focus, mouse and key events, records values inside
 * the lambda, and checks them after the editor closes, often alongside direct queries and the
 * trace. The helpers find named children, bring a tab forward, type into code fields, act on the
 * next modal dialog of a given class, and locate grid cells by field value. Topics include code
 * lookups and their messages, search contents, enable rules, grid edits written at once, the SQL
 * dialog's limits, bound parameters, and refusals for a user who may not change.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "TraceFile.h"
#include "detail/AbaEntradaProducao.h"
#include "detail/AbaEtiquetas.h"
#include "detail/CampoCodigo.h"
#include "detail/TF_ParametroDetalhe.h"
#include "detail/TF_ParametroDetalheHintRastreabilidade.h"
#include "detail/TF_ParametroSQL.h"
#include "lookup/SearchDialog.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// qFatal ends the whole run instead of returning null, so a renamed widget is reported by name at
// once rather than crashing later.
template <class T> T* filho(QWidget& pai, const QString& nome)
{
    T* achado = pai.findChild<T*>(nome);
    if (!achado)
        qFatal("no child %s", qPrintable(nome));
    return achado;
}

// The editor must be the active window before focus and key clicks reach it, so the helper waits
// for that. Making a tab current then puts the cursor in its first field, as
// tabsPutTheCursorInTheirFirstField checks.
void mostraAba(TF_ParametroDetalhe& editor, QWidget* aba)
{
    editor.activateWindow();
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.PageControl1->setCurrentWidget(aba);
}

// Types `texto` into the code field and leaves it for `proximo`, which runs
// the field's exit check as the cursor leaving it does.
void digita(ui::DBEdit* campo, const QString& texto, QWidget* proximo)
{
    // selectAll lets the typed text replace the current code rather than add to it.
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    // Focus leaving the code field is what fires its check; the check may show a message and pull
    // the cursor back.
    proximo->setFocus();
}

// Acts once on the first window of class T that runs its modal loop, then
// closes it when the action left it open. Unlike a watcher of whatever modal
// window is on top, it never mistakes the editor for the dialog it waits for.
template <class T> class AoAparecer : public QObject {
public:
    // Polls every 10 ms because the click that opens the dialog blocks inside its modal loop; the
    // timer still fires inside that loop.
    explicit AoAparecer(std::function<void(T*)> acao) : m_acao(std::move(acao))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // A modal window of another class, the editor included, casts to null and is skipped.
            auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!janela || !janela->isVisible())
                return;
            // Stopped before the action runs, so the action runs only once even if it opens
            // further modal windows.
            m_timer.stop();
            ++vistos;
            m_acao(janela);
            // Closing a dialog the action left open lets the blocked click return, so the test
            // goes on.
            if (janela->isVisible())
                janela->close();
        });
        m_timer.start();
    }
    // Tests compare vistos with 1 to prove the dialog really appeared.
    int vistos = 0;

private:
    std::function<void(T*)> m_acao;
    // As a member, the timer dies with the object, which stops the polling when a dialog never
    // appears.
    QTimer m_timer;
};

// Every row of one column of the search dialog's query.
QStringList colunaDaPesquisa(SearchDialog& dialogo, int coluna)
{
    QStringList valores;
    db::Query* q = dialogo.query();
    // Moves the query's current row to the end; escolhe relocates afterwards, so the two can be
    // used in that order.
    for (q->first(); !q->eof(); q->next())
        valores << q->field(coluna)->asString();
    return valores;
}

void escolhe(SearchDialog& dialogo, const QString& campo, const QVariant& valor)
{
    // Fails if no row matches. Otherwise it makes that row current, and B_OK confirms the current
    // row.
    QVERIFY(dialogo.query()->locate(campo, {valor}));
    filho<QToolButton>(dialogo, QStringLiteral("B_OK"))->click();
}

// Treats model row i as dataset row i. Both sides go through variantToText, so an int 1 matches a
// stored 1.0 or "1". Returns the index at the given display column, or an invalid index when no
// row matches.
QModelIndex celula(ui::DataGrid* grade, const QString& campo, const QVariant& valor, int coluna)
{
    db::Dataset* lista = grade->datasetModel()->dataset();
    const int indice = lista->fieldByName(campo)->index();
    for (int linha = 0; linha < grade->datasetModel()->rowCount(); ++linha)
        if (db::variantToText(lista->valueAt(linha, indice)) == db::variantToText(valor))
            return grade->datasetModel()->index(linha, coluna);
    return {};
}

// Clicks a check box on its box (a wide check box takes no click beside its text).
void marca(QAbstractButton* caixa)
{
    // The click lands 6 pixels in from the left at mid-height, where the check box's indicator is
    // drawn.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
}

// Closes the editor without saving the row.
void descarta(TF_ParametroDetalhe& editor)
{
    // A No is scripted for any question the close may ask. Pending row edits are cancelled first,
    // so nothing is written.
    ui::PromptScript sair({ui::PromptButton::No});
    if (editor.parametros().state() != db::DatasetState::Browse)
        editor.parametros().cancel();
    editor.close();
}

bool editorAberto(ui::DataGrid* grade)
{
    // A cell editor is open when focus sits in a child of the viewport other than the viewport
    // itself.
    QWidget* foco = QApplication::focusWidget();
    return foco && foco != grade->viewport() && grade->viewport()->isAncestorOf(foco);
}

void clica(ui::DataGrid* grade, const QModelIndex& indice)
{
    // Clicks the centre of the cell's visual rectangle, so the cell must be scrolled into view.
    const QRect area = grade->visualRect(indice);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, area.center());
}

} // namespace

class TstDetalheLabelsEntry : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The trace is created before the fixture and destroyed after it, so it spans the
        // fixture's whole life.
        m_trace = std::make_unique<TraceFile>();
        m_fixture = std::make_unique<DetalheFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_trace.reset();
    }

    void layoutFields_data();
    void layoutFields();
    void searchesOfTheLabelTabOfferTheirRows_data();
    void searchesOfTheLabelTabOfferTheirRows();
    void layoutSearchesWriteTheCompanyAsAWholeNumber_data();
    void layoutSearchesWriteTheCompanyAsAWholeNumber();
    void multipleLabelLimitFollowsTheColumnOnEnteringAndUncheckingStoresZero();
    void aMissingMultipleLabelLimitIsStoredAsNone_data();
    void aMissingMultipleLabelLimitIsStoredAsNone();
    void acceleratorsFollowTheCursorInTheTab();
    void altMActsOnTheLabelListOnlyFromItsTab();
    void tabsPutTheCursorInTheirFirstField();
    void adjustmentSearchesOfferTheirOperation_data();
    void adjustmentSearchesOfferTheirOperation();
    void imprimeEmpresaIsToggledAndWrittenAtOnce();
    void labelNumberRowsAreWrittenByTheirButtonsAndAHalfTypedRowSurvivesGrava();
    void adicionaStopsWhenTheRowCannotBeSaved();
    void sqlDialogStoresTheWholeTextEvenWhenEmptied();
    void sqlDialogRefusesATextLongerThanItsColumn();
    void sqlDialogCountsCharactersAsItsColumnDoes();
    void maskHelpWindowShowsTheExplanation();
    void phRuleEmptiesThePhLimitsOnlyWhenUnchecked();
    void coldLossRuleClearsTheAdjustmentTypes();
    void adjustmentEntryRefusesAnExitType();
    void addedReturnProduct_data();
    void addedReturnProduct();
    void returnProductOfANewUnsavedRowIsWritten();
    void removingAReturnProduct();
    void pieceTypeChosenInTheCellIsWrittenAtOnce();
    void aRefusedWriteKeepsTheRowAndIsSentAgain();
    void userWithoutUpdateChangesNoList();

private:
    // The list form's main table. Tests that change rows straight in the database close and reopen
    // it so the editor loads the new values.
    db::Query& listaParametros() { return *m_fixture->lista().MainTable; }
    // Runs a query that returns a single value, for reading what a grid or button wrote at once.
    QVariant valor(const QString& sql) { return m_fixture->db().value(sql); }

    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<DetalheFixture> m_fixture;
};

// --- layouts -----------------------------------------------------------------

void TstDetalheLabelsEntry::layoutFields_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QStringList>("mensagens");
    // Used for the fields that clear an unknown or refused code instead of keeping it.
    const QString naoEncontrado = QStringLiteral("Layout não Encontrado!");
    // Pallet keeps an inactive code and its description but warns, and the cursor returns to the
    // field.
    QTest::newRow("Pallet, inactive")
        << "LAYOUT_PALLET"
        << "13"
        << "13"
        << "Etiqueta Pallet Antiga"
        << QStringList{QStringLiteral("O Layout (13) encontra-se inativo! Por favor, "
                                      "verifique! ")};
    // Pallet also keeps a code that does not exist, with the same inactive message and an empty
    // description.
    QTest::newRow("Pallet, missing")
        << "LAYOUT_PALLET"
        << "999"
        << "999"
        << ""
        << QStringList{QStringLiteral("O Layout (999) encontra-se inativo! Por favor, "
                                      "verifique! ")};
    QTest::newRow("Pallet, active") << "LAYOUT_PALLET"
                                    << "14"
                                    << "14"
                                    << "Etiqueta Exportação China" << QStringList{};
    QTest::newRow("Corte Menor, inactive") << "LAYOUT_CORTE_MENOR"
                                           << "12"
                                           << "12"
                                           << "Etiqueta Caixa Antiga 2015" << QStringList{};
    // Corte Menor clears an unknown code and says it was not found.
    QTest::newRow("Corte Menor, missing") << "LAYOUT_CORTE_MENOR"
                                          << "998"
                                          << ""
                                          << "" << QStringList{naoEncontrado};
    // Pré-Pesagem treats an inactive layout as not found and clears it.
    QTest::newRow("Pré-Pesagem, inactive") << "ID_LAYOUT_ETQ_PRE_PESAGEM"
                                           << "12"
                                           << ""
                                           << "" << QStringList{naoEncontrado};
    QTest::newRow("Pré-Pesagem, active") << "ID_LAYOUT_ETQ_PRE_PESAGEM"
                                         << "11"
                                         << "11"
                                         << "Etiqueta Pré-Pesagem" << QStringList{};
    QTest::newRow("Gancheira, inactive")
        << "LAYOUT_GANCHEIRA"
        << "12"
        << "12"
        << "Etiqueta Caixa Antiga 2015"
        << QStringList{QStringLiteral("O Layout (12) encontra-se inativo! Por favor, verifique! ")};
    // Porcionado keeps an unknown code silently, with no description.
    QTest::newRow("Porcionado, missing") << "LAYOUT_PORCIONADO"
                                         << "997"
                                         << "997"
                                         << "" << QStringList{};
    QTest::newRow("Porcionado, inactive")
        << "LAYOUT_PORCIONADO"
        << "13"
        << "13"
        << "Etiqueta Pallet Antiga"
        << QStringList{QStringLiteral("O Layout (13) encontra-se inativo! Por favor, verifique! ")};
    // A code that belongs to another company is still accepted, with its description.
    QTest::newRow("Código de Barras of another company")
        << "CODIGO_BARRAS_PADRAO"
        << "4"
        << "4"
        << "Código Interno de Rastreabilidade" << QStringList{};
}

void TstDetalheLabelsEntry::layoutFields()
{
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(QString, codigo);
    QFETCH(QString, descricao);
    QFETCH(QStringList, mensagens);
    ui::PromptScript respostas;
    QString codigoVisto, descricaoVista, colunaCodigo;
    QWidget* focoDepois = nullptr;
    ui::DBEdit* edit = nullptr;
    // Row 1 is edited. Every value is captured inside the lambda, and the editor is discarded, so
    // nothing is saved.
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        edit = filho<ui::DBEdit>(editor, QStringLiteral("DBEdit_") + campo);
        // Leaving for DBEdit_PesoMedioPallet fires the exit check.
        digita(edit, digitado, editor.TS_Etiquetas->DBEdit_PesoMedioPallet);
        codigoVisto = edit->text();
        const CampoCodigo* c = nullptr;
        // Picks the CampoCodigo that owns this edit, to read the description label shown beside
        // it.
        for (CampoCodigo* candidato : editor.TS_Etiquetas->camposCodigo)
            if (candidato->codigo() == edit)
                c = candidato;
        QVERIFY(c);
        descricaoVista = c->descricao()->text();
        // variantToText turns a cleared (null) column into "", which matches the empty codigo of
        // the clearing rows.
        colunaCodigo = db::variantToText(editor.parametros().value(campo));
        focoDepois = QApplication::focusWidget();
        descarta(editor);
    });
    QCOMPARE(respostas.texts(), mensagens);
    QCOMPARE(codigoVisto, codigo);
    QCOMPARE(colunaCodigo, codigo);
    QCOMPARE(descricaoVista, descricao);
    // When a message was shown, the cursor must be back in the code field.
    if (!mensagens.isEmpty())
        QCOMPARE(focoDepois, edit);
    // The typed code must never appear in traced statement text, which means the lookup sends it
    // as a parameter.
    VERIFY_NOT_TRACED(*m_trace, digitado);
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::searchesOfTheLabelTabOfferTheirRows_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("escolha");
    QTest::addColumn<QString>("descricao");
    const QStringList ativos1 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "14"};
    QStringList todos1 = ativos1;
    todos1 << "12"
           << "13";
    QTest::newRow("LA first") << "ID_LAYOUT_EXP" << ativos1 << "14"
                              << "Etiqueta Exportação China";
    QTest::newRow("LA") << "LAYOUT_PALLET_PESO" << ativos1 << "5"
                        << "Etiqueta Pallet com Peso";
    QTest::newRow("LB") << "ID_LAYOUT_PORCIONADO_FINAL" << ativos1 << "7"
                        << "Etiqueta Porcionado Final";
    QTest::newRow("LC") << "LAYOUT_CORTE_MENOR" << todos1 << "12"
                        << "Etiqueta Caixa Antiga 2015";
    QTest::newRow("LD") << "ID_LAYOUT_ETQ_PRE_PESAGEM" << ativos1 << "11"
                        << "Etiqueta Pré-Pesagem";
    // The barcode search lists its own table of four codes, not layouts.
    QTest::newRow("CB") << "CODIGO_BARRAS_PADRAO" << QStringList{"1", "2", "3", "4"} << "3"
                        << "EAN-13 Varejo";
}

void TstDetalheLabelsEntry::searchesOfTheLabelTabOfferTheirRows()
{
    QFETCH(QString, campo);
    QFETCH(QStringList, codigos);
    QFETCH(QString, escolha);
    QFETCH(QString, descricao);
    QStringList oferecidos, titulos;
    QString descricaoVista;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        // Inside the dialog: reads column 0 of every row and all field titles, then picks escolha
        // by the first field.
        AoAparecer<SearchDialog> pesquisa([&](SearchDialog* dialogo) {
            oferecidos = colunaDaPesquisa(*dialogo, 0);
            for (int i = 0; i < dialogo->query()->fieldCount(); ++i)
                titulos << dialogo->query()->field(i)->name();
            escolhe(*dialogo, dialogo->query()->field(0)->name(), escolha);
        });
        filho<QToolButton>(editor, QStringLiteral("SB_") + campo)->click();
        QCOMPARE(pesquisa.vistos, 1);
        // Falls back to the edit's own text. A description label found for the same column below
        // takes precedence.
        descricaoVista = filho<ui::DBEdit>(editor, QStringLiteral("DBEdit_") + campo)->text();
        // The chosen code must be written to the row's column at once.
        QCOMPARE(db::variantToText(editor.parametros().value(campo)), escolha);
        for (const CampoCodigo* c : editor.TS_Etiquetas->camposCodigo)
            if (c->definicao().campo == campo)
                descricaoVista = c->descricao()->text();
        descarta(editor);
    });
    // Sorted numerically on both sides, because the search's order is not under test and as
    // strings "10" would sort before "2".
    std::sort(oferecidos.begin(), oferecidos.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    std::sort(codigos.begin(), codigos.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(oferecidos, codigos);
    QCOMPARE(titulos.first(), QStringLiteral("Código"));
    QVERIFY(titulos.contains(QStringLiteral("Descrição")));
    QCOMPARE(descricaoVista, descricao);
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

// The search dialog takes no parameters, so the company is part of the
// statement: written whole, never as a floating number ("1.23457e+06").
void TstDetalheLabelsEntry::layoutSearchesWriteTheCompanyAsAWholeNumber_data()
{
    QTest::addColumn<QString>("campo");
    QTest::newRow("LA first") << "ID_LAYOUT_EXP";
    QTest::newRow("LA") << "LAYOUT_PALLET_PESO";
    QTest::newRow("LB") << "ID_LAYOUT_PORCIONADO_FINAL";
    QTest::newRow("LC") << "LAYOUT_CORTE_MENOR";
    QTest::newRow("LD") << "ID_LAYOUT_ETQ_PRE_PESAGEM";
}

void TstDetalheLabelsEntry::layoutSearchesWriteTheCompanyAsAWholeNumber()
{
    QFETCH(QString, campo);
    // The old fixture is destroyed first, so two fixtures never exist at once; the new one uses
    // company 1234567.
    m_fixture.reset();
    m_fixture = std::make_unique<DetalheFixture>(1234567);
    QString sql;
    // novo opens the editor on a new row, which must carry the fixture's company as a double.
    m_fixture->novo([&](TF_ParametroDetalhe& editor) {
        QCOMPARE(editor.codigoEmpresa(), 1234567.0);
        mostraAba(editor, editor.TS_Etiquetas);
        AoAparecer<SearchDialog> pesquisa(
            [&](SearchDialog* dialogo) { sql = dialogo->query()->sql().join(u' '); });
        filho<QToolButton>(editor, QStringLiteral("SB_") + campo)->click();
        QCOMPARE(pesquisa.vistos, 1);
        descarta(editor);
    });
    // Case-insensitive, so a lower-case column name matches too. The capture runs up to the first
    // blank and must equal the plain digits.
    static const QRegularExpression empresa(QStringLiteral(R"(CODIGO_EMPRESA = (\S+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = empresa.match(sql);
    QVERIFY2(m.hasMatch(), qPrintable(sql));
    QCOMPARE(m.captured(1), QStringLiteral("1234567"));
}

// --- multiple labels, accelerators ------------------------------------------

void TstDetalheLabelsEntry::multipleLabelLimitFollowsTheColumnOnEnteringAndUncheckingStoresZero()
{
    bool marcadoAoEntrar = false, editavelAoEntrar = false, editavelDepois = true;
    QVariant depois;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        // Set wrong before the tab is shown, so only entering the tab can make it right again;
        // record 1 has a limit set.
        aba->CB_LimitarEtiquetasMultiplas->setChecked(false);
        mostraAba(editor, aba);
        aba->DBEdit_PesoMedioPallet->setFocus();
        marcadoAoEntrar = aba->CB_LimitarEtiquetasMultiplas->isChecked();
        // Checked with the box and the quantity field still editable when entering the tab.
        editavelAoEntrar = !aba->DBEdit_QuantidadeMaxEtiqMultipla->isReadOnly();
        // Unchecking makes the quantity read-only and stores 0, and the save writes that 0 to the
        // database.
        marca(aba->CB_LimitarEtiquetasMultiplas);
        editavelDepois = !aba->DBEdit_QuantidadeMaxEtiqMultipla->isReadOnly();
        depois = editor.parametros().value(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"));
        editor.B_Grava->click();
    });
    QVERIFY(marcadoAoEntrar);
    QVERIFY(editavelAoEntrar);
    QVERIFY(!editavelDepois);
    QCOMPARE(depois.toInt(), 0);
    QCOMPARE(valor(QStringLiteral("SELECT quantidade_max_etiq_multipla FROM kavro_pcp.parametros "
                                  "WHERE codigo_empresa = 1"))
                 .toInt(),
             0);
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::aMissingMultipleLabelLimitIsStoredAsNone_data()
{
    QTest::addColumn<bool>("podeAlterar");
    QTest::newRow("user who may change") << true;
    QTest::newRow("read-only user") << false;
}

void TstDetalheLabelsEntry::aMissingMultipleLabelLimitIsStoredAsNone()
{
    QFETCH(bool, podeAlterar);
    // Written straight to the database. The reopen below loads the null into the editor.
    m_fixture->db().exec(QStringLiteral("UPDATE kavro_pcp.parametros SET "
                                        "quantidade_max_etiq_multipla = NULL "
                                        "WHERE codigo_empresa = 1"));
    // The list reads the row again.
    listaParametros().close();
    listaParametros().open();
    if (!podeAlterar)
        m_fixture->setPermissoes(0, 1, 0);
    bool marcado = true;
    QVariant aoEntrar;
    ui::PromptScript prompts;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, aba);
        aba->DBEdit_PesoMedioPallet->setFocus();
        marcado = aba->CB_LimitarEtiquetasMultiplas->isChecked();
        aoEntrar = editor.parametros().value(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA"));
        // The read-only user leaves with B_Sair, since nothing may be written.
        if (podeAlterar)
            editor.B_Grava->click();
        else
            editor.B_Sair->click();
    });
    // A null limit shows unchecked in both cases, and neither case raises a prompt.
    QVERIFY(!marcado);
    QVERIFY(prompts.texts().isEmpty());
    QVERIFY_NO_ERRORS(m_fixture->erros);
    const QVariant gravado = valor(QStringLiteral("SELECT quantidade_max_etiq_multipla FROM "
                                                  "kavro_pcp.parametros WHERE codigo_empresa = 1"));
    // Read-only: entering the tab must not store anything, so both the row and the database stay
    // null.
    if (!podeAlterar) {
        QVERIFY(aoEntrar.isNull());
        QVERIFY(gravado.isNull());
        return;
    }
    // May change: entering the tab stored 0 in the row, and the save wrote it.
    QVERIFY(!aoEntrar.isNull());
    QCOMPARE(aoEntrar.toInt(), 0);
    QVERIFY(!gravado.isNull());
    QCOMPARE(gravado.toInt(), 0);
}

void TstDetalheLabelsEntry::acceleratorsFollowTheCursorInTheTab()
{
    QStringList dentro, fora;
    bool marcadoSemLimite = true;
    m_fixture->altera(2, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        // Record 2 has no limit, so entering the tab must uncheck the box.
        aba->CB_LimitarEtiquetasMultiplas->setChecked(true);
        mostraAba(editor, aba);
        aba->DBEdit_Mascara->setFocus();
        // Inside the tab the three list buttons carry & mnemonics; with the cursor outside, the
        // mnemonics are removed, so Alt+A/M/E reach other controls.
        dentro << aba->B_Adiciona->text() << aba->B_Modifica->text() << aba->B_Exclui->text();
        marcadoSemLimite = aba->CB_LimitarEtiquetasMultiplas->isChecked();
        mostraAba(editor, editor.TS_EntradaProducao);
        editor.TS_EntradaProducao->DBEdit_LimitePesoMinimo->setFocus();
        fora << aba->B_Adiciona->text() << aba->B_Modifica->text() << aba->B_Exclui->text();
        // Entering the tab stored the missing limit as none: the row is changed.
        descarta(editor);
    });
    QCOMPARE(dentro, (QStringList{"&Adiciona", "&Modifica", "&Exclui"}));
    QCOMPARE(fora, (QStringList{"Adiciona", "Modifica", "Exclui"}));
    QVERIFY(!marcadoSemLimite);
}

void TstDetalheLabelsEntry::altMActsOnTheLabelListOnlyFromItsTab()
{
    db::DatasetState fora = db::DatasetState::Inactive, dentro = db::DatasetState::Inactive;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, editor.TS_EntradaProducao);
        editor.TS_EntradaProducao->DBEdit_LimitePesoMinimo->setFocus();
        // Alt+M with the cursor on the production-entry tab must not start Modifica on the label
        // list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        // A mnemonic clicks its button a moment later.
        QTest::qWait(300);
        fora = aba->qryParametroEtiqueta->state();
        mostraAba(editor, aba);
        aba->DBEdit_Mascara->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        // QTRY_COMPARE polls because the mnemonic's click arrives after the key event.
        QTRY_COMPARE(aba->qryParametroEtiqueta->state(), db::DatasetState::Edit);
        dentro = aba->qryParametroEtiqueta->state();
        // The list edit is cancelled first, so only the main row is left for descarta.
        aba->qryParametroEtiqueta->cancel();
        descarta(editor);
    });
    QCOMPARE(fora, db::DatasetState::Browse);
    QCOMPARE(dentro, db::DatasetState::Edit);
}

void TstDetalheLabelsEntry::tabsPutTheCursorInTheirFirstField()
{
    QString etiquetas, entrada;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        // Showing each tab must put the cursor in that tab's first field.
        etiquetas = QApplication::focusWidget()->objectName();
        mostraAba(editor, editor.TS_EntradaProducao);
        entrada = QApplication::focusWidget()->objectName();
    });
    QCOMPARE(etiquetas, QStringLiteral("DBEdit_ID_LAYOUT_EXP"));
    QCOMPARE(entrada, QStringLiteral("DBEdit_DiasLimiteProducao"));
}

void TstDetalheLabelsEntry::adjustmentSearchesOfferTheirOperation_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operacao");
    QTest::newRow("entry") << "TP_MOV_DESOSSA_AJUSTE_ENTRADA"
                           << "E";
    QTest::newRow("exit") << "TP_MOV_DESOSSA_AJUSTE_SAIDA"
                          << "S";
}

void TstDetalheLabelsEntry::adjustmentSearchesOfferTheirOperation()
{
    QFETCH(QString, campo);
    QFETCH(QString, operacao);
    QStringList oferecidos, titulos;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_EntradaProducao);
        AoAparecer<SearchDialog> pesquisa([&](SearchDialog* dialogo) {
            oferecidos = colunaDaPesquisa(*dialogo, 0);
            for (int i = 0; i < dialogo->query()->fieldCount(); ++i)
                titulos << dialogo->query()->field(i)->name();
        });
        filho<QToolButton>(editor, QStringLiteral("SB_") + campo)->click();
        QCOMPARE(pesquisa.vistos, 1);
        descarta(editor);
    });
    // The expected codes come straight from the movement-type table, filtered by operation: 'E'
    // for entry, 'S' for exit.
    QStringList esperados = m_fixture->db().rows(
        QStringLiteral("SELECT codigo_tipo_movimentacao FROM kavro_mat.tipo_movimentacao "
                       "WHERE operacao = '%1'")
            .arg(operacao));
    oferecidos.sort();
    esperados.sort();
    // Guards against two empty lists comparing equal.
    QVERIFY(!esperados.isEmpty());
    QCOMPARE(oferecidos, esperados);
    QCOMPARE(titulos.mid(0, 3), (QStringList{"Código", "Descrição", "Espécie"}));
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

// --- label-number list -------------------------------------------------------

void TstDetalheLabelsEntry::imprimeEmpresaIsToggledAndWrittenAtOnce()
{
    const QString imprime =
        QStringLiteral("SELECT imprime_empresa FROM kavro_pcp.parametro_numero_etiqueta "
                       "WHERE id_parametro_numero_etiqueta = %1");
    QVariant aposClique, aposOutraColuna, aposEspaco, vazioAposClique;
    // Row 2's flag is set to null to test a cell that holds nothing.
    m_fixture->db().exec(QStringLiteral("UPDATE kavro_pcp.parametro_numero_etiqueta "
                                        "SET imprime_empresa = NULL "
                                        "WHERE id_parametro_numero_etiqueta = 2"));
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, aba);
        ui::DataGrid* grade = aba->DBGrid_NumeroEtiqueta;
        // The cell of label-number row 1 in the print-company column.
        const QModelIndex um = celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 1,
                                      AbaEtiquetas::colunaImprimeEmpresa);
        QVERIFY(um.isValid());
        // One click toggles the flag and writes it at once: the database reads 0 straight after.
        clica(grade, um);
        aposClique = valor(imprime.arg(1));
        // A click on another column of the same row must not toggle it again.
        clica(grade, um.siblingAtColumn(2));
        aposOutraColuna = valor(imprime.arg(1));
        grade->setFocus();
        grade->setCurrentIndex(um);
        // Space toggles it back to 1, and that is written at once too.
        QTest::keyClick(grade, Qt::Key_Space);
        aposEspaco = valor(imprime.arg(1));
        // Typing on a flag cell opens no editor.
        QTest::keyClicks(grade, QStringLiteral("7"));
        QVERIFY(!editorAberto(grade));
        const QModelIndex vazio = celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 2,
                                         AbaEtiquetas::colunaImprimeEmpresa);
        // Clicking the empty cell writes nothing, so it stays null.
        clica(grade, vazio);
        vazioAposClique = valor(imprime.arg(2));
        // An empty cell takes typing.
        grade->setCurrentIndex(vazio);
        QTest::keyClick(grade, Qt::Key_1);
        QVERIFY(editorAberto(grade));
        descarta(editor);
    });
    // The label-number list is loaded with the company passed as a parameter.
    VERIFY_TRACED(*m_trace,
                  "SELECT /*PRG #4883*/ * FROM kavro_pcp.parametro_numero_etiqueta WHERE "
                  "codigo_empresa = :codigo_empresa",
                  ":codigo_empresa");
    QCOMPARE(aposClique.toInt(), 0);
    QCOMPARE(aposOutraColuna.toInt(), 0);
    QCOMPARE(aposEspaco.toInt(), 1);
    // Either a null or an invalid QVariant counts as no value.
    QVERIFY(vazioAposClique.isNull() || !vazioAposClique.isValid());
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::labelNumberRowsAreWrittenByTheirButtonsAndAHalfTypedRowSurvivesGrava()
{
    // Clears the fields that would block a save of the parameter row, because Adiciona saves that
    // row first (see adicionaStopsWhenTheRowCannotBeSaved).
    m_fixture->db().exec(QStringLiteral("UPDATE kavro_pcp.parametros SET tara_carretilha = 0, "
                                        "tara_gancheira = 0, id_motivo_estorno = 1 "
                                        "WHERE codigo_empresa = 1"));
    listaParametros().close();
    listaParametros().open();
    int depoisDoExclui = -1;
    QVariant modificado;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, aba);
        aba->DBEdit_PesoMedioPallet->setFocus();
        ui::DataGrid* grade = aba->DBGrid_NumeroEtiqueta;
        // Modifica and a typed value, posted when the row is left.
        grade->setCurrentIndex(celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 2, 3));
        aba->B_Modifica->click();
        QCOMPARE(aba->qryParametroEtiqueta->state(), db::DatasetState::Edit);
        aba->qryParametroEtiqueta->fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA"))
            ->setValue(QStringLiteral("QX0000"));
        // post writes the modified row at once, before Grava.
        aba->qryParametroEtiqueta->post();
        modificado = valor(QStringLiteral("SELECT formato_numero_caixa FROM "
                                          "kavro_pcp.parametro_numero_etiqueta WHERE "
                                          "id_parametro_numero_etiqueta = 2"));
        // Exclui after the question.
        {
            ui::PromptScript sim({ui::PromptButton::Yes});
            aba->B_Exclui->click();
            // Exclui asks exactly this question; the scripted Yes deletes the row.
            QCOMPARE(sim.texts(), QStringList{QStringLiteral("Deseja excluir o registro ?")});
        }
        // Only row 1 remains for company 1 after the delete.
        depoisDoExclui = valor(QStringLiteral("SELECT count(*) FROM "
                                              "kavro_pcp.parametro_numero_etiqueta WHERE "
                                              "codigo_empresa = 1"))
                             .toInt();
        // Adiciona saves the parameter row first, then a new line is typed in
        // part and left pending.
        aba->B_Adiciona->click();
        // Adiciona saved the parameter row, left the editor with alterando() true, and put a new
        // line in Insert with the cursor on column 2.
        QCOMPARE(aba->qryParametroEtiqueta->state(), db::DatasetState::Insert);
        QVERIFY(editor.alterando());
        QCOMPARE(grade->currentIndex().column(), 2);
        // The first 7 opens the cell editor and the second goes into it, giving 77.
        QTest::keyClick(grade, Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QVERIFY(editorAberto(grade));
        // The typed line is still pending, not posted, when Grava is clicked; Grava must post it
        // rather than lose it.
        QCOMPARE(aba->qryParametroEtiqueta->state(), db::DatasetState::Insert);
        editor.B_Grava->click();
    });
    QCOMPARE(modificado.toString(), QStringLiteral("QX0000"));
    QCOMPARE(depoisDoExclui, 1);
    // Row 1 unchanged, plus the new row with empresa 77 and no print flag.
    QCOMPARE(m_fixture->db().rows(
                 QStringLiteral("SELECT codigo_empresa, empresa, imprime_empresa FROM "
                                "kavro_pcp.parametro_numero_etiqueta WHERE codigo_empresa = 1 "
                                "ORDER BY id_parametro_numero_etiqueta")),
             (QStringList{QStringLiteral("1\t1\t1"), QStringLiteral("1\t77\t")}));
    // Neither typed value appears as statement text: both were bound.
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("QX0000"));
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("77"));
    VERIFY_TRACED(*m_trace, "INSERT /*PRG #4883*/ INTO kavro_pcp.parametro_numero_etiqueta",
                  ":empresa");
    // Update and delete find their row by the old key, sent as a parameter.
    VERIFY_TRACED(*m_trace, "UPDATE /*PRG #4883*/ kavro_pcp.parametro_numero_etiqueta n",
                  ":OLD_id_parametro_numero_etiqueta");
    VERIFY_TRACED(*m_trace, "DELETE /*PRG #4883*/ FROM kavro_pcp.parametro_numero_etiqueta",
                  ":OLD_id_parametro_numero_etiqueta");
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::adicionaStopsWhenTheRowCannotBeSaved()
{
    // A null motivo estorno makes the parameter row unsavable, so Adiciona must stop.
    m_fixture->db().exec(QStringLiteral(
        "UPDATE kavro_pcp.parametros SET id_motivo_estorno = NULL WHERE codigo_empresa = 1"));
    listaParametros().close();
    listaParametros().open();
    QStringList avisos;
    db::DatasetState estado = db::DatasetState::Inactive;
    int linhas = 0;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, aba);
        ui::PromptScript respostas;
        // Adiciona tries the parameter row first. On failure exactly one message names the missing
        // field, and the list stays in Browse with its 2 rows.
        aba->B_Adiciona->click();
        avisos = respostas.texts();
        estado = aba->qryParametroEtiqueta->state();
        linhas = aba->modeloEtiqueta->rowCount();
        descarta(editor);
    });
    QCOMPARE(avisos.size(), 1);
    QVERIFY(avisos.first().startsWith(QStringLiteral("O Campo \"Motivo Estorno Última Pesagem\"")));
    QCOMPARE(estado, db::DatasetState::Browse);
    QCOMPARE(linhas, 2);
}

void TstDetalheLabelsEntry::sqlDialogStoresTheWholeTextEvenWhenEmptied()
{
    QString titulo, mostrado;
    QVariant guardado;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        // The dialog shows the current SQL under its title. Clearing it and confirming must store
        // an empty text.
        AoAparecer<TF_ParametroSQL> dialogo([&](TF_ParametroSQL* sql) {
            titulo = sql->windowTitle();
            mostrado = sql->texto();
            sql->Memo1->clear();
            sql->SpeedButton2->click();
        });
        // This button edits SQL_CARNE_COM_OSSO, yet the window title expected below is "SQL Código
        // de Barras".
        editor.TS_Etiquetas->B_SQLEtiquetaTendal->click();
        guardado = editor.parametros().value(QStringLiteral("SQL_CARNE_COM_OSSO"));
        descarta(editor);
    });
    QCOMPARE(titulo, QStringLiteral("SQL Código de Barras"));
    QVERIFY(mostrado.startsWith(QStringLiteral("SELECT C.SEQUENCIA, C.PESO")));
    // isEmpty on the string accepts both a null and an empty column.
    QVERIFY(guardado.toString().isEmpty());
}

// SQL_CODIGO_BARRAS is VARCHAR2(4000): a longer text is refused by the
// window's title and the dialog stays open with the text as typed.
void TstDetalheLabelsEntry::sqlDialogRefusesATextLongerThanItsColumn()
{
    QStringList avisos;
    bool ficouAberto = false;
    QVariant guardado;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        const QVariant antes = editor.parametros().value(QStringLiteral("SQL_CODIGO_BARRAS"));
        AoAparecer<TF_ParametroSQL> dialogo([&](TF_ParametroSQL* sql) {
            // 4001 characters is one over the column. The dialog must show the prompt and stay
            // open, still holding all 4001.
            sql->setTexto(QString(4001, u'x'));
            ui::PromptScript respostas;
            sql->SpeedButton2->click();
            avisos = respostas.texts();
            ficouAberto = sql->isVisible() && sql->texto().size() == 4001;
            // Exactly 4000 is accepted, which closes the dialog so the button's click returns.
            sql->setTexto(QString(4000, u'y'));
            sql->SpeedButton2->click();
        });
        editor.TS_Etiquetas->B_SQLCodigoBarras->click();
        QCOMPARE(dialogo.vistos, 1);
        // The accepted text must have changed the column.
        QVERIFY(antes != editor.parametros().value(QStringLiteral("SQL_CODIGO_BARRAS")));
        guardado = editor.parametros().value(QStringLiteral("SQL_CODIGO_BARRAS"));
        descarta(editor);
    });
    QCOMPARE(avisos, QStringList{QStringLiteral("O texto é longo demais para o campo \"SQL Código "
                                                "de Barras\".\rO campo aceita no máximo 4000 "
                                                "caracteres.")});
    QVERIFY(ficouAberto);
    QCOMPARE(guardado.toString(), QString(4000, u'y'));
}

// The column counts characters: 3999 letters and an emoji (two halves of
// the text) fill it, and are taken, saved and read back as they were.
void TstDetalheLabelsEntry::sqlDialogCountsCharactersAsItsColumnDoes()
{
    // QString::size() is 4001 here while caracteres() counts 4000, so a limit counted in QString
    // units would wrongly refuse it.
    const QString texto = QString(3999, u'x') + QString::fromUtf8("\xF0\x9F\x90\x84");
    QStringList avisos;
    bool fechou = false;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        AoAparecer<TF_ParametroSQL> dialogo([&](TF_ParametroSQL* sql) {
            sql->setTexto(texto);
            ui::PromptScript respostas;
            sql->SpeedButton2->click();
            avisos = respostas.texts();
            fechou = !sql->isVisible();
        });
        editor.TS_Etiquetas->B_SQLCodigoBarras->click();
        QCOMPARE(dialogo.vistos, 1);
        // Saving must close the editor; the read-back below goes through the database.
        editor.B_Grava->click();
        QVERIFY2(!editor.isVisible(), qPrintable(m_fixture->erros.join(" | ")));
    });
    QCOMPARE(avisos, QStringList());
    QVERIFY(fechou);
    QCOMPARE(m_fixture->gravado(1, QStringLiteral("SQL_CODIGO_BARRAS")).toString(), texto);
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::maskHelpWindowShowsTheExplanation()
{
    QString titulo, texto, dica;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_Etiquetas);
        dica = editor.TS_Etiquetas->DBEdit_Mascara->toolTip();
        // std::function<void(T*)> takes a lambda with a QWidget* parameter, because the dialog
        // pointer converts to its base.
        AoAparecer<TF_ParametroDetalheHintRastreabilidade> ajuda([&](QWidget* janela) {
            titulo = janela->windowTitle();
            texto = filho<QPlainTextEdit>(*janela, QStringLiteral("Memo1"))->toPlainText();
        });
        editor.TS_Etiquetas->B_HintRastreabilidade->click();
        QCOMPARE(ajuda.vistos, 1);
    });
    QCOMPARE(titulo, QStringLiteral("Mascara Código Rastreabilidade"));
    // The help box uses \n between its 7 lines, while the field's tooltip uses \r\n.
    const QStringList linhas = texto.split(u'\n');
    QCOMPARE(linhas.size(), 7);
    QCOMPARE(linhas.at(0), QStringLiteral("Exemplo de Máscara: ssss/dd/mm/aa-XX-Y-Z"));
    QCOMPARE(linhas.at(1), QString());
    QCOMPARE(linhas.at(6), QStringLiteral("Z - Idade aproximada (1, 2 ou 3)"));
    QCOMPARE(
        dica.split(QStringLiteral("\r\n")).mid(0, 3),
        (QStringList{QStringLiteral("Exemplo de Máscara."), QStringLiteral("ssss/dd/mm/aa-XX-Y-Z"),
                     QStringLiteral("ssss - Número de controle veterinário (Nº do SIF) do "
                                    "estabelecimento de abate;")}));
}

// --- production entry --------------------------------------------------------

void TstDetalheLabelsEntry::phRuleEmptiesThePhLimitsOnlyWhenUnchecked()
{
    // Opened with the rule unchecked: the pH limits are disabled, but PH_MINIMO keeps its 5.4.
    m_fixture->db().exec(QStringLiteral(
        "UPDATE kavro_pcp.parametros SET desclassifica_carcarca_ph = 0 WHERE codigo_empresa = 1"));
    listaParametros().close();
    listaParametros().open();
    bool habilitadoAoAbrir = true, habilitadoMarcado = false, habilitadoDesmarcado = true;
    QVariant minimoAoAbrir, minimoDesmarcado, maximoDesmarcado;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        habilitadoAoAbrir = aba->DBEdit_PHMinimo->isEnabled() || aba->DBEdit_PHMaximo->isEnabled();
        minimoAoAbrir = editor.parametros().value(QStringLiteral("PH_MINIMO"));
        // Checking the rule enables both limits. Unchecking disables them again and empties both
        // columns.
        marca(aba->DBCheckBox_DesclassificaPH);
        habilitadoMarcado = aba->DBEdit_PHMinimo->isEnabled() && aba->DBEdit_PHMaximo->isEnabled();
        marca(aba->DBCheckBox_DesclassificaPH);
        habilitadoDesmarcado =
            aba->DBEdit_PHMinimo->isEnabled() || aba->DBEdit_PHMaximo->isEnabled();
        minimoDesmarcado = editor.parametros().value(QStringLiteral("PH_MINIMO"));
        maximoDesmarcado = editor.parametros().value(QStringLiteral("PH_MAXIMO"));
        descarta(editor);
    });
    QVERIFY(!habilitadoAoAbrir);
    QCOMPARE(minimoAoAbrir.toDouble(), 5.4);
    QVERIFY(habilitadoMarcado);
    QVERIFY(!habilitadoDesmarcado);
    QVERIFY(minimoDesmarcado.isNull());
    QVERIFY(maximoDesmarcado.isNull());
}

void TstDetalheLabelsEntry::coldLossRuleClearsTheAdjustmentTypes()
{
    bool habilitadoAoAbrir = false, habilitadoDesmarcado = true;
    QStringList limpos;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        // On opening, both adjustment fields are enabled, and the entry description is read from
        // movement type 115.
        habilitadoAoAbrir = aba->ajusteEntrada->habilitado() && aba->ajusteSaida->habilitado() &&
                            aba->ajusteEntrada->botao()->isEnabled();
        QCOMPARE(aba->ajusteEntrada->descricao()->text(),
                 valor(QStringLiteral("SELECT descricao FROM kavro_mat.tipo_movimentacao WHERE "
                                      "codigo_tipo_movimentacao = 115"))
                     .toString());
        // Unchecking the cold-loss rule disables both adjustment fields and empties their codes
        // and descriptions.
        marca(aba->DBCheckBox_QuebraFrioDesossa);
        habilitadoDesmarcado = aba->ajusteEntrada->habilitado() || aba->ajusteSaida->habilitado() ||
                               aba->ajusteSaida->botao()->isEnabled();
        for (const char* coluna : {"TP_MOV_DESOSSA_AJUSTE_ENTRADA", "TP_MOV_DESOSSA_AJUSTE_SAIDA",
                                   "DESC_AJUSTE_DESOSSA_ENTRADA", "DESC_AJUSTE_DESOSSA_SAIDA"})
            limpos << db::variantToText(editor.parametros().value(QString::fromLatin1(coluna)));
        descarta(editor);
    });
    QVERIFY(habilitadoAoAbrir);
    QVERIFY(!habilitadoDesmarcado);
    QCOMPARE(limpos, (QStringList{"", "", "", ""}));

    // Opened with the box unchecked: disabled and stale codes cleared.
    m_fixture->db().exec(
        QStringLiteral("UPDATE kavro_pcp.parametros SET "
                       "utiliza_quebra_frio_desossa = 0 WHERE codigo_empresa = 1"));
    listaParametros().close();
    listaParametros().open();
    QVariant entrada;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        habilitadoAoAbrir = editor.TS_EntradaProducao->ajusteEntrada->habilitado();
        entrada = editor.parametros().value(QStringLiteral("TP_MOV_DESOSSA_AJUSTE_ENTRADA"));
        descarta(editor);
    });
    QVERIFY(!habilitadoAoAbrir);
    QVERIFY(entrada.isNull());
}

void TstDetalheLabelsEntry::adjustmentEntryRefusesAnExitType()
{
    ui::PromptScript respostas;
    QString descricao;
    QWidget* foco = nullptr;
    QWidget* campo = nullptr;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        campo = aba->ajusteEntrada->codigo();
        // Type 210 is not an entry type: a message is shown, the cursor returns to the code field,
        // and the description stays empty.
        digita(aba->ajusteEntrada->codigo(), QStringLiteral("210"), aba->DBEdit_LimitePesoMinimo);
        foco = QApplication::focusWidget();
        descricao = aba->ajusteEntrada->descricao()->text();
        descarta(editor);
    });
    QCOMPARE(respostas.texts(),
             QStringList{QStringLiteral(
                 "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!")});
    QCOMPARE(foco, campo);
    QCOMPARE(descricao, QString());
    // The typed code was sent as a parameter, never as statement text.
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("210"));
}

void TstDetalheLabelsEntry::addedReturnProduct_data()
{
    QTest::addColumn<int>("produto");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("mostrado");
    // A product with piece type 3 is stored with 3 and shown as Dianteiro.
    QTest::newRow("piece type 3") << 43 << 3 << "Dianteiro";
    // The product inserted below has no piece type: it is stored as 1 and shown as Traseiro.
    QTest::newRow("empty piece type") << 9001 << 1 << "Traseiro";
}

void TstDetalheLabelsEntry::addedReturnProduct()
{
    QFETCH(int, produto);
    QFETCH(int, tipo);
    QFETCH(QString, mostrado);
    // A 'CCO' product with a null piece type, which the search must offer.
    m_fixture->db().exec(QStringLiteral(
        "INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, "
        "tipo_classificacao, tipo_peca, ativo) VALUES (9001, '990001', 'Costela Teste', 'CCO', "
        "NULL, 'D')"));
    QStringList oferecidos, titulos;
    QStringList gravado;
    QString celulaTipo;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        AoAparecer<SearchDialog> pesquisa([&](SearchDialog* dialogo) {
            for (int i = 0; i < dialogo->query()->fieldCount(); ++i)
                titulos << dialogo->query()->field(i)->name();
            oferecidos = colunaDaPesquisa(*dialogo, 0);
            // Picked by the ID field, so the inserted 9001 must be among the rows offered.
            escolhe(*dialogo, QStringLiteral("ID"), produto);
        });
        aba->B_AdicionaProduto->click();
        QCOMPARE(pesquisa.vistos, 1);
        // Read while the editor is still open: the product row is written as soon as it is picked.
        gravado = m_fixture->db().rows(
            QStringLiteral(
                "SELECT id_parametros, tipo_peca_retorno, retorno_mp_etiqueta_por_peca "
                "FROM kavro_pcp.parametros_produto_retorno WHERE sequencial_produto = ") +
            QString::number(produto));
        const QModelIndex indice =
            celula(aba->cxGridProdutosRetornoMP, QStringLiteral("SEQUENCIAL_PRODUTO"), produto, 5);
        celulaTipo = indice.data().toString();
        descarta(editor);
    });
    QCOMPARE(titulos.mid(0, 3), (QStringList{"ID", "Código", "Descrição"}));
    // 22 and 29 are already on record 1, so they are not offered again.
    QVERIFY(!oferecidos.contains(QStringLiteral("22")));
    QVERIFY(!oferecidos.contains(QStringLiteral("29")));
    QVERIFY(oferecidos.contains(QStringLiteral("23")));
    QVERIFY(!oferecidos.contains(QStringLiteral("1")));  // not 'CCO'
    QVERIFY(!oferecidos.contains(QStringLiteral("39"))); // 'I'
    // Record 1, the piece type, and 0 for the per-piece label.
    QCOMPARE(gravado, QStringList{QStringLiteral("1\t%1\t0").arg(tipo)});
    VERIFY_TRACED(*m_trace, "insert into kavro_pcp.parametros_produto_retorno",
                  ":RETORNO_MP_ETIQUETA_POR_PECA");
    VERIFY_TRACED(*m_trace,
                  "select codigo_produto, descricao, tipo_peca from kavro_ven.produto where "
                  "sequencial_produto = :sequencial_produto",
                  ":sequencial_produto");
    VERIFY_TRACED(*m_trace, "and ppr.id_parametros = :id_parametros order by p.codigo_produto",
                  ":id_parametros");
    QCOMPARE(celulaTipo, mostrado);
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::returnProductOfANewUnsavedRowIsWritten()
{
    QVariant id;
    QStringList gravado;
    m_fixture->novo([&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        // A new row already carries ID_PARAMETROS before it is saved.
        id = editor.parametros().value(QStringLiteral("ID_PARAMETROS"));
        AoAparecer<SearchDialog> pesquisa(
            [&](SearchDialog* dialogo) { escolhe(*dialogo, QStringLiteral("ID"), 30); });
        // The product is written under that id even though the parameter row itself is then
        // discarded.
        aba->B_AdicionaProduto->click();
        gravado = m_fixture->db().rows(QStringLiteral(
            "SELECT id_parametros, sequencial_produto FROM kavro_pcp.parametros_produto_retorno "
            "WHERE sequencial_produto = 30"));
        descarta(editor);
    });
    QVERIFY(id.isValid() && !id.isNull());
    QCOMPARE(gravado, QStringList{db::variantToText(id) + QStringLiteral("\t30")});
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::removingAReturnProduct()
{
    QStringList perguntas, perguntasVazia;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        ui::DataGrid* grade = aba->cxGridProdutosRetornoMP;
        // The grid row of product 29.
        grade->setCurrentIndex(celula(grade, QStringLiteral("SEQUENCIAL_PRODUTO"), 29, 3));
        ui::PromptScript sim({ui::PromptButton::Yes});
        aba->B_RemoveProduto->click();
        perguntas = sim.texts();
    });
    QCOMPARE(perguntas, QStringList{QStringLiteral("Deseja excluir o registro?")});
    // Only 22 is left on record 1, and the delete went by the old key as a parameter.
    QCOMPARE(m_fixture->db().rows(QStringLiteral(
                 "SELECT sequencial_produto FROM kavro_pcp.parametros_produto_retorno "
                 "WHERE id_parametros = 1")),
             QStringList{QStringLiteral("22")});
    VERIFY_TRACED(*m_trace, "delete kavro_pcp.parametros_produto_retorno",
                  ":old_id_parametros_produto_retorno");

    // Record 2 has no products: Remove asks nothing and deletes nothing.
    m_fixture->altera(2, [&](TF_ParametroDetalhe& editor) {
        mostraAba(editor, editor.TS_EntradaProducao);
        ui::PromptScript sim({ui::PromptButton::Yes});
        editor.TS_EntradaProducao->B_RemoveProduto->click();
        perguntasVazia = sim.texts();
    });
    QVERIFY(perguntasVazia.isEmpty());
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

void TstDetalheLabelsEntry::pieceTypeChosenInTheCellIsWrittenAtOnce()
{
    QVariant tipo, etiqueta;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEntradaProducao* aba = editor.TS_EntradaProducao;
        mostraAba(editor, aba);
        ui::DataGrid* grade = aba->cxGridProdutosRetornoMP;
        const QModelIndex indice = celula(grade, QStringLiteral("SEQUENCIAL_PRODUTO"), 22, 5);
        grade->setFocus();
        grade->setCurrentIndex(indice);
        // Opens the cell's combo editor inside the viewport.
        grade->edit(indice);
        auto* combo = grade->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Dianteiro")));
        // Return commits the combo, and the type is written at once: Dianteiro is stored as 3.
        QTest::keyClick(combo, Qt::Key_Return);
        tipo = valor(QStringLiteral("SELECT tipo_peca_retorno FROM "
                                    "kavro_pcp.parametros_produto_retorno WHERE "
                                    "sequencial_produto = 22"));
        // A click on column 6 toggles the per-piece label, which is written at once as 1.
        clica(grade, indice.siblingAtColumn(6));
        etiqueta = valor(QStringLiteral("SELECT retorno_mp_etiqueta_por_peca FROM "
                                        "kavro_pcp.parametros_produto_retorno WHERE "
                                        "sequencial_produto = 22"));
    });
    QCOMPARE(tipo.toInt(), 3);
    QCOMPARE(etiqueta.toInt(), 1);
    VERIFY_TRACED(*m_trace, "update kavro_pcp.parametros_produto_retorno",
                  ":old_id_parametros_produto_retorno");
    QVERIFY_NO_ERRORS(m_fixture->erros);
}

// --- failures and permissions -------------------------------------------------

void TstDetalheLabelsEntry::aRefusedWriteKeepsTheRowAndIsSentAgain()
{
    int linhasNaGrade = 0;
    db::DatasetState estado = db::DatasetState::Browse;
    QStringList depois;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* aba = editor.TS_Etiquetas;
        mostraAba(editor, aba);
        db::Query& lista = *aba->qryParametroEtiqueta;
        lista.append();
        // Too long for the column: the database refuses the insert.
        lista.fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA"))
            ->setValue(QString(40, QLatin1Char('9')));
        // The database refuses the insert, and the editor stays open.
        editor.B_Grava->click();
        QVERIFY(editor.isVisible());
        // The refused line is kept: the list is still in Insert, with 3 rows in the grid.
        estado = lista.state();
        linhasNaGrade = aba->modeloEtiqueta->rowCount();
        // With a value that fits, the same pending line posts.
        lista.fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA"))->setValue(QStringLiteral("999"));
        lista.post();
        depois = m_fixture->db().rows(
            QStringLiteral("SELECT formato_numero_caixa FROM kavro_pcp.parametro_numero_etiqueta "
                           "WHERE codigo_empresa = 1 ORDER BY id_parametro_numero_etiqueta"));
        descarta(editor);
    });
    // Exactly one error was logged, carrying the database's error code.
    QCOMPARE(m_fixture->erros.size(), 1);
    QVERIFY2(m_fixture->erros.first().contains(QStringLiteral("ORA-12899")),
             qPrintable(m_fixture->erros.first()));
    QCOMPARE(estado, db::DatasetState::Insert);
    QCOMPARE(linhasNaGrade, 3);
    // The two existing rows plus the corrected one.
    QCOMPARE(depois, (QStringList{"000000000", "00000000", "999"}));
}

// A user who may not change opens the row read-only: no list row goes into
// edit, whatever the grid is offered, and the editor closes without a write.
void TstDetalheLabelsEntry::userWithoutUpdateChangesNoList()
{
    // Read-only permissions, set before the editor opens.
    m_fixture->setPermissoes(0, 1, 0);
    const QString numeros =
        QStringLiteral("SELECT id_parametro_numero_etiqueta, empresa, imprime_empresa FROM "
                       "kavro_pcp.parametro_numero_etiqueta ORDER BY 1");
    const QString retorno = QStringLiteral(
        "SELECT id_parametros_produto_retorno, sequencial_produto, tipo_peca_retorno, "
        "retorno_mp_etiqueta_por_peca FROM kavro_pcp.parametros_produto_retorno ORDER BY 1");
    // Snapshots taken before, compared after, to prove no table changed.
    const QStringList numerosAntes = m_fixture->db().rows(numeros);
    const QStringList retornoAntes = m_fixture->db().rows(retorno);
    QStringList avisos;
    bool algumHabilitado = true;
    bool fechou = false;
    db::DatasetState estadoDaLista = db::DatasetState::Inactive;
    db::DatasetState estadoDosProdutos = db::DatasetState::Inactive;
    m_fixture->altera(1, [&](TF_ParametroDetalhe& editor) {
        AbaEtiquetas* etiquetas = editor.TS_Etiquetas;
        AbaEntradaProducao* entrada = editor.TS_EntradaProducao;
        mostraAba(editor, etiquetas);
        // All list buttons on both tabs must be disabled.
        algumHabilitado = etiquetas->B_Adiciona->isEnabled() ||
                          etiquetas->B_Modifica->isEnabled() || etiquetas->B_Exclui->isEnabled() ||
                          entrada->B_AdicionaProduto->isEnabled() ||
                          entrada->B_RemoveProduto->isEnabled();
        ui::DataGrid* grade = etiquetas->DBGrid_NumeroEtiqueta;
        clica(grade, celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 1,
                            AbaEtiquetas::colunaImprimeEmpresa));
        // Created after the first click, so only the refusals of the later actions are counted:
        // four, each with the same message.
        ui::PromptScript recusas;
        // A double click, typing and Space in the grid put no row into edit.
        const QModelIndex empresa =
            celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 1, 2);
        clica(grade, empresa);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {},
                           grade->visualRect(empresa).center());
        QTest::keyClicks(grade, QStringLiteral("7"));
        grade->setCurrentIndex(celula(grade, QStringLiteral("ID_PARAMETRO_NUMERO_ETIQUETA"), 1,
                                      AbaEtiquetas::colunaImprimeEmpresa));
        QTest::keyClick(grade, Qt::Key_Space);
        db::Query& lista = *etiquetas->qryParametroEtiqueta;
        estadoDaLista = lista.state();
        // What the grid and the buttons no longer offer is refused by the list itself.
        QVERIFY_THROWS_EXCEPTION(db::Abort, lista.edit());
        QCOMPARE(lista.state(), db::DatasetState::Browse);
        QVERIFY_THROWS_EXCEPTION(db::Abort, lista.remove());
        db::Query& produtos = *entrada->Q_ProdutosRetornoMP;
        QVERIFY_THROWS_EXCEPTION(db::Abort, produtos.edit());
        QCOMPARE(produtos.state(), db::DatasetState::Browse);
        QVERIFY_THROWS_EXCEPTION(db::Abort, produtos.remove());
        mostraAba(editor, entrada);
        clica(
            entrada->cxGridProdutosRetornoMP,
            celula(entrada->cxGridProdutosRetornoMP, QStringLiteral("SEQUENCIAL_PRODUTO"), 22, 6));
        estadoDosProdutos = produtos.state();
        avisos = recusas.texts();
        // Leaving needs no write: Esc closes at once.
        QTest::keyClick(entrada->cxGridProdutosRetornoMP, Qt::Key_Escape);
        fechou = !editor.isVisible();
    });
    QVERIFY(!algumHabilitado);
    QVERIFY(fechou);
    QCOMPARE(estadoDaLista, db::DatasetState::Browse);
    QCOMPARE(estadoDosProdutos, db::DatasetState::Browse);
    QCOMPARE(avisos.size(), 4);
    for (const QString& aviso : avisos)
        QCOMPARE(aviso, QStringLiteral("Usuário sem permissão para alterar registros!"));
    QCOMPARE(m_fixture->db().rows(numeros), numerosAntes);
    QCOMPARE(m_fixture->db().rows(retorno), retornoAntes);
}

// QTEST_MAIN creates the QApplication and runs the slots, calling init before and cleanup after
// each test.
QTEST_MAIN(TstDetalheLabelsEntry)
#include "tst_labels_entry.moc"
