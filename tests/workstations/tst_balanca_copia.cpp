/*
 * Tests the dialog that copies one scale workstation's settings, scales and antennas onto a
 * destination computer name, through its static Copiar entry and the lower-level copia call.
 * copiar opens the dialog for an origin and runs a test's clicks inside its modal loop. Some tests
 * swap the database's copy routine for the grava recorder to see exactly what it was sent; others
 * let the real routine run and read back the rows it wrote. init gives each test a fresh trace and
 * demo database with the session on company 3, and collects errors routed to the error window in
 * erros. Two loops feed generated hostile names, one straight to copia and one pasted into the
 * dialog.
 */
#include "ErpTestDatabase.h"
#include "HostileInputs.h"
#include "TraceFile.h"
#include "framework/ToolbarStrip.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_Parametro_Balanca_Copia.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

// semDestino is the dialog's own warning for an empty destination; problemas is the closing error
// shown after the database's error when a copy fails.
const QString semDestino = QStringLiteral("Estação DESTINO não informada!");
const QString problemas =
    QStringLiteral("Problemas na Geração da Cópia do Parâmetros Balança, a Cópia não foi gerada.");

// What the copy routine of the database was called with, when a test puts
// this recorder in its place.
struct Chamada {
    // Invalid when the routine got SQL NULL; otherwise the origin read as a double, so tests
    // compare it with 1.0 or 4.0.
    QVariant origem;
    QVariant destino;
    // Counting calls lets a test tell "never called" apart from "called with nulls".
    int vezes = 0;
};

// Stands in for the copy routine. It takes the recorder from the function's user data, counts the
// call, keeps both arguments with SQL NULL turned into an invalid QVariant, and returns NULL. It
// reads argv[0] and argv[1] without checking the count, which matches its registration with
// exactly two arguments.
void grava(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* chamada = static_cast<Chamada*>(sqlite3_user_data(ctx));
    ++chamada->vezes;
    chamada->origem = sqlite3_value_type(argv[0]) == SQLITE_NULL
                          ? QVariant()
                          : QVariant(sqlite3_value_double(argv[0]));
    chamada->destino = sqlite3_value_type(argv[1]) == SQLITE_NULL
                           ? QVariant()
                           : QVariant(QString::fromUtf8(
                                 reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))));
    sqlite3_result_null(ctx);
}

// Types text as the keyboard does, accented letters included.
void digita(QWidget* campo, const QString& texto)
{
    // Each character goes as a click whose key is the upper-case code point and whose text is the
    // character itself, so 'ç' arrives with text 'ç'. Any upper-casing seen in the field is
    // therefore the field's own doing.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

} // namespace

