#include "MaskEdit.h"

#include <limits>

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setAcceptDrops(false);
    ApplyFocusPolicy();
}

void TMaskEdit::SetEditMask(const QString& mask) { m_editMask = mask; }
void TMaskEdit::SetMaxLength(int length) { m_maxLength = length; }
QString TMaskEdit::Text() const { return text(); }
void TMaskEdit::SetText(const QString& text) { setText(text); }

void TMaskEdit::SetTabStop(bool on)
{
    m_tabStop = on;
    ApplyFocusPolicy();
}

void TMaskEdit::SetDragMode(const QString& mode)
{
    m_dragAutomatic = mode == QLatin1String("dmAutomatic");
    ApplyFocusPolicy();
}

void TMaskEdit::ApplyFocusPolicy()
{
    setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TMaskEdit::SetFocus()
{
    selectAll();
    setFocus(Qt::OtherFocusReason);
}
