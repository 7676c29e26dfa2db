/*
 * Drives the scale-item editor over a fresh demo database. Each test points the shared item list
 * at a workstation and opens the editor through abre. The test body runs inside a ModalWatcher
 * callback while the modal editor is shown. Afterwards the test checks the saved rows, the prompts
 * a PromptScript answered and the errors collected in `erros`. init builds the trace, database,
 * workstation 50, list and editor before every test, and cleanup fails the test if any traced
 * statement failed, then tears them down.
 */
#include "ErpTestDatabase.h"
#include "TraceFile.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_ParametroBalancaItem.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Prompt texts are compared word for word with what PromptScript records. fixaNova is expected
// when a new item gets a fixed-routine model, and fixaTrocada when an existing item is switched to
// one.
const QString fixaNova =
    QStringLiteral("Atenção! Somente é permitido incluir Balanças com a Rotina Genérica!");
const QString fixaTrocada =
    QStringLiteral("Atenção! Somente é permitido informar Balanças com a Rotina Genérica!");
// Shown when weight sending is on but the weighing-sequence start or size is missing; see the
// enviaPesoAposEstabilizacao data rows for which inputs count as missing.
const QString semInicio = QStringLiteral("É Necessário Informar o campo Início Indicador Pesagem!");
const QString semTamanho =
    QStringLiteral("É Necessário Informar o campo Tamanho Indicador Pesagem!");
// Asked on Sair while the record still has changes; scripts answer it No, so the leaving record is
// not posted.
const QString dadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// The workstation made for the tests: company 3, computer BALANCA-TESTE, no scale.
constexpr int estacaoTeste = 50;

// The pages of the item editor that can be seen, by object name.
QStringList paginasVisiveis(const TF_ParametroBalancaItem& editor)
{
    // Hidden tabs are skipped, so the result lists only the pages the user could reach, in tab
    // order; tests compare it with exact two-name lists.
    QStringList paginas;
    for (int i = 0; i < editor.pgcConfiguracao->count(); ++i)
        if (editor.pgcConfiguracao->isTabVisible(i))
            paginas << editor.pgcConfiguracao->widget(i)->objectName();
    return paginas;
}

// Picks a scale model in the "Balança" list as the user does.
void escolheModelo(TF_ParametroBalancaItem& editor, int idBalanca)
{
    // The model id is read from column 0 of qryBalanca at the same row index as the combo entry,
    // so this relies on the combo listing the query rows in order.
    ui::DBLookupCombo* combo = editor.cmbBalanca;
    combo->setFocus();
    int linha = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (editor.qryBalanca->valueAt(i, 0).toInt() == idBalanca)
            linha = i;
    // A failed QVERIFY2 returns from this helper only; the calling lambda carries on with the test
    // already marked failed.
    QVERIFY2(linha >= 0, "model not offered");
    combo->setCurrentIndex(linha);
    // setCurrentIndex alone does not raise activated, which a user pick does, so it is emitted by
    // hand to run the editor's reaction to the choice.
    emit combo->activated(linha);
}

// Types into a line edit as the user does: all text is selected first so the typing replaces it.
void digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    // An empty text types nothing with keyClicks, so Delete is pressed to clear the selection
    // instead.
    if (texto.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, texto);
}

void clica(ui::DBRadioGroup* grupo, int botao)
{
    // On the indicator: a radio button takes clicks on its circle and caption only.
    QRadioButton* radio = grupo->button(botao);
    // The click lands 6 pixels from the left edge at half the button's height, on the indicator
    // rather than an empty part of the widget.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

} // namespace

