/*
 * Qt Test suite for the data-bound controls. Each test builds controls with add() inside a
 * CheckingWindow over the ITEM query and drives them with simulated keys and clicks. It then
 * checks the dataset value, where the focus went, which exit checks the window recorded, and which
 * messages reached the ErrorRouter handler. init gives every test a fresh table, window, trailing
 * plain line edit m_next and error list; cleanup undoes the global handler, locale and session
 * language. Edits reach the database only after an explicit post, so tests follow post with
 * stored() to read the row back. The number section adds message builders and MeasureTable, whose
 * columns have declared precisions.
 */
#include "ItemTable.h"
#include "NoErrors.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMaskEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNumEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/SessionLanguage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

// A window that checks the exits of its controls with a scripted answer.
class CheckingWindow : public QWidget, public ui::ExitCheckHost {
public:
    // Records the control before answering, so tests can count checks even when the check throws.
    // A non-empty failure is thrown as DbError and accept is then never returned.
    bool checkExit(QWidget* control) override
    {
        checked << control;
        if (!failure.isEmpty())
            throw db::DbError(failure);
        return accept;
    }
    // Set to false to refuse the exit; tests then expect the control to keep the focus.
    bool accept = true;
    QString failure; // the check raises this error
    // Controls in the order their exits were checked, repeats kept, so the size tells how many
    // exits ran.
    QList<QWidget*> checked;
};

// One text column of a given size and one row: what a dataset that knows its
// column sizes gives the controls.
class SizedText : public db::Dataset {
protected:
    // Reports one Text column NOME of size 5. Resetting m_done here lets a reopened dataset fetch
    // its row again.
    std::vector<ColumnInfo> openSource() override
    {
        m_done = false;
        return {{QStringLiteral("NOME"), db::FieldType::Text, 5}};
    }
    bool fetchRow(QVariant* values) override
    {
        // A single row: the second call reports the end of the data.
        if (m_done)
            return false;
        // The value is built in place in the slot that values points to, with placement new.
        new (values) QVariant(QStringLiteral("abc"));
        m_done = true;
        return true;
    }
    void closeSource() override {}

private:
    bool m_done = false;
};

// Numbers of declared precision beside ITEM: MESES NUMBER(3), PESO
// NUMBER(5,2), TOTAL NUMBER; one row, all null.
class MeasureTable {
public:
    // Creates MEDIDA in the database the ITEM fixture already holds. Only a reference is kept, so
    // that database must outlive this object.
    explicit MeasureTable(ErpTestDatabase& db) : m_db(db)
    {
        db.exec(QStringLiteral("CREATE TABLE MEDIDA (ID NUMBER PRIMARY KEY, MESES NUMBER(3), "
                               "PESO NUMBER(5,2), TOTAL NUMBER)"));
        // Only ID is given, so MESES, PESO and TOTAL start null and each test row types into an
        // empty edit.
        db.exec(QStringLiteral("INSERT INTO MEDIDA (ID) VALUES (1)"));
        // Only a Modify statement is set; these tests only change the one row.
        m_update.setSql(db::UpdateKind::Modify,
                        {QStringLiteral("UPDATE MEDIDA SET MESES = :MESES, PESO = :PESO,"),
                         QStringLiteral("TOTAL = :TOTAL WHERE ID = :OLD_ID")});
        m_query.setDatabaseName(QStringLiteral("Data_Base"));
        m_query.setSql(QStringLiteral("SELECT ID, MESES, PESO, TOTAL FROM MEDIDA"));
        m_query.setUpdateObject(&m_update);
        m_query.open();
    }
    db::Query& query() { return m_query; }
    // Reads the single row straight from the database. column is spliced into the SQL text, so it
    // must name a MEDIDA column.
    QVariant stored(const QString& column) const
    {
        return m_db.value(QStringLiteral("SELECT %1 FROM MEDIDA WHERE ID = 1").arg(column));
    }

private:
    ErpTestDatabase& m_db;
    db::UpdateSql m_update;
    db::Query m_query;
};

class TstDataControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingThenTabWritesTheField();
    void typingPutsTheDatasetIntoEdit();
    void refusedExitKeepsFocusAndValue();
    void failingExitCheckIsReportedAndKeepsFocus();
    void noExitWhenTheWindowCloses();
    // Each _data slot fills the rows for the test slot of the same name, which Qt Test runs once
    // per row.
    void badValueIsReportedAndKeepsFocus_data();
    void badValueIsReportedAndKeepsFocus();
    void editShowsDisplayFormatUntilFocused();
    void upperCaseForcing();
    void lengthLimitedToFieldSize();
    void controlsFollowTheDataset();
    void readOnlyWhenFieldOrControlOrDatasetSaySo();
    void finishFocusedControlRunsTheExit();
    void checkBoxValues_data();
    void checkBoxValues();
    void radioGroupOfValues();
    void maskedEditStoresLiterals();
    void maskConversion_data();
    void maskConversion();
    void timeEditStoresFractionOfDay();
    void numEdit_data();
    void numEdit();
    void numEditShowsSeparators();
    void spinEditRange_data();
    void spinEditRange();
    void spinEditSteps();
    void comboWithSuggestionsTakesFreeText();
    void comboWithFixedListShowsOnlyItems();
    void lookupComboWritesTheKeyAtOnce();
    void memoWritesOnExit();
    void nullNumberShowsEmpty_data();
    void nullNumberShowsEmpty();
    void numbersReadInTheUserFormat_data();
    void numbersReadInTheUserFormat();
    void userFormatIsTheSessionLanguagesWhereTheMachineHasNone();
    void numberFieldTakesOnlyWhatItsColumnHolds_data();
    void numberFieldTakesOnlyWhatItsColumnHolds();
    void maskTakesWhatIsTypedFromTheFirstKey_data();
    void maskTakesWhatIsTypedFromTheFirstKey();
    void controlCharactersShownByName();
    void formBuilderNamesBindsAndLaysOut();

private:
    // `caption`: a label before the control whose buddy it is.
    template <class Control>
    Control* add(const QString& field, const QString& caption = QString(),
                 db::Dataset* dataset = nullptr)
    {
        // The window is the parent, so resetting m_window in cleanup deletes the control.
        auto* control = new Control(m_window.get());
        control->setObjectName(field);
        // Without a dataset argument, the control binds to the ITEM query.
        control->setDataset(dataset ? dataset : &m_table->query());
        control->setFieldName(field);
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, m_window.get());
            label->setBuddy(control);
            // Inserting at count() - 1 keeps m_next as the last widget, with each label just
            // before its control. Tab from the last bound control therefore lands on m_next when
            // its exit is accepted.
            m_layout->insertWidget(m_layout->count() - 1, label);
        }
        m_layout->insertWidget(m_layout->count() - 1, control);
        return control;
    }
    void showWindow();
    // Sends Tab to whatever has the focus now, not to a given control, so it follows wherever the
    // previous steps left the focus.
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    std::unique_ptr<ItemTable> m_table;
    std::unique_ptr<CheckingWindow> m_window;
    // Created on the window and deleted with it in cleanup.
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_next = nullptr; // a plain control after the bound ones
    // Messages the ErrorRouter reported during the current test, appended by the handler that init
    // installs.
    QStringList m_errors;
};

