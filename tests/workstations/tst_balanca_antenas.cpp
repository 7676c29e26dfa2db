/*
 * Drives the RFID antenna detail editor of a scale workstation against the demo database and
 * checks what it shows, asks and stores. For each test, init builds a fresh trace, database and
 * error collector, plus an editor bound to a list query made by criaLista. abreLista opens that
 * list for one workstation, and abre shows the editor modally for a new or an existing row,
 * running the test's clicks inside the modal loop. Prompts are answered from a PromptScript queue
 * and recorded, routed errors land in erros, antenas reads the stored rows back, and cleanup
 * requires that no traced statement failed.
 */
#include "ErpTestDatabase.h"
#include "TraceFile.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_ParametroBalancaRFIDDetalhe.h"

#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// The prompt texts the tests expect: the antenna is already on this terminal, the antenna is
// already on another terminal, and the unsaved-changes question asked on leaving.
const QString nesteTerminal =
    QStringLiteral("A Antena RFID selecionada já está cadastrada neste terminal!");
const QString outroTerminal =
    QStringLiteral("A Antena RFID selecionada já está cadastrada em outro terminal!");
const QString dadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// The workstation made for the tests, of company 3; its antenna reference is 4.
constexpr int estacaoTeste = 50;

// Picks an antenna as a user would. The combo's rows are taken to match the rows of qryRFID one
// for one, so the row whose first column equals idAntena is chosen, and with duplicates the last
// match wins. Qt emits activated only for user actions, not for setCurrentIndex, so the signal is
// emitted by hand to make the editor react and fill its communication fields. A failed QVERIFY2
// returns from this helper only, and the caller goes on.
void escolheAntena(TF_ParametroBalancaRFIDDetalhe& editor, int idAntena)
{
    ui::DBLookupCombo* combo = editor.CmbAntenaRFID;
    combo->setFocus();
    int linha = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (editor.qryRFID->valueAt(i, 0).toInt() == idAntena)
            linha = i;
    QVERIFY2(linha >= 0, "antenna not offered");
    combo->setCurrentIndex(linha);
    emit combo->activated(linha);
}

} // namespace

