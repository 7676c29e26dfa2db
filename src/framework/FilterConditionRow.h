#pragma once

#include "FilterCondition.h"

#include <QFrame>

class QComboBox;
class QLineEdit;

namespace framework {

// One condition line of the filter builder: connector, field and operator
// drop-down lists and the two value boxes.
class FilterConditionRow : public QFrame {
    Q_OBJECT
public:
    FilterConditionRow(const QStringList& fields, QWidget* parent = nullptr);

    FilterCondition condition() const;
    void setCondition(const FilterCondition& condition);

    QComboBox* cbConector = nullptr;
    QComboBox* cbCampo = nullptr;
    QComboBox* cbOperador = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;

private:
    // "NULO" takes no value, only "ENTRE" a second one.
    void DBComboBox2Change();
    void updateValueBoxes();
};

} // namespace framework