void TstDataControls::init()
{
    // The expected messages below are in Portuguese and use the C locale's '.' as the decimal
    // point; tests that need another format set it themselves.
    ui::SessionLanguage::set(ui::SessionLanguage::Portuguese);
    ui::FormatSettings::setLocale(QLocale::c());
    m_table = std::make_unique<ItemTable>();
    m_window = std::make_unique<CheckingWindow>();
    m_layout = new QVBoxLayout(m_window.get());
    m_next = new QLineEdit(m_window.get());
    m_layout->addWidget(m_next);
    m_errors.clear();
    // Errors are collected instead of shown. The lambda captures this, so cleanup must clear the
    // handler before the fixture is torn down.
    ui::ErrorRouter::setHandler(
        [this](const std::exception& e) { m_errors << ui::ErrorRouter::messageOf(e); });
}

void TstDataControls::cleanup()
{
    // Cleared first, so an error raised while the window and table are destroyed reaches no stale
    // handler.
    ui::ErrorRouter::setHandler({});
    // The window goes before the table, because its controls point at the table's query.
    m_window.reset();
    m_table.reset();
    // Some tests change the default locale; restoring the system's keeps the next test independent
    // of them.
    QLocale::setDefault(QLocale::system());
    ui::SessionLanguage::set(ui::SessionLanguage::Portuguese);
}

void TstDataControls::showWindow()
{
    m_window->show();
    m_window->activateWindow();
    // Keys and focus need an active window. QVERIFY here only returns from this helper, so the
    // calling test carries on after a failure.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TstDataControls::typingThenTabWritesTheField()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    // Focus shows the raw text, and selectAll makes the typed text replace "um" instead of being
    // inserted.
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("um"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("novo"));
    // Tab is the exit: the window checks this edit once and the field takes the text. The row is
    // still only in the dataset until post.
    tab();
    QVERIFY(m_next->hasFocus());
    QCOMPARE(m_window->checked, (QList<QWidget*>{edit}));
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("novo"));
    m_table->query().post();
    QCOMPARE(m_table->stored(1, QStringLiteral("NOME")).toString(), QStringLiteral("novo"));
    QVERIFY_NO_ERRORS(m_errors);
}

void TstDataControls::typingPutsTheDatasetIntoEdit()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    edit->setFocus();
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    tab(); // passing through without typing changes nothing
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    edit->setFocus();
    // The first key, before any exit, already puts the dataset into Edit.
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(m_table->query().state(), db::DatasetState::Edit);
}

void TstDataControls::refusedExitKeepsFocusAndValue()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    // The field is written before the check runs, so a refused exit keeps the focus but leaves
    // "recusado" in the dataset, as the compares show.
    m_window->accept = false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("recusado"));
    tab();
    QVERIFY(edit->hasFocus());
    QVERIFY(!m_next->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("recusado"));
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("recusado"));
    // A click elsewhere is refused the same way.
    QTest::mouseClick(m_next, Qt::LeftButton);
    QVERIFY(edit->hasFocus());
    // Two checks, from the Tab and from the click, both refused.
    QCOMPARE(m_window->checked.size(), 2);
    // Once the window accepts, the same Tab moves on to m_next.
    m_window->accept = true;
    tab();
    QVERIFY(m_next->hasFocus());
}

void TstDataControls::failingExitCheckIsReportedAndKeepsFocus()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    // The check now throws instead of answering. The test expects the message to reach the handler
    // unchanged and the exit to count as refused.
    m_window->failure = QStringLiteral("ORA-20001: código inválido");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("errado"));
    tab();
    QCOMPARE(m_errors, QStringList{QStringLiteral("ORA-20001: código inválido")});
    QVERIFY(edit->hasFocus());
    // The value was written before the failing check, so it stays in the field.
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("errado"));
}

void TstDataControls::noExitWhenTheWindowCloses()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    m_window->accept = false;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("x"));
    // Closing with the edit focused must run no check and write nothing, so NOME still reads "um".
    m_window->close();
    QVERIFY(m_window->checked.isEmpty());
    QVERIFY_NO_ERRORS(m_errors);
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("um"));
}

void TstDataControls::badValueIsReportedAndKeepsFocus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Number messages come in Portuguese with the C locale's '.', while date messages come in
    // English; a \r separates the two sentences of a number message.
    QTest::newRow("number") << "VALOR"
                            << "12x"
                            << "'12x' não é um número válido para o campo \"VALOR\".\r"
                               "Informe só algarismos, com \".\" separando as casas decimais.";
    // 31/02/2024 has the shape of a date but names no real day, and is refused like plain text.
    QTest::newRow("date") << "DATA"
                          << "31/02/2024"
                          << "'31/02/2024' is not a valid date";
    QTest::newRow("date text") << "DATA"
                               << "ontem"
                               << "'ontem' is not a valid date";
}

void TstDataControls::badValueIsReportedAndKeepsFocus()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto* edit = add<ui::DBEdit>(field);
    showWindow();
    // Taken before typing, so the last compare proves the refused text never reached the field.
    const QVariant before = m_table->query().value(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    tab();
    QCOMPARE(m_errors, QStringList{message});
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), typed);
    QCOMPARE(m_table->query().value(field), before);
    QVERIFY(m_window->checked.isEmpty()); // no check runs on a refused value
}

void TstDataControls::editShowsDisplayFormatUntilFocused()
{
    // The display format applies only while the edit is unfocused. 1234.5 shows as 1,234.50, with
    // the C locale's ',' grouping and two forced decimals, and focus switches back to the raw
    // 1234.5.
    m_table->query()
        .fieldByName(QStringLiteral("VALOR"))
        ->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    auto* value = add<ui::DBEdit>(QStringLiteral("VALOR"));
    // DATA has no display format and shows day first, so row 1's 7 March 2024 is 07/03/2024.
    auto* date = add<ui::DBEdit>(QStringLiteral("DATA"));
    showWindow();
    QCOMPARE(value->text(), QStringLiteral("1,234.50"));
    QCOMPARE(date->text(), QStringLiteral("07/03/2024"));
    value->setFocus();
    QCOMPARE(value->text(), QStringLiteral("1234.5"));
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("98765.4"));
    // Leaving formats the new value, 98765.4 becomes 98,765.40, and Tab moves on to the next bound
    // control, the date edit.
    tab();
    QCOMPARE(value->text(), QStringLiteral("98,765.40"));
    QCOMPARE(m_table->query().value(QStringLiteral("VALOR")).toDouble(), 98765.4);
    QVERIFY(date->hasFocus());
    date->selectAll();
    // Read day first: 01/12/2025 is 1 December 2025 at midnight.
    QTest::keyClicks(date, QStringLiteral("01/12/2025"));
    tab();
    QCOMPARE(m_table->query().fieldByName(QStringLiteral("DATA"))->asDateTime(),
             QDateTime(QDate(2025, 12, 1), QTime(0, 0)));
}

