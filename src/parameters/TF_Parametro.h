#pragma once

#include "platform/ui/ModuleDialog.h"

class QFrame;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui

// The list of the production-parameter rows of all companies. Creating it
// opens its query.
class TF_Parametro : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_Parametro(QWidget* owner = nullptr);

    db::Query* MainTable = nullptr;
    ui::DatasetModel* DS_MainTable = nullptr;
    QFrame* Panel1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};
