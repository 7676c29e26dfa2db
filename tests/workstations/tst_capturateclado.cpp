/*
 * Tests the keyboard-capture dialog through real key and mouse events. Each slot builds a dialog,
 * shows and activates it, and types into the focused widget with the type helper. It then compares
 * what the dialog exposes: the item list, Caracteres(), textoCapturado and retornoModalResult.
 * Data-driven slots pair a *_data table with a test that fetches its columns. The modal test hands
 * ModalWatcher a callback that acts inside the dialog Captura opens, and it records the dialog's
 * fields from its finished signal.
 */
#include "HostileInputs.h"
#include "ReaderKeys.h"
#include "framework/ToolbarStrip.h"
#include "module/ModalWatcher.h"
#include "workstations/ColumnListBox.h"
#include "workstations/TF_CapturaTeclado.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <optional>

using workstations::TF_CapturaTeclado;

namespace {

// A failed QVERIFY here only returns from this helper; the test is marked failed but the caller
// keeps running.
void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types a script into whatever holds the focus, as the keyboard would: plain
// characters as they are, "{Ctrl+B}"-style names of keys in braces.
void type(const QString& script)
{
    // Focus is read again for every character because a key such as Tab or Esc may move it or
    // close the window.
    for (qsizetype i = 0; i < script.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (script[i] != u'{') {
            // Latin-1 letters have their upper-case code as key code.
            const QChar c = script[i];
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
            continue;
        }
        // The search starts two characters on so a name is never empty: in "{}}" the closing brace
        // is found at i+2 and the name is "}".
        const qsizetype end = script.indexOf(u'}', i + 2);
        // For "{Esc}" at i=0, end is 4 and mid(1, 3) gives "Esc".
        const QKeySequence key = QKeySequence::fromString(script.mid(i + 1, end - i - 1));
        QVERIFY2(!key.isEmpty(), qPrintable(script.mid(i)));
        // Only the first combination is sent, split into key and modifiers: "Ctrl+B" gives Key_B
        // with ControlModifier.
        QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
        // Together with the loop's ++i this steps past the closing brace.
        i = end;
    }
}

// Builds a string from character codes, for control characters such as 13 and 10 that the tables
// cannot write literally.
QString chars(std::initializer_list<int> codes)
{
    QString text;
    for (int code : codes)
        text += QChar(code);
    return text;
}

// The click goes to the viewport at the centre of the row's visual rectangle, since the rectangle
// is in viewport coordinates.
void clickItem(TF_CapturaTeclado& dialog, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QRect rect = dialog.ListBox1->visualItemRect(dialog.ListBox1->item(row));
    QTest::mouseClick(dialog.ListBox1->viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

class TstCapturaTeclado : public QObject {
    Q_OBJECT
private slots:
    // Checks the captions, the toolbar's button order, a zero return value and an empty list on a
    // dialog that was never shown.
    void captionsAndHints()
    {
        TF_CapturaTeclado dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Capturar teclas digitadas"));
        QCOMPARE(
            dialog.Label1->text(),
            QStringLiteral("Pressione as teclas desejadas para serem capturadas automaticamente."));
        QCOMPARE(dialog.btnExcluirSelecao->text(), QStringLiteral("&Excluir Seleção"));
        QCOMPARE(dialog.btnPadrao->text(), QStringLiteral("&Padrão (#13#10)"));
        QCOMPARE(dialog.Panel_ToolBar->buttons(),
                 (QList<QToolButton*>{dialog.B_Confirmar, dialog.B_Sair}));
        QCOMPARE(dialog.B_Confirmar->text(), QStringLiteral("&Confirmar"));
        QCOMPARE(dialog.B_Confirmar->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(dialog.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(dialog.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(dialog.retornoModalResult, 0);
        QCOMPARE(dialog.ListBox1->count(), 0);
    }

    void keysBecomeCharacters_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("captured");
        QTest::addColumn<QString>("focus"); // after the script; empty when it closed the window
        QTest::addColumn<int>("retorno");

        QString ctrlLetters;
        QString controls;
        // Each letter maps to its control code: 'A' gives 1 and 'C' gives 3 (c - 'A' + 1), up to
        // 26 for 'Z'.
        for (char c = 'A'; c <= 'Z'; ++c) {
            ctrlLetters += QStringLiteral("{Ctrl+%1}").arg(QChar::fromLatin1(c));
            controls += QChar(c - 'A' + 1);
        }
        const QString list = QStringLiteral("ListBox1");
        QTest::newRow("letters, digits, signs, space")
            << "aZ9 .-/" << QStringLiteral("aZ9 .-/") << list << 1;
        QTest::newRow("accented letters") << "Ação é" << QStringLiteral("Ação é") << list << 1;
        QTest::newRow("Enter, keypad Enter, Backspace")
            << "a{Return}{Num+Enter}{Backspace}" << chars({'a', 13, 13, 8}) << list << 1;
        QTest::newRow("Ctrl+A..Ctrl+Z") << ctrlLetters << controls << list << 1;
        QTest::newRow("Ctrl+Shift+B is still 2") << "{Ctrl+Shift+B}" << chars({2}) << list << 1;
        QTest::newRow("Ctrl+Enter, Ctrl+Backspace, Ctrl+[ \\ ]")
            << "{Ctrl+Return}{Ctrl+Backspace}{Ctrl+[}{Ctrl+\\}{Ctrl+]}"
            << chars({10, 127, 27, 28, 29}) << list << 1;
        QTest::newRow("Alt combinations type nothing") << "{Alt+X}{Alt+1}"
                                                       << "" << list << 1;
        // Tab from the list lands on btnExcluirSelecao, and the "b" typed there is still captured.
        QTest::newRow("Tab moves on and types nothing")
            << "a{Tab}b" << QStringLiteral("ab") << "btnExcluirSelecao" << 1;
        QTest::newRow("Enter on a button is captured, the button not pressed")
            << "{Tab}{Tab}{Return}" << chars({13}) << "btnPadrao" << 1;
        // The space is captured as 32, and pressing btnPadrao then appends 13 and 10.
        QTest::newRow("space on a button is captured and the button acts")
            << "{Tab}{Tab} " << chars({32, 13, 10}) << "btnPadrao" << 1;
        // Esc closes the window, so the focus column is empty and retorno is 2, the Sair value.
        QTest::newRow("Esc leaves as Sair") << "ab{Esc}" << QStringLiteral("ab") << "" << 2;
    }
    void keysBecomeCharacters()
    {
        QFETCH(QString, script);
        QFETCH(QString, captured);
        QFETCH(QString, focus);
        QFETCH(int, retorno);

        TF_CapturaTeclado dialog;
        showActive(&dialog);
        // QTRY waits because the list may get focus only after the activation events are
        // processed.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox1);
        type(script);
        if (focus.isEmpty()) {
            QVERIFY(!dialog.isVisible());
        } else {
            QVERIFY(dialog.isVisible());
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
            // There is one list item per captured character.
            QCOMPARE(dialog.ListBox1->count(), captured.size());
            // The dialog is closed through Confirmar so that textoCapturado is filled and
            // retornoModalResult becomes 1.
            dialog.B_Confirmar->click();
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(dialog.retornoModalResult, retorno);
        QCOMPARE(dialog.textoCapturado, captured);
    }

    void padraoAddsCarriageReturnAndLineFeed()
    {
        TF_CapturaTeclado dialog;
        showActive(&dialog);
        type(QStringLiteral("x"));
        dialog.btnPadrao->click();
        // Caracteres() holds the raw codes, while the items below show control characters in the
        // "#13" form.
        QCOMPARE(dialog.Caracteres(), chars({'x', 13, 10}));
        QCOMPARE(dialog.ListBox1->item(0)->text(), QStringLiteral("x"));
        QCOMPARE(dialog.ListBox1->item(1)->text(), QStringLiteral("#13"));
        QCOMPARE(dialog.ListBox1->item(2)->text(), QStringLiteral("#10"));
        // After the button is clicked, focus goes back to the list so that typing can go on.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox1);
    }

    void excluirSelecao_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("clicks"); // "2" selects row 2, "ctrl 2" ctrl-clicks it
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("left");

        QTest::newRow("empty list") << "" << QStringList{} << 1 << "";
        QTest::newRow("one selected") << "abcd" << QStringList{"1"} << 1 << "acd";
        QTest::newRow("pressed twice deletes only that one")
            << "abcd" << QStringList{"1"} << 2 << "acd";
        // Ctrl-clicking row 2 after row 0 leaves only row 2 selected, so 'c' is the one deleted.
        QTest::newRow("several picked: the list keeps one selection")
            << "abcd" << QStringList{"0", "ctrl 2"} << 1 << "abd";
        // The ctrl-click on row 3 deselects it again, leaving nothing selected.
        QTest::newRow("no selection: nothing happens")
            << "abcd" << QStringList{"3", "ctrl 3"} << 1 << "abcd";
        QTest::newRow("the last one") << "abcd" << QStringList{"3"} << 1 << "abc";
    }
    void excluirSelecao()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, clicks);
        QFETCH(int, presses);
        QFETCH(QString, left);

        TF_CapturaTeclado dialog;
        showActive(&dialog);
        type(typed);
        // This confirms one item per character before rows are clicked by index.
        QCOMPARE(dialog.Caracteres(), typed);
        for (const QString& click : clicks) {
            const bool ctrl = click.startsWith(QStringLiteral("ctrl "));
            // section(' ', -1) keeps the last word: "ctrl 2" gives 2 and "1" gives 1.
            clickItem(dialog, click.section(u' ', -1).toInt(),
                      ctrl ? Qt::ControlModifier : Qt::NoModifier);
        }
        for (int i = 0; i < presses; ++i)
            dialog.btnExcluirSelecao->click();
        QCOMPARE(dialog.Caracteres(), left);
        // No selection is left after a deletion, which is why a second press removes nothing more.
        QVERIFY(dialog.ListBox1->selectedItems().isEmpty());
    }

    void listShowsFiveColumns()
    {
        TF_CapturaTeclado dialog;
        dialog.resize(500, 260);
        showActive(&dialog);
        // 100 clicks add 200 items, more than five columns hold at this size.
        for (int i = 0; i < 100; ++i)
            dialog.btnPadrao->click();
        workstations::ColumnListBox* list = dialog.ListBox1;
        QCOMPARE(list->columns(), 5);
        const int width = list->viewport()->width();
        const int column = list->columnWidth();
        QCOMPARE(column, width / 5);

        const QRect first = list->visualItemRect(list->item(0));
        int rows = 0;
        // Counts the rows of the first column by walking items until the left edge changes.
        while (list->visualItemRect(list->item(rows)).left() == first.left())
            ++rows;
        QVERIFY(rows >= 2);
        // More items than five full columns guarantees a sixth column for the loop below.
        QVERIFY(list->count() > 5 * rows);
        // Each column is filled top to bottom; five fit across the width, the
        // sixth starts after them.
        QVERIFY(5 * column <= width && width < 6 * column);
        // The loop runs to c = 5 to cover the sixth column, whose top item is at index 5*rows and
        // lies just past the five that fit.
        for (int c = 0; c <= 5; ++c) {
            const QRect top = list->visualItemRect(list->item(c * rows));
            QCOMPARE(top.left(), first.left() + c * column);
            QCOMPARE(top.top(), first.top());
            QCOMPARE(top.width(), column);
        }
    }

    void modalCapture_data()
    {
        QTest::addColumn<bool>("typed");    // Ctrl+B and "&Padrão (#13#10)" before leaving
        QTest::addColumn<QString>("leave"); // a toolbar button, a key, or "" for the close box
        QTest::addColumn<int>("retorno");
        QTest::addColumn<bool>("returned");

        QTest::newRow("Ctrl+B, Padrão, Confirmar") << true << "B_Confirmar" << 1 << true;
        QTest::newRow("empty, Confirmar") << false << "B_Confirmar" << 1 << true;
        QTest::newRow("Sair") << true << "B_Sair" << 2 << false;
        QTest::newRow("Esc") << true << "{Esc}" << 2 << false;
        QTest::newRow("close box") << true << "" << 0 << false;
    }
    void modalCapture()
    {
        QFETCH(bool, typed);
        QFETCH(QString, leave);
        QFETCH(int, retorno);
        QFETCH(bool, returned);
        // Ctrl+B types 2, and Padrão adds 13 and 10.
        const QString texto = typed ? chars({2, 13, 10}) : QString();

        QWidget owner;
        // -1 stays if finished never fires, so a missed signal fails the comparison.
        int seenRetorno = -1;
        QString seenTexto;
        // The callback receives the modal widget and drives it: it checks its type and owner,
        // types, and leaves by a button or a key.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<TF_CapturaTeclado*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->parentWidget(), &owner);
            // Recording the fields when the dialog finishes means the checks below never need the
            // dialog after Captura returns.
            connect(dialog, &QDialog::finished, dialog, [&, dialog] {
                seenRetorno = dialog->retornoModalResult;
                seenTexto = dialog->textoCapturado;
            });
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            if (typed) {
                type(QStringLiteral("{Ctrl+B}"));
                dialog->btnPadrao->click();
            }
            // A leave value in braces is typed and a name is clicked; an empty value, the
            // close-box row, does neither here.
            if (leave.startsWith(u'{'))
                type(leave);
            else if (!leave.isEmpty())
                dialog->findChild<QToolButton*>(leave)->click();
        });
        // Only the Confirmar rows (retorno 1) expect a value back, and then it equals the captured
        // text.
        const std::optional<QString> result = TF_CapturaTeclado::Captura(&owner);
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(watcher.seenTitle, QStringLiteral("Capturar teclas digitadas"));
        QCOMPARE(seenRetorno, retorno);
        QCOMPARE(seenTexto, texto);
        QCOMPARE(result.has_value(), returned);
        if (returned)
            QCOMPARE(*result, texto);
    }

    // Hostile texts typed into the capture, one key per character: every
    // character a key types is captured as it was typed, letters beyond the
    // first plane included; Tab only moves on.
    void hostileTextsAreCapturedAsTyped()
    {
        HostileInputs inputs(19);
        const int total = 3000;
        // A reading is short and every key is an item of the list: a long
        // text is typed up to this many characters.
        const qsizetype longest = 300;
        TF_CapturaTeclado dialog;
        showActive(&dialog);
        QStringList unexpected;
        qsizetype keys = 0;
        for (int i = 0; i < total; ++i) {
            const QString input = inputs.next().left(longest);
            // The list is cleared before each text so each text is checked on its own.
            dialog.ListBox1->clear();
            QString expected;
            for (const char32_t c : input.toUcs4()) {
                // Tab took the cursor away: the reader's keys go to the list again.
                dialog.ListBox1->setFocus();
                // expected gathers what each key actually types, as returned by typeCharacter.
                expected += typeCharacter(dialog.ListBox1, c);
                ++keys;
            }
            // A closed window is reported and shown again, so that one closing does not stop the
            // remaining texts.
            if (!dialog.isVisible()) {
                unexpected << QStringLiteral("[%1]: the window closed").arg(input.left(60));
                showActive(&dialog);
                continue;
            }
            if (dialog.Caracteres() != expected)
                unexpected << QStringLiteral("[%1]: captured [%2]")
                                  .arg(input.left(60), dialog.Caracteres().left(60));
            else if (dialog.ListBox1->count() != expected.toUcs4().size())
                unexpected << QStringLiteral("[%1]: %2 items")
                                  .arg(input.left(60))
                                  .arg(dialog.ListBox1->count());
        }
        qInfo("%d texts typed, %lld keys", total, qlonglong(keys));
        // Only the first ten mismatches are printed.
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.mid(0, 10).join(u'\n')));
        // Confirming gives back the last of them.
        const QString last = dialog.Caracteres();
        dialog.B_Confirmar->click();
        QCOMPARE(dialog.retornoModalResult, 1);
        QCOMPARE(dialog.textoCapturado, last);
    }
};

QTEST_MAIN(TstCapturaTeclado)
#include "tst_capturateclado.moc"