void TstDataControls::upperCaseForcing()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    edit->setUpperCase(true);
    showWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("esta"));
    // No Qt key code carries ç, so it is sent as key text with Key_unknown. It must be uppercased
    // to Ç like the ASCII letters, while the space and digit pass unchanged.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("ç"), Qt::NoModifier);
    QTest::keyClicks(edit, QStringLiteral("o 1"));
    QCOMPARE(edit->text(), QStringLiteral("ESTAÇO 1"));
    tab();
    m_table->query().post();
    // The uppercased text is what is stored, not only what is shown.
    QCOMPARE(m_table->stored(1, QStringLiteral("NOME")).toString(), QStringLiteral("ESTAÇO 1"));
}

void TstDataControls::lengthLimitedToFieldSize()
{
    // A stand-alone dataset, opened first. add() binds the edit to the ITEM query, and setDataset
    // then rebinds it to sized.
    SizedText sized;
    sized.open();
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    edit->setDataset(&sized);
    showWindow();
    // maxLength comes from the size 5 that openSource reported for the column.
    QCOMPARE(edit->maxLength(), 5);
    edit->setFocus();
    // With the cursor after "abc", only "de" of the five typed letters fit; the rest are dropped.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("defgh"));
    QCOMPARE(edit->text(), QStringLiteral("abcde"));
    tab();
    QCOMPARE(sized.value(QStringLiteral("NOME")).toString(), QStringLiteral("abcde"));
}

void TstDataControls::controlsFollowTheDataset()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    auto* box = add<ui::DBCheckBox>(QStringLiteral("ATIVO"));
    showWindow();
    QCOMPARE(edit->text(), QStringLiteral("um"));
    QVERIFY(box->isChecked());
    // Moving to row 2 refreshes every bound control, focused or not; ATIVO 0 unticks the box.
    m_table->query().next();
    QCOMPARE(edit->text(), QStringLiteral("dois"));
    QVERIFY(!box->isChecked());
    m_table->query().edit();
    // A field changed in code shows at once, and cancel brings back the row's value.
    m_table->query().fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("outro"));
    QCOMPARE(edit->text(), QStringLiteral("outro"));
    m_table->query().cancel();
    QCOMPARE(edit->text(), QStringLiteral("dois"));
    // A closed dataset empties the edit, and reopening returns to the first row.
    m_table->query().close();
    QCOMPARE(edit->text(), QString());
    m_table->query().open();
    QCOMPARE(edit->text(), QStringLiteral("um"));
}

void TstDataControls::readOnlyWhenFieldOrControlOrDatasetSaySo()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    auto* box = add<ui::DBCheckBox>(QStringLiteral("ATIVO"));
    showWindow();
    QVERIFY(!edit->isReadOnly());
    // The control's own flag makes it read-only. Setting it back to false leaves the field's and
    // the dataset's flags to decide.
    edit->setDataReadOnly(true);
    QVERIFY(edit->isReadOnly());
    edit->setDataReadOnly(false);
    m_table->query().fieldByName(QStringLiteral("ATIVO"))->setReadOnly(true);
    box->setDataReadOnly(false); // re-reads the field's flag
    box->setFocus();
    // Space on a box whose field is read-only leaves it ticked and the dataset in Browse, so
    // nothing is written.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    // A closed dataset makes even a writable control read-only.
    m_table->query().close();
    QVERIFY(edit->isReadOnly());
}

void TstDataControls::finishFocusedControlRunsTheExit()
{
    auto* edit = add<ui::DBEdit>(QStringLiteral("NOME"));
    showWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("botao"));
    m_window->accept = false;
    // finishFocusedControl runs the focused control's exit without moving the focus. When refused
    // it returns false, and the edit keeps both the focus and the value it already wrote.
    QVERIFY(!ui::finishFocusedControl(m_window.get()));
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("botao"));
    QVERIFY(edit->hasFocus());
    m_window->accept = true;
    QVERIFY(ui::finishFocusedControl(m_window.get()));
    // Two checks so far, one refused and one accepted, and the focus is still on the edit.
    QCOMPARE(m_window->checked.size(), 2);
    m_next->setFocus(); // leaving the control checks again
    // Finishing does not count as leaving, so actually moving the focus away runs a third check.
    QCOMPARE(m_window->checked.size(), 3);
    QVERIFY(ui::finishFocusedControl(m_window.get())); // not a data control
    QCOMPARE(m_window->checked.size(), 3);
}

void TstDataControls::checkBoxValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("checkedValue");
    QTest::addColumn<QString>("uncheckedValue");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("shownChecked");
    QTest::addColumn<QString>("storedAfterClick");
    // Each row gives the field, the values meaning ticked and unticked, the ITEM row to show,
    // whether it shows ticked and what one click stores. A null ATIVO, or TIPO 'X', matches
    // neither value, so it shows unticked and a click ticks it.
    QTest::newRow("1 unticks to 0") << "ATIVO"
                                    << "1"
                                    << "0" << 1 << true << "0";
    QTest::newRow("0 ticks to 1") << "ATIVO"
                                  << "1"
                                  << "0" << 2 << false << "1";
    QTest::newRow("null ticks to 1") << "ATIVO"
                                     << "1"
                                     << "0" << 3 << false << "1";
    QTest::newRow("S unticks to N") << "TIPO"
                                    << "S"
                                    << "N" << 1 << true << "N";
    QTest::newRow("N ticks to S") << "TIPO"
                                  << "S"
                                  << "N" << 2 << false << "S";
    QTest::newRow("other value ticks to S") << "TIPO"
                                            << "S"
                                            << "N" << 3 << false << "S";
}

void TstDataControls::checkBoxValues()
{
    QFETCH(QString, field);
    QFETCH(QString, checkedValue);
    QFETCH(QString, uncheckedValue);
    QFETCH(int, row);
    QFETCH(bool, shownChecked);
    QFETCH(QString, storedAfterClick);
    auto* box = add<ui::DBCheckBox>(field);
    box->setValues(checkedValue, uncheckedValue);
    showWindow();
    // Record numbers start at 1, so rows 1 to 3 match IDs 1 to 3, which stored() later reads back.
    m_table->query().setRecNo(row);
    QCOMPARE(box->isChecked(), shownChecked);
    // Clicks near the left edge at half the height, where the indicator of a left-to-right check
    // box sits.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    // Written at once, without leaving the box.
    QCOMPARE(m_table->query().fieldByName(field)->asString(), storedAfterClick);
    m_table->query().post();
    // Passed through variantToText so that both the numeric ATIVO and the text TIPO read back can
    // be compared with the expected string.
    QCOMPARE(db::variantToText(m_table->stored(row, field)), storedAfterClick);
}

void TstDataControls::radioGroupOfValues()
{
    auto* group = add<ui::DBRadioGroup>(QStringLiteral("TIPO"));
    // Each caption is paired with the value stored in TIPO, so row 1's 'S' selects index 0 and row
    // 2's 'N' selects index 1.
    group->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                     {QStringLiteral("Não"), QStringLiteral("N")},
                     {QStringLiteral("Parcial"), QStringLiteral("P")}},
                    3);
    showWindow();
    QCOMPARE(group->selectedIndex(), 0);
    m_table->query().next();
    QCOMPARE(group->selectedIndex(), 1);
    m_table->query().next(); // 'X' is no option: none selected
    QCOMPARE(group->selectedIndex(), -1);
    for (int i = 0; i < group->count(); ++i)
        QVERIFY(!group->button(i)->isChecked());
    // A click writes 'P' at once, with no exit, as the check box does.
    QTest::mouseClick(group->button(2), Qt::LeftButton);
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("P"));
    m_table->query().post();
    QCOMPARE(m_table->stored(3, QStringLiteral("TIPO")).toString(), QStringLiteral("P"));
    // Moving between the group's buttons runs no exit; leaving the group does.
    group->button(2)->setFocus();
    QTest::keyClick(group->button(2), Qt::Key_Up);
    QVERIFY(m_window->checked.isEmpty());
    // While read-only, a click on the first button changes neither the selection nor the field.
    group->setDataReadOnly(true);
    QTest::mouseClick(group->button(0), Qt::LeftButton);
    QCOMPARE(group->selectedIndex(), 2);
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("P"));
    // A tab focus reason, as a real Tab gives. Leaving runs one check, recorded for the group
    // rather than for a button.
    m_next->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_window->checked, (QList<QWidget*>{group}));
}

