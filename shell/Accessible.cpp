#include "Accessible.h"

#include "Application.h"
#include "Controls.h"
#include "Forms.h"

#include <QKeySequence>

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object)
{
    if (key == QLatin1String("TBitBtn"))
        if (auto* button = qobject_cast<TBitBtn*>(object))
            return new TBitBtnAccessible(button);
    // Every window class derives from TForm; the key names the most derived
    // class that has an interface, which for a window is none but TForm's.
    if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow())
        return new TFormAccessible(form);
    return nullptr;
}

} // namespace

void TFormAccessible::Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QAccessible::installFactory(Factory);
}

TFormAccessible::TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

QAccessible::Role TFormAccessible::role() const
{
    const QObject* form = object();
    return Application && form == Application->MainForm() ? QAccessible::Window : QAccessible::Dialog;
}

TBitBtnAccessible::TBitBtnAccessible(TBitBtn* button) : QAccessibleWidget(button, QAccessible::Button) {}

TBitBtn* TBitBtnAccessible::Button() const
{
    return static_cast<TBitBtn*>(object());
}

QString TBitBtnAccessible::AccessKey(const TBitBtn* button)
{
    const QChar letter = button->Mnemonic();
    if (letter.isNull())
        return {};
    return QKeySequence(QKeySequence::mnemonic(QStringLiteral("&") + letter)).toString(QKeySequence::PortableText);
}

QAccessible::State TBitBtnAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button()->isDown();
    return s;
}

QString TBitBtnAccessible::text(QAccessible::Text t) const
{
    const TBitBtn* button = Button();
    switch (t) {
    case QAccessible::Name: {
        if (!button->accessibleName().isEmpty())
            return button->accessibleName();
        // The caption as shown: "&" marks no letter on screen.
        QString shown;
        const QString caption = button->Caption();
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
                ++i;
            shown += caption.at(i);
        }
        return shown;
    }
    case QAccessible::Accelerator:
        return AccessKey(button);
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList TBitBtnAccessible::actionNames() const
{
    QStringList names;
    if (Button()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void TBitBtnAccessible::doAction(const QString& actionName)
{
    TBitBtn* button = Button();
    if (actionName == pressAction()) {
        // As a click of the mouse: the window's result is cleared, then the
        // handler runs.
        if (button->isEnabled())
            button->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList TBitBtnAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction()) {
        const QString key = AccessKey(Button());
        return key.isEmpty() ? QStringList() : QStringList{key};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
