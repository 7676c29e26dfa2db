#pragma once

#include "framework/TF_EntryGrid5.h"

class QFrame;
namespace ui {
class DataGrid;
}

// The list of the production-parameter rows of all companies: a browse list
// with its toolbar, title-click sorting and filter.
class TF_Parametro : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Parametro(QWidget* owner = nullptr);

    QFrame* Panel1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;

protected:
    void FormShow() override;
};
