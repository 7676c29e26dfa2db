/*
 * Test helpers for the framework's forms. FrameworkFixture builds KAVRO.TST_FUNC and KAVRO.TST_LOG
 * in an ErpTestDatabase, seeds rows, reads them back and collects routed errors. TestEdit is a
 * line edit bound to one field. TestList is a list form over TST_FUNC with a grid. addCondition
 * fills the filter builder through simulated clicks and keys. The fixture's constructor installs
 * an error handler that captures `this`, and the destructor removes it, so errors are collected
 * only while the fixture lives. TestEdit pushes its text into its field on focus loss, then lets
 * the window's exit check pull the focus back.
 */
#include "FrameworkFixture.h"

#include "framework/FilterConditionRow.h"
#include "framework/TF_FiltroGlobal2.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The condition is written into rows().last(), which relies on the insert click having added the
// new row at the end; the combos are set directly while both values are typed key by key.
void addCondition(framework::TF_FiltroGlobal2* builder, const framework::FilterCondition& c)
{
    QTest::mouseClick(builder->DBNavigator1_Insert, Qt::LeftButton);
    framework::FilterConditionRow* row = builder->rows().last();
    row->cbConector->setCurrentText(c.conector);
    row->cbCampo->setCurrentText(c.campo);
    row->cbOperador->setCurrentText(c.operador);
    QTest::keyClicks(row->DBEdit1, c.valor1);
    QTest::keyClicks(row->DBEdit2, c.valor2);
}

TestEdit::TestEdit(db::Dataset* dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent), m_dataset(dataset), m_field(field)
{
    // The object name is "edt" plus the field as given, so field "NOME" yields "edtNOME".
    setObjectName(QStringLiteral("edt") + field);
}

db::Field* TestEdit::boundField() const
{
    // Null when there is no dataset or it is not active, which makes writeToField and
    // readFromField do nothing in that case.
    return m_dataset && m_dataset->isActive() ? m_dataset->findField(m_field) : nullptr;
}

void TestEdit::writeToField()
{
    // The counter grows on every call, including calls that found no field to write to.
    ++writes;
    if (db::Field* field = boundField())
        field->setValue(text());
}

void TestEdit::readFromField()
{
    if (db::Field* field = boundField())
        setText(field->asString());
}

void TestEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Focus lost to window deactivation or to a popup is not treated as leaving the control, so
    // neither the write nor the exit check runs.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    db::Field* field = boundField();
    // The text is written only while the dataset is in Edit or Insert; in Browse it stays
    // unapplied.
    if (field && (field->dataset()->state() == db::DatasetState::Edit ||
                  field->dataset()->state() == db::DatasetState::Insert))
        writeToField();
    // When the host's exit check refuses this control, the focus is taken back, so the user stays
    // on the refused value.
    if (ui::ExitCheckHost* host = ui::ExitCheckHost::of(this)) {
        if (!host->checkExit(this))
            setFocus();
    }
}

TestList::TestList(QWidget* parent) : framework::TF_EntryGrid5(parent)
{
    MainTable->setSql(QStringList{QStringLiteral("SELECT ID, NOME, ADMISSAO"),
                                  QStringLiteral("  FROM KAVRO.TST_FUNC")});
    // Each pair maps a field name to its column caption in the grid.
    DS_MainTable->setColumns({{QStringLiteral("ID"), QStringLiteral("Código")},
                              {QStringLiteral("NOME"), QStringLiteral("Nome")},
                              {QStringLiteral("ADMISSAO"), QStringLiteral("Admissão")}});
    DBGrid1 = new ui::DataGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDatasetModel(DS_MainTable);
    clientLayout()->addWidget(DBGrid1);
    connectTitleClick(DBGrid1);
}

FrameworkFixture::FrameworkFixture() : m_db(std::make_unique<ErpTestDatabase>())
{
    m_db->createTable(QStringLiteral("create table KAVRO.TST_FUNC (ID NUMBER(6) NOT NULL PRIMARY "
                                     "KEY, NOME VARCHAR2(40) NOT NULL UNIQUE, ADMISSAO DATE)"));
    m_db->createTable(QStringLiteral("create table KAVRO.TST_LOG (TEXTO VARCHAR2(40))"));
    // Each error routed while the fixture lives is appended, as its message text, to errors.
    ui::ErrorRouter::setHandler(
        [this](const std::exception& error) { errors.append(ui::ErrorRouter::messageOf(error)); });
}

FrameworkFixture::~FrameworkFixture()
{
    // Clearing the handler stops later errors from reaching this destroyed fixture through the
    // captured pointer.
    ui::ErrorRouter::setHandler({});
}

void FrameworkFixture::setPermissions(int noInsert, int noUpdate, int noDelete)
{
    // The flags are bound as doubles; the tests pass 1 to deny an operation and 0 to allow it.
    m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(:i, :u, :d); END;"),
               {{QStringLiteral("i"), double(noInsert)},
                {QStringLiteral("u"), double(noUpdate)},
                {QStringLiteral("d"), double(noDelete)}});
}

void FrameworkFixture::addRow(int id, const QString& nome, const QVariant& admissao)
{
    // With the default, an empty QVariant, ADMISSAO is bound without a value.
    m_db->exec(QStringLiteral("insert into KAVRO.TST_FUNC (ID, NOME, ADMISSAO) values (:id, :nome, "
                              ":adm)"),
               {{QStringLiteral("id"), double(id)},
                {QStringLiteral("nome"), nome},
                {QStringLiteral("adm"), admissao}});
}

QStringList FrameworkFixture::rows() const
{
    return m_db->rows(QStringLiteral("select ID, NOME from KAVRO.TST_FUNC order by ID"));
}

void FrameworkFixture::setUpdateStatements(framework::TF_EntryGrid5& list)
{
    // Modify and Delete find the row through :OLD_ID rather than :ID, while Insert binds the new
    // ID.
    list.UPD_MainTable->setSql(
        db::UpdateKind::Insert,
        {QStringLiteral("insert into KAVRO.TST_FUNC (ID, NOME, ADMISSAO) values (:ID, :NOME, "
                        ":ADMISSAO)")});
    list.UPD_MainTable->setSql(db::UpdateKind::Modify,
                               {QStringLiteral("update KAVRO.TST_FUNC set NOME = :NOME, ADMISSAO "
                                               "= :ADMISSAO where ID = :OLD_ID")});
    list.UPD_MainTable->setSql(db::UpdateKind::Delete,
                               {QStringLiteral("delete from KAVRO.TST_FUNC where ID = :OLD_ID")});
}
