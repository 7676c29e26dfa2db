/*
 * Tests TF_PesquisaGlobal, which searches through a query whose SQL the test sets beforehand,
 * together with WordSearch and ResultField. Each test registers a ModalWatcher callback that
 * drives the modal dialog while Open blocks and copies what it sees into locals; the test asserts
 * after Open returns. Every test gets a new fixture with five names and a new dialog, and the
 * dialog is destroyed first. Trace checks confirm that typed text travels only as the bound
 * :WordSearch value.
 */
#include "NoErrors.h"
#include "SearchTestKit.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

const QString kSelect =
    QStringLiteral("select CODIGO \"Código\", NOME \"Nome\" from KAVRO.TST_PESQUISA ");
// The condition stays fixed; searches change only what is bound to :WordSearch.
const QString kCondition = QStringLiteral("where UPPER(NOME) like :WordSearch");

} // namespace

class TstPesquisaGlobal : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fx = std::make_unique<SearchFixture>(
            ErpTestDatabase::Content::SchemaOnly,
            QStringList{QStringLiteral("ABC"), QStringLiteral("Abc"), QStringLiteral("abc"),
                        QStringLiteral("50% off"), QStringLiteral("50 off")});
        m_dialog = std::make_unique<TF_PesquisaGlobal>();
    }

    void cleanup()
    {
        // This is the reverse of init: the dialog goes before the fixture that holds the database.
        m_dialog.reset();
        m_fx.reset();
    }

    void searchModesBindWordSearch_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("found");
        // Bound values are uppercased and wrapped according to the mode: "b" under Conteúdo binds
        // "%B%", which matches all three spellings of abc.
        QTest::newRow("Conteúdo") << "Conteúdo"
                                  << "b"
                                  << "%B%" << QStringList{"ABC", "Abc", "abc"};
        // A typed % survives as a wildcard: "50%" binds "50%%", so "50 off" matches too.
        QTest::newRow("Iniciado por") << "Iniciado por"
                                      << "50%"
                                      << "50%%" << QStringList{"50% off", "50 off"};
        // Text is trimmed before wrapping: " 0 off " binds "%0 OFF", and only "50 off" ends with
        // that.
        QTest::newRow("Finalizado por") << "Finalizado por"
                                        << " 0 off "
                                        << "%0 OFF" << QStringList{"50 off"};
    }

    void searchModesBindWordSearch()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, bound);
        QFETCH(QStringList, found);
        m_dialog->query()->setSql(kSelect + kCondition);
        m_dialog->WordSearch = true;
        m_dialog->ResultField = 2;
        // Leftover text is set before Open; the empty shownText checked below shows that Open
        // clears it.
        child<QLineEdit>(*m_dialog, "Word_Search")->setText(QStringLiteral("left over"));
        QString shownText;
        QString boundOnShow;
        int rowsOnShow = 0;
        bool textFocused = false;
        QString boundAfter;
        QStringList shown;
        QStringList statement;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            auto* edit = child<QLineEdit>(*m_dialog, "Word_Search");
            shownText = edit->text();
            textFocused = edit->hasFocus();
            // Before any search :WordSearch holds "%%", which is why all five rows show on
            // opening.
            boundOnShow = m_dialog->query()->paramByName("WordSearch").value().toString();
            rowsOnShow = int(column(*m_dialog, 0).size());
            QTest::mouseClick(caseMode(*m_dialog, caption), Qt::LeftButton);
            QTest::keyClicks(edit, text);
            QTest::mouseClick(child<QToolButton>(*m_dialog, "B_Pesquisar"), Qt::LeftButton);
            boundAfter = m_dialog->query()->paramByName("WordSearch").value().toString();
            statement = m_dialog->query()->sql();
            shown = column(*m_dialog, 1);
        });
        // Nothing is confirmed in the callback, so Open returns an invalid value.
        QVERIFY(!m_dialog->Open().isValid());
        QCOMPARE(shownText, QString());
        QVERIFY(textFocused);
        QCOMPARE(boundOnShow, QStringLiteral("%%"));
        QCOMPARE(rowsOnShow, 5);
        QCOMPARE(boundAfter, bound);
        QCOMPARE(shown, found);
        // The trimmed typed text must not appear in the SQL, in any letter case.
        QVERIFY(!statement.join('\n').contains(text.trimmed(), Qt::CaseInsensitive));
        QVERIFY_NO_ERRORS(m_fx->errors);
        VERIFY_TRACED(m_fx->trace, kCondition, ":WordSearch");
        VERIFY_NOT_TRACED(m_fx->trace, text);
    }

    void confirmingStoresEveryColumn()
    {
        m_dialog->query()->setSql(kSelect + QStringLiteral("order by CODIGO"));
        m_dialog->ResultField = 2;
        bool panelShown = true;
        bool entryEnabled = true;
        bool gridFocused = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            panelShown = child<QWidget>(*m_dialog, "Panel_Pesquisa")->isVisible();
            entryEnabled = child<QAction>(*m_dialog, "Pesquisar1")->isEnabled();
            ui::DataGrid* grid = gridOf(*m_dialog);
            gridFocused = grid->hasFocus();
            // Row 3 under order by CODIGO is code 4, "50% off"; Enter on it confirms.
            grid->setCurrentIndex(grid->model()->index(3, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QCOMPARE(m_dialog->Open().toString(), QStringLiteral("50% off"));
        // GetResults gives the chosen row's columns by 1-based number: 1 is CODIGO, 2 is NOME.
        QCOMPARE(m_dialog->GetResults(1).toInt(), 4);
        QCOMPARE(m_dialog->GetResults(2).toString(), QStringLiteral("50% off"));
        QVERIFY(!panelShown);
        QVERIFY(!entryEnabled);
        QVERIFY(gridFocused);
        // Confirming leaves the query closed.
        QVERIFY(!m_dialog->query()->isActive());
    }

    void titleClickToggles()
    {
        m_dialog->query()->setSql(kSelect + kCondition);
        m_dialog->WordSearch = true;
        QStringList statements;
        QList<QStringList> names;
        QList<Qt::SortOrder> markers;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            QTest::keyClicks(child<QLineEdit>(*m_dialog, "Word_Search"), "b");
            QTest::keyClick(m_dialog.get(), Qt::Key_F3);
            // Three clicks on Nome toggle ASC, DESC and ASC; a click on Código starts again at
            // ASC.
            for (int section : {1, 1, 1, 0}) {
                clickTitle(*m_dialog, section);
                statements.append(m_dialog->query()->sql().join('\n'));
                names.append(column(*m_dialog, 1));
                markers.append(gridOf(*m_dialog)->horizontalHeader()->sortIndicatorOrder());
            }
        });
        m_dialog->Open();
        // The condition stays, joined to the trimmed select with one space, and each click
        // replaces the order by with a marked one.
        const QString kept =
            kSelect.trimmed() + QStringLiteral(" where UPPER(NOME) like :WordSearch");
        QCOMPARE(statements, (QStringList{kept + " order by \"Nome\" ASC /* ORDER ASC */",
                                          kept + " order by \"Nome\" DESC /* ORDER DESC */",
                                          kept + " order by \"Nome\" ASC /* ORDER ASC */",
                                          kept + " order by \"Código\" ASC /* ORDER ASC */"}));
        QCOMPARE(names.at(0), (QStringList{"ABC", "Abc", "abc"}));
        // The descending order reverses the ascending one.
        QCOMPARE(names.at(1), (QStringList{"abc", "Abc", "ABC"}));
        QCOMPARE(markers, (QList<Qt::SortOrder>{Qt::AscendingOrder, Qt::DescendingOrder,
                                                Qt::AscendingOrder, Qt::AscendingOrder}));
        QVERIFY(m_fx->prompts.isEmpty());
        // The last sorted statement reached the database with :WordSearch bound; the typed "b"
        // never did.
        VERIFY_TRACED(m_fx->trace, kCondition + " order by \"Código\" ASC", ":WordSearch");
        VERIFY_NOT_TRACED(m_fx->trace, "b");
    }

    void failingSortPutsTheStatementBack()
    {
        // The literal 'order by' in the select makes the title click's sort fail. The dialog then
        // prompts "Erro no filtro!", puts the original statement back and leaves the query open,
        // without routing an error.
        const QString text =
            QStringLiteral("select NOME \"Nome\", 'order by' \"Ordem\" from KAVRO.TST_PESQUISA");
        m_dialog->query()->setSql(text);
        QStringList statement;
        bool active = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            clickTitle(*m_dialog, 0);
            statement = m_dialog->query()->sql();
            active = m_dialog->query()->isActive();
        });
        m_dialog->Open();
        QCOMPARE(m_fx->prompts, QStringList{QStringLiteral("Erro no filtro!")});
        QCOMPARE(statement, QStringList{text});
        QVERIFY(active);
        QVERIFY_NO_ERRORS(m_fx->errors);
    }

private:
    std::unique_ptr<SearchFixture> m_fx;
    std::unique_ptr<TF_PesquisaGlobal> m_dialog;
};

QTEST_MAIN(TstPesquisaGlobal)
#include "tst_pesquisaglobal.moc"
