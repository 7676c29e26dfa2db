/*
 * Checks the behaviour shared by the framework's window bases: Enter in grids, edits and memos,
 * exit checks, closing keys, button shortcuts and centring. The Fields template adds the same
 * edit, memo and edit to any base and overrides ControlExit, so each test can count the exit
 * checks of `first` and make them accept, refuse or throw. runOnBase maps the numbers 0 to 3 used
 * by the data rows to TF_Single_Form5, the TestList named TF_EntryGrid5 in those rows,
 * TF_DetailGrid5 and TFilter5, then runs a generic lambda on a stack instance. Every test gets a
 * fresh FrameworkFixture from init and loses it in cleanup.
 */
#include "FrameworkFixture.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TFilter5.h"
#include "module/ModalWatcher.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace framework;

namespace {

// The same three fields in a window of any base: an edit, a memo, an edit.
template <class Base> class Fields : public Base {
public:
    // The three controls are created in this order, which Qt uses as the default tab order, so the
    // tests expect focus to move from `first` to `memo` and then to `last`.
    explicit Fields(QWidget* parent = nullptr) : Base(parent)
    {
        first = new TestEdit(nullptr, QStringLiteral("PRIMEIRO"), this->clientArea());
        memo = new QPlainTextEdit(this->clientArea());
        memo->setObjectName(QStringLiteral("Memo1"));
        last = new TestEdit(nullptr, QStringLiteral("ULTIMO"), this->clientArea());
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(last)})
            this->clientLayout()->addWidget(w);
    }
    TestEdit* first = nullptr;
    QPlainTextEdit* memo = nullptr;
    TestEdit* last = nullptr;
    // What the exit check of `first` does: nothing, refuse, or raise.
    enum class Check { Accept, Refuse, Raise } check = Check::Accept;
    // Counts only the exit checks of `first`; the tests compare it to the number of times focus
    // tried to leave that edit.
    int checks = 0;

protected:
    // Every control except `first` passes at once. For `first`, Refuse returns false and Raise
    // throws a DbError whose text is the message that errorWhileEnterMovesTheFocus expects to find
    // among the fixture's errors.
    bool ControlExit(QWidget* control) override
    {
        if (control != first)
            return true;
        ++checks;
        if (check == Check::Raise)
            throw db::DbError(QStringLiteral("Valor inválido"));
        return check == Check::Accept;
    }
};

