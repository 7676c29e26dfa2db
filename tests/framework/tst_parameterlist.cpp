/*
 * Tests the parameter list window over the demo database. The test first checks the toolbar state
 * and that the rows come in company-code order. It then checks that clicking the second column
 * title sorts by RAZAO_SOCIAL. Last, it checks that a filter built in the modal filter window
 * opened by Ctrl+F leaves only the first name and keeps that sort.
 */
#include "ErpTestDatabase.h"
#include "framework/FilterConditionRow.h"
#include "framework/TF_FiltroGlobal2.h"
#include "module/ModalWatcher.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace framework;

// The parameter list as the host shows it: toolbar, title-click sorting and
// the filter over the demo rows.
class TstParameterList : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and cleanup after it, so every test runs on a
    // demo database of its own.
    void init() { m_db = std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo); }
    void cleanup() { m_db.reset(); }

    void sortsAndFiltersTheDemoRows()
    {
        TF_Parametro list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.B_Localiza->isHidden());
        QVERIFY(list.B_Print->isHidden());
        QVERIFY(list.B_Altera->isEnabled());
        QCOMPARE(column(list, 0),
                 m_db->rows(
                     QStringLiteral("select CODIGO_EMPRESA from KAVRO_PCP.PARAMETROS order by 1")));

        QHeaderView* header = list.DBGrid1->horizontalHeader();
        // Clicks 5 pixels inside section 1, at half the header's height, so the click lands on the
        // second column's title rather than on a section border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // The chosen sort shows up as the last line of the main table's SQL text.
        QCOMPARE(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\""));
        const QStringList byName = m_db->rows(QStringLiteral(
            "select E.RAZAO_SOCIAL from KAVRO_PCP.PARAMETROS P join KAVRO_FIS.EMPRESA E on "
            "E.CODIGO_EMPRESA = P.CODIGO_EMPRESA order by 1"));
        QCOMPARE(column(list, 1), byName);
        // There must be more than one name, or narrowing the grid down to one row would prove
        // nothing.
        QVERIFY(byName.size() > 1);

        const QString first = byName.first();
        // The callback runs on the modal window that Ctrl+F opens. It inserts one condition row,
        // RAZAO_SOCIAL IGUAL the first sorted name, then confirms with OK.
        ModalWatcher watcher([&](QWidget* window) {
            auto* builder = qobject_cast<TF_FiltroGlobal2*>(window);
            QTest::mouseClick(builder->DBNavigator1_Insert, Qt::LeftButton);
            FilterConditionRow* row = builder->rows().last();
            row->cbCampo->setCurrentText(QStringLiteral("RAZAO_SOCIAL"));
            row->cbOperador->setCurrentText(QStringLiteral("IGUAL"));
            row->DBEdit1->setText(first); // accents: no key clicks
            QTest::mouseClick(builder->B_OK1, Qt::LeftButton);
        });
        QTest::keyClick(list.DBGrid1, 'f', Qt::ControlModifier);
        // seen counts the modal windows the watcher acted on, so exactly one filter window must
        // have opened.
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(column(list, 1), QStringList{first});
        // The filter must not reset the title-click sort.
        QCOMPARE(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\""));
    }

private:
    // Collects the display text of one model column, top to bottom. It moves the dataset to its
    // last record before reading rowCount.
    static QStringList column(TF_Parametro& list, int column)
    {
        list.MainTable->last();
        QStringList values;
        for (int row = 0; row < list.DS_MainTable->rowCount(); ++row)
            values.append(list.DS_MainTable->index(row, column).data().toString());
        return values;
    }

    std::unique_ptr<ErpTestDatabase> m_db;
};

QTEST_MAIN(TstParameterList)
#include "tst_parameterlist.moc"
