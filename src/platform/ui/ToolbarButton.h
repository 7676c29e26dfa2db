#pragma once

#include <QToolButton>

namespace ui {

// A toolbar button whose Alt+letter clicks it at once. The stock button
// answers its mnemonic with an animated click that runs the action only a
// tenth of a second later, which every keyboard user pays on every action
// and which lets the next keys arrive before the action has run.
class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

} // namespace ui
