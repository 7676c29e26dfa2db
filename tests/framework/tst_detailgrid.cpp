/*
 * Tests of TF_DetailGrid5 editors run modally over the list's MainTable. Each test seeds ANA (1)
 * and BIA (2) and opens a TestEditor through NovoRegistro, AlteraRegistro or ExcluiRegistro. The
 * modal form is driven from a ModalWatcher callback, since those calls return only after the form
 * closes. PromptScript supplies answers to the questions and records their texts and buttons. The
 * fixture's error list, the table rows and the connection's transaction state then show what the
 * save, commit and rollback paths did. Permission flags set through the fixture cover the
 * read-only presentation and the refusals.
 */
#include "FrameworkFixture.h"
#include "NoErrors.h"
#include "framework/TF_DetailGrid5.h"
#include "module/ModalWatcher.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/PromptScript.h"
#include "session/TDataModule_Library.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

using namespace framework;

namespace {

// ids1 is asked when a form with unsaved changes is closed; ids0 when a delete is confirmed.
const QString ids1 = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString ids0 = QStringLiteral("Deseja excluir registro?");

// An editor of one KAVRO.TST_FUNC row: the name in an edit, and a standard
// grid (for the read-only presentation).
class TestEditor : public TF_DetailGrid5 {
public:
    // The grid starts with DoubleClicked as its only edit trigger; the read-only presentation
    // turns this off, and a later show with full permissions must restore it.
    explicit TestEditor(db::Dataset* dataset)
    {
        edtNome = new TestEdit(dataset, QStringLiteral("NOME"), clientArea());
        clientLayout()->addWidget(edtNome);
        DBGrid1 = new ui::DataGrid(clientArea());
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked);
        clientLayout()->addWidget(DBGrid1);
        FirstTabField = edtNome;
    }
    TestEdit* edtNome = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    // While set, ControlExit refuses edtNome; this is consulted both by TestEdit's focus-out check
    // and by the save.
    bool refuseName = false;
    // Counts FormShow calls. This shows whether the show handler ran again after a reuse or after
    // starting the next new row.
    int shows = 0;

protected:
    void FormShow() override
    {
        TF_DetailGrid5::FormShow();
        ++shows;
        // The edit is refreshed from the field on each show, so values set in afterInsert appear
        // in it.
        edtNome->readFromField();
    }
    bool ControlExit(QWidget* control) override { return !(control == edtNome && refuseName); }
};

void setName(db::Dataset* dataset, const QString& name)
{
    // Writes the field directly, bypassing the edit and therefore its focus-out write and exit
    // check.
    dataset->fieldByName(QStringLiteral("NOME"))->setValue(name);
}

} // namespace

