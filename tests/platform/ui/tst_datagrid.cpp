/*
 * Tests ui::DataGrid over a ui::DatasetModel bound to the query of an ItemTable fixture, using
 * real key presses, mouse clicks, drags and resizes. Each test checks both what the model shows
 * and what the fixture stores. init builds a fresh table, fixes the C locale and routes every
 * reported error into m_errors. cleanup undoes this and destroys the grid, then the model, then
 * the table. Most tests go through showGrid, but the sizing tests build the model by hand so they
 * can set a batch size first. Assertions read the dataset's current row and state, and use
 * stored() to see what was actually posted, with stored(n) holding model row n-1.
 */
#include "ItemTable.h"
#include "NoErrors.h"
#include "platform/db/Field.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridDelegate.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormatSettings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using Column = ui::DatasetModel::Column;
using CellKind = ui::DatasetModel::CellKind;

// Each private slot runs as one test; init and cleanup run around every one of them, so no grid,
// model or row change carries over between tests.
class TstDataGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsCaptionsWidthsAndHiddenColumns();
    void displayFormatsInCells();
    void readOnlyAndEditableCells();
    void typingIntoACellWritesTheField();
    void textCellTakesWhatItsColumnHolds();
    void finishFocusedControlWritesAnOpenCellEditor();
    void checkBoxCellTogglesTheField();
    void buttonCellRunsItsActionOnItsRow();
    void lookupCellShowsAndWritesTheKey();
    void titleClickIsSignalled();
    void multiSelectionGivesBookmarks();
    void cellPainterDrawsOverCells();
    void columnsFitTitlesAndCellsAndShareTheWidth();
    void columnsWithoutRoomKeepWhatTheyNeed();
    void columnsAreSizedFromTheFetchedRowsOnly();
    void aTallGridReadsTheRowsItShows();

private:
    // Needs init to have built m_table; replaces any model and grid from earlier in the same test.
    void showGrid(const QList<Column>& columns);
    // The first key opens the cell's editor, the rest go to it, Return commits.
    void typeIntoCell(const QString& text)
    {
        QTest::keyClicks(m_grid.get(), text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // Fails the test when the first key did not open an editor, for example on a read-only
        // grid, since focus then stays on the grid.
        QVERIFY(editor != m_grid.get());
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the commit and close that follow Return run before the caller reads the dataset.
        QCoreApplication::processEvents();
    }
    QPoint cellCenter(int row, int column) const
    {
        // visualRect is in viewport coordinates, so callers must click on m_grid->viewport(), not
        // on the grid itself.
        return m_grid->visualRect(m_model->index(row, column)).center();
    }

    // Owns the query the model points at, so it must outlive m_model and m_grid.
    std::unique_ptr<ItemTable> m_table;
    std::unique_ptr<ui::DatasetModel> m_model;
    std::unique_ptr<ui::DataGrid> m_grid;
    // Filled by the ErrorRouter handler set in init; tests compare it whole, so any extra message
    // fails them.
    QStringList m_errors;
};

void TstDataGrid::init()
{
    // The C locale keeps separators predictable; displayFormatsInCells switches it mid-test, and
    // cleanup puts the default back.
    ui::FormatSettings::setLocale(QLocale::c());
    m_table = std::make_unique<ItemTable>();
    m_errors.clear();
    // The handler captures this, so cleanup clears it before anything else is torn down.
    ui::ErrorRouter::setHandler(
        [this](const std::exception& e) { m_errors << ui::ErrorRouter::messageOf(e); });
}

void TstDataGrid::cleanup()
{
    ui::ErrorRouter::setHandler({});
    // The grid holds the model and the model holds the query by raw pointer, so they go in this
    // order.
    m_grid.reset();
    m_model.reset();
    m_table.reset();
    ui::FormatSettings::setLocale(QLocale());
}

