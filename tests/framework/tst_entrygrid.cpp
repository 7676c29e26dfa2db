/*
 * Tests the list window for its toolbar and menu enabling, its sorting on a column-title click,
 * and the filter builder kept between uses. Toolbar and menu states come from two inputs: whether
 * the table has rows, and the insert, update and delete permissions held in the fixture. A title
 * click appends the WHERE and ORDER BY marker lines and one ORDER BY line to the list's statement,
 * then reloads the data. StatementClauses::sortedBy is tested directly as a pure list-to-list
 * rule. Each filter test drives the modal builder through a ModalWatcher callback, which runs
 * while the builder is open.
 */
#include "FrameworkFixture.h"
#include "framework/FilterConditionRow.h"
#include "framework/StatementClauses.h"
#include "framework/TF_FiltroGlobal2.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace framework;

namespace {

// Collects the display text of one column, in row order, so a test can check the order the grid
// shows after a reload; a model with zero rows gives an empty list.
QStringList column(const ui::DatasetModel* model, int column)
{
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values.append(model->index(row, column).data().toString());
    return values;
}

// Clicks the middle of a header section in viewport coordinates, which is where the header takes
// mouse events, so the click lands on that title even when the grid is scrolled.
void clickTitle(ui::DataGrid* grid, int section)
{
    QHeaderView* header = grid->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TstEntryGrid : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so rows and permissions
    // added by one case never reach the next.
    void init() { m_fixture = std::make_unique<FrameworkFixture>(); }
    // Drops the fixture before the next init builds a new one.
    void cleanup() { m_fixture.reset(); }

    // Reading the rows below, a permission flag of 1 bars that action and 0 allows it; the list of
    // enabled states lines up with the buttons by index.
    void toolbarStates_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<int>("noInsert");
        QTest::addColumn<int>("noUpdate");
        QTest::addColumn<int>("noDelete");
        // Expected enabled states of Novo, Altera, Exclui, Imprime.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("empty list")
            << false << 0 << 0 << 0 << QList<bool>{true, false, false, false};
        QTest::newRow("empty, no insert")
            << false << 1 << 0 << 0 << QList<bool>{false, false, false, false};
        QTest::newRow("rows") << true << 0 << 0 << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("rows, no insert")
            << true << 1 << 0 << 0 << QList<bool>{false, true, true, true};
        // A bar on update does not disable Altera; it only sets the list's NO_Update flag, checked
        // at the end of toolbarStates.
        QTest::newRow("rows, no update keeps Altera")
            << true << 0 << 1 << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("rows, no delete")
            << true << 0 << 0 << 1 << QList<bool>{true, true, false, true};
    }
    // Rows and permissions go into the fixture before the list is built and shown, so the states
    // checked are the ones the list works out from them.
    void toolbarStates()
    {
        QFETCH(bool, rows);
        QFETCH(int, noInsert);
        QFETCH(int, noUpdate);
        QFETCH(int, noDelete);
        QFETCH(QList<bool>, enabled);
        if (rows)
            m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->setPermissions(noInsert, noUpdate, noDelete);
        TestList list;
        list.show();
        // Each button is paired with the menu entry at the same index, and both must match the
        // same expected state.
        const QList<QToolButton*> buttons{list.B_Novo, list.B_Altera, list.B_Exclui, list.B_Print};
        const QList<QAction*> entries{list.Novo1, list.Altera1, list.Exclui1, list.Imprime1};
        for (int i = 0; i < buttons.size(); ++i) {
            // QVERIFY2 puts the button's object name in the failure message, so a failing row
            // names the button.
            QVERIFY2(buttons[i]->isEnabled() == enabled[i], qPrintable(buttons[i]->objectName()));
            QCOMPARE(entries[i]->isEnabled(), enabled[i]);
        }
        // Localiza, Filtro and Sair stay enabled in every data row, whether or not the table has
        // rows or permissions.
        for (QToolButton* always : {list.B_Localiza, list.B_Filtro, list.B_Sair})
            QVERIFY(always->isEnabled());
        QCOMPARE(list.NO_Update, noUpdate == 1);
    }

