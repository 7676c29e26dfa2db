/*
 * Drives the stock and production tabs of the parameter detail editor as a user would: code fields
 * with their search dialogs and exit checks, check boxes that enable or clear dependent fields,
 * the execution-hour mask, numeric limits and the session's number format. Each test opens the
 * editor through DetalheFixture, with altera for a stored company row or novo for a new one, while
 * a PromptScript answers its message boxes in order. The helpers show the field's page, focus it
 * and type as keys. Checks cover the editor's row, the database after the editor closes, the
 * fixture's error list, and the TraceFile of executed statements. The trace checks expect the
 * statements with their bind names, and the typed values themselves must not be traced.
 */
#include "DetalheFixture.h"
#include "NoErrors.h"
#include "TraceFile.h"
#include "detail/AbaEstoque.h"
#include "detail/AbaProducao.h"
#include "detail/CampoCodigo.h"
#include "detail/TF_ParametroDetalhe.h"
#include "module/ModalWatcher.h"
#include "parameterlist/TF_Parametro.h"
#include "parameters/HorarioExecucao.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMaskEdit.h"
#include "platform/ui/DBNumEdit.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/PromptScript.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {

// The editor opens modally; the platform may activate it a moment later, and
// only the active window takes the cursor.
void ativa(TF_ParametroDetalhe& detalhe)
{
    // Activations still queued (the list's) are let through first.
    QCoreApplication::processEvents();
    detalhe.activateWindow();
    // Fails the test if the window is not active within the wait. The focus checks that follow
    // depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&detalhe));
}

// Makes current every page on the way to `widget`, so that it can take the cursor.
void mostra(QWidget* widget)
{
    // Walks up from the widget. A QTabWidget holds its pages in a QStackedWidget, so any ancestor
    // whose parent is such a stack is a page and is made current. Nested tabs, such as the
    // movement-type pages inside the stock tab, are all opened on the way up.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pilha)
            continue;
        if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            abas->setCurrentWidget(w);
    }
}

// Puts the cursor in the field and types over what it shows.
void digita(QWidget* campo, const QString& texto)
{
    // The page is shown first because a widget on a hidden page cannot take focus. hasFocus then
    // fails the test for a hidden or disabled field instead of typing into it.
    mostra(campo);
    campo->setFocus();
    QVERIFY(campo->hasFocus());
    // Selecting all and pressing Delete empties the field through the keyboard, as a user edit
    // would. An empty texto just leaves it empty, which apaga uses.
    if (auto* edit = qobject_cast<QLineEdit*>(campo))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(campo))
        spin->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    if (!texto.isEmpty())
        QTest::keyClicks(campo, texto);
}

// A click on the box itself (the widget may be wider than its caption).
void clica(QCheckBox* caixa)
{
    mostra(caixa);
    // 6 pixels from the left edge, at half height.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
}

// The cursor leaves the field as the user moves on.
void sai(QWidget* campo)
{
    // Tab moves the cursor on, and tests then check whether the editor accepted the value or kept
    // the cursor in the field.
    QTest::keyClick(campo, Qt::Key_Tab);
}

// Reads the editor's current row, not the database. A null QVariant means the column is null
// there.
QVariant valor(TF_ParametroDetalhe& detalhe, const QString& coluna)
{
    return detalhe.parametros().fieldByName(coluna)->value();
}

// String form of the same row column, used for the description columns.
QString texto(TF_ParametroDetalhe& detalhe, const QString& coluna)
{
    return detalhe.parametros().fieldByName(coluna)->asString();
}

// A code field counts as enabled only when both its edit and its search button are. Some tests
// also check that the two never differ.
bool habilitado(const CampoCodigo* campo)
{
    return campo->codigo()->isEnabled() && campo->botao()->isEnabled();
}

// Stops the whole run with qFatal when the named child is missing, so callers never receive a null
// pointer.
template <class T> T* filho(QWidget* janela, const QString& nome)
{
    T* achado = janela->findChild<T*>(nome);
    if (!achado)
        qFatal("no child %s", qPrintable(nome));
    return achado;
}

// The codes (first column) the search dialog lists, fetched to the end.
QStringList codigosListados(QWidget* dialogo)
{
    // Fetches every batch before counting; without the loop, rowCount would cover only the rows
    // fetched so far.
    ui::DatasetModel* modelo =
        filho<ui::DataGrid>(dialogo, QStringLiteral("DBGrid1"))->datasetModel();
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());
    QStringList codigos;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        codigos << modelo->index(linha, 0).data().toString();
    return codigos;
}

// Types the text into the search dialog and searches with the column and
// operator the field preselected.
void pesquisa(QWidget* dialogo, const QString& texto)
{
    // The dialog must be active before its word box can take the cursor.
    dialogo->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialogo));
    auto* palavra = filho<QLineEdit>(dialogo, QStringLiteral("Word_Search"));
    palavra->setFocus();
    palavra->selectAll();
    // insert replaces the selected text, so the box holds just texto before B_Localizar runs the
    // search.
    palavra->insert(texto);
    QTest::mouseClick(filho<QToolButton>(dialogo, QStringLiteral("B_Localizar")), Qt::LeftButton);
}

// Takes the column list as %1 and the company code as %2. rows() over it joins the columns with
// tabs, and a null shows as nothing between the tabs.
const QString kSelecionaEmpresa =
    QStringLiteral("select %1 from KAVRO_PCP.PARAMETROS where CODIGO_EMPRESA = %2");
// Takes a SET clause as %1 and the company code as %2.
const QString kAtualizaEmpresa =
    QStringLiteral("update KAVRO_PCP.PARAMETROS set %1 where CODIGO_EMPRESA = %2");

} // namespace

class TstEstoqueProducao : public QObject {
    Q_OBJECT

private slots:
    // The trace is made before the fixture, and cleanup destroys them in reverse order, so the
    // trace exists for the whole life of the editor's statements.
    void init()
    {
        m_trace = std::make_unique<TraceFile>();
        m_fx = std::make_unique<DetalheFixture>();
    }
    void cleanup()
    {
        m_fx.reset();
        m_trace.reset();
    }

    void filledMovementTypesAreLockedAndNovoOpensThemAll_data();
    void filledMovementTypesAreLockedAndNovoOpensThemAll();
    void expeditionColdLossBoxDrivesItsTwoTypes();
    void expeditionColdLossTypesAreSaved();
    void expiredProductAlertDrivesTheDays();
    void newOnlyCheckBoxes_data();
    void newOnlyCheckBoxes();
    void requireCheckRefusesACodeOfTheWrongKind_data();
    void requireCheckRefusesACodeOfTheWrongKind();
    void exitChecksDescribeTheTypedCode_data();
    void exitChecksDescribeTheTypedCode();
    void balanceFieldsDescribeAgainOnEntering();
    void searchButtonFillsTheCodeAndItIsSaved();
    void everySearchStatementRuns_data();
    void everySearchStatementRuns();
    void horarioExecucao_data();
    void horarioExecucao();
    void keysAfterTheSaveRuleLandInTheHour();
    void stoppageControlDrivesIdleTime();
    void secondCopyLimitFromOneToNine_data();
    void secondCopyLimitFromOneToNine();
    void eachTabPutsTheCursorInItsFirstField();
    void nullNumbersShowEmptyAndStayNull_data();
    void nullNumbersShowEmptyAndStayNull();
    void numbersReadInTheSessionFormat_data();
    void numbersReadInTheSessionFormat();

private:
    void apaga(QWidget* campo);

    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<DetalheFixture> m_fx;
};