void TstDataGrid::showGrid(const QList<Column>& columns)
{
    m_model = std::make_unique<ui::DatasetModel>();
    m_model->setColumns(columns);
    // The query stays owned by m_table; the model only refers to it.
    m_model->setDataset(&m_table->query());
    m_grid = std::make_unique<ui::DataGrid>();
    m_grid->setDatasetModel(m_model.get());
    m_grid->resize(600, 300);
    m_grid->show();
    m_grid->activateWindow();
    // Key clicks go to the focus widget, so the window must be active before any test types.
    QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
}

void TstDataGrid::columnsCaptionsWidthsAndHiddenColumns()
{
    Column id{QStringLiteral("ID"), QStringLiteral("Código")};
    // A hidden column still counts in columnCount; it only gets isColumnHidden on the view.
    id.visible = false;
    Column name{QStringLiteral("NOME"), QStringLiteral("Nome")};
    name.width = 157;
    showGrid({id, name, {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    QVERIFY(m_grid->isColumnHidden(0));
    QVERIFY(!m_grid->isColumnHidden(1));
    // A column's own width is its least: with no room to share it is exact.
    m_grid->resize(120, 300);
    // QTRY because the grid refits its columns after the resize rather than during it.
    QTRY_COMPARE(m_grid->columnWidth(1), 157);
    QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // Hidden columns stay hidden when the columns are set again.
    m_model->setColumns({id, name});
    QVERIFY(m_grid->isColumnHidden(0));
    // The count follows the new column list, here two columns.
    QCOMPARE(m_model->columnCount(), 2);
}

void TstDataGrid::displayFormatsInCells()
{
    Column value{QStringLiteral("VALOR"), QStringLiteral("Valor")};
    // Row 0 holds 1234.5, so this format gives "1,234.50" under the C locale and "1.234,50" under
    // the Brazilian one.
    value.displayFormat = QStringLiteral("##,###,##0.00");
    showGrid({value,
              {QStringLiteral("DATA"), QStringLiteral("Data")},
              {QStringLiteral("INICIO"), QStringLiteral("Início")}});
    // Set on the field after the grid is shown: data() reads the field's format on each call, so
    // no refresh is needed.
    m_table->query()
        .fieldByName(QStringLiteral("INICIO"))
        ->setDisplayFormat(QStringLiteral("0.000"));
    QCOMPARE(m_model->index(0, 0).data().toString(), QStringLiteral("1,234.50"));
    QCOMPARE(m_model->index(2, 0).data().toString(), QStringLiteral("-1.50"));
    // Row 1's VALOR is null, and a null shows as an empty string rather than a formatted zero.
    QCOMPARE(m_model->index(1, 0).data().toString(), QString());
    // DATA has no display format, so the default date format is used.
    QCOMPARE(m_model->index(0, 1).data().toString(), QStringLiteral("07/03/2024"));
    QCOMPARE(m_model->index(0, 2).data().toString(), QStringLiteral("0.125"));
    // Only the shared settings change; the next data() calls already use the new separators.
    ui::FormatSettings::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(m_model->index(0, 0).data().toString(), QStringLiteral("1.234,50"));
    QCOMPARE(m_model->index(0, 2).data().toString(), QStringLiteral("0,125"));
}

void TstDataGrid::readOnlyAndEditableCells()
{
    Column locked{QStringLiteral("ID"), QStringLiteral("Código")};
    locked.readOnly = true;
    showGrid({locked, {QStringLiteral("NOME"), QStringLiteral("Nome")}});
    const QModelIndex name = m_model->index(0, 1);
    QVERIFY(!(m_model->flags(name) & Qt::ItemIsEditable)); // the model starts read-only
    // setData refuses as well, not just the flags, so a read-only grid cannot be written through
    // the model either.
    QVERIFY(!m_model->setData(name, QStringLiteral("x")));
    // Editability is switched on the grid but shows in the model's flags, so the grid passes it on
    // to the model.
    m_grid->setReadOnly(false);
    QVERIFY(m_model->flags(name) & Qt::ItemIsEditable);
    // A column marked readOnly stays locked even in an editable grid.
    QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable));
    // A read-only field also blocks editing; the flags read it live, with no new setColumns.
    m_table->query().fieldByName(QStringLiteral("NOME"))->setReadOnly(true);
    QVERIFY(!(m_model->flags(name) & Qt::ItemIsEditable));
    // None of these checks or refused writes put the dataset into edit.
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
}

void TstDataGrid::typingIntoACellWritesTheField()
{
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")},
              {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    m_grid->setReadOnly(false);
    // Row 1, column VALOR; typing moves the dataset to that row.
    m_grid->setCurrentIndex(m_model->index(1, 1));
    typeIntoCell(QStringLiteral("7.25"));
    QCOMPARE(m_table->query().currentRow(), 1);
    // The value is written but not posted yet, so the dataset stays in Edit until the row is left.
    QCOMPARE(m_table->query().state(), db::DatasetState::Edit);
    QCOMPARE(m_table->query().value(QStringLiteral("VALOR")).toDouble(), 7.25);
    QCOMPARE(m_model->index(1, 1).data().toString(), QStringLiteral("7.25"));
    // Leaving the row posts it.
    m_grid->setCurrentIndex(m_model->index(2, 1));
    QCOMPARE(m_table->stored(2, QStringLiteral("VALOR")).toDouble(), 7.25);
    // A value the field refuses is reported and changes nothing.
    typeIntoCell(QStringLiteral("abc"));
    // The message comes through ErrorRouter into m_errors rather than as an exception out of the
    // editor.
    QCOMPARE(m_errors,
             QStringList{QStringLiteral("'abc' não é um número válido para o campo \"Valor\".\r"
                                        "Informe só algarismos, com \".\" separando as casas "
                                        "decimais.")});
    // The dataset is now on row 2, whose VALOR keeps its stored -1.5.
    QCOMPARE(m_table->query().value(QStringLiteral("VALOR")).toDouble(), -1.5);
}

// NOME is VARCHAR2(20): the cell's editor takes 20 characters, and a longer
// value reaching the model is refused by the column's title.
void TstDataGrid::textCellTakesWhatItsColumnHolds()
{
    // The title's '&' does not appear in the error message below, which names the field "Nome".
    showGrid({{QStringLiteral("NOME"), QStringLiteral("&Nome")}});
    m_grid->setReadOnly(false);
    m_grid->setCurrentIndex(m_model->index(0, 0));
    // The editor stops at 20 characters, so the extra five are dropped without any error.
    typeIntoCell(QString(25, u'x'));
    QVERIFY_NO_ERRORS(m_errors);
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QString(20, u'x'));

    // A direct setData bypasses the editor's limit, so the length check in the model is what
    // refuses this value.
    QVERIFY(!m_model->setData(m_model->index(1, 0), QString(21, u'y')));
    QCOMPARE(m_errors, QStringList{QStringLiteral("O texto é longo demais para o campo \"Nome\".\r"
                                                  "O campo aceita no máximo 20 caracteres.")});
    // Leaving row 0 posts it; row 1 was refused, so it keeps "dois".
    m_grid->setCurrentIndex(m_model->index(2, 0));
    QCOMPARE(m_table->stored(1, QStringLiteral("NOME")).toString(), QString(20, u'x'));
    QCOMPARE(m_table->stored(2, QStringLiteral("NOME")).toString(), QStringLiteral("dois"));
}

void TstDataGrid::finishFocusedControlWritesAnOpenCellEditor()
{
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")}});
    m_grid->setReadOnly(false);
    m_grid->setCurrentIndex(m_model->index(0, 0));
    QTest::keyClicks(m_grid.get(), QStringLiteral("z"));
    // QPointer because finishing the edit may delete the editor.
    QPointer<QWidget> editor = QApplication::focusWidget();
    // The editor lives inside the viewport, so the focused control is a child of the grid, not the
    // grid itself.
    QVERIFY(m_grid->viewport()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("eta"));
    // Returns true and commits the open editor's text, "z" plus "eta", into the field.
    QVERIFY(ui::finishFocusedControl(m_grid.get()));
    QCOMPARE(m_table->query().value(QStringLiteral("NOME")).toString(), QStringLiteral("zeta"));
    // After the commit the editor is either deleted or hidden.
    QVERIFY(!editor || !editor->isVisible());
}

void TstDataGrid::checkBoxCellTogglesTheField()
{
    Column active{QStringLiteral("ATIVO"), QStringLiteral("Ativo")};
    active.kind = CellKind::CheckBox;
    // With postOnToggle each toggle is posted at once, so the state is back to Browse right after
    // a click.
    active.postOnToggle = true;
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")}, active});
    QCOMPARE(m_model->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m_model->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Row 2's ATIVO is null, so the cell has no check state at all rather than Unchecked.
    QVERIFY(!m_model->index(2, 1).data(Qt::CheckStateRole).isValid());
    // Read-only grid: a click changes nothing.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(0, 1));
    QCOMPARE(m_table->stored(1, QStringLiteral("ATIVO")).toInt(), 1);

    m_grid->setReadOnly(false);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(0, 1));
    // Row 0 went from 1 to 0 and is already stored.
    QCOMPARE(m_table->stored(1, QStringLiteral("ATIVO")).toInt(), 0);
    QCOMPARE(m_table->query().state(), db::DatasetState::Browse);
    // A click on another column does not toggle.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(1, 0));
    QCOMPARE(m_table->stored(2, QStringLiteral("ATIVO")).toInt(), 0);
    // Space toggles while the column is selected.
    m_grid->setCurrentIndex(m_model->index(1, 1));
    // Space toggles the current row's box, which is row 1, so stored(2).
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QCOMPARE(m_table->stored(2, QStringLiteral("ATIVO")).toInt(), 1);
    QCOMPARE(m_model->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // An empty cell stays empty.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
    // A click on the null cell neither sets it nor reports an error.
    QVERIFY(m_table->stored(3, QStringLiteral("ATIVO")).isNull());
    QVERIFY_NO_ERRORS(m_errors);
}

void TstDataGrid::buttonCellRunsItsActionOnItsRow()
{
    Column user{QStringLiteral("NOME"), QStringLiteral("Usuário")};
    user.kind = CellKind::Button;
    QStringList clickedOn;
    // Reads the dataset's current row when the action runs, so the result shows which row the
    // dataset was on at the click.
    user.onButtonClick = [this, &clickedOn] {
        clickedOn << m_table->query().value(QStringLiteral("NOME")).toString();
    };
    showGrid({user, {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    const QRect cell = m_grid->visualRect(m_model->index(1, 0));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                      ui::DataGridDelegate::buttonRect(cell).center());
    QCOMPARE(clickedOn, QStringList{QStringLiteral("dois")});
    // The click also made row 1 current, and the action ran after that move.
    QCOMPARE(m_table->query().currentRow(), 1);
    // The text part of the cell is no button.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    QCOMPARE(clickedOn.size(), 1);
    // A button cell still shows the field's text.
    QCOMPARE(m_model->index(1, 0).data().toString(), QStringLiteral("dois"));
}

void TstDataGrid::lookupCellShowsAndWritesTheKey()
{
    db::Query types(QStringLiteral("Data_Base"),
                    {QStringLiteral("SELECT 'S' CODIGO, 'Serial' DESCRICAO FROM DUAL UNION ALL"),
                     QStringLiteral("SELECT 'N', 'Rede' FROM DUAL")});
    types.open();
    Column type{QStringLiteral("TIPO"), QStringLiteral("Tipo")};
    type.kind = CellKind::LookUp;
    // The cell stores CODIGO and shows DESCRICAO: 'S' shows as "Serial" and 'N' as "Rede".
    type.lookup = ui::LookupSource(&types, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")}, type});
    QCOMPARE(m_model->index(0, 1).data().toString(), QStringLiteral("Serial"));
    QCOMPARE(m_model->index(1, 1).data().toString(), QStringLiteral("Rede"));
    QCOMPARE(m_model->index(2, 1).data().toString(), QString()); // 'X' is not listed
    m_grid->setReadOnly(false);
    const QModelIndex cell = m_model->index(2, 1);
    m_grid->setCurrentIndex(cell);
    // Opens the lookup editor directly, without typing a key.
    m_grid->edit(cell);
    auto* combo = m_grid->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    // Row 2 holds 'X', which is not in the list, so nothing is selected.
    QCOMPARE(combo->currentIndex(), -1);
    // Index 1 is the second row of the lookup query, key 'N'.
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits when the key is handled
    QCOMPARE(m_table->query().value(QStringLiteral("TIPO")).toString(), QStringLiteral("N"));
    // The cell now shows the description of the key it stored.
    QCOMPARE(m_model->index(2, 1).data().toString(), QStringLiteral("Rede"));
}

void TstDataGrid::titleClickIsSignalled()
{
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")},
              {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    QSignalSpy spy(m_grid.get(), &ui::DataGrid::titleClicked);
    QHeaderView* header = m_grid->horizontalHeader();
    // Five pixels into section 1, in header viewport coordinates.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(spy.size(), 1);
    // The signal's argument is the column index.
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(m_table->query().currentRow(), 0); // the rows stay where they are
}

void TstDataGrid::multiSelectionGivesBookmarks()
{
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")}});
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(0, 0));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(2, 0));
    // Ctrl does not add to the selection here, so only the last clicked row is selected.
    QCOMPARE(m_grid->selectedRowNumbers(), QList<int>{2}); // single selection by default

    m_grid->setMultiSelect(true);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCenter(0, 0));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(2, 0));
    QCOMPARE(m_grid->selectedRowNumbers(), (QList<int>{0, 2}));
    // The current row follows the last click.
    QCOMPARE(m_table->query().currentRow(), 2);
    // One bookmark per selected row, in row order.
    const QList<db::Bookmark> marks = m_grid->selectedBookmarks();
    QCOMPARE(marks.size(), 2);
    // Taking the bookmarks moves neither the current row nor the selection.
    QCOMPARE(m_table->query().currentRow(), 2);
    QCOMPARE(m_grid->selectedRowNumbers(), (QList<int>{0, 2}));
    QStringList names;
    // Each gotoBookmark moves the dataset, so the names read back come out in selection order:
    // "um" then "tres".
    for (db::Bookmark mark : marks) {
        m_table->query().gotoBookmark(mark);
        names << m_table->query().value(QStringLiteral("NOME")).toString();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("um"), QStringLiteral("tres")}));
}

