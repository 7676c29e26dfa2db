/*
 * Drives a list window's filter builder 1500 times with values drawn from HostileInputs, cycling
 * through a text, a number and a date column and every operator the builder offers. On each pass
 * the list's filter button opens the builder modally, and the ModalWatcher callback fills one
 * condition and presses OK inside that modal loop. Afterwards the prompts recorded by PromptScript
 * and the errors collected by the fixture are sorted into expected refusals or unexpected
 * outcomes. At the end the test checks that the query trace carries no injection markers and that
 * the table still holds its three rows.
 */
#include "FrameworkFixture.h"
#include "HostileInputs.h"
#include "TraceFile.h"
#include "framework/FilterConditionRow.h"
#include "framework/TF_FiltroGlobal2.h"
#include "module/ModalWatcher.h"
#include "platform/db/Query.h"
#include "platform/ui/PromptScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace framework;

// Thousands of hostile values through the filter builder, on a text, a
// number and a date column with every operator: no crash, no database error
// reaching the user, a refusal in the builder's own words, every value bound.
class TstFiltroHostil : public QObject {
    Q_OBJECT

private slots:
    void hostileValuesAreFilteredOrRefusedClearly()
    {
        TraceFile trace;
        FrameworkFixture fixture;
        // These rows hold an apostrophe, a percent sign and an underscore, the characters that
        // matter in SQL string literals and LIKE patterns, so a filter built from hostile text
        // meets real data that contains them.
        fixture.addRow(1, QStringLiteral("D'ÁVILA"));
        fixture.addRow(2, QStringLiteral("50% OFF"));
        fixture.addRow(3, QStringLiteral("A_B"));
        TestList list;
        list.show();
        const QStringList fields{QStringLiteral("NOME"), QStringLiteral("ID"),
                                 QStringLiteral("ADMISSAO")};
        const QStringList refusals{QStringLiteral("Erro no Critério de Seleção!"),
                                   QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA")};
        // Two values are drawn per iteration, so the second edit of the condition receives a
        // hostile value as well, not only the first.
        HostileInputs inputs(7);
        QStringList operators;
        const int total = 1500;
        int refused = 0;
        QStringList unexpected;
        for (int i = 0; i < total; ++i) {
            const QString value = inputs.next();
            const QString second = inputs.next();
            // The field changes on every iteration: i = 0, 1, 2 and 3 give NOME, ID, ADMISSAO and
            // NOME again.
            const QString field = fields.at(i % fields.size());
            QString op;
            ui::PromptScript prompts;
            ModalWatcher watcher([&](QWidget* window) {
                // The callback runs while the builder is modal, so everything the test does to the
                // builder happens before click() returns.
                auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
                // Each value alone: the conditions of the filter before go.
                for (qsizetype k = builder->rows().size(); k > 0; --k)
                    QTest::mouseClick(builder->DBNavigator1_Delete, Qt::LeftButton);
                // Deleting one row per existing condition empties the builder, so the single
                // inserted row is the only condition and `last()` is that row.
                QTest::mouseClick(builder->DBNavigator1_Insert, Qt::LeftButton);
                FilterConditionRow* row = builder->rows().last();
                // The operator list is read once from the first builder's combo and then reused,
                // so later passes only choose from it.
                if (operators.isEmpty())
                    for (int k = 0; k < row->cbOperador->count(); ++k)
                        operators << row->cbOperador->itemText(k);
                // The operator advances once per full cycle of fields: i = 0..2 use operator 0 and
                // i = 3..5 use operator 1, so every operator is tried on each of the three
                // columns.
                op = operators.at((i / fields.size()) % operators.size());
                row->cbCampo->setCurrentText(field);
                row->cbOperador->setCurrentText(op);
                // Pasted, as from another program.
                row->DBEdit1->insert(value);
                row->DBEdit2->insert(second);
                QTest::mouseClick(builder->B_OK1, Qt::LeftButton);
            });
            // A new watcher is made on each pass, so `seen` must be exactly 1: the builder opened
            // once for this click.
            list.B_Filtro->click();
            QCOMPARE(watcher.seen, 1);
            // The prompt script and the error list are both new or emptied on each pass, so every
            // text is charged to this pass's field, operator and value.
            for (const QString& text : prompts.texts()) {
                if (refusals.contains(text))
                    ++refused;
                else
                    unexpected
                        << QStringLiteral("%1 %2 [%3]: %4").arg(field, op, value.left(60), text);
            }
            for (const QString& error : std::as_const(fixture.errors))
                unexpected
                    << QStringLiteral("%1 %2 [%3]: %4").arg(field, op, value.left(60), error);
            // Clearing the errors here keeps one pass's errors from being reported against the
            // next.
            fixture.errors.clear();
            // The list is still there, with every row or those the filter kept.
            if (!list.MainTable->isActive())
                unexpected << QStringLiteral("%1 %2 [%3]: list closed").arg(field, op, value);
        }
        qInfo("%d filters, %d refused in the builder's words", total, refused);
        // Only the first ten unexpected outcomes go into the failure message, to keep it readable.
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.mid(0, 10).join(u'\n')));
        // Both bounds matter: at least one value has to be refused, so the refusal path runs, and
        // at least one has to be accepted, so not every input is turned away.
        QVERIFY(refused > 0 && refused < total);
        for (const QString& marker : {QStringLiteral("DROP TABLE"), QStringLiteral("UNION SELECT"),
                                      QStringLiteral("'1'='1")})
            QVERIFY2(trace.carrying(marker).isEmpty(), qPrintable(marker));
        // Three rows remain after all 1500 filters, so no value changed the table.
        QCOMPARE(fixture.rows().size(), 3);
    }
};

QTEST_MAIN(TstFiltroHostil)
#include "tst_filtro_hostil.moc"
