#pragma once

#include "platform/ui/ModuleDialog.h"

// Multi-select search dialog, one for the whole module.
class TF_PesquisaGlobal5Report : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