void TstDataControls::maskedEditStoresLiterals()
{
    auto* edit = add<ui::DBMaskEdit>(QStringLiteral("HORA"));
    // The middle part 1 makes the ':' literal part of what is stored, next to the four digits.
    edit->setEditMask(QStringLiteral("!90:00;1;_"));
    showWindow();
    QCOMPARE(edit->text(), QStringLiteral("08:30"));
    m_table->query().next();
    // Row 2's HORA is null, so text() holds only the ':' literal; blank positions are not part of
    // it.
    QCOMPARE(edit->text(), QStringLiteral(":"));
    edit->setFocus();
    // home puts the cursor on the first position, so the four digits fill the places around the
    // literal.
    edit->home(false);
    QTest::keyClicks(edit, QStringLiteral("0830"));
    tab();
    QCOMPARE(m_table->query().value(QStringLiteral("HORA")).toString(), QStringLiteral("08:30"));
    m_table->query().post();
    QCOMPARE(m_table->stored(2, QStringLiteral("HORA")).toString(), QStringLiteral("08:30"));

    // Without the literals: ";0".
    edit->setEditMask(QStringLiteral("!90:00;0;_"));
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, QStringLiteral("2145"));
    tab();
    // With literals not saved, the field gets only the typed digits.
    QCOMPARE(m_table->query().value(QStringLiteral("HORA")).toString(), QStringLiteral("2145"));
}

void TstDataControls::maskConversion_data()
{
    // delphi holds the mask string DBMaskEdit accepts, qt the QLineEdit input mask it must become,
    // and saveLiterals the flag taken from the middle part. In the first row, '9' becomes Qt's
    // optional digit '0' and '0' becomes Qt's required digit '9'. The '!' is dropped, and ';1'
    // moves into the flag, leaving ';_'.
    QTest::addColumn<QString>("delphi");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("saveLiterals");
    QTest::newRow("hours and minutes") << "!90:00;1;_"
                                       << "09:99;_" << true;
    QTest::newRow("no literals, blank space") << "000.000.000-00;0; "
                                              << "999.999.999-99; " << false;
    QTest::newRow("letters upper case") << ">LL-0000;1;_"
                                        << ">AA-9999;_" << true;
    // 'H' is a mask character in Qt, so the literal H must come out escaped as \H.
    QTest::newRow("literal that is a Qt mask char") << "0H;1;_"
                                                    << "9\\H;_" << true;
}

void TstDataControls::maskConversion()
{
    QFETCH(QString, delphi);
    QFETCH(QString, qt);
    QFETCH(bool, saveLiterals);
    // Starts from the opposite value, so the compare proves that toInputMask wrote the flag.
    bool save = !saveLiterals;
    QCOMPARE(ui::DBMaskEdit::toInputMask(delphi, &save), qt);
    QCOMPARE(save, saveLiterals);
}

void TstDataControls::timeEditStoresFractionOfDay()
{
    auto* edit = add<ui::DBTimeEdit>(QStringLiteral("INICIO"));
    showWindow();
    // INICIO holds a time as a fraction of a day: 0.125 × 24 = 3 hours, shown as 03:00.
    QCOMPARE(edit->text(), QStringLiteral("03:00"));
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, QStringLiteral("2359"));
    tab();
    // 23:59 is 23/24 + 59/1440 = 0.958333… + 0.040972… = 0.9993055…, which the read-back meets
    // within 1e-6 of 0.999305.
    QCOMPARE(m_table->query().value(QStringLiteral("INICIO")).toDouble(), 23 / 24.0 + 59 / 1440.0);
    m_table->query().post();
    QVERIFY(qAbs(m_table->stored(1, QStringLiteral("INICIO")).toDouble() - 0.999305) < 1e-6);
    // An hour that is no hour is refused and keeps the focus.
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, QStringLiteral("2500"));
    tab();
    // The mask lets 25 through; the time check refuses it with an English message, and the focus
    // stays.
    QCOMPARE(m_errors, QStringList{QStringLiteral("'25:00' is not a valid time")});
    QVERIFY(edit->hasFocus());
    // The empty mask stores null.
    edit->selectAll();
    // Delete on a full selection blanks every position of the mask before the Tab.
    QTest::keyClick(edit, Qt::Key_Delete);
    tab();
    QVERIFY(m_table->query().fieldByName(QStringLiteral("INICIO"))->isNull());
}

void TstDataControls::numEdit_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    // A range of 0 to 0 sets no bounds here, so 42 and 4.2 are judged only by the decimals.
    QTest::newRow("whole number") << 0 << 0.0 << 0.0 << "42"
                                  << "" << QVariant(42.0) << "42";
    QTest::newRow("fraction is refused when no decimals")
        << 0 << 0.0 << 0.0 << "4.2"
        << "'4.2' não é um número inteiro válido para o campo \"VALOR\".\r"
           "Informe só algarismos, sem casas decimais."
        << QVariant() << "4.2";
    QTest::newRow("letters are refused")
        << 0 << 0.0 << 0.0 << "4a2"
        << "'4a2' não é um número inteiro válido para o campo \"VALOR\".\r"
           "Informe só algarismos, sem casas decimais."
        << QVariant() << "4a2";
    QTest::newRow("decimals are padded") << 2 << 0.0 << 0.0 << "12.5"
                                         << "" << QVariant(12.5) << "12.50";
    QTest::newRow("third decimal is refused")
        << 2 << 0.0 << 0.0 << "1.239"
        << "'1.239' tem casas decimais demais para o campo \"VALOR\".\r"
           "O campo aceita no máximo 2 casas decimais."
        << QVariant() << "1.239";
    QTest::newRow("inside the range") << 0 << 1.0 << 600.0 << "600"
                                      << "" << QVariant(600.0) << "600";
    QTest::newRow("above the maximum")
        << 0 << 1.0 << 600.0 << "601"
        << "601 não é um valor válido para o campo \"VALOR\".\rO valor deve estar entre 1 e 600"
           "."
        << QVariant() << "601";
    // -5.5 with one decimal passes the decimals check and fails only on the range -5 to 5.
    QTest::newRow("below the minimum")
        << 1 << -5.0 << 5.0 << "-5.5"
        << "-5.5 não é um valor válido para o campo \"VALOR\".\rO valor deve estar entre -5 e 5."
        << QVariant() << "-5.5";
    // Empty text stores null, even though the range starts at 1.
    QTest::newRow("empty is null") << 0 << 1.0 << 600.0 << ""
                                   << "" << QVariant() << "";
}

