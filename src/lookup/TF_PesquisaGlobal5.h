#pragma once

#include "platform/ui/ModuleDialog.h"

// Grid search dialog, one for the whole module.
class TF_PesquisaGlobal5 : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
