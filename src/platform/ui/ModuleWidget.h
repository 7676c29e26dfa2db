#pragma once

#include <QWidget>

namespace ui {

// Base of the module's plain windows: an error escaping any of its event
// handlers goes to the ErrorRouter and the window stays open.
class ModuleWidget : public QWidget {
    Q_OBJECT
public:
    explicit ModuleWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    bool event(QEvent* event) override;
};

} // namespace ui