void TstDataControls::numEdit()
{
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    auto* edit = add<ui::DBNumEdit>(QStringLiteral("VALOR"));
    edit->setDecimals(decimals);
    edit->setRange(minimum, maximum);
    showWindow();
    edit->setFocus();
    edit->selectAll();
    // Backspace removes the selected 1234.5 first, so the typed text is all the edit holds, and an
    // empty row leaves it empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    tab();
    QCOMPARE(edit->text(), shown);
    if (error.isEmpty()) {
        QVERIFY_NO_ERRORS(m_errors);
        QVERIFY(m_next->hasFocus());
        m_table->query().post();
        QCOMPARE(m_table->stored(1, QStringLiteral("VALOR")), stored);
    } else {
        QCOMPARE(m_errors, QStringList{error});
        QVERIFY(edit->hasFocus());
        // After a refusal, the field keeps row 1's 1234.5.
        QCOMPARE(m_table->query().value(QStringLiteral("VALOR")).toDouble(), 1234.5);
    }
}

void TstDataControls::numEditShowsSeparators()
{
    // Brazilian Portuguese uses ',' for decimals and '.' to group thousands. Focus drops the
    // grouping but keeps the two decimals.
    ui::FormatSettings::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* edit = add<ui::DBNumEdit>(QStringLiteral("VALOR"));
    edit->setDecimals(2);
    edit->setShowSeparator(true);
    showWindow();
    QCOMPARE(edit->text(), QStringLiteral("1.234,50"));
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("1234,50"));
    edit->selectAll();
    // Typed with the local decimal comma. Leaving adds the grouping back and pads the value to two
    // decimals.
    QTest::keyClicks(edit, QStringLiteral("1234567,8"));
    tab();
    QCOMPARE(edit->text(), QStringLiteral("1.234.567,80"));
    QCOMPARE(m_table->query().value(QStringLiteral("VALOR")).toDouble(), 1234567.8);
}

void TstDataControls::spinEditRange_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    // Range messages put the typed value unquoted in front of this shared text, unlike the quoted
    // number messages.
    const QString range = QStringLiteral("não é um valor válido para o campo \"VALOR\".\r"
                                         "O valor deve estar entre 1 e 9.");
    QTest::newRow("lowest") << 0 << "1" << QString() << "1";
    QTest::newRow("highest") << 0 << "9" << QString() << "9";
    QTest::newRow("zero") << 0 << "0"
                          << "0 " + range << "0";
    QTest::newRow("ten") << 0 << "10"
                         << "10 " + range << "10";
    // With two decimals, 2.5 is padded to 2.50, and 9.01 is over the maximum 9 by one hundredth.
    QTest::newRow("decimal") << 2 << "2.5" << QString() << "2.50";
    QTest::newRow("decimal above") << 2 << "9.01"
                                   << "9.01 " + range << "9.01";
}

void TstDataControls::spinEditRange()
{
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, shown);
    auto* spin = add<ui::DBSpinEdit>(QStringLiteral("VALOR"));
    spin->setDecimals(decimals);
    spin->setRange(1, 9);
    showWindow();
    m_table->query().next(); // VALOR is null: the spin edit is empty
    QCOMPARE(spin->text(), QString());
    spin->setFocus();
    // No selectAll: the null row leaves the box empty, so the typed text is all it holds.
    QTest::keyClicks(spin, typed);
    tab();
    QCOMPARE(spin->text(), shown);
    if (error.isEmpty()) {
        QVERIFY(m_next->hasFocus());
        m_table->query().post();
        // stored reads ID 2, the row that next moved to.
        QCOMPARE(m_table->stored(2, QStringLiteral("VALOR")).toDouble(), typed.toDouble());
    } else {
        QCOMPARE(m_errors, QStringList{error});
        QVERIFY(spin->hasFocus());
        QVERIFY(m_table->query().fieldByName(QStringLiteral("VALOR"))->isNull());
    }
}

void TstDataControls::spinEditSteps()
{
    auto* spin = add<ui::DBSpinEdit>(QStringLiteral("VALOR"));
    spin->setRange(1, 9);
    showWindow();
    m_table->query().next(); // VALOR is null
    spin->setFocus();
    // Up on an empty box starts at the minimum 1 and puts the dataset into Edit at once; two more
    // steps give 3.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->text(), QStringLiteral("1"));
    QCOMPARE(m_table->query().state(), db::DatasetState::Edit);
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->text(), QStringLiteral("3"));
    tab();
    m_table->query().post();
    QCOMPARE(m_table->stored(2, QStringLiteral("VALOR")).toDouble(), 3.0);
}

void TstDataControls::comboWithSuggestionsTakesFreeText()
{
    auto* combo = add<ui::DBComboBox>(QStringLiteral("NOME"));
    // In the default style the items are only suggestions, so text outside them is taken too.
    combo->setItems({QStringLiteral("PRN"), QStringLiteral("LPT1"), QStringLiteral("COM1")});
    showWindow();
    QCOMPARE(combo->currentText(), QStringLiteral("um"));
    combo->setFocus();
    combo->lineEdit()->selectAll();
    // Text that is not among the items is written on exit, as in a plain edit, after one check.
    QTest::keyClicks(combo, QStringLiteral("/dev/ttyS0"));
    tab();
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(),
             QStringLiteral("/dev/ttyS0"));
    QCOMPARE(m_window->checked, (QList<QWidget*>{combo}));
    // The items are offered as completions of what is typed.
    combo->setFocus();
    combo->lineEdit()->selectAll();
    // Typing "lp" opens the completer popup. The match ignores case, so LPT1 is offered; Down and
    // Return then pick it.
    QTest::keyClicks(combo, QStringLiteral("lp"));
    QAbstractItemView* popup = combo->completer()->popup();
    QVERIFY(popup->isVisible());
    QCOMPARE(combo->completer()->currentCompletion(), QStringLiteral("LPT1"));
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(combo->currentText(), QStringLiteral("LPT1"));
    QCOMPARE(m_window->checked.size(), 1); // the popup is no exit
    tab();
    QCOMPARE(m_window->checked.size(), 2);
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("LPT1"));
}

void TstDataControls::comboWithFixedListShowsOnlyItems()
{
    auto* combo = add<ui::DBComboBox>(QStringLiteral("TIPO"));
    combo->setStyle(ui::DBComboBox::Style::FixedList);
    combo->setItems({QStringLiteral("A"), QStringLiteral("S")});
    showWindow();
    QCOMPARE(combo->currentIndex(), 1); // "S"
    m_table->query().next();            // "N" is not listed
    QCOMPARE(combo->currentIndex(), -1);
    combo->setFocus();
    tab(); // nothing chosen: the value stays
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("N"));
    combo->setFocus();
    // Down from no selection picks the first item "A", which the exit then writes.
    QTest::keyClick(combo, Qt::Key_Down);
    tab();
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("A"));
}

