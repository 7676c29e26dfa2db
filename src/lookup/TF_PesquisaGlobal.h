#pragma once

#include "platform/ui/ModuleDialog.h"

// Single-column search dialog, one for the whole module.
class TF_PesquisaGlobal : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
