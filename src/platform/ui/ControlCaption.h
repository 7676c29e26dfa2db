#pragma once

#include <QString>

class QWidget;

namespace ui {

// The caption a planner reads beside a control, for messages that name the
// field: the label whose buddy it is, the label of its form row or the label
// just before it in its grid row or line, a check box's own text; else the
// bound field's display label. Accelerator marks and a closing colon are left
// out ("&Nome:" reads "Nome").
class ControlCaption {
public:
    static QString of(QWidget* control);
    // `text` without accelerator marks and closing colon.
    static QString plain(const QString& text);
};

} // namespace ui