void TstDataControls::lookupComboWritesTheKeyAtOnce()
{
    // A list of three code and description rows, one per UNION ALL branch.
    db::Query types(QStringLiteral("Data_Base"),
                    {QStringLiteral("SELECT 'S' CODIGO, 'Serial' DESCRICAO FROM DUAL UNION ALL"),
                     QStringLiteral("SELECT 'N', 'Rede' FROM DUAL UNION ALL"),
                     QStringLiteral("SELECT 'X', 'Outro' FROM DUAL")});
    types.open();
    auto* combo = add<ui::DBLookupCombo>(QStringLiteral("TIPO"));
    // CODIGO is the key written to TIPO. DESCRICAO is the column shown, captioned for the list, so
    // the combo shows the description of the row's key.
    combo->setListSource(&types, QStringLiteral("CODIGO"),
                         {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    showWindow();
    QCOMPARE(combo->currentText(), QStringLiteral("Serial"));
    m_table->query().next();
    QCOMPARE(combo->currentText(), QStringLiteral("Rede"));
    combo->setFocus();
    // Down moves to the next list row and writes its key 'X' at once, with no exit.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Outro"));
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("X"));
    m_table->query().post();
    QCOMPARE(m_table->stored(2, QStringLiteral("TIPO")).toString(), QStringLiteral("X"));
}

void TstDataControls::memoWritesOnExit()
{
    auto* memo = add<ui::DBMemo>(QStringLiteral("OBS"));
    showWindow();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("linha 1"));
    // Return adds a line break inside the memo instead of leaving it.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("linha 2"));
    // Unlike the check box and the lookup combo, the memo writes only on exit, so OBS is still
    // null while typing.
    QVERIFY(m_table->query().fieldByName(QStringLiteral("OBS"))->isNull());
    tab();
    QVERIFY(m_next->hasFocus());
    m_table->query().post();
    QCOMPARE(m_table->stored(1, QStringLiteral("OBS")).toString(),
             QStringLiteral("linha 1\nlinha 2"));
}

// --- numbers ------------------------------------------------------------------

namespace {

// Builders for the refusal messages, so each data row spells its expected text once. point is the
// decimal separator named in the hint: '.' by default, matching the C locale that init sets.
QString notANumber(const QString& typed, const QString& caption, const QString& point = ".")
{
    return QStringLiteral("'%1' não é um número válido para o campo \"%2\".\r"
                          "Informe só algarismos, com \"%3\" separando as casas decimais.")
        .arg(typed, caption, point);
}

QString notAWholeNumber(const QString& typed, const QString& caption)
{
    return QStringLiteral("'%1' não é um número inteiro válido para o campo \"%2\".\r"
                          "Informe só algarismos, sem casas decimais.")
        .arg(typed, caption);
}

// digits is the number of whole digits the column allows, its precision less its scale, for
// example 5 - 2 = 3 for PESO.
QString tooLarge(const QString& typed, const QString& caption, int digits)
{
    return QStringLiteral("'%1' é grande demais para o campo \"%2\".\r"
                          "O campo aceita até %3 algarismos na parte inteira.")
        .arg(typed, caption)
        .arg(digits);
}

QString tooManyDecimals(const QString& typed, const QString& caption, int decimals)
{
    return QStringLiteral("'%1' tem casas decimais demais para o campo \"%2\".\r"
                          "O campo aceita no máximo %3 casas decimais.")
        .arg(typed, caption)
        .arg(decimals);
}

// Spin boxes are not line edits, so their text comes from QAbstractSpinBox; static_cast takes any
// other control to be a QLineEdit.
QString shownText(QWidget* control)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    return static_cast<QLineEdit*>(control)->text();
}

} // namespace

void TstDataControls::nullNumberShowsEmpty_data()
{
    QTest::addColumn<bool>("spin");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // The ranges check that a null shows neither a clamped value nor the minimum. 1234.5 lies
    // outside 0 to 100, and 1 is the minimum of 1 to 9.
    QTest::newRow("spin edit with decimals") << true << 2 << 0.0 << 100.0;
    QTest::newRow("spin edit 1 to 9") << true << 0 << 1.0 << 9.0;
    QTest::newRow("numeric edit") << false << 2 << 0.0 << 0.0;
}

// A null shows empty however the control was shown, focused and left, and
// stays null: the value a spin box held for another row never shows.
void TstDataControls::nullNumberShowsEmpty()
{
    QFETCH(bool, spin);
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    // A page of a tab control that is not shown yet.
    auto* page = new QWidget(m_window.get());
    auto* pageLayout = new QVBoxLayout(page);
    m_layout->insertWidget(m_layout->count() - 1, page);
    // Hidden before the window shows, so the control is shown only after it held row 1's value and
    // the dataset moved on.
    page->hide();
    QWidget* control = nullptr;
    if (spin) {
        auto* edit = new ui::DBSpinEdit(page);
        edit->setDecimals(decimals);
        edit->setRange(minimum, maximum);
        edit->setDataset(&m_table->query());
        edit->setFieldName(QStringLiteral("VALOR"));
        control = edit;
    } else {
        auto* edit = new ui::DBNumEdit(page);
        edit->setDecimals(decimals);
        edit->setRange(minimum, maximum);
        edit->setDataset(&m_table->query());
        edit->setFieldName(QStringLiteral("VALOR"));
        control = edit;
    }
    pageLayout->addWidget(control);
    showWindow();
    QVERIFY(!shownText(control).isEmpty()); // row 1 holds 1234.5
    m_table->query().next();                // row 2: null
    page->show();
    QCOMPARE(shownText(control), QString());
    control->setFocus();
    QVERIFY(control->hasFocus());
    QCOMPARE(shownText(control), QString());
    // Passing through writes nothing: the dataset stays in Browse and VALOR stays null.
    tab();
    QVERIFY(m_next->hasFocus());
    QCOMPARE(shownText(control), QString());
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    QVERIFY(m_table->query().fieldByName(QStringLiteral("VALOR"))->isNull());
    // Read again after the dataset is opened anew.
    page->hide();
    // Close and reopen go back to row 1, so next brings row 2 back while the page is hidden.
    m_table->query().close();
    m_table->query().open();
    m_table->query().next();
    page->show();
    QCOMPARE(shownText(control), QString());
    QVERIFY_NO_ERRORS(m_errors);
    QVERIFY(m_table->stored(2, QStringLiteral("VALOR")).isNull());
}

void TstDataControls::numbersReadInTheUserFormat_data()
{
    QTest::addColumn<QLocale>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    const QLocale c = QLocale::c();
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    // add() puts the label "Variação &Peso" before the spin box. The messages use that text
    // without the mnemonic ampersand.
    const QString caption = QStringLiteral("Variação Peso");
    QTest::newRow("C: point") << c << "3.5" << QString() << "3.50" << 3.5;
    QTest::newRow("C: comma where the point belongs")
        << c << "3,5" << notANumber("3,5", caption) << "3,5" << 0.0;
    // Group separators in the right places are accepted and dropped, and the spin box then shows
    // 1,234.5 as 1234.50.
    QTest::newRow("C: thousands") << c << "1,234.5" << QString() << "1234.50" << 1234.5;
    // In "12,34" the group separator sits two digits from the end, so the text is refused rather
    // than read as 1234.
    QTest::newRow("C: misplaced thousands")
        << c << "12,34" << notANumber("12,34", caption) << "12,34" << 0.0;
    QTest::newRow("pt: comma") << pt << "3,5" << QString() << "3,50" << 3.5;
    QTest::newRow("pt: point where the comma belongs")
        << pt << "3.5" << notANumber("3.5", caption, ",") << "3.5" << 0.0;
    QTest::newRow("pt: thousands") << pt << "1.234,5" << QString() << "1234,50" << 1234.5;
    QTest::newRow("pt: two decimal separators")
        << pt << "3,5,1" << notANumber("3,5,1", caption, ",") << "3,5,1" << 0.0;
    // Exponent notation is refused in the user format.
    QTest::newRow("pt: exponent") << pt << "3e2" << notANumber("3e2", caption, ",") << "3e2" << 0.0;
}

