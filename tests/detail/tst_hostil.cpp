/*
 * Drives the parameter editor and its SQL text dialog with generated hostile strings, entered the
 * way a user pasting from another program would. The helpers put text into a widget through focus,
 * selection, the clipboard and key events, so the widget's own validation and exit checks run as
 * in real use. numerosColados alternates two number fields over 2500 pastes: each value must
 * either be refused with one message naming the field (keeping the cursor and leaving the row
 * untouched) or be taken within the column's range, and the save must store the last values taken.
 * The SQL tests check line breaks under edits, the 4000-character limit, exact round trips through
 * the dialog, and, through a real save with tracing on, that both SQL columns are sent as bind
 * parameters and never as statement text.
 */
#include "DetalheFixture.h"
#include "HostileInputs.h"
#include "NoErrors.h"
#include "detail/AbaEtiquetas.h"
#include "detail/MemoTexto.h"
#include "detail/TF_ParametroDetalhe.h"
#include "detail/TF_ParametroSQL.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/PromptScript.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// Makes current every page on the way to `widget`, so that it can take the cursor.
void mostra(QWidget* widget)
{
    // Walks up from the widget through its parents. Wherever a parent is a QStackedWidget, the
    // child on the path is made its current page, so nested pages such as a tab inside a tab all
    // end up shown. A widget on a hidden page cannot take focus, and cola relies on focus.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pilha->setCurrentWidget(w);
    }
}

// Pasted over the field's text, then the field is left.
void cola(QWidget* campo, const QString& texto)
{
    // The page must be shown first, or setFocus has no effect and the Tab below would leave some
    // other widget.
    mostra(campo);
    campo->setFocus();
    // selectAll plus del empties the edit. insert then puts the whole string in as one paste, so a
    // validator or mask judges the full text rather than one keystroke at a time.
    if (auto* edit = qobject_cast<QLineEdit*>(campo)) {
        edit->selectAll();
        edit->del();
        edit->insert(texto);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(campo)) {
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        if (QLineEdit* edit = spin->findChild<QLineEdit*>())
            edit->insert(texto);
    }
    // Tab moves the cursor away, which fires the field's exit check. When the check refuses the
    // value, the test expects the cursor to come back to this field.
    QTest::keyClick(campo, Qt::Key_Tab);
}

// Pasted over the whole text of the box with Ctrl+V, as from another program.
void colaNoMemo(QPlainTextEdit* memo, const QString& texto)
{
    // The box's content is selected and the clipboard is set, so Ctrl+V replaces everything
    // through the box's own paste path. The clipboard is application-wide, so each call overwrites
    // what the previous test left there.
    memo->setFocus();
    memo->selectAll();
    QApplication::clipboard()->setText(texto);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
}

// What the column counts: characters, an emoji is one.
qsizetype caracteres(const QString& texto)
{
    // toUcs4 turns each surrogate pair into one code point, so an emoji counts as one where
    // QString::size counts two. For example, 3999 letters plus an emoji give size() 4001 but
    // caracteres() 4000, which still fits the 4000 limit.
    return texto.toUcs4().size();
}

// The exact prompt expected for a text over 4000 characters, with a bare \r between the two
// sentences. It is compared whole against the captured prompt texts, so any change to the wording
// breaks both SQL tests.
const QString longoDemais =
    QStringLiteral("O texto é longo demais para o campo \"SQL Código de Barras\".\r"
                   "O campo aceita no máximo 4000 caracteres.");

// A number field to attack: the widget's object name, the row column it writes, and the magnitude
// the column cannot reach. With limite 1000, a taken 999.5 passes, while 1000, -1000 or an
// infinity is reported.
struct Campo {
    const char* controle;
    const char* coluna;
    double limite; // 10^(p - s)
};

} // namespace