// Key clicks need an active window with keyboard focus. A failed QVERIFY here returns only from
// this helper, after the failure has been recorded.
void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class TstFrameworkBases : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before each test function, and before each data row of a data-driven test, so
    // rows added by one case never reach another.
    void init() { m_fixture = std::make_unique<FrameworkFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // With two rows and the current cell at row 1, column 2, Return wraps to column 0 of the same
    // row. The dataset stays on record 2, because recNo counts from 1. Keypad Enter then moves one
    // column on, to column 1, and the grid keeps the focus.
    void enterOnTheLastGridColumnSelectsTheFirst()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->addRow(2, QStringLiteral("BIA"));
        TestList list;
        showActive(&list);
        QTest::mouseClick(list.DBGrid1->viewport(), Qt::LeftButton);
        const QModelIndex last = list.DS_MainTable->index(1, 2);
        list.DBGrid1->setFocus();
        list.DBGrid1->setCurrentIndex(last);
        QTest::keyClick(list.DBGrid1, Qt::Key_Return);
        QCOMPARE(list.DBGrid1->currentIndex().column(), 0);
        QCOMPARE(list.DBGrid1->currentIndex().row(), 1);
        QCOMPARE(list.MainTable->recNo(), 2);
        QTest::keyClick(list.DBGrid1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(list.DBGrid1->currentIndex().column(), 1);
        QCOMPARE(list.focusWidget(), list.DBGrid1);
    }

    // Only a list's standard data grid takes Enter as "next column": the
    // grids of an editor are grid-toolkit grids, which Enter leaves for the
    // next control, the row and column staying as they were.
    void enterInAnEditorsGridMovesToTheNextControl()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        m_fixture->addRow(2, QStringLiteral("BIA"));
        // Reads the same table that the fixture fills, so the grid shows the rows ANA and BIA.
        db::Query rows(QStringLiteral("Data_Base"),
                       {QStringLiteral("select ID, NOME from KAVRO.TST_FUNC order by ID")});
        rows.open();
        ui::DatasetModel model;
        model.setDataset(&rows);
        model.setColumns({{QStringLiteral("ID"), QStringLiteral("Id")},
                          {QStringLiteral("NOME"), QStringLiteral("Nome")}});
        Fields<TF_DetailGrid5> window;
        auto* grid = new ui::DataGrid(window.clientArea());
        grid->setDatasetModel(&model);
        window.clientLayout()->addWidget(grid);
        // Making the memo follow the grid in tab order makes it the control that Enter must reach.
        QWidget::setTabOrder(grid, window.memo);
        showActive(&window);
        grid->setFocus();
        grid->setCurrentIndex(model.index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), window.memo);
        // Row 1 of the model is record 2, so both checks show that Enter changed neither the cell
        // nor the record.
        QCOMPARE(grid->currentIndex(), model.index(1, 0));
        QCOMPARE(rows.recNo(), 2);
    }

    // The base numbers follow runOnBase. lineBreak says whether that base lets the memo take Enter
    // as a new line or moves the focus on.
    void enterInAMemo_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("lineBreak");
        QTest::newRow("TF_Single_Form5") << 0 << true;
        QTest::newRow("TF_EntryGrid5") << 1 << false;
        QTest::newRow("TF_DetailGrid5") << 2 << true;
        QTest::newRow("TFilter5") << 3 << false;
    }
    void enterInAMemo()
    {
        QFETCH(int, base);
        QFETCH(bool, lineBreak);
        runOnBase(base, [&](auto& window) {
            showActive(&window);
            window.memo->setFocus();
            QTest::keyClicks(window.memo, QStringLiteral("a"));
            QTest::keyClick(window.memo, Qt::Key_Return);
            // The letter goes to whichever widget has the focus after Return, so the text shows
            // where Enter went: "a\nb" if it stayed in the memo, or "b" in `last` if it left.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
            if (lineBreak) {
                QCOMPARE(window.memo->toPlainText(), QStringLiteral("a\nb"));
                QTRY_COMPARE(QApplication::focusWidget(), window.memo);
            } else {
                QCOMPARE(window.memo->toPlainText(), QStringLiteral("a"));
                QTRY_COMPARE(QApplication::focusWidget(), window.last);
                QCOMPARE(window.last->text(), QStringLiteral("b"));
            }
        });
    }

    void enterInAnEditMovesOnAsTab_data()
    {
        QTest::addColumn<int>("base");
        for (int base = 0; base < 4; ++base)
            QTest::newRow(QByteArray::number(base).constData()) << base;
    }
    // Enter in `first` goes to the memo on every base, the edit's text stays "x", and the exit
    // check of `first` runs exactly once.
    void enterInAnEditMovesOnAsTab()
    {
        QFETCH(int, base);
        runOnBase(base, [](auto& window) {
            showActive(&window);
            window.first->setFocus();
            QTest::keyClicks(window.first, QStringLiteral("x"));
            QTest::keyClick(window.first, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), window.memo);
            QCOMPARE(window.first->text(), QStringLiteral("x")); // the edit never saw Enter
            QCOMPARE(window.checks, 1);
        });
    }

    void errorWhileEnterMovesTheFocus_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("shown");
        QTest::newRow("TF_Single_Form5: the error window") << 0 << true;
        QTest::newRow("TF_DetailGrid5: the error window") << 2 << true;
        QTest::newRow("TFilter5: swallowed") << 3 << false;
    }
    // With the check throwing, the focus stays on `first` on every base. `shown` tells whether the
    // base passes the exception's message on as an error the fixture records (the error window) or
    // drops it (TFilter5).
    void errorWhileEnterMovesTheFocus()
    {
        QFETCH(int, base);
        QFETCH(bool, shown);
        runOnBase(base, [&](auto& window) {
            using Check = typename std::remove_reference_t<decltype(window)>::Check;
            showActive(&window);
            window.check = Check::Raise;
            window.first->setFocus();
            QTest::keyClick(window.first, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), window.first);
            QCOMPARE(m_fixture->errors,
                     shown ? QStringList{QStringLiteral("Valor inválido")} : QStringList{});
        });
    }

    void enterWithNoFocusedControl_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("moves");
        QTest::newRow("TF_Single_Form5") << 0 << true;
        QTest::newRow("TFilter5") << 3 << false;
    }
    // With no focused control, Return is sent to the window itself: TF_Single_Form5 puts the focus
    // on some control, TFilter5 leaves none, and neither base closes the window.
    void enterWithNoFocusedControl()
    {
        QFETCH(int, base);
        QFETCH(bool, moves);
        runOnBase(base, [&](auto& window) {
            showActive(&window);
            if (QWidget* focus = window.focusWidget())
                focus->clearFocus();
            QTest::keyClick(&window, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget() != nullptr, moves);
            QVERIFY(window.isVisible());
        });
    }

    // SpeedButton1 is the "&Cancela" button. The first click runs a refusing check, so the dialog
    // stays open with the focus back on `first`; the second click, with the check now accepting,
    // closes it as Rejected. That makes two checks, one per click.
    void cancelaWithAFailingExitCheckKeepsTheDialogOpen()
    {
        Fields<TFilter5> dialog;
        dialog.check = Fields<TFilter5>::Check::Refuse;
        bool openAfterRefusal = false;
        bool closedAfterAccept = false;
        // The callback runs inside showModal's event loop, so the visibility it records is the
        // state of the dialog during that loop.
        ModalWatcher watcher([&](QWidget*) {
            dialog.first->setFocus();
            QTest::keyClicks(dialog.first, QStringLiteral("errado"));
            dialog.SpeedButton1->click();
            openAfterRefusal = dialog.isVisible();
            QTRY_COMPARE(QApplication::focusWidget(), dialog.first);
            dialog.check = Fields<TFilter5>::Check::Accept;
            dialog.SpeedButton1->click();
            closedAfterAccept = !dialog.isVisible();
        });
        const int result = dialog.showModal();
        QCOMPARE(watcher.seen, 1);
        QVERIFY(openAfterRefusal);
        QVERIFY(closedAfterAccept);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(dialog.checks, 2);
    }

    void okEndsTheDialogAfterTheExitCheck()
    {
        Fields<TFilter5> dialog;
        // The focus is on `first` before OK is pressed, so the single check counted is that edit's
        // exit check, run before the dialog is accepted.
        ModalWatcher watcher([&](QWidget*) {
            dialog.first->setFocus();
            dialog.SpeedButton2->click();
        });
        QCOMPARE(dialog.showModal(), int(QDialog::Accepted));
        QCOMPARE(dialog.checks, 1);
        QCOMPARE(dialog.SpeedButton2->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.SpeedButton1->text(), QStringLiteral("&Cancela"));
        QCOMPARE(dialog.SpeedButton2->focusPolicy(), Qt::NoFocus);
    }

    // Keys and modifiers are stored as ints and cast back when the key is sent. Esc closes the
    // single form and the detail grid, but not the list; Alt+F4 does close the list.
    void closingShortcuts_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("TF_Single_Form5 Esc") << 0 << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("TF_DetailGrid5 Esc") << 2 << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("TF_EntryGrid5 Esc") << 1 << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("TF_EntryGrid5 Alt+F4")
            << 1 << int(Qt::Key_F4) << int(Qt::AltModifier) << true;
    }
    void closingShortcuts()
    {
        QFETCH(int, base);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        runOnBase(base, [&](auto& window) {
            showActive(&window);
            window.first->setFocus();
            QTest::keyClick(window.first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(window.isVisible(), !closes);
        });
    }

    // Two bases with two kinds of popup give four rows: a combo's own drop-down list and a
    // completer popup.
    void escClosesAnOpenListOnly_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("popup");
        for (const auto& [name, base] : {std::pair{"TF_Single_Form5", 0}, {"TF_DetailGrid5", 2}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, drop-down list").arg(name)))
                << base << "list";
            QTest::newRow(qPrintable(QStringLiteral("%1, completer").arg(name)))
                << base << "completer";
        }
    }
    // While a popup is open, Esc has to close only that popup. A second Esc, sent after the popup
    // is gone, has to close the window.
    void escClosesAnOpenListOnly()
    {
        QFETCH(int, base);
        QFETCH(QString, popup);
        runOnBase(base, [&](auto& window) {
            auto* combo = new QComboBox(window.clientArea());
            combo->addItems(
                {QStringLiteral("Par"), QStringLiteral("Ímpar"), QStringLiteral("Nenhuma")});
            window.clientLayout()->addWidget(combo);
            showActive(&window);
            combo->setFocus();
            if (popup == QLatin1String("list")) {
                combo->showPopup();
            } else {
                // With popup completion, typing "N" matches only "Nenhuma", which is enough to
                // open the completer's popup.
                combo->setEditable(true);
                combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
                combo->lineEdit()->clear();
                QTest::keyClicks(combo->lineEdit(), "N");
            }
            QTRY_VERIFY(QApplication::activePopupWidget());
            QWidget* open = QApplication::activePopupWidget();
            // The key goes where the application sends keys while a list is open.
            // The key goes where the application sends keys while a list is open.
            qDebug() << "DBG" << open << open->focusWidget() << QApplication::focusWidget();
            QObject::connect(
                window.template findChild<QAction*>("Sair1"), &QAction::triggered, [&] {
                    qDebug() << "DBG Sair1 triggered, popup" << QApplication::activePopupWidget();
                });
            QObject::connect(&window, &QDialog::finished, [&] { qDebug() << "DBG finished"; });
            // This filter only logs shortcut-override, key-press and shortcut events
            // application-wide; it returns false, so it never stops an event.
            struct Spy : QObject {
                bool eventFilter(QObject* o, QEvent* e) override
                {
                    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress ||
                         e->type() == QEvent::Shortcut))
                        qDebug() << "DBG ev" << e->type() << o << e->isAccepted()
                                 << QApplication::activePopupWidget();
                    return false;
                }
            } spy;
            qApp->installEventFilter(&spy);
            // The Esc key is sent to the popup's focus widget when it has one, and to the popup
            // itself when it does not.
            QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Escape);
            QTRY_VERIFY(!open->isVisible());
            QVERIFY(window.isVisible());
            // With the list closed, Esc is the window's again.
            QTest::keyClick(combo, Qt::Key_Escape);
            QVERIFY(!window.isVisible());
        });
    }

    // Insert presses B_Novo while the button is enabled. After setPermissions(1, 0, 0) and showing
    // the list again, the button is disabled, so a second Insert leaves the count at 1.
    void listShortcutsPressTheirButtons()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        TestList list;
        showActive(&list);
        list.DBGrid1->setFocus();
        QTest::keyClick(list.DBGrid1, Qt::Key_Insert);
        QCOMPARE(list.novoClicks, 1);
        m_fixture->setPermissions(1, 0, 0);
        list.hide();
        showActive(&list); // shown again: permissions read again
        QVERIFY(!list.B_Novo->isEnabled());
        QTest::keyClick(list.DBGrid1, Qt::Key_Insert);
        QCOMPARE(list.novoClicks, 1); // a disabled button is not pressed
    }

    // Alt+letter runs the button's action during the key press itself, not
    // a tenth of a second later as the stock animated click does.
    void mnemonicPressesItsButtonAtOnce()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        TestList list;
        showActive(&list);
        list.DBGrid1->setFocus();
        QCOMPARE(list.B_Novo->text(), QStringLiteral("&Novo"));
        QTest::keyClick(&list, Qt::Key_N, Qt::AltModifier);
        // Processing events does not wait for the delay of an animated click, so a count of 1 at
        // this point shows the button acted during the key press itself.
        QCoreApplication::processEvents();
        QCOMPARE(list.novoClicks, 1);
        list.B_Novo->setEnabled(false);
        QTest::keyClick(&list, Qt::Key_N, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(list.novoClicks, 1); // a disabled button is not pressed
    }

    void windowsOpenCentredOnTheScreen_data()
    {
        QTest::addColumn<int>("base");
        QTest::newRow("TF_Single_Form5") << 0;
        QTest::newRow("TF_EntryGrid5") << 1;
        QTest::newRow("TF_DetailGrid5") << 2;
        QTest::newRow("TFilter5") << 3;
    }
    // The window is given a small owner placed at the screen's corner, yet it must be centred on
    // the screen, not on the owner.
    void windowsOpenCentredOnTheScreen()
    {
        QFETCH(int, base);
        // The module's windows hang from a hidden owner in a corner of the screen.
        QWidget owner;
        owner.setGeometry(0, 0, 200, 150);
        runOnBase(
            base,
            [&](auto& window) {
                window.resize(320, 240);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QVERIFY(centredOnTheScreen(window));
            },
            &owner);
    }

    // Both the list and the builder it opens must be centred on the screen, even though the list's
    // owner sits in the corner.
    void filterBuilderOpensCentredOnTheScreen()
    {
        m_fixture->addRow(1, QStringLiteral("ANA"));
        QWidget owner;
        owner.setGeometry(0, 0, 200, 150);
        TestList list(&owner);
        list.resize(700, 500);
        showActive(&list);
        bool centred = false;
        ModalWatcher watcher([&](QWidget* builder) {
            QVERIFY(qobject_cast<TF_FiltroGlobal2*>(builder));
            centred = centredOnTheScreen(*builder);
        });
        QTest::mouseClick(list.B_Filtro, Qt::LeftButton);
        QCOMPARE(watcher.seen, 1);
        QVERIFY(centredOnTheScreen(list));
        QVERIFY(centred);
    }

    // Every tool button in the list must refuse focus and measure 70×26. A bare TF_Single_Form5
    // must show its default title and its close button's tooltip.
    void toolbarButtonsNeverTakeTheFocus()
    {
        TestList list;
        for (QToolButton* button : list.findChildren<QToolButton*>()) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->size(), QSize(70, 26));
        }
        TF_Single_Form5 single;
        QCOMPARE(single.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    }

