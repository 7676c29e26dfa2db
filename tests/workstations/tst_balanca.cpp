/*
 * Drives the scale-workstation parameter editor TF_Parametro_Balanca through its real widgets
 * against the demo ERP test database, and then checks what reached the kavro_pcp tables. Estacoes
 * builds the list query for one company and a single editor window over it, and collects routed
 * error messages. Tests change rows directly with define, open the editor modally through altera
 * or novo, and act inside the modal loop from a ModalWatcher callback that closes the window
 * afterwards. Key-capture dialogs and the scale item editor open inside that loop, so captura and
 * noItem find them by polling the top-level widgets with a timer started before the click.
 * ui::PromptScript answers message prompts in order and records their texts. TraceFile checks that
 * the SQL sent names bound parameters and never contains the typed values.
 */
#include "ErpTestDatabase.h"
#include "HostileInputs.h"
#include "NoErrors.h"
#include "ReaderKeys.h"
#include "TraceFile.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "workstations/ColumnListBox.h"
#include "workstations/ParametroBalancaStatements.h"
#include "workstations/TF_CapturaTeclado.h"
#include "workstations/TF_ParametroBalancaItem.h"
#include "workstations/TF_Parametro_Balanca.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString linhaSql =
    QStringLiteral("select * from kavro_pcp.parametro_balanca where id_parametro_balanca = :id");

// Company 1's workstations in the list the detail editor gives the
// workstation editor, and the one editor reused for all of them.
class Estacoes {
public:
    // The default locale is set to Brazilian Portuguese before any window is built, so the formats
    // and texts the tests expect are the ones that locale gives.
    explicit Estacoes(int empresa = 1) : banco(ErpTestDatabase::Content::Demo)
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The database session's company is set to 3 through the package; the list and the window
        // get `empresa` separately below.
        banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(3); END;"));
        // Errors routed to the UI are collected instead of shown, so tests can assert with
        // QVERIFY_NO_ERRORS that none occurred; the lambda captures this, which is why the
        // destructor clears the handler.
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { erros.append(ui::ErrorRouter::messageOf(e)); });
        // The list query and the window are both children of dono. Because banco is declared
        // before dono, they are destroyed while the database still exists.
        lista = TF_Parametro_Balanca::criaLista(&dono);
        janela = new TF_Parametro_Balanca(
            *lista, [empresa] { return double(empresa); }, &dono);
        // The company parameter is bound before the list is opened; with the demo content, company
        // 1 gives three rows.
        lista->paramByName(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
        lista->open();
    }
    // The handler is reset before members are destroyed, so no routed error reaches a lambda whose
    // Estacoes is gone.
    ~Estacoes() { ui::ErrorRouter::setHandler({}); }

    // The list is reopened so that it sees rows changed straight in the database by define; a
    // failed locate returns from altera only, with the test already marked failed.
    void altera(int id, const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        // close then open re-runs the select; without it the editor would load the row as the list
        // first read it.
        lista->close();
        lista->open();
        QVERIFY(lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {id}));
        // AlteraRegistro edits the list's current row, which is why locate must land on `id`
        // first.
        abre([&] { janela->AlteraRegistro(*lista); }, acao);
    }
    // Unlike altera, the list is not reread, so a new record starts from the list as it was last
    // opened.
    void novo(const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        abre([&] { janela->NovoRegistro(*lista); }, acao);
    }
    // The value is read straight from the table, bypassing the editor. A missing row gives an
    // invalid QVariant, which valoresDigitadosVaoComoParametros uses to confirm a deletion.
    QVariant valor(int id, const QString& coluna) const
    {
        return banco.value(QStringLiteral("select ") + coluna +
                               QStringLiteral(" from kavro_pcp.parametro_balanca "
                                              "where id_parametro_balanca = :id"),
                           {{QStringLiteral("id"), id}});
    }
    // The whole row comes back as text lines, for before-and-after comparison when nothing may
    // change.
    QStringList linha(int id) const
    {
        return banco.rows(QStringLiteral("select * from kavro_pcp.parametro_balanca "
                                         "where id_parametro_balanca = ") +
                          QString::number(id));
    }
    // Counts the rows of every company, not only those in the list.
    int estacoes() const
    {
        return banco.value(QStringLiteral("select count(*) from kavro_pcp.parametro_balanca"))
            .toInt();
    }
    // The assignments are SQL text from the test, written before the editor opens so that it loads
    // them.
    void define(int id, const QString& atribuicoes) const
    {
        banco.exec(QStringLiteral("update kavro_pcp.parametro_balanca set ") + atribuicoes +
                   QStringLiteral(" where id_parametro_balanca = ") + QString::number(id));
    }

    // The demo ERP database all Estacoes calls read and write.
    ErpTestDatabase banco;
    // Parent of the list query and the editor, so both go when Estacoes goes.
    QWidget dono;
    db::Query* lista = nullptr;
    TF_Parametro_Balanca* janela = nullptr;
    // Messages collected by the error handler set in the constructor.
    QStringList erros;
    // Set when the editor stayed open after close() and had to be ended with done(0).
    bool recusouFechar = false;

private:
    // Runs `operacao`, which opens janela modally, and acts on the window from inside the modal
    // loop through ModalWatcher.
    void abre(const std::function<void()>& operacao,
              const std::function<void(TF_Parametro_Balanca&)>& acao)
    {
        int vistos = 0;
        // The callback runs once the modal widget appears; it must be the editor itself, not a
        // prompt opened over it.
        ModalWatcher watcher([&](QWidget* modal) {
            QCOMPARE(modal, janela);
            ++vistos;
            // The test's action runs inside the modal loop, while the window is live and its
            // fields loaded.
            if (acao)
                acao(*janela);
            // A window that refuses to close would hang the test.
            if (janela->isVisible())
                janela->close();
            // If close() was refused, for instance by a prompt answered to keep editing, done(0)
            // ends the loop anyway and the refusal is recorded for the check below.
            if (janela->isVisible()) {
                recusouFechar = true;
                janela->done(0);
            }
        });
        // This returns only after the modal loop ends, which the watcher callback brings about.
        operacao();
        // Exactly one modal showing of the editor per operation; zero means the window never
        // opened modally.
        QCOMPARE(vistos, 1);
        QVERIFY(!recusouFechar);
    }
};

// Looks up a child control by object name; a missing one stops the whole run with its name instead
// of crashing on a null pointer.
template <class T> T* filho(QWidget& janela, const QString& nome)
{
    T* achado = janela.findChild<T*>(nome);
    if (!achado)
        qFatal("control %s not found", qPrintable(nome));
    return achado;
}

void escolhe(QComboBox* lista, const QString& texto)
{
    // findText gives -1 for a text not in the list, which clears the selection.
    lista->setCurrentIndex(lista->findText(texto));
}

// Types text as the keyboard does, accented letters included.
void teclas(QWidget* campo, const QString& texto)
{
    // The key code is the upper-case character's code and the text is the character as typed, so
    // accented letters such as 'í' reach a combo's line edit unchanged.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Activates the window and waits, up to QTest::qWaitFor's default timeout, for the application to
// report it active; returns whether it did.
bool ativa(QWidget& janela)
{
    janela.activateWindow();
    QApplication::setActiveWindow(&janela);
    // Focus and completion popups follow the active window, so comboGuardaOQueMostra checks this
    // before typing.
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &janela; });
}

void digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(campo);
    // Selecting all first makes the typed text replace the field's value instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

// Where the keyboard types in the capture dialog.
QWidget* foco(workstations::TF_CapturaTeclado& dialogo)
{
    // Focus is put on the list box and the widget that actually got it is returned, since key
    // events must go to that widget.
    dialogo.ListBox1->setFocus();
    QWidget* foco = QApplication::focusWidget();
    // If focus landed outside the dialog, keys would go elsewhere and the capture would see
    // nothing, so the run stops.
    if (!foco || foco->window() != &dialogo)
        qFatal("the capture dialog has no focus");
    return foco;
}

// Runs `acao` in the key capture dialog that `botao` opens, then closes it.
// The dialog is found among the windows, not as the active modal widget,
// which may still be the editor under it for a moment.
void captura(QToolButton* botao, const std::function<void(workstations::TF_CapturaTeclado&)>& acao)
{
    // The timer is started before the click because the click opens the dialog modally and does
    // not return until it closes; the timer fires inside that loop.
    int vistos = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* dialogo = qobject_cast<workstations::TF_CapturaTeclado*>(janela);
            if (!dialogo || !dialogo->isVisible())
                continue;
            // Stopped before acao runs, so later ticks during acao's own event processing do not
            // find the same dialog again.
            relogio.stop();
            ++vistos;
            // The offscreen platform does not always activate a dialog opened
            // over another modal window.
            QApplication::setActiveWindow(dialogo);
            acao(*dialogo);
            if (dialogo->isVisible())
                dialogo->close();
            return;
        }
    });
    // Polling every 10 ms; the first tick that finds a visible capture dialog handles it.
    relogio.start();
    botao->click();
    // One dialog found and handled per button click.
    QCOMPARE(vistos, 1);
}

