/*
 * Tests TF_PesquisaGlobal5, with checks that set TF_PesquisaGlobal2 and TF_PesquisaGlobal5Report
 * apart and a direct test of SearchStatement. Open takes the statement, three numbers, a mode and
 * an optional title; a ModalWatcher callback then drives the shown dialog through search,
 * clickTitle and key presses and copies state into locals, and the test asserts after Open
 * returns. Query1's SQL is kept as lines: the statement inside "SELECT * FROM (" and ")", then the
 * WHERE and ORDER BY marker comments, each followed by its clause. Trace checks confirm that every
 * search value reaches the database only as the bound :VALOR_PESQUISA.
 */
#include "NoErrors.h"
#include "SearchTestKit.h"
#include "lookup/SearchStatement.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// init adds eight names with codes 1 to 8: ABC, Abc, abc, D'Ávila, 50% off, 50 off, a_c, axc.
const QString kNames =
    QStringLiteral("select CODIGO \"Código\", NOME \"Nome\" from KAVRO.TST_PESQUISA");

db::Query* queryOf(QWidget& dialog)
{
    // Unlike child, a missing Query1 gives null instead of aborting the run.
    return dialog.findChild<db::Query*>(QStringLiteral("Query1"));
}

// Puts the text over the selected search text, picks the column, operator
// and case mode, and presses F3.
void search(QWidget& dialog, const QString& text, const QString& operatorText,
            const QString& mode = QStringLiteral("&Maiúsculas"),
            const QString& columnName = QStringLiteral("Nome"))
{
    // Focus and select all first, so the new text replaces whatever the last search left; an empty
    // text is cleared by Delete over that selection.
    auto* edit = child<QLineEdit>(dialog, QStringLiteral("Word_Search"));
    edit->setFocus();
    edit->selectAll();
    // QTest types ASCII only; other text is inserted as a paste would.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        edit->insert(text);
    auto* columns = child<QComboBox>(dialog, QStringLiteral("ComboBox1"));
    // A name that is not in the list gives findText -1, which leaves no item current.
    columns->setCurrentIndex(columns->findText(columnName));
    auto* operators = child<QComboBox>(dialog, QStringLiteral("ComboBox2"));
    operators->setCurrentIndex(operators->findText(operatorText));
    QTest::mouseClick(caseMode(dialog, mode), Qt::LeftButton);
    // F3 sent to the dialog runs the search; a single hit closes the dialog at once.
    QTest::keyClick(&dialog, Qt::Key_F3);
}

} // namespace