void TstDataControls::numbersReadInTheUserFormat()
{
    QFETCH(QLocale, format);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    ui::FormatSettings::setLocale(format);
    auto* spin = add<ui::DBSpinEdit>(QStringLiteral("VALOR"), QStringLiteral("Variação &Peso"));
    spin->setDecimals(2);
    spin->setRange(0, 99999);
    showWindow();
    // The refusal shows in a window of its own, which takes the focus.
    QWidget message;
    // Activation goes to a separate window and then back to m_window before the handler returns;
    // the checks after the Tab show the focus is still on the spin box. QVERIFY inside the lambda
    // only leaves the lambda.
    ui::ErrorRouter::setHandler([&](const std::exception& e) {
        m_errors << ui::ErrorRouter::messageOf(e);
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.hide();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    });
    m_table->query().next(); // VALOR is null
    spin->setFocus();
    QTest::keyClicks(spin, typed);
    tab();
    QCOMPARE(spin->text(), shown);
    if (!error.isEmpty()) {
        QCOMPARE(m_errors, QStringList{error});
        QVERIFY(spin->hasFocus());
        QVERIFY(m_table->query().fieldByName(QStringLiteral("VALOR"))->isNull());
        // A refused value leaves row 2 unposted, so there is nothing to read back.
        return;
    }
    QVERIFY_NO_ERRORS(m_errors);
    QVERIFY(m_next->hasFocus());
    m_table->query().post();
    QCOMPARE(m_table->stored(2, QStringLiteral("VALOR")).toDouble(), stored);
}

void TstDataControls::userFormatIsTheSessionLanguagesWhereTheMachineHasNone()
{
    using Separators = QPair<QChar, QChar>;
    // Separator pairs in order: three under the C default, one per session language, then two
    // under regional defaults.
    QList<Separators> seen;
    const auto separators = [] {
        return Separators{ui::FormatSettings::decimalSeparator(),
                          ui::FormatSettings::thousandSeparator()};
    };
    QLocale::setDefault(QLocale::c()); // C and POSIX are no regional format
    for (int language : {ui::SessionLanguage::Portuguese, ui::SessionLanguage::Spanish,
                         ui::SessionLanguage::English}) {
        ui::SessionLanguage::set(language);
        seen << separators();
    }
    // A machine with a format keeps it whatever the session's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ui::SessionLanguage::set(ui::SessionLanguage::English);
    seen << separators();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::SessionLanguage::set(ui::SessionLanguage::Portuguese);
    seen << separators();
    // Under C, the Portuguese and Spanish sessions give ',' for decimals and '.' for thousands,
    // and English gives the reverse. The German and US defaults give their own pairs whatever the
    // session's language.
    QCOMPARE(seen, (QList<Separators>{
                       {u',', u'.'}, {u',', u'.'}, {u'.', u','}, {u',', u'.'}, {u'.', u','}}));
}

void TstDataControls::numberFieldTakesOnlyWhatItsColumnHolds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("stored");
    // These match the captions the test slot puts on the labels; in the messages, "Peso:" loses
    // its colon and "&Total" its ampersand.
    const QString meses = QStringLiteral("Sem Produção/Movimentação");
    const QString peso = QStringLiteral("Peso");
    const QString total = QStringLiteral("Total");
    // MESES NUMBER(3): whole numbers of at most 3 digits.
    for (const char* typed : {"3e9", "1e20", "inf", "nan", "1.5", "abc", "-", "0x10"})
        QTest::newRow(qPrintable(QStringLiteral("NUMBER(3) ") + QLatin1String(typed)))
            << "MESES" << typed << notAWholeNumber(QLatin1String(typed), meses) << QVariant();
    // 12345 and 1000 have more whole digits than the 3 that NUMBER(3) allows; 999 is the largest
    // value that fits.
    QTest::newRow("NUMBER(3) 12345") << "MESES"
                                     << "12345" << tooLarge("12345", meses, 3) << QVariant();
    QTest::newRow("NUMBER(3) 1000") << "MESES"
                                    << "1000" << tooLarge("1000", meses, 3) << QVariant();
    QTest::newRow("NUMBER(3) 999") << "MESES"
                                   << "999" << QString() << QVariant(999.0);
    // Spaces around the number are accepted and dropped, and the sign does not count as a digit.
    QTest::newRow("NUMBER(3) -12") << "MESES"
                                   << " -12 " << QString() << QVariant(-12.0);
    // PESO NUMBER(5,2): 3 whole digits and 2 decimals.
    QTest::newRow("NUMBER(5,2) 999.99") << "PESO"
                                        << "999.99" << QString() << QVariant(999.99);
    // 1234.5 has 4 whole digits, where NUMBER(5,2) leaves 5 - 2 = 3.
    QTest::newRow("NUMBER(5,2) 1234.5") << "PESO"
                                        << "1234.5" << tooLarge("1234.5", peso, 3) << QVariant();
    QTest::newRow("NUMBER(5,2) 1.239")
        << "PESO"
        << "1.239" << tooManyDecimals("1.239", peso, 2) << QVariant();
    QTest::newRow("NUMBER(5,2) abc") << "PESO"
                                     << "abc" << notANumber("abc", peso) << QVariant();
    // TOTAL NUMBER: any finite number a double holds exactly.
    QTest::newRow("NUMBER 1.5") << "TOTAL"
                                << "1.5" << QString() << QVariant(1.5);
    // An undeclared NUMBER still refuses exponent notation and infinity as not numbers. It refuses
    // 16 whole digits as more than the 15 it allows.
    QTest::newRow("NUMBER 1e20") << "TOTAL"
                                 << "1e20" << notANumber("1e20", total) << QVariant();
    QTest::newRow("NUMBER inf") << "TOTAL"
                                << "inf" << notANumber("inf", total) << QVariant();
    QTest::newRow("NUMBER 16 digits")
        << "TOTAL"
        << "1234567890123456" << tooLarge("1234567890123456", total, 15) << QVariant();
}