// Runs `acao` in the scale item editor that `abre` opens over the workstation
// editor, then closes it if it stayed open.
void noItem(const std::function<void()>& abre,
            const std::function<void(TF_ParametroBalancaItem&)>& acao)
{
    // Same polling scheme as captura, looking for the scale item editor instead.
    int vistos = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* item = qobject_cast<TF_ParametroBalancaItem*>(janela);
            if (!item || !item->isVisible())
                continue;
            // Stopped first so the nested item editor is handled once, even when acao processes
            // events.
            relogio.stop();
            ++vistos;
            QApplication::setActiveWindow(item);
            acao(*item);
            if (item->isVisible())
                item->close();
            return;
        }
    });
    // Started before `abre` because opening the item editor blocks in its own modal loop.
    relogio.start();
    abre();
    QCOMPARE(vistos, 1);
}

// Opens the item editor with a button click, for the grid's add and change buttons.
void editaBalanca(QToolButton* botao, const std::function<void(TF_ParametroBalancaItem&)>& acao)
{
    noItem([botao] { botao->click(); }, acao);
}

} // namespace

// Each slot builds its own Estacoes, so no test sees another's database changes or window.
class TstBalanca : public QObject {
    Q_OBJECT

private slots:
    void listaTrazAsColunasDaTabelaEAsCalculadas()
    {
        Estacoes e;
        // Company 1 has three workstations in the demo content.
        QCOMPARE(e.lista->recordCount(), 3);
        db::TempQuery tabela;
        tabela->setSql(QStringLiteral("select * from kavro_pcp.parametro_balanca"));
        tabela->open();
        // Every column of the table must also be a field of the list, whatever its order.
        for (int i = 0; i < tabela->fieldCount(); ++i)
            QVERIFY2(e.lista->findField(tabela->field(i)->name()),
                     qPrintable(tabela->field(i)->name()));
        // Fields the list adds beyond the table columns.
        for (const char* calculada : {"ROTINA", "NOME_MODELO_BALANCA", "DESC_COMUNICACAO",
                                      "DESC_MODELO_LEITOR", "TEMPO_LEITURA", "IP", "PORTA_RFID"})
            QVERIFY2(e.lista->findField(QString::fromLatin1(calculada)), calculada);
        // Station 1 is pointed at antenna 1 and its scale cleared, so the calculated fields show
        // values from the antenna.
        e.define(1, QStringLiteral("ID_ANTENA_RFID = 1, ID_BALANCA = NULL"));
        // Reopened so that the list reads the row as define left it.
        e.lista->close();
        e.lista->open();
        QVERIFY(e.lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {1}));
        QCOMPARE(e.lista->value(QStringLiteral("ROTINA")).toString(), QStringLiteral("F"));
        QCOMPARE(e.lista->value(QStringLiteral("DESC_COMUNICACAO")).toString(),
                 QStringLiteral("TCP/IP"));
        QCOMPARE(e.lista->value(QStringLiteral("DESC_MODELO_LEITOR")).toString(),
                 QStringLiteral("EDGE 50 TCPIP"));
        QCOMPARE(e.lista->value(QStringLiteral("IP")).toString(), QStringLiteral("192.168.10.51"));
        QCOMPARE(e.lista->value(QStringLiteral("PORTA_RFID")).toString(), QStringLiteral("5084"));
        // The weight-variation field is shown with three decimals and thousands grouping.
        QCOMPARE(e.lista->fieldByName(QStringLiteral("VARIACAO_VERIFICACAO_PESO"))->displayFormat(),
                 QStringLiteral("##,###,##0.000"));
    }

    // Checks the statement texts first and then a real edit: insert-only columns must survive an
    // update untouched.
    void insercaoEAlteracaoDeixamAsColunasQueDevem()
    {
        const QString insere = ParametroBalancaStatements::insere().join(QLatin1Char('\n'));
        // CASAS_DECIMAIS_ARREDONDA_PESO is not in the insert statement.
        QVERIFY(!insere.contains(QStringLiteral("CASAS_DECIMAIS_ARREDONDA_PESO")));
        const QString altera = ParametroBalancaStatements::altera().join(QLatin1Char('\n'));
        // Each insert-only column must be absent from the update as a " COLUMN =" assignment, so
        // an edit cannot overwrite it.
        for (const QString& coluna : ParametroBalancaStatements::colunasSomenteInsert())
            QVERIFY2(!altera.contains(QLatin1Char(' ') + coluna + QStringLiteral(" =")),
                     qPrintable(coluna));

        // A change keeps what only the insert writes.
        Estacoes e;
        // Values the editor must not change. The single printer on LPT1, as in most tests here,
        // keeps the save from being stopped by the printer-port check.
        e.define(1, QStringLiteral("ID_ANTENA_RFID = 2, CASAS_DECIMAIS_ARREDONDA_PESO = 4, "
                                   "PORTA_IMPRESSORA_1 = 'LPT1', QTDE_IMPRESSORAS_ESTACAO = 1"));
        const QVariant balanca = e.valor(1, QStringLiteral("BALANCA"));
        e.altera(1, [](TF_Parametro_Balanca& j) {
            digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")), QStringLiteral("linha nova"));
            j.B_Grava->click();
        });
        // The typed alias is stored upper-cased: 'linha nova' becomes 'LINHA NOVA'.
        QCOMPARE(e.valor(1, QStringLiteral("NOME_ALIAS")).toString(), QStringLiteral("LINHA NOVA"));
        QCOMPARE(e.valor(1, QStringLiteral("ID_ANTENA_RFID")).toInt(), 2);
        QCOMPARE(e.valor(1, QStringLiteral("CASAS_DECIMAIS_ARREDONDA_PESO")).toInt(), 4);
        // BALANCA was read before the edit and must come back identical.
        QCOMPARE(e.valor(1, QStringLiteral("BALANCA")), balanca);
        QCOMPARE(e.valor(1, QStringLiteral("CODIGO_EMPRESA")).toInt(), 1);
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Walks through the printer-port checks on a new station until a save succeeds, then checks
    // the defaults it wrote.
    void novaEstacaoComDefaultsEDuasImpressoras()
    {
        Estacoes e;
        const int antes = e.estacoes();
        // The new code is expected to be one past the highest id in the table.
        const double proxima = e.banco
                                   .value(QStringLiteral("select max(id_parametro_balanca) + 1 "
                                                         "from kavro_pcp.parametro_balanca"))
                                   .toDouble();
        ui::PromptScript respostas;
        QStringList mensagens;
        e.novo([&](TF_Parametro_Balanca& j) {
            QCOMPARE(j.edtCodigo->text(), QString::number(proxima));
            // The code field is shown but cannot be edited.
            QVERIFY(!j.edtCodigo->isEnabled());
            QVERIFY(j.rdbImpressora1->isChecked());
            QVERIFY(j.cbxPortaImpressora->isEnabled());
            QVERIFY(!j.cbxPortaImpressora1->isEnabled());
            digita(j.controleDoCampo(QStringLiteral("ESTACAO")), QStringLiteral("pc-nova"));
            j.B_Grava->click();
            // Adding a scale to the unsaved station runs the same port check, so it raises the
            // second "#1" message.
            j.btnAdicionaBalancaItem->click();
            // With two printers the single-printer port combo is disabled and the two numbered
            // combos take over.
            j.rdbImpressora2->click();
            QVERIFY(!j.cbxPortaImpressora->isEnabled());
            // Printer 1 now has a port, so the next save stops at printer 2 instead.
            escolhe(j.cbxPortaImpressora1, QStringLiteral("COM1"));
            j.B_Grava->click();
            // The texts are taken here, after the three failed attempts; the final save that
            // succeeds adds none.
            mensagens = respostas.texts();
            escolhe(j.cbxPortaImpressora2, QStringLiteral("LPT1"));
            j.B_Grava->click();
        });
        // Two messages for printer 1 (save, add scale) and one for printer 2.
        QCOMPARE(mensagens,
                 (QStringList{QStringLiteral("É necessário informar a porta da impressora #1"),
                              QStringLiteral("É necessário informar a porta da impressora #1"),
                              QStringLiteral("É necessário informar a porta da impressora #2")}));
        QCOMPARE(e.estacoes(), antes + 1);
        // rows joins the columns with tabs: the 14 values run from company 1 to the trailing empty
        // one, which is plc_comunicacao stored null; the zeros and 'S' values are defaults the new
        // record received.
        QCOMPARE(
            e.banco.rows(QStringLiteral(
                             "select codigo_empresa, estacao, qtde_impressoras_estacao, "
                             "porta_impressora_1, porta_impressora_2, resolucao_impressora_zebra, "
                             "tipo_leitor, tipo_leitor_2, tipo_leitor_ph, utiliza_rfid, "
                             "utiliza_terminal_desossa, ativa_leitor_2, terminal_sem_porta_serial, "
                             "plc_comunicacao from kavro_pcp.parametro_balanca "
                             "where id_parametro_balanca = ") +
                         QString::number(proxima)),
            (QStringList{QStringLiteral("1\tPC-NOVA\t2\tCOM1\tLPT1\t1\tS\tS\tS\t0\t0\t0\t0\t")}));
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Inserts, updates and deletes through the editor and checks in the trace that every typed
    // value went as a bound parameter.
    void valoresDigitadosVaoComoParametros()
    {
        // The trace is started before Estacoes so that the list's first select is recorded too.
        TraceFile trace;
        Estacoes e;
        e.novo([](TF_Parametro_Balanca& j) {
            digita(j.controleDoCampo(QStringLiteral("ESTACAO")), QStringLiteral("pc-rastro-77"));
            escolhe(j.cbxPortaImpressora, QStringLiteral("GENERIC"));
            j.B_Grava->click();
        });
        e.altera(5, [](TF_Parametro_Balanca& j) {
            digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")),
                   QStringLiteral("apelido-rastro-88"));
            escolhe(j.cbxPortaImpressora, QStringLiteral("GENERIC"));
            j.B_Grava->click();
        });
        QCOMPARE(e.valor(5, QStringLiteral("NOME_ALIAS")).toString(),
                 QStringLiteral("APELIDO-RASTRO-88"));
        {
            // Scoped so that the Yes only answers the delete confirmation.
            ui::PromptScript respostas({ui::PromptButton::Yes});
            QVERIFY(e.lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), {5}));
            e.janela->ExcluiRegistro(*e.lista, true);
        }
        // After the delete, the row is gone and the lookup gives an invalid QVariant.
        QVERIFY(!e.valor(5, QStringLiteral("ID_PARAMETRO_BALANCA")).isValid());
        // Each statement is recognised by its opening text and must carry the named parameter, not
        // the value.
        VERIFY_TRACED(trace, QStringLiteral("select /*PRG #5106*/ t.* from ("),
                      QStringLiteral(":CODIGO_EMPRESA"));
        VERIFY_TRACED(trace,
                      QStringLiteral("insert /*PRG #5106*/ into kavro_pcp.parametro_balanca"),
                      QStringLiteral(":ESTACAO"));
        VERIFY_TRACED(trace, QStringLiteral("UPDATE /*PRG #5106*/ kavro_pcp.parametro_balanca"),
                      QStringLiteral(":NOME_ALIAS"));
        VERIFY_TRACED(trace,
                      QStringLiteral("delete /*PRG #5106*/ from kavro_pcp.parametro_balanca"),
                      QStringLiteral(":OLD_ID_PARAMETRO_BALANCA"));
        VERIFY_TRACED(trace, QStringLiteral("FROM KAVRO_PEC.PARAMETROS P"),
                      QStringLiteral(":CODIGO_EMPRESA"));
        // None of the typed texts, in the upper case they are stored in, appears anywhere in the
        // trace.
        VERIFY_NOT_TRACED(trace, QStringLiteral("PC-RASTRO-77"));
        VERIFY_NOT_TRACED(trace, QStringLiteral("APELIDO-RASTRO-88"));
        VERIFY_NOT_TRACED(trace, QStringLiteral("GENERIC"));
        QVERIFY_NO_ERRORS(e.erros);
    }

    // COM4 is not among the printer-port items, so on opening the combo selects nothing and the
    // save reports the port as missing.
    void portaForaDaListaNaoSelecionaNada()
    {
        Estacoes e;
        // Two ports are stored while the count is 1, to see what the disabled second combo shows.
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'COM4', "
                                   "PORTA_IMPRESSORA_2 = 'LPT2'"));
        // Ok acknowledges the missing-port message; No goes to the prompt raised when the unsaved
        // window is closed.
        ui::PromptScript respostas({ui::PromptButton::Ok, ui::PromptButton::No});
        bool selecionada = true;
        QString segunda;
        bool segundaHabilitada = true;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            selecionada = j.cbxPortaImpressora->currentIndex() >= 0;
            // The disabled second combo still shows its stored LPT2.
            segunda = j.cbxPortaImpressora2->currentText();
            segundaHabilitada = j.cbxPortaImpressora2->isEnabled();
            j.B_Grava->click();
        });
        // The stored COM4 is left in the table because the save failed.
        QVERIFY(!selecionada);
        QCOMPARE(segunda, QStringLiteral("LPT2"));
        QVERIFY(!segundaHabilitada);
        QCOMPARE(respostas.texts().value(0),
                 QStringLiteral("É necessário informar a porta da impressora #1"));
        QCOMPARE(e.valor(1, QStringLiteral("PORTA_IMPRESSORA_1")).toString(),
                 QStringLiteral("COM4"));
    }

    // How the stored printer count selects the radio buttons and what a save writes back.
    void quantidadeDeImpressoras_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<bool>("uma");
        QTest::addColumn<bool>("duas");
        QTest::addColumn<QString>("gravada");
        QTest::addColumn<QString>("porta1");
        // A count of 0 reads as one printer and is saved as 1.
        QTest::newRow("0") << "0" << true << false << "1"
                           << "LPT3";
        // A null count behaves the same as 0.
        QTest::newRow("null") << "NULL" << true << false << "1"
                              << "LPT3";
        QTest::newRow("2") << "2" << false << true << "2"
                           << "LPT3";
        // A count of 3 checks neither radio button and is saved unchanged.
        QTest::newRow("3") << "3" << false << false << "3"
                           << "LPT3";
    }
    // Both ports are kept whatever the count; only the count column may change.
    void quantidadeDeImpressoras()
    {
        QFETCH(QString, quantidade);
        QFETCH(bool, uma);
        QFETCH(bool, duas);
        QFETCH(QString, gravada);
        QFETCH(QString, porta1);
        Estacoes e;
        // The count goes into the SQL as text, so "NULL" sets a real null.
        e.define(2,
                 QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = ") + quantidade +
                     QStringLiteral(", PORTA_IMPRESSORA_1 = 'LPT3', PORTA_IMPRESSORA_2 = 'COM2'"));
        bool marcada1 = false;
        bool marcada2 = false;
        e.altera(2, [&](TF_Parametro_Balanca& j) {
            marcada1 = j.rdbImpressora1->isChecked();
            marcada2 = j.rdbImpressora2->isChecked();
            j.B_Grava->click();
        });
        QCOMPARE(marcada1, uma);
        QCOMPARE(marcada2, duas);
        QCOMPARE(e.valor(2, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO")).toString(), gravada);
        QCOMPARE(e.valor(2, QStringLiteral("PORTA_IMPRESSORA_1")).toString(), porta1);
        QCOMPARE(e.valor(2, QStringLiteral("PORTA_IMPRESSORA_2")).toString(),
                 QStringLiteral("COM2"));
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Switching from one printer to two clears the selection of all three port combos, so no stale
    // port is kept.
    void trocarONumeroDeImpressorasLimpaAsListas()
    {
        Estacoes e;
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'PRN', "
                                   "PORTA_IMPRESSORA_2 = 'LPT2'"));
        // No answers the prompt raised when the changed, unsaved window is closed.
        ui::PromptScript respostas({ui::PromptButton::No});
        QList<int> indices;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            j.rdbImpressora2->click();
            indices << j.cbxPortaImpressora->currentIndex() << j.cbxPortaImpressora1->currentIndex()
                    << j.cbxPortaImpressora2->currentIndex();
        });
        // -1 is the index of a combo with nothing selected.
        QCOMPARE(indices, (QList<int>{-1, -1, -1}));
    }

    // antes is PLC_COMUNICACAO as stored; the test clicks the check once, so it ends up the other
    // way.
    void plc_data()
    {
        QTest::addColumn<int>("antes");
        QTest::newRow("desmarca") << 1;
        QTest::newRow("marca") << 0;
    }
    void plc()
    {
        QFETCH(int, antes);
        Estacoes e;
        // The tags, reader port and printer are all set so that the save succeeds and the effect
        // on each can be seen.
        e.define(1, QStringLiteral("PLC_COMUNICACAO = %1, PLC_TAG_SERVER = 'srv', "
                                   "PLC_TAG_IDENTIFICADOR = 'id', PLC_TAG_READ_ITEM1 = 'peso', "
                                   "PLC_TAG_WRITE_ITEM1 = 'ok', PORTA_LEITOR = 'COM2', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'")
                        .arg(antes));
        QList<bool> abasAntes;
        QList<bool> abasDepois;
        bool tagsAntes = false;
        bool tagsDepois = false;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // Visibility of the five tabs the PLC check switches, read through the tab widget's
            // index.
            const auto abas = [&] {
                QList<bool> visiveis;
                for (QWidget* aba : {j.TS_Balanca, j.TS_Leitor, j.TS_LeitorPH,
                                     j.TS_EquipamentoClassificador, j.TS_Impressora})
                    visiveis << j.PageControl1->isTabVisible(j.PageControl1->indexOf(aba));
                return visiveis;
            };
            abasAntes = abas();
            tagsAntes = j.edtTagsPlc.at(0)->isEnabled();
            // With PLC on, only the printer tab of these five stays visible and the tag edits are
            // enabled.
            j.dbgComunicacaoPLC->click();
            abasDepois = abas();
            tagsDepois = j.edtTagsPlc.at(0)->isEnabled();
            j.B_Grava->click();
        });
        const QList<bool> comPlc{false, false, false, false, true};
        const QList<bool> semPlc{true, true, true, true, true};
        // antes = 1 opens with the PLC layout and the click hides it; antes = 0 the reverse.
        QCOMPARE(abasAntes, antes ? comPlc : semPlc);
        QCOMPARE(abasDepois, antes ? semPlc : comPlc);
        QCOMPARE(tagsAntes, bool(antes));
        // The tag edits follow the check after the click.
        QCOMPARE(tagsDepois, !antes);
        // Both ways the saved tags are empty while PORTA_LEITOR keeps COM2; only the PLC flag
        // flips.
        const QStringList tags = e.banco.rows(QStringLiteral(
            "select plc_comunicacao, plc_tag_server, plc_tag_identificador, plc_tag_read_item1, "
            "plc_tag_write_item1, porta_leitor from kavro_pcp.parametro_balanca "
            "where id_parametro_balanca = 1"));
        // Unchecked, the window empties the tags as it opens; checked, they are kept.
        QCOMPARE(tags, QStringList{antes ? QStringLiteral("0\t\t\t\t\tCOM2")
                                         : QStringLiteral("1\t\t\t\t\tCOM2")});
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Opened and saved with PLC on and nothing clicked, the tags survive, unlike the toggled cases
    // in plc.
    void plcMarcadoGuardaAsTags()
    {
        Estacoes e;
        e.define(1, QStringLiteral("PLC_COMUNICACAO = 1, PLC_TAG_SERVER = 'srv', "
                                   "PLC_TAG_IDENTIFICADOR = 'id', PLC_TAG_READ_ITEM1 = 'peso', "
                                   "PLC_TAG_WRITE_ITEM1 = 'ok', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        // The save is the only action.
        e.altera(1, [&](TF_Parametro_Balanca& j) { j.B_Grava->click(); });
        QCOMPARE(e.banco.rows(QStringLiteral(
                     "select plc_comunicacao, plc_tag_server, plc_tag_identificador, "
                     "plc_tag_read_item1, plc_tag_write_item1 from kavro_pcp.parametro_balanca "
                     "where id_parametro_balanca = 1")),
                 QStringList{QStringLiteral("1\tsrv\tid\tpeso\tok")});
    }

    // Turning the no-serial-port check on in an edited station disables the scale controls and
    // actions.
    void semPortaSerialNaEstacaoAlterada()
    {
        Estacoes e;
        e.define(1, QStringLiteral("TERMINAL_SEM_PORTA_SERIAL = 0, QTDE_IMPRESSORAS_ESTACAO = 1, "
                                   "PORTA_IMPRESSORA_1 = 'LPT1'"));
        QList<bool> habilitados;
        QVariant campo;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // The check starts off, since define set 0.
            j.ckbTerminaSemPortaSeria->click();
            // Eight widgets followed by three actions, in the order the expected list below uses.
            for (QWidget* w : {static_cast<QWidget*>(j.btnAdicionaBalancaItem),
                               static_cast<QWidget*>(j.btnAlteraBalancaItem),
                               static_cast<QWidget*>(j.btnExcluiBalancaItem),
                               static_cast<QWidget*>(j.grdBalanca),
                               j.controleDoCampo(QStringLiteral("USA_SPOOL_IMPRESSAO_ETIQUETA")),
                               j.controleDoCampo(QStringLiteral("UTILIZA_ESTABILIZACAO_BALANCAO")),
                               j.controleDoCampo(QStringLiteral("PERMITE_ENDERECAR_CAMARA")),
                               j.controleDoCampo(QStringLiteral("TERMINAL_DIF"))})
                habilitados << w->isEnabled();
            // The scale grid's menu actions are switched with the buttons.
            for (QAction* a : {j.Adiciona1, j.Modifica1, j.Exclui1})
                habilitados << a->isEnabled();
            campo = j.Q_Parametro_Balanca.value(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL"));
            j.B_Grava->click();
        });
        // Only TERMINAL_DIF, the eighth entry, stays enabled.
        QCOMPARE(habilitados, (QList<bool>{false, false, false, false, false, false, false, true,
                                           false, false, false}));
        QCOMPARE(campo.toInt(), 1);
        QCOMPARE(e.valor(1, QStringLiteral("TERMINAL_SEM_PORTA_SERIAL")).toInt(), 1);
    }

    // On a new station the same check leaves the add-scale button enabled, and the window keeps
    // the check for the next new record.
    void semPortaSerialNaEstacaoNova()
    {
        Estacoes e;
        const int antes = e.estacoes();
        bool botaoHabilitado = false;
        bool marcadaAoAbrir = true;
        e.novo([&](TF_Parametro_Balanca& j) {
            marcadaAoAbrir = j.ckbTerminaSemPortaSeria->isChecked();
            // Clicked on a new record; unlike an edited one, the add-scale button stays enabled.
            j.ckbTerminaSemPortaSeria->click();
            botaoHabilitado = j.btnAdicionaBalancaItem->isEnabled();
            digita(j.controleDoCampo(QStringLiteral("ESTACAO")), QStringLiteral("sem-serial"));
            escolhe(j.cbxPortaImpressora, QStringLiteral("PRN"));
            j.B_Grava->click();
        });
        QVERIFY(!marcadaAoAbrir);
        // Compare semPortaSerialNaEstacaoAlterada, where the same click disables it.
        QVERIFY(botaoHabilitado);
        QCOMPARE(e.estacoes(), antes + 1);
        QCOMPARE(e.banco
                     .value(QStringLiteral("select terminal_sem_porta_serial from "
                                           "kavro_pcp.parametro_balanca where estacao = "
                                           "'SEM-SERIAL'"))
                     .toInt(),
                 1);

        // The same window opened for another new workstation keeps the check.
        ui::PromptScript respostas({ui::PromptButton::No});
        // Same window, second new record, opened and closed without saving.
        bool marcadaDeNovo = false;
        e.novo([&](TF_Parametro_Balanca& j) {
            marcadaDeNovo = j.ckbTerminaSemPortaSeria->isChecked();
        });
        // The check carries over from the previous new record instead of returning to off.
        QVERIFY(marcadaDeNovo);
        QCOMPARE(e.estacoes(), antes + 1);
    }

    // Twelve enabled states per reader: nine settings, the two capture buttons and the feedback
    // setting.
    void leitores()
    {
        Estacoes e;
        // Reader 1 is 'S' and reader 2 is switched off, both with TIPO_LEITOR 'S'.
        e.define(1, QStringLiteral("TIPO_LEITOR = 'S', ATIVA_LEITOR_2 = 0, TIPO_LEITOR_2 = 'S'"));
        ui::PromptScript respostas({ui::PromptButton::No});
        QList<bool> leitor1Serial, leitor1Teclado, leitor2Desligado, leitor2Serial, leitor2Teclado;
        bool tipo2Habilitado = false;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // sufixo is empty for reader 1 and "_2" for reader 2, so the same column names serve
            // both.
            const auto estado = [&](const QString& sufixo, QToolButton* inicio, QToolButton* fim) {
                QList<bool> r;
                for (const QString& campo :
                     {QStringLiteral("PORTA_LEITOR"), QStringLiteral("BITS_SEGUNDOS_LEITOR"),
                      QStringLiteral("BITS_DADOS_LEITOR"), QStringLiteral("PARIDADE_LEITOR"),
                      QStringLiteral("BITS_PARADA_LEITOR"), QStringLiteral("CONTROLE_FLUXO_LEITOR"),
                      QStringLiteral("STRING_INICIO_LEITOR"), QStringLiteral("STRING_FIM_LEITOR"),
                      QStringLiteral("TAMANHO_STRING_LEITOR")})
                    r << j.controleDoCampo(campo + sufixo)->isEnabled();
                // The buttons that open the start and end key captures.
                r << inicio->isEnabled() << fim->isEnabled();
                r << j.controleDoCampo(sufixo.isEmpty()
                                           ? QStringLiteral("ENVIAR_FEEDBACK_LEITOR_SERIAL")
                                           : QStringLiteral("ENV_FEEDBACK_LEITOR_SERIAL_2"))
                         ->isEnabled();
                return r;
            };
            const auto um = [&] {
                return estado(QString(), j.bPsqStringInicioLeitor, j.bPsqStringFimLeitor);
            };
            const auto dois = [&] {
                return estado(QStringLiteral("_2"), j.SpeedButton1, j.SpeedButton2);
            };
            leitor1Serial = um();
            // The second radio option disables all twelve of reader 1's settings.
            j.cxDBRadioGroup1->button(1)->click();
            leitor1Teclado = um();
            leitor2Desligado = dois();
            // Switching reader 2 on enables its settings for type 'S'.
            j.cxDBCheckBox1->click();
            leitor2Serial = dois();
            // Reader 2's second radio option disables them again, while the group itself stays
            // enabled.
            j.cxDBRadioGroup2->button(1)->click();
            leitor2Teclado = dois();
            tipo2Habilitado = j.cxDBRadioGroup2->isEnabled();
        });
        // Twelve entries, matching what estado reads.
        const QList<bool> todos(12, true);
        const QList<bool> nenhum(12, false);
        QCOMPARE(leitor1Serial, todos);
        QCOMPARE(leitor1Teclado, nenhum);
        QCOMPARE(leitor2Desligado, nenhum);
        QCOMPARE(leitor2Serial, todos);
        QCOMPARE(leitor2Teclado, nenhum);
        QVERIFY(tipo2Habilitado);
    }

    // empresa picks both the list's company and the station edited.
    void leitorPHEClassificador_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("estacao");
        QTest::addColumn<bool>("phEditavel");
        QTest::addColumn<bool>("classificadorEditavel");
        // Company 1 uses the classification gun, company 2 does not.
        QTest::newRow("empresa com pistola") << 1 << 1 << true << true;
        QTest::newRow("empresa sem pistola") << 2 << 4 << true << false;
    }
    void leitorPHEClassificador()
    {
        QFETCH(int, empresa);
        QFETCH(int, estacao);
        QFETCH(bool, phEditavel);
        QFETCH(bool, classificadorEditavel);
        // Estacoes for the company of the row being edited.
        Estacoes e(empresa);
        e.define(estacao, QStringLiteral("UTILIZA_LEITOR_PH = 1, EQUIP_CLAS_UTILIZA = 1"));
        ui::PromptScript respostas({ui::PromptButton::No});
        bool ph = false, phDepois = true, tipoDepois = true, classificador = false;
        e.altera(estacao, [&](TF_Parametro_Balanca& j) {
            // These fields are judged by their edit's read-only flag, not by whether it is
            // enabled.
            const auto editavel = [&](const QString& campo) {
                auto* edit = qobject_cast<QLineEdit*>(j.controleDoCampo(campo));
                return !edit->isReadOnly();
            };
            ph = editavel(QStringLiteral("POSICAO_INICIO_MEDICAO_PH"));
            classificador = editavel(QStringLiteral("EQUIP_CLAS_INICIO_LOMBO"));
            // The PH check starts on (define set 1); the click turns it off.
            j.ckbTerminalPossuiLeitorDePH->click();
            phDepois = editavel(QStringLiteral("STRING_FIM_LEITOR_PH"));
            tipoDepois = j.rgTipoLeitorPH->isEnabled();
        });
        QCOMPARE(ph, phEditavel);
        QCOMPARE(classificador, classificadorEditavel);
        // With PH off, its fields become read-only and its type group disabled, whatever the
        // company.
        QVERIFY(!phDepois);
        QVERIFY(!tipoDepois);
    }

    // Opens station 3 twice: the second opening starts on the first tab whatever tab was left
    // current, and shows the fixed lists the combos offer.
    void abasListasECodigoAoAbrir()
    {
        Estacoes e;
        // A stored value of 2 must show as its item text in the combo.
        e.define(3, QStringLiteral("UTILIZA_TERMINAL_DESOSSA = 2"));
        ui::PromptScript respostas({ui::PromptButton::No});
        QWidget* atual = nullptr;
        bool rfidVisivel = true;
        bool codigo = true;
        QString desossa;
        QStringList abas;
        QStringList impressoras;
        QStringList portasLeitor;
        QStringList portasPH;
        QStringList paradas;
        const auto itens = [](QWidget* w) {
            auto* lista = qobject_cast<QComboBox*>(w);
            QStringList r;
            for (int i = 0; i < lista->count(); ++i)
                r << lista->itemText(i);
            return r;
        };
        // The first opening only leaves the printer tab current.
        e.altera(
            3, [&](TF_Parametro_Balanca& j) { j.PageControl1->setCurrentWidget(j.TS_Impressora); });
        // Second opening of the same window, with the values read from there.
        e.altera(3, [&](TF_Parametro_Balanca& j) {
            atual = j.PageControl1->currentWidget();
            rfidVisivel = j.PageControl1->isTabVisible(j.PageControl1->indexOf(j.TS_LeitorRFID));
            codigo = j.edtCodigo->isEnabled();
            desossa = qobject_cast<QComboBox*>(
                          j.controleDoCampo(QStringLiteral("UTILIZA_TERMINAL_DESOSSA")))
                          ->currentText();
            for (int i = 0; i < j.PageControl1->count(); ++i)
                abas << j.PageControl1->tabText(i);
            impressoras = itens(j.cbxPortaImpressora2);
            portasLeitor = itens(j.controleDoCampo(QStringLiteral("PORTA_LEITOR_2")));
            portasPH = itens(j.controleDoCampo(QStringLiteral("EQUIP_CLAS_PORTA")));
            paradas = itens(j.controleDoCampo(QStringLiteral("BITS_PARADA_LEITOR_PH")));
        });
        QCOMPARE(atual, e.janela->TS_Geral);
        QVERIFY(!rfidVisivel);
        QVERIFY(!codigo);
        // The stored 2 shows as "Saída Desossa".
        QCOMPARE(desossa, QStringLiteral("Saída Desossa"));
        QCOMPARE(abas, (QStringList{QStringLiteral("Geral"), QStringLiteral("Balança"),
                                    QStringLiteral("Leitor"), QStringLiteral("Impressora"),
                                    QStringLiteral("Leitor PH"),
                                    QStringLiteral("Equipamento Classificador"),
                                    QStringLiteral("Leitor RFID")}));
        // Nine ports followed by an empty item.
        QCOMPARE(impressoras, (QStringList{QStringLiteral("PRN"), QStringLiteral("TSPRN"),
                                           QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                                           QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                                           QStringLiteral("COM1"), QStringLiteral("COM2"),
                                           QStringLiteral("COM3"), QString()}));
        // Reader 2's port list has eight entries, the last COM4.
        QCOMPARE(portasLeitor.size(), 8);
        QCOMPARE(portasLeitor.last(), QStringLiteral("COM4"));
        QCOMPARE(portasPH.size(), 14);
        QCOMPARE(portasPH.last(), QStringLiteral("COM10"));
        // Stop bits show "1.5" with a point even under the Portuguese locale.
        QCOMPARE(paradas,
                 (QStringList{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}));
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Button names with the column each capture writes, for both readers and the PH reader.
    void capturaDeTeclas_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("leitor 1 inicio") << "bPsqStringInicioLeitor"
                                         << "STRING_INICIO_LEITOR";
        QTest::newRow("leitor 1 fim") << "bPsqStringFimLeitor"
                                      << "STRING_FIM_LEITOR";
        QTest::newRow("leitor 2 inicio") << "SpeedButton1"
                                         << "STRING_INICIO_LEITOR_2";
        QTest::newRow("leitor 2 fim") << "SpeedButton2"
                                      << "STRING_FIM_LEITOR_2";
        QTest::newRow("ph inicio") << "btnInicioDaStringLeitorPH"
                                   << "STRING_INICIO_LEITOR_PH";
        QTest::newRow("ph fim") << "btnFimDaStringLeitorPH"
                                << "STRING_FIM_LEITOR_PH";
    }
    // Ctrl+B types character 2; the Padrão button adds CR and LF after it.
    void capturaDeTeclas()
    {
        QFETCH(QString, botao);
        QFETCH(QString, coluna);
        Estacoes e;
        // Reader 2 is on and serial so its capture buttons are enabled; the printer settings let
        // the save succeed.
        e.define(1, QStringLiteral("ATIVA_LEITOR_2 = 1, TIPO_LEITOR_2 = 'S', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        QString mostrado;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            captura(filho<QToolButton>(j, botao), [](workstations::TF_CapturaTeclado& d) {
                // Keys go to the widget foco finds, the one that holds focus inside the dialog.
                QTest::keyClick(foco(d), Qt::Key_B, Qt::ControlModifier);
                // The Padrão button's addition comes after the typed Ctrl+B.
                d.btnPadrao->click();
                d.B_Confirmar->click();
            });
            // The edit beside the button shows the control characters by name.
            for (ui::DBEdit* edit : j.findChildren<ui::DBEdit*>()) {
                // The edit bound to the column is found by its field name, since each button sits
                // next to it.
                if (edit->fieldName() == coluna)
                    mostrado = edit->text();
            }
            j.B_Grava->click();
        });
        // The edit names each control character: 2, CR and LF.
        QCOMPARE(mostrado, QStringLiteral("<STX><CR><LF>"));
        // The column holds the raw characters, not the names shown.
        QCOMPARE(e.valor(1, coluna).toString(), QStringLiteral("\x02\r\n"));
    }

    // Hostile texts typed into the key capture of each reader string and
    // saved: what the column holds is stored exactly, sent bound; a longer
    // capture is refused at once, naming the field, and the field keeps its
    // value.
    void capturasHostisGravadas()
    {
        // One reader string: the capture button, the column it fills and the caption the too-long
        // message names.
        struct Leitor {
            const char* botao;
            const char* coluna;
            const char* legenda;
        };
        // The three captions differ between readers 1 and 2 and the PH reader, and the refusal
        // message must quote the right one.
        const Leitor leitores[] = {
            {"bPsqStringInicioLeitor", "STRING_INICIO_LEITOR", "Inicio da String"},
            {"bPsqStringFimLeitor", "STRING_FIM_LEITOR", "Fim da String"},
            {"SpeedButton1", "STRING_INICIO_LEITOR_2", "Inicio da String"},
            {"SpeedButton2", "STRING_FIM_LEITOR_2", "Fim da String"},
            {"btnInicioDaStringLeitorPH", "STRING_INICIO_LEITOR_PH", "Caracter Inicio String"},
            {"btnFimDaStringLeitorPH", "STRING_FIM_LEITOR_PH", "Caracter Fim String"},
        };
        // Started first so that every update of the run is traced.
        TraceFile trace;
        Estacoes e;
        e.define(1, QStringLiteral("ATIVA_LEITOR_2 = 1, TIPO_LEITOR_2 = 'S', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        // The value each column should hold, starting from the database and updated after each
        // accepted capture.
        QString guardado[std::size(leitores)];
        for (size_t k = 0; k < std::size(leitores); ++k)
            guardado[k] = e.valor(1, QLatin1String(leitores[k].coluna)).toString();
        // The input sequence is fixed by the constructor argument, so a run can be repeated.
        HostileInputs entradas(23);
        // 25 saves of 6 captures each, 150 captures in all.
        const int gravacoes = 25;
        int capturas = 0;
        int recusadas = 0;
        QStringList inesperados;
        for (int g = 0; g < gravacoes; ++g) {
            e.altera(1, [&](TF_Parametro_Balanca& j) {
                for (size_t k = 0; k < std::size(leitores); ++k) {
                    const Leitor& l = leitores[k];
                    // A reader's frame is short: a long text is typed in part.
                    const QString entrada = entradas.next().left(30);
                    // What the window should receive; typeCharacter drops Tab and control
                    // characters no key types.
                    QString capturado;
                    // A fresh script per capture, so only this capture's messages are checked.
                    ui::PromptScript respostas;
                    captura(filho<QToolButton>(j, QLatin1String(l.botao)),
                            [&](workstations::TF_CapturaTeclado& d) {
                                // Character by character as the keyboard or a keyboard-type reader
                                // would send it.
                                for (const char32_t c : entrada.toUcs4())
                                    capturado += typeCharacter(foco(d), c);
                                d.B_Confirmar->click();
                            });
                    ++capturas;
                    QStringList esperadas;
                    // Counted in code points, so a surrogate pair counts as one; above 20 the
                    // capture is refused at once with the caption-naming message, and the field
                    // keeps its value.
                    if (capturado.toUcs4().size() > 20) {
                        ++recusadas;
                        esperadas << QStringLiteral("O texto é longo demais para o campo "
                                                    "\"%1\".\rO campo aceita no máximo 20 "
                                                    "caracteres.")
                                         .arg(QString::fromUtf8(l.legenda));
                    } else {
                        // Accepted: this becomes the value the column must hold after the save.
                        guardado[k] = capturado;
                    }
                    // Any message other than the expected one, or none where one is expected, is
                    // recorded with the capture it came from.
                    if (respostas.texts() != esperadas)
                        inesperados << QStringLiteral("%1 [%2]: %3")
                                           .arg(QLatin1String(l.coluna), capturado,
                                                respostas.texts().join(" | "));
                }
                // A new script for the save, so its messages feed the failure reason below.
                ui::PromptScript respostas;
                j.B_Grava->click();
                // A successful save closes the window, so a window still visible means the save
                // did not go through.
                const bool gravou = !j.isVisible();
                const QString motivo = respostas.texts().join(" | ") + e.erros.join(" | ");
                // Closed without saving and answered No, so a failed save is reported instead of
                // leaving the modal loop open.
                if (!gravou) {
                    // Closed without saving, so that the failure is told, not waited on.
                    ui::PromptScript descarta({ui::PromptButton::No});
                    j.close();
                }
                QVERIFY2(gravou, qPrintable(motivo));
            });
            // Each column is read back after every save, not only at the end.
            for (size_t k = 0; k < std::size(leitores); ++k) {
                // An empty expected text must read back null, and otherwise the text must match
                // byte for byte in UTF-8.
                const QVariant lido = e.valor(1, QLatin1String(leitores[k].coluna));
                // The ERP database stores an empty text as null.
                if (lido.isNull() != guardado[k].isEmpty() ||
                    lido.toString().toUtf8() != guardado[k].toUtf8())
                    inesperados << QStringLiteral("%1 [%2]: read back [%3]")
                                       .arg(QLatin1String(leitores[k].coluna), guardado[k],
                                            lido.toString());
            }
        }
        // The counts are logged so a run shows how many inputs exceeded 20 characters.
        qInfo("%d captures, %d refused as too long", capturas, recusadas);
        // At most ten mismatches are shown, one per line.
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        // The inputs must exercise both paths: some refused and some saved.
        QVERIFY(recusadas > 0 && recusadas < capturas);
        QVERIFY_NO_ERRORS(e.erros);
        // Each reader column appeared in an update as a bound parameter.
        for (const Leitor& l : leitores)
            VERIFY_TRACED(trace, QStringLiteral("UPDATE /*PRG #5106*/ kavro_pcp.parametro_balanca"),
                          QLatin1Char(':') + QLatin1String(l.coluna));
        // Marker texts from the inputs never appear in the trace, which would only happen if
        // values were pasted into the SQL.
        for (const QString& marca : {QStringLiteral("DROP TABLE"), QStringLiteral("UNION SELECT"),
                                     QStringLiteral("'1'='1")})
            VERIFY_NOT_TRACED(trace, marca);
    }

    // Confirming an empty capture clears the column; leaving with Sair discards what was typed.
    void capturaVaziaESair()
    {
        Estacoes e;
        e.define(1, QStringLiteral("STRING_INICIO_LEITOR = 'A', STRING_FIM_LEITOR = 'Z', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // Confirmed with nothing typed: STRING_INICIO_LEITOR becomes empty.
            captura(j.bPsqStringInicioLeitor,
                    [](workstations::TF_CapturaTeclado& d) { d.B_Confirmar->click(); });
            // X typed and then Sair: STRING_FIM_LEITOR keeps 'Z'.
            captura(j.bPsqStringFimLeitor, [](workstations::TF_CapturaTeclado& d) {
                QTest::keyClick(foco(d), Qt::Key_X);
                d.B_Sair->click();
            });
            // The save writes both; the emptied start string goes to the table as null.
            j.B_Grava->click();
        });
        // The ERP database stores an empty text as null.
        QVERIFY(e.valor(1, QStringLiteral("STRING_INICIO_LEITOR")).isNull());
        // The discarded X did not replace 'Z'.
        QCOMPARE(e.valor(1, QStringLiteral("STRING_FIM_LEITOR")).toString(), QStringLiteral("Z"));
    }

    // A listed item typed in another case is stored as the list spells it,
    // as the box shows it; a text that is no item is stored as typed.
    void comboGuardaOQueMostra_data()
    {
        // The column of the combo typed into.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        // Lower-case 'par' is stored as the item's spelling 'Par'.
        QTest::newRow("par") << "PARIDADE_LEITOR"
                             << "par"
                             << "Par";
        QTest::newRow("ímpar") << "PARIDADE_LEITOR"
                               << "ímpar"
                               << "Ímpar";
        QTest::newRow("fluxo") << "CONTROLE_FLUXO_LEITOR"
                               << "SOFTWARE"
                               << "Software";
        // com9 is no item, so it is stored exactly as typed.
        QTest::newRow("porta fora da lista") << "PORTA_LEITOR"
                                             << "com9"
                                             << "com9";
    }
    // Types into an editable combo as the keyboard would and leaves it with Tab, then compares the
    // text shown with the text stored.
    void comboGuardaOQueMostra()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        Estacoes e;
        e.define(1, QStringLiteral("TIPO_LEITOR = 'S', QTDE_IMPRESSORAS_ESTACAO = 1, "
                                   "PORTA_IMPRESSORA_1 = 'LPT1'"));
        QString mostrado;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // The window must be active for focus and the completion popup to work.
            QVERIFY(ativa(j));
            // The reader tab is made current so the combo can take focus.
            j.PageControl1->setCurrentWidget(j.TS_Leitor);
            auto* combo = qobject_cast<QComboBox*>(j.controleDoCampo(campo));
            QVERIFY(combo && combo->isEditable());
            // Tab focus reason, as a user tabbing into the field.
            combo->setFocus(Qt::TabFocusReason);
            // Focus arrives through the event loop, so it is waited on.
            QTRY_VERIFY(combo->hasFocus());
            // Select all so the typed text replaces the current value.
            combo->lineEdit()->selectAll();
            teclas(combo, digitado);
            // Tab goes where the keyboard sends it: to the completion list when it is open.
            QWidget* lista = QApplication::activePopupWidget();
            // If the completion popup is open, Tab must go to it, as the keyboard's would.
            QTest::keyClick(lista ? lista : combo, Qt::Key_Tab);
            // Losing focus is what makes the combo settle its text.
            QTRY_VERIFY(!combo->hasFocus());
            // Read after focus left, when the combo has replaced the typed case with the item's.
            mostrado = combo->currentText();
            j.B_Grava->click();
        });
        QCOMPARE(mostrado, gravado);
        QCOMPARE(e.valor(1, campo).toString(), gravado);
        QVERIFY_NO_ERRORS(e.erros);
    }

    // A workstation name of 30 capitals reads whole in its edit.
    void nomeDaEstacaoCabeInteiro()
    {
        // A 30-character name in capitals, with a cedilla.
        Estacoes e;
        const QString nome = QStringLiteral("BALANÇA QUARTEIO LINHA 2 NORTE");
        // 30 QChars, so the name has no surrogate pairs.
        QCOMPARE(nome.size(), 30);
        e.define(1, QStringLiteral("NOME_ALIAS = '%1', QTDE_IMPRESSORAS_ESTACAO = 1, "
                                   "PORTA_IMPRESSORA_1 = 'LPT1'")
                        .arg(nome));
        // Starts at -1 so a check that never ran fails the final QVERIFY2.
        int sobra = -1;
        QString mostrado;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            auto* edit = qobject_cast<QLineEdit*>(j.controleDoCampo(QStringLiteral("NOME_ALIAS")));
            QVERIFY(edit);
            mostrado = edit->text();
            // The content rectangle comes from the edit's own style, so frame and margins are left
            // out.
            QStyleOptionFrame opcao;
            opcao.initFrom(edit);
            const QRect texto =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, edit);
            // Space left in the content area after the whole name; negative means it would be cut.
            sobra = texto.width() - edit->fontMetrics().horizontalAdvance(nome);
        });
        QCOMPARE(mostrado, nome);
        // The leftover width is shown on failure.
        QVERIFY2(sobra >= 0, qPrintable(QString::number(sobra)));
    }

    // Starting a new record from an edited station with RFID on must not carry RFID over or touch
    // that station's antennas.
    void novoNaEstacaoComRfidGuardaAsAntenas()
    {
        Estacoes e;
        e.define(1, QStringLiteral("UTILIZA_RFID = 1, ID_ANTENA_RFID = 1, "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        const QString antenas = QStringLiteral(
            "select count(*) from kavro_pcp.parametro_balanca_rfid where id_parametro_balanca = 1");
        // The count of station 1's antennas before, which must not change.
        const int antes = e.banco.value(antenas).toInt();
        QVERIFY(antes > 0);
        ui::PromptScript respostas({ui::PromptButton::No});
        bool rfidNaNova = true;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // The edited station shows RFID on.
            QVERIFY(j.ckbUtilizaLeitorRFID->isChecked());
            // B_Novo starts a new record in the open window.
            j.B_Novo->click();
            rfidNaNova = j.ckbUtilizaLeitorRFID->isChecked();
        });
        // The new record has RFID off.
        QVERIFY(!rfidNaNova);
        // No antenna rows were deleted, as switching RFID off on the station would have done.
        QCOMPARE(e.banco.value(antenas).toInt(), antes);
        QCOMPARE(e.valor(1, QStringLiteral("UTILIZA_RFID")).toInt(), 1);
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Antenna id with the communication text, IP and port the editor should show for it.
    void ligarRfidMostraAAntenaDaEstacao_data()
    {
        QTest::addColumn<int>("antena");
        QTest::addColumn<QString>("comunicacao");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("porta");
        // For antenna 1 the lookup spells the kind "TCP-IP", while the list and the opened row
        // show "TCP/IP".
        QTest::newRow("tcp-ip") << 1 << "TCP-IP"
                                << "192.168.10.51"
                                << "5084";
        QTest::newRow("serial") << 3 << "Serial"
                                << ""
                                << "COM3";
        QTest::newRow("usb") << 4 << "USB"
                             << ""
                             << "";
    }
    // Switching RFID on in the editor enables the antenna grid and fills the antenna fields from
    // the row's antenna id.
    void ligarRfidMostraAAntenaDaEstacao()
    {
        QFETCH(int, antena);
        QFETCH(QString, comunicacao);
        QFETCH(QString, ip);
        QFETCH(QString, porta);
        Estacoes e;
        // RFID off with an antenna id already stored.
        e.define(2, QStringLiteral("UTILIZA_RFID = 0, ID_ANTENA_RFID = %1, "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'")
                        .arg(antena));
        bool gradeAntes = true;
        bool gradeDepois = false;
        QStringList lidos;
        e.altera(2, [&](TF_Parametro_Balanca& j) {
            // While RFID is off, the antenna grid is disabled.
            gradeAntes = j.DbgAntenaRFIDItem->isEnabled();
            // Turned on with the click.
            j.ckbUtilizaLeitorRFID->click();
            // Both the grid and its add button are enabled now.
            gradeDepois =
                j.DbgAntenaRFIDItem->isEnabled() && j.BtnAdicionaLeitorRFIDItem->isEnabled();
            // Read from the editor's own query, which the click filled.
            for (const char* campo : {"DESC_COMUNICACAO", "IP", "PORTA_RFID"})
                lidos << j.Q_Parametro_Balanca.fieldByName(QString::fromLatin1(campo))->asString();
            // Saved with RFID on and the stored antenna id kept.
            j.B_Grava->click();
        });
        // The grid was disabled before the click.
        QVERIFY(!gradeAntes);
        QVERIFY(gradeDepois);
        // Serial and USB antennas have no IP; USB has no port either.
        QCOMPARE(lidos, (QStringList{comunicacao, ip, porta}));
        // rows joins columns with tabs: '1' for RFID on and the antenna id.
        QCOMPARE(e.banco.rows(QStringLiteral("select utiliza_rfid, id_antena_rfid from "
                                             "kavro_pcp.parametro_balanca where "
                                             "id_parametro_balanca = 2")),
                 QStringList{QStringLiteral("1\t%1").arg(antena)});
        QVERIFY_NO_ERRORS(e.erros);
    }

    // Switching RFID off deletes the edited station's rows from parametro_balanca_rfid and leaves
    // the others.
    void desligarRfidApagaSoAsAntenasDaEstacao()
    {
        Estacoes e;
        // Station 1 starts with RFID on and antenna 1.
        e.define(1, QStringLiteral("UTILIZA_RFID = 1, ID_ANTENA_RFID = 1, "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        QStringList antenaNaLinha;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            const auto antena = [&] {
                QStringList valores;
                for (const char* campo : {"ID_ANTENA_RFID", "DESC_COMUNICACAO", "IP", "PORTA_RFID"})
                    valores << j.Q_Parametro_Balanca.fieldByName(QString::fromLatin1(campo))
                                   ->asString();
                return valores;
            };
            // Before the click the row shows antenna 1's data.
            QCOMPARE(antena(), (QStringList{"1", "TCP/IP", "192.168.10.51", "5084"}));
            // Turned off with the click.
            j.ckbUtilizaLeitorRFID->click();
            antenaNaLinha = antena();
            j.B_Grava->click();
        });
        // Only station 3's antenna rows remain.
        QCOMPARE(e.banco.rows(QStringLiteral("select id_parametro_balanca from "
                                             "kavro_pcp.parametro_balanca_rfid order by 1")),
                 QStringList{QStringLiteral("3")});
        // The row being edited shows no antenna any more.
        QCOMPARE(antenaNaLinha, (QStringList{QString(), QString(), QString(), QString()}));
        // The row's antenna reference is emptied in the editor, but the update
        // leaves that column as the insert wrote it.
        QCOMPARE(e.banco.rows(QStringLiteral("select utiliza_rfid, id_antena_rfid from "
                                             "kavro_pcp.parametro_balanca where "
                                             "id_parametro_balanca = 1")),
                 QStringList{QStringLiteral("0\t1")});
    }

    // "Alterar" of a scale saves the workstation first, then the scale is
    // written by its own editor.
    void alterarBalancaGravaAEstacaoAntes()
    {
        // Without the printer settings the save would stop at the port check.
        Estacoes e;
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        ui::PromptScript respostas({ui::PromptButton::No});
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")), QStringLiteral("BALANÇA A"));
            // The first scale of the grid is made current, the one the change button edits.
            j.grdBalanca->setCurrentIndex(j.DS_BalancaItem->index(0, 0));
            // Opening the scale editor saves the workstation first, with its typed alias.
            editaBalanca(j.btnAlteraBalancaItem, [&](TF_ParametroBalancaItem& item) {
                digita(item.findChild<QLineEdit*>(QStringLiteral("edtSleep")),
                       QStringLiteral("250"));
                // Ctrl+S saves the scale editor.
                QTest::keyClick(&item, Qt::Key_S, Qt::ControlModifier);
            });
        });
        QVERIFY_NO_ERRORS(e.erros);
        QCOMPARE(e.valor(1, QStringLiteral("NOME_ALIAS")).toString(), QStringLiteral("BALANÇA A"));
        // The item editor wrote the new sleep value to scale 1.
        QCOMPARE(e.banco
                     .value(QStringLiteral("select sleep from kavro_pcp.parametro_balanca_item "
                                           "where id_parametro_balanca_item = 1"))
                     .toInt(),
                 250);
    }

    // Answered No, "Exclui Balança" changes nothing: the workstation is not
    // saved, the list is not read again and the same scale stays current;
    // answered Yes next, that scale goes and no other.
    void excluiBalancaRespondidoNaoNaoMudaNada()
    {
        // Station 1 has scales 1 and 2.
        Estacoes e;
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        const QString itens = QStringLiteral("select id_parametro_balanca_item from "
                                             "kavro_pcp.parametro_balanca_item where "
                                             "id_parametro_balanca = 1 order by 1");
        QCOMPARE(e.banco.rows(itens), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        const QVariant nome = e.valor(1, QStringLiteral("NOME_ALIAS"));
        // The first delete is refused, the second confirmed.
        ui::PromptScript respostas({ui::PromptButton::No, ui::PromptButton::Yes});
        QVariant nomeDepoisDoNao;
        int atualDepoisDoNao = 0;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            digita(j.controleDoCampo(QStringLiteral("NOME_ALIAS")), QStringLiteral("BALANÇA B"));
            // Row 1 of the grid is scale 2.
            j.grdBalanca->setCurrentIndex(j.DS_BalancaItem->index(1, 0));
            // Answered No: nothing is saved and the grid is not reread.
            j.btnExcluiBalancaItem->click();
            // Read from the database, not the window, to show the typed alias was not saved.
            nomeDepoisDoNao = e.valor(1, QStringLiteral("NOME_ALIAS"));
            atualDepoisDoNao =
                int(j.qryBalancaItem->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))
                        ->asInteger());
            // Answered Yes: the alias is saved and scale 2 deleted.
            j.btnExcluiBalancaItem->click();
        });
        QVERIFY_NO_ERRORS(e.erros);
        // Both clicks raise the same prompt.
        QCOMPARE(respostas.texts(), QStringList(2, QStringLiteral("Deseja excluir registro?")));
        QCOMPARE(nomeDepoisDoNao, nome);
        // Scale 2 is still current after the No.
        QCOMPARE(atualDepoisDoNao, 2);
        // Only scale 2 went.
        QCOMPARE(e.banco.rows(itens), QStringList{QStringLiteral("1")});
        // Yes saved what was typed before deleting.
        QCOMPARE(e.valor(1, QStringLiteral("NOME_ALIAS")).toString(), QStringLiteral("BALANÇA B"));
    }

    // Ins belongs to the scale grid's "&Adiciona" while the grid has the
    // focus, and to the window's "&Novo" elsewhere.
    void insertNaGradeAdicionaBalancaForaDelaNovaEstacao()
    {
        // Without the printer settings the save would stop at the port check.
        Estacoes e;
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        // One answer for each prompt the test may raise.
        ui::PromptScript respostas({ui::PromptButton::No, ui::PromptButton::No});
        bool itemNovo = false;
        bool estacaoNova = false;
        bool estacaoNovaNaGrade = true;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // Insert goes through the window's shortcuts only when the window is active.
            QApplication::setActiveWindow(&j);
            j.PageControl1->setCurrentWidget(j.TS_Balanca);
            j.grdBalanca->setFocus();
            // Focus on the grid is waited on, since it comes through the event loop.
            QTRY_COMPARE(QApplication::focusWidget(), j.grdBalanca);
            // Insert on the focused grid opens the item editor.
            noItem([&] { QTest::keyClick(j.grdBalanca, Qt::Key_Insert); },
                   [&](TF_ParametroBalancaItem& item) {
                       // The item editor is checked for a new scale record.
                       itemNovo =
                           item.MainTable && item.MainTable->state() == db::DatasetState::Insert;
                   });
            // The workstation's own query must not have entered insert.
            estacaoNovaNaGrade = j.MainTable->state() == db::DatasetState::Insert;
            QApplication::setActiveWindow(&j);
            QWidget* nome = j.controleDoCampo(QStringLiteral("NOME_ALIAS"));
            nome->setFocus();
            // Insert on a field outside the grid starts a new workstation.
            QTest::keyClick(nome, Qt::Key_Insert);
            estacaoNova = j.MainTable->state() == db::DatasetState::Insert;
        });
        QVERIFY_NO_ERRORS(e.erros);
        QVERIFY(itemNovo);
        QVERIFY(!estacaoNovaNaGrade);
        QVERIFY(estacaoNova);
    }

    // The "Padrão" check of a scale is written at once, outside the
    // workstation's save, and the list comes back on the same scale.
    void padraoDaBalancaGravadoNaHora_data()
    {
        // The second argument of SET_PERMISSOES, per row.
        QTest::addColumn<int>("semAlteracao");
        QTest::newRow("may change") << 0;
        QTest::newRow("no-update user") << 1;
    }

    // The Padrão check of scale 2 is set through the model; it is stored immediately, without a
    // workstation save, unless the user may not change data.
    void padraoDaBalancaGravadoNaHora()
    {
        QFETCH(int, semAlteracao);
        Estacoes e;
        e.define(1, QStringLiteral("QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        // Sets the session's permissions before the window opens.
        e.banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(0, :u, 0); END;"),
                     {{QStringLiteral("u"), double(semAlteracao)}});
        const QString padroes = QStringLiteral(
            "select id_parametro_balanca_item, padrao from kavro_pcp.parametro_balanca_item "
            "where id_parametro_balanca = 1 order by 1");
        const QStringList antes = e.banco.rows(padroes);
        // Scale 1 starts as default and scale 2 not.
        QCOMPARE(antes, (QStringList{QStringLiteral("1\t1"), QStringLiteral("2\t0")}));
        ui::PromptScript respostas({ui::PromptButton::No});
        QVariant atual;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            int coluna = -1;
            // The column is found by its header text rather than a fixed index.
            for (int c = 0; c < j.DS_BalancaItem->columnCount(); ++c)
                if (j.DS_BalancaItem->headerData(c, Qt::Horizontal).toString() ==
                    QStringLiteral("Padrão"))
                    coluna = c;
            QVERIFY(coluna >= 0);
            const QModelIndex celula = j.DS_BalancaItem->index(1, coluna);
            j.grdBalanca->setCurrentIndex(celula);
            // The check is set through the model, as a click on the cell would.
            j.DS_BalancaItem->setData(celula, Qt::Checked, Qt::CheckStateRole);
            // The scale the list is on after the write.
            atual =
                j.qryBalancaItem->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))->value();
        });
        // For the no-update user the table stays as it was.
        if (semAlteracao) {
            QCOMPARE(e.banco.rows(padroes), antes);
        } else {
            QVERIFY_NO_ERRORS(e.erros);
            // Scale 2 becomes default while scale 1 stays default; the write does not clear the
            // other.
            QCOMPARE(e.banco.rows(padroes),
                     (QStringList{QStringLiteral("1\t1"), QStringLiteral("2\t1")}));
            QCOMPARE(atual.toInt(), 2);
        }
    }

    // With the no-update permission, buttons are disabled and clicks plus Ctrl+S change neither
    // the row nor the antennas.
    void usuarioSemAlteracaoNaoMudaNada()
    {
        Estacoes e;
        e.define(1, QStringLiteral("UTILIZA_RFID = 1, ID_ANTENA_RFID = 1, PLC_COMUNICACAO = 0, "
                                   "PLC_TAG_SERVER = 'srv', "
                                   "QTDE_IMPRESSORAS_ESTACAO = 1, PORTA_IMPRESSORA_1 = 'LPT1'"));
        // Same permission setting as the "no-update user" row of padraoDaBalancaGravadoNaHora.
        e.banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(0, 1, 0); END;"));
        // The whole row before, to compare after.
        const QStringList linha = e.linha(1);
        const QStringList antenas = e.banco.rows(
            QStringLiteral("select * from kavro_pcp.parametro_balanca_rfid order by 1"));
        ui::PromptScript respostas;
        QList<bool> habilitados;
        e.altera(1, [&](TF_Parametro_Balanca& j) {
            // Save, new, capture and add-scale buttons.
            for (QToolButton* b : {j.B_Grava, j.B_Novo, j.bPsqStringInicioLeitor,
                                   j.btnInicioDaStringLeitorPH, j.btnAdicionaBalancaItem})
                habilitados << b->isEnabled();
            // Focus on the check before clicking, as a user would.
            j.controleDoCampo(QStringLiteral("TERMINAL_DIF"))->setFocus();
            static_cast<QCheckBox*>(j.controleDoCampo(QStringLiteral("TERMINAL_DIF")))->click();
            j.ckbTerminaSemPortaSeria->click();
            j.ckbUtilizaLeitorRFID->click();
            // Ctrl+S, the save shortcut, must not save either.
            QTest::keyClick(&j, Qt::Key_S, Qt::ControlModifier);
        });
        // All five buttons are disabled.
        QCOMPARE(habilitados, (QList<bool>{false, false, false, false, false}));
        // The row is unchanged, column by column.
        QCOMPARE(e.linha(1), linha);
        QCOMPARE(e.banco.rows(
                     QStringLiteral("select * from kavro_pcp.parametro_balanca_rfid order by 1")),
                 antenas);
    }
};

QTEST_MAIN(TstBalanca)
#include "tst_balanca.moc"