void TstDataGrid::cellPainterDrawsOverCells()
{
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Nome")},
              {QStringLiteral("ATIVO"), QStringLiteral("Ativo")}});
    QList<QModelIndex> painted;
    m_grid->setCellPainter([&painted](QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
        painted << index;
        if (index.column() == 1)
            painter.fillRect(option.rect, Qt::red);
    });
    // grab() paints the viewport at once, so the painter calls are counted here without waiting.
    const QImage image = m_grid->viewport()->grab().toImage();
    // Called once per cell: three rows by two columns.
    QCOMPARE(painted.size(), 6);
    const QPoint inside = cellCenter(1, 1);
    // The red fill shows, so the painter draws after the cell's own drawing and not under it.
    QCOMPARE(image.pixelColor(inside), QColor(Qt::red));
    // Column 0 is painted too but left unchanged.
    QVERIFY(image.pixelColor(cellCenter(1, 0)) != QColor(Qt::red));
}

namespace {

// The width a cell needs to show the text whole: the style's margins at both
// sides of the text, as the grid draws it.
int textWidth(const QWidget* widget, const QString& text)
{
    // If the margin were 2, a text 100 pixels wide would need 100 + 2 * (2 + 1) = 106.
    const int margin = widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget);
    return widget->fontMetrics().horizontalAdvance(text) + 2 * (margin + 1);
}