class TstBalancaItens : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts from an unchanged demo database and a fresh
    // editor.
    void init()
    {
        m_trace = std::make_unique<TraceFile>();
        m_db = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
        // Workstation 50 starts with no items, so a new item there is the only row its list can
        // hold, and contaItens(50) can stay 0 after a refused save.
        m_db->exec(QStringLiteral(
            "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, "
            "ESTACAO, NOME_ALIAS) VALUES (50, 3, 'BALANCA-TESTE', 'BALANCA TESTE')"));
        // Errors routed by the UI are collected instead of shown; tests that save successfully
        // expect this list to stay empty.
        erros.clear();
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { erros << ui::ErrorRouter::messageOf(e); });
        // List and editor are created with m_dono as parent and kept as raw pointers; resetting
        // m_dono in cleanup removes both.
        m_dono = std::make_unique<QWidget>();
        m_lista = TF_ParametroBalancaItem::criaLista(m_dono.get());
        m_editor = new TF_ParametroBalancaItem(*m_lista, m_dono.get());
    }
    // Runs after each test. The trace is checked first, and the widgets go before the error
    // handler and the database they use.
    void cleanup()
    {
        // Every statement the editors ran was understood by the database.
        for (const TraceFile::Line& linha : m_trace->lines())
            QVERIFY2(!linha.failed, qPrintable(linha.statement));
        // Destroying the owner before m_db.reset keeps the editor and list from outliving their
        // database.
        m_dono.reset();
        ui::ErrorRouter::setHandler({});
        m_db.reset();
        m_trace.reset();
    }

    // The list and its statements as the workstation editor uses them.
    void listaDaEstacao()
    {
        // Workstation 1 has two demo items; the current record after opening is the first one, a
        // generic item.
        abreLista(1);
        QCOMPARE(m_lista->objectName(), QStringLiteral("qryBalancaItem"));
        QCOMPARE(m_lista->recordCount(), 2);
        QCOMPARE(m_lista->value(QStringLiteral("DESCRICAO_ROTINA")).toString(),
                 QStringLiteral("Genérica"));
        QCOMPARE(m_lista->value(QStringLiteral("PADRAO_VIRTUAL")).toInt(), 1);
        abreLista(2);
        QCOMPARE(m_lista->value(QStringLiteral("DESCRICAO_ROTINA")).toString(),
                 QStringLiteral("Fixa"));
        // The field count guards the SELECT's column list against columns being added or dropped.
        QCOMPARE(m_lista->fieldCount(), 41);
        // The list's SELECT must appear in the trace together with its workstation parameter.
        VERIFY_TRACED(*m_trace,
                      QStringLiteral("SELECT /*PRG# 6600*/ PBI.ID_PARAMETRO_BALANCA_ITEM"),
                      QStringLiteral(":ID_PARAMETRO_BALANCA"));
    }

    void novoItemComDefaultsEModeloGenerico()
    {
        // A new item on the empty test workstation.
        abreLista(estacaoTeste);
        abre(true, [&] {
            QCOMPARE(m_lista->state(), db::DatasetState::Insert);
            // The new item gets id 5, shown in the read-only code field; new items start with
            // routine G and communication S.
            QCOMPARE(m_lista->value(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).toInt(), 5);
            QCOMPARE(m_lista->value(QStringLiteral("ID_PARAMETRO_BALANCA")).toInt(), estacaoTeste);
            QCOMPARE(m_lista->value(QStringLiteral("ROTINA")).toString(), QStringLiteral("G"));
            QCOMPARE(m_lista->value(QStringLiteral("COMUNICACAO")).toString(), QStringLiteral("S"));
            QCOMPARE(m_editor->edtCodigo->text(), QStringLiteral("5"));
            QVERIFY(!m_editor->edtCodigo->isEnabled());
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoGenerica"),
                                  QStringLiteral("tsComunicacaoSerial")}));
            QCOMPARE(m_editor->pgcConfiguracao->currentWidget(), m_editor->tsConfiguracaoGenerica);
            // The sequence fields stay disabled until a model or the check turns weight sending
            // on; choosing model 4 checks chkEnviaPeso and enables them.
            QVERIFY(!m_editor->edtPosicaoInicioSeqPesagem->isEnabled());
            escolheModelo(*m_editor, 4);
            QVERIFY(m_editor->chkEnviaPeso->isChecked());
            QVERIFY(m_editor->edtPosicaoInicioSeqPesagem->isEnabled());
            QVERIFY(m_editor->edtTamanhoSeqPesagem->isEnabled());
            QCOMPARE(m_editor->edtDescricao->text(), QStringLiteral("Alfa 3102C"));
            // A successful save closes the editor, which ends the modal loop started by
            // NovoRegistro.
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(!m_editor->isVisible());
        });
        QCOMPARE(erros, QStringList());
        // Columns are tab-joined in the SELECT's order, for example 50 for the workstation and 4
        // for the picked model first, then the model's string settings, FORMA_ENVIO_PESO 1 for the
        // checked send box and S for serial communication.
        QCOMPARE(m_db->rows(QStringLiteral(
                     "SELECT ID_PARAMETRO_BALANCA, ID_BALANCA, DESCRICAO_BALANCA, INICIO_STRING, "
                     "FIM_STRING, POSICOES_ESTAB, CARACTER_ESTAB, POSICOES_PESO, TAMANHO_STRING, "
                     "NUMERO_DECIMAIS, UTILIZA_ESTABILIZACAO_BALANCA, QUANTIDADE_VERIFICACAO_PESO, "
                     "PROTOCOLO_CAPTURA_PESO, FORMA_ENVIO_PESO, POSICAO_INICIO_SEQ_PESAGEM, "
                     "TAMANHO_SEQ_PESAGEM, COMUNICACAO, PADRAO, DETECTAR_PORTA_SERIAL, "
                     "COMANDO_LEITURA_BALANCA FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                     "WHERE ID_PARAMETRO_BALANCA_ITEM = 5")),
                 QStringList{QStringLiteral("50\t4\tAlfa 3102C\t\x02\t\r\t2\tS\t4\t7\t3\t1\t4\t0\t1"
                                            "\t12\t3\tS\t0\t0\t")});
        // The model list query is traced without parameters.
        QVERIFY(m_trace->hasStatement(QStringLiteral("SELECT /*PRG# 9125*/ B.ID_BALANCA"), {}));
        // The insert must bind CASAS_DECIMAIS_ARREDONDA_PESO even though no test here sets it.
        VERIFY_TRACED(*m_trace, QStringLiteral("insert into KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                      QStringLiteral(":CASAS_DECIMAIS_ARREDONDA_PESO"));
    }

    void novoItemComModeloFixoRecusado()
    {
        abreLista(estacaoTeste);
        // Answers are used in order: Ok for the fixed-model warning, No for the unsaved-changes
        // question raised by Sair.
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(true, [&] {
            escolheModelo(*m_editor, 3);
            // Picking model 3 sets the routine to F, and the editor switches to the fixed page at
            // once, before any save.
            QCOMPARE(m_lista->value(QStringLiteral("ROTINA")).toString(), QStringLiteral("F"));
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoFixa"),
                                  QStringLiteral("tsComunicacaoSerial")}));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            // The refused save keeps the editor open and the record still in Insert, so nothing
            // reaches the database.
            QVERIFY(m_editor->isVisible());
            QCOMPARE(m_lista->state(), db::DatasetState::Insert);
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        // The warning is shown with the warning icon and a single Ok button.
        QCOMPARE(prompts.texts(), (QStringList{fixaNova, dadosAlterados}));
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Warning);
        QCOMPARE(prompts.requests().first().buttons, ui::PromptButtons(ui::PromptButton::Ok));
        QCOMPARE(contaItens(estacaoTeste), 0);
    }

    // Item 3 of the demo uses a fixed model: it is kept and edited on the
    // fixed page as long as its model stays.
    void itemFixoAlteradoSemTrocarModelo()
    {
        // Workstation 2 holds only item 3, which becomes the current record.
        abreLista(2);
        abre(false, [&] {
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoFixa"),
                                  QStringLiteral("tsComunicacaoSerial")}));
            digita(m_editor->edtCaracterZerada, QStringLiteral("Y"));
            // Its own model picked again is no change of model.
            escolheModelo(*m_editor, 3);
            // The fixed page stays current after the repeated pick.
            QCOMPARE(m_editor->pgcConfiguracao->currentWidget(), m_editor->tsConfiguracaoFixa);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(!m_editor->isVisible());
        });
        QCOMPARE(erros, QStringList());
        QCOMPARE(m_db->rows(QStringLiteral(
                     "SELECT ID_BALANCA, CARACTER_ZERADA FROM "
                     "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 3")),
                 QStringList{QStringLiteral("3\tY")});
        // The update is keyed by the old id parameter.
        VERIFY_TRACED(*m_trace, QStringLiteral("update KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                      QStringLiteral(":OLD_ID_PARAMETRO_BALANCA_ITEM"));
    }

    void itemFixoTrocadoPorOutroFixoRecusado()
    {
        abreLista(2);
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(false, [&] {
            // Model 6 is another fixed model, so switching to it is refused like switching from a
            // generic one.
            escolheModelo(*m_editor, 6);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(m_editor->isVisible());
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), (QStringList{fixaTrocada, dadosAlterados}));
        // The refused change leaves item 3 on model 3 in the database.
        QCOMPARE(m_db->value(QStringLiteral("SELECT ID_BALANCA FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = 3"))
                     .toInt(),
                 3);
    }

    // A changed item follows the model's routine only: its strings stay.
    void modeloEscolhidoEmItemExistente()
    {
        // Item 1 of workstation 1 uses model 1 with the generic routine.
        abreLista(1);
        abre(false, [&] {
            // Picking generic model 2 takes its description but leaves the item's own string
            // fields untouched, so TAMANHO_STRING is saved as 6.
            escolheModelo(*m_editor, 2);
            QCOMPARE(m_editor->edtDescricao->text(), QStringLiteral("Toledo 9091 Genérica"));
            QCOMPARE(m_lista->value(QStringLiteral("FIM_STRING")).toString(), QStringLiteral("\r"));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(!m_editor->isVisible());
        });
        QCOMPARE(erros, QStringList());
        QCOMPARE(m_db->rows(QStringLiteral(
                     "SELECT ID_BALANCA, DESCRICAO_BALANCA, FIM_STRING, TAMANHO_STRING FROM "
                     "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 1")),
                 QStringList{QStringLiteral("2\tToledo 9091 Genérica\t\r\t6")});
    }

    void modeloFixoEmItemGenericoExistenteRecusado()
    {
        // Same refusal for an existing generic item: the pages already show the fixed one, but the
        // description keeps the old model's text.
        abreLista(1);
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(false, [&] {
            escolheModelo(*m_editor, 3);
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoFixa"),
                                  QStringLiteral("tsComunicacaoSerial")}));
            QCOMPARE(m_editor->edtDescricao->text(), QStringLiteral("Toledo 9091 Genérica"));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(m_editor->isVisible());
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), (QStringList{fixaTrocada, dadosAlterados}));
        QCOMPARE(m_db->value(QStringLiteral("SELECT ID_BALANCA FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = 1"))
                     .toInt(),
                 1);
    }

    // A start of 0 counts as missing just as an empty one, and a size of -1 counts as missing like
    // an empty size. Only the complete row saves without prompts.
    void enviaPesoAposEstabilizacao_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem início") << QString() << QStringLiteral("3") << semInicio;
        QTest::newRow("início zero") << QStringLiteral("0") << QStringLiteral("3") << semInicio;
        QTest::newRow("sem tamanho") << QStringLiteral("12") << QString() << semTamanho;
        QTest::newRow("tamanho negativo")
            << QStringLiteral("12") << QStringLiteral("-1") << semTamanho;
        QTest::newRow("completo") << QStringLiteral("12") << QStringLiteral("3") << QString();
    }
    void enviaPesoAposEstabilizacao()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, tamanho);
        QFETCH(QString, mensagem);
        abreLista(1);
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(false, [&] {
            QVERIFY(!m_editor->edtPosicaoInicioSeqPesagem->isEnabled());
            // Item 1 starts with weight sending off, so this click turns it on and enables both
            // sequence fields.
            QTest::mouseClick(m_editor->chkEnviaPeso, Qt::LeftButton);
            QVERIFY(m_editor->edtPosicaoInicioSeqPesagem->isEnabled());
            QVERIFY(m_editor->edtTamanhoSeqPesagem->isEnabled());
            digita(m_editor->edtPosicaoInicioSeqPesagem, inicio);
            digita(m_editor->edtTamanhoSeqPesagem, tamanho);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            // A refused save leaves the editor open; Sair then asks about unsaved changes,
            // answered No, which drops the edit.
            if (m_editor->isVisible())
                QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        const QVariant gravado = m_db->value(
            QStringLiteral("SELECT FORMA_ENVIO_PESO FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                           "ID_PARAMETRO_BALANCA_ITEM = 1"));
        // Success stores FORMA_ENVIO_PESO 1. Any refusal leaves the stored 0, and both prompts
        // were shown in order.
        if (mensagem.isEmpty()) {
            QCOMPARE(prompts.texts(), QStringList());
            QCOMPARE(gravado.toInt(), 1);
        } else {
            QCOMPARE(prompts.texts(), (QStringList{mensagem, dadosAlterados}));
            QCOMPARE(gravado.toInt(), 0);
        }
    }

    void desmarcarEnviaPesoDesabilitaSequencia()
    {
        abreLista(1);
        abre(false, [&] {
            // Clicking the box twice returns it to off, which disables both sequence fields again.
            QTest::mouseClick(m_editor->chkEnviaPeso, Qt::LeftButton);
            QVERIFY(m_editor->edtTamanhoSeqPesagem->isEnabled());
            QTest::mouseClick(m_editor->chkEnviaPeso, Qt::LeftButton);
            QVERIFY(!m_editor->edtPosicaoInicioSeqPesagem->isEnabled());
            QVERIFY(!m_editor->edtTamanhoSeqPesagem->isEnabled());
            // The edit is cancelled so closing asks nothing.
            m_lista->cancel();
        });
    }

    // Item 4 reads with "Prix Toledo PRT1" and the command "P".
    void protocoloConvencionalAnulaComando()
    {
        // Item 4 shows the read command and hides the stabilisation fields under its current
        // protocol.
        abreLista(4);
        abre(false, [&] {
            QVERIFY(m_editor->edtComandoLeitura->isVisible());
            QVERIFY(!m_editor->chkUtilizaEstabilizacaoGenerica->isVisible());
            QVERIFY(!m_editor->edtQuantidadeVerificacaoGenerica->isVisible());
            digita(m_editor->edtComandoLeitura, QStringLiteral("LER"));
            // Protocol button 0 hides the command field and its label and shows the stabilisation
            // fields. The save then stores protocol 0 with a null command, which NVL turns into
            // 'nulo'.
            clica(m_editor->cxDBProtocoloCapturaPeso, 0);
            QVERIFY(!m_editor->edtComandoLeitura->isVisible());
            QVERIFY(!m_editor->lblComandoLeitura->isVisible());
            QVERIFY(m_editor->chkUtilizaEstabilizacaoGenerica->isVisible());
            QVERIFY(m_editor->edtQuantidadeVerificacaoGenerica->isVisible());
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(!m_editor->isVisible());
        });
        QCOMPARE(erros, QStringList());
        QCOMPARE(m_db->rows(QStringLiteral(
                     "SELECT PROTOCOLO_CAPTURA_PESO, NVL(COMANDO_LEITURA_BALANCA, 'nulo') FROM "
                     "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 4")),
                 QStringList{QStringLiteral("0\tnulo")});
    }

    void protocoloTruTestDesabilitaCamposDaString()
    {
        abreLista(1);
        abre(false, [&] {
            // The string-layout fields are enabled under item 1's protocol.
            const QList<QWidget*> campos{
                m_editor->edtPosicaoEstabGenerica, m_editor->edtCaracterEstabGenerica,
                m_editor->edtPosicaoPesoGenerica, m_editor->edtTamanhoPesoGenerica,
                m_editor->spnCasasDecimaisPeso};
            for (QWidget* campo : campos)
                QVERIFY(campo->isEnabled());
            // Protocol button 2 disables all five fields but keeps the stabilisation check
            // visible; button 1 enables them again and shows the command field.
            clica(m_editor->cxDBProtocoloCapturaPeso, 2);
            for (QWidget* campo : campos)
                QVERIFY2(!campo->isEnabled(), qPrintable(campo->objectName()));
            QVERIFY(m_editor->chkUtilizaEstabilizacaoGenerica->isVisible());
            clica(m_editor->cxDBProtocoloCapturaPeso, 1);
            for (QWidget* campo : campos)
                QVERIFY(campo->isEnabled());
            QVERIFY(m_editor->edtComandoLeitura->isVisible());
            m_lista->cancel();
        });
    }

    void paginaDeComunicacao_data()
    {
        // Item 1 starts serial and button 1 picks the network page. Item 2 starts on network and
        // button 0 picks the serial page.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("escolhida");
        QTest::newRow("serial para rede") << 1 << 1 << QStringLiteral("tsComunicacaoSerial")
                                          << QStringLiteral("tsComunicacaoRede");
        QTest::newRow("rede para serial") << 2 << 0 << QStringLiteral("tsComunicacaoRede")
                                          << QStringLiteral("tsComunicacaoSerial");
    }
    void paginaDeComunicacao()
    {
        QFETCH(int, item);
        QFETCH(int, botao);
        QFETCH(QString, inicial);
        QFETCH(QString, escolhida);
        abreLista(1);
        // locate moves the current record before the editor opens, since the editor edits the
        // list's current row.
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), {item}));
        abre(false, [&] {
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoGenerica"), inicial}));
            clica(m_editor->DBRG_Comunicacao, botao);
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoGenerica"), escolhida}));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(erros, QStringList());
        QCOMPARE(m_db->value(QStringLiteral("SELECT COMUNICACAO FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = :i"),
                             {{QStringLiteral("i"), item}})
                     .toString(),
                 escolhida == QLatin1String("tsComunicacaoRede") ? QStringLiteral("I")
                                                                 : QStringLiteral("S"));
    }

    // Parity and flow control typed in another case are stored as the list
    // spells them, as the boxes show them.
    void serialGuardaOQueMostra_data()
    {
        // Each row names a combo by object name, its column, the text typed in lower case and the
        // spelling the list uses.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("paridade") << "cmbParidade"
                                  << "PARIDADE"
                                  << "ímpar"
                                  << "Ímpar";
        QTest::newRow("controle de fluxo") << "cmbControleFluxo"
                                           << "CONTROLE_FLUXO"
                                           << "hardware"
                                           << "Hardware";
    }
    void serialGuardaOQueMostra()
    {
        QFETCH(QString, combo);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        abreLista(1);
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), {1}));
        QString mostrado;
        abre(false, [&] {
            m_editor->pgcConfiguracao->setCurrentWidget(m_editor->tsComunicacaoSerial);
            // The combo is found by the object name from the data row; a missing or hidden combo
            // fails here.
            auto* lista = m_editor->findChild<QComboBox*>(combo);
            QVERIFY(lista && lista->isVisible());
            lista->setFocus(Qt::TabFocusReason);
            // Focus arrives through the event loop, so QTRY_VERIFY waits for it instead of
            // checking once.
            QTRY_VERIFY(lista->hasFocus());
            // Selecting the combo's text lets the typed characters replace it.
            lista->lineEdit()->selectAll();
            // Each character is sent as the key of its upper-case code with the character itself
            // as text, as real typing does, so the combo's completion sees it.
            for (const QChar c : digitado)
                QTest::sendKeyEvent(QTest::Click, lista, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            // A completion popup, if open, takes the keys, so Tab goes to it; otherwise it goes to
            // the combo.
            QWidget* completa = QApplication::activePopupWidget();
            QTest::keyClick(completa ? completa : lista, Qt::Key_Tab);
            // Waiting until focus has left makes sure the combo has taken the completed text
            // before it is read.
            QTRY_VERIFY(!lista->hasFocus());
            mostrado = lista->currentText();
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(erros, QStringList());
        QCOMPARE(mostrado, gravado);
        QCOMPARE(m_db->value(QStringLiteral("SELECT ") + coluna +
                             QStringLiteral(" FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = 1"))
                     .toString(),
                 gravado);
    }

    // "&Novo" saves the scale and starts another on the generic, serial pages.
    void novoGravaEComecaOutroItem()
    {
        // Workstation 2 holds only item 3. Novo saves the changed W first, then starts item 5 on
        // the generic and serial pages.
        abreLista(2);
        ui::PromptScript prompts({ui::PromptButton::No});
        abre(false, [&] {
            digita(m_editor->edtCaracterZerada, QStringLiteral("W"));
            QTest::mouseClick(m_editor->B_Novo, Qt::LeftButton);
            QCOMPARE(m_lista->state(), db::DatasetState::Insert);
            QCOMPARE(m_lista->value(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).toInt(), 5);
            QCOMPARE(paginasVisiveis(*m_editor),
                     (QStringList{QStringLiteral("tsConfiguracaoGenerica"),
                                  QStringLiteral("tsComunicacaoSerial")}));
            // Sair on the new unsaved record is answered No, so only item 3 remains on workstation
            // 2.
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), QStringList{dadosAlterados});
        QCOMPARE(m_db->value(QStringLiteral("SELECT CARACTER_ZERADA FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = 3"))
                     .toString(),
                 QStringLiteral("W"));
        QCOMPARE(contaItens(2), 1);
    }

    void excluiItem()
    {
        abreLista(1);
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), {2}));
        ui::PromptScript prompts({ui::PromptButton::Yes});
        // With true, ExcluiRegistro asks before deleting; the Yes answer removes item 2 and leaves
        // item 1.
        m_editor->ExcluiRegistro(*m_lista, true);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(m_db->rows(QStringLiteral("SELECT ID_PARAMETRO_BALANCA_ITEM FROM "
                                           "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                           "ID_PARAMETRO_BALANCA = 1")),
                 QStringList{QStringLiteral("1")});
        VERIFY_TRACED(*m_trace, QStringLiteral("delete from KAVRO_PCP.PARAMETRO_BALANCA_ITEM"),
                      QStringLiteral(":OLD_ID_PARAMETRO_BALANCA_ITEM"));
    }

    // Also what the workstation editor's "Padrão" check posts goes through the
    // checks, whoever posts it.
    void verificacoesValemParaQualquerGravacao()
    {
        // The record is posted on the list directly, with no editor shown. The fixed-model check
        // still prompts fixaNova and aborts the post with db::Abort.
        abreLista(estacaoTeste);
        ui::PromptScript prompts;
        m_lista->append();
        m_lista->fieldByName(QStringLiteral("ID_BALANCA"))->setValue(3);
        m_lista->fieldByName(QStringLiteral("ROTINA"))->setValue(QStringLiteral("F"));
        QVERIFY_THROWS_EXCEPTION(db::Abort, m_lista->post());
        QCOMPARE(prompts.texts(), QStringList{fixaNova});
    }

    void usuarioSemAlteracaoNaoGrava()
    {
        // Under the permissions set by this call the editor opens with Grava and Novo disabled.
        // Clicking the disabled Grava saves nothing, and Sair asks no question, as the single
        // recorded prompt shows.
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(0, 1, 0); END;"));
        abreLista(1);
        ui::PromptScript prompts;
        abre(false, [&] {
            QVERIFY(!m_editor->B_Grava->isEnabled());
            QVERIFY(!m_editor->B_Novo->isEnabled());
            digita(m_editor->edtDescricao, QStringLiteral("OUTRA"));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(m_db->value(QStringLiteral("SELECT DESCRICAO_BALANCA FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                            "ID_PARAMETRO_BALANCA_ITEM = 1"))
                     .toString(),
                 QStringLiteral("Toledo 9091 Genérica"));
        // Nor through the list itself (the grid's "Padrão").
        m_lista->edit();
        m_lista->fieldByName(QStringLiteral("PADRAO"))->setValue(0);
        // A post straight on the list is aborted with the permission message.
        QVERIFY_THROWS_EXCEPTION(db::Abort, m_lista->post());
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Usuário sem permissão para alterar registros!")});
        m_lista->cancel();
        // Deleting is also aborted, and both items of workstation 1 remain.
        QVERIFY_THROWS_EXCEPTION(db::Abort, m_editor->ExcluiRegistro(*m_lista, false, 6));
        QCOMPARE(contaItens(1), 2);
    }

private:
    // Points the list at a workstation's items.
    void abreLista(int estacao)
    {
        // The list is closed before the parameter changes so open runs the query again with the
        // new id.
        m_lista->close();
        m_lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(estacao);
        m_lista->open();
    }

    // Opens the editor as the workstation editor does and runs `acao` while
    // it is shown.
    void abre(bool novo, const std::function<void()>& acao)
    {
        // The callback runs when a modal window appears, inside the modal loop that NovoRegistro
        // or AlteraRegistro starts. So `acao` sees the editor while it is shown.
        ModalWatcher watcher([&](QWidget* janela) {
            // The only modal window expected is the item editor itself.
            QCOMPARE(janela, static_cast<QWidget*>(m_editor));
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(janela));
            acao();
            // A check that failed inside `acao` must not leave a question behind.
            if (m_editor->isVisible() && m_lista->state() != db::DatasetState::Browse)
                m_lista->cancel();
        });
        // NovoRegistro starts a new record on the list; AlteraRegistro edits the current one.
        if (novo)
            m_editor->NovoRegistro(*m_lista);
        else
            m_editor->AlteraRegistro(*m_lista);
        // Exactly one modal window must have been seen, which fails tests where the editor never
        // opened.
        QCOMPARE(watcher.seen, 1);
    }

    // Counts a workstation's items straight from the database, with the id bound as a parameter.
    int contaItens(int estacao)
    {
        return m_db
            ->value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE "
                                   "ID_PARAMETRO_BALANCA = :e"),
                    {{QStringLiteral("e"), estacao}})
            .toInt();
    }

    // Created in init and released in cleanup, in this order, for each test.
    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<QWidget> m_dono;
    // Owned by m_dono through its parent, like m_editor below.
    db::Query* m_lista = nullptr;
    TF_ParametroBalancaItem* m_editor = nullptr;
    // Filled by the ErrorRouter handler set in init and cleared before each test.
    QStringList erros;
};

// Creates the application object and runs the private slots, with init and cleanup around each
// test; the moc include is needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(TstBalancaItens)
#include "tst_balanca_itens.moc"