// Hostile texts pasted into the editor's number fields: each is taken as a
// number the column holds or refused with a message that names the field;
// the field keeps the cursor when refused, and what it took is saved as is.
class TstHostil : public QObject {
    Q_OBJECT

private slots:
    void numerosColados()
    {
        DetalheFixture fx;
        // The argument differs per test, so each test draws its own sequence of texts from next().
        HostileInputs entradas(11);
        const Campo campos[] = {
            {"DBSpinEdit_PERCENTUAL_VARIACAO_PESO", "PERCENTUAL_VARIACAO_PESO", 1000},
            {"DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO", "QTDE_MESES_BLOQUEIO_PRODUTO", 1000},
        };
        // Because i % 2 picks the field, the 2500 pastes are split evenly, 1250 per field.
        const int total = 2500;
        int recusados = 0;
        QStringList inesperados;
        // Holds, for each field, what its column held after its latest paste, or after the "1"
        // that replaced a refusal. The saved row is compared against this at the end.
        QVariant ultimo[2];
        ui::PromptScript respostas;
        // Opens the editor on record 2 and runs the lambda while it is shown; every paste happens
        // inside this single edit session, before the one save.
        fx.altera(2, [&](TF_ParametroDetalhe& detalhe) {
            for (int i = 0; i < total; ++i) {
                // Even i goes to the percentage spin box, odd i to the months edit, so both fields
                // see every kind of input.
                const Campo& c = campos[i % 2];
                auto* controle = detalhe.findChild<QWidget*>(QLatin1String(c.controle));
                QVERIFY(controle);
                const QString texto = entradas.next();
                // Read before the paste, so a refusal can be checked to have left the column
                // exactly as it was.
                const QVariant antes = detalhe.parametros().value(QLatin1String(c.coluna));
                // Cleared here so that only messages caused by this paste count as a refusal.
                fx.erros.clear();
                cola(controle, texto);
                const QVariant depois = detalhe.parametros().value(QLatin1String(c.coluna));
                // The first 60 characters of the input are enough to identify the case in a
                // failure line without flooding the output.
                const QString onde = QStringLiteral("%1 [%2]").arg(c.coluna, texto.left(60));
                // Any message at all is taken as a refusal. It must be exactly one message, it
                // must contain "para o campo" so it names the field, the cursor must stay in the
                // field, and the row must be untouched.
                if (!fx.erros.isEmpty()) {
                    ++recusados;
                    const QString& msg = fx.erros.first();
                    if (fx.erros.size() != 1 || !msg.contains(QStringLiteral("para o campo")))
                        inesperados << onde + QStringLiteral(": ") + fx.erros.join(" | ");
                    if (!controle->hasFocus())
                        inesperados << onde + QStringLiteral(": the cursor left a refused field");
                    if (depois != antes)
                        inesperados << onde + QStringLiteral(": a refused value reached the row");
                    fx.erros.clear();
                    // A good value typed over it, as the planner would.
                    cola(controle, QStringLiteral("1"));
                    // The "1" replaces the refused text that still sits in the focused field.
                    // Without it, the next iteration would start while the bad text is still in
                    // the field. "1" must itself be accepted without a message.
                    if (!fx.erros.isEmpty())
                        inesperados << onde + QStringLiteral(": 1 refused after it: ") +
                                           fx.erros.join(" | ");
                    // After the replacement the column holds whatever "1" became, and that becomes
                    // the expected saved value for this field.
                    ultimo[i % 2] = detalhe.parametros().value(QLatin1String(c.coluna));
                    fx.erros.clear();
                    continue;
                }
                // A null column means the field was left empty and the column cleared, so there is
                // no number to range-check.
                if (!depois.isNull()) {
                    const double v = depois.toDouble();
                    // Catches NaN and infinity as well as values that are too large, because
                    // isfinite is tested before the magnitude.
                    if (!std::isfinite(v) || std::abs(v) >= c.limite)
                        inesperados << onde + QStringLiteral(": took %1").arg(v);
                }
                ultimo[i % 2] = depois;
            }
            // Saving must close the editor. If it stays open, the failure shows the prompts and
            // errors that kept it open.
            QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
            QVERIFY2(!detalhe.isVisible(),
                     qPrintable(respostas.texts().join(" | ") + fx.erros.join(" | ")));
        });
        qInfo("%d values pasted, %d refused", total, recusados);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        // Both outcomes must occur, or the run proved nothing. The generator must yield at least
        // one refused text and at least one taken text.
        QVERIFY(recusados > 0 && recusados < total);
        // What the fields last took is what was saved.
        for (int k = 0; k < 2; ++k)
            QCOMPARE(fx.gravado(2, QLatin1String(campos[k].coluna)).toDouble(),
                     ultimo[k].toDouble());
        // Run last so that errors raised during the save, as well as during the pastes, fail the
        // test.
        QVERIFY_NO_ERRORS(fx.erros);
    }

