#pragma once

#include "FilterCondition.h"
#include "platform/ui/ModuleDialog.h"

#include <memory>

class QToolButton;

namespace Ui {
class TF_FiltroGlobal2;
}

namespace db {
class Query;
}

namespace framework {

class FilterConditionRow;
class ToolbarStrip;

// Filter builder of a browse list: the user lists conditions on the list's
// fields; on "&OK" the list statement gets them as its WHERE clause (values
// bound, never pasted), is tried against the database and reopened.
class TF_FiltroGlobal2 : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // The whole operation on the list query; OK tells afterwards whether the
    // list was rewritten.
    void Filtro(db::Query& listQuery);

    void setCriteria(const FilterCriteria& criteria);
    FilterCriteria criteria() const;
    QList<FilterConditionRow*> rows() const { return m_rows; }
    // Adds a condition after the last one, with the defaults of a new one.
    FilterConditionRow* Inserir();
    // Removes the condition holding the focus (the last when none has it).
    void Excluir();

    bool OK = false;
    QString CampoDefault;
    ToolbarStrip* Panel_ToolBar = nullptr;
    QToolButton* B_OK1 = nullptr;
    QToolButton* B_Cancela1 = nullptr;
    QToolButton* DBNavigator1_Insert = nullptr;
    QToolButton* DBNavigator1_Delete = nullptr;

private:
    bool apply(db::Query& listQuery, const QStringList& sql);

    QStringList m_fields;
    FilterCriteria m_pending;
    QList<FilterConditionRow*> m_rows;
    std::unique_ptr<Ui::TF_FiltroGlobal2> m_ui;
};

} // namespace framework