class TstPesquisaGlobal5 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Demo content plus eight names, coded 1 to 8 in this order.
        m_fx = std::make_unique<SearchFixture>(
            ErpTestDatabase::Content::Demo,
            QStringList{QStringLiteral("ABC"), QStringLiteral("Abc"), QStringLiteral("abc"),
                        QStringLiteral("D'Ávila"), QStringLiteral("50% off"),
                        QStringLiteral("50 off"), QStringLiteral("a_c"), QStringLiteral("axc")});
        m_dialog = std::make_unique<TF_PesquisaGlobal5>();
    }

    void cleanup()
    {
        // The dialog goes before the fixture, the reverse of init.
        m_dialog.reset();
        m_fx.reset();
    }

    void wrapsTheStatementBetweenTheMarkers()
    {
        QStringList statement;
        QStringList titles;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            statement = queryOf(*m_dialog)->sql();
            titles = column(*m_dialog, 1);
        });
        // The padded title "  Nome " comes out as ORDER BY "Nome", so it is trimmed and used as
        // the opening order.
        m_dialog->Open(kNames, 1, 2, 3, pgWordSearch, QStringLiteral("  Nome "));
        QCOMPARE(watcher.seen, 1);
        // On opening, no condition line follows the WHERE marker; only the order line is set.
        QCOMPARE(statement, (QStringList{"SELECT * FROM (", kNames, ")", "/* Clausula WHERE */",
                                         "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
        // Ordered by Nome: "50 off" comes before "50% off", and capitals come before lower case,
        // as the expected list shows.
        QCOMPARE(titles,
                 (QStringList{"50 off", "50% off", "ABC", "Abc", "D'Ávila", "a_c", "abc", "axc"}));
        // Query1 is closed once Open returns.
        QVERIFY(!queryOf(*m_dialog)->isActive());
    }

    void searchWithOneHitClosesAndReturnsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operatorText");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QStringList>("shown");
        // Contendo with "ávila" finds only D'Ávila, so the dialog closes and returns its code 4 as
        // a double.
        QTest::newRow("one hit") << "ávila"
                                 << "Contendo" << QVariant(4.0) << QStringList();
        // "50" under Iniciado finds codes 5 and 6; the dialog stays open with row 0 current.
        QTest::newRow("two hits stay open on the first")
            << "50"
            << "Iniciado" << QVariant() << QStringList{"5", "6"};
        QTest::newRow("no hit stays open empty") << "zzz"
                                                 << "Contendo" << QVariant() << QStringList();
        // Finalizado with "vila" matches only D'Ávila, whose uppercased name ends in VILA.
        QTest::newRow("Finalizado, one hit") << "vila"
                                             << "Finalizado" << QVariant(4.0) << QStringList();
        // The text is trimmed and uppercased: " OFF " ends both of the 50 off names.
        QTest::newRow("Finalizado, two hits")
            << " OFF "
            << "Finalizado" << QVariant() << QStringList{"5", "6"};
    }

    void searchWithOneHitClosesAndReturnsIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, operatorText);
        QFETCH(QVariant, result);
        QFETCH(QStringList, shown);
        bool stayedOpen = false;
        int currentRow = -1;
        QStringList codes;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            search(*m_dialog, text, operatorText);
            stayedOpen = m_dialog->isVisible();
            currentRow = queryOf(*m_dialog)->currentRow();
            // Codes are collected only when the dialog stayed open; a closed dialog leaves codes
            // empty, as the data rows expect.
            if (stayedOpen)
                codes = column(*m_dialog, 0);
        });
        const QVariant value = m_dialog->Open(kNames, 1, 2, 3, pgWordSearch);
        // Validity is compared first; a found code comes back as a double, so the numbers are
        // compared.
        QCOMPARE(value.isValid(), result.isValid());
        if (result.isValid())
            QCOMPARE(value.toDouble(), result.toDouble());
        QCOMPARE(stayedOpen, !result.isValid());
        QCOMPARE(codes, shown);
        if (!shown.isEmpty())
            QCOMPARE(currentRow, 0);
        QVERIFY_NO_ERRORS(m_fx->errors);
        // The default case mode, Maiúsculas, with a LIKE operator gives this condition.
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, text);
    }

    void caseModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("condition");
        // Maiúsculas compares UPPER("Nome"), so "abc" matches all three spellings and the dialog
        // stays open.
        QTest::newRow("Maiúsculas") << "&Maiúsculas"
                                    << "abc" << QStringList{"ABC", "Abc", "abc"} << QVariant()
                                    << "WHERE UPPER(\"Nome\") = :VALOR_PESQUISA";
        // Minúsculas does the same with LOWER, starting from "ABC".
        QTest::newRow("Minúsculas") << "Mi&núsculas"
                                    << "ABC" << QStringList{"ABC", "Abc", "abc"} << QVariant()
                                    << "WHERE LOWER(\"Nome\") = :VALOR_PESQUISA";
        // Idêntico compares the column as it is: only "abc" matches, so the dialog closes and
        // returns that name.
        QTest::newRow("Idêntico") << "&Idêntico"
                                  << "abc" << QStringList() << QVariant(QStringLiteral("abc"))
                                  << "WHERE \"Nome\" = :VALOR_PESQUISA";
    }

    void caseModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QVariant, result);
        QFETCH(QString, condition);
        QStringList shown;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            search(*m_dialog, text, QStringLiteral("="), mode);
            // Rows are read only while the dialog is still open.
            if (m_dialog->isVisible())
                shown = column(*m_dialog, 1);
        });
        const QVariant value = m_dialog->Open(kNames, 2, 2, 4, pgWordSearch);
        QCOMPARE(value, result);
        QCOMPARE(shown, found);
        VERIFY_TRACED(m_fx->trace, condition, ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, text);
    }

    void valuesAreBoundNeverPasted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operatorText");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("found");
        // A quote goes through unchanged as a bound value and finds D'Ávila.
        QTest::newRow("quote") << "D'Ávila"
                               << "="
                               << "D'Ávila" << QStringList{"D'Ávila"};
        // A typed % stays a wildcard, and Iniciado adds another, so "50%%" finds both 50 off
        // names.
        QTest::newRow("percent keeps its LIKE meaning")
            << "50%"
            << "Iniciado"
            << "50%%" << QStringList{"50% off", "50 off"};
        // _ matches any one character, so "a_c%" finds abc, a_c and axc; Idêntico keeps ABC and
        // Abc out.
        QTest::newRow("underscore keeps its LIKE meaning")
            << "a_c"
            << "Iniciado"
            << "a_c%" << QStringList{"abc", "a_c", "axc"};
        // Trimmed and compared with "=", _ is literal, and only a_c matches.
        QTest::newRow("underscore compared") << " a_c "
                                             << "="
                                             << "a_c" << QStringList{"a_c"};
        // Finalizado puts % in front of the trimmed text: " off" binds "%off".
        QTest::newRow("Finalizado puts % before") << " off"
                                                  << "Finalizado"
                                                  << "%off" << QStringList{"50% off", "50 off"};
    }

    void valuesAreBoundNeverPasted()
    {
        QFETCH(QString, text);
        QFETCH(QString, operatorText);
        QFETCH(QString, bound);
        QFETCH(QStringList, found);
        QStringList statement;
        QVariant boundValue;
        QStringList shown;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // Idêntico keeps the column bare, so the WHERE line is checked without UPPER.
            search(*m_dialog, text, operatorText, QStringLiteral("&Idêntico"));
            // A single hit has closed the dialog and its query; the row it
            // returned is checked below.
            statement = queryOf(*m_dialog)->sql();
            if (db::Param* param = queryOf(*m_dialog)->findParam(QStringLiteral("VALOR_PESQUISA")))
                boundValue = param->value();
            if (m_dialog->isVisible())
                shown = column(*m_dialog, 1);
        });
        const QVariant value = m_dialog->Open(kNames, 2, 2, 4, pgWordSearch);
        // A single hit closed the dialog, so its returned name is compared as the one shown row.
        if (found.size() == 1)
            shown = QStringList{value.toString()};
        QCOMPARE(shown, found);
        QCOMPARE(boundValue.toString(), bound);
        // The condition is the line right after the WHERE marker.
        const QString where = statement.at(statement.indexOf("/* Clausula WHERE */") + 1);
        QCOMPARE(where, QStringLiteral("WHERE \"Nome\" %1 :VALOR_PESQUISA")
                            .arg(operatorText == "=" ? "=" : "LIKE"));
        // The text must not appear in the statement, only in the bound value.
        QVERIFY(!statement.join('\n').contains(text.trimmed()));
        VERIFY_TRACED(m_fx->trace, where, ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, text);
    }

    void titleClickSortsInTheStatement()
    {
        QStringList afterFirst;
        QStringList afterSecond;
        QStringList names;
        QStringList secondNames;
        Qt::SortOrder marker = Qt::DescendingOrder;
        int markedSection = -1;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // "a" under Contendo keeps six names, each holding an A once uppercased.
            search(*m_dialog, QStringLiteral("a"), QStringLiteral("Contendo"));
            clickTitle(*m_dialog, 1);
            afterFirst = queryOf(*m_dialog)->sql();
            names = column(*m_dialog, 1);
            // A second click on the same title leaves the statement unchanged and the indicator
            // ascending, unlike TF_PesquisaGlobal, which toggles.
            clickTitle(*m_dialog, 1);
            afterSecond = queryOf(*m_dialog)->sql();
            secondNames = column(*m_dialog, 1);
            QHeaderView* header = gridOf(*m_dialog)->horizontalHeader();
            markedSection = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
            marker = header->sortIndicatorOrder();
        });
        QVERIFY(!m_dialog->Open(kNames, 1, 2, 3, pgWordSearch).isValid());
        // mid(3) skips the three wrapping lines; the search condition is kept under the new order.
        QCOMPARE(afterFirst.mid(3),
                 (QStringList{"/* Clausula WHERE */", "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA",
                              "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
        QCOMPARE(afterSecond, afterFirst);
        QCOMPARE(names, (QStringList{"ABC", "Abc", "D'Ávila", "a_c", "abc", "axc"}));
        QCOMPARE(secondNames, names);
        QCOMPARE(markedSection, 1);
        QCOMPARE(marker, Qt::AscendingOrder);
        // The marker comments are sent with the statement, joined by spaces.
        VERIFY_TRACED(m_fx->trace,
                      "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA /* Clausula ORDER BY */ "
                      "ORDER BY \"Nome\"",
                      ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "a");
    }

    void titleWithQuoteIsDoubled()
    {
        // SearchStatement is used directly here. wrap builds the marked lines, setOrder quotes a
        // title with its inner double quote doubled, and setCondition replaces the earlier
        // condition instead of adding a second one.
        QStringList lines = SearchStatement::wrap(QStringLiteral("select 1 \"A\"\"B\" from dual"));
        SearchStatement::setOrder(lines, QStringLiteral("A\"B"));
        QCOMPARE(lines.last(), QStringLiteral("ORDER BY \"A\"\"B\""));
        SearchStatement::setCondition(lines, QStringLiteral("WHERE 1 = 1"));
        SearchStatement::setCondition(lines, QStringLiteral("WHERE 2 = 2"));
        QCOMPARE(lines.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE 2 = 2",
                                            "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""}));
    }

    void nonNumericValueAgainstANumericColumn()
    {
        bool stayedOpen = false;
        bool cursorRestored = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // "abc" against the numeric Código fails in the database; the error is routed to the
            // fixture, the dialog stays open and the busy cursor is removed.
            search(*m_dialog, QStringLiteral("abc"), QStringLiteral("="),
                   QStringLiteral("&Idêntico"), QStringLiteral("Código"));
            stayedOpen = m_dialog->isVisible();
            cursorRestored = QGuiApplication::overrideCursor() == nullptr;
            // Code 3 is a single hit, so the dialog closes and returns its name, "abc".
            search(*m_dialog, QStringLiteral("3"), QStringLiteral("="), QStringLiteral("&Idêntico"),
                   QStringLiteral("Código"));
        });
        const QVariant value = m_dialog->Open(kNames, 2, 2, 4, pgWordSearch);
        QVERIFY(stayedOpen);
        QVERIFY(cursorRestored);
        QCOMPARE(value.toString(), QStringLiteral("abc"));
        // There is exactly one error: the first search's invalid-number refusal.
        QCOMPARE(m_fx->errors, QStringList{QStringLiteral("ORA-01722: invalid number")});
        VERIFY_TRACED(m_fx->trace, "WHERE \"Código\" = :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "abc");
        VERIFY_NOT_TRACED(m_fx->trace, "3");
    }

    void rowIdIsHiddenButCounted()
    {
        QStringList offered;
        QString preselected;
        bool hidden = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            auto* columns = child<QComboBox>(*m_dialog, QStringLiteral("ComboBox1"));
            for (int i = 0; i < columns->count(); ++i)
                offered.append(columns->itemText(i));
            preselected = columns->currentText();
            // Column 0 holds ROWID; it is hidden and missing from ComboBox1, yet it is still
            // counted in the column numbers passed to Open.
            hidden = gridOf(*m_dialog)->isColumnHidden(0);
            // UPPER("Nome") LIKE "D'%" finds D'Ávila alone, so the dialog closes with it.
            search(*m_dialog, QStringLiteral("d'"), QStringLiteral("Iniciado"));
        });
        const QVariant value =
            m_dialog->Open(QStringLiteral("select ROWID, CODIGO \"Código\", NOME \"Nome\" "
                                          "from KAVRO.TST_PESQUISA"),
                           3, 3, 1, pgWordSearch);
        QCOMPARE(offered, (QStringList{"Código", "Nome"}));
        QCOMPARE(preselected, QStringLiteral("Nome"));
        QVERIFY(hidden);
        QCOMPARE(value.toString(), QStringLiteral("D'Ávila"));
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "d'");
    }

    void confirmingAndCancelling_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("result");
        // Ordered by Nome, row 1 is "50% off", the row the callback selects.
        const QVariant second(QStringLiteral("50% off"));
        QTest::newRow("Enter in the grid") << "enter" << second;
        QTest::newRow("double click") << "double" << second;
        QTest::newRow("&OK") << "ok" << second;
        QTest::newRow("Esc") << "esc" << QVariant();
        QTest::newRow("&Cancela") << "cancel" << QVariant();
        QTest::newRow("close") << "close" << QVariant();
    }

    void confirmingAndCancelling()
    {
        QFETCH(QString, how);
        QFETCH(QVariant, result);
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            ui::DataGrid* grid = gridOf(*m_dialog);
            // In pgSingle mode the grid holds the focus as soon as the dialog shows.
            QVERIFY(grid->hasFocus());
            grid->setCurrentIndex(grid->model()->index(1, 1));
            if (how == "enter") {
                QTest::keyClick(grid, Qt::Key_Return);
            } else if (how == "double") {
                // Click the cell centre, in viewport coordinates, then double click the same
                // point.
                const QRect cell = grid->visualRect(grid->model()->index(1, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            } else if (how == "ok") {
                QTest::mouseClick(child<QToolButton>(*m_dialog, "B_OK"), Qt::LeftButton);
            } else if (how == "esc") {
                QTest::keyClick(grid, Qt::Key_Escape);
            } else if (how == "cancel") {
                QTest::mouseClick(child<QToolButton>(*m_dialog, "B_Cancela"), Qt::LeftButton);
            }
        });
        const QVariant value = m_dialog->Open(kNames, 2, 2, 3, pgSingle, QStringLiteral("Nome"));
        QCOMPARE(value, result);
        // Query1 is closed whether the choice was confirmed or cancelled.
        QVERIFY(!queryOf(*m_dialog)->isActive());
    }

    void escClosesTheOpenListEnterConfirms_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("column list") << "ComboBox1";
        QTest::newRow("operator list") << "ComboBox2";
    }
    void escClosesTheOpenListEnterConfirms()
    {
        QFETCH(QString, list);
        bool openAfterEsc = false;
        bool openAfterEnter = true;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            auto* combo = child<QComboBox>(*m_dialog, list);
            combo->setFocus();
            // Esc with the list dropped down closes the list only.
            combo->showPopup();
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            // The key goes to the popup's focus widget when it has one, otherwise to the popup
            // itself.
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            // QTRY_VERIFY runs the event loop until the popup has hidden.
            QTRY_VERIFY(!popup->isVisible());
            openAfterEsc = m_dialog->isVisible();
            // Enter on the closed list confirms the current grid row, "50 off", which comes first
            // when ordered by Nome.
            QTest::keyClick(combo, Qt::Key_Return);
            openAfterEnter = m_dialog->isVisible();
        });
        const QVariant value =
            m_dialog->Open(kNames, 2, 2, 3, pgWordSearch, QStringLiteral("Nome"));
        QCOMPARE(watcher.seen, 1);
        QVERIFY(openAfterEsc);
        QVERIFY(!openAfterEnter);
        QCOMPARE(value.toString(), QStringLiteral("50 off"));
    }

    void opensCentredWithColumnsThatHoldTheirText()
    {
        if (ErpTestDatabase::onServer())
            QSKIP("a name is longer than its column, which the embedded test table lets pass");
        const QStringList names{QStringLiteral("Costela Janela com Osso Resfr."),
                                QStringLiteral("Costela Janela com Osso Congel."),
                                QStringLiteral("Costela Janela com Osso Temp.")};
        for (int i = 0; i < names.size(); ++i)
            m_fx->db.exec(
                QStringLiteral("insert into KAVRO.TST_PESQUISA values (:c, :n)"),
                {{QStringLiteral("c"), double(100 + i)}, {QStringLiteral("n"), names.at(i)}});
        // As the module owns it: a hidden owner in a corner of the screen.
        QWidget owner;
        // The owner is small and sits at the screen's top-left corner, so centring on it and
        // centring on the screen give different positions.
        owner.setGeometry(0, 0, 200, 150);
        TF_PesquisaGlobal5 dialog(&owner);
        QRect frame;
        QRect area;
        int nameWidth = 0;
        int shared = 0;
        int viewport = 0;
        int widest = 0;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            ui::DataGrid* grid = gridOf(dialog);
            // Column widths settle after showing; wait until the two columns fill the viewport
            // exactly.
            QTRY_COMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
            frame = dialog.frameGeometry();
            area = dialog.screen()->availableGeometry();
            nameWidth = grid->columnWidth(1);
            shared = grid->columnWidth(0) + grid->columnWidth(1);
            viewport = grid->viewport()->width();
            for (const QString& name : names)
                widest = std::max(widest, grid->fontMetrics().horizontalAdvance(name));
        });
        dialog.Open(kNames, 1, 2, 3, pgWordSearch, QStringLiteral("Código"));
        QCOMPARE(watcher.seen, 1);
        // The left and right margins inside the available area may differ by at most one pixel;
        // the top and bottom margins likewise below.
        QVERIFY2(std::abs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(frame.left()).arg(frame.width())));
        QVERIFY(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1);
        // The name column must be wider than the widest inserted name by more than 12 pixels.
        QVERIFY2(nameWidth > widest + 12,
                 qPrintable(QStringLiteral("%1 %2").arg(nameWidth).arg(widest)));
        QCOMPARE(shared, viewport);
    }

    void listModeHidesTheSearch()
    {
        bool panelVisible = true;
        bool buttonVisible = true;
        bool entryEnabled = true;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // pgSingle hides the search panel and B_Localizar and disables the Localizar1 action.
            panelVisible = child<QWidget>(*m_dialog, "Panel_Pesquisa")->isVisible();
            buttonVisible = child<QToolButton>(*m_dialog, "B_Localizar")->isVisible();
            entryEnabled = child<QAction>(*m_dialog, "Localizar1")->isEnabled();
        });
        m_dialog->Open(kNames, 1, 2, 3, pgSingle);
        QVERIFY(!panelVisible);
        QVERIFY(!buttonVisible);
        QVERIFY(!entryEnabled);
    }

    void localizarFollowsTheSearchText()
    {
        bool enabledEmpty = true;
        bool enabledTyped = false;
        QStringList operators;
        QStringList afterF3;
        bool gridFocused = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            auto* edit = child<QLineEdit>(*m_dialog, "Word_Search");
            auto* button = child<QToolButton>(*m_dialog, "B_Localizar");
            QCOMPARE(button->text(), QStringLiteral("&Localizar"));
            QCOMPARE(button->toolTip(), QStringLiteral("Localiza um registro"));
            auto* list = child<QComboBox>(*m_dialog, "ComboBox2");
            for (int i = 0; i < list->count(); ++i)
                operators.append(list->itemText(i));
            QVERIFY(edit->hasFocus());
            // B_Localizar is disabled while the search text is empty and enabled once something is
            // typed.
            enabledEmpty = button->isEnabled();
            QTest::keyClicks(edit, "xc");
            enabledTyped = button->isEnabled();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Backspace);
            // F3 searches with the empty text: "Contendo" nothing matches all.
            QTest::keyClick(m_dialog.get(), Qt::Key_F3);
            // The statement now holds a LIKE condition even though the text was empty.
            afterF3 = queryOf(*m_dialog)->sql();
            // Enter in the search text searches and hands the focus to the grid.
            QTest::keyClicks(edit, "b");
            QTest::keyClick(edit, Qt::Key_Return);
            gridFocused = gridOf(*m_dialog)->hasFocus();
            // Enter in the grid confirms the current row, "ABC", one of the three names holding B.
            QTest::keyClick(gridOf(*m_dialog), Qt::Key_Return);
        });
        QCOMPARE(m_dialog->Open(kNames, 2, 2, 3, pgWordSearch).toString(), QStringLiteral("ABC"));
        // This dialog lists Iniciado first; TF_PesquisaGlobal2 starts with Contendo.
        QCOMPARE(operators, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">",
                                         ">=", "<>"}));
        QVERIFY(!enabledEmpty);
        QVERIFY(enabledTyped);
        QVERIFY(afterF3.contains("WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA"));
        QVERIFY(gridFocused);
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "xc");
        VERIFY_NOT_TRACED(m_fx->trace, "b");
    }

    void searchTextAndCaseModeSurvive()
    {
        {
            ModalWatcher watcher([&](QWidget* modal) {
                QVERIFY(activated(*modal));
                // "ab" under Contendo with Idêntico finds only abc, so this first opening closes
                // on its own.
                search(*m_dialog, QStringLiteral("ab"), QStringLiteral("Contendo"),
                       QStringLiteral("&Idêntico"));
            });
            m_dialog->Open(kNames, 1, 2, 3, pgWordSearch);
        }
        QString selected;
        bool exact = false;
        QString columnChosen;
        QString operatorChosen;
        int rows = 0;
        QStringList statement;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            selected = child<QLineEdit>(*m_dialog, "Word_Search")->selectedText();
            exact = caseMode(*m_dialog, QStringLiteral("&Idêntico"))->isChecked();
            columnChosen = child<QComboBox>(*m_dialog, "ComboBox1")->currentText();
            operatorChosen = child<QComboBox>(*m_dialog, "ComboBox2")->currentText();
            rows = int(column(*m_dialog, 0).size());
            statement = queryOf(*m_dialog)->sql();
        });
        // The same dialog object is opened again with other numbers.
        m_dialog->Open(kNames, 1, 1, 4, pgWordSearch);
        // Kept from the first opening: the search text, shown selected, and the Idêntico mode.
        QCOMPARE(selected, QStringLiteral("ab"));
        QVERIFY(exact);
        // The column and operator are not kept: Código and "=" are current.
        QCOMPARE(columnChosen, QStringLiteral("Código"));
        QCOMPARE(operatorChosen, QStringLiteral("="));
        QCOMPARE(rows, 8);
        // The earlier condition is not carried over: all 8 rows show and both marker comments
        // stand without a clause.
        QCOMPARE(statement, (QStringList{"SELECT * FROM (", kNames, ")", "/* Clausula WHERE */",
                                         "/* Clausula ORDER BY */"}));
        // This is the condition sent by the first opening, in Idêntico mode.
        VERIFY_TRACED(m_fx->trace, "WHERE \"Nome\" LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "ab");
    }

    void openErrorLeavesOpenUnshown()
    {
        ModalWatcher watcher;
        // The missing table makes Open throw db::DbError before the dialog is shown.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            m_dialog->Open(QStringLiteral("select * from KAVRO.NAO_EXISTE"), 1, 1, 1, pgSingle));
        // A short wait lets a late show reach the watcher; none may come.
        QTest::qWait(50);
        QCOMPARE(watcher.seen, 0);
    }

    void largeListOpensWithoutReadingItAll()
    {
        m_fx->db.createTable(QStringLiteral("create table KAVRO.TST_DIGITO (N NUMBER)"));
        for (int i = 0; i < 10; ++i)
            m_fx->db.exec(QStringLiteral("insert into KAVRO.TST_DIGITO values (:n)"),
                          {{QStringLiteral("n"), double(i)}});
        m_fx->db.createTable(
            QStringLiteral("create table KAVRO.TST_GRANDE (N NUMBER, NOME VARCHAR2(20))"));
        // N takes one digit from each copy of TST_DIGITO, so it runs over 0 to 199999, once each:
        // f.N < 2 keeps the hundred-thousands digit at 0 or 1, giving 2 × 100000 rows.
        m_fx->db.exec(QStringLiteral(
            "insert into KAVRO.TST_GRANDE select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + "
            "10000 * e.N + 100000 * f.N, 'linha' from KAVRO.TST_DIGITO a, KAVRO.TST_DIGITO b, "
            "KAVRO.TST_DIGITO c, KAVRO.TST_DIGITO d, KAVRO.TST_DIGITO e, KAVRO.TST_DIGITO f "
            "where f.N < 2"));
        QCOMPARE(m_fx->db.value(QStringLiteral("select count(*) from KAVRO.TST_GRANDE")).toInt(),
                 200000);
        int fetchedOnOpen = -1;
        int fetchedAfterSort = -1;
        int fetchedAfterSearch = -1;
        QString firstAfterSort;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // Let pending events run before counting how many rows Query1 has fetched.
            QTest::qWait(50);
            fetchedOnOpen = queryOf(*m_dialog)->fetchedCount();
            // Sorting on N by a title click puts 0 first, reversing the statement's own order by N
            // desc.
            clickTitle(*m_dialog, 0);
            QTest::qWait(50);
            fetchedAfterSort = queryOf(*m_dialog)->fetchedCount();
            firstAfterSort = gridOf(*m_dialog)->model()->index(0, 0).data().toString();
            search(*m_dialog, QStringLiteral("1"), QStringLiteral("Iniciado"),
                   QStringLiteral("&Maiúsculas"), QStringLiteral("N"));
            QTest::qWait(50);
            fetchedAfterSearch = queryOf(*m_dialog)->fetchedCount();
        });
        m_dialog->Open(QStringLiteral("select N, NOME from KAVRO.TST_GRANDE order by N desc"), 1, 1,
                       1, pgWordSearch);
        // Fewer than 1000 of the 200000 rows are fetched at each step: opening, sorting and
        // searching each read only a first part.
        QVERIFY2(fetchedOnOpen > 0 && fetchedOnOpen < 1000,
                 qPrintable(QString::number(fetchedOnOpen)));
        QVERIFY2(fetchedAfterSort > 0 && fetchedAfterSort < 1000,
                 qPrintable(QString::number(fetchedAfterSort)));
        QCOMPARE(firstAfterSort, QStringLiteral("0"));
        // Many values of N start with 1, so more than one row must have been fetched.
        QVERIFY2(fetchedAfterSearch > 1 && fetchedAfterSearch < 1000,
                 qPrintable(QString::number(fetchedAfterSearch)));
        // Numbers are searched through UPPER too, with the title N quoted.
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"N\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "1");
    }

    void pesquisaGlobal2Differs()
    {
        // A TF_PesquisaGlobal2 made on the stack in place of m_dialog; the fixture from init still
        // holds the table.
        TF_PesquisaGlobal2 dialog;
        QStringList operators;
        QString button;
        bool rowIdShown = false;
        bool stayedOpen = false;
        bool textFocused = false;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            auto* list = child<QComboBox>(dialog, "ComboBox2");
            for (int i = 0; i < list->count(); ++i)
                operators.append(list->itemText(i));
            button = child<QToolButton>(dialog, "B_Localizar")->text();
            // TF_PesquisaGlobal2 shows ROWID as column 0 and offers it first in ComboBox1.
            rowIdShown = !gridOf(dialog)->isColumnHidden(0) &&
                         child<QComboBox>(dialog, "ComboBox1")->findText("ROWID") == 0;
            textFocused = child<QLineEdit>(dialog, "Word_Search")->hasFocus();
            // itemText(0) is Contendo here; its single hit, D'Ávila, leaves this dialog open.
            search(dialog, QStringLiteral("ávila"), list->itemText(0));
            stayedOpen = dialog.isVisible();
            // The grid takes the focus so that Enter confirms the found row.
            gridOf(dialog)->setFocus();
            QTest::keyClick(gridOf(dialog), Qt::Key_Return);
        });
        const QVariant value =
            dialog.Open(QStringLiteral("select ROWID, CODIGO \"Código\", NOME \"Nome\" "
                                       "from KAVRO.TST_PESQUISA"),
                        3, 3, 1, pgWordSearch);
        QCOMPARE(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">",
                                         ">=", "<>"}));
        QCOMPARE(button, QStringLiteral("&Pesquisar"));
        QVERIFY(rowIdShown);
        QVERIFY(textFocused);
        QVERIFY(stayedOpen);
        QCOMPARE(value.toString(), QStringLiteral("D'Ávila"));
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "ávila");
    }

    void reportReturnsTheMarkedRows()
    {
        // The report variant returns the marked rows as a list instead of a single value.
        TF_PesquisaGlobal5Report dialog;
        ModalWatcher watcher([&](QWidget* modal) {
            QVERIFY(activated(*modal));
            // A single hit keeps the report open, as checked next.
            search(dialog, QStringLiteral("ávila"), QStringLiteral("Contendo"));
            QVERIFY(dialog.isVisible());
            // Case-exact "a%" finds a_c, abc and axc; rows 2 and 0 are then marked, in that order.
            search(dialog, QStringLiteral("a"), QStringLiteral("Iniciado"),
                   QStringLiteral("&Idêntico"));
            ui::DataGrid* grid = gridOf(dialog);
            grid->selectionModel()->select(grid->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            grid->selectionModel()->select(grid->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
        });
        const QVariant value = dialog.Open(kNames, 2, 2, 1, pgWordSearch, QStringLiteral("Nome"));
        // Marked rows come back in row order, not marking order: rows 0 and 2 give a_c, then axc.
        QCOMPARE(value.toList(), (QVariantList{QStringLiteral("a_c"), QStringLiteral("axc")}));
        VERIFY_TRACED(m_fx->trace, "WHERE UPPER(\"Nome\") LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        // Both searches reached the database: the first with UPPER, the case-exact one without.
        VERIFY_TRACED(m_fx->trace, "WHERE \"Nome\" LIKE :VALOR_PESQUISA", ":VALOR_PESQUISA");
        VERIFY_NOT_TRACED(m_fx->trace, "ávila");
        VERIFY_NOT_TRACED(m_fx->trace, "a");
    }

private:
    std::unique_ptr<SearchFixture> m_fx;
    std::unique_ptr<TF_PesquisaGlobal5> m_dialog;
};

QTEST_MAIN(TstPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
