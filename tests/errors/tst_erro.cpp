/*
 * Tests TF_Erro, the error window: each test hands Translate an error and watches the modal it
 * opens through a ModalWatcher. The watcher's callback runs while the window is up, so what the
 * user saw, such as the memo, title and background, and any clicks or keys, are captured or sent
 * there. After Translate returns, the window is hidden and the test checks what stayed behind: the
 * raw text in sMensagemTecnica, the dialog result, the clipboard report, and that no accounting
 * inconsistency reached its table. Each PromptScript with no answers records any extra prompt, so
 * a test can assert that none was asked.
 */
#include "ErpTestDatabase.h"
#include "errors/TF_Erro.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/PromptScript.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A unique-constraint refusal shared by several tests; the window turns it into two memo lines,
// the second naming the constraint, as the first data row expects.
const QString duplicado = QStringLiteral("ORA-00001: unique constraint (KAVRO_PCP.PK_PARAMETROS) "
                                         "violated");

// What the error window showed while it was open.
struct Shown {
    bool visible = false;
    QString memo;
    QString title;
};

} // namespace

class TstErro : public QObject {
    Q_OBJECT

private slots:
    // A fresh database and window for every test function and every data row, so a session
    // language, a pending inconsistency or a dropped table never carries into the next run.
    void init()
    {
        m_db = std::make_unique<ErpTestDatabase>();
        m_window = std::make_unique<TF_Erro>();
    }
    // Released in the reverse order of creation.
    void cleanup()
    {
        m_window.reset();
        m_db.reset();
    }

