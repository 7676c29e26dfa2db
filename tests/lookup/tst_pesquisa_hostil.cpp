/*
 * Stress test: 6000 texts from HostileInputs go through TF_PesquisaGlobal5's search with
 * operators, case modes and columns rotated. Each Open shows the dialog modally, and the
 * ModalWatcher callback searches until a single hit closes it or the quota is met, so the outer
 * loop reopens it as often as needed. Errors are sorted per search into expected invalid-number
 * refusals and anything else; afterwards the trace must hold no injection markers and must show
 * :VALOR_PESQUISA bound.
 */
#include "HostileInputs.h"
#include "SearchTestKit.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "module/ModalWatcher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// The aliases become the grid titles and the ComboBox1 texts that search selects by name.
const QString kNames =
    QStringLiteral("select CODIGO \"Código\", NOME \"Nome\" from KAVRO.TST_PESQUISA");
const QStringList kModes{QStringLiteral("&Maiúsculas"), QStringLiteral("Mi&núsculas"),
                         QStringLiteral("&Idêntico")};
const QStringList kColumns{QStringLiteral("Nome"), QStringLiteral("Código")};

void search(QWidget& dialog, const QString& text, const QString& operatorText, const QString& mode,
            const QString& columnName)
{
    auto* edit = child<QLineEdit>(dialog, QStringLiteral("Word_Search"));
    edit->setFocus();
    edit->selectAll();
    // del() removes the selection, so the insert below replaces the previous text instead of
    // adding to it.
    edit->del();
    // Pasted, as a planner pastes from another program.
    edit->insert(text);
    auto* columns = child<QComboBox>(dialog, QStringLiteral("ComboBox1"));
    columns->setCurrentIndex(columns->findText(columnName));
    auto* operators = child<QComboBox>(dialog, QStringLiteral("ComboBox2"));
    operators->setCurrentIndex(operators->findText(operatorText));
    QTest::mouseClick(caseMode(dialog, mode), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_F3);
}

} // namespace

// Thousands of hostile texts through the search dialog, with every operator,
// case mode and column: no crash, no error but the refusal of a text compared
// with a number, and every value bound, never pasted into the statement.
class TstPesquisaHostil : public QObject {
    Q_OBJECT

private slots:
    void hostileTextsAreSearchedOrRefusedClearly()
    {
        HostileInputs inputs;
        SearchFixture fx(ErpTestDatabase::Content::SchemaOnly,
                         {QStringLiteral("D'Ávila"), QStringLiteral("50% off"),
                          QStringLiteral("a_c"), QStringLiteral("-- nota"), QStringLiteral("Ação"),
                          QStringLiteral("x;y"), QStringLiteral("abc")});
        TF_PesquisaGlobal5 dialog;
        const QStringList& operators = TF_PesquisaGlobal5::operadores;
        const int total = 6000;
        int tried = 0;
        int refused = 0;
        QStringList unexpected;
        QStringList texts;
        while (tried < total) {
            ModalWatcher watcher([&](QWidget* modal) {
                QVERIFY(activated(*modal));
                // A single hit closes the dialog: it is opened again.
                while (tried < total && dialog.isVisible()) {
                    const QString text = inputs.next();
                    // The counter cycles the operator fastest, then the case mode, then the
                    // column. With, say, 9 operators and the 3 modes, tried = 30 gives operator 30
                    // % 9 = 3, mode (30 / 9) % 3 = 0 and column (30 / 27) % 2 = 1, "Código".
                    const QString op = operators.at(tried % operators.size());
                    const QString mode = kModes.at((tried / operators.size()) % kModes.size());
                    const QString column =
                        kColumns.at((tried / (operators.size() * kModes.size())) % 2);
                    // Only the errors appended by this one search are classified below.
                    const qsizetype before = fx.errors.size();
                    search(dialog, text, op, mode, column);
                    ++tried;
                    texts << text;
                    for (qsizetype i = before; i < fx.errors.size(); ++i) {
                        // Only a number column refuses a text that is no number.
                        if (column == QStringLiteral("Código") &&
                            fx.errors.at(i) == QLatin1String("ORA-01722: invalid number"))
                            ++refused;
                        else
                            unexpected
                                << QStringLiteral("%1 %2 %3 [%4]: %5")
                                       .arg(column, op, mode, text.left(60), fx.errors.at(i));
                    }
                }
                // Once the quota is reached the dialog may still be open; rejecting it lets Open
                // return and the loop end.
                if (dialog.isVisible())
                    dialog.done(QDialog::Rejected);
            });
            dialog.Open(kNames, 2, 2, 4, pgWordSearch);
            // Each opening must have reached the callback exactly once.
            QCOMPARE(watcher.seen, 1);
        }
        qInfo("%d searches, %d refused as no number", tried, refused);
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.mid(0, 10).join(u'\n')));
        // At least one refusal proves that text really reached the numeric Código column.
        QVERIFY(refused > 0);
        QVERIFY(fx.prompts.isEmpty());
        // Every text went to the database bound.
        for (const QString& marker : {QStringLiteral("DROP TABLE"), QStringLiteral("UNION SELECT"),
                                      QStringLiteral("'1'='1")})
            QVERIFY2(fx.trace.carrying(marker).isEmpty(), qPrintable(marker));
        // Statements carrying :VALOR_PESQUISA, with that parameter bound, must appear in the
        // trace.
        QVERIFY(fx.trace.hasStatement(QStringLiteral(":VALOR_PESQUISA"),
                                      {QStringLiteral(":VALOR_PESQUISA")}));
    }
};

QTEST_MAIN(TstPesquisaHostil)
#include "tst_pesquisa_hostil.moc"
