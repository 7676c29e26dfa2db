#pragma once

#include "TF_Global_Form5.h"

namespace framework {

// Plain window with a "&Sair" button, Esc to close and Enter as Tab (a memo
// keeps its Enter).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    virtual void B_SairClick();
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace framework
