#pragma once

#include "ErpTestDatabase.h"
#include "framework/TF_EntryGrid5.h"
#include "platform/ui/DataControl.h"

#include <QLineEdit>
#include <exception>
#include <functional>
#include <memory>

namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
}
namespace framework {
class TF_FiltroGlobal2;
struct FilterCondition;
} // namespace framework

// One condition typed into the filter builder as a user would.
void addCondition(framework::TF_FiltroGlobal2* builder, const framework::FilterCondition& c);

// An edit bound to a field, behaving as the data-aware controls promise: it
// writes its text into the field when the focus leaves it and asks its
// window's exit check, taking the focus back when the value is refused.
class TestEdit : public QLineEdit, public ui::DataControl {
public:
    TestEdit(db::Dataset* dataset, const QString& field, QWidget* parent);

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_field; }
    db::Field* boundField() const override;
    void writeToField() override;
    void readFromField() override;

    int writes = 0;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    db::Dataset* m_dataset;
    QString m_field;
};

// A list of the rows of KAVRO.TST_FUNC (ID, NOME, ADMISSAO) with a grid.
class TestList : public framework::TF_EntryGrid5 {
public:
    explicit TestList(QWidget* parent = nullptr);
    ui::DataGrid* DBGrid1 = nullptr;
    int novoClicks = 0;

protected:
    void B_NovoClick(QObject*) override { ++novoClicks; }
};

// The test database with KAVRO.TST_FUNC (unique NOME) and KAVRO.TST_LOG, and
// the session's permission flags.
class FrameworkFixture {
public:
    FrameworkFixture();
    ~FrameworkFixture();
    ErpTestDatabase& db() { return *m_db; }
    void setPermissions(int noInsert, int noUpdate, int noDelete);
    void addRow(int id, const QString& nome, const QVariant& admissao = QVariant());
    QStringList rows() const; // "ID\tNOME" ordered by ID

    // Errors that reached the error window while the fixture lives.
    QStringList errors;

    // Update statements of KAVRO.TST_FUNC for a list's update object.
    static void setUpdateStatements(framework::TF_EntryGrid5& list);

private:
    std::unique_ptr<ErpTestDatabase> m_db;
};