// Likewise for a title.
int titleWidth(const QHeaderView* header, const QString& text)
{
    // Uses the header's own font and margin, which can differ from the cells'.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// Sums only the shown columns, the ones that share the viewport's width.
int widthOfVisibleColumns(const ui::DataGrid& grid)
{
    int sum = 0;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            sum += grid.columnWidth(column);
    return sum;
}

} // namespace

void TstDataGrid::columnsFitTitlesAndCellsAndShareTheWidth()
{
    const QString longName = QStringLiteral("Costela Janela c/ Osso");
    const QString longTitle = QStringLiteral("Formato Número Caixa Etiqueta");
    // Closing first and reopening afterwards makes the query read the updated name.
    m_table->query().close();
    m_table->database().exec(QStringLiteral("UPDATE ITEM SET NOME = :n WHERE ID = 2"),
                             {{QStringLiteral("n"), longName}});
    m_table->query().open();
    showGrid({{QStringLiteral("ID"), longTitle},
              {QStringLiteral("NOME"), QStringLiteral("Nome")},
              {QStringLiteral("TIPO"), QStringLiteral("T")}});
    QHeaderView* header = m_grid->horizontalHeader();
    // Neither the long title over short codes nor the long name is cut.
    QTRY_VERIFY(m_grid->columnWidth(0) >= titleWidth(header, longTitle));
    QVERIFY(m_grid->columnWidth(1) >= textWidth(m_grid.get(), longName));
    // A one-letter title still gets at least the width its title needs.
    QVERIFY(m_grid->columnWidth(2) >= titleWidth(header, QStringLiteral("T")));
    // The room left over is shared: the columns fill the grid's width.
    QCOMPARE(widthOfVisibleColumns(*m_grid), m_grid->viewport()->width());
    // The fit keeps Interactive mode, so the user can still drag the column edges.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);

    // A wider grid shares the new room; a column the user resized keeps its width.
    const int nameWidth = m_grid->columnWidth(1);
    m_grid->resize(900, 300);
    QTRY_COMPARE(widthOfVisibleColumns(*m_grid), m_grid->viewport()->width());
    // The extra 300 pixels are shared, so the name column grows too.
    QVERIFY(m_grid->columnWidth(1) > nameWidth);
    // One pixel left of section 2's start is the right edge of section 1, where the header starts
    // a resize.
    const int edge = header->sectionViewportPosition(2) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, header->height() / 2));
    // The drag moves the edge 40 pixels to the left.
    QTest::mouseMove(header->viewport(), QPoint(edge - 40, header->height() / 2));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {},
                        QPoint(edge - 40, header->height() / 2));
    const int chosen = m_grid->columnWidth(1);
    // The message prints the width if the check fails.
    QVERIFY2(chosen < nameWidth + 200, qPrintable(QString::number(chosen)));
    m_grid->resize(700, 300);
    QTRY_COMPARE(widthOfVisibleColumns(*m_grid), m_grid->viewport()->width());
    // After the next share of room the dragged column keeps the width the user gave it.
    QCOMPARE(m_grid->columnWidth(1), chosen);
}