private:
    // Each window lives on the stack inside its case and is destroyed when `f` returns. Base 1
    // adds a row before building the list. Every number outside 0 to 2 builds a TFilter5.
    template <class F> void runOnBase(int base, F f, QWidget* owner = nullptr)
    {
        switch (base) {
        case 0: {
            Fields<TF_Single_Form5> w(owner);
            f(w);
            break;
        }
        case 1: {
            m_fixture->addRow(1, QStringLiteral("ANA"));
            Fields<TestList> w(owner);
            f(w);
            break;
        }
        case 2: {
            Fields<TF_DetailGrid5> w(owner);
            f(w);
            break;
        }
        default: {
            Fields<TFilter5> w(owner);
            f(w);
            break;
        }
        }
    }

    // The frame of `window` sits in the middle of its screen's free area.
    static bool centredOnTheScreen(const QWidget& window)
    {
        const QRect area = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        const int dx = (frame.left() - area.left()) - (area.right() - frame.right());
        const int dy = (frame.top() - area.top()) - (area.bottom() - frame.bottom());
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
            return true;
        qWarning() << "frame" << frame << "area" << area;
        return false;
    }

    std::unique_ptr<FrameworkFixture> m_fixture;
};

QTEST_MAIN(TstFrameworkBases)
#include "tst_framework_bases.moc"
