/*
 * Finds the words a user reads as a control's name. It tries a label set as buddy, then the label
 * its layout places beside it, then a button's own text, first on the control and then on up to
 * two small enclosing boxes. Every candidate passes through plain() before it is judged empty.
 * When none is found, it falls back to the bound field's display label or name.
 */
#include "ControlCaption.h"

#include "DataControl.h"
#include "platform/db/Field.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace ui {

namespace {

// The layout among `root` and its nested layouts that holds `widget`, with
// the widget's index in it.
QLayout* layoutHolding(QLayout* root, QWidget* widget, int& index)
{
    // Recursion reaches here with the null layout of a plain widget item, and a parent without a
    // layout also gives null, so both end the search.
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return root;
        }
        // Nested layouts are searched depth first in item order; `index` is the position in the
        // layout actually returned, not in `root`.
        if (QLayout* found = layoutHolding(item->layout(), widget, index))
            return found;
    }
    return nullptr;
}

QString labelText(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    return label ? label->text() : QString();
}

// The label its layout sets beside `widget`.
QString layoutLabel(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    int index = -1;
    QLayout* layout = parent ? layoutHolding(parent->layout(), widget, index) : nullptr;
    if (!layout)
        return QString();
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return labelText(form->labelForField(widget));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // Only the cell directly left in the same row counts, so a widget in column 0, or with an
        // empty cell before it, gets no caption here.
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        QLayoutItem* before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        return before ? labelText(before->widget()) : QString();
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        // Only a left-to-right line is read, and only its item just before the widget; vertical
        // and right-to-left boxes give nothing.
        if (box->direction() == QBoxLayout::LeftToRight && index > 0)
            return labelText(box->itemAt(index - 1)->widget());
    }
    return QString();
}

QString buddyLabel(QWidget* widget)
{
    // The whole window is searched, and the first label in findChildren order whose buddy is this
    // widget wins.
    const QList<QLabel*> labels = widget->window()->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() == widget)
            return label->text();
    }
    return QString();
}

} // namespace

QString ControlCaption::plain(const QString& text)
{
    QString result;
    // "&&" stands for a literal ampersand and is kept as one "&"; a lone "&", trailing ones
    // included, is dropped: "Sal&do && IVA:" gives "Saldo & IVA".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                result += text.at(++i);
            continue;
        }
        result += text.at(i);
    }
    // Trimming before the colon test lets "Nome: " lose its colon; trimming again turns "Nome :"
    // into "Nome".
    result = result.trimmed();
    if (result.endsWith(QLatin1Char(':')))
        result.chop(1);
    return result.trimmed();
}

QString ControlCaption::of(QWidget* control)
{
    if (!control)
        return QString();
    // The control itself, or the small box that holds it with its buttons.
    QWidget* w = control;
    // Level 0 is the control itself, so at most two ancestors are tried, and the climb stops at a
    // window.
    for (int level = 0; level < 3 && w && !w->isWindow(); ++level) {
        QString caption = buddyLabel(w);
        if (caption.isEmpty())
            caption = layoutLabel(w);
        // A button's text names only the button itself, never a box around it.
        if (caption.isEmpty() && w == control) {
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                caption = button->text();
        }
        caption = plain(caption);
        if (!caption.isEmpty())
            return caption;
        // Only a small box (an edit with its buttons) speaks for the control.
        w = w->parentWidget();
        // A parent with more than three direct child widgets ends the climb, so labels of a wider
        // area are not taken for this control.
        if (!w || w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() > 3)
            break;
    }
    // Cross-cast from the widget to the DataControl base it is built beside.
    if (auto* data = dynamic_cast<DataControl*>(control)) {
        // An unbound control falls back to its field name, which may be empty.
        if (const db::Field* field = data->boundField())
            return field->displayLabel();
        return data->fieldName();
    }
    return QString();
}

} // namespace ui
