#pragma once

#include "platform/ui/ModuleDialog.h"

// Word-search dialog, one for the whole module.
class TF_PesquisaGlobal2 : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