void TstDataControls::numberFieldTakesOnlyWhatItsColumnHolds()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QVariant, stored);
    // MEDIDA goes into the database that m_table holds, which outlives this local table.
    MeasureTable table(m_table->database());
    // The column's declaration reaches the field.
    const db::Query& query = table.query();
    QCOMPARE(query.fieldByName(QStringLiteral("MESES"))->size(), 3);
    QCOMPARE(query.fieldByName(QStringLiteral("MESES"))->scale(), 0);
    QCOMPARE(query.fieldByName(QStringLiteral("PESO"))->size(), 5);
    QCOMPARE(query.fieldByName(QStringLiteral("PESO"))->scale(), 2);
    // An undeclared NUMBER reports size 0 and scale -1, which sets it apart from a declared whole
    // number's scale 0.
    QCOMPARE(query.fieldByName(QStringLiteral("TOTAL"))->size(), 0);
    QCOMPARE(query.fieldByName(QStringLiteral("TOTAL"))->scale(), -1);

    const QHash<QString, QString> captions{
        {"MESES", "Sem Produção/Movimentação"}, {"PESO", "Peso:"}, {"TOTAL", "&Total"}};
    // Bound to MEDIDA's query through the dataset argument, with the caption as a label, whose
    // text names the field in the message.
    auto* edit = add<ui::DBEdit>(field, captions.value(field), &table.query());
    showWindow();
    edit->setFocus();
    // Every MEDIDA field starts null, so the edit starts empty and needs no selectAll.
    QTest::keyClicks(edit, typed);
    tab();
    if (!error.isEmpty()) {
        QCOMPARE(m_errors, QStringList{error});
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), typed);
        QVERIFY(table.query().fieldByName(field)->isNull());
        return;
    }
    QVERIFY_NO_ERRORS(m_errors);
    table.query().post();
    QCOMPARE(table.stored(field), stored);
}

void TstDataControls::maskTakesWhatIsTypedFromTheFirstKey_data()
{
    // filled picks row 1's 08:30 with the cursor put past its end, otherwise row 2's null reached
    // by Shift+Tab. shown is displayText, with '_' for blanks, and stored is what HORA holds: "
    // 830" shows as _8:30 and is stored as 8:30.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // Entered with Tab on the empty mask: the cursor is on the first position.
    QTest::newRow("leading blank") << false << " 830"
                                   << "_8:30"
                                   << "8:30";
    QTest::newRow("digits") << false << "0830"
                            << "08:30"
                            << "08:30";
    // Put past the last position of a filled mask (a click there, a check
    // that gives the cursor back).
    QTest::newRow("past the end") << true << "2145"
                                  << "21:45"
                                  << "21:45";
    QTest::newRow("past the end, leading blank") << true << " 945"
                                                 << "_9:45"
                                                 << "9:45";
}

void TstDataControls::maskTakesWhatIsTypedFromTheFirstKey()
{
    QFETCH(bool, filled);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    auto* edit = add<ui::DBMaskEdit>(QStringLiteral("HORA"));
    edit->setEditMask(QStringLiteral("!90:00;1;_"));
    showWindow();
    // Row 2 when the mask starts empty, row 1 when it holds 08:30; stored() reads the same ID
    // back.
    const int row = filled ? 1 : 2;
    if (!filled)
        m_table->query().next();
    m_next->setFocus();
    if (filled) {
        // Focus with no tab reason and the cursor at the end. The typed digits must still replace
        // 08:30 from the first position.
        edit->setFocus(Qt::OtherFocusReason);
        edit->end(false);
    } else {
        // m_next is the control right after the edit, so Shift+Tab goes back to the edit with a
        // tab focus reason.
        QTest::keyClick(m_next, Qt::Key_Tab, Qt::ShiftModifier);
    }
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->displayText(), shown);
    tab();
    QVERIFY_NO_ERRORS(m_errors);
    m_table->query().post();
    QCOMPARE(m_table->stored(row, QStringLiteral("HORA")).toString(), stored);
}

void TstDataControls::controlCharactersShownByName()
{
    // STX, CR and LF are written to OBS without going through the query, so the query is reopened
    // to read them.
    m_table->database().exec(QStringLiteral("UPDATE ITEM SET OBS = :obs WHERE ID = 1"),
                             {{QStringLiteral("obs"), QStringLiteral("\x02\r\n")}});
    m_table->query().close();
    m_table->query().open();
    auto* edit = add<ui::DBEdit>(QStringLiteral("OBS"), QStringLiteral("Inicio da String"));
    edit->setControlCharactersShown(true);
    showWindow();
    // Control characters show as their names in angle brackets, both unfocused and while editing.
    QCOMPARE(edit->text(), QStringLiteral("<STX><CR><LF>"));
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("<STX><CR><LF>"));
    tab();
    // Passing through writes nothing.
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    edit->setFocus();
    edit->end(false);
    // The typed "<ETX>" is stored as the character 0x03, while "<x>", which names no control
    // character, stays literal text.
    QTest::keyClicks(edit, QStringLiteral("A<ETX><x>"));
    tab();
    QVERIFY_NO_ERRORS(m_errors);
    QCOMPARE(edit->text(), QStringLiteral("<STX><CR><LF>A<ETX><x>"));
    m_table->query().post();
    QCOMPARE(m_table->stored(1, QStringLiteral("OBS")).toString(),
             QStringLiteral("\x02\r\nA\x03<x>"));
}

// One call gives a named control bound to its field, whose row the form
// holds; what it shows and writes is the dataset's.
void TstDataControls::formBuilderNamesBindsAndLaysOut()
{
    auto* form = new QFormLayout;
    m_layout->insertLayout(0, form);
    // With no prefix set, controls are named after their class and field, as in DBEdit_NOME.
    ui::FormBuilder byClass(m_window.get(), &m_table->query(), form);
    ui::DBEdit* nome = byClass.edit(QStringLiteral("NOME"), QStringLiteral("Nome"));
    ui::DBCheckBox* ativo = byClass.checkBox(QStringLiteral("ATIVO"), QStringLiteral("Ativo"));
    // in() gives a second builder over the window and form. With the prefix db, its edit is named
    // dbVALOR instead of by class.
    ui::FormBuilder prefixed = byClass.in(m_window.get(), form);
    prefixed.setNamePrefix(QStringLiteral("db"));
    ui::DBEdit* valor = prefixed.edit(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    // A display edit with no caption and a name of its own. The name is used as given, and the
    // edit is read-only and takes no focus.
    ui::DBEdit* data =
        prefixed.displayEdit(QStringLiteral("DATA"), QString(), QStringLiteral("edtData"));

    QCOMPARE(nome->objectName(), QStringLiteral("DBEdit_NOME"));
    QCOMPARE(ativo->objectName(), QStringLiteral("DBCheckBox_ATIVO"));
    QCOMPARE(ativo->text(), QStringLiteral("Ativo"));
    QCOMPARE(valor->objectName(), QStringLiteral("dbVALOR"));
    QCOMPARE(data->objectName(), QStringLiteral("edtData"));
    // Captioned edits and the check box are rows of the form; the display
    // edit without a caption is not.
    QCOMPARE(form->rowCount(), 3);
    QCOMPARE(qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(),
             QStringLiteral("Nome"));
    QCOMPARE(form->itemAt(1, QFormLayout::SpanningRole)->widget(), ativo);
    QCOMPARE(data->focusPolicy(), Qt::NoFocus);
    QVERIFY(data->isReadOnly());

    showWindow();
    QCOMPARE(nome->text(), QStringLiteral("um"));
    QVERIFY(ativo->isChecked());
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("outro"));
    tab();
    // A built edit follows the same exit as one made with add(): Tab writes the field.
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("outro"));
}

// Creates the QApplication the widget tests need and runs each private slot between init and
// cleanup.
QTEST_MAIN(TstDataControls)
#include "tst_datacontrols.moc"