class TstBalancaCopia : public QObject {
    Q_OBJECT

private slots:
    // Copies made without choosing a company land in the session's company, 3 here; tests that
    // need company 1 switch with sessao.
    void init()
    {
        m_trace = std::make_unique<TraceFile>();
        m_db = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo);
        sessao(3);
        erros.clear();
        ui::ErrorRouter::setHandler(
            [this](const std::exception& e) { erros << ui::ErrorRouter::messageOf(e); });
    }
    void cleanup()
    {
        // Failed statements are not checked here, unlike the antenna tests, because
        // erroDoBancoMostraAsDuasMensagens needs a failed block in the trace.
        ui::ErrorRouter::setHandler({});
        m_db.reset();
        m_trace.reset();
    }

    void dialogoComOrigemPreSelecionada()
    {
        // A workstation of company 12 is added to show that the origin list is not limited to the
        // session's company.
        m_db->exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA "
                                  "(ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO) "
                                  "VALUES (50, 12, 'ABATE-01')"));
        QStringList origens;
        QString escolhida;
        bool gerar = true;
        bool foco = false;
        QString destino;
        bool larguraOrigem = false;
        copiar(3, [&](TF_Parametro_Balanca_Copia& dialogo) {
            QCOMPARE(dialogo.windowTitle(), QStringLiteral("Copiar Estação"));
            // SpeedButton2 confirms and SpeedButton1 cancels, and the toolbar shows them in that
            // order.
            QCOMPARE(dialogo.Panel_ToolBar->buttons(),
                     (QList<QToolButton*>{dialogo.SpeedButton2, dialogo.SpeedButton1}));
            for (int i = 0; i < dialogo.cmbOrigem->count(); ++i)
                origens << dialogo.cmbOrigem->itemText(i);
            escolhida = dialogo.cmbOrigem->currentText();
            // Origin 3 is preselected and shown as EXPEDICAO-01 of company 1, even with the
            // session on company 3.
            QCOMPARE(dialogo.origem().toInt(), 3);
            gerar = dialogo.GerarCopia;
            // The dialog opens ready for the destination: typing goes there.
            foco = QApplication::focusWidget() == dialogo.edtDestino;
            digita(QApplication::focusWidget(), QStringLiteral("nova"));
            destino = dialogo.edtDestino->text();
            // The origin combo must be wide enough for the longest label, measured as that label's
            // pixel width in the combo's font.
            larguraOrigem =
                dialogo.cmbOrigem->width() >= dialogo.cmbOrigem->fontMetrics().horizontalAdvance(
                                                  QStringLiteral("(01) DESOSSA-ENT-01"));
            QTest::mouseClick(dialogo.SpeedButton1, Qt::LeftButton);
        });
        // Every company's workstations are offered, each labelled with its company code in
        // parentheses and then the computer name.
        QCOMPARE(
            origens,
            (QStringList{QStringLiteral("(01) DESOSSA-ENT-01"),
                         QStringLiteral("(01) DESOSSA-SAI-01"), QStringLiteral("(01) EXPEDICAO-01"),
                         QStringLiteral("(02) QUARTEIO-01"), QStringLiteral("(12) ABATE-01")}));
        QCOMPARE(escolhida, QStringLiteral("(01) EXPEDICAO-01"));
        // GerarCopia stays false when the dialog is left through SpeedButton1.
        QVERIFY(!gerar);
        QVERIFY(foco);
        // The field upper-cases what is typed, so "nova" shows as NOVA.
        QCOMPARE(destino, QStringLiteral("NOVA"));
        QVERIFY(larguraOrigem);
        // The origin list came from the statement that begins with this text.
        QVERIFY(m_trace->hasStatement(
            QStringLiteral("SELECT /*PRG #7619*/ pb.id_parametro_balanca"), {}));
    }

    // Confirming with an empty destination warns, keeps the dialog open and moves focus to the
    // destination field. The test first puts focus on the origin combo so the move can be seen.
    // Nothing is copied and Copiar returns false.
    void destinoVazioMantemDialogoAberto()
    {
        ui::PromptScript prompts;
        bool aberto = false;
        bool foco = false;
        bool gerar = true;
        const int antes = estacoes();
        const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
            dialogo.cmbOrigem->setFocus();
            QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
            aberto = dialogo.isVisible();
            foco = dialogo.focusWidget() == dialogo.edtDestino;
            gerar = dialogo.GerarCopia;
            QTest::mouseClick(dialogo.SpeedButton1, Qt::LeftButton);
        });
        QVERIFY(!copiou);
        QVERIFY(aberto);
        QVERIFY(foco);
        QVERIFY(!gerar);
        QCOMPARE(prompts.texts(), QStringList{semDestino});
        QCOMPARE(prompts.requests().first().caption, QStringLiteral(".:: Advertência ::."));
        QCOMPARE(prompts.requests().first().icon, ui::PromptIcon::Warning);
        QCOMPARE(estacoes(), antes);
    }

    void cancelarNaoCopia_data()
    {
        // Two ways of leaving without confirming: the Cancel button, or doing nothing so the
        // dialog is closed only after acao returns.
        QTest::addColumn<bool>("botao");
        QTest::newRow("Cancela") << true;
        QTest::newRow("fechar a janela") << false;
    }
    void cancelarNaoCopia()
    {
        QFETCH(bool, botao);
        Chamada chamada;
        substituiRotina(chamada);
        ui::PromptScript prompts;
        const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
            digita(dialogo.edtDestino, QStringLiteral("NOVA"));
            if (botao)
                QTest::mouseClick(dialogo.SpeedButton1, Qt::LeftButton);
        });
        QVERIFY(!copiou);
        // The recorder proves the copy routine was never reached, and no prompt was raised.
        QCOMPARE(chamada.vezes, 0);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // Company 1's session copying its own workstation onto itself.
    void erroDoBancoMostraAsDuasMensagens()
    {
        // Origin 1 is DESOSSA-ENT-01 of company 1, so its name typed in lower case and upper-cased
        // by the field names the same workstation as the destination.
        sessao(1);
        ui::PromptScript prompts;
        const int antes = estacoes();
        const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
            digita(dialogo.edtDestino, QStringLiteral("desossa-ent-01"));
            QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
        });
        QVERIFY(!copiou);
        // The database error is shown after a lead line and two \r, followed by the closing
        // problemas message; both are error prompts with only Ok.
        QCOMPARE(prompts.texts(),
                 (QStringList{QStringLiteral("Erro ao copiar os Parâmetros Balança.\r\r"
                                             "ORA-20104: A estação de destino deve ser diferente "
                                             "da estação de origem!"),
                              problemas}));
        for (const ui::PromptRequest& pedido : prompts.requests()) {
            QCOMPARE(pedido.caption, QStringLiteral(".:: Erro ::."));
            QCOMPARE(pedido.icon, ui::PromptIcon::Error);
            QCOMPARE(pedido.buttons, ui::PromptButtons(ui::PromptButton::Ok));
        }
        // Nothing reaches the error window and no row is added, yet the failed block must appear
        // in the trace.
        QCOMPARE(erros, QStringList());
        QCOMPARE(estacoes(), antes);
        bool blocoFalhou = false;
        for (const TraceFile::Line& linha : m_trace->lines())
            blocoFalhou |= linha.failed && linha.statement.contains(QStringLiteral("BEGIN"));
        QVERIFY(blocoFalhou);
    }

    // The origin sent is the one the list shows when OK is pressed.
    void destinoEnviadoEmMaiusculasSemBrancos_data()
    {
        QTest::addColumn<bool>("escolheOutra");
        // origem is the id the recorder should receive, as a double.
        QTest::addColumn<double>("origem");
        QTest::newRow("origem pré-selecionada") << false << 1.0;
        QTest::newRow("origem escolhida na lista") << true << 4.0; // (02) QUARTEIO-01
    }
    void destinoEnviadoEmMaiusculasSemBrancos()
    {
        QFETCH(bool, escolheOutra);
        QFETCH(double, origem);
        Chamada chamada;
        substituiRotina(chamada);
        QString digitado;
        const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
            if (escolheOutra) {
                // With focus on the combo, End moves to its last item; focus then goes back to the
                // destination for typing.
                dialogo.cmbOrigem->setFocus(Qt::TabFocusReason);
                QTest::keyClick(dialogo.cmbOrigem, Qt::Key_End); // the last one listed
                QCOMPARE(dialogo.cmbOrigem->currentText(), QStringLiteral("(02) QUARTEIO-01"));
                dialogo.edtDestino->setFocus(Qt::TabFocusReason);
            }
            // The field shows the typed text upper-cased with its blanks kept, as '  NOVA-ESTAÇÃO
            // 02 ', while the routine receives NOVA-ESTAÇÃO 02, trimmed.
            digita(dialogo.edtDestino, QStringLiteral("  nova-estação 02 "));
            digitado = dialogo.edtDestino->text();
            QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
        });
        QVERIFY(copiou);
        QCOMPARE(digitado, QStringLiteral("  NOVA-ESTAÇÃO 02 "));
        QCOMPARE(chamada.vezes, 1);
        QCOMPARE(chamada.origem, QVariant(origem));
        QCOMPARE(chamada.destino, QVariant(QStringLiteral("NOVA-ESTAÇÃO 02")));
        // The routine call went with the destination bound, and the name never appears literally
        // in a traced statement.
        VERIFY_TRACED(*m_trace,
                      QStringLiteral("KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca("
                                     ":ID_PARAMETRO_BALANCA_ORIGEM, :ESTACAO_DESTINO);"),
                      QStringLiteral(":ESTACAO_DESTINO"));
        VERIFY_NOT_TRACED(*m_trace, QStringLiteral("NOVA-ESTAÇÃO 02"));
    }

    void copiaComBalancasEAntenas()
    {
        // The real routine runs: " pesagem-03" becomes workstation PESAGEM-03 of the session's
        // company 3, with workstation 1's scales 1 and 4 and its antennas 1 (default) and 2 copied
        // in.
        const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
            digita(dialogo.edtDestino, QStringLiteral(" pesagem-03"));
            QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
        });
        QVERIFY(copiou);
        QCOMPARE(erros, QStringList());
        // Looked up by company and by the trimmed, upper-cased name; an invalid value would mean
        // no such row exists.
        const QVariant id = m_db->value(
            QStringLiteral("SELECT ID_PARAMETRO_BALANCA FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE "
                           "CODIGO_EMPRESA = 3 AND ESTACAO = 'PESAGEM-03'"));
        QVERIFY(id.isValid());
        const QVariantMap chave{{QStringLiteral("id"), id}};
        QCOMPARE(m_db->rows(QStringLiteral(
                                "SELECT ID_BALANCA, DESCRICAO_BALANCA, COMUNICACAO FROM "
                                "KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = %1 "
                                "ORDER BY ID_BALANCA")
                                .arg(id.toInt())),
                 (QStringList{QStringLiteral("1\tToledo 9091 Genérica\tS"),
                              QStringLiteral("4\tAlfa 3102C Plataforma\tI")}));
        QCOMPARE(m_db->rows(QStringLiteral("SELECT ID_ANTENA_RFID, PADRAO FROM "
                                           "KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE "
                                           "ID_PARAMETRO_BALANCA = %1 ORDER BY 1")
                                .arg(id.toInt())),
                 (QStringList{QStringLiteral("1\t1"), QStringLiteral("2\t0")}));
    }

    // A copy onto a new computer inserts a workstation; onto an existing one
    // it replaces its settings, scales and antennas: it asks first, naming
    // it, and needs the change and delete permissions. A user who may do
    // neither is refused before the dialog opens.
    void permissoesEPerguntaDaCopia_data()
    {
        // A flag of 1 takes that permission away, as "nova: sem inclusão" shows: with semInclusao
        // 1 the copy is refused.
        QTest::addColumn<int>("semInclusao");
        QTest::addColumn<int>("semAlteracao");
        QTest::addColumn<int>("semExclusao");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<bool>("responde"); // the answer to the question, when it comes
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("copia");

        const QString pergunta = QStringLiteral(
            "A Estação Destino EXPEDICAO-01 (EXPEDIÇÃO DOCA 1) já está cadastrada.\rSeus "
            "parâmetros, balanças e antenas serão substituídos pelos da estação de origem.\r"
            "Deseja continuar?");
        const QString incluir = QStringLiteral("Usuário sem permissão para incluir registros!");
        const QString alterar = QStringLiteral("Usuário sem permissão para alterar registros!");
        const QString excluir = QStringLiteral("Usuário sem permissão para excluir registros!");
        // A new name needs only the include permission: change and delete are both taken away, yet
        // it copies.
        QTest::newRow("nova: pode incluir")
            << 0 << 1 << 1 << "nova-01" << false << QStringList() << true;
        QTest::newRow("nova: sem inclusão")
            << 1 << 0 << 0 << "nova-01" << false << QStringList{incluir} << false;
        // An existing destination does not need the include permission: without it, the question
        // is still asked and Yes copies.
        QTest::newRow("existente: Sim")
            << 1 << 0 << 0 << "expedicao-01" << true << QStringList{pergunta} << true;
        // Blanks and mixed case still find EXPEDICAO-01, so the lookup trims and ignores case; the
        // answer No copies nothing.
        QTest::newRow("existente: Não")
            << 0 << 0 << 0 << " Expedicao-01 " << false << QStringList{pergunta} << false;
        QTest::newRow("existente: sem alteração")
            << 0 << 1 << 0 << "expedicao-01" << false << QStringList{alterar} << false;
        QTest::newRow("existente: sem exclusão")
            << 0 << 0 << 1 << "expedicao-01" << false << QStringList{excluir} << false;
        // The empty destination marks this row for the branch below, which calls Copiar with a
        // bare watcher and expects no dialog.
        QTest::newRow("nada permitido")
            << 1 << 0 << 1 << QString() << false << QStringList{incluir} << false;
    }
    void permissoesEPerguntaDaCopia()
    {
        QFETCH(int, semInclusao);
        QFETCH(int, semAlteracao);
        QFETCH(int, semExclusao);
        QFETCH(QString, destino);
        QFETCH(bool, responde);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, copia);
        // With company 1's session, "expedicao-01" names workstation 3, EXPEDICAO-01.
        sessao(1);
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(:i, :u, :d); END;"),
                   {{QStringLiteral("i"), semInclusao},
                    {QStringLiteral("u"), semAlteracao},
                    {QStringLiteral("d"), semExclusao}});
        // Rows hold antenna and default flag only, without the key, so copied rows compare equal
        // to their source.
        const auto antenas = [&](int estacao) {
            return m_db->rows(QStringLiteral("SELECT ID_ANTENA_RFID, PADRAO FROM "
                                             "KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE "
                                             "ID_PARAMETRO_BALANCA = %1 ORDER BY 1, 2")
                                  .arg(estacao));
        };
        const QStringList antenasAntes = antenas(3);
        // Workstations 1 and 3 must start with different antennas, or a replacement would not
        // show.
        QVERIFY(antenasAntes != antenas(1));
        const int antes = estacoes();
        ui::PromptScript prompts;
        // The answer is queued only for rows whose first prompt is the question, so no other
        // prompt can consume it.
        if (mensagens.value(0).startsWith(QStringLiteral("A Estação")))
            prompts.addAnswer(responde ? ui::PromptButton::Yes : ui::PromptButton::No);
        int dialogos = 0;
        bool copiou = true;
        // Here the refusal must come before any dialog: the bare watcher counts modal windows and
        // must see none.
        if (destino.isEmpty()) {
            ModalWatcher watcher;
            copiou = TF_Parametro_Balanca_Copia::Copiar(1);
            dialogos = watcher.seen;
        } else {
            copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
                digita(dialogo.edtDestino, destino);
                QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
            });
            dialogos = 1;
        }
        QCOMPARE(dialogos, destino.isEmpty() ? 0 : 1);
        QCOMPARE(prompts.texts(), mensagens);
        QCOMPARE(copiou, copia);
        QCOMPARE(erros, QStringList());
        const bool nova = destino.contains(QStringLiteral("nova"));
        // Only a copy onto a new name adds a workstation; a copy onto EXPEDICAO-01 replaces its
        // contents in place.
        QCOMPARE(estacoes(), antes + (copia && nova ? 1 : 0));
        // Copied onto workstation 3, its antennas become those of workstation 1.
        QCOMPARE(antenas(3), copia && !nova ? antenas(1) : antenasAntes);
        if (!destino.isEmpty()) {
            // The existence lookup compares upper-cased names with the destination bound, and the
            // typed destination never appears literally in any statement.
            VERIFY_TRACED(*m_trace, QStringLiteral("UPPER(pb.estacao) = UPPER(:ESTACAO_DESTINO)"),
                          QStringLiteral(":ESTACAO_DESTINO"));
            VERIFY_NOT_TRACED(*m_trace, destino);
        }
    }

    // Hostile destinations given to the copy: each is copied onto the
    // computer of that name, stored exactly as sent (trimmed, in upper
    // case), or refused with a message in words; nothing reaches the error
    // window and every name goes bound.
    void destinosHostisCopiados()
    {
        HostileInputs entradas(29);
        const int total = 1500;
        int recusados = 0;
        QStringList inesperados;
        for (int i = 0; i < total; ++i) {
            // copia is called without the dialog that would upper-case the name, so it is
            // upper-cased here; enviado is the trimmed text that should end up stored.
            const QString destino = entradas.next().toUpper();
            const QString enviado = destino.trimmed();
            const int antes = estacoes();
            QString erro;
            try {
                // Refusals come back as exceptions and are turned into their routed message.
                TF_Parametro_Balanca_Copia::copia(1, destino);
            } catch (const std::exception& e) {
                erro = ui::ErrorRouter::messageOf(e);
            }
            const QString onde = QStringLiteral("[%1]").arg(destino.left(60));
            if (!erro.isEmpty()) {
                ++recusados;
                // Only two refusals are accepted: a name that is empty after trimming, and a name
                // over the column's 60 characters.
                const QString esperado =
                    enviado.isEmpty()
                        ? QStringLiteral("ORA-20102: Estação de destino não informada!")
                        : QStringLiteral("ORA-12899: value too large for column "
                                         "\"KAVRO_PCP\".\"PARAMETRO_BALANCA\".\"ESTACAO\" "
                                         "(maximum: 60)");
                // Lengths count code points with toUcs4, so a character outside the basic plane
                // counts once even though QString::size counts it twice. A trimmed name of 60 such
                // characters must therefore be stored, and a refusal of it is reported.
                if (erro != esperado || (!enviado.isEmpty() && enviado.toUcs4().size() <= 60))
                    inesperados << onde + QStringLiteral(": ") + erro;
                if (estacoes() != antes)
                    inesperados << onde + QStringLiteral(": a refused copy left a row");
                continue;
            }
            if (!destinoGravado(enviado))
                inesperados << onde + QStringLiteral(": no workstation of that name");
        }
        qInfo("%d destinations copied, %d refused by the database", total, recusados);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        // The stream must yield both kinds, so that both paths are exercised.
        QVERIFY(recusados > 0 && recusados < total);
        copiaVinculada();
    }

    // A sample of them pasted into "Estação Destino" and confirmed: shown in
    // upper case, then copied, asked about when that computer has a
    // workstation already (the answer No copies nothing), or refused with
    // the dialog's or the database's words.
    void destinosHostisColados()
    {
        HostileInputs entradas(31);
        const int total = 150;
        int recusados = 0;
        int perguntas = 0;
        QStringList inesperados;
        for (int i = 0; i < total; ++i) {
            const QString colado = entradas.next();
            // The field should show the pasted text upper-cased with its blanks; what is sent and
            // stored is that text trimmed.
            const QString enviado = colado.toUpper().trimmed();
            // Checked before the copy, because a copy onto this name would make it exist.
            const bool existia = destinoGravado(enviado);
            const int antes = estacoes();
            QString mostrado;
            bool aberto = false;
            ui::PromptScript prompts;
            const bool copiou = copiar(1, [&](TF_Parametro_Balanca_Copia& dialogo) {
                dialogo.edtDestino->setFocus();
                // selectAll makes the paste replace whatever the field held.
                dialogo.edtDestino->selectAll();
                QApplication::clipboard()->setText(colado);
                QTest::keyClick(dialogo.edtDestino, Qt::Key_V, Qt::ControlModifier);
                mostrado = dialogo.edtDestino->text();
                QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
                aberto = dialogo.isVisible();
                if (aberto)
                    QTest::mouseClick(dialogo.SpeedButton1, Qt::LeftButton);
            });
            const QString onde = QStringLiteral("[%1]").arg(colado.left(60));
            if (mostrado != colado.toUpper())
                inesperados << onde + QStringLiteral(": shown as [%1]").arg(mostrado.left(60));
            // Expected prompts by case, tested in this order: empty after trimming gives the
            // database's error plus problemas; over 60 code points gives the dialog's own length
            // message; an existing name gives the replacement question; anything else gives none.
            QStringList esperadas;
            if (enviado.isEmpty())
                esperadas << QStringLiteral("Erro ao copiar os Parâmetros Balança.\r\r"
                                            "ORA-20102: Estação de destino não informada!")
                          << problemas;
            else if (enviado.toUcs4().size() > 60)
                esperadas << QStringLiteral("O texto é longo demais para o campo \"Estação "
                                            "Destino\".\rO campo aceita no máximo 60 caracteres.");
            else if (existia)
                esperadas << QStringLiteral("A Estação Destino ") + enviado +
                                 QStringLiteral(" já está cadastrada.\rSeus parâmetros, balanças e "
                                                "antenas serão substituídos pelos da estação de "
                                                "origem.\rDeseja continuar?");
            // A copy is expected only when no prompt is, so a question answered No counts as not
            // copying.
            const bool deveCopiar = esperadas.isEmpty();
            recusados += !deveCopiar && !existia;
            perguntas += existia && !deveCopiar;
            if (prompts.texts() != esperadas)
                inesperados << onde + QStringLiteral(": ") + prompts.texts().join(" | ");
            // Only the length message leaves the dialog open for the Cancel click.
            if (copiou != deveCopiar || aberto != (enviado.toUcs4().size() > 60))
                inesperados
                    << onde + QStringLiteral(": copied %1, left open %2").arg(copiou).arg(aberto);
            // Each expected copy goes to a name not stored before, so it adds exactly one
            // workstation.
            if (estacoes() != antes + (deveCopiar ? 1 : 0))
                inesperados << onde + QStringLiteral(": %1 workstations").arg(estacoes());
            if (deveCopiar && !destinoGravado(enviado))
                inesperados << onde + QStringLiteral(": no workstation of that name");
        }
        qInfo("%d destinations pasted, %d refused, %d onto a workstation already there", total,
              recusados, perguntas);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        // The sample must contain both refusals and questions.
        QVERIFY(recusados > 0 && perguntas > 0);
        QCOMPARE(erros, QStringList());
        VERIFY_TRACED(*m_trace, QStringLiteral("UPPER(pb.estacao) = UPPER(:ESTACAO_DESTINO)"),
                      QStringLiteral(":ESTACAO_DESTINO"));
        copiaVinculada();
    }