void TstDataGrid::columnsWithoutRoomKeepWhatTheyNeed()
{
    const QString longName = QStringLiteral("Paleta Bovina Desossada Resfriada Embalada");
    m_table->query().close();
    m_table->database().exec(QStringLiteral("UPDATE ITEM SET OBS = :o WHERE ID = 3"),
                             {{QStringLiteral("o"), longName}});
    m_table->query().open();
    // Stretched by the window: the fit takes over, so nothing is cut.
    showGrid({{QStringLiteral("NOME"), QStringLiteral("Estação Trabalho")},
              {QStringLiteral("OBS"), QStringLiteral("Observação")}});
    // Stretch would squeeze the columns into 200 pixels; the grid's fit still keeps what each one
    // needs.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->resize(200, 300);
    QTRY_VERIFY(m_grid->columnWidth(1) >= textWidth(m_grid.get(), longName));
    QVERIFY(m_grid->columnWidth(0) >=
            titleWidth(m_grid->horizontalHeader(), QStringLiteral("Estação Trabalho")));
    // The grid scrolls sideways instead.
    QVERIFY(widthOfVisibleColumns(*m_grid) > m_grid->viewport()->width());
    // The scroll bar's range is updated later, hence QTRY.
    QTRY_VERIFY(m_grid->horizontalScrollBar()->maximum() > 0);
}

