#pragma once

#include <QColor>
#include <QString>

class QTableView;

namespace ui {

// A shared look for grids: rows, headers and selection.
class GridStyleSheet {
public:
    explicit GridStyleSheet(const QString& caption = QString()) : m_caption(caption) {}

    QString caption() const { return m_caption; }
    void apply(QTableView* grid) const;

    QColor oddRowColor{0xF5, 0xF5, 0xF5};
    QColor selectionColor{0x31, 0x6A, 0xC5};
    QColor selectionTextColor{Qt::white};

private:
    QString m_caption;
};

} // namespace ui