    // Checks only the static layout, with no Translate call. The popup holds exactly the copy
    // action and then Fechar, in that order, and Return is Fechar's shortcut, which the closes
    // test relies on.
    void windowAsDescribed()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Mensagem"));
        QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_window->SpeedButton1->text(), QStringLiteral("&OK"));
        QVERIFY(m_window->Memo1->isReadOnly());
        QCOMPARE(m_window->Memo1->frameShape(), QFrame::NoFrame);
        QCOMPARE(m_window->PopupMenu1->actions(),
                 (QList<QAction*>{m_window->Copiarinformaestcnicas1, m_window->Fechar1}));
        QCOMPARE(m_window->Copiarinformaestcnicas1->text(),
                 QStringLiteral("Copiar informações técnicas"));
        QCOMPARE(m_window->Fechar1->text(), QStringLiteral("Fechar"));
        QCOMPARE(m_window->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
        QVERIFY(m_window->findChild<QLabel*>(QStringLiteral("Image1")));
        QVERIFY(m_window->findChild<QLabel*>(QStringLiteral("Image2")));
    }

    // With an empty language the session is left as opened, which gives the Portuguese texts, as
    // the busy and row-changed rows without a language show.
    void showsTheDatabaseTranslation_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("language"); // of the database session; empty: never set
        QTest::newRow("unique constraint, two lines")
            << duplicado
            << QStringLiteral("Registro já cadastrado! Não é permitido duplicar este registro.\n"
                              "(restrição KAVRO_PCP.PK_PARAMETROS)")
            << QString();
        // Only the first message is kept, up to the next ORA- line: the trailing ORA-06512 line is
        // dropped and so is the code prefix.
        QTest::newRow("application error up to the next ORA-")
            << QStringLiteral("ORA-20103: Estação 'BAL02' não cadastrada na empresa!\n"
                              "ORA-06512: at line 4")
            << QStringLiteral("Estação 'BAL02' não cadastrada na empresa!") << QString();
        // With the marker in lower case, the window shows the text after the code as any other
        // message, and no accounting path is taken.
        QTest::newRow("marker in lower case is no accounting error")
            << QStringLiteral("ORA-20500: ctb_online: conta contábil não informada")
            << QStringLiteral("ctb_online: conta contábil não informada") << QString();
        // Text without a database code passes through unchanged.
        QTest::newRow("not a database text")
            << QStringLiteral("Falha de leitura do arquivo")
            << QStringLiteral("Falha de leitura do arquivo") << QString();
        // A null raw text gives an empty memo, not a placeholder.
        QTest::newRow("null translation: empty memo") << QString() << QString() << QString();

        // Refusals of the database say what happened and what to do, in the
        // session's language; the raw text stays the technical one.
        const QString busy = QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT "
                                            "specified or timeout expired");
        // The raw text also stays in sMensagemTecnica, so support staff still see the original
        // refusal.
        const QString readOnly = QStringLiteral("ORA-16000: database open for read-only access "
                                                "(attempt to write a readonly database)");
        // This text has no ORA- code, yet it is still translated, so translation does not depend
        // on that prefix alone.
        const QString noRow = QStringLiteral("The modify statement wrote no row: the row was "
                                             "changed or deleted by another user since it was "
                                             "read");
        QTest::newRow("busy") << busy
                              << QStringLiteral(
                                     "Outro usuário está gravando estes dados neste momento.\n"
                                     "Aguarde alguns instantes e tente novamente.")
                              << QString();
        // The language comes from the session's NLS_LANGUAGE setting, not from the application
        // locale.
        QTest::newRow("busy, Spanish")
            << busy
            << QStringLiteral("Otro usuario está grabando estos datos en este momento.\n"
                              "Espere unos instantes e intente nuevamente.")
            << QStringLiteral("LATIN AMERICAN SPANISH");
        QTest::newRow("busy, English")
            << busy
            << QStringLiteral("Another user is saving these data right now.\n"
                              "Wait a moment and try again.")
            << QStringLiteral("AMERICAN");
        QTest::newRow("read-only")
            << readOnly
            << QStringLiteral("O banco de dados está aberto somente para leitura: as alterações "
                              "não podem ser gravadas.\nProcure o administrador do sistema.")
            << QStringLiteral("BRAZILIAN PORTUGUESE");
        QTest::newRow("read-only, English")
            << readOnly
            << QStringLiteral("The database is open for reading only: changes cannot be saved.\n"
                              "Contact the system administrator.")
            << QStringLiteral("AMERICAN");
        QTest::newRow("row changed meanwhile")
            << noRow
            << QStringLiteral("O registro foi alterado ou excluído por outro usuário depois de "
                              "ser lido.\nFeche o registro e abra-o novamente para ver os dados "
                              "atuais.")
            << QString();
        QTest::newRow("row changed meanwhile, Spanish")
            << noRow
            << QStringLiteral("El registro fue modificado o eliminado por otro usuario después "
                              "de ser leído.\nCierre el registro y ábralo nuevamente para ver "
                              "los datos actuales.")
            << QStringLiteral("LATIN AMERICAN SPANISH");
    }
    // Each row runs on a new window and database, so the language set here holds only for this
    // row.
    void showsTheDatabaseTranslation()
    {
        QFETCH(QString, raw);
        QFETCH(QString, memo);
        QFETCH(QString, language);
        if (!language.isEmpty())
            m_db->exec(QStringLiteral("ALTER SESSION SET NLS_LANGUAGE = '%1'").arg(language));
        // A pending inconsistency that only the accounting branch would record.
        m_db->exec(QStringLiteral("BEGIN KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL."
                                  "registra_inconsistencia(1, NULL, 'K', 'NF', '1', 'x'); END;"));
        // With no scripted answers, any prompt asked during Translate is only recorded, and the
        // check after the call requires none.
        ui::PromptScript prompts;
        Shown shown;
        bool background = false;
        ModalWatcher watcher([&](QWidget* modal) {
            // Read inside the callback, while the modal is still showing.
            shown = {modal->isVisible(), m_window->Memo1->toPlainText(), modal->windowTitle()};
            // A non-null pixmap on Image1 means the background image was loaded by the time the
            // window was shown.
            background = !m_window->Image1->pixmap().isNull();
        });
        m_window->Translate(nullptr, db::DbError(raw));
        QVERIFY(background);
        // Exactly one modal opened, and it was the error window itself, whatever the text.
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(watcher.seenClass, QStringLiteral("TF_Erro"));
        QCOMPARE(shown.title, QStringLiteral("Mensagem"));
        QCOMPARE(shown.memo, memo);
        // The raw text is kept verbatim even when the memo shows a translation.
        QCOMPARE(m_window->sMensagemTecnica, raw);
        QVERIFY(prompts.requests().isEmpty());
        QVERIFY(!m_window->isVisible());
        // A zero count shows that none of these rows took the branch that would have written the
        // registered inconsistency.
        QCOMPARE(m_db->value(QStringLiteral("select count(*) from "
                                            "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO")),
                 QVariant(0));
    }

    // A std::runtime_error goes through the same translation as a DbError, using its what() text.
    void aPlainErrorIsTranslatedToo()
    {
        ModalWatcher watcher;
        m_window->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist"));
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(m_window->Memo1->toPlainText(),
                 QStringLiteral("Tabela ou visão inexistente no banco de dados!"));
    }

    void withoutTranslationTheRawTextIsShown()
    {
        if (ErpTestDatabase::onServer())
            QSKIP("the server's DUAL belongs to orafce and cannot be dropped");
        // With DUAL gone, translation cannot run, and the window falls back to the raw text in
        // both the memo and the technical text.
        m_db->exec(QStringLiteral("drop table DUAL"));
        ModalWatcher watcher;
        m_window->Translate(nullptr, db::DbError(duplicado));
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(m_window->Memo1->toPlainText(), duplicado);
        QCOMPARE(m_window->sMensagemTecnica, duplicado);
    }

    // Sends two errors to the same window. The first call has its own scope, so its watcher is
    // gone before the second opens; the memo and technical text are replaced, not appended.
    void theWindowIsReusedForTheNextError()
    {
        {
            ModalWatcher watcher;
            m_window->Translate(nullptr, db::DbError(duplicado));
        }
        ModalWatcher watcher;
        m_window->Translate(nullptr, db::DbError(QStringLiteral("ORA-00942: x")));
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(m_window->Memo1->toPlainText(),
                 QStringLiteral("Tabela ou visão inexistente no banco de dados!"));
        QCOMPARE(m_window->sMensagemTecnica, QStringLiteral("ORA-00942: x"));
    }

    // Four routes to close the window; each must hide it while the callback still runs and leave
    // the result Accepted.
    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the memo") << QStringLiteral("return");
        QTest::newRow("keypad Enter in the memo") << QStringLiteral("enter");
        QTest::newRow("OK button") << QStringLiteral("ok");
        QTest::newRow("Fechar entry") << QStringLiteral("fechar");
    }
    void closes()
    {
        QFETCH(QString, how);
        bool closedByItself = false;
        ModalWatcher watcher([&](QWidget* modal) {
            // Keys reach the window's shortcuts only once it is the active window.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            // Focus goes to the memo so that the key clicks reach it, as a user's typing would.
            m_window->Memo1->setFocus();
            if (how == "return")
                QTest::keyClick(m_window->Memo1, Qt::Key_Return);
            else if (how == "enter")
                QTest::keyClick(m_window->Memo1, Qt::Key_Enter, Qt::KeypadModifier);
            else if (how == "ok")
                QTest::mouseClick(m_window->SpeedButton1, Qt::LeftButton);
            else
                m_window->Fechar1->trigger();
            // Taken before the callback returns, so a hidden window here means the route itself
            // closed it.
            closedByItself = !modal->isVisible();
        });
        m_window->Translate(nullptr, db::DbError(duplicado));
        QVERIFY(closedByItself);
        // Every route accepts, including the Fechar menu entry.
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
    }

    // The report is a header, the shown message, a blank line, a second header and the technical
    // text, and it ends with CRLF. Split on CRLF, that final line ending gives the trailing empty
    // element in each list.
    void clipboardReport_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one-line message")
            << QStringLiteral("ORA-00942: table or view does not exist")
            << QStringList{"****** Mensagem Exibida ******",
                           "Tabela ou visão inexistente no banco de dados!",
                           "",
                           "****** Mensagem Técnica ******",
                           "ORA-00942: table or view does not exist",
                           ""};
        // The memo's second line stays inside the report's second line.
        QTest::newRow("two-line message")
            << duplicado
            << QStringList{"****** Mensagem Exibida ******",
                           "Registro já cadastrado! Não é permitido duplicar este registro.",
                           "(restrição KAVRO_PCP.PK_PARAMETROS)",
                           "",
                           "****** Mensagem Técnica ******",
                           duplicado,
                           ""};
    }
    void clipboardReport()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, lines);
        // A known clipboard value, so a report that was never written fails the comparison instead
        // of matching leftover text.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        ModalWatcher watcher([&](QWidget*) {
            QPoint where = m_window->Memo1->viewport()->rect().center();
            // Emitting the signal at the viewport's centre stands in for a right click; the popup
            // must be open before its copy action is triggered.
            emit m_window->Memo1->customContextMenuRequested(where);
            QVERIFY(m_window->PopupMenu1->isVisible());
            m_window->Copiarinformaestcnicas1->trigger();
            m_window->PopupMenu1->close();
        });
        m_window->Translate(nullptr, db::DbError(raw));
        const QString report = QGuiApplication::clipboard()->text();
        QCOMPARE(report.split(QStringLiteral("\r\n")), lines);
        // Every newline in the report is part of a CRLF, including the one inside the two-line
        // memo, so the memo's bare line break is converted for the report.
        QCOMPARE(report.count(QLatin1Char('\n')), report.count(QStringLiteral("\r\n")));
    }

    // Support staff see which statement failed and at which parameter; the
    // planner reads the translation only.
    void technicalReportNamesTheStatement()
    {
        // A query against a missing table, with a named parameter bound, to get a DbError that
        // carries its statement.
        const QString sql = QStringLiteral("select nome from kavro_pcp.nada where id = :ID");
        std::optional<db::DbError> error;
        try {
            db::TempQuery query;
            query->setSql(sql);
            query->paramByName(QStringLiteral("ID")).setText(QStringLiteral("7"));
            query->open();
        } catch (const db::DbError& e) {
            error = e;
        }
        QVERIFY(error);
        QCOMPARE(error->code(), int(db::DbError::TableNotFound));
        // The error keeps the statement text as written, with :ID and not the bound value 7.
        QCOMPARE(error->context().statement, sql);
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        QString memo;
        ModalWatcher watcher([&](QWidget*) {
            memo = m_window->Memo1->toPlainText();
            m_window->Copiarinformaestcnicas1->trigger();
        });
        m_window->Translate(nullptr, *error);
        QCOMPARE(memo, QStringLiteral("Tabela ou visão inexistente no banco de dados!"));
        // The report adds a Statement line after the technical text, while the memo shows only the
        // translation.
        QCOMPARE(QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n")),
                 (QStringList{"****** Mensagem Exibida ******",
                              "Tabela ou visão inexistente no banco de dados!", "",
                              "****** Mensagem Técnica ******",
                              "ORA-00942: table or view does not exist", "Statement: " + sql, ""}));
    }

private:
    // Created in init and released in cleanup for every test function and data row.
    std::unique_ptr<ErpTestDatabase> m_db;
    std::unique_ptr<TF_Erro> m_window;
};

QTEST_MAIN(TstErro)
#include "tst_erro.moc"