void TstDataGrid::columnsAreSizedFromTheFetchedRowsOnly()
{
    const QString longest = QStringLiteral("Costela Janela com Osso Resfriada Embalada");
    m_table->query().close();
    // Adds 390 rows with IDs 10 to 399; only the last one has the long OBS.
    for (int id = 10; id < 400; ++id)
        m_table->database().exec(
            QStringLiteral("INSERT INTO ITEM (ID, NOME, OBS) VALUES (:id, 'linha', :obs)"),
            {{QStringLiteral("id"), double(id)},
             {QStringLiteral("obs"),
              id == 399 ? QVariant(longest) : QVariant(QStringLiteral("x"))}});
    m_table->query().open();
    const int readByOpening = m_table->query().fetchedCount();
    // Opening reads only part of the rows, so the long last row is not read yet.
    QVERIFY(readByOpening < 390);
    m_model = std::make_unique<ui::DatasetModel>();
    // Each fetchMore brings 20 more rows into the model.
    m_model->setBatchSize(20);
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("Código")},
                         {QStringLiteral("OBS"), QStringLiteral("Obs")}});
    m_model->setDataset(&m_table->query());
    m_grid = std::make_unique<ui::DataGrid>();
    m_grid->setDatasetModel(m_model.get());
    m_grid->resize(260, 200);
    m_grid->show();
    // Only exposure is waited for: this test types nothing.
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QTRY_COMPARE(widthOfVisibleColumns(*m_grid), m_grid->viewport()->width());
    // Gives any pending fit a moment to run, and maybe read rows, before the count is checked.
    QTest::qWait(20);
    // Fitting read no row the query had not read when it opened.
    QCOMPARE(m_table->query().fetchedCount(), readByOpening);
    // The column is sized without the unread long row.
    QVERIFY(m_grid->columnWidth(1) < textWidth(m_grid.get(), longest));

    // Once the long row is fetched, its column widens to hold it.
    m_grid->scrollToBottom();
    // Pulls every remaining row into the model, the long one included.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    // Scrolls again, now to the real last row, so that it is shown.
    m_grid->scrollToBottom();
    QTRY_VERIFY(m_grid->columnWidth(1) >= textWidth(m_grid.get(), longest));
}