    // The row buttons follow the rows: the first posted row enables them,
    // deleting the last one disables them again.
    void rowButtonsFollowPostAndDelete_data()
    {
        QTest::addColumn<int>("noDelete");
        QTest::addColumn<bool>("deleteLast");
        QTest::newRow("post, may delete") << 0 << false;
        QTest::newRow("post, no delete") << 1 << false;
        QTest::newRow("last row deleted") << 0 << true;
    }
    // The table starts empty, so Altera starts disabled, and the row is added through the dataset
    // rather than the fixture.
    void rowButtonsFollowPostAndDelete()
    {
        QFETCH(int, noDelete);
        QFETCH(bool, deleteLast);
        m_fixture->setPermissions(0, 0, noDelete);
        TestList list;
        list.show();
        QVERIFY(!list.B_Altera->isEnabled());
        list.MainTable->append();
        list.MainTable->fieldByName(QStringLiteral("ID"))->setValue(7);
        list.MainTable->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("EVA"));
        list.MainTable->post();
        if (deleteLast) {
            // Before the removal there is one row and noDelete is 0, so Exclui must be enabled, or
            // the remove call would not show that the buttons follow the rows.
            QVERIFY(list.B_Exclui->isEnabled());
            list.MainTable->remove();
            QVERIFY(list.MainTable->isEmpty());
        }
        // With a row, Altera and Print are enabled; Exclui also needs noDelete to be 0, so "post,
        // no delete" expects it disabled.
        const bool rows = !deleteLast;
        QCOMPARE(list.B_Altera->isEnabled(), rows);
        QCOMPARE(list.Altera1->isEnabled(), rows);
        QCOMPARE(list.B_Print->isEnabled(), rows);
        QCOMPARE(list.B_Exclui->isEnabled(), rows && noDelete == 0);
        QCOMPARE(list.Exclui1->isEnabled(), rows && noDelete == 0);
    }

    // The button is hidden and enabled by hand before show; with no rows Altera goes off while the
    // hidden Print keeps the enabled state it was given.
    void hiddenButtonKeepsItsState()
    {
        TestList list;
        list.B_Print->hide();
        list.B_Print->setEnabled(true);
        list.show();
        QVERIFY(!list.B_Altera->isEnabled());
        QVERIFY(list.B_Print->isEnabled());
    }

    // The rows go in out of name order (CIA, ANA, BIA), so a sorted reload is visible in the
    // model.
    void titleClicks()
    {
        m_fixture->addRow(1, QStringLiteral("CIA"));
        m_fixture->addRow(2, QStringLiteral("ANA"));
        m_fixture->addRow(3, QStringLiteral("BIA"));
        TestList list;
        list.show();
        // The window must be exposed before the header has section geometry that a click can hit.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The test list's own statement, as the fixture writes it.
        const QStringList original{QStringLiteral("SELECT ID, NOME, ADMISSAO"),
                                   QStringLiteral("  FROM KAVRO.TST_FUNC")};
        QCOMPARE(list.MainTable->sql(), original);

        // Section 1 is NOME; both marker lines are appended even with no filter, followed by the
        // ORDER BY line.
        clickTitle(list.DBGrid1, 1);
        QCOMPARE(list.MainTable->sql(),
                 (original + QStringList{QStringLiteral("/* Clausula WHERE */"),
                                         QStringLiteral("/* Clausula ORDER BY */"),
                                         QStringLiteral("ORDER BY \"NOME\"")}));
        QVERIFY(list.MainTable->isActive());
        QCOMPARE(
            column(list.DS_MainTable, 1),
            (QStringList{QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CIA")}));

        // Clicking ID replaces the ORDER BY line instead of adding a second one, so the statement
        // is still five lines long.
        clickTitle(list.DBGrid1, 0);
        QCOMPARE(list.MainTable->sql(),
                 (original + QStringList{QStringLiteral("/* Clausula WHERE */"),
                                         QStringLiteral("/* Clausula ORDER BY */"),
                                         QStringLiteral("ORDER BY \"ID\"")}));
        QCOMPARE(column(list.DS_MainTable, 0),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        // The same title again: the same statement, still ascending.
        clickTitle(list.DBGrid1, 0);
        // Two original lines plus the two markers and one ORDER BY line gives 5; the repeated
        // click neither grows the statement nor switches it to descending.
        QCOMPARE(list.MainTable->sql().size(), original.size() + 3);
        QCOMPARE(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"ID\""));
    }

    void sortRule_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("after");
        // The marker text inside the first line is not taken as a marker: that line is kept whole
        // and a fresh pair of markers is appended.
        QTest::newRow("marker on the first line is never cut")
            << QStringList{QStringLiteral("select /* Clausula ORDER BY */ A from T")}
            << QStringLiteral("A")
            << QStringList{QStringLiteral("select /* Clausula ORDER BY */ A from T"),
                           QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"A\"")};
        // Lines between the WHERE marker and the ORDER BY marker are kept as they are; only the
        // line after the ORDER BY marker changes.
        QTest::newRow("filter stays, sort replaced")
            << QStringList{QStringLiteral("select A from T"),
                           QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("WHERE "),
                           QStringLiteral("\"A\" = :FILTRO_1"),
                           QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"A\"")}
            << QStringLiteral("B")
            << QStringList{QStringLiteral("select A from T"),
                           QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("WHERE "),
                           QStringLiteral("\"A\" = :FILTRO_1"),
                           QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"B\"")};
        // A double quote in the field name is doubled inside the quoted name, so X"Y is written as
        // "X""Y".
        QTest::newRow("quote in the name doubled")
            << QStringList{QStringLiteral("select 1 \"X\"\"Y\" from DUAL")}
            << QStringLiteral("X\"Y")
            << QStringList{QStringLiteral("select 1 \"X\"\"Y\" from DUAL"),
                           QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"X\"\"Y\"")};
    }
    void sortRule()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, field);
        QFETCH(QStringList, after);
        QCOMPARE(StatementClauses::sortedBy(before, field), after);
    }

    // ANA and ABEL start with A and BIA does not, so the first condition leaves 2 records.
    void filterConfirmAndFilterAgainKeepTheCriteria()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->addRow(2, QStringLiteral("ABEL"));
        m_fixture->addRow(3, QStringLiteral("BIA"));
        TestList list;
        list.show();
        const FilterCondition first{QStringLiteral("E"), QStringLiteral("NOME"),
                                    QStringLiteral("INICIADO"), QStringLiteral("A"), QString()};
        {
            ModalWatcher watcher([&](QWidget* window) {
                auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
                // The builder opens with no condition rows on its first use.
                QVERIFY(builder);
                QCOMPARE(builder->rows().size(), 0);
                addCondition(builder, first);
                builder->B_OK1->click();
            });
            list.B_Filtro->click();
            // seen counts the modal windows the watcher handled; 1 means the filter button opened
            // exactly one builder.
            QCOMPARE(watcher.seen, 1);
        }
        QCOMPARE(list.Q_Criterio_Filtro2, FilterCriteria{first});
        // The list does not hold on to the builder once it has closed.
        QCOMPARE(list.F_FiltroGlobal2, nullptr);
        QCOMPARE(list.MainTable->recordCount(), 2);

        // Second use: the builder opens with the first conditions; cancel keeps them.
        {
            // The builder reopens with the confirmed criteria; a condition typed and then
            // cancelled must not reach the list or change the record count.
            ModalWatcher watcher([&](QWidget* window) {
                auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
                QCOMPARE(builder->criteria(), FilterCriteria{first});
                addCondition(builder, {QStringLiteral("E"), QStringLiteral("ID"),
                                       QStringLiteral("IGUAL"), QStringLiteral("2"), QString()});
                builder->B_Cancela1->click();
            });
            list.B_Filtro->click();
        }
        QCOMPARE(list.Q_Criterio_Filtro2, FilterCriteria{first});
        QCOMPARE(list.MainTable->recordCount(), 2);

        // Third use, Ctrl+F: a second condition confirmed.
        const FilterCondition second{QStringLiteral("E"), QStringLiteral("ID"),
                                     QStringLiteral("IGUAL"), QStringLiteral("2"), QString()};
        {
            // Ctrl+F reaches the same builder through the Filtro1 action; the new condition is
            // added after the saved one.
            ModalWatcher watcher([&](QWidget* window) {
                auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
                QCOMPARE(builder->criteria(), FilterCriteria{first});
                addCondition(builder, second);
                builder->B_OK1->click();
            });
            list.Filtro1->trigger();
            QCOMPARE(watcher.seen, 1);
        }
        QCOMPARE(list.Q_Criterio_Filtro2, (FilterCriteria{first, second}));
        // Name starting with A and ID equal to 2 leaves only ABEL (id 2), so the count is 1.
        QCOMPARE(list.MainTable->recordCount(), 1);
        QCOMPARE(list.MainTable->fieldByName(QStringLiteral("NOME"))->asString(),
                 QStringLiteral("ABEL"));

        // Closing forgets them; showing again starts with none.
        list.close();
        list.show();
        QVERIFY(list.Q_Criterio_Filtro2.isEmpty());
    }

private:
    // Each test function and data row gets its own fixture from init, destroyed in cleanup.
    std::unique_ptr<FrameworkFixture> m_fixture;
};

QTEST_MAIN(TstEntryGrid)
#include "tst_entrygrid.moc"
