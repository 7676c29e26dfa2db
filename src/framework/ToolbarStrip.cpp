/*
 * Builds the toolbar frame as a zero-margin vertical stack: a 3-pixel band, the button row, a
 * 2-pixel spacer and a sunken horizontal line. Buttons live in the row's horizontal layout, which
 * ends in a stretch so buttons pack to the left. addButton inserts new buttons into that layout,
 * and buttons() reads them back from it, skipping the stretch.
 */
#include "ToolbarStrip.h"

#include "platform/ui/ToolbarButton.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

ToolbarStrip::ToolbarStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_TopToolBar = new QFrame(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(3);
    layout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_buttonRow = new QHBoxLayout(ToolBar1);
    m_buttonRow->setContentsMargins(2, 0, 2, 0);
    m_buttonRow->setSpacing(0);
    // From here on the stretch is the row's last item, and addButton relies on that to insert
    // before it.
    m_buttonRow->addStretch(1);
    layout->addWidget(ToolBar1);

    Panel_Separator_1 = new QFrame(this);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(2);
    layout->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel_Panel);
}

QToolButton* ToolbarStrip::addButton(const QString& objectName, const QString& caption,
                                     const QString& hint, QWidget* before)
{
    auto* button = new ui::ToolbarButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(70, 26);
    // When before is null or not in the row, indexOf gives -1 and the button goes at count() - 1,
    // just ahead of the stretch. For example, with two buttons plus the stretch, count() is 3 and
    // the new button lands at index 2.
    const int at = before ? m_buttonRow->indexOf(before) : -1;
    m_buttonRow->insertWidget(at >= 0 ? at : m_buttonRow->count() - 1, button);
    return button;
}

QList<QToolButton*> ToolbarStrip::buttons() const
{
    QList<QToolButton*> result;
    for (int i = 0; i < m_buttonRow->count(); ++i) {
        // The stretch item has no widget, so the cast yields null and the stretch is skipped.
        if (auto* button = qobject_cast<QToolButton*>(m_buttonRow->itemAt(i)->widget()))
            result.append(button);
    }
    return result;
}

} // namespace framework
