/*
 * Filter dialog of a browse list. Each condition row edits one condition on a field of the list
 * query, and setCriteria and criteria convert between rows and FilterCriteria. Filtro reads the
 * query's fields, rebuilds the rows with them, saves the values of the list's own parameters and
 * shows the dialog. After OK the conditions become a statement with bound values, which is tried
 * on a scratch query and only then written into the list query, which is reopened.
 */
#include "TF_FiltroGlobal2.h"

#include "FilterConditionRow.h"
#include "FilterStatement.h"
#include "ToolbarStrip.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "ui_TF_FiltroGlobal2.h"

#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

namespace {

// Half of this, four rows, is the minimum height of the criteria grid.
constexpr int visibleRows = 8;

const QString selectionError = QStringLiteral("Erro no Critério de Seleção!");

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : ui::ModuleDialog(parent), m_ui(std::make_unique<Ui::TF_FiltroGlobal2>())
{
    m_ui->setupUi(this);
    Panel_ToolBar = new ToolbarStrip(this);
    B_OK1 = Panel_ToolBar->addButton(QStringLiteral("B_OK1"), QStringLiteral("&OK"), QString());
    B_Cancela1 = Panel_ToolBar->addButton(QStringLiteral("B_Cancela1"), QStringLiteral("&Cancela"),
                                          QString());
    // The toolbar goes above everything else in the main layout.
    m_ui->Layout_Principal->insertWidget(0, Panel_ToolBar);
    DBNavigator1_Insert = m_ui->DBNavigator1_Insert;
    DBNavigator1_Delete = m_ui->DBNavigator1_Delete;

    ui::ErrorRouter::connect(B_OK1, &QToolButton::clicked, this, [this] { done(Accepted); });
    ui::ErrorRouter::connect(B_Cancela1, &QToolButton::clicked, this, [this] { done(Rejected); });
    // A new row takes the focus in its field box, ready for the user to pick the field.
    ui::ErrorRouter::connect(DBNavigator1_Insert, &QToolButton::clicked, this,
                             [this] { Inserir()->cbCampo->setFocus(); });
    ui::ErrorRouter::connect(DBNavigator1_Delete, &QToolButton::clicked, this,
                             [this] { Excluir(); });
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::setCriteria(const FilterCriteria& criteria)
{
    // Kept so Filtro can rebuild the rows once the field list is known.
    m_pending = criteria;
    // The row list is emptied before its rows are deleted, so Inserir below appends to an empty
    // list.
    for (FilterConditionRow* row : std::exchange(m_rows, {}))
        delete row;
    for (const FilterCondition& condition : criteria)
        Inserir()->setCondition(condition);
}

FilterCriteria TF_FiltroGlobal2::criteria() const
{
    FilterCriteria result;
    for (const FilterConditionRow* row : m_rows)
        result.append(row->condition());
    return result;
}

FilterConditionRow* TF_FiltroGlobal2::Inserir()
{
    auto* row = new FilterConditionRow(m_fields, m_ui->Painel_Criterios);
    // Inserting at the row count keeps the rows, in condition order, ahead of any other items of
    // the layout.
    m_ui->Layout_Criterios->insertWidget(int(m_rows.size()), row);
    m_rows.append(row);
    // Example: a row 30 pixels high gives 30 * 8 / 2 = 120 pixels, four rows.
    m_ui->DBCtrlGrid1->setMinimumHeight(row->sizeHint().height() * visibleRows / 2);
    return row;
}

void TF_FiltroGlobal2::Excluir()
{
    if (m_rows.isEmpty())
        return;
    // The last row is the default; the loop keeps the last row that contains the focus.
    qsizetype index = m_rows.size() - 1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->isAncestorOf(focusWidget()))
            index = i;
    }
    delete m_rows.takeAt(index);
}

void TF_FiltroGlobal2::Filtro(db::Query& listQuery)
{
    m_fields.clear();
    QHash<QString, db::FieldType> types;
    for (int i = 0; i < listQuery.fieldCount(); ++i) {
        const db::Field* field = listQuery.field(i);
        m_fields.append(field->name());
        // Types are keyed by the upper-cased name, so lookups ignore case.
        types.insert(field->name().toUpper(), field->type());
    }
    CampoDefault = m_fields.value(0);
    // The rows were built before the fields were known.
    setCriteria(m_pending);

    // The list's own parameters are those of its statement without the
    // previous filter, whose values are replaced anyway.
    const QStringList sql = listQuery.sql();
    db::Query own;
    // A scratch query parses the statement without the old filter to learn which parameters are
    // the list's own; their current values are saved for rebinding.
    own.setSql(FilterStatement::withoutFilter(sql));
    QList<db::Param> saved;
    QStringList ownParams;
    for (int i = 0; i < own.paramCount(); ++i) {
        ownParams.append(own.param(i).name());
        saved.append(listQuery.paramByName(own.param(i).name()));
    }

    // OK stays false on cancel, on an invalid condition and on a failed test.
    OK = false;
    if (!m_rows.isEmpty())
        m_rows.first()->cbCampo->setFocus();
    if (showModal() != Accepted)
        return;

    FilterStatement statement(sql, types, ownParams);
    try {
        statement.build(criteria());
    } catch (const FilterStatement::InvalidDate&) {
        ui::Prompt::error(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
        return;
    } catch (const FilterStatement::InvalidCondition&) {
        ui::Prompt::error(selectionError);
        return;
    }

    // Saved parameters are set only where the statement still has them; the filter's bindings are
    // set by name afterwards.
    const auto bindAll = [&](db::Query& query) {
        for (const db::Param& param : saved) {
            if (db::Param* target = query.findParam(param.name()))
                target->setValue(param.value(), param.type());
        }
        for (const FilterStatement::Binding& binding : statement.bindings())
            query.paramByName(binding.name).setValue(binding.value, binding.type);
    };

    try {
        // The test statement runs on the same database with the same bindings; any failure shows
        // the selection error and leaves the list query untouched.
        db::Query test;
        test.setDatabaseName(listQuery.databaseName());
        test.setSql(statement.testStatement());
        bindAll(test);
        test.open();
        test.close();
    } catch (...) {
        ui::Prompt::error(selectionError);
        return;
    }

    // Only now is the list statement rewritten, rebound and reopened.
    listQuery.setSql(statement.statement());
    bindAll(listQuery);
    listQuery.open();
    OK = true;
}

} // namespace framework