    // Editing a text in the SQL box changes only the lines edited: every
    // other line keeps the break it ended with.
    void quebrasDeLinhaEditadas_data()
    {
        // Each row sets up a text, places a selection in the box, pastes and/or presses a key,
        // types, confirms, and gives the exact text expected back with its \r\n, \n and \r breaks.
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("ate"); // the selection, in the box's positions
        QTest::addColumn<QString>("colado");
        QTest::addColumn<int>("tecla"); // pressed after pasting, 0 for none
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        const QString nada;
        QTest::newRow("shown and confirmed")
            << "SELECT 1\r\nFROM DUAL\nWHERE 1 = 1\r" << 0 << 0 << nada << 0 << nada
            << "SELECT 1\r\nFROM DUAL\nWHERE 1 = 1\r";
        // The box shows "A", a break, then "B". Position 1 is right after A. The pasted "x\ny"
        // keeps its own \n, and the untouched \r\n after it survives.
        QTest::newRow("pasted inside a line")
            << "A\r\nB" << 1 << 1 << "x\ny" << 0 << nada << "Ax\ny\r\nB";
        // Every break is one position in the box, so 1..4 covers the first break, B and the second
        // break. Replacing them with "-" leaves "A-C", and the untouched \r before D survives.
        QTest::newRow("pasted over two breaks")
            << "A\r\nB\nC\rD" << 1 << 4 << "-" << 0 << nada << "A-C\rD";
        // Position 3 is after B. Delete removes only the \n that followed B, so the \r\n before B
        // and the \r before D stay.
        QTest::newRow("Delete joins two lines")
            << "A\r\nB\nC\rD" << 3 << 3 << nada << int(Qt::Key_Delete) << nada << "A\r\nBC\rD";
        // Position 2 is the start of B. Backspace removes the \r\n before it, and the later \n
        // stays.
        QTest::newRow("Backspace joins two lines")
            << "A\r\nB\nC" << 2 << 2 << nada << int(Qt::Key_Backspace) << nada << "AB\nC";
        // Shift+Enter at the end of B adds a break of the same kind the text's existing lines end
        // with, here \r\n, before the typed C.
        QTest::newRow("Shift+Enter ends the line as the others end")
            << "A\r\nB" << 3 << 3 << nada << int(Qt::SHIFT | Qt::Key_Return) << "C"
            << "A\r\nB\r\nC";
        // With no break in the text to copy, the new break is a plain \n.
        QTest::newRow("Shift+Enter in a single line")
            << "A" << 1 << 1 << nada << int(Qt::SHIFT | Qt::Key_Return) << "B"
            << "A\nB";
        // A non-breaking space and the Unicode line and paragraph separators must come back as the
        // same characters, not turned into ordinary breaks or spaces.
        QTest::newRow("non-breaking blank and line separator pasted")
            << "" << 0 << 0 << QStringLiteral("a\u00a0b\u2028c\u2029d") << 0 << nada
            << QStringLiteral("a\u00a0b\u2028c\u2029d");
    }
    void quebrasDeLinhaEditadas()
    {
        QFETCH(QString, inicial);
        QFETCH(int, de);
        QFETCH(int, ate);
        QFETCH(QString, colado);
        QFETCH(int, tecla);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        TF_ParametroSQL dialogo;
        // The text is set before show, as the editor does, so the conversion into the box's breaks
        // happens on setting.
        dialogo.setTexto(inicial);
        dialogo.show();
        // Key clicks only reach a widget in the active window, so the test fails here rather than
        // later with nothing typed.
        QVERIFY(DetalheFixture::ativa(&dialogo));
        dialogo.Memo1->setFocus();
        QTextCursor cursor = dialogo.Memo1->textCursor();
        // setPosition and then KeepAnchor build the selection from de to ate. When they are equal
        // it is just a cursor position.
        cursor.setPosition(de);
        cursor.setPosition(ate, QTextCursor::KeepAnchor);
        dialogo.Memo1->setTextCursor(cursor);
        // A null colado means no paste. The data rows use a null QString (nada) for this, which is
        // distinct from "".
        if (!colado.isNull()) {
            QApplication::clipboard()->setText(colado);
            QTest::keyClick(dialogo.Memo1, Qt::Key_V, Qt::ControlModifier);
        }
        // tecla packs any modifiers together with the key. For example, SHIFT|Key_Return splits
        // into Key_Return plus the Shift modifier.
        if (tecla)
            QTest::keyClick(dialogo.Memo1, Qt::Key(tecla & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(tecla & Qt::KeyboardModifierMask));
        QTest::keyClicks(dialogo.Memo1, digitado);
        // SpeedButton2 confirms the dialog. Confirming must accept it, and texto() must give back
        // the converted text.
        QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(dialogo.texto(), esperado);
    }

    // Hostile texts pasted into the SQL text dialog: a text longer than its
    // column is refused by the dialog, which stays open with the text as
    // pasted; any other is given back exactly, line breaks and all, and a
    // text shown and confirmed unchanged comes back as it was.
    void textosSqlColados()
    {
        HostileInputs entradas(13);
        const int total = 3000;
        int recusados = 0;
        // The starting text mixes all three break kinds and leading blanks, so the first
        // shown-and-confirmed round trip checks that nothing is normalised.
        QString anterior = QStringLiteral("SELECT 1\r\n  FROM DUAL\n WHERE 1 = 1\r");
        QStringList inesperados;
        // One dialog shown again for each text, as the editor shows a new one.
        TF_ParametroSQL dialogo;
        // The limit is counted in characters, as caracteres() counts, not in QString units.
        dialogo.setTamanhoMaximo(4000);
        for (int i = 0; i < total; ++i) {
            const QString texto = entradas.next();
            const QString onde = QStringLiteral("[%1]").arg(texto.left(60));
            dialogo.setTexto(anterior);
            // Resets the result left by the previous iteration, so a stale Accepted cannot hide a
            // confirmation that did nothing.
            dialogo.setResult(0);
            dialogo.show();
            // Showing alone must not alter the text, whether it is the initial one or the last one
            // accepted.
            if (dialogo.texto() != anterior)
                inesperados << onde + QStringLiteral(": the text shown came back changed");
            colaNoMemo(dialogo.Memo1, texto);
            // Created per iteration so it captures only the prompts raised by this confirmation
            // click.
            ui::PromptScript respostas;
            QTest::mouseClick(dialogo.SpeedButton2, Qt::LeftButton);
            if (caracteres(texto) > 4000) {
                ++recusados;
                if (respostas.texts() != QStringList{longoDemais})
                    inesperados << onde + QStringLiteral(": ") + respostas.texts().join(" | ");
                // A refused text must leave the dialog open and holding exactly what was pasted,
                // so the user can shorten it.
                if (!dialogo.isVisible() || dialogo.texto() != texto)
                    inesperados << onde + QStringLiteral(": the refused text was not kept");
                // anterior is not updated, so the next iteration shows the last text that was
                // accepted.
                continue;
            }
            if (!respostas.texts().isEmpty())
                inesperados << onde + QStringLiteral(": ") + respostas.texts().join(" | ");
            if (dialogo.isVisible() || dialogo.result() != QDialog::Accepted)
                inesperados << onde + QStringLiteral(": not taken");
            if (dialogo.texto() != texto)
                inesperados << onde + QStringLiteral(": came back as [%1]")
                                          .arg(dialogo.texto().left(60).toHtmlEscaped());
            // The accepted text is shown again next time, which checks that setTexto and texto()
            // round-trip it.
            anterior = texto;
        }
        qInfo("%d SQL texts pasted, %d refused as too long", total, recusados);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        // The generator must produce texts on both sides of the 4000-character limit.
        QVERIFY(recusados > 0 && recusados < total);
    }

    // A sample of them through the whole path: the button's dialog, the
    // editor's save, the database. Both columns hold exactly what was pasted,
    // sent bound.
    void textosSqlGravados()
    {
        // Tracing is switched on so the statements sent can be searched by VERIFY_TRACED and
        // VERIFY_NOT_TRACED at the end.
        DetalheFixture fx(3, DetalheFixture::Rastreio::Sim);
        HostileInputs entradas(17);
        const int gravacoes = 40;
        int coladas = 0;
        int recusados = 0;
        QStringList inesperados;
        for (int g = 0; g < gravacoes; ++g) {
            // Starts from what record 1 already holds, so a refused paste, which changes nothing,
            // keeps the expected value as it was.
            QString esperado[2];
            for (int k = 0; k < 2; ++k)
                esperado[k] = fx.gravado(1, k ? QStringLiteral("SQL_CARNE_COM_OSSO")
                                              : QStringLiteral("SQL_CODIGO_BARRAS"))
                                  .toString();
            fx.altera(1, [&](TF_ParametroDetalhe& detalhe) {
                // The SQL buttons live on the labels tab, which must be current before they are
                // clicked.
                detalhe.PageControl1->setCurrentWidget(detalhe.TS_Etiquetas);
                for (int k = 0; k < 2; ++k) {
                    const QString texto = entradas.next();
                    ++coladas;
                    QStringList avisos;
                    bool aberto = false;
                    // The lambda runs on the modal dialog the button opens. It pastes the text,
                    // confirms, and records the prompts and whether the dialog stayed open. vistos
                    // counts how many dialogs were handled.
                    ProximoModal dialogo(&detalhe, [&](QWidget* janela) {
                        auto* sql = qobject_cast<TF_ParametroSQL*>(janela);
                        QVERIFY(sql);
                        colaNoMemo(sql->Memo1, texto);
                        ui::PromptScript respostas;
                        QTest::mouseClick(sql->SpeedButton2, Qt::LeftButton);
                        avisos = respostas.texts();
                        aberto = sql->isVisible();
                    });
                    QPushButton* botao = k ? detalhe.TS_Etiquetas->B_SQLEtiquetaTendal
                                           : detalhe.TS_Etiquetas->B_SQLCodigoBarras;
                    // The click blocks in the dialog's modal loop, so the lambda has run by the
                    // time it returns.
                    botao->click();
                    QCOMPARE(dialogo.vistos, 1);
                    const bool recusado = caracteres(texto) > 4000;
                    // The bool adds as 0 or 1.
                    recusados += recusado;
                    // Refusal and prompt must match exactly. An over-long text must give the one
                    // message and leave the dialog open; any other text must give no prompt and
                    // close the dialog.
                    if (avisos != (recusado ? QStringList{longoDemais} : QStringList()) ||
                        aberto != recusado)
                        inesperados
                            << QStringLiteral("[%1]: %2").arg(texto.left(60), avisos.join(" | "));
                    // Only an accepted text replaces what the column is expected to hold after the
                    // save.
                    if (!recusado)
                        esperado[k] = texto;
                }
                ui::PromptScript respostas;
                QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
                QVERIFY2(!detalhe.isVisible(),
                         qPrintable(respostas.texts().join(" | ") + fx.erros.join(" | ")));
            });
            // Read back from the database after the editor closed, so this checks the full path
            // and not just the in-memory row.
            for (int k = 0; k < 2; ++k) {
                const QString coluna =
                    k ? QStringLiteral("SQL_CARNE_COM_OSSO") : QStringLiteral("SQL_CODIGO_BARRAS");
                const QString lido = fx.gravado(1, coluna).toString();
                if (lido.toUtf8() != esperado[k].toUtf8())
                    inesperados << QStringLiteral("%1 [%2]: read back [%3]")
                                       .arg(coluna, esperado[k].left(60), lido.left(60));
            }
        }
        qInfo("%d SQL texts saved through the editor, %d refused", coladas, recusados);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.mid(0, 10).join(u'\n')));
        QVERIFY_NO_ERRORS(fx.erros);
        // The UPDATE must carry both columns as named bind parameters.
        for (const QString& coluna :
             {QStringLiteral(":SQL_CODIGO_BARRAS"), QStringLiteral(":SQL_CARNE_COM_OSSO")})
            VERIFY_TRACED(fx.trace(), QStringLiteral("UPDATE /*PRG #4882*/ KAVRO_PCP.PARAMETROS"),
                          coluna);
        // These fragments must never appear in traced statement text; if pasted texts were spliced
        // into SQL, hostile inputs containing them would show up here.
        for (const QString& marca : {QStringLiteral("DROP TABLE"), QStringLiteral("UNION SELECT"),
                                     QStringLiteral("'1'='1")})
            VERIFY_NOT_TRACED(fx.trace(), marca);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot in turn.
QTEST_MAIN(TstHostil)
#include "tst_hostil.moc"