// Empties a field the test left refused and leaves it, so that the editor may close.
void TstEstoqueProducao::apaga(QWidget* campo)
{
    digita(campo, QString());
    sai(campo);
}

// Company 1 has every movement type filled and company 2 three. Only the filled ones that the tab
// calls lockable are expected to be locked.
void TstEstoqueProducao::filledMovementTypesAreLockedAndNovoOpensThemAll_data()
{
    QTest::addColumn<int>("empresa");
    QTest::newRow("company 1, every type filled") << 1;
    QTest::newRow("company 2, three types filled") << 2;
}

// On a stored row, filled lockable movement types are disabled. Clicking Novo empties every code,
// opens all fields but the cold-loss pair, and moves the cursor to PRODUCAO.
void TstEstoqueProducao::filledMovementTypesAreLockedAndNovoOpensThemAll()
{
    QFETCH(int, empresa);
    // The single No answers the question asked when the editor closes.
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->altera(empresa, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        // 35 code fields sit on the stock tab. The loop compares each one with its own column in
        // the row.
        QCOMPARE(estoque.campos().size(), 35);
        int travados = 0;
        for (CampoCodigo* campo : estoque.campos()) {
            const QString coluna = campo->definicao().campo;
            // The cold-loss pair follows its check box and is tested on its own.
            if (coluna.startsWith(QLatin1String("TP_MOV_EXPEDICAO_AJUSTE")))
                continue;
            const bool preenchido = !valor(detalhe, coluna).isNull();
            // Locked means filled and lockable; an empty lockable field stays open.
            const bool travado = preenchido && estoque.travavel(coluna);
            QVERIFY2(habilitado(campo) == !travado, qPrintable(coluna));
            QCOMPARE(campo->codigo()->isEnabled(), campo->botao()->isEnabled());
            // The bool adds as 0 or 1: company 1 ends with 31 locked fields, company 2 with 3.
            travados += travado;
        }
        QCOMPARE(travados, empresa == 1 ? 31 : 3);
        // The beneficiamento pair is never locked.
        QVERIFY(habilitado(estoque.campo(QStringLiteral("TP_MOV_ENTRADA_BENEFICIAMENTO"))));
        QCOMPARE(estoque.PageControl_TiposMovimento->currentIndex(), 0);

        // The new row's show sequence brings the page "Produção" back.
        estoque.PageControl_TiposMovimento->setCurrentIndex(4);
        QTest::mouseClick(detalhe.B_Novo, Qt::LeftButton);
        QCOMPARE(estoque.PageControl_TiposMovimento->currentIndex(), 0);
        QVERIFY_NO_ERRORS(m_fx->erros);
        // After Novo the editor is inserting, and every code must be empty both in its edit and in
        // the row.
        QVERIFY(detalhe.inserindo());
        for (CampoCodigo* campo : estoque.campos()) {
            const QString coluna = campo->definicao().campo;
            QVERIFY2(campo->codigo()->text().isEmpty(), qPrintable(coluna));
            QVERIFY2(valor(detalhe, coluna).isNull(), qPrintable(coluna));
            // The cold-loss types follow their box, unticked on a new row.
            const bool ajuste = coluna.startsWith(QLatin1String("TP_MOV_EXPEDICAO_AJUSTE"));
            QVERIFY2(habilitado(campo) == !ajuste, qPrintable(coluna));
        }
        QVERIFY(estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->isEnabled());
        QVERIFY(!estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->isChecked());
        // QTRY waits because the cursor moves through queued events after the new row is shown.
        QTRY_COMPARE(QApplication::focusWidget(), estoque.campo(QStringLiteral("PRODUCAO"))->codigo());
        // The expired-product rule runs on the new row: days disabled and empty.
        QVERIFY(!estoque.DBEdit_DIAS_AVENCER_INVENTARIO->isEnabled());
        QVERIFY(valor(detalhe, QStringLiteral("DIAS_AVENCER_INVENTARIO")).isNull());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    // "&Novo" saved the company's row unchanged; the new row was not kept.
    QCOMPARE(m_fx->db().value(kSelecionaEmpresa.arg(QStringLiteral("PRODUCAO")).arg(empresa)),
             QVariant(101.0));
    // Only the two company rows remain in the table.
    QCOMPARE(m_fx->db().value(QStringLiteral("select count(*) from KAVRO_PCP.PARAMETROS")).toInt(),
             2);
}

// On company 2 the box enables both cold-loss types. Unticking it disables them and nulls both
// codes and both descriptions, and ticking again leaves them empty. The last untick before saving
// stores the flag as 0 with two nulls, which rows() shows as "0\t\t".
void TstEstoqueProducao::expeditionColdLossBoxDrivesItsTwoTypes()
{
    ui::PromptScript prompts{{ui::PromptButton::No, ui::PromptButton::No}};
    // Company 1 keeps the flag: on a row being changed all three are locked.
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        // Ticked and disabled: a stored row keeps this flag locked.
        QVERIFY(estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->isChecked());
        QVERIFY(!estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->isEnabled());
        QVERIFY(!habilitado(estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"))));
        QVERIFY(!habilitado(estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"))));
        QCOMPARE(texto(detalhe, QStringLiteral("DESC_AJUSTE_EXPEDICAO_SAIDA")),
                 QStringLiteral("Ajuste Quebra de Frio - Saída"));
    });

    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        ui::DBCheckBox* caixa = estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO;
        CampoCodigo* entrada = estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"));
        CampoCodigo* saida = estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"));
        QVERIFY(caixa->isEnabled());
        QVERIFY(!habilitado(entrada));
        QVERIFY(!habilitado(saida));
        clica(caixa);
        QVERIFY(habilitado(entrada));
        QVERIFY(habilitado(saida));
        // Typing 115 and leaving fills the entry description from the movement type, checked
        // below.
        digita(entrada->codigo(), QStringLiteral("115"));
        sai(entrada->codigo());
        digita(saida->codigo(), QStringLiteral("210"));
        sai(saida->codigo());
        QCOMPARE(texto(detalhe, QStringLiteral("DESC_AJUSTE_EXPEDICAO_ENTRADA")),
                 QStringLiteral("Ajuste Quebra de Frio - Entrada"));
        QCOMPARE(texto(detalhe, QStringLiteral("DESC_AJUSTE_EXPEDICAO_SAIDA")),
                 QStringLiteral("Ajuste Quebra de Frio - Saída"));

        // Unticking clears the row's codes and descriptions, not only the edits.
        clica(caixa);
        QVERIFY(!habilitado(entrada));
        QVERIFY(!habilitado(saida));
        for (const QString& coluna : {QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"),
                                      QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"),
                                      QStringLiteral("DESC_AJUSTE_EXPEDICAO_ENTRADA"),
                                      QStringLiteral("DESC_AJUSTE_EXPEDICAO_SAIDA")})
            QVERIFY2(valor(detalhe, coluna).isNull(), qPrintable(coluna));
        QVERIFY(entrada->codigo()->text().isEmpty());

        // Ticking again brings none of the cleared codes back.
        clica(caixa);
        QVERIFY(habilitado(entrada));
        QVERIFY(habilitado(saida));
        QVERIFY(entrada->codigo()->text().isEmpty());
        QVERIFY(valor(detalhe, QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA")).isNull());
        // Unticked once more, so the save stores the flag off with empty types.
        clica(caixa);

        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QVERIFY(!detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(m_fx->db().rows(kSelecionaEmpresa
                                 .arg(QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO, "
                                                     "TP_MOV_EXPEDICAO_AJUSTE_ENTDA, "
                                                     "TP_MOV_EXPEDICAO_AJUSTE_SAIDA"))
                                 .arg(2)),
             QStringList{QStringLiteral("0\t\t")});
}

// Ticks the box on company 2, types 115 and 210, and saves with the cursor still in the exit
// field. The save keeps the text being edited, so the stored row is 1, 115, 210.
void TstEstoqueProducao::expeditionColdLossTypesAreSaved()
{
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        clica(estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO);
        CampoCodigo* entrada = estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"));
        CampoCodigo* saida = estoque.campo(QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"));
        digita(entrada->codigo(), QStringLiteral("115"));
        sai(entrada->codigo());
        digita(saida->codigo(), QStringLiteral("210"));
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QVERIFY(!detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(m_fx->db().rows(kSelecionaEmpresa
                                 .arg(QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO, "
                                                     "TP_MOV_EXPEDICAO_AJUSTE_ENTDA, "
                                                     "TP_MOV_EXPEDICAO_AJUSTE_SAIDA"))
                                 .arg(2)),
             QStringList{QStringLiteral("1\t115\t210")});
    // The entry lookup ran with the code as bind :1, and neither code appears in the trace as
    // text.
    VERIFY_TRACED(*m_trace,
                  "SELECT DESCRICAO FROM KAVRO_MAT.TIPO_MOVIMENTACAO WHERE "
                  "CODIGO_TIPO_MOVIMENTACAO = :1 AND (OPERACAO = 'E')",
                  ":1");
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("115"));
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("210"));
}

// Company 1 has the alert ticked with 10 days. Unticking disables the days and nulls them, and
// ticking again leaves them empty. The box ends unticked, so the saved row is 0 and null.
void TstEstoqueProducao::expiredProductAlertDrivesTheDays()
{
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        ui::DBCheckBox* caixa = estoque.DBCheckBox_PRODUTO_VENCIDO_INVENTARIO;
        ui::DBEdit* dias = estoque.DBEdit_DIAS_AVENCER_INVENTARIO;
        // Ticked and enabled with a value: on a stored row the days follow the box.
        QVERIFY(caixa->isChecked());
        QVERIFY(dias->isEnabled());
        QCOMPARE(dias->text(), QStringLiteral("10"));

        clica(caixa);
        QVERIFY(!dias->isEnabled());
        QVERIFY(dias->text().isEmpty());
        QVERIFY(valor(detalhe, QStringLiteral("DIAS_AVENCER_INVENTARIO")).isNull());

        clica(caixa);
        QVERIFY(dias->isEnabled());
        QVERIFY(dias->text().isEmpty());
        clica(caixa);
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QVERIFY(!detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(m_fx->db().rows(
                 kSelecionaEmpresa
                     .arg(QStringLiteral("PRODUTO_VENCIDO_INVENTARIO, DIAS_AVENCER_INVENTARIO"))
                     .arg(1)),
             QStringList{QStringLiteral("0\t")});
}

void TstEstoqueProducao::newOnlyCheckBoxes_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("row being changed") << false;
    QTest::newRow("new row") << true;
}

// The four address and inventory boxes can be set only on a new row and are disabled on a stored
// one. On a new row a click stores 1 in INFORMAR_ENDERECO.
void TstEstoqueProducao::newOnlyCheckBoxes()
{
    QFETCH(bool, novo);
    // The same checks run through novo or altera, chosen by the data row.
    const auto verifica = [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        for (ui::DBCheckBox* caixa :
             {estoque.DBCheckBox_INFORMAR_ENDERECO, estoque.DBCheckBox_INFORMA_CAMARA_ENDERECAMENTO,
              estoque.DBCheckBox_UTILIZA_PALLET_INVENTARIO,
              estoque.DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO})
            QVERIFY2(caixa->isEnabled() == novo, qPrintable(caixa->objectName()));
        // These two may be set at any time.
        QVERIFY(estoque.DBCheckBox_PERMITE_LEITURA_PALLET_INVENT->isEnabled());
        QVERIFY(estoque.DBCheckBox_NAO_UTILIZA_SAIDA_ENDER->isEnabled());
        QCOMPARE(estoque.DBCheckBox_NAO_UTILIZA_SAIDA_ENDER->text(),
                 QStringLiteral("Não utilizar opção de \"Saída\" no Endereçamento"));
        // Only a new row can be clicked here, since on a stored row the box is disabled.
        if (novo) {
            clica(estoque.DBCheckBox_INFORMAR_ENDERECO);
            QCOMPARE(valor(detalhe, QStringLiteral("INFORMAR_ENDERECO")).toDouble(), 1.0);
        }
    };
    ui::PromptScript prompts{{ui::PromptButton::No}};
    if (novo)
        m_fx->novo(verifica);
    else
        m_fx->altera(1, verifica);
    QVERIFY_NO_ERRORS(m_fx->erros);
}

// Each row gives the column, a code of the wrong kind, the expected warning, and whether the typed
// code and the earlier description survive the refusal.
void TstEstoqueProducao::requireCheckRefusesACodeOfTheWrongKind_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("ficaCodigo");
    QTest::addColumn<bool>("ficaDescricao");

    // An exit type where an entry belongs, and the other way round.
    QTest::newRow("Entrada Pesagem Produto")
        << "ID_TIPO_MOVIM_PESAGEM_PRODUTO"
        << "201"
        << "Tipo de movimentação inválido ou não cadastrado como operação de entrada." << false
        << true;
    // This check clears both the code and the description.
    QTest::newRow("Tipo Movimento Estorno")
        << "REQUISICAO_ESTORNO"
        << "207"
        << "É Necessário Informar um Tipo de Movimentação de Entrada!" << false << false;
    // The cold-loss and reason checks keep the typed code but clear the description.
    QTest::newRow("cold loss entry")
        << "TP_MOV_EXPEDICAO_AJUSTE_ENTDA"
        << "210"
        << "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!" << true
        << false;
    QTest::newRow("cold loss exit")
        << "TP_MOV_EXPEDICAO_AJUSTE_SAIDA"
        << "115"
        << "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Saída!" << true
        << false;
    // The production tab's reasons: one of another type, one inactive, one unknown.
    QTest::newRow("blocking reason of type Q")
        << "ID_MOTIVO_BLOQUEIO_PRODUTO"
        << "3"
        << "Motivo Bloqueio não Cadastrado no Sistema!" << true << false;
    QTest::newRow("inactive blocking reason")
        << "ID_MOTIVO_BLOQUEIO_PRODUTO"
        << "2"
        << "Motivo Bloqueio não Cadastrado no Sistema!" << true << false;
    QTest::newRow("unknown reversal reason")
        << "ID_MOTIVO_ESTORNO"
        << "99"
        << "Motivo Estorno não Cadastrado no Sistema!" << true << false;
}

// Types a wrong code on company 2 and leaves. Ok answers the warning, the cursor returns to the
// field, and the row shows what the check kept. The field is then emptied so that the editor can
// close, and No answers the close question.
void TstEstoqueProducao::requireCheckRefusesACodeOfTheWrongKind()
{
    QFETCH(QString, coluna);
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(bool, ficaCodigo);
    QFETCH(bool, ficaDescricao);

    ui::PromptScript prompts{{ui::PromptButton::Ok, ui::PromptButton::No}};
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        CampoCodigo* campo = estoque.campo(coluna);
        // The reason fields sit on the production tab, so they are taken from there when the stock
        // tab has no field for the column.
        if (!campo)
            campo = coluna == QLatin1String("ID_MOTIVO_ESTORNO")
                        ? detalhe.TS_Producao->MotivoEstorno
                        : detalhe.TS_Producao->MotivoBloqueio;
        // The cold-loss fields are disabled until the box is ticked.
        if (coluna.startsWith(QLatin1String("TP_MOV_EXPEDICAO_AJUSTE"))) {
            clica(estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO);
        }
        // A description the check must clear or leave as the table says.
        const QString descricao = campo->definicao().campoDescricao;
        // A known value, "anterior", shows whether the check cleared the description or left it.
        detalhe.parametros().fieldByName(descricao)->setValue(QStringLiteral("anterior"));

        m_trace->ignoreSoFar();
        digita(campo->codigo(), codigo);
        sai(campo->codigo());
        QCOMPARE(prompts.texts(), QStringList{mensagem});
        // The prompt list holds just the warning, so its first request is the one with the Warning
        // icon.
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Warning);
        QTRY_COMPARE(QApplication::focusWidget(), campo->codigo());
        // ficaCodigo false means the column went back to null. True keeps the typed number, for
        // example "210" as 210.0.
        QCOMPARE(valor(detalhe, coluna).isNull(), !ficaCodigo);
        if (ficaCodigo)
            QCOMPARE(valor(detalhe, coluna).toDouble(), codigo.toDouble());
        QCOMPARE(campo->codigo()->text(), ficaCodigo ? codigo : QString());
        QCOMPARE(texto(detalhe, descricao), ficaDescricao ? QStringLiteral("anterior") : QString());
        // The refused field must be emptied, or leaving it would keep refusing and the editor
        // could not close.
        apaga(campo->codigo());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    // The typed code must not appear anywhere in the trace.
    VERIFY_NOT_TRACED(*m_trace, codigo);
}

// Each row gives the column, a code typed on a new row, and the description the exit check must
// leave. For example, 203 in RECLASSIFICACAO, filtered to entries, is an exit type and the
// description ends empty, while the same 203 in RECLASSIFICACAO_SAIDA is described. 999 is unknown
// and clears the description.
void TstEstoqueProducao::exitChecksDescribeTheTypedCode_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descricao");

    QTest::newRow("describe, no filter") << "DESOSSA"
                                         << "101"
                                         << "Entrada de Produção";
    QTest::newRow("describe with filter E, exit type") << "RECLASSIFICACAO"
                                                       << "203" << QString();
    QTest::newRow("describe with filter S") << "RECLASSIFICACAO_SAIDA"
                                            << "203"
                                            << "Saída de Reclassificação";
    QTest::newRow("describe when editing") << "RECEPCAO_ENTRADA"
                                           << "215"
                                           << "Transferência entre Filiais - Saída";
    QTest::newRow("describe or clear, exit type") << "DECOMPOSICAO_ENTRADA"
                                                  << "209" << QString();
    QTest::newRow("unknown code") << "PRODUCAO"
                                  << "999" << QString();
    QTest::newRow("balance entry, no filter") << "ENTRADA_BALANCO_PRODUTO"
                                              << "208"
                                              << "Saída Balanço de Inventário";
    QTest::newRow("beneficiamento exit") << "TP_MOV_SAIDA_BENEFICIAMENTO"
                                         << "213"
                                         << "Saída para Beneficiamento Externo";
}

// Unlike the refusals above, these checks never hold the cursor. The code stays in the row and
// only the description changes, from "anterior" to the table's text or to empty.
void TstEstoqueProducao::exitChecksDescribeTheTypedCode()
{
    QFETCH(QString, coluna);
    QFETCH(QString, codigo);
    QFETCH(QString, descricao);

    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->novo([&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        CampoCodigo* campo = detalhe.TS_Estoque->campo(coluna);
        const QString colunaDescricao = campo->definicao().campoDescricao;
        detalhe.parametros().fieldByName(colunaDescricao)->setValue(QStringLiteral("anterior"));
        digita(campo->codigo(), codigo);
        sai(campo->codigo());
        // The cursor moved on: nothing was refused.
        QVERIFY(QApplication::focusWidget() != campo->codigo());
        QCOMPARE(valor(detalhe, coluna).toDouble(), codigo.toDouble());
        QCOMPARE(texto(detalhe, colunaDescricao), descricao);
    });
    QCOMPARE(prompts.texts().size(), 1); // only the close question
    QVERIFY_NO_ERRORS(m_fx->erros);
    // The traced statement is matched from its start; here it carries the code as :1.
    VERIFY_TRACED(*m_trace,
                  "SELECT DESCRICAO FROM KAVRO_MAT.TIPO_MOVIMENTACAO WHERE "
                  "CODIGO_TIPO_MOVIMENTACAO = :1",
                  ":1");
    VERIFY_NOT_TRACED(*m_trace, codigo);
}

// The balance fields are set straight in the row, not typed, so only entering the field can
// describe them. The stale "antiga" is replaced by the table's description for 113.
void TstEstoqueProducao::balanceFieldsDescribeAgainOnEntering()
{
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->novo([&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        // Changes go to the row the editor shows, which valor and texto also read.
        db::Dataset& linha = detalhe.parametros();
        linha.fieldByName(QStringLiteral("ENTRADA_BALANCO_PRODUTO"))->setValue(113.0);
        linha.fieldByName(QStringLiteral("DESC_ENTRADA_BALANCO_PRODUTO"))
            ->setValue(QStringLiteral("antiga"));
        linha.fieldByName(QStringLiteral("DESC_SAIDA_BALANCO_PRODUTO"))
            ->setValue(QStringLiteral("sem código"));
        ui::DBEdit* entrada = estoque.campo(QStringLiteral("ENTRADA_BALANCO_PRODUTO"))->codigo();
        mostra(entrada);
        entrada->setFocus();
        QCOMPARE(texto(detalhe, QStringLiteral("DESC_ENTRADA_BALANCO_PRODUTO")),
                 QStringLiteral("Entrada Balanço de Inventário"));
        // With no code the description is left alone.
        estoque.campo(QStringLiteral("SAIDA_BALANCO_PRODUTO"))->codigo()->setFocus();
        QCOMPARE(texto(detalhe, QStringLiteral("DESC_SAIDA_BALANCO_PRODUTO")),
                 QStringLiteral("sem código"));
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

// Opens the search with the button, looks for "transfer" in descriptions, picks the second hit
// (121) and saves it on company 2. A later F3 search that is cancelled leaves 121 in place.
void TstEstoqueProducao::searchButtonFillsTheCodeAndItIsSaved()
{
    QStringList listados;
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        CampoCodigo* campo = detalhe.TS_Estoque->campo(QStringLiteral("RECEPCAO_ENTRADA"));
        mostra(campo->codigo());
        // The callback drives the search dialog. seen counts the dialogs it handled and must be 1.
        ModalWatcher pesquisaWatcher([&](QWidget* dialogo) {
            // The field preselects the search by description with "contains".
            QCOMPARE(filho<QComboBox>(dialogo, QStringLiteral("ComboBox1"))->currentText(),
                     QStringLiteral("Descrição"));
            QCOMPARE(filho<QComboBox>(dialogo, QStringLiteral("ComboBox2"))->currentText(),
                     QStringLiteral("Contendo"));
            pesquisa(dialogo, QStringLiteral("transfer"));
            listados = codigosListados(dialogo);
            auto* grade = filho<ui::DataGrid>(dialogo, QStringLiteral("DBGrid1"));
            // Row 1 is the second listed code, 121, which follows 104.
            grade->setCurrentIndex(grade->model()->index(1, 0));
            QTest::mouseClick(filho<QToolButton>(dialogo, QStringLiteral("B_OK")), Qt::LeftButton);
        });
        QTest::mouseClick(campo->botao(), Qt::LeftButton);
        QCOMPARE(pesquisaWatcher.seen, 1);
        // The cursor returns to the code field. The editor is activated again before the row is
        // read.
        QCOMPARE(detalhe.focusWidget(), campo->codigo());
        ativa(detalhe);
        QCOMPARE(valor(detalhe, QStringLiteral("RECEPCAO_ENTRADA")).toDouble(), 121.0);
        QCOMPARE(campo->codigo()->text(), QStringLiteral("121"));
        QCOMPARE(texto(detalhe, QStringLiteral("DESCRICAO_RECEPCAO_ENTRADA")),
                 QStringLiteral("Transferência Exportação - Entrada"));

        // A cancelled search changes nothing.
        ModalWatcher cancela([&](QWidget* dialogo) {
            QTest::mouseClick(filho<QToolButton>(dialogo, QStringLiteral("B_Cancela")),
                              Qt::LeftButton);
        });
        QTest::keyClick(campo->codigo(), Qt::Key_F3);
        QCOMPARE(cancela.seen, 1);
        QCOMPARE(valor(detalhe, QStringLiteral("RECEPCAO_ENTRADA")).toDouble(), 121.0);

        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QVERIFY(!detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(listados, (QStringList{QStringLiteral("104"), QStringLiteral("121")}));
    QCOMPARE(m_fx->db().value(kSelecionaEmpresa.arg(QStringLiteral("RECEPCAO_ENTRADA")).arg(2)),
             QVariant(121.0));
    // The typed text travelled as :VALOR_PESQUISA and never as the literal "transfer".
    VERIFY_TRACED(*m_trace, "WHERE UPPER(\"Descrição\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
    VERIFY_NOT_TRACED(*m_trace, QStringLiteral("transfer"));
}

// Each row names a field, the search text and the codes its search must list. The sets are 112,
// 117 and 120 for entries, 207 and 212 for exits, and all five where the form has no operation
// filter.
void TstEstoqueProducao::everySearchStatementRuns_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("codigos");

    const QStringList todos{"112", "117", "120", "207", "212"};
    const QStringList entradas{"112", "117", "120"};
    const QStringList saidas{"207", "212"};
    // Form A, then B without filter and with E or S, C, D and E.
    QTest::newRow("A Entrada Produção") << "PRODUCAO"
                                        << "Estorno" << todos;
    QTest::newRow("B Saída Matéria-Prima") << "DESOSSA"
                                           << "Estorno" << todos;
    QTest::newRow("B E Entrada Pesagem Produto") << "ID_TIPO_MOVIM_PESAGEM_PRODUTO"
                                                 << "Estorno" << entradas;
    QTest::newRow("B S Reprocessamento Saída") << "REPROCESSAMENTO_SAIDA"
                                               << "Estorno" << saidas;
    QTest::newRow("B E Reprocessamento Entrada") << "REPROCESSAMENTO"
                                                 << "Estorno" << entradas;
    QTest::newRow("B E Reclassificação Entrada") << "RECLASSIFICACAO"
                                                 << "Estorno" << entradas;
    QTest::newRow("B S Reclassificação Saída") << "RECLASSIFICACAO_SAIDA"
                                               << "Estorno" << saidas;
    for (const char* coluna :
         {"RECEPCAO_ENTRADA", "RECEPCAO_DEVOLUCAO", "RECEPCAO_ENTRADA_MATERIAL",
          "RECEPCAO_TRANSFERENCIA_EXP", "RECEPCAO_COMPRA_PRODUTOS", "RECEPCAO_IMPORTACAO_PRODUTO",
          "RECEPCAO_CANCELAMENTO_NFE", "TIPO_MOV_QUARTEIO_ENTRADA", "TP_MOV_QUARTEIO_AUTO_AJUSTE_E",
          "ESTORNO_SAIDA", "TP_MOV_EXPEDICAO_AJUSTE_ENTDA"})
        QTest::newRow(qPrintable(QStringLiteral("B E ") + QLatin1String(coluna)))
            << coluna << "Estorno" << entradas;
    for (const char* coluna : {"TIPO_MOV_QUARTEIO_SAIDA", "TP_MOV_QUARTEIO_AUTO_AJUSTE_S",
                               "TP_MOV_EXPEDICAO_AJUSTE_SAIDA"})
        QTest::newRow(qPrintable(QStringLiteral("B S ") + QLatin1String(coluna)))
            << coluna << "Estorno" << saidas;
    for (const char* coluna : {"ESTORNO_EXPEDICAO", "TIPO_MOV_ENTRADA_REMESSA",
                               "TIPO_MOV_ESTORNO_ENT_REMESSA", "TP_MOV_ENTRADA_BENEFICIAMENTO"})
        QTest::newRow(qPrintable(QStringLiteral("C E ") + QLatin1String(coluna)))
            << coluna << "Estorno" << entradas;
    for (const char* coluna :
         {"ESTORNO_ENTRADA", "EXPEDICAO", "TIPO_MOV_SAIDA_REMESSA_ARMAZEM",
          "TIPO_MOV_ESTORNO_SAIDA_REMESSA", "TP_MOV_SAIDA_BENEFICIAMENTO", "SAIDA_BALANCO_PRODUTO"})
        QTest::newRow(qPrintable(QStringLiteral("C S ") + QLatin1String(coluna)))
            << coluna << "Estorno" << saidas;
    // Form D lists in code order.
    QTest::newRow("D E Transformação Entrada") << "DECOMPOSICAO_ENTRADA"
                                               << "Estorno" << entradas;
    QTest::newRow("D S Transformação Saída") << "DECOMPOSICAO_SAIDA"
                                             << "Estorno" << saidas;
    QTest::newRow("D E Requisição Estorno") << "REQUISICAO_ESTORNO"
                                            << "Estorno" << entradas;
    // Form E: entry types whose species bears on cost (117's has no flag).
    QTest::newRow("E Entrada Balanço") << "ENTRADA_BALANCO_PRODUTO"
                                       << "Estorno" << QStringList{"112", "120"};
    // Searching the reasons for "em" lists 1 and 4.
    QTest::newRow("Motivo Estorno Última Pesagem") << "ID_MOTIVO_ESTORNO"
                                                   << "em" << QStringList{"1", "4"};
    // Only one active reason of type I: the search picks it at once.
    QTest::newRow("Motivo (blocking)") << "ID_MOTIVO_BLOQUEIO_PRODUTO"
                                       << "Produto" << QStringList{"1"};
}

// Opens each field's search with F3 on a new row, searches the text and collects the listed codes,
// then cancels. When the dialog closed by itself, its single hit filled the code. The first
// statement of the field's search SQL must be traced with :VALOR_PESQUISA, without the text
// itself.
void TstEstoqueProducao::everySearchStatementRuns()
{
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    QFETCH(QStringList, codigos);

    QStringList listados;
    QStringList sql;
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->novo([&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaEstoque& estoque = *detalhe.TS_Estoque;
        CampoCodigo* campo = estoque.campo(coluna);
        // The reason fields come from the production tab when the stock tab has no field for the
        // column.
        if (!campo)
            campo = coluna == QLatin1String("ID_MOTIVO_ESTORNO")
                        ? detalhe.TS_Producao->MotivoEstorno
                        : detalhe.TS_Producao->MotivoBloqueio;
        sql = campo->definicao().sqlPesquisa;
        // The cold-loss fields must be enabled by ticking the box before F3 can search.
        if (coluna.startsWith(QLatin1String("TP_MOV_EXPEDICAO_AJUSTE"))) {
            clica(estoque.DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO);
        }
        mostra(campo->codigo());
        QVERIFY(habilitado(campo));
        m_trace->ignoreSoFar();
        bool ficouAberto = false;
        ModalWatcher watcher([&](QWidget* dialogo) {
            pesquisa(dialogo, texto);
            // A single hit closes the dialog at once, so its visibility after the search tells
            // which path ran.
            ficouAberto = dialogo->isVisible();
            if (ficouAberto) {
                listados = codigosListados(dialogo);
                QTest::mouseClick(filho<QToolButton>(dialogo, QStringLiteral("B_Cancela")),
                                  Qt::LeftButton);
            }
        });
        QTest::keyClick(campo->codigo(), Qt::Key_F3);
        QCOMPARE(watcher.seen, 1);
        // A single hit is taken at once and fills the code.
        if (!ficouAberto)
            listados << campo->codigo()->text();
        else
            QVERIFY(valor(detalhe, coluna).isNull());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    // Codes are sorted before the comparison except for the D forms and REQUISICAO_ESTORNO, whose
    // listing order is itself checked.
    if (!coluna.startsWith(QLatin1String("DECOMPOSICAO")) &&
        coluna != QLatin1String("REQUISICAO_ESTORNO"))
        std::sort(listados.begin(), listados.end());
    QCOMPARE(listados, codigos);
    // Only the first line of sqlPesquisa, trimmed, is matched in the trace.
    VERIFY_TRACED(*m_trace, sql.first().trimmed(), ":VALOR_PESQUISA");
    VERIFY_NOT_TRACED(*m_trace, texto);
}

// hora is a fraction of a day. 08:30 is 8/24 + 30/1440, about 0.3542, and the stored 03:00 is 3/24
// = 0.125. An empty mask gives null, and the refused 25:70 leaves 0.125.
void TstEstoqueProducao::horarioExecucao_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QVariant>("hora");

    QTest::newRow("empty mask clears the hour") << QString() << true << QVariant();
    QTest::newRow("08:30") << "0830" << true << QVariant(8 / 24.0 + 30 / 1440.0);
    // The blank before the 8 is no digit: the mask shows "8_:30".
    QTest::newRow("' 8:30' is 08:30") << " 8:30" << true << QVariant(8 / 24.0 + 30 / 1440.0);
    // A blank typed first keeps the hour's first position blank.
    QTest::newRow("' 830' is 08:30") << " 830" << true << QVariant(8 / 24.0 + 30 / 1440.0);
    QTest::newRow("23:59") << "2359" << true << QVariant(23 / 24.0 + 59 / 1440.0);
    QTest::newRow("25:70 refused") << "2570" << false << QVariant(0.125);
    QTest::newRow("unchanged 03:00") << "0300" << true << QVariant(0.125);
}

// Company 2 stores 03:00. The test types over it, leaves, and checks HORA_BLOQUEIO_PRODUTO in the
// row. A refused hour brings one message and keeps the cursor. An accepted, non-empty hour is
// saved and read back from the database.
void TstEstoqueProducao::horarioExecucao()
{
    QFETCH(QString, digitado);
    QFETCH(bool, aceito);
    QFETCH(QVariant, hora);

    ui::PromptScript prompts;
    // Ok for the invalid-hour message comes first, then No for the close question.
    if (!aceito)
        prompts.addAnswer(ui::PromptButton::Ok);
    prompts.addAnswer(ui::PromptButton::No);
    bool gravou = false;
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        ui::DBMaskEdit* horario = detalhe.TS_Producao->DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO;
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
        QCOMPARE(horario->text(), QStringLiteral("03:00"));
        digita(horario, digitado);
        sai(horario);
        db::Field* campo =
            detalhe.parametros().fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
        // Compared fuzzily because day fractions are not exact in binary.
        QCOMPARE(campo->isNull(), hora.isNull());
        if (!hora.isNull())
            QVERIFY2(qFuzzyCompare(campo->asFloat(), hora.toDouble()),
                     qPrintable(QString::number(campo->asFloat(), 'g', 15)));
        if (!aceito) {
            QCOMPARE(prompts.texts(), QStringList{HorarioExecucao::mensagemInvalido()});
            QTRY_COMPARE(QApplication::focusWidget(), horario);
            apaga(horario);
            return;
        }
        QVERIFY(prompts.texts().isEmpty());
        QVERIFY(QApplication::focusWidget() != horario);
        // An empty hour is not saved: company 2's save demands an hour, as the next test shows.
        if (hora.isNull())
            return;
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        gravou = !detalhe.isVisible();
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    if (aceito && !hora.isNull()) {
        QVERIFY(gravou);
        QVERIFY(qFuzzyCompare(
            m_fx->db()
                .value(kSelecionaEmpresa.arg(QStringLiteral("HORA_BLOQUEIO_PRODUTO")).arg(2))
                .toDouble(),
            hora.toDouble()));
    }
}

// The save rule puts the cursor in the emptied hour; what the planner types
// straight away is the hour, from its first key.
void TstEstoqueProducao::keysAfterTheSaveRuleLandInTheHour()
{
    ui::PromptScript prompts{{ui::PromptButton::Ok}};
    bool gravou = false;
    QWidget* focado = nullptr;
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        ui::DBMaskEdit* horario = detalhe.TS_Producao->DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO;
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
        digita(horario, QString());
        // Left with the cursor after its last position.
        QTest::keyClick(horario, Qt::Key_End);
        sai(horario);
        QVERIFY(
            detalhe.parametros().fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"))->isNull());
        // Saving with the hour empty is refused with the mandatory-hour message, answered Ok.
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Ao marcar a opção \"Ativar Bloqueio de produtos "
                                            "Inativos\", o Horário Execução torna-se "
                                            "obrigatório!")});
        focado = QApplication::focusWidget();
        QCOMPARE(focado, horario);
        // " 830" keeps the hour's first position blank: the mask shows "_8:30", read as 08:30.
        QTest::keyClicks(focado, QStringLiteral(" 830"));
        QCOMPARE(horario->displayText(), QStringLiteral("_8:30"));
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        gravou = !detalhe.isVisible();
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QVERIFY(gravou);
    QVERIFY(qFuzzyCompare(
        m_fx->db()
            .value(kSelecionaEmpresa.arg(QStringLiteral("HORA_BLOQUEIO_PRODUTO")).arg(2))
            .toDouble(),
        8 / 24.0 + 30 / 1440.0));
}

// Company 1 has stoppage control ticked with 15. Unticking disables the idle time and nulls it.
// Ticking again leaves it empty, and the save refuses until a time is typed. 1250 is then stored
// with the flag 1.
void TstEstoqueProducao::stoppageControlDrivesIdleTime()
{
    // The single Ok answers the required-time message.
    ui::PromptScript prompts{{ui::PromptButton::Ok}};
    m_fx->altera(1, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaProducao& producao = *detalhe.TS_Producao;
        detalhe.PageControl1->setCurrentWidget(&producao);
        ui::DBCheckBox* caixa = producao.DBCheckBox_UTILIZA_CONTROLE_PARADAS;
        ui::DBNumEdit* tempo = producao.DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS;
        QVERIFY(caixa->isChecked());
        QVERIFY(tempo->isEnabled());
        QCOMPARE(tempo->text(), QStringLiteral("15"));

        clica(caixa);
        QVERIFY(!tempo->isEnabled());
        QVERIFY(valor(detalhe, QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS")).isNull());
        QVERIFY(tempo->text().isEmpty());

        // Checked again: enabled and empty, and the save asks for a time.
        clica(caixa);
        QVERIFY(tempo->isEnabled());
        QVERIFY(tempo->text().isEmpty());
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        // Still visible: the save was refused.
        QVERIFY(detalhe.isVisible());
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Caso marcado que o parâmetro \"Ativa Controle de "
                                            "Paradas\", fica obrigatório informar o Tempo "
                                            "Ocioso.")});

        digita(tempo, QStringLiteral("1250"));
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        QVERIFY(!detalhe.isVisible());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(m_fx->db().rows(
                 kSelecionaEmpresa
                     .arg(QStringLiteral("UTILIZA_CONTROLE_PARADAS, TEMPO_OCIOSO_CTRL_PARADAS"))
                     .arg(1)),
             QStringList{QStringLiteral("1\t1250")});
}

// 0 and 10 fall outside 1 to 9 and raise the range error naming the field, with the two sentences
// joined by a carriage return. 9 is the top value and is kept.
void TstEstoqueProducao::secondCopyLimitFromOneToNine_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("erro");
    QTest::newRow("0") << "0"
                       << "0 não é um valor válido para o campo \"Limite Segunda Via Etiqueta "
                          "Testeira\".\rO valor deve estar entre 1 e 9.";
    QTest::newRow("10") << "10"
                        << "10 não é um valor válido para o campo \"Limite Segunda Via Etiqueta "
                           "Testeira\".\rO valor deve estar entre 1 e 9.";
    QTest::newRow("9") << "9" << QString();
}

// A refused value keeps focus and leaves the row at 1. Typing 1 and leaving then lets the editor
// close unsaved, so the database still holds 1. An accepted 9 is saved.
void TstEstoqueProducao::secondCopyLimitFromOneToNine()
{
    QFETCH(QString, digitado);
    QFETCH(QString, erro);
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        ui::DBSpinEdit* segundaVia = detalhe.TS_Producao->DBSpinEdit_QUANTIDADE_SEGUNDA_VIA;
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
        digita(segundaVia, digitado);
        sai(segundaVia);
        if (erro.isEmpty()) {
            QCOMPARE(valor(detalhe, QStringLiteral("QUANTIDADE_SEGUNDA_VIA")).toDouble(), 9.0);
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            QVERIFY(!detalhe.isVisible());
            return;
        }
        // The range error goes to the fixture's error list, not through the prompts.
        QCOMPARE(m_fx->erros, QStringList{erro});
        QVERIFY(segundaVia->hasFocus());
        QCOMPARE(valor(detalhe, QStringLiteral("QUANTIDADE_SEGUNDA_VIA")).toDouble(), 1.0);
        digita(segundaVia, QStringLiteral("1"));
        sai(segundaVia);
        // Cleared so that the final no-errors check covers only what follows the expected error.
        m_fx->erros.clear();
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
    QCOMPARE(
        m_fx->db().value(kSelecionaEmpresa.arg(QStringLiteral("QUANTIDADE_SEGUNDA_VIA")).arg(2)),
        QVariant(erro.isEmpty() ? 9.0 : 1.0));
}

// On a new row the production tab puts the cursor in the weight-variation field at once, and the
// stock tab puts it in PRODUCAO's code after queued focus events.
void TstEstoqueProducao::eachTabPutsTheCursorInItsFirstField()
{
    ui::PromptScript prompts{{ui::PromptButton::No}};
    m_fx->novo([&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_Producao);
        ui::DBSpinEdit* variacao = detalhe.TS_Producao->DBSpinEdit_PERCENTUAL_VARIACAO_PESO;
        QVERIFY(variacao->hasFocus());
        detalhe.PageControl1->setCurrentWidget(detalhe.TS_Estoque);
        QTRY_COMPARE(QApplication::focusWidget(),
                 detalhe.TS_Estoque->campo(QStringLiteral("PRODUCAO"))->codigo());
    });
    QVERIFY_NO_ERRORS(m_fx->erros);
}

void TstEstoqueProducao::nullNumbersShowEmptyAndStayNull_data()
{
    QTest::addColumn<bool>("novo");
    // The list's current row holds values: the editor's controls read them
    // before the new row replaces them.
    QTest::newRow("Novo") << true;
    QTest::newRow("a stored row without them") << false;
}

// Nulls both numbers for company 2 and reads the list again. Either path must show six empty texts
// and leave both columns null.
void TstEstoqueProducao::nullNumbersShowEmptyAndStayNull()
{
    QFETCH(bool, novo);
    m_fx->db().exec(kAtualizaEmpresa
                        .arg(QStringLiteral("PERCENTUAL_VARIACAO_PESO = NULL, "
                                            "QUANTIDADE_SEGUNDA_VIA = NULL"))
                        .arg(2));
    // The list reads the rows again.
    m_fx->lista().MainTable->close();
    m_fx->lista().MainTable->open();
    ui::PromptScript prompts{{ui::PromptButton::No}};
    QStringList vistos;
    bool nulos = false;
    const auto verifica = [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        AbaProducao& producao = *detalhe.TS_Producao;
        detalhe.PageControl1->setCurrentWidget(&producao);
        ui::DBSpinEdit* variacao = producao.DBSpinEdit_PERCENTUAL_VARIACAO_PESO;
        ui::DBSpinEdit* segundaVia = producao.DBSpinEdit_QUANTIDADE_SEGUNDA_VIA;
        vistos << variacao->text() << segundaVia->text();
        variacao->setFocus();
        vistos << variacao->text();
        sai(variacao);
        segundaVia->setFocus();
        vistos << segundaVia->text();
        sai(segundaVia);
        vistos << variacao->text() << segundaVia->text();
        nulos = valor(detalhe, QStringLiteral("PERCENTUAL_VARIACAO_PESO")).isNull() &&
                valor(detalhe, QStringLiteral("QUANTIDADE_SEGUNDA_VIA")).isNull();
    };
    if (novo) {
        // The list is put on company 1 before Novo.
        QVERIFY(m_fx->posiciona(1));
        m_fx->novo(verifica);
    } else {
        m_fx->altera(2, verifica);
    }
    QVERIFY_NO_ERRORS(m_fx->erros);
    // Six readings: both before focus, each while focused, and both after leaving.
    QCOMPARE(vistos, QStringList(6, QString()));
    QVERIFY(nulos);
}

// Only the comma separates decimals: "3,5" stores 3.5 and "3.5" is refused. Months take whole
// numbers of up to three digits: 999 is accepted, 12345 is too large, and "1,5", exponents, inf,
// nan and letters are refused. gravado is 0 for refused rows, where the stored value must stay as
// it was.
void TstEstoqueProducao::numbersReadInTheSessionFormat_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<double>("gravado");
    const QString variacao = QStringLiteral("DBSpinEdit_PERCENTUAL_VARIACAO_PESO");
    const QString meses = QStringLiteral("DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO");
    const auto naoNumero = [](const QString& digitado) {
        return QStringLiteral("'%1' não é um número válido para o campo \"Variação Peso\".\r"
                              "Informe só algarismos, com \",\" separando as casas decimais.")
            .arg(digitado);
    };
    // The months column is NUMBER(3): whole numbers of up to three digits.
    const auto naoNumeroMeses = [](const QString& digitado) {
        return QStringLiteral("'%1' não é um número inteiro válido para o campo \"Sem "
                              "Produção/Movimentação\".\rInforme só algarismos, sem casas "
                              "decimais.")
            .arg(digitado);
    };
    QTest::newRow("Variação Peso 3,5") << variacao << "PERCENTUAL_VARIACAO_PESO"
                                       << "3,5" << QString() << 3.5;
    QTest::newRow("Variação Peso 3.5") << variacao << "PERCENTUAL_VARIACAO_PESO"
                                       << "3.5" << naoNumero("3.5") << 0.0;
    QTest::newRow("Meses 6") << meses << "QTDE_MESES_BLOQUEIO_PRODUTO"
                             << "6" << QString() << 6.0;
    for (const char* digitado : {"3e9", "1e20", "inf", "nan", "abc"})
        QTest::newRow(qPrintable(QStringLiteral("Meses ") + QLatin1String(digitado)))
            << meses << "QTDE_MESES_BLOQUEIO_PRODUTO" << digitado
            << naoNumeroMeses(QLatin1String(digitado)) << 0.0;
    QTest::newRow("Meses 1,5") << meses << "QTDE_MESES_BLOQUEIO_PRODUTO"
                               << "1,5" << naoNumeroMeses(QStringLiteral("1,5")) << 0.0;
    QTest::newRow("Meses 12345")
        << meses << "QTDE_MESES_BLOQUEIO_PRODUTO"
        << "12345"
        << QStringLiteral("'12345' é grande demais para o campo \"Sem Produção/Movimentação\".\r"
                          "O campo aceita até 3 algarismos na parte inteira.")
        << 0.0;
    QTest::newRow("Meses 999") << meses << "QTDE_MESES_BLOQUEIO_PRODUTO"
                               << "999" << QString() << 999.0;
}

// On a machine without a regional format (C) a Portuguese session reads the
// decimal comma; what does not read cleanly is refused by the field's caption.
void TstEstoqueProducao::numbersReadInTheSessionFormat()
{
    QFETCH(QString, controle);
    QFETCH(QString, coluna);
    QFETCH(QString, digitado);
    QFETCH(QString, erro);
    QFETCH(double, gravado);
    // The machine locale is kept and restored after the editor closes, and FormatSettings reads
    // the format again each time, so later tests see the machine's format.
    const QLocale maquina;
    QLocale::setDefault(QLocale::c());
    ui::FormatSettings::useMachineFormat();
    // Stored value before the edit; after a refusal both the row and the database must still equal
    // it.
    const QVariant antes = m_fx->db().value(kSelecionaEmpresa.arg(coluna).arg(2));
    ui::PromptScript prompts{{ui::PromptButton::No}};
    bool gravou = false;
    QVariant naLinha;
    bool focoFicou = false;
    m_fx->altera(2, [&](TF_ParametroDetalhe& detalhe) {
        ativa(detalhe);
        auto* campo = detalhe.findChild<QWidget*>(controle);
        QVERIFY(campo);
        digita(campo, digitado);
        sai(campo);
        naLinha = valor(detalhe, coluna);
        focoFicou = campo->hasFocus();
        // After a refusal the field is emptied and left so that the editor can close without
        // saving.
        if (!erro.isEmpty()) {
            apaga(campo);
            return;
        }
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
        gravou = !detalhe.isVisible();
    });
    QLocale::setDefault(maquina);
    ui::FormatSettings::useMachineFormat();
    if (!erro.isEmpty()) {
        QCOMPARE(m_fx->erros, QStringList{erro});
        QVERIFY(focoFicou);
        // The refusal leaves the row's earlier value, not 0 and not part of the typed number.
        QCOMPARE(naLinha, antes);
        QCOMPARE(m_fx->db().value(kSelecionaEmpresa.arg(coluna).arg(2)), antes);
        return;
    }
    QVERIFY_NO_ERRORS(m_fx->erros);
    QVERIFY(gravou);
    // Accepted input is saved as its number, for example "3,5" as 3.5.
    QCOMPARE(m_fx->db().value(kSelecionaEmpresa.arg(coluna).arg(2)).toDouble(), gravado);
}

QTEST_MAIN(TstEstoqueProducao)
#include "tst_estoque_producao.moc"