class TstDetailGrid : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new fixture and list are built for every test, so the seeded rows and permissions
        // never carry over.
        m_fixture = std::make_unique<FrameworkFixture>();
        m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->addRow(2, QStringLiteral("BIA"));
        m_list = std::make_unique<TestList>();
        // Without the update statements, posts of the cached table would not reach KAVRO.TST_FUNC.
        FrameworkFixture::setUpdateStatements(*m_list);
        m_list->show();
        m_table = m_list->MainTable;
        // Positions on ID 1 (ANA), the row AlteraRegistro and ExcluiRegistro act on.
        m_table->first();
    }
    void cleanup()
    {
        // The list goes first, while the fixture that owns the database still exists.
        m_list.reset();
        m_fixture.reset();
    }

    void sairAfterNovoRegistroWithDefaultsAsksAndNoDiscards()
    {
        // afterInsert fills ID and NOME, so the new row already counts as changed when the form is
        // closed.
        m_table->afterInsert.add([](db::Dataset& d) {
            d.fieldByName(QStringLiteral("ID"))->setValue(9);
            d.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("NOVO"));
        });
        TestEditor editor(m_table);
        ui::PromptScript prompts({ui::PromptButton::No});
        ModalWatcher watcher([&](QWidget*) {
            QCOMPARE(m_table->state(), db::DatasetState::Insert);
            QCOMPARE(editor.edtNome->text(), QStringLiteral("NOVO"));
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        // Returns only after the watcher has clicked Sair and the No answer has discarded the new
        // row.
        editor.NovoRegistro(*m_table);
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(prompts.texts(), QStringList{ids1});
        // Closing with changes offers Yes, No and Cancel.
        QCOMPARE(prompts.requests().first().buttons,
                 ui::PromptButton::Yes | ui::PromptButton::No | ui::PromptButton::Cancel);
        QCOMPARE(m_table->state(), db::DatasetState::Browse);
        QVERIFY(!m_table->updatesPending());
        QCOMPARE(m_table->recordCount(), 2);
        QCOMPARE(m_fixture->rows(),
                 (QStringList{QStringLiteral("1\tANA"), QStringLiteral("2\tBIA")}));
    }

    void sairAfterAlteraRegistroWithoutChangesAsksNothing()
    {
        TestEditor editor(m_table);
        ui::PromptScript prompts;
        // Escape on an unchanged record closes the form with no question asked.
        ModalWatcher watcher([&](QWidget*) { QTest::keyClick(editor.edtNome, Qt::Key_Escape); });
        editor.AlteraRegistro(*m_table);
        QCOMPARE(watcher.seen, 1);
        QVERIFY(prompts.texts().isEmpty());
        QVERIFY(!editor.isVisible());
        QCOMPARE(m_table->state(), db::DatasetState::Browse);
    }

    void gravaSavesCommitsAndCloses()
    {
        TestEditor editor(m_table);
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setFocus();
            editor.edtNome->selectAll();
            QTest::keyClicks(editor.edtNome, QStringLiteral("ANITA"));
            // Ctrl+S saves, commits and closes while still inside the callback.
            QTest::keyClick(editor.edtNome, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!editor.isVisible());
        });
        editor.AlteraRegistro(*m_table);
        QCOMPARE(m_fixture->rows(),
                 (QStringList{QStringLiteral("1\tANITA"), QStringLiteral("2\tBIA")}));
        // After a successful save no transaction is left open and the cache holds nothing pending.
        QVERIFY(!m_fixture->db().connection().inTransaction());
        QVERIFY(!m_table->updatesPending());
    }

    void gravaWithARejectedValueStartsNoTransaction()
    {
        TestEditor editor(m_table);
        // The refusal must stop Grava before any transaction starts.
        editor.refuseName = true;
        bool openAfterwards = false;
        bool transactionOpen = true;
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setFocus();
            editor.edtNome->selectAll();
            QTest::keyClicks(editor.edtNome, QStringLiteral("ERRADO"));
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            openAfterwards = editor.isVisible();
            transactionOpen = m_fixture->db().connection().inTransaction();
            // QTRY_COMPARE lets events run, because the focus comes back only through TestEdit's
            // focus-out handler.
            QTRY_COMPARE(QApplication::focusWidget(), editor.edtNome);
            QCOMPARE(m_table->state(), db::DatasetState::Edit);
            editor.refuseName = false;
            // Clearing the refusal and cancelling the edit leaves nothing pending when the form
            // ends.
            m_table->cancel();
        });
        editor.AlteraRegistro(*m_table);
        QVERIFY(openAfterwards);
        QVERIFY(!transactionOpen);
        QVERIFY_NO_ERRORS(m_fixture->errors);
        QCOMPARE(m_fixture->rows(),
                 (QStringList{QStringLiteral("1\tANA"), QStringLiteral("2\tBIA")}));
    }

    void failingSaveRollsBackAndStaysInEditThenSecondSaveSucceeds()
    {
        TestEditor editor(m_table);
        bool failCommit = true;
        // std::exchange makes only the first commit throw. Its TST_LOG insert is rolled back with
        // it, so the count stays 0 after the first click and is 1 after the second.
        editor.OnCommit = [&](bool deleting) {
            QVERIFY(!deleting);
            m_fixture->db().exec(QStringLiteral("insert into KAVRO.TST_LOG values ('gravado')"));
            if (std::exchange(failCommit, false))
                throw db::DbError(QStringLiteral("ORA-20001: falha no commit"));
        };
        ui::PromptScript prompts;
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setText(QStringLiteral("ANITA"));
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            // After the failed commit the form stays open in Edit with the change still pending,
            // and the table still holds ANA.
            QVERIFY(editor.isVisible());
            QCOMPARE(m_table->state(), db::DatasetState::Edit);
            QVERIFY(m_table->updatesPending());
            QCOMPARE(m_table->fieldByName(QStringLiteral("NOME"))->asString(),
                     QStringLiteral("ANITA"));
            QVERIFY(!m_fixture->db().connection().inTransaction());
            QCOMPARE(m_fixture->rows().first(), QStringLiteral("1\tANA"));
            QCOMPARE(
                m_fixture->db().value(QStringLiteral("select count(*) from KAVRO.TST_LOG")).toInt(),
                0);
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        });
        editor.AlteraRegistro(*m_table);
        // Exactly one error is routed, and no question is asked by the failure or by the later
        // close.
        QCOMPARE(m_fixture->errors, QStringList{QStringLiteral("ORA-20001: falha no commit")});
        QVERIFY(prompts.texts().isEmpty());
        QCOMPARE(m_fixture->rows().first(), QStringLiteral("1\tANITA"));
        QCOMPARE(
            m_fixture->db().value(QStringLiteral("select count(*) from KAVRO.TST_LOG")).toInt(), 1);
        QVERIFY(!m_table->updatesPending());
    }

    void saveTakesOverATransactionAlreadyOpen_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<int>("logged");
        // A transaction already open, holding the 'antes' log row, is committed with the save or
        // rolled back with the failure. This gives 1 or 0 log rows.
        QTest::newRow("save commits it") << false << 1;
        QTest::newRow("failed save rolls it back") << true << 0;
    }
    void saveTakesOverATransactionAlreadyOpen()
    {
        QFETCH(bool, fail);
        QFETCH(int, logged);
        m_fixture->db().connection().startTransaction();
        m_fixture->db().exec(QStringLiteral("insert into KAVRO.TST_LOG values ('antes')"));
        TestEditor editor(m_table);
        if (fail)
            editor.OnCommit = [](bool) {
                throw db::DbError(QStringLiteral("ORA-20001: falha no commit"));
            };
        ui::PromptScript prompts({ui::PromptButton::No});
        bool openAfterSave = true;
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setText(QStringLiteral("ANITA"));
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            // Read immediately after the click; in both rows the save has ended the outer
            // transaction.
            openAfterSave = m_fixture->db().connection().inTransaction();
        });
        editor.AlteraRegistro(*m_table);
        QVERIFY(!openAfterSave);
        QCOMPARE(
            m_fixture->db().value(QStringLiteral("select count(*) from KAVRO.TST_LOG")).toInt(),
            logged);
        QCOMPARE(m_fixture->rows().first(),
                 fail ? QStringLiteral("1\tANA") : QStringLiteral("1\tANITA"));
    }

    void databaseErrorOfANewRowKeepsItPending()
    {
        // ID 3 paired with NOME "BIA" breaks the unique NOME, so the first save fails.
        m_table->afterInsert.add(
            [](db::Dataset& d) { d.fieldByName(QStringLiteral("ID"))->setValue(3); });
        TestEditor editor(m_table);
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setText(QStringLiteral("BIA")); // unique name taken
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            QVERIFY(editor.isVisible());
            // The failed row stays cached as Inserted rather than being dropped, so renaming it to
            // CIA and saving again succeeds.
            QCOMPARE(m_table->updateStatus(), db::UpdateStatus::Inserted);
            editor.edtNome->setText(QStringLiteral("CIA"));
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        });
        editor.NovoRegistro(*m_table);
        QCOMPARE(m_fixture->errors.size(), 1);
        // The one routed error is the database's unique-key message.
        QVERIFY(m_fixture->errors.first().startsWith(QStringLiteral("ORA-00001")));
        QCOMPARE(m_fixture->rows(), (QStringList{QStringLiteral("1\tANA"), QStringLiteral("2\tBIA"),
                                                 QStringLiteral("3\tCIA")}));
    }

    void saveOfARowDeletedMeanwhileFailsAndLosesNothing()
    {
        TestEditor editor(m_table);
        bool stayedOpen = false;
        QString pending;
        ModalWatcher watcher([&](QWidget*) {
            // Another session removes the row while it is being edited.
            m_fixture->db().exec(QStringLiteral("delete from KAVRO.TST_FUNC where ID = 1"));
            editor.edtNome->setText(QStringLiteral("ANITA"));
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            stayedOpen = editor.isVisible();
            pending = m_table->fieldByName(QStringLiteral("NOME"))->asString();
            // Cancelling only when the form stayed open lets the modal end without a question
            // about the kept change.
            if (stayedOpen)
                m_table->cancel();
        });
        ui::PromptScript prompts({ui::PromptButton::No});
        editor.AlteraRegistro(*m_table);
        QVERIFY(stayedOpen);
        QCOMPARE(m_fixture->errors.size(), 1);
        // The typed name survives the failed save.
        QCOMPARE(pending, QStringLiteral("ANITA"));
    }

    void excluiRegistro_data()
    {
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("asked");
        // Without asking, retorno decides: 6 deletes and 7 does nothing. When asked, the answer
        // decides whatever retorno is, so Yes with 7 deletes and No with 6 keeps the row.
        QTest::newRow("Retorno 6 deletes without asking")
            << false << 6 << QList<int>{} << true << QStringList{};
        QTest::newRow("Retorno 7 does nothing")
            << false << 7 << QList<int>{} << false << QStringList{};
        QTest::newRow("asked, yes")
            << true << 7 << QList<int>{int(ui::PromptButton::Yes)} << true << QStringList{ids0};
        QTest::newRow("asked, no")
            << true << 6 << QList<int>{int(ui::PromptButton::No)} << false << QStringList{ids0};
    }
    void excluiRegistro()
    {
        QFETCH(bool, pergunta);
        QFETCH(int, retorno);
        QFETCH(QList<int>, answers);
        QFETCH(bool, deleted);
        QFETCH(QStringList, asked);
        TestEditor editor(m_table);
        QList<bool> commits;
        // Each OnCommit call is recorded with its deleting flag; a delete must commit exactly
        // once, with true.
        editor.OnCommit = [&](bool deleting) { commits.append(deleting); };
        ui::PromptScript prompts;
        for (int answer : answers)
            prompts.addAnswer(ui::PromptButton(answer));
        // ExcluiRegistro works without showing the form, which stays hidden.
        QCOMPARE(editor.ExcluiRegistro(*m_table, pergunta, retorno), deleted);
        QCOMPARE(prompts.texts(), asked);
        QVERIFY(!editor.isVisible());
        QCOMPARE(m_fixture->rows(),
                 deleted ? QStringList{QStringLiteral("2\tBIA")}
                         : (QStringList{QStringLiteral("1\tANA"), QStringLiteral("2\tBIA")}));
        QCOMPARE(commits, deleted ? QList<bool>{true} : QList<bool>{});
        QCOMPARE(m_table->recordCount(), deleted ? 1 : 2);
        QVERIFY(!m_table->updatesPending());
        QVERIFY(!m_fixture->db().connection().inTransaction());
    }

    void failedDeleteBringsTheRowBackAndReachesTheCaller()
    {
        TestEditor editor(m_table);
        // A failing commit during a delete must reach the caller, bring the row back into the
        // dataset and leave the database untouched.
        editor.OnCommit = [](bool) { throw db::DbError(QStringLiteral("ORA-02292: filho")); };
        QVERIFY_THROWS_EXCEPTION(db::DbError, editor.ExcluiRegistro(*m_table, false, 6));
        QCOMPARE(m_table->recordCount(), 2);
        QVERIFY(!m_table->updatesPending());
        QCOMPARE(m_fixture->rows().size(), 2);
    }

    void readOnlyPresentationAndItsRestoringOnAReusedEditor()
    {
        TestEditor editor(m_table);
        // Update denied: AlteraRegistro opens the form in its read-only presentation.
        m_fixture->setPermissions(0, 1, 0);
        ui::PromptScript prompts({ui::PromptButton::No});
        ModalWatcher readOnly([&](QWidget*) {
            QVERIFY(!editor.B_Novo->isEnabled());
            QVERIFY(!editor.B_Grava->isEnabled());
            QVERIFY(!editor.Novo1->isEnabled());
            QVERIFY(!editor.Grava1->isEnabled());
            QVERIFY(!editor.Adiciona1->isEnabled());
            QVERIFY(editor.B_Sair->isEnabled());
            QVERIFY(editor.Sair1->isEnabled());
            // Only the grid's edit triggers are removed; the edit itself stays enabled.
            QCOMPARE(editor.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(editor.edtNome->isEnabled());
            QCOMPARE(editor.SavedObjectsCount(), 1 + 2 + 5 + 1);
            QCOMPARE(editor.shows, 1);
            // The field is changed behind the edit, yet closing asks nothing and the table keeps
            // ANA, since read-only closing discards.
            setName(m_table, QStringLiteral("ANITA"));
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.AlteraRegistro(*m_table);
        QCOMPARE(readOnly.seen, 1);
        QVERIFY(prompts.texts().isEmpty()); // closing asked nothing
        QCOMPARE(m_table->state(), db::DatasetState::Browse);
        QCOMPARE(m_fixture->rows().first(), QStringLiteral("1\tANA"));

        // The same editor is reused with full permissions; every disabled control, the grid
        // triggers and the show count must come back.
        m_fixture->setPermissions(0, 0, 0);
        ModalWatcher restored([&](QWidget*) {
            QVERIFY(editor.B_Novo->isEnabled());
            QVERIFY(editor.B_Grava->isEnabled());
            QVERIFY(editor.Novo1->isEnabled());
            QVERIFY(editor.Grava1->isEnabled());
            QVERIFY(editor.Adiciona1->isEnabled());
            QCOMPARE(editor.DBGrid1->editTriggers(),
                     QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked));
            // Nothing is left saved from the read-only presentation.
            QCOMPARE(editor.SavedObjectsCount(), 0);
            QCOMPARE(editor.shows, 2); // the show handler came back
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.NovoRegistro(*m_table);
        QCOMPARE(restored.seen, 1);
        QCOMPARE(m_table->recordCount(), 2);
    }

    void noUpdateUserWritesNothing()
    {
        TestEditor editor(m_table);
        m_fixture->setPermissions(0, 1, 0);
        // One log row exists beforehand so the satellite query has a row to edit and remove.
        m_fixture->db().exec(QStringLiteral("insert into KAVRO.TST_LOG values ('a')"));
        db::Query satellite;
        satellite.setSql(QStringLiteral("select TEXTO from KAVRO.TST_LOG"));
        ui::PromptScript prompts;
        ModalWatcher watcher([&](QWidget*) {
            setName(m_table, QStringLiteral("ANITA"));
            // Straight to the save, past the disabled buttons.
            QVERIFY_THROWS_EXCEPTION(db::Abort, editor.Grava());
            // GuardWrites makes the satellite's post and remove refuse in the same way, for three
            // refusal messages in all.
            editor.GuardWrites(satellite);
            satellite.open();
            satellite.edit();
            satellite.fieldByName(QStringLiteral("TEXTO"))->setValue(QStringLiteral("x"));
            QVERIFY_THROWS_EXCEPTION(db::Abort, satellite.post());
            // Leaving Edit first lets remove reach its own refusal.
            satellite.cancel();
            QVERIFY_THROWS_EXCEPTION(db::Abort, satellite.remove());
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.AlteraRegistro(*m_table);
        const QString refused = QStringLiteral("Usuário sem permissão para alterar registros!");
        QCOMPARE(prompts.texts(), (QStringList{refused, refused, refused}));
        QCOMPARE(m_fixture->db().rows(QStringLiteral("select TEXTO from KAVRO.TST_LOG")),
                 QStringList{QStringLiteral("a")});
        QCOMPARE(m_fixture->rows().first(), QStringLiteral("1\tANA"));
        QVERIFY(!m_table->updatesPending());
    }

    void newRowOfAnInsertOnlyUserIsNotDroppedSilently()
    {
        m_table->afterInsert.add(
            [](db::Dataset& d) { d.fieldByName(QStringLiteral("ID"))->setValue(5); });
        TestEditor editor(m_table);
        // Insert allowed but update denied: the save stays enabled for a new row, and Yes on
        // closing stores EVA with ID 5.
        m_fixture->setPermissions(0, 1, 0);
        ui::PromptScript prompts({ui::PromptButton::Yes});
        ModalWatcher watcher([&](QWidget*) {
            QVERIFY(editor.B_Grava->isEnabled());
            editor.edtNome->setText(QStringLiteral("EVA"));
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.NovoRegistro(*m_table);
        QCOMPARE(prompts.texts(), QStringList{ids1});
        QCOMPARE(m_fixture->rows().last(), QStringLiteral("5\tEVA"));
    }

    void noInsertUserCannotStartANewRowFromAnEditor()
    {
        TestEditor editor(m_table);
        m_fixture->setPermissions(1, 0, 0);
        ModalWatcher watcher([&](QWidget*) {
            QVERIFY(!editor.B_Novo->isEnabled());
            QVERIFY(!editor.Novo1->isEnabled());
            // Insert in the edit does not start a new row for a no-insert user; the table stays in
            // Edit.
            QTest::keyClick(editor.edtNome, Qt::Key_Insert);
            QCOMPARE(m_table->state(), db::DatasetState::Edit);
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.AlteraRegistro(*m_table);
        QCOMPARE(watcher.seen, 1);

        ui::PromptScript prompts;
        // A watcher with no callback only counts forms shown; zero proves NovoRegistro refused
        // before showing one.
        ModalWatcher never;
        QVERIFY_THROWS_EXCEPTION(db::Abort, editor.NovoRegistro(*m_table));
        QCOMPARE(never.seen, 0);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Usuário sem permissão para incluir registros!")});
        QCOMPARE(m_table->recordCount(), 2);
    }

    void noDeleteUserCannotDeleteThroughExcluiRegistro()
    {
        TestEditor editor(m_table);
        m_fixture->setPermissions(0, 0, 1);
        ui::PromptScript prompts({ui::PromptButton::Yes});
        // Even with retorno 6 and a Yes available, a no-delete user gets only the refusal text and
        // keeps both rows.
        QVERIFY_THROWS_EXCEPTION(db::Abort, editor.ExcluiRegistro(*m_table, false, 6));
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Usuário sem permissão para excluir registros!")});
        QCOMPARE(m_fixture->rows().size(), 2);
        QCOMPARE(m_table->recordCount(), 2);
    }

    void novoSavesAndStartsTheNextRow()
    {
        int nextId = 3;
        // Each new row takes the next ID, 3 and then 4.
        m_table->afterInsert.add(
            [&](db::Dataset& d) { d.fieldByName(QStringLiteral("ID"))->setValue(nextId++); });
        TestEditor editor(m_table);
        ui::PromptScript prompts({ui::PromptButton::No});
        ModalWatcher watcher([&](QWidget*) {
            editor.edtNome->setText(QStringLiteral("CIA"));
            // Insert saves CIA as row 3 and starts row 4 on the same form, showing it again, so
            // shows reaches 2.
            QTest::keyClick(editor.edtNome, Qt::Key_Insert);
            QCOMPARE(m_table->state(), db::DatasetState::Insert);
            QCOMPARE(editor.shows, 2);
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
        });
        editor.NovoRegistro(*m_table);
        QCOMPARE(m_fixture->rows().last(), QStringLiteral("3\tCIA"));
        // Row 4 carries the ID set in afterInsert, so closing asks ids1, and No discards it.
        QCOMPARE(prompts.texts(), QStringList{ids1}); // the second new row, discarded
        QCOMPARE(m_fixture->rows().size(), 3);
    }

    void captionsAndQuestionsFollowTheSessionLanguage()
    {
        // The per-test fixture and list are dropped because this test builds its own host
        // database.
        m_list.reset();
        m_fixture.reset();
        // The host leaves the language in its session table; the data module
        // adopts the host's connection and takes it from there.
        ErpTestDatabase host(ErpTestDatabase::Content::SchemaOnly, QStringLiteral("Host"));
        host.exec(QStringLiteral("insert into KAVRO.KAVRO_SESSION (NAME, C_VALUE, N_VALUE) "
                                 "values ('*BDE*LANGUAGE', '3', 1)"));
        host.createTable(
            QStringLiteral("create table KAVRO.TST_FUNC (ID NUMBER(6) NOT NULL PRIMARY KEY, "
                           "NOME VARCHAR2(40) NOT NULL UNIQUE, ADMISSAO DATE)"));
        TDataModule_Library module;
        DataModule_Library = &module;
        // The destructor clears the global pointer on every exit, including a QCOMPARE that
        // returns early.
        struct Forget {
            ~Forget() { DataModule_Library = nullptr; }
        } forget;
        // The module adopts the host's connection and reads the language from the session row
        // inserted above.
        module.Handover(host.handle());
        QCOMPARE(module.language(), 3);

        TestList list;
        FrameworkFixture::setUpdateStatements(list);
        list.show();
        // Captions and question texts are checked against the language read from the session.
        QCOMPARE(list.B_Novo->text(), QStringLiteral("&New"));
        QCOMPARE(list.Sair1->text(), QStringLiteral("E&xit"));
        list.MainTable->afterInsert.add([](db::Dataset& d) {
            d.fieldByName(QStringLiteral("ID"))->setValue(9);
            d.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("NOVO"));
        });
        TestEditor editor(list.MainTable);
        QCOMPARE(editor.B_Novo->text(), QStringLiteral("&New"));
        QCOMPARE(editor.B_Grava->text(), QStringLiteral("&Grava"));
        ui::PromptScript prompts({ui::PromptButton::No});
        ModalWatcher watcher([&](QWidget*) { editor.B_Sair->click(); });
        editor.NovoRegistro(*list.MainTable);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Do you save record?")});

        // Changing the language updates forms that are already open, both the editor and the list.
        module.siLangDispatcher_Main->setLanguage(2);
        QCOMPARE(editor.B_Sair->text(), QStringLiteral("&Salir"));
        QCOMPARE(list.B_Localiza->text(), QStringLiteral("En&contra"));
        QCOMPARE(editor.siLang_F_DetailGrid5.text(QStringLiteral("IDS_0")),
                 QStringLiteral("Desea borrar el registro?"));
    }

private:
    std::unique_ptr<FrameworkFixture> m_fixture;
    std::unique_ptr<TestList> m_list;
    // Points into m_list and is not owned; init sets it again for each test.
    db::Query* m_table = nullptr;
};

QTEST_MAIN(TstDetailGrid)
#include "tst_detailgrid.moc"
