#pragma once

#include <QFrame>

class QHBoxLayout;
class QToolButton;

namespace framework {

// The strip along the top of every framework window: a thin band, the button
// row and a line under it. Its buttons never take the focus, so the control
// being edited keeps it while a button runs.
class ToolbarStrip : public QFrame {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* parent = nullptr);

    // Added last, or just before `before`.
    QToolButton* addButton(const QString& objectName, const QString& caption, const QString& hint,
                           QWidget* before = nullptr);
    // Buttons in the order they were added.
    QList<QToolButton*> buttons() const;

    QFrame* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

private:
    QHBoxLayout* m_buttonRow = nullptr;
};

} // namespace framework