// Opening reads a first screen only; a grid taller than that fills itself
// from the query, and reads no further than it shows.
void TstDataGrid::aTallGridReadsTheRowsItShows()
{
    m_table->query().close();
    for (int id = 10; id < 400; ++id)
        m_table->database().exec(
            QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (:id, 'linha')"),
            {{QStringLiteral("id"), double(id)}});
    m_table->query().open();
    const int readByOpening = m_table->query().fetchedCount();
    m_model = std::make_unique<ui::DatasetModel>();
    m_model->setBatchSize(20);
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("Código")}});
    m_model->setDataset(&m_table->query());
    m_grid = std::make_unique<ui::DataGrid>();
    m_grid->setDatasetModel(m_model.get());
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // Tall enough for readByOpening + 30 rows, more than opening read.
    m_grid->resize(260, rowHeight * (readByOpening + 30));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // The grid fetches in batches of 20 until its rows fill the viewport.
    QTRY_VERIFY(m_model->rowCount() > readByOpening + 20);
    const QModelIndex bottom =
        m_grid->indexAt(QPoint(5, m_grid->viewport()->height() - rowHeight / 2));
    QVERIFY(bottom.isValid());
    QVERIFY(bottom.row() > readByOpening);
    // The bottom row has a value, so the rows read to fill the grid hold real data.
    QVERIFY(!bottom.data().toString().isEmpty());
    // Filling the visible rows reads nowhere near all 390 inserted rows.
    QVERIFY(m_table->query().fetchedCount() < 200);
}

// Creates the application the widgets need and runs every private slot.
QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