class TstBalancaAntenas : public QObject {
    Q_OBJECT

private slots:
    // The error handler turns each exception routed to the error window into its message in erros,
    // so tests can demand that none arrived.
    void init()
    {
        m_trace = std::make_unique<TraceFile>();
        m_db = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
        erros.clear();
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { erros << ui::ErrorRouter::messageOf(e); });
        // m_dono is handed to both the list and the editor as their owner; both are reached
        // afterwards only through raw pointers.
        m_dono = std::make_unique<QWidget>();
        m_lista = TF_ParametroBalancaRFIDDetalhe::criaLista(m_dono.get());
        m_editor = new TF_ParametroBalancaRFIDDetalhe(*m_lista, m_dono.get());
    }
    void cleanup()
    {
        // Every statement the editors ran was understood by the database.
        for (const TraceFile::Line& linha : m_trace->lines())
            QVERIFY2(!linha.failed, qPrintable(linha.statement));
        // The owner widget goes first, taking the editor and the list with it while the database
        // they were built on still exists. The handler is cleared because it captures this
        // object's erros.
        m_dono.reset();
        ui::ErrorRouter::setHandler({});
        m_db.reset();
        m_trace.reset();
    }

    // The list's object name, its two rows for workstation 1, and antenna 1's description,
    // communication type and IP all come from the list query. The trace shows that the workstation
    // id went as a bound parameter.
    void listaDaEstacao()
    {
        abreLista(1);
        QCOMPARE(m_lista->objectName(), QStringLiteral("Q_AntenaRFIDItem"));
        QCOMPARE(m_lista->recordCount(), 2);
        QVERIFY(m_lista->locate(QStringLiteral("ID_ANTENA_RFID"), {1}));
        QCOMPARE(m_lista->value(QStringLiteral("DESCRICAO")).toString(),
                 QStringLiteral("Antena Entrada Desossa"));
        QCOMPARE(m_lista->value(QStringLiteral("TIPO_COMUNICACAO")).toString(),
                 QStringLiteral("TCP-IP"));
        QCOMPARE(m_lista->value(QStringLiteral("IP")).toString(), QStringLiteral("192.168.10.51"));
        VERIFY_TRACED(*m_trace,
                      QStringLiteral("AND RFIDI.ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA"),
                      QStringLiteral(":ID_PARAMETRO_BALANCA"));
    }

    void novaAntenaComDefaults()
    {
        criaEstacao(QStringLiteral("BALANCA-TESTE"));
        abreLista(estacaoTeste);
        ui::PromptScript prompts;
        abre(true, [&] {
            // A new assignment on workstation 50 takes the next key, 4, takes the workstation's
            // own antenna reference, 4, and is not the default. Saving closes the editor with no
            // prompt and stores key, antenna and flag as 4, 4 and 0.
            QCOMPARE(m_lista->value(QStringLiteral("ID_PARAMETRO_BALANCA_RFID")).toInt(), 4);
            QCOMPARE(m_lista->value(QStringLiteral("ID_PARAMETRO_BALANCA")).toInt(), estacaoTeste);
            QCOMPARE(m_lista->value(QStringLiteral("ID_ANTENA_RFID")).toInt(), 4);
            QCOMPARE(m_lista->value(QStringLiteral("PADRAO")).toInt(), 0);
            QCOMPARE(m_editor->CmbAntenaRFID->currentText(), QStringLiteral("Antena Balcão USB"));
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(!m_editor->isVisible());
        });
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(erros, QStringList());
        QCOMPARE(antenas(estacaoTeste), QStringList{QStringLiteral("4\t4\t0")});
    }

    void escolhaMostraDadosDaAntena()
    {
        criaEstacao(QStringLiteral("BALANCA-TESTE"));
        abreLista(estacaoTeste);
        // The single No answers the unsaved-changes question on leaving, so nothing is stored.
        ui::PromptScript prompts({ui::PromptButton::No});
        abre(true, [&] {
            // Choosing an antenna replaces the type, IP and port shown: serial antenna 3 clears
            // the IP, then TCP-IP antenna 2 fills all three.
            escolheAntena(*m_editor, 3);
            QCOMPARE(m_editor->edtTipoComunicacao->text(), QStringLiteral("Serial"));
            QCOMPARE(m_editor->edtIP->text(), QString());
            QCOMPARE(m_editor->edtPorta->text(), QStringLiteral("COM3"));
            escolheAntena(*m_editor, 2);
            QCOMPARE(m_editor->edtTipoComunicacao->text(), QStringLiteral("TCP-IP"));
            QCOMPARE(m_editor->edtIP->text(), QStringLiteral("192.168.10.52"));
            QCOMPARE(m_editor->edtPorta->text(), QStringLiteral("5084"));
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), QStringList{dadosAlterados});
        QCOMPARE(antenas(estacaoTeste), QStringList());
    }

    // Antenna 1 is on DESOSSA-ENT-01 of company 1, antenna 3 on EXPEDICAO-01.
    void antenaJaCadastrada_data()
    {
        QTest::addColumn<QString>("computador");
        QTest::addColumn<int>("antena");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("gravadas");
        // Workstation 50 gets company 1's computer name. The check goes by computer, not by
        // company, so antenna 1 counts as already on this terminal: saving is refused and leaving
        // asks about the changes.
        QTest::newRow("mesmo computador de outra empresa")
            << QStringLiteral("DESOSSA-ENT-01") << 1 << QStringList{nesteTerminal, dadosAlterados}
            << QStringList();
        // An antenna on another computer is only reported: after the message, the row 4, 3, 0 is
        // still stored.
        QTest::newRow("outro computador")
            << QStringLiteral("BALANCA-TESTE") << 3 << QStringList{outroTerminal}
            << QStringList{QStringLiteral("4\t3\t0")};
        // Antenna 4 is on no computer, so it saves with no prompt at all.
        QTest::newRow("nunca atribuída") << QStringLiteral("DESOSSA-ENT-01") << 4 << QStringList()
                                         << QStringList{QStringLiteral("4\t4\t0")};
    }
    void antenaJaCadastrada()
    {
        QFETCH(QString, computador);
        QFETCH(int, antena);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, gravadas);
        criaEstacao(computador);
        abreLista(estacaoTeste);
        // Ok answers the information message and No answers the unsaved-changes question; rows
        // that raise fewer prompts leave the rest of the queue unused.
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(true, [&] {
            escolheAntena(*m_editor, antena);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            // The editor stays open only when the save was refused, and leaving then closes it.
            if (m_editor->isVisible())
                QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), mensagens);
        // Every prompt other than the unsaved-changes question must carry the information icon.
        for (const ui::PromptRequest& pedido : prompts.requests())
            if (pedido.text != dadosAlterados)
                QCOMPARE(pedido.icon, ui::PromptIcon::Information);
        QCOMPARE(erros, QStringList());
        QCOMPARE(antenas(estacaoTeste), gravadas);
        // The duplicate check ran with the antenna id bound. The computer name never appears
        // literally in any statement, so it went bound as well.
        VERIFY_TRACED(*m_trace,
                      QStringLiteral("AND B.ESTACAO = DECODE(:ESTACAO, '', B.ESTACAO, :ESTACAO)"),
                      QStringLiteral(":ID_ANTENA"));
        VERIFY_NOT_TRACED(*m_trace, computador);
    }

    // Given the workstation editor's row, the defaults and checks follow that
    // row as it is being edited, not the stored workstation.
    void linhaDaEstacaoEmEdicao()
    {
        criaEstacao(QStringLiteral("BALANCA-TESTE"));
        // The workstation row is put in edit mode and changed without being posted, so the stored
        // row still holds BALANCA-TESTE and antenna 4.
        db::Query estacao;
        estacao.setDatabaseName(QStringLiteral("Data_Base"));
        estacao.setSql(
            QStringLiteral("SELECT ID_PARAMETRO_BALANCA, ESTACAO, ID_ANTENA_RFID FROM "
                           "KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 50"));
        estacao.open();
        estacao.edit();
        estacao.fieldByName(QStringLiteral("ESTACAO"))->setValue(QStringLiteral("DESOSSA-ENT-01"));
        estacao.fieldByName(QStringLiteral("ID_ANTENA_RFID"))->setValue(1);
        // dono is declared after estacao and is therefore destroyed first, taking the list that
        // follows estacao's row with it before that query goes.
        QWidget dono;
        // criaLista receives the workstation's query as the row the new list follows.
        db::Query* lista = TF_ParametroBalancaRFIDDetalhe::criaLista(&dono, &estacao);
        auto* editor = new TF_ParametroBalancaRFIDDetalhe(*lista, &dono);
        lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(estacaoTeste);
        lista->open();
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        int antena = 0;
        // abre is not used because this test has its own list and editor. The watcher records the
        // new row's antenna, then tries to save and leaves.
        ModalWatcher watcher([&](QWidget*) {
            antena = lista->value(QStringLiteral("ID_ANTENA_RFID")).toInt();
            QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
            QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
        });
        editor->NovoRegistro(*lista);
        QCOMPARE(watcher.seen, 1);
        // Antenna 1 comes from the edited row rather than the stored 4. The check also uses the
        // edited computer DESOSSA-ENT-01, so it refuses the antenna as already on this terminal.
        QCOMPARE(antena, 1);
        QCOMPARE(prompts.texts(), (QStringList{nesteTerminal, dadosAlterados}));
        QCOMPARE(antenas(estacaoTeste), QStringList());
    }

    void mesmaAntenaDuasVezesNoComputador()
    {
        criaEstacao(QStringLiteral("BALANCA-TESTE"));
        abreLista(estacaoTeste);
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        // First pass: the new row defaults to the workstation's antenna 4 and saves with no
        // prompt.
        abre(true, [&] { QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton); });
        QCOMPARE(prompts.texts(), QStringList());
        abreLista(estacaoTeste);
        // Second pass: the new row again defaults to antenna 4, which is now assigned on this
        // computer. Saving is refused, the editor stays open, and only the first row is stored.
        abre(true, [&] {
            QCOMPARE(m_lista->value(QStringLiteral("ID_ANTENA_RFID")).toInt(), 4);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QVERIFY(m_editor->isVisible());
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), (QStringList{nesteTerminal, dadosAlterados}));
        QCOMPARE(antenas(estacaoTeste), QStringList{QStringLiteral("4\t4\t0")});
    }

    // Changing an assignment checks the new antenna; keeping it checks nothing.
    void alteraAntena_data()
    {
        QTest::addColumn<int>("antena");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("outra livre") << 4 << QStringList() << QStringLiteral("4");
        QTest::newRow("mesma") << 2 << QStringList() << QStringLiteral("2");
        QTest::newRow("já neste computador")
            << 1 << QStringList{nesteTerminal, dadosAlterados} << QStringLiteral("2");
    }
    void alteraAntena()
    {
        QFETCH(int, antena);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, gravada);
        abreLista(1);
        // Assignment 2 of workstation 1 holds antenna 2, while assignment 1 holds antenna 1, which
        // makes the third data row a duplicate on this computer.
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"), {2}));
        ui::PromptScript prompts({ui::PromptButton::Ok, ui::PromptButton::No});
        abre(false, [&] {
            escolheAntena(*m_editor, antena);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            if (m_editor->isVisible())
                QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        QCOMPARE(prompts.texts(), mensagens);
        QCOMPARE(erros, QStringList());
        // The stored antenna of assignment 2 is read as text: changed to 4, kept at 2, or left at
        // 2 after the refusal.
        QCOMPARE(m_db->value(QStringLiteral("SELECT ID_ANTENA_RFID FROM "
                                            "KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE "
                                            "ID_PARAMETRO_BALANCA_RFID = 2"))
                     .toString(),
                 gravada);
    }

    void excluiAntena()
    {
        abreLista(1);
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"), {2}));
        // Deleting assignment 2 leaves workstation 1 with only its default row 1, 1, 1, and the
        // delete statement carries the old key as a bound parameter.
        m_editor->ExcluiRegistro(*m_lista, false, 6);
        QCOMPARE(antenas(1), QStringList{QStringLiteral("1\t1\t1")});
        VERIFY_TRACED(*m_trace, QStringLiteral("delete from KAVRO_PCP.PARAMETRO_BALANCA_RFID"),
                      QStringLiteral(":OLD_ID_PARAMETRO_BALANCA_RFID"));
    }

    void usuarioSemAlteracaoNaoGrava()
    {
        // The middle flag, which the copy tests bind as semAlteracao, takes away the change
        // permission for this session.
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(0, 1, 0); END;"));
        abreLista(1);
        QVERIFY(m_lista->locate(QStringLiteral("ID_PARAMETRO_BALANCA_RFID"), {2}));
        ui::PromptScript prompts;
        abre(false, [&] {
            // Save is disabled from the start, so the click on it below does nothing and the
            // chosen antenna 4 is never written.
            QVERIFY(!m_editor->B_Grava->isEnabled());
            escolheAntena(*m_editor, 4);
            QTest::mouseClick(m_editor->B_Grava, Qt::LeftButton);
            QTest::mouseClick(m_editor->B_Sair, Qt::LeftButton);
        });
        // Posting straight through the list is still refused with db::Abort, so the rule holds
        // below the buttons too; cancel returns the list to browsing.
        m_lista->edit();
        m_lista->fieldByName(QStringLiteral("PADRAO"))->setValue(1);
        QVERIFY_THROWS_EXCEPTION(db::Abort, m_lista->post());
        m_lista->cancel();
        // Across the editor session and the direct post, only the permission message appears, and
        // only once; the unsaved-changes question is never asked.
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Usuário sem permissão para alterar registros!")});
        QCOMPARE(antenas(1), (QStringList{QStringLiteral("1\t1\t1"), QStringLiteral("2\t2\t0")}));
    }

private:
    void criaEstacao(const QString& computador)
    {
        // The computer name goes bound as :e, so whatever name a test passes is stored as given.
        m_db->exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, "
                                  "CODIGO_EMPRESA, ESTACAO, NOME_ALIAS, UTILIZA_RFID, "
                                  "ID_ANTENA_RFID) VALUES (50, 3, :e, 'TESTE', 1, 4)"),
                   {{QStringLiteral("e"), computador}});
    }

    void abreLista(int estacao)
    {
        // The list is closed first so that the new workstation id takes effect when it reopens.
        m_lista->close();
        m_lista->paramByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setFloat(estacao);
        m_lista->open();
    }

    // Shows the editor modally, for a new row when nova is set or for the list's current row
    // otherwise. acao runs inside the modal loop once the editor is the active window, so clicks
    // and focus reach it. The watcher must see exactly one modal window, the editor; a QCOMPARE
    // inside the lambda returns from the lambda only.
    void abre(bool nova, const std::function<void()>& acao)
    {
        ModalWatcher watcher([&](QWidget* janela) {
            QCOMPARE(janela, static_cast<QWidget*>(m_editor));
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(janela));
            acao();
            // A check that failed inside `acao` must not leave a question behind.
            if (m_editor->isVisible() && m_lista->state() != db::DatasetState::Browse)
                m_lista->cancel();
        });
        if (nova)
            m_editor->NovoRegistro(*m_lista);
        else
            m_editor->AlteraRegistro(*m_lista);
        QCOMPARE(watcher.seen, 1);
    }

    // Key, antenna and default flag of a workstation's assignments.
    QStringList antenas(int estacao)
    {
        // Each row comes back as its columns joined by tabs and ordered by key, for example
        // 4\t4\t0.
        return m_db->rows(QStringLiteral("SELECT ID_PARAMETRO_BALANCA_RFID, ID_ANTENA_RFID, PADRAO "
                                         "FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE "
                                         "ID_PARAMETRO_BALANCA = %1 ORDER BY 1")
                              .arg(estacao));
    }

    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<QWidget> m_dono;
    // Both raw pointers are owned by m_dono and go away with it.
    db::Query* m_lista = nullptr;
    TF_ParametroBalancaRFIDDetalhe* m_editor = nullptr;
    // Messages of the exceptions routed to the error window during the current test.
    QStringList erros;
};

QTEST_MAIN(TstBalancaAntenas)
#include "tst_balanca_antenas.moc"