private:
    // The copy's call went with the destination bound, and none of the
    // hostile texts reached a statement.
    void copiaVinculada()
    {
        VERIFY_TRACED(*m_trace,
                      QStringLiteral("KAVRO_PCP.PKG_PARAMETRO_BALANCA.copiarParametroBalanca("
                                     ":ID_PARAMETRO_BALANCA_ORIGEM, :ESTACAO_DESTINO);"),
                      QStringLiteral(":ESTACAO_DESTINO"));
        // Three fixed fragments stand for the hostile texts, and none may appear in any traced
        // statement.
        for (const QString& marca : {QStringLiteral("DROP TABLE"), QStringLiteral("UNION SELECT"),
                                     QStringLiteral("'1'='1")})
            VERIFY_NOT_TRACED(*m_trace, marca);
    }

    // Whether the session's company (3) has a workstation whose computer name
    // is exactly `nome`, compared byte for byte.
    bool destinoGravado(const QString& nome)
    {
        // The SQL comparison finds a candidate row; comparing the UTF-8 bytes then rejects any row
        // whose stored text is not identical to nome.
        const QVariant gravado =
            m_db->value(QStringLiteral("SELECT ESTACAO FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE "
                                       "CODIGO_EMPRESA = 3 AND ESTACAO = :nome"),
                        {{QStringLiteral("nome"), nome}});
        return gravado.isValid() && gravado.toString().toUtf8() == nome.toUtf8();
    }

    void sessao(int empresa)
    {
        // Sets the session's company through the database package; later copies and lookups use
        // that company.
        m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
                   {{QStringLiteral("e"), empresa}});
    }

    void substituiRotina(Chamada& chamada)
    {
        // Registers grava under that name on the test database's SQLite connection, with two
        // arguments and &chamada as user data, replacing the copy routine for this test. chamada
        // must stay alive until the test's last copy.
        QCOMPARE(sqlite3_create_function_v2(
                     m_db->sqlite(), "KAVRO_PCP__PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA", 2,
                     SQLITE_UTF8, &chamada, grava, nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }

    // Runs "Copiar" with that origin; `acao` acts on the dialog while it is
    // shown (the watcher closes it afterwards if still open).
    bool copiar(int origem, const std::function<void(TF_Parametro_Balanca_Copia&)>& acao)
    {
        // The watcher ignores modal windows other than the dialog and counts how many times the
        // dialog appears.
        int vistos = 0;
        ModalWatcher watcher([&](QWidget* janela) {
            auto* dialogo = qobject_cast<TF_Parametro_Balanca_Copia*>(janela);
            if (!dialogo)
                return;
            ++vistos;
            // Focus and keys reach the active window only.
            dialogo->activateWindow();
            QApplication::setActiveWindow(dialogo);
            // Waits until the dialog really is the active window before acao sends focus and keys.
            QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialogo; }));
            acao(*dialogo);
        });
        const bool copiou = TF_Parametro_Balanca_Copia::Copiar(origem);
        // QCOMPARE returns on failure, which a function returning bool cannot do. The check
        // therefore runs in a void lambda, and the result is still returned.
        [&] { QCOMPARE(vistos, 1); }();
        return copiou;
    }

    int estacoes()
    {
        // Counts the workstations of every company, so an added row shows whatever its company.
        return m_db->value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA"))
            .toInt();
    }

    std::unique_ptr<TraceFile> m_trace;
    std::unique_ptr<ErpTestDatabase> m_db;
    // Messages routed to the error window; tests require none, since copy failures reach the user
    // as prompts.
    QStringList erros;
};

QTEST_MAIN(TstBalancaCopia)
#include "tst_balanca_copia.moc"
