/*
 * Provides one editable row of the filter builder: a connector, a field and an operator combo,
 * plus two value boxes. condition and setCondition convert between the widgets and a
 * FilterCondition. A change of operator clears values that no longer apply. updateValueBoxes then
 * makes each box read-only or editable for the current operator.
 */
#include "FilterConditionRow.h"

#include "FilterStatement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace framework {

FilterConditionRow::FilterConditionRow(const QStringList& fields, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CriterioLinha"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);

    cbConector = new QComboBox(this);
    cbConector->setObjectName(QStringLiteral("DBComboBox3"));
    cbConector->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    cbConector->setFixedWidth(52);
    cbCampo = new QComboBox(this);
    cbCampo->setObjectName(QStringLiteral("DBComboBox1"));
    cbCampo->addItems(fields);
    cbCampo->setMinimumWidth(160);
    cbOperador = new QComboBox(this);
    cbOperador->setObjectName(QStringLiteral("DBComboBox2"));
    cbOperador->addItems(filterOperators());
    cbOperador->setMinimumWidth(110);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // Each value is limited to 40 characters.
    DBEdit1->setMaxLength(40);
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(40);
    for (QWidget* w : {static_cast<QWidget*>(cbConector), static_cast<QWidget*>(cbCampo),
                       static_cast<QWidget*>(cbOperador), static_cast<QWidget*>(DBEdit1),
                       static_cast<QWidget*>(DBEdit2)})
        layout->addWidget(w);

    // The handler is connected before the defaults are set, so choosing IGUAL already runs it.
    connect(cbOperador, &QComboBox::currentTextChanged, this,
            &FilterConditionRow::DBComboBox2Change);
    // A new condition: "E", "IGUAL", the list's first field.
    cbConector->setCurrentText(QStringLiteral("E"));
    cbOperador->setCurrentText(QStringLiteral("IGUAL"));
    // With an empty field list, no field is selected.
    cbCampo->setCurrentIndex(fields.isEmpty() ? -1 : 0);
    // Needed when IGUAL was already current and no change signal fired.
    updateValueBoxes();
}

FilterCondition FilterConditionRow::condition() const
{
    return FilterCondition{cbConector->currentText(), cbCampo->currentText(),
                           cbOperador->currentText(), DBEdit1->text(), DBEdit2->text()};
}

void FilterConditionRow::setCondition(const FilterCondition& condition)
{
    cbConector->setCurrentText(condition.conector.trimmed());
    // A field that is not in the list gives index -1, which leaves the field blank.
    cbCampo->setCurrentIndex(cbCampo->findText(condition.campo.trimmed()));
    // With the signal blocked, DBComboBox2Change does not run; the updateValueBoxes call at the
    // end sets the read-only state instead. An operator missing from the list leaves the previous
    // one selected.
    cbOperador->blockSignals(true);
    cbOperador->setCurrentText(condition.operador.trimmed());
    cbOperador->blockSignals(false);
    DBEdit1->setText(condition.valor1);
    DBEdit2->setText(condition.valor2);
    updateValueBoxes();
}

void FilterConditionRow::DBComboBox2Change()
{
    const QString op = cbOperador->currentText();
    // NULO takes no value, so both boxes are cleared. Any operator except ENTRE clears only the
    // second box, and ENTRE keeps both.
    if (op == QLatin1String("NULO")) {
        DBEdit1->clear();
        DBEdit2->clear();
    } else if (op != QLatin1String("ENTRE")) {
        DBEdit2->clear();
    }
    updateValueBoxes();
}

void FilterConditionRow::updateValueBoxes()
{
    const QString op = cbOperador->currentText();
    const auto setReadOnly = [](QLineEdit* edit, bool readOnly) {
        edit->setReadOnly(readOnly);
        if (readOnly)
            edit->setCursor(Qt::ForbiddenCursor);
        else
            edit->unsetCursor();
    };
    // The first box is locked only for NULO, and the second is editable only for ENTRE. A locked
    // box shows the forbidden cursor.
    setReadOnly(DBEdit1, op == QLatin1String("NULO"));
    setReadOnly(DBEdit2, op != QLatin1String("ENTRE"));
}

} // namespace framework
